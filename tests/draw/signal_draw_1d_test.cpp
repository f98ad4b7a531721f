// The single-channel drawer: the visible range, the eleven styles on small
// fixtures (recording device context), undefined samples, the density band,
// channel settings beyond 128 channels.
#include <gtest/gtest.h>

#include <cmath>

#include "draw/canv_style.h"
#include "draw/contour_maps.h"
#include "draw/draw_prefs.h"
#include "draw/signal_draw_1d.h"
#include "draw_test_support.h"

namespace {

// Each test hands a signal to the fixture's Show, which places it in block 0 and fixes the mapping
// from world to pixels, then adjusts the block's style and calls Draw. The drawer's calls land in
// a recording context, and the tests compare their kinds, counts and pixel positions with values
// worked out by hand. Style, context and drawer live as long as one test, so a test that draws
// several times clears the recording in between. The drawing preferences are shared beyond the
// fixture and have to be put back.
constexpr float U = kUndefined;

class Draw1DTest : public ::testing::Test {
 protected:
  void SetUp() override { init_headless_wx(); }
  // Block 0 shows the signal in the window x 0..xmax, y ylo..yhi on the plot
  // (100, 100, 200, 100).
  void Show(std::unique_ptr<CTovSignal> s, double xmax, double ylo, double yhi) {
    sig = std::move(s);
    style.signalCount = 1;
    CTovSigBlock& b = style.blocks[0];
    // The block gets plain pointers while sig keeps ownership, so the move above has to come
    // first.
    b.signal = b.listed = sig.get();
    style.plotRect.Set(100, 100, 200, 100);
    b.worldMin.Set(0, ylo, 0);
    b.worldMax.Set(xmax, yhi, 0);
    // The drawn range follows selMin and selMax, so tests that narrow the window change these and
    // leave worldMin and worldMax alone.
    b.selMin = b.worldMin;
    b.selMax = b.worldMax;
    // The scale depends on the rectangle and world window set above; a test that changes either
    // afterwards must call this again. With y 0..4 a unit is 25 pixels, so value 1 lands on row
    // 174 and value 4 on row 99, one above the plot's top.
    style.CalcScale();
  }
  CTovSigStyle& st() { return style.blocks[0].style; }
  void Draw() { draw.DrawSignal(dc, style, 0); }
  // Declared before style, so it is destroyed after the blocks that point to it.
  std::unique_ptr<CTovSignal> sig;
  CTovCanvStyle style;
  RecordingDC dc;
  CTovSignalDraw1D draw;
};

TEST_F(Draw1DTest, TheRangeIsTheWindowWithTenSamplesEachSide) {
  Show(make_series(std::vector<float>(2000, 1.0f)), 1999, 0, 2);
  // The limits are widened by 10 and then clamped: 1990..2500 gives 1980 and 2510, cut to the
  // sample count 2000. For 3000..3100 first stays at 2990, beyond last, and the result is 0.
  const struct {
    double lo, hi;
    int ok;
    int32_t first, last;
  } cases[] = {{500, 600, 1, 490, 610}, {-5, 100, 1, 0, 110}, {1990, 2500, 1, 1980, 2000}, {3000, 3100, 0, 2990, 2000}};
  for (const auto& c : cases) {
    style.blocks[0].selMin.x = c.lo;
    style.blocks[0].selMax.x = c.hi;
    EXPECT_EQ(draw.CalcRange(style, 0), c.ok) << c.lo;
    EXPECT_EQ(draw.first, c.first) << c.lo;
    EXPECT_EQ(draw.last, c.last) << c.lo;
  }
}

TEST_F(Draw1DTest, UndefinedSamplesBreakLinesStepsAndBars) {
  Show(make_series({1, 2, U, U, 3, 4}), 5, 0, 4);
  Draw();
  using Seg = std::pair<wxPoint, wxPoint>;
  // Six samples over 200 pixels stand 40 apart. Samples 2 and 3 are undefined, so the pairs 0-1
  // and 4-5 remain and nothing bridges columns 140 to 260.
  EXPECT_EQ(dc.Segments(), (std::vector<Seg>{{{100, 174}, {140, 149}}, {{260, 124}, {300, 99}}}));
  st().lineType[0] = 6;  // steps
  dc.Clear();
  Draw();
  // A step runs level at the old value to the next column, then vertically to the new value: row
  // 174 as far as x 140, then up to 149.
  EXPECT_EQ(dc.Segments(), (std::vector<Seg>{{{100, 174}, {140, 174}},
                                            {{140, 174}, {140, 149}},
                                            {{260, 124}, {300, 124}},
                                            {{300, 124}, {300, 99}}}));
  st().lineType[0] = 5;  // bar area
  dc.Clear();
  Draw();
  // One polygon for each pair of neighbouring defined samples.
  EXPECT_EQ(dc.Of(DrawOp::kPolygon).size(), 2u);
}

TEST_F(Draw1DTest, DenseLinesAreDrawnAsZigZagsOfBlocks) {
  std::vector<float> v(100000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(std::sin(i * 0.001));
  Show(make_series(v), 99999, -1, 1);
  style.plotRect.w = 500;
  style.CalcScale();
  Draw();
  // 200 samples a column: blocks of 40 samples from sample 1 on
  EXPECT_EQ(dc.Of(DrawOp::kLine).size(), (100000 - 1 + 39) / 40u);
  EXPECT_TRUE(dc.Of(DrawOp::kLines).empty());
}

TEST_F(Draw1DTest, PointSymbolsAndTheirSizes) {
  Show(make_series({1, 2, 3}), 2, 0, 4);
  const struct {
    int lineType, pointType, width;
    DrawOp::Kind kind;
    int extent;  // half size, radius or ellipse width
  } cases[] = {
      {2, 0, 1, DrawOp::kRect, 1}, {2, 3, 1, DrawOp::kPolygon, 2}, {2, 7, 1, DrawOp::kPoint, 4},
      {1, 2, 1, DrawOp::kLine, 5},  {1, 1, 1, DrawOp::kLine, 4},    {2, 0, 4, DrawOp::kEllipse, 4},
  };
  for (const auto& c : cases) {
    st().lineType[0] = c.lineType;
    st().pointType[0] = c.pointType;
    st().drawWidth[0] = c.width;
    dc.Clear();
    Draw();
    const int px = 100, py = 174;  // sample 0 (value 1): row 100 + 100 - (25 + 0.5)
    const auto ops = dc.Of(c.kind);
    ASSERT_FALSE(ops.empty()) << c.lineType << "/" << c.pointType;
    // The first recorded operation need not belong to sample 0's symbol, as line type 1 also
    // records connecting lines of the same kind, so all operations are searched.
    bool found = false;
    for (const DrawOp& op : ops) {
      switch (c.kind) {
        case DrawOp::kPoint:
          found |= op.points[0] == wxPoint(px + c.extent, py);
          break;
        case DrawOp::kRect:  // single pixels drawn as a run one pixel wide
          found |= op.points[0] == wxPoint(px, py) && op.w == c.extent && op.h == 1;
          break;
        case DrawOp::kPolygon:
          found |= op.points[0] == wxPoint(px - c.extent, py + c.extent);
          break;
        case DrawOp::kLine:
          found |= op.points[0] == wxPoint(px - c.extent, py + c.extent);
          break;
        default:
          // The ellipse is recorded by its corner: half the width of 4 to the left and up, then
          // one pixel right.
          found |= op.w == c.extent && op.points[0] == wxPoint(px - 2 + 1, py - 2);
      }
    }
    EXPECT_TRUE(found) << c.lineType << "/" << c.pointType;
  }
}

TEST_F(Draw1DTest, PulsesOnZeroDrawASmallEllipse) {
  Show(make_series({0, 2, 0}), 2, -1, 3);
  st().lineType[0] = 4;
  st().drawWidth[0] = 3;
  Draw();
  const int z = style.WorldToPixelY(0.0);
  auto e = dc.Of(DrawOp::kEllipse);
  // The two zero samples give the ellipses; the value 2 gives the single line, whose second point
  // is on the zero row.
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].points[0], wxPoint(100 - 1 + 1, z - 1));
  EXPECT_EQ(e[0].w, 3);
  auto lines = dc.Of(DrawOp::kLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[1], wxPoint(200, z));
}

