/*
 * Turns the components of a vector or rectangle into comma-separated text and reads them back,
 * each pair of functions sharing one order of components.
 */
#include "draw/draw_rect.h"

#include <cstdio>

namespace {

std::string join_values(const double* v, int n) {
  std::string out;
  char buf[400];  // "%f" of 1e308 needs about 320 characters
  for (int i = 0; i < n; ++i) {
    // "%f" keeps six decimals, so 0.1234567 is written as 0.123457.
    std::snprintf(buf, sizeof buf, "%f", v[i]);
    if (i) out += ',';
    out += buf;
  }
  return out;
}

}  // namespace

std::string vector3_line(const CTovVector3& v) {
  const double d[3] = {v.x, v.y, v.z};
  return join_values(d, 3);
}

std::string rect_line(const CTovRect& r) {
  const double d[4] = {r.x, r.y, r.w, r.h};
  return join_values(d, 4);
}

bool parse_vector3_line(const std::string& line, CTovVector3* v) {
  double a, b, c;
  // Reading into locals keeps *v untouched on failure: "1,2" converts two values and is refused.
  if (std::sscanf(line.c_str(), "%lf,%lf,%lf", &a, &b, &c) != 3) return false;
  v->Set(a, b, c);
  return true;
}

bool parse_rect_line(const std::string& line, CTovRect* r) {
  double a, b, c, d;
  if (std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &a, &b, &c, &d) != 4) return false;
  r->Set(a, b, c, d);
  return true;
}
