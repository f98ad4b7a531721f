// The signal drawer base: segment clipping, symbols, circles, titles,
// legends, value bars and the colour map selection.
#include <gtest/gtest.h>

#include <set>

#include "draw/canv_style.h"
#include "draw/draw_prefs.h"
#include "draw/signal_draw.h"
#include "draw_test_support.h"

namespace {

// The base with a drawing that records which blocks it was asked for.
class BareDraw : public CTovSignalDraw {
 public:
  // Stores the block index together with style.current, so a test can tell whether DrawAll
  // selected the block before calling this method.
  void DrawSignal(wxDC&, CTovCanvStyle& style, int i) override { drawn.push_back({i, style.current}); }
  std::vector<std::pair<int, int>> drawn;
};

// The expected pixel numbers in these tests follow from the plot set here: x runs from 100 to 300
// and y from 100 to 200. A test that needs another plot or text size has to rework those sums.
class SignalDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    style.plotRect.Set(100, 100, 200, 100);
  }
  CTovCanvStyle style;
  RecordingDC dc;
  BareDraw draw;
};

// Two boxes are at work: an end is left alone while it is inside the wider box, but once it is
// outside that box it is cut back to the plot edge itself. So x = 97 stays 97, while x = 95
// becomes 100, not 96.
TEST_F(SignalDrawTest, ClipLineCutsAtThePlotEdgesOutsideTheWiderBox) {
  const struct {
    int32_t x1, y1, x2, y2;
    bool drawn;
    int32_t cx1, cy1, cx2, cy2;
  } cases[] = {
      {97, 150, 200, 150, true, 97, 150, 200, 150},    // inside the box (left edge at 96)
      {95, 150, 200, 150, true, 100, 150, 200, 150},   // cut at the plot's own edge
      {150, 90, 250, 80, false, 0, 0, 0, 0},           // wholly more than 4 above
      {0, 150, 500, 150, true, 300, 150, 100, 150},    // across the plot: cut at both edges
      {200, 150, 200, 1000, true, 200, 200, 200, 150}, // far below: cut at the bottom edge
      {307, 150, 150, 150, true, 150, 150, 307, 150},  // reversed, inside the box (right edge at 308)
  };
  for (const auto& c : cases) {
    // ClipLine changes its coordinates in place, so each case works on copies and the originals
    // stay available for the failure message.
    int32_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    ASSERT_EQ(CTovSignalDraw::ClipLine(x1, y1, x2, y2, style), c.drawn) << c.x1 << "," << c.y1;
    if (!c.drawn) continue;
    using Ends = std::set<std::pair<int, int>>;
    // A set ignores which end comes first, because clipping may swap the ends, and only the
    // segment itself matters.
    const Ends got{{x1, y1}, {x2, y2}}, want{{c.cx1, c.cy1}, {c.cx2, c.cy2}};
    EXPECT_EQ(got, want) << c.x1 << "," << c.y1;
  }
}

TEST_F(SignalDrawTest, ClipLineSurvivesFarOffScreenPoints) {
  // The extent on each axis is 2^31, one more than int32_t can hold, so clipping has to do its
  // differences and products in a wider type. The line is y = x and really crosses the plot, hence
  // the expected true.
  int32_t x1 = -(1 << 30), y1 = -(1 << 30), x2 = 1 << 30, y2 = 1 << 30;
  EXPECT_TRUE(CTovSignalDraw::ClipLine(x1, y1, x2, y2, style));
  for (int32_t v : {x1, x2}) EXPECT_TRUE(v >= 96 && v <= 308) << v;
}

TEST_F(SignalDrawTest, SymbolsHaveTheirShapes) {
  CTovSignalDraw::DrawSymbol(dc, 50, 60, 1, 0);
  auto e = dc.Of(DrawOp::kEllipse);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].points[0], wxPoint(50, 60));  // h = 0: corner at the point, 2 x 2
  EXPECT_EQ(e[0].w, 2);
  dc.Clear();
  CTovSignalDraw::DrawSymbol(dc, 50, 60, 3, 5);  // plus: strokes one pixel further out
  auto lines = dc.Segments();
  ASSERT_EQ(lines.size(), 2u);
  // Only the far end of each stroke is checked: with size 3 they lie 4 pixels out, at 60 - 4 = 56
  // and 50 + 4 = 54.
  EXPECT_EQ(lines[0].second, wxPoint(50, 56));
  EXPECT_EQ(lines[1].second, wxPoint(54, 60));
  dc.Clear();
  CTovSignalDraw::DrawSymbol(dc, 50, 60, 2, 9);
  auto poly = dc.Of(DrawOp::kPolygon);
  ASSERT_EQ(poly.size(), 1u);
  // Size 2 puts the corners 2 pixels from the centre. As y grows downwards, this triangle points
  // down.
  EXPECT_EQ(poly[0].points, (std::vector<wxPoint>{{48, 58}, {50, 62}, {52, 58}}));
}

