// The axis drawers on a recording device context (characters 8 x 12 pixels):
// layout, tick rows and labels, units, frames, grids, bands and boxes.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw/axis_draw_1d.h"
#include "draw/axis_draw_3d.h"
#include "draw/axis_draw_grid.h"
#include "draw/axis_draw_ibi.h"
#include "draw/axis_draw_wav.h"
#include "draw/canv_style.h"
#include "draw/signal_draw.h"
#include "draw_test_support.h"

namespace {

class AxisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    sig = make_series({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    style.signalCount = 1;
    block().signal = block().listed = sig.get();
    block().worldMin.Set(0, 0, 0);
    block().worldMax.Set(10, 1, 0);
    block().stepX = 2;
    block().stepY = 0.2;
  }
  CTovSigBlock& block() { return style.blocks[0]; }
  void Layout(CTovAxisDraw& axis) {
    axis.SetAxisRect(CTovRect{0, 0, 400, 300});
    axis.CalcLayout(dc, style);
  }
  // Horizontal lines (tick marks of the y axis and others) ending at x.
  std::vector<std::pair<wxPoint, wxPoint>> LinesEndingAt(int x) {
    std::vector<std::pair<wxPoint, wxPoint>> out;
    for (auto& s : dc.Segments())
      if (s.second.x == x && s.first.y == s.second.y) out.push_back(s);
    return out;
  }
  std::unique_ptr<CTovSignal> sig;
  CTovCanvStyle style;
  RecordingDC dc;
};

TEST_F(AxisTest, LayoutReservesRoomForLabelsAndUnits) {
  CTovAxisDraw1D axis;
  Layout(axis);
  EXPECT_EQ(axis.labelChars, 4);
  EXPECT_EQ(axis.axisX, 42);
  EXPECT_EQ(axis.axisY, 300 - 24);
  EXPECT_EQ(style.plotRect, (CTovRect{47, 4, 349, 267}));
  EXPECT_EQ(axis.yUnitHeight, 0);  // a unit text without the separator shows no units
  block().style.unitText.text = "s\xC8" "volts";
  Layout(axis);
  EXPECT_EQ(axis.xUnit, "s");
  EXPECT_EQ(axis.yUnit, "volts");
  EXPECT_EQ(axis.yUnitHeight, 24);
  EXPECT_EQ(axis.xUnitWidth, 16);
  EXPECT_EQ(axis.labelChars, 5);  // the y unit's length counts as one more width
}

TEST_F(AxisTest, YTicksRunFromZeroToOneAndSkipTheTopEdge) {
  CTovAxisDraw1D axis;
  Layout(axis);
  axis.Draw(dc, style);
  auto ticks = LinesEndingAt(axis.axisX);
  std::vector<int> rows;
  for (auto& t : ticks)
    if (t.first.x == axis.axisX - 8) rows.push_back(t.first.y);
  // rows of 0, 0.2, ..., 0.8 on a plot of 267 rows from 4; the tick at 1 (row 3) is skipped
  EXPECT_EQ(rows, (std::vector<int>{270, 217, 163, 110, 56}));
  auto texts = dc.Of(DrawOp::kText);
  std::vector<std::string> ylabels;
  for (auto& t : texts)
    if (t.points[0].x + 8 * static_cast<int>(t.text.size()) == axis.axisX - 10) ylabels.push_back(t.text);
  EXPECT_EQ(ylabels, (std::vector<std::string>{"   0", " 0.2", " 0.4", " 0.6", " 0.8"}));
  EXPECT_EQ(axis.yFirst, 0);
  EXPECT_NEAR(axis.yLast, 1.002, 1e-12);
}

TEST_F(AxisTest, XTicksAreLabelledCentredBelowTheAxis) {
  CTovAxisDraw1D axis;
  Layout(axis);
  axis.Draw(dc, style);
  std::vector<std::string> labels;
  for (auto& t : dc.Of(DrawOp::kText))
    if (t.points[0].y == axis.axisY + 12) labels.push_back(t.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
  const auto texts = dc.Of(DrawOp::kText);
  const auto ten = std::find_if(texts.begin(), texts.end(), [](const DrawOp& t) { return t.text == "10"; });
  EXPECT_EQ(ten->points[0].x, 396 - 8);  // tick at 396, label of two characters centred
}

TEST_F(AxisTest, TinyTickValuesAreLabelledZeroAndLongLabelsAreCutFromTheLeft) {
  CTovAxisDraw1D axis;
  Layout(axis);
  axis.Draw(dc, style);  // ticks 0.2 apart: a rest of 1e-12 is a rounding rest
  axis.DrawYTick(dc, "%g", 1e-12 + 0.5, 8, style);
  axis.DrawYTick(dc, "%g", 1e-12, 8, style);
  ASSERT_FALSE(dc.Texts().empty());
  EXPECT_EQ(dc.Texts().back(), "0");
  axis.labelChars = 20;
  axis.DrawYTick(dc, "%6.6f", 0.5, 8, style);
  block().style.formatY = "%6.6f";
  block().worldMin.y = 1e15;
  block().worldMax.y = 1e15 + 1;
  EXPECT_EQ(axis.CalcLabelChars(style), 20);
  dc.Clear();
  block().worldMin.y = 0;
  block().worldMax.y = 1;
  axis.labelChars = 6;
  axis.DrawYTick(dc, "%6.6f", 0.25, 8, style);
  ASSERT_EQ(dc.Texts().size(), 1u);
  EXPECT_EQ(dc.Texts().back(), "250000");  // "0.250000" keeps its last six characters
}

TEST_F(AxisTest, FrameWithAZeroAxisDrawsThreeHorizontalLines) {
  CTovAxisDraw1D axis;
  block().worldMin.y = -1;
  block().style.centerX = true;
  block().style.frame = true;
  Layout(axis);
  EXPECT_EQ(axis.zeroY, 0);
  EXPECT_EQ(axis.bottomMargin, 12);
  axis.Draw(dc, style);
  int full = 0;
  for (auto& s : dc.Segments())
    if (s.first.x == axis.axisX && s.second.x == 400 && s.first.y == s.second.y) ++full;
  EXPECT_EQ(full, 3);
  EXPECT_EQ(axis.zeroY, style.LinToPixelY(0));
}

TEST_F(AxisTest, AxesOffWithAFrameDrawsOnlyTheFrame) {
  CTovAxisDraw1D axis;
  block().style.drawAxes = false;
  block().style.frame = true;
  Layout(axis);
  axis.Draw(dc, style);
  EXPECT_EQ(dc.Segments().size(), 4u);
  EXPECT_TRUE(dc.Texts().empty());
  block().style.frame = false;
  dc.Clear();
  axis.Draw(dc, style);
  EXPECT_TRUE(dc.ops().size() <= 6u);  // pens and fonts only
  EXPECT_TRUE(dc.Segments().empty());
}

TEST_F(AxisTest, ThePlotAreaIsFilledOnlyInItsOwnColour) {
  CTovAxisDraw1D axis;
  block().style.bgColourArea = 126;
  block().style.bgColour = 126;
  Layout(axis);
  axis.DrawBackground(dc, style);
  EXPECT_TRUE(dc.Segments().empty());
  block().style.bgColourArea = 5;
  axis.DrawBackground(dc, style);
  EXPECT_EQ(dc.Segments().size(), static_cast<size_t>(axis.axisY - 12));  // frame top is row 12
}

TEST_F(AxisTest, GridLinesFollowTheLastScale) {
  CTovAxisDraw1D axis;
  block().style.gridX = block().style.gridY = true;
  Layout(axis);
  axis.DrawGrid(dc, style);  // before any scale: nothing
  EXPECT_TRUE(dc.Segments().empty());
  axis.Draw(dc, style);
  dc.Clear();
  axis.DrawGrid(dc, style);
  int vertical = 0, horizontal = 0;
  for (auto& s : dc.Segments()) (s.first.x == s.second.x ? vertical : horizontal)++;
  EXPECT_EQ(vertical, 6);
  EXPECT_EQ(horizontal, 6);  // the grid line at 1 lies below the top of the rectangle
  EXPECT_EQ(dc.Of(DrawOp::kLine)[0].penStyle, wxPENSTYLE_SHORT_DASH);
}

TEST_F(AxisTest, LogMinorTicksAreLabelledOnlyWithinOneDecade) {
  CTovAxisDraw1D axis;
  block().style.logX = true;
  block().worldMin.x = 0;
  block().worldMax.x = 3;  // three decades
  block().stepX = 1;
  Layout(axis);
  style.CalcScale();
  axis.DrawXScale(dc, style);
  int minor = 0;
  for (auto& s : dc.Segments())
    if (s.second.y - s.first.y == 4) ++minor;
  EXPECT_EQ(minor, 3 * 8);
  EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"1", "10", "100", "1000"}));
  dc.Clear();
  block().worldMin.x = 0.2;
  block().worldMax.x = 0.9;
  style.CalcScale();
  axis.DrawXScale(dc, style);
  EXPECT_GT(dc.Texts().size(), 2u);  // the minor ticks carry labels
}

