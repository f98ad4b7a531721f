/*
 * Draws a signal given as separate x and y arrays: as joined lines, symbols, both, or a map of how
 * many points fall on each pixel. DrawSignal selects the pen and brush and then the style from
 * settings entry 0; line types without a case draw nothing. The styles read the points through XY,
 * which decides which of them count. Lines are cut by ClipLine, while symbols and dots are held to
 * a box around the plot by a pixel mask.
 */
#include "draw/signal_draw_2d.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "draw/canv_style.h"
#include "draw/copy_mode.h"
#include "draw/pixel.h"
#include "draw/pixel_mask.h"
#include "draw/smooth_drawing.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

// The x and y values of a plot signal. On a logarithmic x axis the points
// at x <= 0 (as the mapping sees x) have no place and count as undefined.
struct XY {
  const float* x = nullptr;
  const float* y = nullptr;
  // Stays 0 when the signal or one of its arrays is missing, so the loops of the styles never
  // touch the null pointers.
  int32_t n = 0;
  // Minus infinity lets every finite x pass on a linear axis.
  double leftOut = -HUGE_VAL;  // x at or below this is left out
  explicit XY(const CTovSigBlock& b) {
    const CTovSignal* s = b.signal;
    if (!s) return;
    x = s->GetData(-2);
    y = s->GetData(-1);
    if (!x || !y) return;
    n = std::min({s->GetSize(), s->GetChannel(1)->Size, s->GetChannel(2)->Size});
    // With Shift 3 and originX 5 the limit is 2: a point at x = 2 is mapped to 0, which has no
    // logarithm.
    if (b.style.logX) leftOut = b.originX - s->Shift;
  }
  bool Defined(int32_t j) const { return x[j] != kUndefined && y[j] != kUndefined && x[j] > leftOut; }
};

// The box P.x - 3 .. P.x + P.w + 3, P.y - 3 .. P.y + P.h + 3 in which marks are drawn.
CTovPixelMask mark_box(const CTovRect& p) {
  // Rounding inwards keeps only whole pixels within the box: a left edge at 7.5 becomes 8.
  return CTovPixelMask(to_pixel(std::ceil(p.x - 3)), to_pixel(std::ceil(p.y - 3)), to_pixel(std::floor(p.x + p.w + 3)),
                       to_pixel(std::floor(p.y + p.h + 3)));
}

}  // namespace

void CTovSignalDraw2D::DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) {
  channel = 0;
  const CTovSmoothDrawing smooth(dc);
  SetupDC(dc, style, i);
  switch (style.Block(i).style.lineType[0]) {
    case kLine:
    case kLineDash:
      DrawLines(dc, style, i);
      break;
    case kLinePoint:
      DrawLines(dc, style, i);
      DrawPoints(dc, style, i);
      break;
    case kPoint:
      DrawPoints(dc, style, i);
      break;
    case kDensity:
      DrawDensity(dc, style, i);
      break;
    default:
      break;
  }
}

void CTovSignalDraw2D::DrawLines(wxDC& dc, CTovCanvStyle& style, int i) {
  const XY d(style.Block(i));
  int32_t j = 0;
  while (j < d.n && !d.Defined(j)) ++j;
  if (j >= d.n) return;
  int32_t px = style.WorldToPixelX(d.x[j]), py = style.WorldToPixelY(d.y[j]);
  for (++j; j < d.n; ++j) {
    if (!d.Defined(j)) continue;
    const int32_t qx = style.WorldToPixelX(d.x[j]), qy = style.WorldToPixelY(d.y[j]);
    // The previous point stays where it is until the pixel changes, so any number of points on one
    // pixel costs no drawing.
    if (qx == px && qy == py) continue;
    int32_t x1 = px, y1 = py, x2 = qx, y2 = qy;
    if (ClipLine(x1, y1, x2, y2, style)) dc.DrawLine(x1, y1, x2, y2);
    px = qx;
    py = qy;
  }
}

void CTovSignalDraw2D::DrawPoints(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  const XY d(b);
  const int32_t kind = b.style.pointType[0];
  const bool shaped = kind >= 1 && kind <= 9;
  int32_t s = b.style.drawWidth[0];
  // Symbols grow so that they stand out from the line: at width 1 a shaped one gets size 3, a disc
  // 6.
  if (b.style.lineType[0] == kLinePoint) s += shaped ? 2 : 5;
  const bool dots = !shaped && s == 1;
  CTovPixelMask box = mark_box(style.plotRect);
  for (int32_t j = 0; j < d.n; ++j) {
    if (!d.Defined(j)) continue;
    const int32_t px = style.WorldToPixelX(d.x[j]), py = style.WorldToPixelY(d.y[j]);
    // Single dots are only marked here; PaintRuns paints them together after the loop.
    if (!box.Mark(px, py) || dots) continue;
    if (kind == 7) {
      for (int32_t r = 4; r <= std::max(s, 4); ++r) DrawCircle(dc, px, py, r);
    } else if (shaped) {
      DrawSymbol(dc, px, py, s == 1 ? 2 : s, kind);
    } else {
      const int32_t h = s / 2;
      dc.DrawEllipse(px - h + 1, py - h, s, s);
    }
  }
  if (dots) box.PaintRuns(dc, dc.GetPen().GetColour());
}