TEST_F(SignalDrawTest, CircleOfRadiusFourFromTheMidpointSteps) {
  CTovSignalDraw::DrawSymbol(dc, 0, 0, 3, 7);
  std::set<std::pair<int, int>> pts;
  // Mirroring a point into the eight octants can give the same pixel twice, as with (3, 3), so the
  // points are compared as a set. Size 3 gives radius 4 here, one pixel more than the size.
  for (const DrawOp& op : dc.Of(DrawOp::kPoint)) pts.insert({op.points[0].x, op.points[0].y});
  // a = 0, b = 4, d = -5 -> (1, 4), d = 1 -> (2, 3), d = -2 -> (3, 3), then a = b
  const std::set<std::pair<int, int>> expected = {
      {4, 0}, {-4, 0}, {0, 4}, {0, -4}, {1, 4}, {-1, 4}, {1, -4}, {-1, -4}, {4, 1}, {-4, 1}, {4, -1}, {-4, -1},
      {2, 3}, {-2, 3}, {2, -3}, {-2, -3}, {3, 2}, {-3, 2}, {3, -2}, {-3, -2}, {3, 3}, {-3, 3}, {3, -3}, {-3, -3}};
  EXPECT_EQ(pts, expected);
}

TEST_F(SignalDrawTest, DrawAllMakesEveryBlockCurrentInsideTheWidenedClip) {
  style.signalCount = 3;
  draw.DrawAll(dc, style);
  EXPECT_EQ(draw.drawn, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}}));
  auto clips = dc.Of(DrawOp::kClip);
  ASSERT_EQ(clips.size(), 1u);
  // The clip is the plot widened by 6 pixels on every side: 100 - 6 = 94 and 200 + 2 * 6 = 212.
  EXPECT_EQ(clips[0].points[0], wxPoint(94, 94));
  EXPECT_EQ(clips[0].w, 212);
  EXPECT_EQ(dc.ops().back().kind, DrawOp::kUnclip);
}

class TitleTest : public SignalDrawTest {
 protected:
  void SetUp() override {
    SignalDrawTest::SetUp();
    sig = make_series({1, 2, 3});
    style.signalCount = 1;
    // The block gets plain pointers, so the fixture's sig has to stay alive while the block is
    // drawn.
    style.blocks[0].signal = style.blocks[0].listed = sig.get();
    title().text = "one\ntwo\nthree";
  }
  CTovTextItem& title() { return style.blocks[0].style.titleText; }
  std::unique_ptr<CTovSignal> sig;
};

TEST_F(TitleTest, ATopTitleMovesThePlotDownByItsLines) {
  draw.DrawTitle(dc, style, 0, false);
  // Three text lines of 12 pixels plus a gap of 6 take 42 pixels, so the plot starts at 142 and
  // keeps a height of 58. The title's own rectangle is still only one line high, plus 5 pixels
  // above and below.
  EXPECT_EQ(style.plotRect.y, 100 + 3 * 12 + 6);
  EXPECT_EQ(style.plotRect.h, 100 - 3 * 12 - 6);
  EXPECT_EQ(title().rect.h, 12 + 10);
  // right placement with the legend: x = 100 + 200 - 40 - 5 - 25
  EXPECT_EQ(title().rect.x, 230 - 5);
  EXPECT_EQ(title().rect.y, 100 + 2 - 5);
}

TEST_F(TitleTest, ABottomTitleTakesOneLineAndNoLegendMovesItRight) {
  title().posV = 1;
  title().legend = false;
  draw.DrawTitle(dc, style, 0, false);
  EXPECT_EQ(style.plotRect.y, 100);
  // The same three-line text costs only 12 + 6 = 18 pixels at the bottom, leaving 82.
  EXPECT_EQ(style.plotRect.h, 100 - 12 - 6);
  // Without the legend the 25 pixels kept for its samples are free, so the text moves from 230 to
  // 255.
  EXPECT_EQ(title().rect.x, 255 - 5);
}

