// When a drawn cell of a grid (a colour-map cell, a profile band, a face of
// the 3D surface) is outlined with the channel pen: only when the cell is at
// least five pixels, and at least four pen widths, across. A smaller cell
// would show mostly outline, so a dense grid would come out in the pen's
// colour; such cells are drawn in their fill colour alone.
#pragma once

#include <algorithm>

inline constexpr double kOutlinedCellPixels = 5.0;

inline bool outline_fits(double cellPixels, int penWidth) {
  return cellPixels >= std::max(kOutlinedCellPixels, 4.0 * std::max(penWidth, 1));
}
