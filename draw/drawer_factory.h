// The drawers of a signal block, chosen by the kind of its signal.
//
// make_drawers answers the axis drawer and the signal drawer of one kind
// (the switch in drawer_factory.cpp: wavelet transforms, contours, x/y and
// x/y/z plots, interbeat intervals, grids, and the sampled series for every
// other kind); a plot that is neither x/y nor x/y/z gets neither. The rest
// of what a kind means for drawing is not here: its default line types are
// set in canv_draw.cpp and canv_overlay.cpp, the line styles offered for it
// in the canvas style dialog, and which windows take it in the application
// (signal_acceptance.cpp, signal_table.cpp).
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
