// The area styles of the single-channel drawer: bar area, boxes, filled
// boxes and the density band.
#include <wx/dc.h>

#include <algorithm>

#include "draw/canv_style.h"
#include "draw/pixel.h"
#include "draw/signal_draw_1d.h"
#include "signal/listed_signal.h"

namespace {

// The corners must come in order around the outline. Where two neighbouring bar values lie on
// opposite sides of the zero row, the edges cross and the two triangles on either side of it are
// filled.
void fill_quad(wxDC& dc, int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t xc, int32_t yc, int32_t xd, int32_t yd) {
  const wxPoint q[4] = {{xa, ya}, {xb, yb}, {xc, yc}, {xd, yd}};
  dc.DrawPolygon(4, q, 0, 0, wxODDEVEN_RULE);
}

// A column's vertical span of rows.
struct Span {
  // While false, top and bottom hold no row, and the next Add sets both.
  bool any = false;
  int32_t x = 0, top = 0, bottom = 0;
  void Add(int32_t y) {
    top = any ? std::min(top, y) : y;
    bottom = any ? std::max(bottom, y) : y;
    any = true;
  }
};

}  // namespace

// Fills the area between the zero row and the line joining each pair of neighbouring samples.
// Pairs within one pixel column are gathered in a span and painted as a single stroke.
void CTovSignalDraw1D::DrawBarArea(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  const CTovSignal& s = SignalOf(style, i);
  const int32_t z = PixelY(style, 0.0);
  // Quadrilaterals of samples in one column are vertical strokes through the
  // zero row; the column's whole span of rows contains them all.
  Span column;
  auto flush = [&] {
    if (column.any) fill_quad(dc, column.x, column.top, column.x, column.bottom, column.x, z, column.x, z);
    column = Span{};
  };
  int32_t j = first;
  SkipUndefined(data, j, last);
  if (j >= last) return;
  int32_t x0 = PixelX(style, s, j), y0 = PixelY(style, data[j]);
  for (++j; j < last; ++j) {
    if (data[j] == kUndefined) {
      SkipUndefined(data, j, last);
      if (j >= last) break;
      // The pair starts anew after a gap, so no area is filled across undefined samples.
      x0 = PixelX(style, s, j);
      y0 = PixelY(style, data[j]);
      continue;
    }
    const int32_t x1 = PixelX(style, s, j), y1 = PixelY(style, data[j]);
    if (x1 == x0) {
      // A gap moves x0 to another column without a flush, so the span may still belong to the
      // column before the gap.
      if (column.any && column.x != x1) flush();
      column.x = x1;
      // The earlier sample of the pair counts too: it may have been the right edge of a wide
      // quadrilateral and not be in the span yet.
      column.Add(y0);
      column.Add(y1);
    } else {
      flush();
      fill_quad(dc, x0, y0, x1, y1, x1, z, x0, z);
    }
    x0 = x1;
    y0 = y1;
  }
  // The last column has no later sample to flush it.
  flush();
}

// Each box reaches from the column of the previous sample to that of its own and has its own value
// as height. The first sample of a run thus only supplies a left edge.
void CTovSignalDraw1D::DrawBoxRun(wxDC& dc, CTovCanvStyle& style, int i, const float* data, bool filled) {
  const CTovSignal& s = SignalOf(style, i);
  const int32_t z = PixelY(style, 0.0);
  auto box = [&](int32_t x0, int32_t x1, int32_t y1) {
    if (filled) {
      fill_quad(dc, x0, z, x0, y1, x1, y1, x1, z);
      return;
    }
    dc.DrawLine(x0, z, x1, z);
    dc.DrawLine(x0, y1, x1, y1);
    dc.DrawLine(x0, z, x0, y1);
    dc.DrawLine(x1, z, x1, y1);
  };
  // Boxes of samples in one column are strokes from the zero row to each
  // value: the highest and the lowest contain the rest.
  Span column;
  auto flush = [&] {
    if (column.any) {
      // With the zero row at 100 and values at rows 40, 55 and 70, strokes to 40 and 70 are drawn;
      // the one to 55 lies within the first.
      box(column.x, column.x, column.top);
      if (column.bottom != column.top) box(column.x, column.x, column.bottom);
    }
    column = Span{};
  };
  int32_t j = first;
  SkipUndefined(data, j, last);
  if (j >= last) return;
  int32_t x0 = PixelX(style, s, j);
  for (++j; j < last; ++j) {
    if (data[j] == kUndefined) {
      SkipUndefined(data, j, last);
      if (j >= last) break;
      x0 = PixelX(style, s, j);
      continue;
    }
    const int32_t x1 = PixelX(style, s, j), y1 = PixelY(style, data[j]);
    if (x1 == x0) {
      if (column.any && column.x != x1) flush();
      column.x = x1;
      column.Add(y1);
    } else {
      flush();
      box(x0, x1, y1);
    }
    x0 = x1;
  }
  flush();
}

void CTovSignalDraw1D::DrawBoxes(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  DrawBoxRun(dc, style, i, data, false);
}

void CTovSignalDraw1D::DrawBoxBars(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  DrawBoxRun(dc, style, i, data, true);
}

// Paints one slice per pixel column over the height of the world window, coloured by a single
// sample of that column. The slice reaches back to the column before it, so widely spaced samples
// leave no holes.
void CTovSignalDraw1D::DrawDensity(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  const CTovSigBlock& b = style.Block(i);
  const CTovSignal& s = SignalOf(style, i);
  const int32_t top = PixelY(style, b.worldMax.y) + 1;
  const int32_t bottom = PixelY(style, b.worldMin.y) - 1;
  const double lo = b.worldMin.y, range = b.worldMax.y - b.worldMin.y;
  int32_t x0 = PixelX(style, s, first);
  int32_t j = first + 1;
  while (j < last) {
    if (data[j] == kUndefined) {
      // An undefined sample leaves its slice empty.
      x0 = PixelX(style, s, j);
      ++j;
      continue;
    }
    const int32_t js = j;
    int32_t xa, xb;
    do {
      xa = PixelX(style, s, j);
      ++j;
      // At the last sample this asks for the column of sample last; only the position is computed,
      // no data is read.
      xb = PixelX(style, s, j);
    } while (xa == xb && j < last);
    // The middle sample of the column, or the defined one nearest to it.
    const int32_t mid = js + (j - js) / 2;
    // For samples 10 to 14 the middle is 12; if that is undefined, 11, 13, 10 and 14 are tried in
    // turn.
    int32_t m = mid;
    for (int32_t d = 1; data[m] == kUndefined && d <= j - js; ++d) {
      if (mid - d >= js && data[mid - d] != kUndefined) m = mid - d;
      else if (mid + d < j) m = mid + d;
    }
    if (data[m] == kUndefined) {
      x0 = xa;
      continue;
    }
    // The bottom of the window gives 0 and the top 31, read from the colour tables in reverse:
    // entries 31 and 0. A window without height would divide by zero and takes index 0, as do
    // values off the scale.
    int32_t ci = range == 0 ? 0 : to_pixel((data[m] - lo) / range * 31.0);
    if (ci < 0 || ci > 31) ci = 0;
    const wxColour c(red[31 - ci], green[31 - ci], blue[31 - ci]);
    dc.SetPen(*wxThePenList->FindOrCreatePen(c, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(c, wxBRUSHSTYLE_SOLID));
    fill_quad(dc, x0, top, xa, top, xa, bottom, x0, bottom);
    x0 = xa;
  }
  dc.SetPen(wxNullPen);
  dc.SetBrush(wxNullBrush);
}
