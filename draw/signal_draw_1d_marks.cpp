// The mark styles of the single-channel drawer: symbols, pulses and stems.
#include <wx/dc.h>

#include <algorithm>
#include <vector>

#include "draw/canv_style.h"
#include "draw/column_rows.h"
#include "draw/pixel.h"
#include "draw/signal_draw_1d.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

// The rows P.y - 4 .. P.y + P.h + 4 in which marks are drawn.
struct Band {
  int32_t top, bottom;
  explicit Band(const CTovRect& p) : top(to_pixel(p.y - 4)), bottom(to_pixel(p.y + p.h + 4)) {}
  bool Holds(int32_t y) const { return top <= y && y <= bottom; }
};

// The single-pixel dots of one column, as vertical runs: a pen-less
// rectangle one pixel wide covers exactly the pixels of its dots.
void draw_dot_runs(wxDC& dc, const CTovColumnRows& rows, const wxBrush& ink) {
  std::vector<int32_t> r(rows.Touched());
  if (r.empty()) return;
  std::sort(r.begin(), r.end());
  const wxPen pen = dc.GetPen();
  const wxBrush brush = dc.GetBrush();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(ink);
  for (size_t a = 0; a < r.size();) {
    size_t b = a;
    while (b + 1 < r.size() && r[b + 1] == r[b] + 1) ++b;
    dc.DrawRectangle(rows.Column(), rows.Top() + r[a], 1, static_cast<int>(b - a + 1));
    a = b + 1;
  }
  dc.SetPen(pen);
  dc.SetBrush(brush);
}

int32_t line_point_growth(int32_t kind) {
  switch (kind) {
    case 1: case 3: case 6: case 7: return 3;
    case 2: case 4: case 5: case 8: case 9: return 4;
    default: return 5;
  }
}

}  // namespace

void CTovSignalDraw1D::DrawPoints(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  const CTovSigBlock& b = style.Block(i);
  const CTovSignal& s = SignalOf(style, i);
  const int32_t kind = b.style.pointType[Entry()];
  int32_t size = b.style.drawWidth[Entry()];
  if (b.style.lineType[Entry()] == kLinePoint) size += line_point_growth(kind);
  const Band band(style.plotRect);
  CTovColumnRows rows(band.top, band.bottom);
  const bool dots = (kind == 0 || kind > 9 || kind < 0) && size == 1;
  const wxBrush ink = *wxTheBrushList->FindOrCreateBrush(dc.GetPen().GetColour(), wxBRUSHSTYLE_SOLID);
  for (int32_t j = first; j < last; ++j) {
    if (data[j] == kUndefined) continue;
    const int32_t px = PixelX(style, s, j), py = PixelY(style, data[j]);
    if (dots) {
      if (px != rows.Column()) {
        draw_dot_runs(dc, rows, ink);
        rows.NewColumn(px);
      }
      if (rows.Mark(px, py) && !band.Holds(py)) dc.DrawPoint(px, py);  // also outside the band
      continue;
    }
    if (!band.Holds(py) || !rows.Mark(px, py)) continue;
    if (kind == 7) {
      for (int32_t r = 4; r <= std::max(size, 4); ++r) DrawCircle(dc, px, py, r);
    } else if (kind >= 1 && kind <= 9) {
      DrawSymbol(dc, px, py, size == 1 ? 2 : size, kind);
    } else {
      const int32_t h = size / 2;
      dc.DrawEllipse(px - h + 1, py - h, size, size);
    }
  }
  if (dots) draw_dot_runs(dc, rows, ink);
}

void CTovSignalDraw1D::DrawPulses(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  const CTovSigBlock& b = style.Block(i);
  const CTovSignal& s = SignalOf(style, i);
  const int32_t w = b.style.drawWidth[Entry()];
  const int32_t z = PixelY(style, 0.0);
  const Band band(style.plotRect);
  // Per column and side of the clip box: the pulse reaching highest above
  // the zero row and the one reaching lowest below it, and whether a sample
  // lies on it. The pulses of one column start at the zero row, so these
  // contain the rest; pulses beyond the clip box are cut at the plot edge.
  const int32_t boxTop = to_pixel(style.plotRect.y - 4), boxBottom = to_pixel(style.plotRect.y + style.plotRect.h + 8);
  struct Reach {
    bool any = false;
    int32_t y = 0;
    void Up(int32_t v) { y = any ? std::min(y, v) : v, any = true; }
    void Down(int32_t v) { y = any ? std::max(y, v) : v, any = true; }
  };
  bool open = false, zero = false;
  Reach above[2], below[2];  // [0] within the clip box, [1] beyond it
  int32_t x = 0;
  auto pulse = [&](int32_t y) {
    int32_t x1 = x, y1 = y, x2 = x, y2 = z;
    if (ClipLine(x1, y1, x2, y2, style)) dc.DrawLine(x1, y1, x2, y2);
  };
  auto flush = [&] {
    if (!open) return;
    for (int k = 0; k < 2; ++k) {
      if (above[k].any) pulse(above[k].y);
      if (below[k].any) pulse(below[k].y);
      above[k] = below[k] = Reach{};
    }
    if (zero) {
      if (w == 1) {
        dc.DrawPoint(x, z);
      } else if (band.Holds(z)) {
        const int32_t h = w / 2;
        dc.DrawEllipse(x - h + 1, z - h, w, w);
      }
    }
    open = zero = false;
  };
  for (int32_t j = first; j < last; ++j) {
    if (data[j] == kUndefined) continue;
    const int32_t px = PixelX(style, s, j), py = PixelY(style, data[j]);
    if (!open || px != x) {
      flush();
      open = true;
      x = px;
    }
    const int beyond = py < boxTop || py > boxBottom ? 1 : 0;
    if (py == z) zero = true;
    else if (py < z) above[beyond].Up(py);
    else below[beyond].Down(py);
  }
  flush();
}

void CTovSignalDraw1D::DrawStems(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  const CTovSigBlock& b = style.Block(i);
  const CTovSignal& s = SignalOf(style, i);
  const int32_t ball = b.style.drawWidth[Entry()] + 5;
  const int32_t h = ball / 2;
  const int32_t yb = PixelY(style, b.worldMin.y);
  const Band band(style.plotRect);
  CTovColumnRows balls(band.top, band.bottom);
  // The stems of one column share their foot: the longest contains the others.
  bool stem = false;
  int32_t stemX = 0, stemTop = 0, stemFoot = 0;
  auto flush = [&] {
    if (stem) dc.DrawLine(stemX, stemTop, stemX, stemFoot);
    stem = false;
  };
  for (int32_t j = first; j < last; ++j) {
    if (data[j] == kUndefined) continue;
    const int32_t px = PixelX(style, s, j), py = PixelY(style, data[j]);
    if (px != stemX) flush();
    if (py > yb) continue;
    int32_t bx = px, by = py;
    if (py < yb) {
      int32_t x1 = px, y1 = py, x2 = px, y2 = yb;
      if (!ClipLine(x1, y1, x2, y2, style)) continue;
      // The ball sits on the clipped end of the sample (the upper one).
      if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      if (!stem || px != stemX || y1 < stemTop) {
        stemX = px;
        stemTop = y1;
        stemFoot = y2;
        stem = true;
      }
      bx = x1;
      by = y1;
    } else if (!band.Holds(yb)) {
      continue;
    }
    if (balls.Mark(bx, by)) dc.DrawEllipse(bx - h + 1, by - h, ball, ball);
  }
  flush();
}
