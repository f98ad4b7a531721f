// The names of the drawing styles (lineType codes 0..16) and of the point
// symbols (pointType codes 0..9), as settings texts and the style dialog use them.
#pragma once

#include <string>

inline constexpr int kLineTypeCount = 17;
inline constexpr int kPointTypeCount = 10;

// The drawing-style codes.
enum CTovLineType : int {
  kLine = 0, kLinePoint = 1, kPoint = 2, kLineDash = 3, kPulse = 4, kBar = 5, kSteps = 6, kStem = 7,
  kBoxes = 8, kBoxBar = 9, kDensity = 10, kContour = 11, kGrid3D = 12, kSurfaceX = 13, kSurfaceY = 14,
  kSurfaceZ = 15, kSmoothZ = 16,
};

const char* line_type_name(int code);   // null outside 0..16
const char* point_type_name(int code);  // null outside 0..9
// The code of a name compared without regard to case, or -1.
int line_type_of(const std::string& name);
int point_type_of(const std::string& name);
