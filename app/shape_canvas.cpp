/*
 * Shows a diagram of flow-chart shapes in a scrolled window and passes mouse input on to it.
 * OnMouse turns a window event into logical coordinates, HandleMouse gives it to the CTovFlowMouse
 * member, and that class works on the canvas through the private CTovFlowView methods. The canvas
 * owns the diagram while the mouse object keeps plain pointers, so a shape has to be forgotten by
 * the mouse before it leaves the diagram.
 */
#include "app/shape_canvas.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "macro/flow_call_shapes.h"

wxIMPLEMENT_CLASS(CTovShapeCanvas, wxScrolledWindow);

namespace {

wxColour Colour(const CTovShapeColour& c) { return wxColour(c.r, c.g, c.b); }

// The fraction is cut off towards zero: 12.9 gives 12 and -0.5 gives 0.
int Px(double v) { return static_cast<int>(v); }

const wxFont& ShapeFont() {
  // Created on first use, because a font built during static initialisation could come before the
  // toolkit is ready.
  static const wxFont font(12, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  return font;
}

}  // namespace

void PaintShape(wxDC& dc, const CTovShape& shape) {
  dc.SetLogicalFunction(wxCOPY);
  // Must come before ShapePrimitives is called, since the character width and height passed to it
  // are measured with the current font.
  dc.SetFont(ShapeFont());
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  for (const CTovFlowPrimitive& p : ShapePrimitives(shape, dc.GetCharWidth(), dc.GetCharHeight())) {
    switch (p.type) {
      case CTovFlowPrimitive::Polygon: {
        dc.SetPen(wxPen(Colour(p.pen), 1));
        dc.SetBrush(wxBrush(Colour(p.brush)));
        // The far corners convert the sum, not the parts: x = 0.6 and w = 1.6 end at 2, where
        // adding the converted parts would give 1.
        const wxPoint corners[4] = {{Px(p.x), Px(p.y)},
                                    {Px(p.x + p.w), Px(p.y)},
                                    {Px(p.x + p.w), Px(p.y + p.h)},
                                    {Px(p.x), Px(p.y + p.h)}};
        dc.DrawPolygon(4, corners);
        break;
      }
      case CTovFlowPrimitive::FilledRect:
        dc.SetPen(wxPen(Colour(p.pen), 1));
        dc.SetBrush(wxBrush(Colour(p.brush)));
        dc.DrawRectangle(Px(p.x), Px(p.y), Px(p.w), Px(p.h));
        break;
      case CTovFlowPrimitive::Line:
        dc.SetPen(wxPen(Colour(p.pen), 1));
        dc.DrawLine(Px(p.x), Px(p.y), Px(p.x2), Px(p.y2));
        break;
      case CTovFlowPrimitive::Text:
        dc.DrawText(wxString::FromUTF8(p.text), Px(p.x), Px(p.y));
        break;
    }
  }
}

void PaintSelectionMarks(wxDC& dc, const CTovShape& shape) {
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  for (const CTovShapeRect& r : SelectionMarks(shape.Rect))
    dc.DrawRectangle(Px(r.x), Px(r.y), Px(r.width), Px(r.height));
}

void PaintDiagram(wxDC& dc, const CTovDiagram& diagram, const CTovShape* selected) {
  for (const auto& s : diagram.Shapes()) PaintShape(dc, *s);
  // Painted after the loop so that no shape covers the marks.
  if (selected) PaintSelectionMarks(dc, *selected);
}

// mouse_ receives the pointer held by diagram_, so diagram_ has to stay declared before mouse_ in
// the class.
CTovShapeCanvas::CTovShapeCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name),
      diagram_(std::make_unique<CTovDiagram>(this)),
      mouse_(diagram_.get(), this) {
  SetBackgroundColour(*wxWHITE);
  AddShape(MakeExampleShape(1));
  AddShape(MakeExampleShape(2));
  Bind(wxEVT_LEFT_DOWN, &CTovShapeCanvas::OnMouse, this);
  Bind(wxEVT_LEFT_UP, &CTovShapeCanvas::OnMouse, this);
  Bind(wxEVT_LEFT_DCLICK, &CTovShapeCanvas::OnMouse, this);
  Bind(wxEVT_RIGHT_DOWN, &CTovShapeCanvas::OnMouse, this);
  Bind(wxEVT_RIGHT_UP, &CTovShapeCanvas::OnMouse, this);
  Bind(wxEVT_MOTION, &CTovShapeCanvas::OnMouse, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTovShapeCanvas::OnCaptureLost, this);
}

