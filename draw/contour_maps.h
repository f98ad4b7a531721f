// The 20 built-in contour colour maps of 32 entries each, and the mapping of
// a value to a contour colour index.
#pragma once

#include <cstdint>

inline constexpr int kContourColours = 32;
inline constexpr int kContourMaps = 20;

// 0 when hi equals lo (or either is not a number); else (v - lo) / (hi - lo)
// * 31 truncated, held within 0..31.
int contour_index(double v, double lo, double hi);
// The red, green and blue arrays (32 bytes each, static) of built-in map n;
// returns n for 1..19, else map 0 and 0.
int contour_colour_map(int n, const uint8_t** red, const uint8_t** green, const uint8_t** blue);
