// The lines of a window file around the canvas's text: the geometry line
// as written (a window lower than its layout is written taller, at the
// origin) and as read back (sizes out of range restore nothing, positions
// out of range fall back to 600 x 400 at the origin), the type line and the
// names of the session's window files.
#include <gtest/gtest.h>

#include "app/window_file_text.h"

namespace {

TEST(WindowGeometryLine, IsWrittenAsSizePositionAndLayout) {
  struct Case {
    CTovWindowGeometry g;
    const char* line;
  };
  const Case cases[] = {
      {{600, 450, 10, 20, 580, 380}, "600,450,0,10,20,580,380"},
      {{600, 450, -5, 0, 0, 0}, "600,450,0,-5,0,0,0"},
      // Lower than its layout: the layout's width plus 8, the two heights added, at (0, 0).
      {{600, 300, 40, 50, 580, 380}, "588,680,0,0,0,580,380"},
      {{600, 380, 40, 50, 580, 380}, "600,380,0,40,50,580,380"},
  };
  for (const Case& c : cases) EXPECT_EQ(window_geometry_line(c.g), c.line) << c.line;
}

TEST(WindowGeometryLine, IsReadWithTheRangesOfARestorableWindow) {
  struct Case {
    const char* line;
    bool restored;
    CTovWindowGeometry g;
  };
  const Case cases[] = {
      {"600,450,0,10,20,580,380", true, {600, 450, 10, 20, 580, 380}},
      {"3000,400,0,10,10,200,200", false, {}},
      {"600,450,0,5000,10,200,200", true, {600, 400, 0, 0, 200, 200}},
      // The size limits 50..2000 x 50..1600 are inclusive.
      {"50,50,0,0,0,0,0", true, {50, 50, 0, 0, 0, 0}},
      {"2000,1600,0,0,0,0,0", true, {2000, 1600, 0, 0, 0, 0}},
      {"49,450,0,0,0,0,0", false, {}},
      {"600,1601,0,0,0,0,0", false, {}},
      // The position limits -10..1200 x -30..1000 are inclusive.
      {"700,500,0,-10,-30,1,2", true, {700, 500, -10, -30, 1, 2}},
      {"700,500,0,1200,1000,1,2", true, {700, 500, 1200, 1000, 1, 2}},
      {"700,500,0,-11,0,1,2", true, {600, 400, 0, 0, 1, 2}},
      {"700,500,0,0,1001,1,2", true, {600, 400, 0, 0, 1, 2}},
      // Too few fields or no numbers: no window.
      {"600,450,0,10,20,580", false, {}},
      {"600,450,0,10,20,580,x", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    CTovWindowGeometry g{1, 1, 1, 1, 1, 1};
    ASSERT_EQ(read_window_geometry(c.line, &g), c.restored) << c.line;
    if (!c.restored) continue;
    EXPECT_EQ(g.w, c.g.w) << c.line;
    EXPECT_EQ(g.h, c.g.h) << c.line;
    EXPECT_EQ(g.x, c.g.x) << c.line;
    EXPECT_EQ(g.y, c.g.y) << c.line;
    EXPECT_EQ(g.cw, c.g.cw) << c.line;
    EXPECT_EQ(g.ch, c.g.ch) << c.line;
  }
}

TEST(WindowFileLines, TypeLineAndSessionFileNames) {
  int type = -1;
  EXPECT_TRUE(read_window_type("3", &type));
  EXPECT_EQ(type, 3);
  EXPECT_TRUE(read_window_type(" 1 trailing", &type));
  EXPECT_EQ(type, 1);
  EXPECT_FALSE(read_window_type("type", &type));
  EXPECT_FALSE(read_window_type("", &type));
  EXPECT_EQ(session_window_file("/home/u/.Halvarind", 0), "/home/u/.Halvarind/win0.hvf");
  EXPECT_EQ(session_window_file("/home/u/.Halvarind", 49), "/home/u/.Halvarind/win49.hvf");
}

}  // namespace
