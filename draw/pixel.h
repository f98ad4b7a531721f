// Conversion of a drawing coordinate to an integer pixel: truncation toward
// zero, with the value first held within +-2^30 so that far off-screen points
// (deep zoom, values near the largest float) never overflow the conversion.
// A coordinate that is not a number lands at the positive limit, off-screen.
#pragma once

#include <cmath>
#include <cstdint>

inline constexpr double kPixelLimit = 1073741824.0;  // 2^30

inline int32_t to_pixel(double v) {
  if (!(v > -kPixelLimit)) return std::isnan(v) ? static_cast<int32_t>(kPixelLimit) : -static_cast<int32_t>(kPixelLimit);
  if (v > kPixelLimit) return static_cast<int32_t>(kPixelLimit);
  return static_cast<int32_t>(v);
}