TEST_F(Draw1DTest, StemsStopAtThePlotTopAndSkipValuesBelowTheWindow) {
  Show(make_series({-5, 1, 1000}), 2, 0, 2);
  st().lineType[0] = 7;
  Draw();
  auto lines = dc.Of(DrawOp::kLine);
  auto balls = dc.Of(DrawOp::kEllipse);
  ASSERT_EQ(lines.size(), 2u);  // nothing for -5
  ASSERT_EQ(balls.size(), 2u);
  // The first point is the value's end of the stem. Value 1000 would lie far above the plot, so
  // both stem and ball are placed at row 100.
  EXPECT_EQ(lines[1].points[0], wxPoint(300, 100));  // clipped to the upper edge
  EXPECT_EQ(balls[1].points[0], wxPoint(300 - 3 + 1, 100 - 3));
  EXPECT_EQ(balls[1].w, 6);
}

TEST_F(Draw1DTest, BoxesSpanFromThePreviousSampleWithTheirOwnValue) {
  Show(make_series({1, 2, 3}), 2, 0, 4);
  st().lineType[0] = 8;
  Draw();
  auto s = dc.Segments();
  // Three samples make two boxes of four segments each, since the first sample has no predecessor.
  // The first box covers x 100..200 at the height of sample 1, value 2.
  ASSERT_EQ(s.size(), 8u);
  const int z = style.WorldToPixelY(0.0), y1 = style.WorldToPixelY(2.0);
  EXPECT_EQ(s[0], std::make_pair(wxPoint(100, z), wxPoint(200, z)));
  EXPECT_EQ(s[1], std::make_pair(wxPoint(100, y1), wxPoint(200, y1)));
  st().lineType[0] = 9;
  dc.Clear();
  Draw();
  auto p = dc.Of(DrawOp::kPolygon);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].points, (std::vector<wxPoint>{{200, z}, {200, style.WorldToPixelY(3.0)}, {300, style.WorldToPixelY(3.0)}, {300, z}}));
}

