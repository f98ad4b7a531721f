/*
 * Computes the scale and origin that centre a canvas on a page.
 */
#include "draw/print_scale.h"

#include <algorithm>
#include <cmath>

CTovPrintPlacement print_placement(double page_w, double page_h, double canvas_w, double canvas_h, bool fit) {
  CTovPrintPlacement p;
  if (!(page_w > 0.0 && page_h > 0.0 && canvas_w >= 0.0 && canvas_h >= 0.0)) return p;
  double sx = page_w / (canvas_w + 100.0), sy = page_h / (canvas_h + 100.0);
  // Page 1100 x 2200, canvas 1000 x 1000: scales 1 and 2 both become 1, origin 50, 600.
  if (!fit) sx = sy = std::min(sx, sy);
  p.scale_x = sx;
  p.scale_y = sy;
  p.origin_x = static_cast<int>(std::trunc((page_w - canvas_w * sx) / 2.0));
  p.origin_y = static_cast<int>(std::trunc((page_h - canvas_h * sy) / 2.0));
  return p;
}
