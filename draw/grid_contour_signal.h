// The contour signal of a grid: the grid's contour lines as a signal of kind
// 32, the form the contour drawer shows.
//
// Channels 1, 2 and 3 hold x, y and the level of every point, line after line
// in the order of the contour list (the last level first). Line l runs from
// ContourStart[l] to ContourStart[l + 1] (the last entry is the point count);
// ContourCode[l] is 1 on the first line of each level (and always on line 0),
// else 0. The x and y values are absolute (the grid's origins included), so
// Shift is 0. The other attributes (title, units, scale) are the grid's.
//
// A grid without contour lines (fewer than 2 rows or columns, all values
// equal, no level met) gives a signal without lines whose three channels
// hold two values each: the grid's x range, y range and value range.
// A contour list longer than a signal can hold (32767 lines) keeps its first
// 32767 lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CTovSignal;

// The contour signal of n levels (below 1 counts as 1) of a grid signal.
// Null, with the reason in *error, for a signal that is not a grid with
// rows or when memory runs short.
std::unique_ptr<CTovSignal> make_contour_signal(const CTovSignal& grid, int32_t levels, std::string* error = nullptr);
