// CTovCanvasWindow: the window that shows a drawing canvas. It owns the
// canvas, paints its back buffer with the overlay, passes mouse and key
// events to it, shows the rubber band and the selection frame through a
// wxOverlay, and carries the popup menu. The zoom-marker commands and
// "Reset" of the popup act on the canvas here; "Child settings...", "Cut
// out signal" and "Clip signal" go on to the parent windows as menu events.
#pragma once

#include <wx/menu.h>
#include <wx/overlay.h>
#include <wx/scrolwin.h>

#include <functional>
#include <memory>
#include <string>

#include "draw/canv_draw.h"
#include "draw/canvas_host.h"

class CTovCanvasWindow : public wxScrolledWindow, public CTovCanvasHost {
 public:
  // Takes the canvas; the window's client size becomes the canvas size.
  CTovCanvasWindow(wxWindow* parent, std::unique_ptr<CTovCanvDraw> canvas, const wxPoint& pos = wxDefaultPosition);
  ~CTovCanvasWindow() override;

  CTovCanvDraw& Canvas() { return *canvas_; }
  const CTovCanvDraw& Canvas() const { return *canvas_; }
  wxMenu& PopupMenuOf() { return popup_; }
  // Whether the rubber band or the selection frame is shown.
  bool FrameShown() const { return frameShown_; }

  // --- CTovCanvasHost -----------------------------------------------------
  void Repaint() override;
  void ClientSize(int* w, int* h) const override;
  void FitClientSize(int w, int h) override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  void SetCursorKind(int cursor) override;
  void StatusText(const std::string& text) override;
  void ShowFrame(const CTovRect& r, bool handles) override;
  void HideFrame() override;
  void ShowPopup(int x, int y, bool markerItems) override;
  bool EditText(std::string& text, int x, int y) override;
  int AskClipboardForm() override;

  // The dialogs a canvas window asks with, installed once by the program
  // (its dialog library lies above this one); while none is installed the
  // toolkit's plain dialogs are used.
  struct Dialogs {
    // Edits a text item's text (true after OK), the dialog near the point (screen).
    std::function<bool(wxWindow* parent, std::string* text, const wxPoint& near)> edit_text;
    // One of choices (-1 when cancelled).
    std::function<int(wxWindow* parent, const wxString& message, const wxString& caption,
                      const wxArrayString& choices)>
        choose;
  };
  static Dialogs& InstalledDialogs();
  // Keys that belong to the menu bar of the window: the canvas never takes them.
  static bool IsMenuKey(const wxKeyEvent& event);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event) { event.Skip(IsMenuKey(event)); }
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMarkerCommand(wxCommandEvent& event);
  void OnEraseBackground(wxEraseEvent& event) { (void)event; }
  void DrawFrameOn(wxDC& dc) const;

  std::unique_ptr<CTovCanvDraw> canvas_;
  wxMenu popup_;
  wxOverlay overlay_;
  bool overlayLive_ = false;
  bool frameShown_ = false;
  bool frameHandles_ = false;
  CTovRect frame_;
  wxBitmap buffer_;
  uint64_t bufferVersion_ = ~uint64_t{0};
  bool fitting_ = false;
};
