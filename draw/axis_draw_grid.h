// CTovAxisDrawGrid: the axes of a grid. Contour and 2D surface plots (line
// types 11, 13..16) get the plain axes; the 3D grid gets its box, walls and
// ticks drawn by the block's signal drawer (DrawBox3D) over the whole rectangle.
#pragma once

#include "draw/axis_draw_1d.h"

class CTovAxisDrawGrid : public CTovAxisDraw1D {
 public:
  void Draw(wxDC& dc, CTovCanvStyle& style) override;
  void DrawGrid(wxDC& dc, CTovCanvStyle& style) override;
  void CalcLayout(wxDC& dc, CTovCanvStyle& style) override;

 private:
  static bool FlatPlot(const CTovCanvStyle& style);
};
