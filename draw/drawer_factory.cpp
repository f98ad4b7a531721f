#include "draw/drawer_factory.h"

#include "draw/axis_draw_1d.h"
#include "draw/axis_draw_3d.h"
#include "draw/axis_draw_grid.h"
#include "draw/axis_draw_ibi.h"
#include "draw/axis_draw_wav.h"
#include "draw/canv_style.h"
#include "draw/signal_draw_1d.h"
#include "draw/signal_draw_2d.h"
#include "draw/signal_draw_3d.h"
#include "draw/signal_draw_grid.h"
#include "draw/signal_draw_ibi.h"
#include "draw/signal_draw_wav.h"
#include "signal/listed_signal.h"

namespace {

template <class T>
std::unique_ptr<CTovAxisDraw> axis() {
  return std::make_unique<T>();
}

// --- one entry per kind -------------------------------------------------
// Each entry answers the pair of its kind. Entries whose signal drawer is
// still to come answer the axis drawer alone.

// Wavelet transforms (continuous, packets, discrete).
CTovDrawerPair wavelet_drawers(CTovCanvStyle&, int) {
  return {axis<CTovAxisDrawWav>(), std::make_unique<CTovSignalDrawWav>()};
}

// Contour lines.
CTovDrawerPair contour_drawers(CTovCanvStyle&, int) {
  return {axis<CTovAxisDraw1D>(), std::make_unique<CTovSignalDraw3D>()};
}

// x/y plots.
CTovDrawerPair xy_drawers(CTovCanvStyle&, int) {
  return {axis<CTovAxisDraw1D>(), std::make_unique<CTovSignalDraw2D>()};
}

// x/y/z plots (3D curves).
CTovDrawerPair xyz_drawers(CTovCanvStyle&, int) {
  return {axis<CTovAxisDraw3D>(), std::make_unique<CTovSignalDraw3D>()};
}

// Inter-beat-interval series.
CTovDrawerPair ibi_drawers(CTovCanvStyle&, int) {
  return {axis<CTovAxisDrawIbi>(), std::make_unique<CTovSignalDrawIbi>()};
}

// Grids (contour map, 3D surface).
CTovDrawerPair grid_drawers(CTovCanvStyle&, int) {
  return {axis<CTovAxisDrawGrid>(), std::make_unique<CTovSignalDrawGrid>()};
}

// Sampled series: single and multi-channel, complex, energy map.
CTovDrawerPair series_drawers(CTovCanvStyle&, int) { return make_series_drawers(); }

// --- end of the entries ---------------------------------------------------

}  // namespace

CTovDrawerPair make_series_drawers() { return {axis<CTovAxisDraw1D>(), std::make_unique<CTovSignalDraw1D>()}; }

CTovDrawerPair make_drawers(CTovCanvStyle& style, int block) {
  const CTovSignal* s = style.Block(block).listed;
  if (!s) return {};
  switch (s->Type) {
    case kSigCwt:
    case kSigWpd:
    case kSigDwt:
      return wavelet_drawers(style, block);
    case kSigContour:
      return contour_drawers(style, block);
    case kSigPlot:
      if (s->Dim == 2) return xy_drawers(style, block);
      if (s->Dim == 3) return xyz_drawers(style, block);
      return {};
    case kSigIbi:
      return ibi_drawers(style, block);
    case kSigGrid:
      return grid_drawers(style, block);
    default:
      return series_drawers(style, block);
  }
}
