/*
 * Converts window geometry, type and session file names to and from text, without touching files
 * or windows.
 */
#include "app/window_file_text.h"

#include <cstdio>

#include "draw/window_lines.h"

std::string window_geometry_line(const CTovWindowGeometry& g) {
  CTovWindowGeometry out = g;
  // The stored width is not used here: h 100 with a 600 x 400 layout is written as 608 x 500.
  if (g.h < g.ch) {
    out.h = g.h + g.ch;
    out.w = g.cw + 8;
    out.x = out.y = 0;
  }
  char line[128];
  std::snprintf(line, sizeof line, "%d,%d,0,%d,%d,%d,%d", out.w, out.h, out.x, out.y, out.cw, out.ch);
  return line;
}

bool read_window_geometry(const std::string& line, CTovWindowGeometry* g) {
  if (!enough_commas(line, "%d,%d,%d,%d,%d,%d,%d")) return false;
  // Filled locally, so *g stays unchanged on failure.
  CTovWindowGeometry r;
  int zero = 0;
  if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%d,%d,%d", &r.w, &r.h, &zero, &r.x, &r.y, &r.cw, &r.ch) != 7)
    return false;
  if (r.w < 50 || r.w > 2000 || r.h < 50 || r.h > 1600) return false;
  // A bad position replaces the size too, but cw and ch stay as read.
  if (r.x < -10 || r.x > 1200 || r.y < -30 || r.y > 1000) {
    r.w = 600;
    r.h = 400;
    r.x = r.y = 0;
  }
  *g = r;
  return true;
}

bool read_window_type(const std::string& line, int* type) { return std::sscanf(line.c_str(), "%d", type) == 1; }

std::string session_window_file(const std::string& userDir, int n) {
  return userDir + "/win" + std::to_string(n) + ".hvf";
}
