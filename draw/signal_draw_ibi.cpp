#include "draw/signal_draw_ibi.h"

#include <wx/dc.h>

#include <algorithm>
#include <climits>

#include "draw/canv_style.h"
#include "draw/pixel.h"
#include "draw/smooth_drawing.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

// A dot when s is 1, otherwise an s x s ellipse with its corner at (x, y).
void draw_dot(wxDC& dc, int32_t x, int32_t y, int32_t s) {
  if (s == 1) dc.DrawPoint(x, y);
  else dc.DrawEllipse(x, y, s, s);
}

}  // namespace

void CTovSignalDrawIbi::DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  const CTovSignal* sig = b.signal;
  const float* data = sig ? sig->GetData(1) : nullptr;
  if (!data) return;
  channel = 0;
  const CTovSmoothDrawing smooth(dc);
  SetupDC(dc, style, i);
  const int32_t n = std::min(sig->GetSize(), sig->GetChannel(1)->Size);
  const int32_t s = b.style.drawWidth[0] + (b.style.lineType[0] == kLinePoint ? 2 : 0);
  const int32_t kind = b.style.pointType[0];
  const int32_t z = style.WorldToPixelY(0.0);
  // Marks reach at most s + 1 pixels from their event; the drawing is
  // clipped 6 pixels around the plot.
  const CTovRect& p = style.plotRect;
  const int32_t reach = std::max(s, 4) + 8;
  const int32_t left = to_pixel(p.x) - reach, right = to_pixel(p.x + p.w) + reach;
  int32_t j = 0;
  while (j < n && data[j] == kUndefined) ++j;
  if (j >= n) return;
  double t = data[j];
  draw_dot(dc, style.WorldToPixelX(t), z, s);
  int32_t last = INT32_MIN;  // the column of the last symbol drawn
  for (++j; j < n; ++j) {
    if (data[j] == kUndefined) continue;
    t += data[j];
    const int32_t x = style.WorldToPixelX(t);
    if (x == last || x < left || x > right) continue;
    last = x;
    if (kind == 7) {
      if (s == 1) DrawCircle(dc, x, z, 2);
      else
        for (int32_t r = 4; r <= std::max(s - 1, 4); ++r) DrawCircle(dc, x, z, r);
    } else if (kind >= 1 && kind <= 9) {
      DrawSymbol(dc, x, z, s == 1 ? 2 : s, kind);
    } else {
      draw_dot(dc, x, z, s);
    }
  }
}
