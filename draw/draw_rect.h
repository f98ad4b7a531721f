// The small value types of the display model: a rectangle of doubles, a
// rectangle of integers, and the text form of CTovVector3 and CTovRect as the
// window text stores them ("%lf,%lf,%lf" and "%lf,%lf,%lf,%lf").
#pragma once

#include <cstdint>
#include <string>

#include "signal/band_table.h"

struct CTovRect {
  double x = 0.0, y = 0.0, w = 10.0, h = 10.0;
  void Set(double ax, double ay, double aw, double ah) {
    x = ax;
    y = ay;
    w = aw;
    h = ah;
  }
  bool operator==(const CTovRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
  bool operator!=(const CTovRect& o) const { return !(*this == o); }
};

// Whether the rectangle holds the point, edges included.
inline bool rect_holds(const CTovRect& r, double x, double y) {
  return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

struct CTovIntRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  void Zero() { x = y = w = h = 0; }
  void Set(int32_t ax, int32_t ay, int32_t aw, int32_t ah) {
    x = ax;
    y = ay;
    w = aw;
    h = ah;
  }
  bool operator==(const CTovIntRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
  bool operator!=(const CTovIntRect& o) const { return !(*this == o); }
};

// One text line of the components, "%f" each, comma separated, no line end.
std::string vector3_line(const CTovVector3& v);
std::string rect_line(const CTovRect& r);
// Reads the components from the start of a line; false, leaving the value
// unchanged, unless every component was read.
bool parse_vector3_line(const std::string& line, CTovVector3* v);
bool parse_rect_line(const std::string& line, CTovRect* r);
