// The lines of a window file (".hvf") around the canvas's window text: the
// banner, the "[Signal-window]" tag, the window type and the geometry line
// "w,h,0,x,y,cw,ch" (outer size, position, the canvas's layout size), and
// the names of the window files the interactive session keeps in the user
// directory ("win0.hvf" ... "win49.hvf").
#pragma once

#include <string>

inline constexpr const char* kWindowFileBanner = "Halvarind window file";
inline constexpr const char* kWindowFileTag = "[Signal-window]";
// The session keeps at most this many window files.
inline constexpr int kMaxWindowFiles = 50;

struct CTovWindowGeometry {
  int w = 600, h = 450;  // outer size
  int x = 0, y = 0;      // position
  int cw = 0, ch = 0;    // the canvas's layout size
};

// The geometry line without its LF. A window lower than its layout is
// written as (cw + 8) x (h + ch) at (0, 0).
std::string window_geometry_line(const CTovWindowGeometry& g);
// The geometry a window is restored with; false when the line does not
// scan or the size lies outside 50..2000 x 50..1600 (no window then). A
// position outside -10..1200 x -30..1000 gives 600 x 400 at (0, 0).
bool read_window_geometry(const std::string& line, CTovWindowGeometry* g);
// The window type of the type line; false when it does not scan.
bool read_window_type(const std::string& line, int* type);
// "<dir>/win<n>.hvf".
std::string session_window_file(const std::string& userDir, int n);
