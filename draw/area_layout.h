// The division of a multiple-signal or scroll canvas into areas: automatic
// layouts, user-placed areas following a window resize, and the part of the
// x range a scroll canvas shows.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/draw_rect.h"

// The most areas (signals or strips) a canvas divides into.
inline constexpr int kMaxCanvasAreas = 300;

// n areas on a canvas of width x height: one column of n rows when n is odd,
// two columns of n / 2 rows when even; cells of (size - 10) / count, each area
// its cell less 10 pixels, 10 pixels from the top left. Empty for n <= 0.
std::vector<CTovRect> auto_area_layout(int n, double width, double height);

// Areas placed on a canvas of layout_width x layout_height scaled to width x
// height. Nothing happens when the new size is empty; a layout size of 0 or
// less gives every area (0, 0, 1, 1) and the layout size 1 x 1 first.
void rescale_areas(std::vector<CTovRect>& areas, double& layout_width, double& layout_height, double width,
                   double height);

// One strip per channel, at most kMaxCanvasAreas, each the full width less
// 20 pixels: strip s = (10, s * h + 10, width - 20, h - 10) with
// h = (height - 10) / strips.
std::vector<CTovRect> scroll_strips(int channels, double width, double height);

// The x window of a scroll canvas showing part `position` of span + 1 equal
// parts of [0, full_max]: the whole range when the part starts at or beyond
// its end.
struct CTovXWindow {
  double min = 0.0, max = 0.0;
};
CTovXWindow scroll_x_window(double full_min, double full_max, double span, int32_t position);
