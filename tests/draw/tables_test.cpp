// The fixed tables of the drawing side: contour colour maps, contour
// indexes, rotation steps, colour and style names.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "draw/colour_names.h"
#include "draw/contour_maps.h"
#include "draw/rot_steps.h"
#include "draw/style_names.h"

namespace {

// Holds only the three channel addresses that contour_colour_map hands out, so copying an Rgb
// copies no colour bytes and nothing is freed.
struct Rgb {
  const uint8_t *r, *g, *b;
};

// Drops the selector that contour_colour_map returns, which is why the fallback test calls that
// function directly.
Rgb map(int n) {
  Rgb m;
  contour_colour_map(n, &m.r, &m.g, &m.b);
  return m;
}

TEST(ContourMapsTest, MapsZeroOneAndThreeHoldTheirBytes) {
  const Rgb m0 = map(0);
  EXPECT_EQ(m0.r[6], 200);
  EXPECT_EQ(m0.g[11], 50);
  EXPECT_EQ(m0.b[5], 255);
  EXPECT_EQ(m0.g[31], 80);
  const Rgb m1 = map(1);
  const uint8_t r1[6] = {125, 150, 175, 200, 225, 255};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m1.r[i], r1[i]);
  EXPECT_EQ(m1.g[5], 0);
  // Green climbs by 15 from entry 6: entry 21 is 16 * 15 = 240 and entry 22 reaches 255. Blue
  // starts after that, by 25 an entry, so entry 31 is 9 * 25 = 225.
  EXPECT_EQ(m1.g[6], 15);
  EXPECT_EQ(m1.g[21], 240);
  EXPECT_EQ(m1.g[22], 255);
  EXPECT_EQ(m1.b[22], 0);
  EXPECT_EQ(m1.b[23], 25);
  EXPECT_EQ(m1.b[31], 225);
  const Rgb m3 = map(3);
  EXPECT_EQ(m3.r[28], 218);
  EXPECT_EQ(m3.g[20], 210);
  EXPECT_EQ(m3.b[0], 128);
}

TEST(ContourMapsTest, RampsAndReversalsAndRotations) {
  const Rgb m2 = map(2), m8 = map(8), m5 = map(5), m16 = map(16), m9 = map(9), m3 = map(3), m19 = map(19), m18 = map(18);
  EXPECT_EQ(m2.r[1], 8);
  EXPECT_EQ(m2.r[30], 240);
  // The ramp rises by 8 an entry, but the last one is 255 rather than 31 * 8 = 248, so it ends at
  // full intensity.
  EXPECT_EQ(m2.r[31], 255);
  EXPECT_EQ(m2.b[0], 255);
  EXPECT_EQ(m5.r[0], 20);
  EXPECT_EQ(m5.b[31], 240);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(m8.r[i], m2.r[31 - i]);
    EXPECT_EQ(m16.g[i], m5.g[31 - i]);
    EXPECT_EQ(m9.g[i], m3.g[31 - i]);
    // Maps 18 and 19 reuse the channels of map 9 in another order, so a changed byte there shows
    // up in them too.
    EXPECT_EQ(m19.r[i], m9.b[i]);
    EXPECT_EQ(m19.g[i], m9.r[i]);
    EXPECT_EQ(m18.r[i], m9.g[i]);
  }
  const Rgb m4 = map(4);
  EXPECT_EQ(m4.r[4], 192);
  EXPECT_EQ(m4.b[6], 255);
  EXPECT_EQ(m4.g[31], 47);
}

TEST(ContourMapsTest, SelectorsOutsideTheMapsGiveMapZero) {
  const uint8_t *r, *g, *b;
  EXPECT_EQ(contour_colour_map(25, &r, &g, &b), 0);
  // Compares addresses, not bytes: the fallback must hand out the very table of map 0.
  EXPECT_EQ(r, map(0).r);
  EXPECT_EQ(contour_colour_map(-1, &r, &g, &b), 0);
  EXPECT_EQ(contour_colour_map(19, &r, &g, &b), 19);
}

TEST(ContourIndexTest, ValuesAreScaledToThirtyTwoEntriesAndClamped) {
  EXPECT_EQ(contour_index(10, 0, 10), 31);
  // Half of 31 is 15.5 and the fraction is dropped.
  EXPECT_EQ(contour_index(5, 0, 10), 15);
  EXPECT_EQ(contour_index(20, 0, 10), 31);
  EXPECT_EQ(contour_index(-5, 0, 10), 0);
  // An empty range has no width to divide by, and NaN compares with nothing; both give entry 0.
  EXPECT_EQ(contour_index(3, 4, 4), 0);
  EXPECT_EQ(contour_index(std::nan(""), 0, 1), 0);
}

TEST(RotStepsTest, FiveDegreeStepsWrapAroundTheTurn) {
  constexpr double deg = std::numbers::pi / 180;
  EXPECT_DOUBLE_EQ(rot_step_angle(3), 15 * deg);
  // Angles go to the nearest step: 14 / 5 = 2.8 gives 3, 12.4 / 5 = 2.48 gives 2.
  EXPECT_EQ(rot_angle_step(14 * deg), 3);
  EXPECT_EQ(rot_angle_step(12.4 * deg), 2);
  // 0 and 360 degrees are separate steps, so going on from 360 gives 0, not 5.
  EXPECT_DOUBLE_EQ(rot_next_step(360 * deg), 0);
  EXPECT_DOUBLE_EQ(rot_prev_step(0), 360 * deg);
  EXPECT_DOUBLE_EQ(rot_next_step(230 * deg), 235 * deg);
}

TEST(NamesTest, ColourAndStyleNamesRoundTrip) {
  EXPECT_EQ(colour_index_of("orange red"), 12);
  EXPECT_EQ(colour_index_of("WHITE"), 20);
  EXPECT_EQ(colour_index_of("PURPLE"), -1);
  EXPECT_STREQ(colour_name(15), "RED");
  EXPECT_EQ(line_type_of("Smooth Plot Z"), 16);
  EXPECT_EQ(point_type_of("triangle down"), 8);
  EXPECT_EQ(line_type_of("lines"), -1);
  // Also shows that no two line types share a name, since a lookup could return just one of them.
  for (int i = 0; i < kLineTypeCount; ++i) EXPECT_EQ(line_type_of(line_type_name(i)), i);
}

}  // namespace
