/*
 * Pairs each axis drawer with the signal drawer that goes with it. make_drawers finds the form
 * record of a block's listed signal and calls the maker function stored there, so the choice by
 * kind rests in that record and not here.
 */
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
#include "draw/signal_kinds.h"
#include "signal/listed_signal.h"

namespace {

template <class A, class S>
CTovDrawerPair pair() {
  // The order must follow the members of CTovDrawerPair, axis first.
  return {std::make_unique<A>(), std::make_unique<S>()};
}

}  // namespace

CTovDrawerPair make_series_drawers() { return pair<CTovAxisDraw1D, CTovSignalDraw1D>(); }
CTovDrawerPair make_wavelet_drawers() { return pair<CTovAxisDrawWav, CTovSignalDrawWav>(); }
// Contours share the signal drawer of x/y/z plots but lie on flat single-channel axes.
CTovDrawerPair make_contour_drawers() { return pair<CTovAxisDraw1D, CTovSignalDraw3D>(); }
CTovDrawerPair make_xy_drawers() { return pair<CTovAxisDraw1D, CTovSignalDraw2D>(); }
CTovDrawerPair make_xyz_drawers() { return pair<CTovAxisDraw3D, CTovSignalDraw3D>(); }
CTovDrawerPair make_ibi_drawers() { return pair<CTovAxisDrawIbi, CTovSignalDrawIbi>(); }
CTovDrawerPair make_grid_drawers() { return pair<CTovAxisDrawGrid, CTovSignalDrawGrid>(); }

CTovDrawerPair make_drawers(CTovCanvStyle& style, int block) {
  const CTovSignal* s = style.Block(block).listed;
  if (!s) return {};
  const CTovKindForm& form = signal_form(s);
  // A form without a maker gives two null drawers, as does a missing signal.
  return form.drawers ? form.drawers() : CTovDrawerPair{};
}
