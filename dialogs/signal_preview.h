// The picture of a signal that the cut and comment dialogs show: axes and
// curves drawn by the drawing library's drawers into a bitmap, and a panel
// that shows it. Clicks and drags on the panel do nothing.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <cmath>

class CTovSignal;

// The signal drawn into a width x height picture, x window from xFrom to xTo
// counted from the signal's x origin (not a number: the whole signal). The
// image needs no display; the bitmap is made from it for the screen.
wxImage draw_signal_image(const CTovSignal& signal, int width, int height, double xFrom = NAN, double xTo = NAN);
wxBitmap draw_signal_preview(const CTovSignal& signal, int width, int height, double xFrom = NAN,
                             double xTo = NAN);

class CTovSignalPreview : public wxPanel {
 public:
  CTovSignalPreview(wxWindow* parent, const CTovSignal& signal, const wxSize& size, const wxString& name);
  // Draws the signal again with this x window (counted from the x origin).
  void SetWindowX(double xFrom, double xTo);
  const wxBitmap& Picture() const { return picture_; }

 private:
  void OnPaint(wxPaintEvent& event);
  const CTovSignal& signal_;
  wxBitmap picture_;
};