TEST_F(TitleTest, AWaveletTitleIsAlwaysOutsideAndAPlacedTitleStays) {
  sig->Type = kSigCwt;
  style.blocks[0].titleY = 33;
  draw.DrawTitle(dc, style, 0, false);
  // The rectangle starts 5 pixels above the block's titleY: 33 - 5 = 28. The plot gives up no
  // height for it.
  EXPECT_EQ(title().rect.y, 28);
  EXPECT_EQ(style.plotRect.h, 100);
  // With extraFlag set, DrawTitle must leave the rectangle exactly as it was placed.
  title().extraFlag = true;
  title().rect.Set(1, 2, 3, 4);
  draw.DrawTitle(dc, style, 0, false);
  EXPECT_EQ(title().rect, (CTovRect{1, 2, 3, 4}));
  EXPECT_EQ(style.plotRect.h, 100);
}

TEST_F(TitleTest, ABlackTitleOnABlackBackgroundIsWhite) {
  CTovDrawPrefs prefs;
  prefs.palette[3] = {0, 0, 0};
  set_draw_prefs(prefs);
  // Background and title use the same palette entry, now black, so the text would be invisible
  // without the switch to white.
  style.blocks[0].style.bgColour = 3;
  style.blocks[0].style.colour[0] = 3;
  draw.DrawTitle(dc, style, 0, true);
  auto texts = dc.Of(DrawOp::kText);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].textFg, wxColour(255, 255, 255));
  // The preferences live outside the fixture, so the defaults are put back for the tests that
  // follow.
  set_draw_prefs(CTovDrawPrefs());
}

TEST_F(TitleTest, LegendRowsFollowTheChannelStyles) {
  auto multi = make_channels({{1, 2}, {3, 4}});
  style.blocks[0].signal = multi.get();
  title().rect.Set(10, 20, 30, 22);
  style.blocks[0].style.lineType[0] = 6;  // steps
  style.blocks[0].style.lineType[1] = 2;  // point: three small symbols
  style.blocks[0].style.pointType[1] = 3;
  draw.DrawLegend(dc, style, 0);
  auto lines = dc.Segments();
  ASSERT_EQ(lines.size(), 3u);
  // x0 = 10 + 34; the first row on the middle of the title line, y = 20 + 5 + 6
  EXPECT_EQ(lines[0].first, wxPoint(44, 31 - 5));
  auto poly = dc.Of(DrawOp::kPolygon);
  ASSERT_EQ(poly.size(), 3u);
  // The third symbol is centred 19 pixels right of x0 = 44, and this corner lies 2 pixels left of
  // and above that centre, at (61, 41).
  EXPECT_EQ(poly[2].points[1], wxPoint(44 + 19 - 2, 43 - 2));  // second row one text line (12) lower
  // Each row is named by its channel number, right of its sample, in its colour.
  auto texts = dc.Of(DrawOp::kText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "1");
  EXPECT_EQ(texts[0].points[0], wxPoint(44 + 24, 31 - 6));
  EXPECT_EQ(texts[1].text, "2");
  EXPECT_EQ(texts[1].points[0], wxPoint(44 + 24, 43 - 6));
  const CTovSigStyle& st = style.blocks[0].style;
  EXPECT_EQ(texts[1].textFg, st.GetDrawColour(st.colour[1]));
  // A single-channel signal has one unnamed row.
  style.blocks[0].signal = sig.get();
  dc.Clear();
  draw.DrawLegend(dc, style, 0);
  EXPECT_TRUE(dc.Texts().empty());
}

// The second signal takes no share of the width: the four channels of the first get 200 / 4 = 50
// pixels each, a bar of 46 and a gap of 4.
TEST_F(SignalDrawTest, ValueBarsShareThePlotWidth) {
  auto s = make_channels({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
  auto late = make_series({5, 5}, 1.0f, 10.0f);  // starts at x = 10
  style.signalCount = 2;
  style.blocks[0].signal = s.get();
  style.blocks[1].signal = late.get();
  style.blocks[1].style.drawChannel[0] = false;
  style.blocks[0].worldMin.Set(0, 0, 0);
  style.blocks[0].worldMax.Set(1, 4, 0);
  style.CalcScale();
  draw.DrawValuesAt(dc, style, 1.0);
  auto bars = dc.Of(DrawOp::kPolygon);
  ASSERT_EQ(bars.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(bars[k].points[0].x, 100 + 50 * k);
    EXPECT_EQ(bars[k].points[1].x - bars[k].points[0].x, 46);
  }
  // In this mode the values are shown without bars, so no polygon may appear.
  style.blocks[0].style.valueMode = 1;
  dc.Clear();
  draw.DrawValuesAt(dc, style, 1.0);
  EXPECT_TRUE(dc.Of(DrawOp::kPolygon).empty());
}

TEST_F(SignalDrawTest, ValueBarsSkipSignalsThatDoNotReachTheCursor) {
  auto a = make_series({1, 2, 3}, 1.0f, 5.0f);
  auto b = make_series({1, 2, 3});
  style.signalCount = 2;
  style.blocks[0].signal = a.get();
  style.blocks[1].signal = b.get();
  style.blocks[0].worldMax.Set(1, 4, 0);
  style.CalcScale();
  draw.DrawValuesAt(dc, style, 1.0);  // before the start of block 0's signal
  auto bars = dc.Of(DrawOp::kPolygon);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].points[0].x, 100);  // no gap left for the first signal
}

