/*
 * Computes rectangles and x ranges with plain arithmetic, without a window or any kept state.
 * rescale_areas changes the caller's areas and layout size together, so the next resize starts
 * from the sizes just reached.
 */
#include "draw/area_layout.h"

#include <algorithm>

std::vector<CTovRect> auto_area_layout(int n, double width, double height) {
  std::vector<CTovRect> areas;
  if (n <= 0) return areas;
  // The limit comes before the parity test: 301 becomes 300 and gets two columns.
  n = std::min(n, kMaxCanvasAreas);
  const int columns = n % 2 == 0 ? 2 : 1;
  const int rows = n / columns;
  const double cell_w = (width - 10.0) / columns;
  const double cell_h = (height - 10.0) / rows;
  areas.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int column = i % columns, row = i / columns;
    CTovRect r;
    // Four areas on 210 x 110 have cells of 100 x 50; the last one is (110, 60, 90, 40), leaving
    // 10 pixels at the right and bottom.
    r.Set(column * cell_w + 10.0, row * cell_h + 10.0, cell_w - 10.0, cell_h - 10.0);
    areas.push_back(r);
  }
  return areas;
}

void rescale_areas(std::vector<CTovRect>& areas, double& layout_width, double& layout_height, double width,
                   double height) {
  if (width == 0.0 || height == 0.0) return;
  // Without a layout size every area starts from a 1 x 1 layout (not only
  // the first, which would leave the others scaled from 1 x 1).
  if (layout_width <= 0.0 || layout_height <= 0.0) {
    layout_width = layout_height = 1.0;
    for (CTovRect& r : areas) r.Set(0.0, 0.0, 1.0, 1.0);
  }
  const double fx = width / layout_width, fy = height / layout_height;
  for (CTovRect& r : areas) r.Set(r.x * fx, r.y * fy, r.w * fx, r.h * fy);
  layout_width = width;
  layout_height = height;
}

std::vector<CTovRect> scroll_strips(int channels, double width, double height) {
  std::vector<CTovRect> strips;
  const int n = std::min(channels, kMaxCanvasAreas);
  if (n <= 0) return strips;
  // Four strips in a height of 210 give h = 50; the last runs from 160 to 200.
  const double h = (height - 10.0) / n;
  strips.reserve(static_cast<size_t>(n));
  for (int s = 0; s < n; ++s) {
    CTovRect r;
    r.Set(10.0, s * h + 10.0, width - 20.0, h - 10.0);
    strips.push_back(r);
  }
  return strips;
}

CTovXWindow scroll_x_window(double full_min, double full_max, double span, int32_t position) {
  const double part = full_max / (span + 1.0);
  CTovXWindow w{position * part, (position + 1.0) * part};
  // With full_max 100 and span 3, position 2 shows 50 to 75, and position 4 would start at 100 and
  // gets the whole range. The negated test also catches a part that is not a number.
  if (!(full_max > w.min)) w = {full_min, full_max};
  return w;
}