TEST_F(AxisTest, IbiAxesShowNoYNumbers) {
  CTovAxisDrawIbi axis;
  Layout(axis);
  axis.Draw(dc, style);
  for (auto& t : dc.Of(DrawOp::kText)) EXPECT_EQ(t.points[0].y, axis.axisY + 12);
  EXPECT_FALSE(dc.Texts().empty());
}

TEST_F(AxisTest, ThreeDBoxDrawsThreeLabelledAxes) {
  CTovAxisDraw3D axis;
  Layout(axis);
  block().style.view3D.curveAzim = 0;
  block().style.view3D.curveElev = 0;
  axis.Draw(dc, style);
  auto lines = dc.Segments();
  ASSERT_EQ(lines.size(), 3u);
  const wxPoint o(30, 260);
  EXPECT_EQ(lines[0], std::make_pair(o, wxPoint(30, 260 + 25)));  // x: 250 cos 0 / 10 downwards
  EXPECT_EQ(lines[1], std::make_pair(o, wxPoint(55, 260)));
  EXPECT_EQ(lines[2], std::make_pair(o, wxPoint(30, 260)));
  EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"X", "Y", "Z"}));
}

class BoxRecorder : public CTovSignalDraw {
 public:
  void DrawSignal(wxDC&, CTovCanvStyle&, int) override {}
  void DrawBox3D(wxDC&, CTovCanvStyle&, const double t[9]) override { ticks.assign(t, t + 9); }
  std::vector<double> ticks;
};

