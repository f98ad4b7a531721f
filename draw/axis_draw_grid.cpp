/*
 * Chooses by line type between the plain axes of the base class and a 3D box. The layout, the axes
 * and the grid lines ask FlatPlot, so they agree on which kind is shown.
 */
#include "draw/axis_draw_grid.h"

#include <wx/dc.h>

#include "draw/canv_style.h"
#include "draw/pixel.h"
#include "draw/signal_draw.h"
#include "draw/style_names.h"

bool CTovAxisDrawGrid::FlatPlot(const CTovCanvStyle& style) {
  const int32_t t = style.Current().style.lineType[0];
  return t == kContour || (t >= kSurfaceX && t <= kSmoothZ);
}

void CTovAxisDrawGrid::Draw(wxDC& dc, CTovCanvStyle& style) {
  if (FlatPlot(style)) {
    CTovAxisDraw1D::Draw(dc, style);
    return;
  }
  // CalcTicksX and CalcTicksY measure in pixels and need the current scale.
  style.CalcScale();
  CTovSigBlock& b = style.Current();
  if (!b.style.drawAxes) return;
  SetupDC(dc, style);
  // First, last and step for x, then y, then z, the order in which DrawBox3D receives them.
  double ticks[9];
  CalcTicksX(style, &ticks[0], &ticks[1], &ticks[2]);
  CalcTicksY(style, &ticks[3], &ticks[4], &ticks[5]);
  CalcTicksZ(style, &ticks[6], &ticks[7], &ticks[8]);
  // Keeps the box one pixel inside the rectangle; the region must be removed again, or later
  // drawing would be cut off too.
  dc.SetClippingRegion(to_pixel(axisRect.x) + 1, to_pixel(axisRect.y) + 1, to_pixel(axisRect.w) - 2,
                       to_pixel(axisRect.h) - 2);
  if (b.signalDraw) b.signalDraw->DrawBox3D(dc, style, ticks);
  dc.DestroyClippingRegion();
}

void CTovAxisDrawGrid::DrawGrid(wxDC& dc, CTovCanvStyle& style) {
  if (FlatPlot(style)) CTovAxisDraw1D::DrawGrid(dc, style);
}

void CTovAxisDrawGrid::CalcLayout(wxDC& dc, CTovCanvStyle& style) {
  if (FlatPlot(style)) CTovAxisDraw1D::CalcLayout(dc, style);
  else style.plotRect = axisRect;
}
