// The 3D settings of one signal: the projection of 3D curves (distance, two
// angles, size) and the view of a grid's surface (angles in whole 5-degree
// steps, distance slider, scales, style, panning).
#pragma once

#include <cstdint>
#include <numbers>

struct CTovView3D {
  double curveDist = 200.0;
  double curveAzim = std::numbers::pi / 4;
  double curveElev = std::numbers::pi / 4;
  double curveScale = 200.0;
  double azimuth = 46 * 5 * 2 * std::numbers::pi / 360;  // step 46, 230 degrees
  double elevation = 3 * 5 * 2 * std::numbers::pi / 360; // step 3, 15 degrees
  double twist = 0.0;
  double distance = 50.0;  // slider 0..99
  int32_t zScale = 10;     // tenths
  int32_t drawStyle = 2;   // 0 line, 1 hidden-line, 2 surface grid, 3 smooth surface
  int32_t panX = 0, panY = 0;
  bool contour = false;
  double xyScale = 1.0;
};