TEST_F(AxisTest, GridAxesHandTheThreeDBoxToTheSignalDrawer) {
  block().signalDraw = std::make_unique<BoxRecorder>();
  block().stepZ = 0.5;
  block().worldMax.z = 2;
  block().style.lineType[0] = 12;
  CTovAxisDrawGrid axis;
  Layout(axis);
  EXPECT_EQ(style.plotRect, (CTovRect{0, 0, 400, 300}));
  axis.Draw(dc, style);
  auto& ticks = static_cast<BoxRecorder&>(*block().signalDraw).ticks;
  ASSERT_EQ(ticks.size(), 9u);
  EXPECT_EQ(ticks[6], 0);
  EXPECT_NEAR(ticks[7], 2.005, 1e-12);
  EXPECT_EQ(ticks[8], 1.0);  // twice the z step
  block().style.lineType[0] = 11;
  Layout(axis);
  EXPECT_EQ(style.plotRect.x, 47);  // contour plots get the plain axes
}

TEST_F(AxisTest, WaveletPacketsCutTheirBandsIntoCells) {
  CTovAxisDrawWav axis;
  axis.SetAxisRect(CTovRect{0, 0, 400, 300});
  axis.DrawPackets(dc, 3);
  int vertical = 0, horizontal = 0;
  for (auto& s : dc.Segments()) (s.first.x == s.second.x ? vertical : horizontal)++;
  EXPECT_EQ(horizontal, 4);
  EXPECT_EQ(vertical, 2 + 1 + 3 + 7);
  dc.Clear();
  axis.DrawBands(dc, 0);
  ASSERT_EQ(dc.Segments().size(), 1u);
  EXPECT_EQ(dc.Segments()[0], std::make_pair(wxPoint(0, 0), wxPoint(400, 0)));
}

TEST_F(AxisTest, DegenerateWindowsNeverRunAwayInTheTickLoops) {
  CTovAxisDraw1D axis;
  block().worldMin.Set(-1e300, 1e10, 0);
  block().worldMax.Set(1e300, 1e10 + 1e-6, 0);
  block().stepX = 1e-300;
  block().stepY = 1e-7;
  Layout(axis);
  axis.Draw(dc, style);
  block().stepY = 0;
  block().stepX = std::nan("");
  Layout(axis);
  axis.Draw(dc, style);
  SUCCEED();
}

}  // namespace
