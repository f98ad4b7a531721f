// The XY and IBI drawers on a recording device context: bridged undefined
// points, symbol sizes and the box they are drawn in, the density map's
// levels and colours, and the events of an IBI series.
#include <gtest/gtest.h>

#include <typeinfo>

#include "draw/canv_style.h"
#include "draw/contour_maps.h"
#include "draw/axis_draw.h"
#include "draw/drawer_factory.h"
#include "draw/signal_draw_3d.h"
#include "draw/signal_draw_2d.h"
#include "draw/signal_draw_ibi.h"
#include "draw_test_support.h"

namespace {

constexpr float U = kUndefined;
using Seg = std::pair<wxPoint, wxPoint>;

std::unique_ptr<CTovSignal> make_plot(const std::vector<float>& x, const std::vector<float>& y) {
  auto s = make_channels({x, y});
  s->Type = kSigPlot;
  s->Validate();
  return s;
}

// Block 0 shows the signal in the window x 0..10, y 0..10 on the plot
// (100, 100, 200, 100): x pixel = 100 + 20 x (truncated after + 0.5), y
// pixel = 200 - (10 y + 0.5) truncated.
class XYDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { init_headless_wx(); }
  void Show(std::unique_ptr<CTovSignal> s) {
    sig = std::move(s);
    show_alone(style, sig.get(), 0, 0, 10, 10);
  }
  CTovSigStyle& st() { return style.blocks[0].style; }
  std::unique_ptr<CTovSignal> sig;
  CTovCanvStyle style;
  RecordingDC dc;
};

TEST_F(XYDrawTest, LinesBridgeUndefinedPointsAndSkipNothingElse) {
  Show(make_plot({1, 2, 3, 4}, {1, 2, U, 4}));
  CTovSignalDraw2D d;
  d.DrawSignal(dc, style, 0);
  EXPECT_EQ(dc.Segments(), (std::vector<Seg>{{{120, 189}, {140, 179}}, {{140, 179}, {180, 159}}}));
  // Steps and the other series styles draw nothing for an XY plot.
  for (int type : {4, 5, 6, 7, 8, 9, 11, 12}) {
    st().lineType[0] = type;
    dc.Clear();
    d.DrawSignal(dc, style, 0);
    for (const DrawOp& op : dc.ops()) EXPECT_NE(op.kind, DrawOp::kLine) << type;
    EXPECT_TRUE(dc.Of(DrawOp::kEllipse).empty() && dc.Of(DrawOp::kPolygon).empty()) << type;
  }
}

TEST_F(XYDrawTest, SymbolsGrowForLinePointAndStayInsideTheWidenedBox) {
  // x = -0.1 is pixel 98 (2 left of the plot), -0.2 is 96 (4 left).
  Show(make_plot({-0.1f, -0.2f, 5}, {5, 5, 5}));
  CTovSignalDraw2D d;
  st().lineType[0] = 1;  // line-point
  st().pointType[0] = 1;
  st().drawWidth[0] = 1;
  d.DrawPoints(dc, style, 0);
  // Two squares of half size 3: four lines each, at x = 98 and x = 200.
  const auto lines = dc.Of(DrawOp::kLine);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].points[0], wxPoint(95, 152));
  EXPECT_EQ(lines[0].points[1], wxPoint(95, 146));
  EXPECT_EQ(lines[4].points[0], wxPoint(197, 152));
  // Plain points with width 1: the shape of half size 2; dots of width 4 are
  // ellipses with the corner at (px - h + 1, py - h).
  st().lineType[0] = 2;
  dc.Clear();
  d.DrawPoints(dc, style, 0);
  EXPECT_EQ(dc.Of(DrawOp::kLine)[0].points[0], wxPoint(96, 151));
  st().pointType[0] = 0;
  st().drawWidth[0] = 4;
  dc.Clear();
  d.DrawPoints(dc, style, 0);
  const auto dots = dc.Of(DrawOp::kEllipse);
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_EQ(dots[1].points[0], wxPoint(199, 147));
  EXPECT_EQ(dots[1].w, 4);
}

TEST_F(XYDrawTest, SymbolsOnOnePixelAreDrawnOnce) {
  Show(make_plot({5, 5.01f, 5.02f, 6}, {5, 5, 5, 5}));
  CTovSignalDraw2D d;
  st().lineType[0] = 2;
  st().pointType[0] = 6;  // cross: two lines
  d.DrawSignal(dc, style, 0);
  EXPECT_EQ(dc.Of(DrawOp::kLine).size(), 4u);
}

