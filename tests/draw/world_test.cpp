// Extents, world windows and tick steps of the canvas style.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "draw/canv_style.h"
#include "draw_test_support.h"

namespace {

// For a log axis lo and hi are exponents, not data values, so a step of 1 is one decade.
struct StepCase {
  double lo, hi;
  bool log;
  double step;
};

TEST(CalcStepTest, StepsAreFifthsHalvesOrWholePowersOfTen) {
  const double inf = std::numeric_limits<double>::infinity();
  // The step follows the span: 30 gives 5, half of ten, and 100 gives 20, a fifth of a hundred.
  // Empty, infinite and NaN ranges get 0.2, the same as a span of 1. A log step doesn't go below a
  // whole decade, so 0..0.5 still gives 1.
  const StepCase cases[] = {
      {0, 7.3, false, 1},    {0, 1.5, false, 0.2},  {0, 30, false, 5},   {0, 0.03, false, 0.005},
      {2, 2, false, 0.2},    {0, 0.1, false, 0.01}, {0, 1, false, 0.2},  {-50, 50, false, 20},
      {0, inf, false, 0.2},  {std::nan(""), 1, false, 0.2},
      {0, 3, true, 1},       {0, 30, true, 10},     {0, 0.5, true, 1},
  };
  for (const StepCase& c : cases)
    EXPECT_NEAR(CTovCanvStyle::CalcStep(c.lo, c.hi, c.log, 10.0), c.step, c.step * 1e-12) << c.lo << ".." << c.hi;
}

TEST(CalcStepTest, IntPowMultipliesAndInverts) {
  EXPECT_EQ(CTovCanvStyle::IntPow(10, 3), 1000);
  EXPECT_EQ(CTovCanvStyle::IntPow(2, -3), 0.125);
  // Zero to a negative power would divide by zero; the expected result is 0 instead of infinity.
  EXPECT_EQ(CTovCanvStyle::IntPow(0, -2), 0);
  EXPECT_EQ(CTovCanvStyle::IntPow(7, 0), 1);
}

// Runs one signal through block 0, the setup that the single-signal tests start from before they
// change the window or flags and call CalcWorld again.
class WorldTest : public ::testing::Test {
 protected:
  // Each step builds on the earlier ones: the extent needs offsets and sampling, the zoom window
  // starts from the extent, and CalcWorld turns that window into world limits and tick steps. The
  // block keeps a plain pointer, so the caller's series must outlive its use.
  void Show(CTovSignal* s) {
    style.signalCount = 1;
    style.blocks[0].signal = style.blocks[0].listed = s;
    style.InitOffsets(0);
    style.InitSampling(0);
    style.CalcExtent(0);
    style.ResetZoom(0);
    style.CalcWorld(0);
  }
  CTovSigBlock& b() { return style.blocks[0]; }
  CTovCanvStyle style;
};

TEST_F(WorldTest, ConstantSeriesAreWidenedAroundTheirValue) {
  const struct {
    float v;
    double lo, hi;
  } cases[] = {{0, -0.125, 0.125}, {4, 3, 5}, {-4, -5, -3}};
  // A flat series has no height to scale by, so a quarter of its magnitude is added on both sides:
  // 4 gives 3..5. Zero has no magnitude and takes a fixed 0.125.
  for (const auto& c : cases) {
    auto s = make_series({c.v, c.v, c.v});
    Show(s.get());
    EXPECT_DOUBLE_EQ(b().fullMinY, c.lo);
    EXPECT_DOUBLE_EQ(b().fullMaxY, c.hi);
  }
}

TEST_F(WorldTest, ASingleSampleGetsAUsableWindowAndSteps) {
  auto s = make_series({2.5f});
  Show(s.get());
  EXPECT_LT(b().fullMinX, b().fullMaxX);  // x range 0..0 widened
  EXPECT_LT(b().worldMin.y, b().worldMax.y);
  EXPECT_GT(b().stepX, 0);
  EXPECT_TRUE(std::isfinite(b().stepX));
  EXPECT_GT(b().stepY, 0);
}

TEST_F(WorldTest, CaptureClipsTheWindowToTheData) {
  auto s = make_series({0, 1, 2, 3, 4});  // x 0..4, y 0..4
  Show(s.get());
  // The window is wider than the data on both axes; with capture on, x -10..10 is cut to 0..4.
  b().style.from.Set(-10, -1, 0);
  b().style.to.Set(10, 9, 0);
  style.CalcWorld(0);
  EXPECT_EQ(b().worldMin.x, 0);
  EXPECT_EQ(b().worldMax.x, 4);
  EXPECT_EQ(b().worldMax.y, 4);
  EXPECT_EQ(b().selMin.x, 0);
  // The same from and to now apply unclipped, which works because the first CalcWorld left them as
  // they were and clipped only the world limits.
  b().style.capture = false;
  style.CalcWorld(0);
  EXPECT_EQ(b().worldMin.x, -10);
  EXPECT_EQ(b().worldMax.y, 9);
}

TEST_F(WorldTest, ReversedWindowsAreExchanged) {
  auto s = make_series({0, 1, 2, 3, 4});
  Show(s.get());
  b().style.capture = false;
  // Both axes run backwards here. Each is put in order by itself, so x becomes 1..3 and y 0.5..2.
  b().style.from.Set(3, 2, 0);
  b().style.to.Set(1, 0.5, 0);
  style.CalcWorld(0);
  EXPECT_EQ(b().worldMin.x, 1);
  EXPECT_EQ(b().worldMax.x, 3);
  EXPECT_EQ(b().worldMin.y, 0.5);
  EXPECT_EQ(b().worldMax.y, 2);
}

TEST_F(WorldTest, LogYNeedsAPositiveMaximum) {
  auto s = make_series({0, 10, 100, 1000});
  Show(s.get());
  // Set after Show, so the linear window is already in place. World limits of a log axis are
  // exponents: 10..1000 becomes 1..3, and the sample 0, which has no logarithm, is passed over.
  b().style.logY = true;
  style.CalcWorld(0);
  EXPECT_TRUE(b().style.logY);
  EXPECT_DOUBLE_EQ(b().worldMin.y, 1);  // the axis starts at the smallest positive value, 10
  EXPECT_DOUBLE_EQ(b().worldMax.y, 3);
  EXPECT_EQ(b().stepY, 1);
  // Without any positive value the axis spans six decades below its top.
  auto zeros = make_series({0, 0, 0});
  Show(zeros.get());
  b().style.logY = true;
  style.CalcWorld(0);
  EXPECT_NEAR(b().worldMax.y - b().worldMin.y, 6, 1e-12);
  Show(s.get());
  b().style.logY = true;
  b().style.capture = false;
  // With capture off the window isn't clipped to the data, so its top of 0 reaches CalcWorld,
  // which then clears logY in the style itself although the series has positive values.
  b().style.to.y = 0;
  b().style.from.y = -5;
  style.CalcWorld(0);
  EXPECT_FALSE(b().style.logY);
}

TEST_F(WorldTest, LogXOfANonPositiveWindowFallsBackToLinear) {
  auto s = make_series({1, 2, 3}, 0.0f);
  Show(s.get());
  b().style.logX = true;
  b().style.capture = false;
  // Both ends are negative, so no part of the window has a logarithm. The finite check below makes
  // sure none was taken before the fallback.
  b().style.from.x = -3;
  b().style.to.x = -1;
  style.CalcWorld(0);
  EXPECT_FALSE(b().style.logX);
  EXPECT_TRUE(std::isfinite(b().worldMin.x));
}

TEST_F(WorldTest, WindowsThatAreNotFiniteFallBackToTheFullExtent) {
  auto s = make_series({1, 2, 3});
  Show(s.get());
  // One infinity and one NaN, because an ordinary comparison catches the first but not the second.
  b().style.from.Set(-std::numeric_limits<double>::infinity(), std::nan(""), 0);
  style.CalcWorld(0);
  EXPECT_EQ(b().worldMin.x, b().fullMinX);
  EXPECT_EQ(b().worldMax.y, b().fullMaxY);
}

TEST_F(WorldTest, CheckLogRangesSwitchesOffAxesWithNegativeData) {
  auto s = make_series({-1, 2, 3});
  style.signalCount = 1;
  style.blocks[0].signal = style.blocks[0].listed = s.get();
  // CheckLogRanges is called without any extent being worked out first. The x values start at 0
  // and keep their log axis; only y, with its -1, loses it.
  b().style.logX = b().style.logY = true;
  style.CheckLogRanges();
  EXPECT_TRUE(b().style.logX);
  EXPECT_FALSE(b().style.logY);
}

TEST(CommonExtentTest, OverlaidSeriesShareOneExtentAndOrigin) {
  auto a = make_series({0, 1, 2, 3}, 1.0f, 2.0f);  // 4 samples from x = 2
  auto c = make_series({-1, 5}, 1.0f, 0.0f);       // 2 samples from x = 0
  CTovCanvStyle style;
  style.signalCount = 2;
  style.blocks[0].signal = style.blocks[0].listed = a.get();
  style.blocks[1].signal = style.blocks[1].listed = c.get();
  // Origins and sampling have to be common before CommonExtent can lay both series on one x axis.
  style.CommonOffsetX();
  style.CommonSampling();
  style.CommonExtent();
  EXPECT_EQ(style.blocks[1].originX, 0.0);
  EXPECT_EQ(style.blocks[0].sampleCount, 4);
  // y: block 0 0..3 widened by 0.003; block 1 -1..5 widened by 0.006, then 0.006006
  EXPECT_NEAR(style.blocks[0].fullMinY, -1.006, 1e-9);
  // The lower end moves first, from -1 to -1.006, so the upper margin is a thousandth of the grown
  // span 6.006, not of 6.
  EXPECT_NEAR(style.blocks[0].fullMaxY, 5 + 6.006 / 1000, 1e-9);
  // x: span 4, extra = 2 + 4 - 4 = 2, minShift 0: 0 .. 4 + 2
  EXPECT_DOUBLE_EQ(style.blocks[0].fullMaxX, 6.0);
  EXPECT_DOUBLE_EQ(style.blocks[1].fullMaxX, 6.0);
  style.blocks[0].style.from.Set(0, 0, 0);
  style.blocks[0].style.to.Set(6, 1, 0);
  // Only block 0 has a window set and calculated; ShareWorld then passes its limits and steps on,
  // so it must come after CalcWorld.
  style.CalcWorld(0);
  style.ShareWorld();
  EXPECT_EQ(style.blocks[1].worldMax, style.blocks[0].worldMax);
  EXPECT_EQ(style.blocks[1].stepX, style.blocks[0].stepX);
}

TEST(CommonExtentTest, AnOverlaidLogAxisStartsAtTheSmallestPositiveValueOfAllSignals) {
  auto a = make_series({10, 100, 1000});
  auto c = make_series({-5, 0, 0.01f, 1});  // the widened extent reaches below zero
  CTovCanvStyle style;
  style.signalCount = 2;
  style.blocks[0].signal = style.blocks[0].listed = a.get();
  style.blocks[1].signal = style.blocks[1].listed = c.get();
  style.CommonOffsetX();
  style.CommonSampling();
  style.CommonExtent();
  // The window has to be reset after CommonExtent so that it covers both signals, not just the
  // first.
  style.ResetZoom(0);
  style.blocks[0].style.logY = true;
  style.CalcWorld(0);
  EXPECT_NEAR(style.blocks[0].worldMin.y, -2, 1e-6);  // log10 0.01
  // The looser tolerance leaves room for the margin: about 1 on top of 1000 raises the logarithm
  // by some 0.0004.
  EXPECT_NEAR(style.blocks[0].worldMax.y, 3, 1e-3);
}

TEST(GridExtentTest, AGridSpansItsCellsAndItsValues) {
  auto s = make_series({1, 2});
  // Three rows of four values and a closing null pointer. The value r * 10 + x runs from 0 to 2 *
  // 10 + 3 = 23, the z range expected below.
  float** rows = new float*[4];
  for (int r = 0; r < 3; ++r) {
    rows[r] = new float[5];
    for (int x = 0; x < 4; ++x) rows[r][x] = static_cast<float>(r * 10 + x);
  }
  rows[3] = nullptr;
  s->SetGrid(rows, 4, 3);
  s->Grid.yscale = 0.5;
  s->Grid.yshift = 7;
  s->Scale = 2;
  CTovCanvStyle style;
  style.signalCount = 1;
  style.blocks[0].signal = style.blocks[0].listed = s.get();
  style.InitOffsets(0);
  style.CalcGridExtent(0);
  // The shift goes into the origin and not into the extent, so fullMaxY stays 1 instead of
  // becoming 8.
  EXPECT_EQ(style.blocks[0].originY, 7);
  EXPECT_EQ(style.blocks[0].fullMaxX, 6);  // (4 - 1) * 2
  EXPECT_EQ(style.blocks[0].fullMaxY, 1);  // (3 - 1) * 0.5
  EXPECT_EQ(style.blocks[0].fullMinZ, 0);
  EXPECT_EQ(style.blocks[0].fullMaxZ, 23);
  style.blocks[0].style.lineType[0] = 13;  // surface over x: values on the vertical axis
  // Needs the extents from CalcGridExtent: the z range 0..23 takes the place of the y range, and
  // the origin drops to 0 because the row shift doesn't apply to values.
  style.SurfaceSwap(0);
  EXPECT_EQ(style.blocks[0].fullMaxY, 23);
  EXPECT_EQ(style.blocks[0].originY, 0);
}

}  // namespace
