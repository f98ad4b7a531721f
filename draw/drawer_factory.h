// The drawers of a signal block, chosen by the kind of its signal.
//
// make_drawers answers the axis drawer and the signal drawer that the row of
// the block's kind in the kind table (draw/signal_kinds.h) names for the
// signal's channel count; a form the table does not draw (an x/y plot that
// is neither x/y nor x/y/z) gets neither, and the canvas then draws nothing.
// The makers below build one pair each; a drawer of a new kind is plugged in
// by a maker here and the kind's row, without touching the canvas.
#pragma once

#include <cstdint>
#include <memory>

class CTovAxisDraw;
class CTovSignalDraw;
class CTovCanvStyle;

struct CTovDrawerPair {
  std::unique_ptr<CTovAxisDraw> axis;
  std::unique_ptr<CTovSignalDraw> signal;
};

// The drawers for block `block` of the style (its listed signal decides).
// Both null without a signal.
CTovDrawerPair make_drawers(CTovCanvStyle& style, int block);

// The pair of a sampled series (single-channel axes and curve), whatever
// the kind: the scroll canvas draws every channel with it.
CTovDrawerPair make_series_drawers();

// The pairs the kind table names.
CTovDrawerPair make_wavelet_drawers();  // band axes, density bands
CTovDrawerPair make_contour_drawers();  // plain axes, contour lines
CTovDrawerPair make_xy_drawers();       // plain axes, x/y curve
CTovDrawerPair make_xyz_drawers();      // 3D axes, x/y/z curve
CTovDrawerPair make_ibi_drawers();      // interval axes, interval series
CTovDrawerPair make_grid_drawers();     // grid axes, grid in every grid form
