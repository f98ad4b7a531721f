/*
 * Draws three labelled axis lines from a fixed corner of axisRect, turned by the azimuth and
 * elevation of the style's 3D view. Draw updates the scale, sets up the drawing context and leaves
 * the lines to DrawBox.
 */
#include "draw/axis_draw_3d.h"

#include <wx/dc.h>

#include <cmath>

#include "draw/canv_style.h"
#include "draw/pixel.h"
#include "draw/smooth_drawing.h"

void CTovAxisDraw3D::Draw(wxDC& dc, CTovCanvStyle& style) {
  style.CalcScale();
  const CTovSmoothDrawing smooth(dc);
  SetupDC(dc, style);
  DrawBox(dc, style);
}

void CTovAxisDraw3D::DrawGrid(wxDC&, CTovCanvStyle&) {}

void CTovAxisDraw3D::DrawBox(wxDC& dc, CTovCanvStyle& style) {
  const CTovView3D& v = style.Current().style.view3D;
  const double a = v.curveAzim, e = v.curveElev;
  const double ox = axisRect.x + 30, oy = axisRect.y + axisRect.h - 40;
  const int32_t x0 = to_pixel(ox), y0 = to_pixel(oy);
  // The divisors stay between 9 and 11, so none can be zero; an axis pointing towards the viewer
  // gets the smaller one. At azimuth and elevation 0, X ends 25 pixels below the origin, Y 25
  // pixels to the right and Z on the origin itself.
  const double dx = 10 - std::sin(e) * std::cos(a);
  const double dy = 10 - std::sin(e) * std::sin(a);
  const double dz = 10 - std::cos(e);
  struct End {
    double x, y;
    const char* name;
  };
  const End ends[3] = {{ox - 250 * std::sin(a) / dx, oy + 250 * std::cos(e) * std::cos(a) / dx, "X"},
                       {ox + 250 * std::cos(a) / dy, oy + 250 * std::cos(e) * std::sin(a) / dy, "Y"},
                       {ox, oy - 250 * std::sin(e) / dz, "Z"}};
  for (const End& end : ends) {
    const int32_t x = to_pixel(end.x), y = to_pixel(end.y);
    dc.DrawLine(x0, y0, x, y);
    dc.DrawText(end.name, x, y < y0 ? y - (charHeight - 1) : y);
  }
}
