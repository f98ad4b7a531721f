// CTovCanvasHost: what a canvas asks of the window that shows it. A canvas
// draws into an image and never touches a window itself; with no host (batch
// pictures, tests) every request is simply not made. The window of
// canvas_window.h is the host of an interactive canvas.
#pragma once

#include <string>

#include "draw/draw_rect.h"

class CTovCanvasHost {
 public:
  virtual ~CTovCanvasHost() = default;

  // Repaints the window from the back buffer (Refresh and Update).
  virtual void Repaint() = 0;
  // The client size of the window.
  virtual void ClientSize(int* w, int* h) const = 0;
  // Sets the client size to the canvas size.
  virtual void FitClientSize(int w, int h) = 0;
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  // A stock cursor (wxStockCursor value).
  virtual void SetCursorKind(int cursor) = 0;
  // Field 1 of the status bar of the frame that shows the read-out.
  virtual void StatusText(const std::string& text) = 0;
  // The rubber band or the selection frame over the picture (an overlay:
  // showing it again replaces the old one); hidden with HideFrame.
  virtual void ShowFrame(const CTovRect& r, bool handles) = 0;
  virtual void HideFrame() = 0;
  // The canvas popup menu at a window position; the zoom-marker items
  // enabled or not.
  virtual void ShowPopup(int x, int y, bool markerItems) = 0;
  // The text editing dialog on a text at a window position; true when the
  // user confirmed it (the text then holds the edited text).
  virtual bool EditText(std::string& text, int x, int y) = 0;
  // The clipboard form dialog: 1 text, 2 bitmap, 3 metafile.
  virtual int AskClipboardForm() = 0;
};
