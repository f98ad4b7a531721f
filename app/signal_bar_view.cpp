/*
 * Paints the icon bar from a list of slots whose positions and states are already decided, so
 * nothing here computes layout or changes the selection. draw_icon_bar draws the panel edge and
 * passes the slots on to draw_signal_bar, which converts each icon with icon_bitmap as it paints.
 */
#include "app/signal_bar_view.h"

#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "signal/sig_icon.h"

// Pixels are packed as 0xRRGGBB: 0x102030 gives the bytes 16, 32, 48, and inverted 0xEFDFCF.
wxBitmap icon_bitmap(const CTovSigIcon& icon, bool inverted) {
  const int n = CTovSigIcon::kSize;
  wxImage image(n, n);
  unsigned char* rgb = image.GetData();
  for (int i = 0; i < n * n; ++i) {
    uint32_t p = icon.pixels[i];
    if (inverted) p = ~p & 0xFFFFFF;
    rgb[3 * i] = static_cast<unsigned char>(p >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(p >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(p);
  }
  return wxBitmap(image);
}

namespace {

// One-pixel frames must not be smoothed over two pixels.
void crisp(wxDC& dc) {
  // A device context without a graphics context returns null and needs no change.
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

}  // namespace

void draw_signal_bar(wxDC& dc, const std::vector<CTovIconSlot>& slots) {
  crisp(dc);
  const int w = CTovSigIcon::kSize, h = CTovSigIcon::kSize;
  for (const CTovIconSlot& s : slots) {
    if (!s.icon) continue;
    const int x = s.x, y = s.y;
    // Light from the top left: a raised frame is white there, a sunken one black.
    const wxPen& top_left = s.selected ? *wxBLACK_PEN : *wxWHITE_PEN;
    const wxPen& bottom_right = s.selected ? *wxWHITE_PEN : *wxBLACK_PEN;
    dc.SetPen(top_left);
    dc.DrawLine(x, y, x + w + 2, y);
    dc.DrawLine(x, y + 1, x, y + h + 1);
    dc.SetPen(bottom_right);
    dc.DrawLine(x, y + h + 2, x + w + 3, y + h + 2);
    dc.DrawLine(x + w + 2, y, x + w + 2, y + h + 2);
    dc.SetPen(*wxMEDIUM_GREY_PEN);
    // The grey shade lies just inside the dark edges, taking one pixel. A raised icon therefore
    // starts at x + 1 and a sunken one at x + 2, both filling the space left inside the frame.
    if (s.selected) {
      dc.DrawLine(x + 1, y + 1, x + w + 2, y + 1);
      dc.DrawLine(x + 1, y + 1, x + 1, y + h + 1);
      dc.DrawBitmap(icon_bitmap(*s.icon, true), x + 2, y + 2);
    } else {
      dc.DrawLine(x + 1, y + h + 1, x + w + 2, y + h + 1);
      dc.DrawLine(x + w + 1, y + 1, x + w + 1, y + h + 1);
      dc.DrawBitmap(icon_bitmap(*s.icon, false), x + 1, y + 1);
    }
    if (s.marked) {
      dc.SetPen(*wxRED_PEN);
      // Drawn three pixels above the frame, so a slot needs y of at least 3 for the mark to show.
      dc.DrawLine(x + 2, y - 3, x + w, y - 3);
    }
  }
}

void draw_icon_bar(wxDC& dc, int width, const std::vector<CTovIconSlot>& slots) {
  crisp(dc);
  dc.SetPen(*wxMEDIUM_GREY_PEN);
  dc.DrawLine(0, 0, width, 0);
  dc.SetPen(*wxWHITE_PEN);
  dc.DrawLine(0, 1, width, 1);
  draw_signal_bar(dc, slots);
}
