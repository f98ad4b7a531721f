/*
 * Maps a tool id to a change of the view's angles or distance, and reports whether the id was
 * known; redrawing is left to the caller.
 */
#include "app/view3d_tools.h"

#include <numbers>

namespace {

constexpr double kStep = std::numbers::pi / 32;
constexpr double kTurn = 2 * std::numbers::pi;

// One correction is enough because a step is far smaller than a turn: 0 less pi/32 becomes 63
// pi/32.
void turn(double& angle, double by) {
  angle += by;
  if (angle > kTurn) angle -= kTurn;
  if (angle < 0) angle += kTurn;
}

}  // namespace

bool apply_view3d_tool(int tool, CTovView3D& view) {
  switch (tool) {
    case kRotXPlus: turn(view.curveAzim, kStep); break;
    case kRotXMinus: turn(view.curveAzim, -kStep); break;
    case kRotYPlus: turn(view.curveElev, kStep); break;
    case kRotYMinus: turn(view.curveElev, -kStep); break;
    case kZoomOut3D:
      if (view.curveDist > 20) view.curveDist -= 20;
      break;
    case kZoomIn3D:
      if (view.curveDist < 400) view.curveDist += 20;
      break;
    case kStartView3D:
      view.curveDist = 200;
      view.curveAzim = view.curveElev = std::numbers::pi / 4;
      break;
    default: return false;
  }
  return true;
}
