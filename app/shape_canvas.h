// The flow-chart canvas of the programming window: a scrolled drawing area
// that shows a diagram of shapes (macro/flow_shape.h) and lets the user
// select and drag them with the mouse (macro/flow_mouse.h). The drag
// outline is drawn on a wxOverlay; the selection marks are part of the
// painting, so showing or hiding them repaints the canvas.
#pragma once

#include <wx/overlay.h>
#include <wx/scrolwin.h>

#include <memory>

#include "macro/flow_mouse.h"
#include "macro/flow_shape.h"

class wxDC;

// Paints one shape, its selection marks, or a whole diagram (newest shape
// first, the marks of selected last) on any device context.
void PaintShape(wxDC& dc, const CTovShape& shape);
void PaintSelectionMarks(wxDC& dc, const CTovShape& shape);
void PaintDiagram(wxDC& dc, const CTovDiagram& diagram, const CTovShape* selected);

class CTovShapeCanvas : public wxScrolledWindow, private CTovFlowView {
 public:
  // A white canvas with snapping on (grid 12) and the example shapes
  // "Test1" and "Test2".
  CTovShapeCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL,
                  const wxString& name = "panel");
  ~CTovShapeCanvas() override;

  virtual CTovShape* FindShapeAt(double x, double y) const { return diagram_->FindShapeAt(x, y); }
  virtual void AddShape(std::unique_ptr<CTovShape> shape) { diagram_->AddShape(std::move(shape)); }
  virtual std::unique_ptr<CTovShape> RemoveShape(CTovShape* shape);
  virtual void RemoveAllShapes();
  // Called after a shape was moved; nothing yet.
  virtual void OnShapeMoved(CTovShape* /*shape*/) {}
  void Snap(double* x, double* y) const { diagram_->Snap(x, y); }

  CTovDiagram& Diagram() { return *diagram_; }
  const CTovFlowMouse& Mouse() const { return mouse_; }
  // Feeds one mouse event in logical coordinates (what the mouse handler does).
  void HandleMouse(const CTovFlowMouseEvent& event);

  void OnDraw(wxDC& dc) override;

 private:
  // CTovFlowView
  void ShowOutline(const CTovShape& shape, double x, double y) override;
  void HideOutline() override;
  void ShowSelection(const CTovShape* shape) override;
  void Capture(bool on) override;
  void RedrawAll() override;

  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  std::unique_ptr<CTovDiagram> diagram_;
  CTovFlowMouse mouse_;
  wxOverlay overlay_;
  wxDECLARE_CLASS(CTovShapeCanvas);
};
