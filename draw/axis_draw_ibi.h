// CTovAxisDrawIbi: the axes of an inter-beat-interval series: both axis
// lines and the x scale with its unit, whatever drawAxes and frame say; no y
// numbers and no y unit.
#pragma once

#include "draw/axis_draw_1d.h"

class CTovAxisDrawIbi : public CTovAxisDraw1D {
 public:
  void Draw(wxDC& dc, CTovCanvStyle& style) override;
};
