// CTovSignalDrawGrid: draws a grid signal by the line type of channel 0:
// 13 the rows as profiles over x and 14 the columns as profiles over y, the
// band between neighbours filled by value; 15 a colour map of filled cells;
// 16 a colour map interpolated pixel by pixel, filled into an image and
// drawn in one piece. Colours come from the block's contour colour map;
// a quadrilateral takes the colour of the largest of its four values.
// 12 the zoomed part of the grid as a 3D surface with its frame box, drawn
// by the drawer's own surface engine (signal_draw_grid_3d.cpp).
// Contour lines (11) are not drawn yet, nor any other line type.
#pragma once

#include <cstdint>

#include "draw/signal_draw_3d.h"
#include "draw/surface_3d.h"

class CTovSigGrid;

class CTovSignalDrawGrid : public CTovSignalDraw3D {
 public:
  void DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) override;

  void DrawProfilesX(wxDC& dc, CTovCanvStyle& style, int i);
  void DrawProfilesY(wxDC& dc, CTovCanvStyle& style, int i);
  void DrawColourMap(wxDC& dc, CTovCanvStyle& style, int i);
  void DrawSmoothMap(wxDC& dc, CTovCanvStyle& style, int i);

  // The 3D surface: the mesh of block i's world window (kept while the
  // window is unchanged), the view settings, the box and the surface.
  void BuildMesh3D(CTovCanvStyle& style, int i);
  void SetView3D(CTovCanvStyle& style) override;
  void DrawBox3D(wxDC& dc, CTovCanvStyle& style, const double ticks[9]) override;
  void DrawSurface3D(wxDC& dc, CTovCanvStyle& style, int i);
  CTovPlot3D& Engine() { return engine; }

 private:
  // Fills the polygon of the points in colour index of the value.
  void FillQuad(wxDC& dc, double value);
  double lo = 0.0, hi = 0.0;
  CTovPlot3D engine;
};
