// The contour-line form of the 3D drawer: lines in the colours of their
// levels and the legend of the level values.
#include <wx/dc.h>
#include <wx/pen.h>

#include <cstdio>
#include <string>
#include <vector>

#include "draw/canv_style.h"
#include "draw/contour_maps.h"
#include "draw/copy_mode.h"
#include "draw/draw_prefs.h"
#include "draw/pixel.h"
#include "draw/signal_draw_3d.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

// The count is set only after the checks, so a signal without a contour list or data keeps count 0
// and the loops over the lines do not run. The start array must hold count + 1 entries, because
// End reads start[l + 1] for the last line too. The start pointer is the signal's own, so the
// signal must outlive this object.
CTovSignalDraw3D::ContourLines::ContourLines(const CTovSignal* s) {
  if (!s || s->ContourCount <= 0 || !s->ContourStart) return;
  x = s->GetData(-2);
  y = s->GetData(-1);
  level = s->GetData(-3);
  if (!x || !y || !level) return;
  size = std::min({s->GetChannel(1)->Size, s->GetChannel(2)->Size, s->GetChannel(3)->Size});
  s->GetRange(-3, lo, hi, false);
  count = s->ContourCount;
  start = s->ContourStart;
  code = s->ContourCode;
}

void CTovSignalDraw3D::DrawContourLines(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  const ContourLines c(b.signal);
  const int32_t width = std::max(b.style.drawWidth[0], 1);
  std::vector<wxPoint> points;
  use_copy_mode(dc);
  for (int32_t l = 0; l < c.count; ++l) {
    const int32_t first = c.Start(l), end = c.End(l);
    if (first >= end) continue;
    // The whole line takes the colour of its first point's level. With levels from 0 to 10, a
    // level of 5 gives 5 / 10 * 31 = 15.5, so index 15.
    const int k = contour_index(c.level[first], c.lo, c.hi);
    const wxColour colour(red[k], green[k], blue[k]);
    dc.SetPen(*wxThePenList->FindOrCreatePen(colour, width, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(colour, wxBRUSHSTYLE_SOLID));
    points.clear();
    for (int32_t j = first; j < end; ++j) {
      const wxPoint p(style.WorldToPixelX(c.x[j]), style.WorldToPixelY(c.y[j]));
      // Points that stay on the previous pixel are dropped; a line that shrinks to one pixel is
      // not drawn.
      if (points.empty() || p != points.back()) points.push_back(p);
    }
    if (points.size() > 1) dc.DrawLines(static_cast<int>(points.size()), points.data());
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
  }
}

int32_t CTovSignalDraw3D::DrawLevelLegend(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  const ContourLines c(b.signal);
  const CTovRect& p = style.plotRect;
  dc.SetFont(default_draw_font());
  dc.SetTextBackground(style.GetBackgroundColour(style.windowKind == 0 ? 0 : i));
  const int32_t cw = dc.GetCharWidth(), ch = dc.GetCharHeight();
  const int32_t x0 = to_pixel(p.x) + 2, right = to_pixel(p.x + p.w);
  int32_t x = x0, y = to_pixel(p.y) + 2, rows = 1;
  bool first = true;
  for (int32_t l = 0; l < c.count; ++l) {
    const int32_t at = c.Start(l);
    if (!c.code || c.code[l] != 1 || at >= c.End(l)) continue;
    if (!first) {
      // Drawn before the wrap test, so the comma stays at the end of the old row, in the previous
      // value's colour.
      dc.DrawText(", ", x, y);
      x += 2 * cw;
    }
    first = false;
    char text[64];
    std::snprintf(text, sizeof text, "%g", c.level[at]);
    const int k = contour_index(c.level[at], c.lo, c.hi);
    dc.SetTextForeground(wxColour(red[k], green[k], blue[k]));
    // The width is estimated from the average character width: "0.25" at 7 pixels a character
    // counts as 28.
    const int32_t tw = static_cast<int32_t>(std::string(text).size()) * cw;
    if (x + tw + 4 > right) {
      x = x0;
      y += ch + 2;
      ++rows;
    }
    dc.DrawText(text, x, y);
    x += tw;
  }
  return rows;
}

void CTovSignalDraw3D::DrawTitle(wxDC& dc, CTovCanvStyle& style, int i, bool draw) {
  CTovSignalDraw::DrawTitle(dc, style, i, draw);
  const CTovSigBlock& b = style.Block(i);
  if (draw || b.style.lineType[0] != kContour || !b.signal) return;
  CTovRect& p = style.plotRect;
  // wxWidgets intersects a new clipping region with the current one, so the old one has to go
  // first.
  dc.DestroyClippingRegion();
  dc.SetClippingRegion(to_pixel(p.x) - 4, to_pixel(p.y) - 4, to_pixel(p.w) + 4, to_pixel(p.h) + 8);
  // The legend is placed from plotRect, so it comes before the rectangle moves; it also sets the
  // font measured below.
  const int32_t rows = DrawLevelLegend(dc, style, i);
  // Two rows of 14-pixel text give 2 * 16 + 6 = 38: the top moves down by 38 and the bottom stays.
  // One row is reserved even when no level is written.
  const int32_t shift = rows * (dc.GetCharHeight() + 2) + 6;
  p.y += shift;
  p.h -= shift;
}
