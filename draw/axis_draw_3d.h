// CTovAxisDraw3D: the axes of a three-channel plot: three axis lines in
// perspective from a common origin, labelled "X", "Y" and "Z"; no grid.
#pragma once

#include "draw/axis_draw_1d.h"

class CTovAxisDraw3D : public CTovAxisDraw1D {
 public:
  void Draw(wxDC& dc, CTovCanvStyle& style) override;
  void DrawGrid(wxDC& dc, CTovCanvStyle& style) override;
  virtual void DrawBox(wxDC& dc, CTovCanvStyle& style);
};