// An undefined value differs from a signal that misses the cursor: its slot stays reserved, so the
// remaining bar starts at 200 and not at 100.
TEST_F(SignalDrawTest, AnUndefinedValueGetsNoBarButKeepsItsPlace) {
  auto s = make_channels({{1, kUndefined}, {1, 2}});
  style.signalCount = 1;
  style.blocks[0].signal = s.get();
  style.blocks[0].worldMax.Set(1, 4, 0);
  style.CalcScale();
  draw.DrawValuesAt(dc, style, 1.0);
  auto bars = dc.Of(DrawOp::kPolygon);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].points[0].x, 100 + 96 + 4);  // the second of two bars (200 - 8) / 2 pixels wide
}

TEST_F(TitleTest, OverwritingTitlesStackInsideThePlot) {
  title().posV = 3;
  title().text = "t";
  draw.DrawTitle(dc, style, 0, false);
  EXPECT_EQ(title().rect.y, 100 + 2 - 5);
  style.signalCount = 2;
  style.blocks[1].style.titleText.posV = 3;
  style.blocks[1].style.titleText.text = "u";
  draw.DrawTitle(dc, style, 1, false);
  // The second title starts one line and 4 pixels below the first, at 113, and the plot keeps its
  // full height because these titles lie over it.
  EXPECT_EQ(style.blocks[1].style.titleText.rect.y, 100 + (12 + 4) + 2 - 5);
  EXPECT_EQ(style.plotRect.h, 100);
}

TEST_F(SignalDrawTest, ColourMapSelection) {
  // Style 25 is not accepted as a map number, and map 0 is in use afterwards.
  draw.SetStyle(25);
  EXPECT_EQ(draw.GetStyle(), 0);
  draw.SetStyle(5);
  EXPECT_EQ(draw.GetStyle(), 5);
  EXPECT_EQ(draw.GetRed()[0], 20);
}

TEST_F(SignalDrawTest, MultiLineTextSkipsEmptyLinesAndAligns) {
  // The result counts the lines drawn. The empty line takes no height either, so "cdef" lands at
  // 20 + 12 = 32. Alignment 1 sets each line against the right edge, less one pixel, at 8 pixels a
  // character.
  EXPECT_EQ(CTovCanvStyle::DrawMultiLineText(dc, 10, 20, 100, 40, "ab\r\n\r\ncdef", 1, 0), 2);
  auto t = dc.Of(DrawOp::kText);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].points[0], wxPoint(10 + 100 - 16 - 1, 20));
  EXPECT_EQ(t[1].points[0], wxPoint(10 + 100 - 32 - 1, 32));
  dc.Clear();
  EXPECT_EQ(CTovCanvStyle::DrawMultiLineText(dc, 10, 20, 100, 40, "ab\ncdef", 2, 90), 2);
  auto r = dc.Of(DrawOp::kRotatedText);
  ASSERT_EQ(r.size(), 2u);
  // At 90 degrees the text runs upwards from its start, so centring in the height of 40 starts it
  // half a text length below the middle: 20 + 20 + 8 = 48. Further lines move 12 pixels to the
  // right.
  EXPECT_EQ(r[0].points[0], wxPoint(10, 20 + 8 + 20));
  EXPECT_EQ(r[1].points[0], wxPoint(22, 20 + 16 + 20));
  dc.Clear();
  EXPECT_EQ(CTovCanvStyle::DrawMultiLineText(dc, 10, 20, 100, 40, "ab", 0, 270), 1);
  EXPECT_EQ(dc.Of(DrawOp::kRotatedText)[0].points[0], wxPoint(22, 17));
  // The longest line counts, without its line-end characters.
  EXPECT_EQ(CTovCanvStyle::TextColumns("ab\r\nlonger\n"), 6);
}

}  // namespace
