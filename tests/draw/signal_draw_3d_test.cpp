// The 3D curve drawer on a recording device context: the projection, lines
// over undefined points, symbol sizes, and contour signals with their level
// colours and the wrapped level legend.
#include <gtest/gtest.h>

#include <numbers>

#include "draw/canv_style.h"
#include "draw/contour_maps.h"
#include "draw/signal_draw_3d.h"
#include "draw_test_support.h"

namespace {

constexpr float U = kUndefined;
using Seg = std::pair<wxPoint, wxPoint>;

// The view from azimuth 0 and elevation 90 degrees at distance 25 onto a
// plot 100 pixels high: a point (0, y, z) lands on world (y, z), as the
// scale 100 / (4 * 25) is 1.
class Draw3DTest : public ::testing::Test {
 protected:
  void SetUp() override { init_headless_wx(); }
  void Show(std::unique_ptr<CTovSignal> s, int32_t type) {
    sig = std::move(s);
    sig->Type = type;
    ASSERT_TRUE(sig->Validate());
    show_alone(style, sig.get(), 0, 0, 10, 10);
    CTovSigBlock& b = style.blocks[0];
    CTovView3D& v = b.style.view3D;
    v.curveAzim = 0;
    v.curveElev = std::numbers::pi / 2;
    v.curveDist = 25;
  }
  CTovSigStyle& st() { return style.blocks[0].style; }
  std::unique_ptr<CTovSignal> sig;
  CTovCanvStyle style;
  RecordingDC dc;
  CTovSignalDraw3D draw;
};

TEST_F(Draw3DTest, TheCurveStartsAtTheFirstFullyDefinedPointAndJumpsOverGaps) {
  Show(make_channels({{0, 0, 0, 0, 0}, {U, 1, 2, 3, 4}, {1, 1, 3, U, 2}}), kSigPlot);
  draw.DrawSignal(dc, style, 0);
  EXPECT_EQ(dc.Segments(), (std::vector<Seg>{{{120, 189}, {140, 169}}, {{140, 169}, {180, 179}}}));
  // The perspective: a point nearer the eye (x = -Ry / 8 gives depth 0)
  // is not drawn at all.
  wxPoint p;
  EXPECT_FALSE(CTovSignalDraw3D::Project(style, 0, -0.5, 1, 0, &p));
  EXPECT_TRUE(CTovSignalDraw3D::Project(style, 0, 0.5, 2, 2, &p));
  // depth 25 + 200 * 0.5 / 4 = 50: half the scale.
  EXPECT_EQ(p, wxPoint(120, 189));
}

TEST_F(Draw3DTest, AFlatYChannelProjectsAsIfItsExtentWereOne) {
  Show(make_channels({{0, 0.5f}, {0, 0}, {1, 2}}), kSigPlot);
  wxPoint p;
  // Ry taken as 1: depth 25 + 200 * 0.5 = 125 for the second point.
  ASSERT_TRUE(CTovSignalDraw3D::Project(style, 0, 0.5, 0, 2, &p));
  EXPECT_EQ(p, wxPoint(100, 199 - 4));
  draw.DrawSignal(dc, style, 0);
  EXPECT_EQ(dc.Segments().size(), 1u);
}

TEST_F(Draw3DTest, SymbolSizesFollowTheLineTypeAndWidth) {
  Show(make_channels({{0}, {2}, {5}}), kSigPlot);  // pixel (140, 149)
  st().drawWidth[0] = 1;
  const struct {
    int lineType, pointType;
    DrawOp::Kind kind;
    size_t count;
    wxPoint first;
    int w;
  } cases[] = {
      {2, 1, DrawOp::kLine, 4, {138, 151}, 0},     // square of half size 2
      {1, 1, DrawOp::kLine, 4, {137, 152}, 0},     // size 3 with line-point
      {2, 2, DrawOp::kLine, 3, {138, 151}, 0},     // small triangle, apex on the point
      {2, 0, DrawOp::kPoint, 1, {140, 149}, 0},    // dot
      {1, 0, DrawOp::kEllipse, 1, {140, 149}, 3},  // 3 x 3 ellipse, corner on the point
  };
  for (const auto& c : cases) {
    st().lineType[0] = c.lineType;
    st().pointType[0] = c.pointType;
    dc.Clear();
    draw.DrawCurvePoints(dc, style, 0);
    const auto ops = dc.Of(c.kind);
    ASSERT_EQ(ops.size(), c.count) << c.lineType << " " << c.pointType;
    EXPECT_EQ(ops[0].points[0], c.first) << c.lineType << " " << c.pointType;
    if (c.kind == DrawOp::kEllipse) {
      EXPECT_EQ(ops[0].w, c.w);
    }
  }
  dc.Clear();
  st().lineType[0] = 2;
  st().pointType[0] = 2;
  draw.DrawCurvePoints(dc, style, 0);
  EXPECT_EQ(dc.Of(DrawOp::kLine)[0].points[1], wxPoint(140, 149));
  for (int type = 4; type <= 10; ++type) {
    st().lineType[0] = type;
    dc.Clear();
    draw.DrawSignal(dc, style, 0);
    EXPECT_TRUE(dc.Segments().empty() && dc.Of(DrawOp::kPoint).empty() && dc.Of(DrawOp::kEllipse).empty()) << type;
  }
}

// A contour signal of lines of three points each, at the levels 1, 2, ...
std::unique_ptr<CTovSignal> two_contours(int levels) {
  std::vector<float> x, y, z;
  for (int l = 0; l < levels; ++l)
    for (int k = 0; k < 3; ++k) {
      x.push_back(static_cast<float>(k + l));
      y.push_back(static_cast<float>(k));
      z.push_back(static_cast<float>(1 + l));
    }
  auto s = make_channels({x, y, z});
  auto* starts = new int32_t[static_cast<size_t>(levels) + 1];
  auto* codes = new uint8_t[static_cast<size_t>(levels) + 1]();
  for (int l = 0; l <= levels; ++l) starts[l] = 3 * l, codes[l] = 1;
  s->SetContours(starts, codes, static_cast<int16_t>(levels));
  return s;
}

TEST_F(Draw3DTest, ContourLinesTakeTheColourOfTheirLevel) {
  Show(two_contours(2), kSigContour);
  st().lineType[0] = 11;
  st().drawWidth[0] = 2;
  draw.SetStyle(3);
  draw.DrawSignal(dc, style, 0);
  const auto lines = dc.Of(DrawOp::kLines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points, (std::vector<wxPoint>{{100, 199}, {120, 189}, {140, 179}}));
  EXPECT_EQ(lines[0].pen, wxColour(draw.GetRed()[0], draw.GetGreen()[0], draw.GetBlue()[0]));
  EXPECT_EQ(lines[1].pen, wxColour(draw.GetRed()[31], draw.GetGreen()[31], draw.GetBlue()[31]));
  EXPECT_EQ(lines[1].penWidth, 2);
}

TEST_F(Draw3DTest, TheLevelLegendWrapsAndMovesThePlotDown) {
  Show(two_contours(3), kSigContour);
  st().lineType[0] = 11;
  st().titleText.show = false;
  style.plotRect.Set(100, 100, 60, 100);
  draw.DrawTitle(dc, style, 0, false);
  // Characters 8 x 12: "1" at 102, ", " at 110, "2" at 126, ", " at 134
  // (it stays at the end of the row), "3" wraps to the next row.
  std::vector<std::pair<std::string, wxPoint>> texts;
  for (const DrawOp& op : dc.Of(DrawOp::kText)) texts.emplace_back(op.text, op.points[0]);
  EXPECT_EQ(texts, (std::vector<std::pair<std::string, wxPoint>>{
                       {"1", {102, 102}}, {", ", {110, 102}}, {"2", {126, 102}}, {", ", {134, 102}}, {"3", {102, 116}}}));
  EXPECT_EQ(style.plotRect.y, 100 + 2 * 14 + 6);
  EXPECT_EQ(style.plotRect.h, 100 - 2 * 14 - 6);
  // The drawing pass and other line types leave the plot alone.
  const CTovRect before = style.plotRect;
  draw.DrawTitle(dc, style, 0, true);
  st().lineType[0] = 0;
  draw.DrawTitle(dc, style, 0, false);
  EXPECT_EQ(style.plotRect, before);
}

}  // namespace
