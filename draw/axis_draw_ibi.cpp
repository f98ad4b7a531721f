/*
 * Draws both axis lines but only the x scale and unit, after updating the scale they need.
 */
#include "draw/axis_draw_ibi.h"

#include "draw/canv_style.h"
#include "draw/smooth_drawing.h"

void CTovAxisDrawIbi::Draw(wxDC& dc, CTovCanvStyle& style) {
  style.CalcScale();
  const CTovSmoothDrawing smooth(dc);
  SetupDC(dc, style);
  DrawXAxis(dc, style);
  DrawYAxis(dc, style);
  DrawXScale(dc, style);
  DrawXUnit(dc, style);
}
