// The 3D view tools of a signal window on a 3-channel plot: turning the
// curve about its two axes in steps of pi/32 (wrapped into 0..2 pi),
// moving the eye nearer or farther in steps of 20 within 20..400, and the
// start view.
#pragma once

#include "draw/view3d.h"

enum CTovView3DTool : int {
  kRotXPlus = 420,
  kRotXMinus = 421,
  kRotYPlus = 422,
  kRotYMinus = 423,
  kZoomOut3D = 424,
  kZoomIn3D = 425,
  kStartView3D = 426,
};

// Applies one tool to the curve settings; false for an id that is no tool.
bool apply_view3d_tool(int tool, CTovView3D& view);
