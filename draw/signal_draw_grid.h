// CTovSignalDrawGrid: draws a grid signal by the line type of channel 0:
// 11 the contour lines of its contour signal (made from the grid and kept
// until the isolines setting changes, drawn by the 3D drawer's contour form
// with its level legend); 12 the zoomed part of the grid as a 3D surface
// with its frame box, drawn by the drawer's own surface engine
// (signal_draw_grid_3d.cpp); 13 the rows as profiles over x and 14 the
// columns as profiles over y, the band between neighbours filled by value
// (cells that later bands cover left out; positions at most a pixel apart
// filled column by column into an image, other cells too small for an
// outline rasterised into one image); 15 a colour map of filled cells
// (runs of one colour filled at once, the cell outlines drawn as the grid's
// lines; dense cells filled into an image); 16 a colour map interpolated
// pixel by pixel, filled into an image and drawn in one piece. Colours come
// from the block's contour colour map; a quadrilateral takes the colour of
// the largest of its four values. Cells are outlined with the channel pen
// only where they are large enough for it (cell_outline.h); smaller ones
// show their colour alone. Cells with an undefined value are gaps, and the
// colours span the defined values. Cells outside the clipping box are left
// out. Any other line type draws nothing.
#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "draw/signal_draw_3d.h"
#include "draw/surface_3d.h"

class CTovSigGrid;
class CTovSignal;

class CTovSignalDrawGrid : public CTovSignalDraw3D {
 public:
  CTovSignalDrawGrid();
  ~CTovSignalDrawGrid() override;

  void DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) override;

  // Block i's contour signal, which becomes the block's drawn signal. It is
  // made from the block's listed grid with the block's isolines levels, and
  // made again when the levels or the listed grid changed. Null for a grid
  // without rows or when memory runs short: the block then draws its listed
  // signal (and no contour lines).
  CTovSignal* MakeContourSignal(CTovCanvStyle& style, int i);
  const CTovSignal* GetContourSignal() const { return contourSignal.get(); }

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
  template <class ValueAt>
  void DrawProfiles(wxDC& dc, const CTovCanvStyle& style, const std::vector<int32_t>& X, int32_t profiles,
                    ValueAt valueAt);
  // Fills the polygon of the points in the colour of the value, when it
  // can be seen: outlined with the current pen, or else in its fill colour.
  void FillQuad(wxDC& dc, double value, bool outlined);
  // Whether a box of pixels meets the visible box of the drawing.
  bool Visible(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  int32_t visibleLeft = 0, visibleTop = 0, visibleRight = 0, visibleBottom = 0;
  double lo = 0.0, hi = 0.0;   // the defined values' range
  bool gaps = false;            // the grid has undefined cells
  std::vector<wxBrush> cellBrushes;  // per colour index
  std::vector<wxPen> cellPens;
  int32_t contourLevels = -1;   // the isolines of the contour signal
  int32_t contourSource = 0;    // serial number of the grid it was made from
  std::unique_ptr<CTovSignal> contourSignal;
  CTovPlot3D engine;
};
