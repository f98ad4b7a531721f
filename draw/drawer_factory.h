// The drawers of a signal block, chosen by the kind of its signal.
//
// make_drawers answers the axis drawer and the signal drawer of one kind;
// a kind whose signal drawer is not built yet gets its axis drawer alone
// (the canvas then draws the axes without curves), and a plot that is
// neither x/y nor x/y/z gets neither. The table in drawer_factory.cpp has
// one entry per kind: a drawer of a new kind is plugged in by filling its
// entry there, without touching the canvas.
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