// Counts the points per pixel cell, reduces the counts to at most 31 levels, sorts the cells by
// level and paints one level after the other in its own colour.
void CTovSignalDraw2D::DrawDensity(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  const XY d(b);
  const CTovRect& p = style.plotRect;
  const int32_t dot = b.style.drawWidth[0];
  const int32_t w = to_pixel(p.w), h = to_pixel(p.h);
  if (w <= 0 || h <= 0 || d.n == 0) return;
  const size_t column = static_cast<size_t>(h) + 1;
  auto* count = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(w) * column, sizeof(uint32_t)));
  if (!count) return;
  uint32_t most = 0;
  for (int32_t j = 0; j < d.n; ++j) {
    if (!d.Defined(j)) continue;
    const int32_t cx = style.LinToLengthX(d.x[j]), cy = style.LinToLengthY(d.y[j]);
    if (cx < 0 || cx >= w || cy < 0 || cy >= h) continue;
    uint32_t& c = count[static_cast<size_t>(cx) * column + static_cast<size_t>(cy)];
    most = std::max(most, ++c);
  }
  // Reduced counts 1..31. The cells of each level, in the order of their
  // pixel rows and columns, go into one list per level (a counting sort).
  const uint32_t q = most / 31 + 1;
  uint32_t top = 0;
  std::vector<int64_t> first(33, 0);
  for (size_t k = 0; k < static_cast<size_t>(w) * column; ++k)
    if (count[k]) {
      // If the fullest cell holds 100 points, q is 4: 100 becomes level 26, and 1 to 3 become
      // level 1. Empty cells stay 0. No level exceeds 31, so the index level + 1 fits the 33
      // entries.
      count[k] = count[k] / q + 1;
      top = std::max(top, count[k]);
      ++first[count[k] + 1];
    }
  // The sums turn the counts into positions: with two cells of level 1 and three of level 2, level
  // 2 takes places 2 to 4, from first[2] up to first[3].
  for (size_t l = 1; l < first.size(); ++l) first[l] += first[l - 1];
  std::vector<int32_t> cells(static_cast<size_t>(first[32]));
  // The filling advances this copy, as first is still needed for the bounds of each level below.
  std::vector<int64_t> next(first.begin(), first.end());
  // Rows count upwards from the bottom of the plot, so going down from h - 1 lists the topmost
  // pixel row first, each from left to right.
  for (int32_t cy = h - 1; cy >= 0; --cy)
    for (int32_t cx = 0; cx < w; ++cx)
      if (const uint32_t c = count[static_cast<size_t>(cx) * column + static_cast<size_t>(cy)])
        cells[static_cast<size_t>(next[c]++)] = cy * w + cx;
  std::free(count);
  const CTovPixelMask box = mark_box(p);
  double v = 31.0;
  int32_t entry = 31;
  use_copy_mode(dc);
  // Starts with the fullest cells, so larger dots of sparser levels lie over them. Without any
  // counted point top is 0 and the body, with its division by top, is not entered.
  for (uint32_t level = top; level >= 1; --level) {
    const wxColour colour(red[entry], green[entry], blue[entry]);
    dc.SetPen(*wxThePenList->FindOrCreatePen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(colour, wxBRUSHSTYLE_SOLID));
    // Spreads the levels over the colour table: with top = 4 the step is 8 and the entries are 31,
    // 23, 15 and 7.
    v -= 32.0 / top;
    entry = v < 0 ? 0 : static_cast<int32_t>(v);
    // Single dots are painted as runs along the pixel rows.
    CTovDotRuns runs(dc, colour);
    for (int64_t k = first[level]; k < first[level + 1]; ++k) {
      const int32_t cx = cells[static_cast<size_t>(k)] % w, cy = cells[static_cast<size_t>(k)] / w;
      const int32_t px = to_pixel(p.x + cx), py = to_pixel(p.y + p.h - cy);
      if (!box.Holds(px, py)) continue;
      if (dot == 1) runs.Add(px, py);
      else dc.DrawEllipse(px, py, dot, dot);
    }
    runs.Flush();
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
  }
}
