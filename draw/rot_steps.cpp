/*
 * Converts between view angles in radians and whole 5-degree steps, and moves an angle to the
 * neighbouring step.
 */
#include "draw/rot_steps.h"

#include <numbers>

#include "draw/pixel.h"

double rot_step_angle(int k) { return k * 5 * 2 * std::numbers::pi / 360; }

int16_t rot_angle_step(double a) {
  // A quarter turn gives 18.5, truncated to step 18.
  const int32_t k = to_pixel(a * 72 / (2 * std::numbers::pi) + 0.5);
  return static_cast<int16_t>(k);
}

double rot_next_step(double a) {
  int k = rot_angle_step(a) + 1;
  if (k >= 73) k = 0;
  return rot_step_angle(k);
}

double rot_prev_step(double a) {
  int k = rot_angle_step(a) - 1;
  if (k <= -1) k = 72;
  return rot_step_angle(k);
}
