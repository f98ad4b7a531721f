#include "draw/axis_draw_ibi.h"

#include "draw/canv_style.h"

void CTovAxisDrawIbi::Draw(wxDC& dc, CTovCanvStyle& style) {
  style.CalcScale();
  SetupDC(dc, style);
  DrawXAxis(dc, style);
  DrawYAxis(dc, style);
  DrawXScale(dc, style);
  DrawXUnit(dc, style);
}