TEST_F(Draw1DTest, DensityColoursRunFromTheLastEntryToTheFirst) {
  Show(make_series({0, 4, 0, 9, U, 2}), 5, 0, 4);
  st().lineType[0] = 10;
  Draw();
  const uint8_t *r, *g, *b;
  contour_colour_map(0, &r, &g, &b);
  auto p = dc.Of(DrawOp::kPolygon);
  // Samples are 40 pixels apart and each slice reaches back to the previous column. Sample 4 is
  // undefined, so 220..260 stays empty and sample 5 fills 260..300.
  ASSERT_EQ(p.size(), 4u);  // samples 1, 2, 3, 5; the undefined sample leaves a gap
  EXPECT_EQ(p[0].brush, wxColour(r[0], g[0], b[0]));     // the window's upper y
  EXPECT_EQ(p[1].brush, wxColour(r[31], g[31], b[31]));  // the lower y
  EXPECT_EQ(p[2].brush, wxColour(r[31], g[31], b[31]));  // beyond the window
  // A slice spans the whole window height whatever its value, drawn in by one pixel at both ends:
  // rows 100 to 198 here.
  EXPECT_EQ(p[0].points[0].y, style.WorldToPixelY(4.0) + 1);
  EXPECT_EQ(p[0].points[2].y, style.WorldToPixelY(0.0) - 1);
  EXPECT_EQ(p[3].points[0].x, 260);  // the slice after the gap starts at the next sample
}

TEST_F(Draw1DTest, ChannelsBeyond128RepeatTheFirstSettings) {
  std::vector<std::vector<float>> channels(130, std::vector<float>{1, 2, 3});
  Show(make_channels(channels), 2, 0, 4);
  CTovDrawPrefs prefs;
  prefs.palette[7] = {7, 7, 7};
  // These preferences outlive the fixture. The checks below are EXPECTs, which do not leave the
  // test, so the reset at the end is reached even when one fails.
  set_draw_prefs(prefs);
  st().colour[1] = 7;
  st().lineType[1] = 2;
  // Settings repeat with period 128, so hiding channel 0 also hides 128, and channel 129 takes the
  // colour and line type of channel 1.
  st().drawChannel[0] = false;
  Draw();
  int lines = 0, points = 0;
  for (const DrawOp& op : dc.ops()) {
    if (op.kind == DrawOp::kLine) ++lines;
    if (op.kind == DrawOp::kRect) {
      ++points;
      EXPECT_EQ(op.brush, wxColour(7, 7, 7));
    }
  }
  EXPECT_EQ(lines, 126 * 2);  // two segments for each of the channels 2..127; 0 and 128 are hidden
  EXPECT_EQ(points, 2 * 3);  // channels 1 and 129, three samples each
  set_draw_prefs(CTovDrawPrefs());
}

TEST_F(Draw1DTest, EveryStyleDrawsItsPrimitives) {
  Show(make_series({1, 3, 2}), 2, 0, 4);
  const struct {
    int lineType;
    DrawOp::Kind kind;
    size_t count;
  } cases[] = {{0, DrawOp::kLine, 2},    {1, DrawOp::kEllipse, 3},      {2, DrawOp::kRect, 3},
               {3, DrawOp::kLine, 2},    {4, DrawOp::kLine, 3},         {5, DrawOp::kPolygon, 2},
               {6, DrawOp::kLine, 4},    {7, DrawOp::kEllipse, 3},      {8, DrawOp::kLine, 8},
               {9, DrawOp::kPolygon, 2}, {10, DrawOp::kPolygon, 2}};
  for (const auto& c : cases) {
    st().lineType[0] = c.lineType;
    dc.Clear();
    Draw();
    EXPECT_EQ(dc.Of(c.kind).size(), c.count) << c.lineType;
    // Checked for the connecting lines of every style that has them; for styles without lines the
    // loop does nothing.
    for (const DrawOp& op : dc.Of(DrawOp::kLine))
      EXPECT_EQ(op.penStyle, c.lineType == 3 ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID) << c.lineType;
  }
}

TEST_F(Draw1DTest, NothingIsDrawnForAnEmptyRangeOrAnUnknownStyle) {
  Show(make_series({1, 2, 3}), 2, 0, 4);
  // Widened by 10, the range would start at 90, past the three samples, so it is empty.
  style.blocks[0].selMin.x = 100;
  style.blocks[0].selMax.x = 200;
  Draw();
  EXPECT_TRUE(dc.ops().empty());
  // The upper limit of 200 may stay, because it is clamped to the sample count; the range is valid
  // again and the unknown line type alone has to suppress the lines.
  style.blocks[0].selMin.x = 0;
  st().lineType[0] = 13;
  Draw();
  EXPECT_TRUE(dc.Segments().empty());
}

}  // namespace