CTovShapeCanvas::~CTovShapeCanvas() {
  // A window must not be destroyed while it holds the mouse capture, as it may when closed during
  // a drag.
  if (HasCapture()) ReleaseMouse();
}

std::unique_ptr<CTovShape> CTovShapeCanvas::RemoveShape(CTovShape* shape) {
  // Done first, because the caller becomes the shape's owner and may destroy it at once.
  mouse_.Forget(shape);
  return diagram_->RemoveShape(shape);
}

void CTovShapeCanvas::RemoveAllShapes() {
  // Otherwise the selection would still point to a shape that is no longer in the diagram.
  mouse_.Forget(mouse_.Selected());
  diagram_->Clear();
  Refresh();
}

void CTovShapeCanvas::OnDraw(wxDC& dc) {
  wxBusyCursor busy;
  PaintDiagram(dc, *diagram_, mouse_.Selected());
}

void CTovShapeCanvas::HandleMouse(const CTovFlowMouseEvent& event) {
  // Noted before Handle runs, because afterwards the state no longer tells that a drag was under
  // way. OnShapeMoved is called only when this event took the state from dragging to idle.
  CTovShape* dragged = mouse_.State() == CTovFlowMouse::kDragging ? mouse_.Selected() : nullptr;
  mouse_.Handle(event);
  if (dragged && mouse_.State() == CTovFlowMouse::kIdle) OnShapeMoved(dragged);
}

void CTovShapeCanvas::OnMouse(wxMouseEvent& event) {
  // Adds the scroll offset: with the view scrolled down by 40 pixels, a click at y = 10 becomes y
  // = 50.
  const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
  CTovFlowMouseEvent e;
  e.x = p.x;
  e.y = p.y;
  e.buttonHeld = event.ButtonIsDown(wxMOUSE_BTN_ANY);
  const wxEventType t = event.GetEventType();
  if (t == wxEVT_MOTION)
    e.type = CTovFlowMouseEvent::Motion;
  else if (t == wxEVT_LEFT_DOWN)
    e.type = CTovFlowMouseEvent::LeftDown;
  else if (t == wxEVT_LEFT_UP)
    e.type = CTovFlowMouseEvent::LeftUp;
  else if (t == wxEVT_LEFT_DCLICK)
    e.type = CTovFlowMouseEvent::LeftDoubleClick;
  else if (t == wxEVT_RIGHT_DOWN)
    e.type = CTovFlowMouseEvent::RightDown;
  else if (t == wxEVT_RIGHT_UP)
    e.type = CTovFlowMouseEvent::RightUp;
  HandleMouse(e);
  // Lets the default handling of the event run as well.
  event.Skip();
}

// wxWidgets expects a window that captures the mouse to handle this event.
void CTovShapeCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The drag ends where it is; the shape stays put.
  if (mouse_.State() == CTovFlowMouse::kDragging) mouse_.Forget(mouse_.Selected());
}

void CTovShapeCanvas::ShowOutline(const CTovShape& shape, double x, double y) {
  wxClientDC dc(this);
  // A client DC starts at the window's corner; this shifts it by the scroll position so that
  // logical coordinates fit.
  DoPrepareDC(dc);
  wxDCOverlay over(overlay_, &dc);
  // Restores what the previous outline covered, so only the newest one is visible.
  over.Clear();
  dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  const int x0 = Px(x), y0 = Px(y), x1 = Px(x + shape.Rect.width), y1 = Px(y + shape.Rect.height);
  // The first corner is repeated because DrawLines does not close the figure.
  const wxPoint points[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  dc.DrawLines(5, points);
}

void CTovShapeCanvas::HideOutline() {
  {
    wxClientDC dc(this);
    DoPrepareDC(dc);
    wxDCOverlay over(overlay_, &dc);
    over.Clear();
  }
  // Comes after the inner block has destroyed its wxDCOverlay, which still uses overlay_. The
  // reset drops the saved picture, so the next drag starts from the canvas as it then looks.
  overlay_.Reset();
}

// The argument is not needed: OnDraw asks mouse_ for the selection, which must therefore be up to
// date before this call.
void CTovShapeCanvas::ShowSelection(const CTovShape*) { RedrawAll(); }

// The tests make repeated requests harmless: wxWidgets stacks captures, and releasing one that is
// not held is an error.
void CTovShapeCanvas::Capture(bool on) {
  if (on && !HasCapture()) CaptureMouse();
  if (!on && HasCapture()) ReleaseMouse();
}

void CTovShapeCanvas::RedrawAll() {
  Refresh();
  // Refresh only marks the window for repainting; this paints it at once.
  Update();
}
