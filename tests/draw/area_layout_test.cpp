// The areas of multiple-signal and scroll canvases, worked out by hand for a
// 600 x 400 canvas.
#include <gtest/gtest.h>

#include "draw/area_layout.h"

namespace {

CTovRect rect(double x, double y, double w, double h) {
  CTovRect r;
  r.Set(x, y, w, h);
  return r;
}

TEST(AreaLayout, OddCountsFormOneColumnEvenCountsTwo) {
  const std::vector<CTovRect> three = {rect(10, 10, 580, 120), rect(10, 140, 580, 120), rect(10, 270, 580, 120)};
  EXPECT_EQ(auto_area_layout(3, 600, 400), three);
  // Cells of 295 x 195.
  const std::vector<CTovRect> four = {rect(10, 10, 285, 185), rect(305, 10, 285, 185), rect(10, 205, 285, 185),
                                      rect(305, 205, 285, 185)};
  EXPECT_EQ(auto_area_layout(4, 600, 400), four);
  EXPECT_TRUE(auto_area_layout(0, 600, 400).empty());
  // Seven rows of 390 / 7 pixels: the division is not rounded.
  const std::vector<CTovRect> seven = auto_area_layout(7, 600, 400);
  ASSERT_EQ(seven.size(), 7u);
  EXPECT_DOUBLE_EQ(seven[6].y, 6.0 * 390.0 / 7.0 + 10.0);
  EXPECT_DOUBLE_EQ(seven[6].h, 390.0 / 7.0 - 10.0);
}

TEST(AreaLayout, PlacedAreasFollowTheWindowSize) {
  std::vector<CTovRect> areas = {rect(100, 50, 200, 100), rect(0, 200, 600, 200)};
  double lw = 600, lh = 400;
  rescale_areas(areas, lw, lh, 1200, 200);
  EXPECT_EQ(areas[0], rect(200, 25, 400, 50));
  EXPECT_EQ(areas[1], rect(0, 100, 1200, 100));
  EXPECT_EQ(lw, 1200);
  EXPECT_EQ(lh, 200);
  // An empty window leaves everything as it was.
  rescale_areas(areas, lw, lh, 0, 300);
  EXPECT_EQ(areas[0], rect(200, 25, 400, 50));
  EXPECT_EQ(lw, 1200);
  // No layout size: the areas start again from a 1 x 1 layout.
  double zw = 0, zh = 400;
  rescale_areas(areas, zw, zh, 300, 200);
  EXPECT_EQ(areas[0], rect(0, 0, 300, 200));
  EXPECT_EQ(areas[1], rect(0, 0, 300, 200));
}

TEST(AreaLayout, ScrollStripsOnePerChannel) {
  // Signals of 3 and 2 channels: 5 strips of (400 - 10) / 5 = 78 pixels.
  const std::vector<CTovRect> five = scroll_strips(3 + 2, 600, 400);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five[0], rect(10, 10, 580, 68));
  EXPECT_EQ(five[4], rect(10, 322, 580, 68));
  EXPECT_EQ(scroll_strips(400, 600, 30000).size(), 300u);
  EXPECT_TRUE(scroll_strips(0, 600, 400).empty());
}

TEST(AreaLayout, ScrollWindowShowsOnePartOfTheRange) {
  struct Case {
    double span;
    int32_t position;
    double min, max;
  } cases[] = {
      {20.0, 0, 0.0, 1.0},    // the first 1/21
      {20.0, 20, 20.0, 21.0}, // the last part
      {20.0, 21, -1.0, 21.0}, // starts at the end: the whole range
      {20.0, 40, -1.0, 21.0}, // beyond it likewise
      {0.0, 0, 0.0, 21.0},    // one part
  };
  for (const Case& c : cases) {
    const CTovXWindow w = scroll_x_window(-1.0, 21.0, c.span, c.position);
    EXPECT_DOUBLE_EQ(w.min, c.min) << c.span << " " << c.position;
    EXPECT_DOUBLE_EQ(w.max, c.max) << c.span << " " << c.position;
  }
}

}  // namespace