TEST_F(XYDrawTest, DensityPaintsTheDensestPixelInTheTopColour) {
  std::vector<float> x(1000, 5.0f), y(1000, 5.0f);
  x.push_back(2.0f);
  y.push_back(2.0f);
  Show(make_plot(x, y));
  CTovSignalDraw2D d;
  d.SetStyle(0);
  st().lineType[0] = 10;
  st().drawWidth[0] = 1;
  d.DrawSignal(dc, style, 0);
  // Counts 1000 and 1: q = 1000 / 31 + 1 = 33, reduced 31 and 1. The level
  // 31 takes entry 31; v falls by 32 / 31 per level, so level 1 takes
  // entry (int)(31 - 30 * 32 / 31) = 0.
  const auto cells = dc.Of(DrawOp::kRect);
  ASSERT_EQ(cells.size(), 2u);
  const uint8_t* r = d.GetRed();
  const uint8_t* g = d.GetGreen();
  const uint8_t* b = d.GetBlue();
  EXPECT_EQ(cells[0].points[0], wxPoint(200, 150));  // cx = 100, cy = 50
  EXPECT_EQ(cells[0].brush, wxColour(r[31], g[31], b[31]));
  EXPECT_EQ(cells[1].points[0], wxPoint(140, 180));
  EXPECT_EQ(cells[1].brush, wxColour(r[0], g[0], b[0]));
}

TEST_F(XYDrawTest, DensityCountsBeyondSixteenBits) {
  // 70000 points in one pixel and 20000 in another: a 16-bit counter would
  // wrap to 4464; here they reduce to 31 and 9.
  std::vector<float> x(90000, 5.0f), y(90000, 5.0f);
  for (size_t k = 70000; k < x.size(); ++k) x[k] = y[k] = 2.0f;
  Show(make_plot(x, y));
  CTovSignalDraw2D d;
  st().lineType[0] = 10;
  st().drawWidth[0] = 3;
  d.DrawSignal(dc, style, 0);
  const auto cells = dc.Of(DrawOp::kEllipse);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].points[0], wxPoint(200, 150));
  EXPECT_EQ(cells[0].w, 3);
  // q = 70000 / 31 + 1 = 2259: 20000 / 2259 + 1 = 9, reached after 22
  // steps of 32 / 31 from 31.
  const int entry = static_cast<int>(31.0 - 22 * (32.0 / 31));
  EXPECT_EQ(cells[1].brush, wxColour(d.GetRed()[entry], d.GetGreen()[entry], d.GetBlue()[entry]));
}

TEST_F(XYDrawTest, IbiEventsLieOnTheZeroRowAtTheRunningSum) {
  Show(make_series({0.8f, 0.8f, 0.8f}));
  style.blocks[0].signal->Type = kSigIbi;
  CTovSignalDrawIbi d;
  st().drawWidth[0] = 3;
  st().pointType[0] = 1;
  d.DrawSignal(dc, style, 0);
  // t = 0.8, 1.6, 2.4: pixels 116, 132, 148 on row 200 (y = 0).
  const auto first = dc.Of(DrawOp::kEllipse);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].points[0], wxPoint(116, 199));
  EXPECT_EQ(first[0].w, 3);
  const auto lines = dc.Of(DrawOp::kLine);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].points[0], wxPoint(129, 202));  // square of half size 3 at 132
  EXPECT_EQ(lines[4].points[0], wxPoint(145, 202));
}

TEST_F(XYDrawTest, IbiRunningTimeKeepsMillisecondsAfterHours) {
  // 36000 beats of 0.4 s: the last event lies at 14400 s; summed in single
  // precision it would be several tenths of a second off.
  std::vector<float> v(36000, 0.4f);
  Show(make_series(v));
  CTovSigBlock& b = style.blocks[0];
  b.signal->Type = kSigIbi;
  b.worldMin.Set(14399, 0, 0);
  b.worldMax.Set(14401, 10, 0);
  style.CalcScale();
  CTovSignalDrawIbi d;
  st().drawWidth[0] = 1;
  d.DrawSignal(dc, style, 0);
  const auto pts = dc.Of(DrawOp::kPoint);
  ASSERT_FALSE(pts.empty());
  // 14400 s is pixel 100 + (14400 - 14399) * 100 = 200.
  EXPECT_EQ(pts.back().points[0], wxPoint(200, 199));
}

TEST_F(XYDrawTest, TheFactoryGivesEachKindItsDrawer) {
  const struct {
    int32_t type;
    int16_t dim;
    const std::type_info& drawer;
  } cases[] = {{kSigPlot, 2, typeid(CTovSignalDraw2D)},
               {kSigPlot, 3, typeid(CTovSignalDraw3D)},
               {kSigContour, 3, typeid(CTovSignalDraw3D)},
               {kSigIbi, 1, typeid(CTovSignalDrawIbi)}};
  for (const auto& c : cases) {
    auto s = make_series({1, 2, 3});
    s->Type = c.type;
    s->Dim = c.dim;
    CTovCanvStyle cs;
    cs.blocks[0].listed = s.get();
    const CTovDrawerPair pair = make_drawers(cs, 0);
    ASSERT_NE(pair.signal, nullptr) << c.type;
    EXPECT_EQ(typeid(*pair.signal), c.drawer) << c.type;
  }
}

}  // namespace
