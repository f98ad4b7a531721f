// The 3D surface engine: mesh heights and projected vertices against an
// independent reference, the zoom window of a grid, the eye distance, the
// painter's order on meshes whose right order is known by hand, the drawing
// calls per colour mode, the frame box and the preview object.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "draw/canv_draw.h"
#include "draw/canv_style.h"
#include "draw/cell_outline.h"
#include "draw/contour_maps.h"
#include "draw/signal_draw_grid.h"
#include "draw/style_names.h"
#include "draw/surface_3d.h"
#include "draw/surface_raster.h"
#include "draw_test_support.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// A grid of ysize rows given row by row; x step 1, y step 1, origin 0.
std::unique_ptr<CTovSignal> make_grid(int32_t xsize, int32_t ysize, const std::vector<float>& v) {
  auto s = std::make_unique<CTovSignal>();
  float** rows = s->Grid.Alloc(xsize, ysize);
  for (int32_t r = 0; r < ysize; ++r)
    for (int32_t c = 0; c < xsize; ++c) rows[r][c] = v[static_cast<size_t>(r * xsize + c)];
  s->Grid.yscale = 1.0;
  s->Type = kSigGrid;
  s->Scale = 1.0f;
  return s;
}

// Block 0 shows the grid in the window (x0, y0)..(x1, y1), measured from its origin.
void show_grid(CTovCanvStyle& style, CTovSignal* s, double x0, double y0, double x1, double y1) {
  style.signalCount = 1;
  CTovSigBlock& b = style.blocks[0];
  b.signal = b.listed = s;
  b.style.from.Set(x0, y0, 0);
  b.style.to.Set(x1, y1, 0);
  b.style.lineType[0] = kGrid3D;
}

CTovView3D view_of(double az, double el, double tw, double dist, int32_t zScale, double xy, int32_t mode = 0) {
  CTovView3D v;
  v.azimuth = az * kDeg;
  v.elevation = el * kDeg;
  v.twist = tw * kDeg;
  v.distance = dist;
  v.zScale = zScale;
  v.xyScale = xy;
  v.drawStyle = mode;
  return v;
}

// The 4 x 3 grid of the reference computation.
const std::vector<float> kSmall = {0, 1, 2, 3, 1, 2, 4, 2, 0, 3, 1, 5};

class Surface3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    sig = make_grid(4, 3, kSmall);
    show_grid(style, sig.get(), 0, 0, 3, 2);
    engine.BuildMesh(style, 0);
    engine.SetViewport(10, 20, 200, 150);
  }
  std::unique_ptr<CTovSignal> sig;
  CTovCanvStyle style;
  CTovPlot3D engine;
};

TEST_F(Surface3DTest, HeightsAndProjectionEqualTheReference) {
  // Reference: numpy (float64) with the same mesh rule (height (v - min) *
  // (max(m, n) / 2) / (max - min) + 0.1), eye at 5 x the mesh radius moved by
  // the distance setting, E = Rz(twist) Rx(90 - elev) Rz(90 + azim), focal
  // (h / 2) / tan(12.5 deg), centre (x + w / 2 + 0.5, y + h / 2 + 0.5).
  const double heights[] = {0.1, 0.5, 0.9, 1.3, 0.5, 0.9, 1.7, 0.9, 0.1, 1.3, 0.5, 2.1};
  ASSERT_EQ(engine.VertexCount(), 12);
  for (int k = 0; k < 12; ++k) {
    const auto v = engine.Vertex(k);
    EXPECT_FLOAT_EQ(v[0], k % 4 + 1.0f) << k;
    EXPECT_FLOAT_EQ(v[1], k / 4 + 1.0f) << k;
    EXPECT_NEAR(v[2], heights[k], 1e-6) << k;
  }
  EXPECT_NEAR(engine.BaseDistance(), 10.828203913853859, 1e-5);
  const struct {
    CTovView3D view;
    double eye;
    double screen[12][2];
  } cases[] = {
      {view_of(230, 15, 0, 50, 10, 1.0), 10.828203913853859,
       {{85.0463, 97.8184}, {110.5000, 80.2284}, {133.6055, 64.2611}, {154.6735, 49.7019},
        {66.4421, 79.3988}, {91.3158, 63.6371}, {114.0491, 37.7187}, {134.4210, 57.8330},
        {50.9811, 86.0204}, {74.1712, 48.8098}, {96.7684, 67.8570}, {116.9120, 23.7702}}},
      {view_of(30, 45, 10, 60, 15, 1.2), 16.24230587078079,
       {{125.2767, 80.9832}, {112.4829, 84.2547}, {97.6511, 88.0472}, {80.2521, 92.4962},
        {140.7171, 79.9512}, {128.5132, 83.2971}, {116.2419, 76.4094}, {94.5527, 112.9398},
        {152.0636, 97.0303}, {146.1290, 82.2448}, {125.5228, 116.5081}, {116.6044, 91.0704}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eye);
    engine.SetView(c.view);
    engine.PrepareView();
    EXPECT_NEAR(engine.EyeDistance(), c.eye, 1e-4);
    for (int k = 0; k < 12; ++k) {
      const auto v = engine.Vertex(k);
      double x, y;
      engine.Project(v[0], v[1], v[2], &x, &y);
      EXPECT_NEAR(x, c.screen[k][0], 2e-3) << k;
      EXPECT_NEAR(y, c.screen[k][1], 2e-3) << k;
    }
  }
}

TEST_F(Surface3DTest, ZoomWindowIsClampedToTheGrid) {
  auto big = make_grid(6, 5, std::vector<float>(30, 0.0f));
  for (int k = 0; k < 30; ++k) big->Grid.rows[k / 6][k % 6] = static_cast<float>(k);
  const struct {
    double x0, y0, x1, y1;
    std::array<int32_t, 4> window;  // first column, columns, first row, rows
  } cases[] = {
      {0, 0, 5, 4, {0, 6, 0, 5}},     // the whole grid
      {1, 1, 3, 2, {1, 3, 1, 2}},     // inside
      {-2, 0, 2, 4, {0, 5, 0, 5}},    // left of the grid: from column 0, 4 / 1 + 1 columns
      {2, 0, 20, 4, {2, 4, 0, 5}},    // wider than the grid: cut to it
      {9, 7, 12, 9, {0, 6, 0, 5}},    // beyond the last column and row: all of them
      {2, 3, 2, 3, {2, 1, 3, 1}},     // one cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x0);
    CTovPlot3D e;
    show_grid(style, big.get(), c.x0, c.y0, c.x1, c.y1);
    e.BuildMesh(style, 0);
    EXPECT_EQ(e.Window(), c.window);
    const int32_t m = c.window[1], n = c.window[3];
    EXPECT_EQ(e.VertexCount(), m * n);
    EXPECT_EQ(e.EdgeCount(), n * (m - 1) + (n - 1) * m);
    EXPECT_EQ(e.FaceCount(), (m - 1) * (n - 1));
  }
}

TEST_F(Surface3DTest, MeshIsKeptWhileTheWindowStaysAndRebuiltWhenItChanges) {
  const float before = engine.Vertex(11)[2];
  sig->Grid.rows[2][3] = 0.0f;  // the highest cell lowered
  engine.BuildMesh(style, 0);
  EXPECT_FLOAT_EQ(engine.Vertex(11)[2], before);
  show_grid(style, sig.get(), 0, 0, 3, 1);
  engine.BuildMesh(style, 0);
  EXPECT_EQ(engine.Rows(), 2);
  // The new top is 4 (row 1, column 2); its height is max(4, 2) / 2 + 0.1.
  EXPECT_NEAR(engine.Vertex(6)[2], 2.1, 1e-6);
}

TEST_F(Surface3DTest, FlatWindowLiesAtTheBottom) {
  auto flat = make_grid(3, 3, std::vector<float>(9, 7.0f));
  show_grid(style, flat.get(), 0, 0, 2, 2);
  CTovPlot3D e;
  e.BuildMesh(style, 0);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(e.Vertex(k)[2], 0.1, 1e-4) << k;
  EXPECT_NEAR(e.ZTop(), 0.1, 1e-4);
}

TEST_F(Surface3DTest, EyeNeverReachesTheViewPlane) {
  // Distance 50 is the base distance; 40 half way to the mesh; 30 and below
  // would put the eye at or behind the view plane: it stops short of the box.
  const struct {
    double distance;
    double eye;  // 0: clamped
  } cases[] = {{50, 10.828203913853859}, {70, 21.656407827707718}, {30, 0}, {10, 0}, {0, 0}};
  double x0 = 0, x3 = 0, y0 = 0, y3 = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    engine.SetView(view_of(230, 15, 0, c.distance, 10, 1.0));
    engine.PrepareView();
    if (c.eye > 0) {
      EXPECT_NEAR(engine.EyeDistance(), c.eye, 1e-4);
    } else {
      // The box with its margins and the floor reach about 5 from the centre.
      EXPECT_GT(engine.EyeDistance(), 5.0);
      EXPECT_LT(engine.EyeDistance(), 10.828203913853859);
    }
    // The picture is not flipped: vertex 0 stays left of and below vertex 3.
    const auto a = engine.Vertex(0), b = engine.Vertex(3);
    engine.Project(a[0], a[1], a[2], &x0, &y0);
    engine.Project(b[0], b[1], b[2], &x3, &y3);
    EXPECT_TRUE(std::isfinite(x0) && std::isfinite(y0));
    EXPECT_LT(x0, x3);
    EXPECT_GT(y0, y3);
  }
}

TEST_F(Surface3DTest, PainterDrawsFacesFarToNear) {
  // A strip of 10 faces, columns 1..11, all at one height. In the projection
  // frame face c has its centre at x = c - 3.5 (the mesh is centred on
  // column 5), the eye at x = 5 r cos(elevation) cos(azimuth), r = 5.0249
  // the mesh radius (sqrt(5^2 + 0.5^2)).
  auto strip = make_grid(11, 2, std::vector<float>(22, 1.0f));
  show_grid(style, strip.get(), 0, 0, 10, 1);
  CTovPlot3D e;
  e.BuildMesh(style, 0);
  e.SetViewport(0, 0, 400, 300);
  const struct {
    double az, el;
    std::vector<int32_t> order;
  } cases[] = {
      {0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},    // eye far out on +x
      {180, 0, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},  // eye far out on -x
      // Eye at x = 25.124 cos 80 = 4.363: the faces by |c - 7.863|.
      {0, 80, {0, 1, 2, 3, 4, 5, 6, 9, 7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.el);
    e.SetView(view_of(c.az, c.el, 0, 50, 10, 1.0, 1));
    RecordingDC dc;
    e.Render(dc, nullptr);
    EXPECT_EQ(e.DrawOrder(), c.order);
    EXPECT_EQ(dc.Of(DrawOp::kPolygon).size(), 10u);
  }
}

TEST_F(Surface3DTest, EachColourModeDrawsItsCalls) {
  // 4 x 3 vertices: 17 edges, 6 faces. The colour indices of the vertex
  // heights on 0.1..2.1 are 0 6 12 18 / 6 12 24 12 / 0 18 6 31, so the
  // smooth mode cuts the faces into 7x7, 13x13, 13x13, 19x7, 13x19 and
  // 26x20 cells: 1287 in all.
  const uint8_t *r, *g, *b;
  contour_colour_map(0, &r, &g, &b);
  const struct {
    int32_t mode;
    size_t lines, polygons;
  } cases[] = {{0, 17, 0}, {1, 0, 6}, {2, 0, 6}, {3, 0, 1287}};
  engine.SetViewport(0, 0, 600, 400);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    engine.SetView(view_of(230, 15, 0, 50, 10, 1.0, c.mode));
    RecordingDC dc;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    engine.Render(dc, &style);
    EXPECT_EQ(dc.Of(DrawOp::kLine).size(), c.lines);
    const auto polygons = dc.Of(DrawOp::kPolygon);
    EXPECT_EQ(polygons.size(), c.polygons);
    if (c.mode == 1) {
      for (const DrawOp& p : polygons) EXPECT_EQ(p.brush, *wxWHITE);
    }
    if (c.mode == 2) {
      // Each face in the colour of its highest corner: 12, 24, 24, 18, 24, 31.
      std::multiset<uint32_t> want, got;
      for (int i : {12, 24, 24, 18, 24, 31}) want.insert(wxColour(r[i], g[i], b[i]).GetRGB());
      for (const DrawOp& p : polygons) got.insert(p.brush.GetRGB());
      EXPECT_EQ(got, want);
    }
  }
}

TEST_F(Surface3DTest, OneCellWindowDrawsNoSurface) {
  show_grid(style, sig.get(), 1, 1, 1, 1);
  CTovPlot3D e;
  e.BuildMesh(style, 0);
  EXPECT_EQ(e.VertexCount(), 1);
  EXPECT_EQ(e.EdgeCount(), 0);
  EXPECT_EQ(e.FaceCount(), 0);
  e.SetViewport(0, 0, 200, 200);
  for (int mode = 0; mode < 4; ++mode) {
    e.SetView(view_of(230, 15, 0, 50, 10, 1.0, mode));
    RecordingDC dc;
    e.Render(dc, nullptr);
    EXPECT_TRUE(dc.ops().empty());
  }
}

TEST_F(Surface3DTest, ZScaleAtOrBelowZeroIsATenth) {
  // The z scale multiplies the heights in the projection frame; 0 and -3
  // behave as 1 (one tenth): the same picture.
  auto picture = [&](int32_t z) {
    engine.SetView(view_of(230, 15, 0, 50, z, 1.0));
    engine.PrepareView();
    const auto v = engine.Vertex(11);
    double x, y;
    engine.Project(v[0], v[1], v[2], &x, &y);
    return std::pair(x, y);
  };
  EXPECT_EQ(picture(0), picture(1));
  EXPECT_EQ(picture(-3), picture(1));
  EXPECT_NE(picture(0), picture(10));
}

TEST_F(Surface3DTest, PreviewObjectIsAWireFrameWithItsTriad) {
  CTovPlot3D e;
  e.BuildDemo();
  EXPECT_EQ(e.VertexCount(), 16);
  EXPECT_EQ(e.EdgeCount(), 24);
  e.SetViewport(1, 1, 88, 88);
  e.SetView(view_of(230, 15, 0, 50, 10, 1.0, 2));  // a surface style still draws lines
  EXPECT_EQ(e.ColourMode(), 0);
  RecordingDC dc;
  e.DrawTriad(dc);
  // Per axis the shaft and the three sides of its arrow head.
  EXPECT_EQ(dc.Of(DrawOp::kLine).size(), 12u);
  dc.Clear();
  e.Render(dc, nullptr);
  const auto lines = dc.Of(DrawOp::kLine);
  EXPECT_EQ(lines.size(), 24u);
  for (const DrawOp& l : lines)
    for (const wxPoint& p : l.points) {
      EXPECT_GE(p.x, 1);
      EXPECT_LE(p.x, 88);
      EXPECT_GE(p.y, 1);
      EXPECT_LE(p.y, 88);
    }
}

TEST_F(Surface3DTest, BoxIsEdgesOrThreeShadedWallsAndLeavesTheStyleAlone) {
  CTovSigStyle& st = style.blocks[0].style;
  st.gridX = true;
  st.frame = false;
  const double ticks[9] = {0, 3, 1, 0, 2, 1, 0, 5, 1};
  engine.SetViewport(0, 0, 400, 300);
  const struct {
    int32_t area;
    size_t walls;
  } cases[] = {{126, 0}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    st.bgColour = 126;
    st.bgColourArea = c.area;
    engine.SetView(view_of(230, 15, 0, 50, 10, 1.0, 2));
    RecordingDC dc;
    engine.RenderBox(dc, ticks, style);
    const auto walls = dc.Of(DrawOp::kPolygon);
    ASSERT_EQ(walls.size(), c.walls);
    if (c.walls == 3) {
      // Each component lowered by 30 and 60, unless that would go below 0.
      const wxColour w = CTovSigStyle::GetColour(3);
      auto down = [](int v, int by) { return v >= by ? v - by : v; };
      EXPECT_EQ(walls[0].brush, w);
      EXPECT_EQ(walls[1].brush, wxColour(down(w.Red(), 30), down(w.Green(), 30), down(w.Blue(), 30)));
      EXPECT_EQ(walls[2].brush, wxColour(down(w.Red(), 60), down(w.Green(), 60), down(w.Blue(), 60)));
    }
    EXPECT_FALSE(st.frame);
    EXPECT_FALSE(dc.Texts().empty());
  }
}

TEST_F(Surface3DTest, ContourFloorTakesThePointsOnTheWindowBorder) {
  // A contour signal of one line of four points; the window is x 0..3, y 0..2:
  // (3, 2) lies on its corner, (3.5, 1) outside.
  CTovSignal contour;
  std::vector<std::vector<float>> ch = {{0, 1.5f, 3, 3.5f}, {0, 1, 2, 1}, {2, 2, 2, 2}};
  auto pts = make_channels(ch);
  pts->Type = kSigContour;
  ASSERT_TRUE(pts->NewContours(1));
  style.blocks[0].signal = pts.get();
  style.blocks[0].style.view3D.contour = true;
  // The mesh stays; the block's new contour signal becomes the floor.
  engine.BuildMesh(style, 0);
  ASSERT_EQ(engine.OverlayCount(), 1);
  engine.SetView(view_of(230, 15, 0, 50, 10, 1.0, 0));
  RecordingDC dc;
  engine.Render(dc, &style);
  // 17 mesh edges and the floor's two segments between its three used points.
  EXPECT_EQ(dc.Of(DrawOp::kLine).size(), 19u);
}

TEST_F(Surface3DTest, RasterisedSurfaceMatchesThePolygonPicture) {
  // The same mesh drawn face by face and through the image: nearly every
  // pixel agrees (edges may differ by the rounding of one pixel).
  auto wave = make_grid(30, 20, std::vector<float>(600, 0.0f));
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 30; ++c) wave->Grid.rows[r][c] = static_cast<float>(std::sin(c / 4.0) * std::cos(r / 5.0));
  show_grid(style, wave.get(), 0, 0, 29, 19);
  for (int mode : {0, 2, 3}) {
    SCOPED_TRACE(mode);
    wxImage images[2];
    for (int k = 0; k < 2; ++k) {
      CTovPlot3D e;
      e.BuildMesh(style, 0);
      e.SetViewport(0, 0, 300, 200);
      e.SetView(view_of(230, 30, 0, 50, 10, 1.0, mode));
      e.SetRasterLimit(k == 0 ? 1 << 30 : 0);
      images[k] = wxImage(300, 200);
      images[k].SetRGB(wxRect(0, 0, 300, 200), 255, 255, 255);
      CTovImageDC idc(images[k]);
      ASSERT_TRUE(idc.IsOk());
      idc.dc().SetPen(*wxBLACK_PEN);
      idc.dc().SetBrush(*wxWHITE_BRUSH);
      e.Render(idc.dc(), &style);
    }
    int same = 0, drawn = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) {
        const bool white = images[0].GetRed(x, y) == 255 && images[0].GetGreen(x, y) == 255 && images[0].GetBlue(x, y) == 255;
        if (white) continue;
        ++drawn;
        same += images[0].GetRed(x, y) == images[1].GetRed(x, y) && images[0].GetGreen(x, y) == images[1].GetGreen(x, y) &&
                images[0].GetBlue(x, y) == images[1].GetBlue(x, y);
      }
    EXPECT_GT(drawn, 2000);
    EXPECT_GT(same, drawn * 8 / 10) << same << " of " << drawn;
  }
}

}  // namespace

namespace {

TEST_F(Surface3DTest, FromBelowTheXAndYAxesAreDrawnAgainOverTheSurface) {
  // Tick labels: x "0" "1" "2"; y "0.0" "1.0"; z (y's format) "0.0" "2.5".
  const double ticks[9] = {0, 3, 1, 0, 2, 1, 0, 5, 2.5};
  style.blocks[0].style.formatX = "%g";
  style.blocks[0].style.formatY = "%3.1f";
  engine.SetViewport(0, 0, 400, 300);
  const struct {
    double elevation;
    bool again;
  } cases[] = {{30, false}, {-30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elevation);
    engine.SetView(view_of(230, c.elevation, 0, 50, 10, 1.0, 2));
    RecordingDC dc;
    engine.RenderBox(dc, ticks, style);
    const std::vector<std::string> box = dc.Texts();
    EXPECT_EQ(std::count(box.begin(), box.end(), "1"), 1);
    EXPECT_EQ(std::count(box.begin(), box.end(), "1.0"), 1);
    EXPECT_EQ(std::count(box.begin(), box.end(), "2.5"), 1);
    dc.Clear();
    engine.Render(dc, &style);
    const std::vector<std::string> after = dc.Texts();
    EXPECT_EQ(std::count(after.begin(), after.end(), "1"), c.again ? 1 : 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), "1.0"), c.again ? 1 : 0);
    EXPECT_EQ(dc.Of(DrawOp::kPolygon).size(), 6u);
  }
}

}  // namespace

namespace {

TEST_F(Surface3DTest, DegenerateGridsDrawWithoutFault) {
  // One row, one column, undefined and infinite cells: every mode draws
  // (or skips) without a fault; a single row has only its row edges.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    int32_t xsize, ysize;
    std::vector<float> cells;
    int32_t edges;
  } cases[] = {
      {5, 1, {1, 2, 3, 4, 5}, 4},
      {1, 4, {1, 2, 3, 4}, 3},
      {3, 2, {1, kUndefined, 3, 4, 5, 6}, 7},
      {3, 2, {1, nan, 3, 4, inf, 6}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xsize * 10 + c.ysize);
    auto g = make_grid(c.xsize, c.ysize, c.cells);
    show_grid(style, g.get(), 0, 0, c.xsize - 1, c.ysize - 1);
    CTovPlot3D e;
    e.BuildMesh(style, 0);
    EXPECT_EQ(e.EdgeCount(), c.edges);
    e.SetViewport(0, 0, 300, 200);
    const double ticks[9] = {0, 4, 1, 0, 3, 1, 0, 5, 1};
    for (int mode = 0; mode < 4; ++mode) {
      e.SetView(view_of(230, 15, 0, 50, 10, 1.0, mode));
      RecordingDC dc;
      e.RenderBox(dc, ticks, style);
      e.Render(dc, &style);
      for (const DrawOp& op : dc.ops())
        for (const wxPoint& p : op.points) EXPECT_LE(std::abs(p.x), 1 << 30);
    }
  }
}

}  // namespace

namespace {

TEST_F(Surface3DTest, CanvasBuildsTheMeshPerWorldWindowAndPansByFourPixels) {
  auto wave = make_grid(8, 6, std::vector<float>(48, 0.0f));
  for (int k = 0; k < 48; ++k) wave->Grid.rows[k / 8][k % 8] = static_cast<float>((k % 8) * (k / 8));
  CTovCanvDraw canvas(400, 300, false);
  canvas.SetSignal(wave.get());
  CTovSigBlock& b = canvas.Style().blocks[0];
  b.style.lineType[0] = kGrid3D;
  canvas.RefreshCanvas();
  auto* drawer = dynamic_cast<CTovSignalDrawGrid*>(b.signalDraw.get());
  ASSERT_NE(drawer, nullptr);
  CTovPlot3D& e = drawer->Engine();
  EXPECT_EQ(e.Window(), (std::array<int32_t, 4>{0, 8, 0, 6}));
  double x0, y0, x1, y1;
  e.Project(4, 3, 1, &x0, &y0);
  // Each step of the vertical offset moves the picture by 4 pixels.
  b.style.view3D.panY = 5;
  canvas.RefreshCanvas();
  e.Project(4, 3, 1, &x1, &y1);
  EXPECT_NEAR(x1, x0, 1e-4);
  EXPECT_NEAR(y1 - y0, 20.0, 1e-4);
  // A zoomed world window gets its own mesh.
  b.style.from.Set(2, 1, 0);
  b.style.to.Set(5, 4, 0);
  canvas.RefreshCanvas();
  EXPECT_EQ(e.Window(), (std::array<int32_t, 4>{2, 4, 1, 4}));
}

}  // namespace

namespace {

// The pixels of an image in a colour.
int pixels_of(const wxImage& img, const wxColour& c) {
  int n = 0;
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x)
      n += img.GetRed(x, y) == c.Red() && img.GetGreen(x, y) == c.Green() && img.GetBlue(x, y) == c.Blue();
  return n;
}

TEST_F(Surface3DTest, FacesTooSmallForAnOutlineShowTheirColour) {
  // A bump of n x n values on 600 x 400 pixels in the surface-grid mode,
  // drawn face by face and through the image: a dense grid shows colours,
  // not the black of its outlines; a coarse one keeps its outlines.
  const struct {
    int32_t n;
    bool dense;
  } cases[] = {{300, true}, {12, false}};
  for (const auto& c : cases) {
    auto bump = make_grid(c.n, c.n, std::vector<float>(static_cast<size_t>(c.n) * c.n, 0.0f));
    for (int r = 0; r < c.n; ++r)
      for (int k = 0; k < c.n; ++k) {
        const double x = 4.0 * k / c.n - 2, y = 4.0 * r / c.n - 2;
        bump->Grid.rows[r][k] = static_cast<float>(std::exp(-(x * x + y * y)));
      }
    show_grid(style, bump.get(), 0, 0, c.n - 1, c.n - 1);
    for (int limit : {1 << 30, 0}) {
      SCOPED_TRACE(testing::Message() << c.n << (limit ? " face by face" : " rasterised"));
      CTovPlot3D e;
      e.BuildMesh(style, 0);
      e.SetViewport(0, 0, 600, 400);
      e.SetView(view_of(230, 30, 0, 50, 10, 1.0, 2));
      e.SetRasterLimit(limit);
      wxImage img(600, 400);
      img.SetRGB(wxRect(0, 0, 600, 400), 255, 255, 255);
      {
        CTovImageDC idc(img);
        ASSERT_TRUE(idc.IsOk());
        idc.dc().SetPen(*wxBLACK_PEN);
        idc.dc().SetBrush(*wxWHITE_BRUSH);
        e.Render(idc.dc(), &style);
      }
      const int drawn = 600 * 400 - pixels_of(img, *wxWHITE);
      const int black = pixels_of(img, *wxBLACK);
      ASSERT_GT(drawn, 20000);
      if (c.dense) {
        EXPECT_LT(black, drawn / 50) << black << " of " << drawn;
        // The top of the bump and the plain around it in their colours.
        const uint8_t *r, *g, *b;
        contour_colour_map(0, &r, &g, &b);
        int top = 0;
        for (int k = 24; k < 32; ++k) top += pixels_of(img, wxColour(r[k], g[k], b[k]));
        EXPECT_GT(top, 200);
        EXPECT_GT(pixels_of(img, wxColour(r[0], g[0], b[0])), 1000);
      } else {
        EXPECT_GT(black, 1000);
      }
    }
  }
}

TEST_F(Surface3DTest, DenseWireFramesAndHiddenLinesKeepTheirLinesApart) {
  // A bump of n x n values on 600 x 400 pixels as a wire frame and with
  // hidden lines: a dense mesh keeps every so many grid lines, so the
  // picture is not the pen's colour; a coarse one draws every line.
  const struct {
    int32_t n;
    bool dense;
  } cases[] = {{300, true}, {12, false}};
  for (const auto& c : cases) {
    auto bump = make_grid(c.n, c.n, std::vector<float>(static_cast<size_t>(c.n) * c.n, 0.0f));
    for (int r = 0; r < c.n; ++r)
      for (int k = 0; k < c.n; ++k) {
        const double x = 4.0 * k / c.n - 2, y = 4.0 * r / c.n - 2;
        bump->Grid.rows[r][k] = static_cast<float>(std::exp(-(x * x + y * y)));
      }
    show_grid(style, bump.get(), 0, 0, c.n - 1, c.n - 1);
    for (int mode : {0, 1}) {
      for (int limit : {1 << 30, 0}) {
        SCOPED_TRACE(testing::Message() << c.n << " mode " << mode << (limit ? " face by face" : " rasterised"));
        CTovPlot3D e;
        e.BuildMesh(style, 0);
        e.SetViewport(0, 0, 600, 400);
        e.SetView(view_of(230, 30, 0, 50, 10, 1.0, mode));
        e.SetRasterLimit(limit);
        wxImage img(600, 400);
        img.SetRGB(wxRect(0, 0, 600, 400), 255, 255, 255);
        {
          CTovImageDC idc(img);
          ASSERT_TRUE(idc.IsOk());
          idc.dc().SetPen(*wxBLACK_PEN);
          idc.dc().SetBrush(*wxWHITE_BRUSH);
          e.Render(idc.dc(), &style);
        }
        // The silhouette of the surface: its bounding rows per column.
        int black = 0, inside = 0;
        for (int x = 0; x < 600; ++x) {
          int top = -1, bottom = -1;
          for (int y = 0; y < 400; ++y)
            if (img.GetRed(x, y) != 255 || img.GetGreen(x, y) != 255 || img.GetBlue(x, y) != 255) {
              if (top < 0) top = y;
              bottom = y;
            }
          if (top < 0) continue;
          inside += bottom - top + 1;
          for (int y = top; y <= bottom; ++y) black += img.GetRed(x, y) == 0 && img.GetGreen(x, y) == 0 && img.GetBlue(x, y) == 0;
        }
        ASSERT_GT(inside, 20000);
        if (c.dense) {
          EXPECT_LT(black, inside / 2) << black << " of " << inside;
          EXPECT_GT(black, inside / 20) << black << " of " << inside;  // the kept lines
        } else {
          EXPECT_GT(black, 1000);
        }
      }
    }
    if (!c.dense) {
      // A coarse mesh draws all its edges: 12 x 12 vertices, 264 edges.
      RecordingDC rec;
      rec.SetPen(*wxBLACK_PEN);
      CTovPlot3D e;
      e.BuildMesh(style, 0);
      e.SetViewport(0, 0, 600, 400);
      e.SetView(view_of(230, 30, 0, 50, 10, 1.0, 0));
      e.Render(rec, &style);
      EXPECT_EQ(rec.Of(DrawOp::kLine).size(), 264u);
    }
  }
}

TEST_F(Surface3DTest, UndefinedCellsAreGapsOfTheSurface) {
  // Values 0..8 on 20 x 20 cells with a block of 5 columns x 10 rows
  // undefined (columns 5..9, rows 5..14).
  std::vector<float> v(400);
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c)
      v[static_cast<size_t>(r * 20 + c)] = c >= 5 && c <= 9 && r >= 5 && r <= 14 ? kUndefined : 8.0f * (r + c) / 38;
  auto g = make_grid(20, 20, v);
  show_grid(style, g.get(), 0, 0, 19, 19);
  CTovPlot3D e;
  e.BuildMesh(style, 0);
  e.SetViewport(0, 0, 600, 400);
  // The heights run over the defined values: the top is value 8 at a corner.
  EXPECT_FLOAT_EQ(e.Vertex(399)[2], static_cast<float>(e.ZTop()));
  EXPECT_LT(e.ZTop(), 20.0);
  // Faces at an undefined corner: 6 x 11 of 361; edges at one: 115 of 760.
  const struct {
    int32_t mode;
    size_t lines, polygons;
  } cases[] = {{0, 645, 0}, {2, 0, 295}};
  const uint8_t *r, *gr, *b;
  contour_colour_map(0, &r, &gr, &b);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    e.SetView(view_of(230, 30, 0, 50, 10, 1.0, c.mode));
    RecordingDC dc;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    e.Render(dc, &style);
    EXPECT_EQ(dc.Of(DrawOp::kLine).size(), c.lines);
    const auto polygons = dc.Of(DrawOp::kPolygon);
    EXPECT_EQ(polygons.size(), c.polygons);
    if (c.mode == 2) {
      std::set<uint32_t> colours;
      for (const DrawOp& p : polygons) colours.insert(p.brush.GetRGB());
      EXPECT_GT(colours.size(), 20u);  // the values spread over the colour map
      EXPECT_EQ(colours.count(wxColour(r[31], gr[31], b[31]).GetRGB()), 1u);
    }
  }
}

TEST_F(Surface3DTest, BoxLabelsCountFromTheGridOriginAfterTheFormChanged) {
  // A grid opened as contour lines and then shown as a surface (as a
  // picture of a batch run or a settings text asks): the x labels run over
  // the grid's own x values.
  const struct {
    float x0, y0;
    const char* first;
    const char* last;
  } cases[] = {{-2.0f, -1.5f, "-2", "2"}, {10.0f, 0.0f, "10", "14"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x0);
    auto g = make_grid(9, 7, std::vector<float>(63, 0.0f));
    for (int k = 0; k < 63; ++k) g->Grid.rows[k / 9][k % 9] = static_cast<float>((k % 9) + (k / 9));
    g->Shift = c.x0;
    g->Scale = 0.5f;
    g->Grid.yshift = c.y0;
    g->Grid.yscale = 0.5;
    CTovCanvDraw canvas(600, 500, false);
    ASSERT_TRUE(canvas.SetSignal(g.get()));
    canvas.Style().blocks[0].style.lineType[0] = kGrid3D;
    canvas.RefreshCanvas();
    RecordingDC dc;
    canvas.Draw(dc, false);
    const std::vector<std::string> texts = dc.Texts();
    const std::set<std::string> shown(texts.begin(), texts.end());
    EXPECT_EQ(shown.count(c.first), 1u);
    EXPECT_EQ(shown.count(c.last), 1u);
  }
}

}  // namespace

namespace {

// The picture of the rasteriser: on white, the image it drew.
template <class Draw>
wxImage raster_picture(int w, int h, Draw draw) {
  wxImage img(w, h);
  img.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
  CTovSurfaceRaster raster(0, 0, w, h);
  draw(raster);
  CTovImageDC idc(img);
  if (idc.IsOk()) raster.DrawOn(idc.dc());
  return img;
}

TEST(SurfaceRaster, SmallQuadsCoverThePixelsOfTheirFillAndOutline) {
  // Quadrilaterals with corners a few pixels apart (in one column, one row,
  // two by two pixels, and wider), against the plain rule: a pixel whose
  // centre lies inside (odd-even, integer corners) takes the fill, and the
  // Bresenham walk of each side takes the outline colour over it.
  init_headless_wx();
  uint32_t seed = 99;
  auto next = [&](double span) {
    seed = seed * 1664525u + 1013904223u;
    return span * static_cast<double>(seed >> 8) / 16777216.0;
  };
  const CTovSurfaceRaster::Rgb fill(200, 40, 40), outline(20, 20, 180);
  int checked = 0;
  for (int q = 0; q < 600; ++q) {
    // Corners within 1, 2, 3 or 5 pixels, some in a single column or row.
    const double span = std::array<double, 4>{1.99, 2.99, 3.99, 5.99}[static_cast<size_t>(q % 4)];
    CTovSurfaceRaster::Point p[4];
    for (auto& c : p) c = {static_cast<float>(2 + next(span)), static_cast<float>(2 + next(span))};
    if (q % 7 == 0)
      for (auto& c : p) c.x = 3.5f;
    if (q % 11 == 0)
      for (auto& c : p) c.y = 4.25f;
    const wxImage img = raster_picture(12, 12, [&](CTovSurfaceRaster& r) { r.Quad(p, fill, outline); });
    int ix[4], iy[4];
    for (int k = 0; k < 4; ++k) ix[k] = static_cast<int>(p[k].x), iy[k] = static_cast<int>(p[k].y);
    std::set<std::pair<int, int>> line;
    for (int k = 0; k < 4; ++k) {
      int x = ix[k], y = iy[k];
      const int x2 = ix[(k + 1) % 4], y2 = iy[(k + 1) % 4];
      const int dx = std::abs(x2 - x), dy = -std::abs(y2 - y), sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
      int err = dx + dy;
      for (;;) {
        line.insert({x, y});
        if (x == x2 && y == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
      }
    }
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        // Crossings of the row through the pixel centre, left of it.
        int left = 0;
        bool onCrossing = false;
        for (int k = 0; k < 4; ++k) {
          const double ax = ix[k], ay = iy[k], bx = ix[(k + 1) % 4], by = iy[(k + 1) % 4];
          const double cy = y + 0.5;
          if ((ay <= cy) == (by <= cy)) continue;
          const double xs = ax + (cy - ay) * (bx - ax) / (by - ay);
          // A pixel is filled from ceil(xs - 0.5): its centre at or right of xs.
          left += xs <= x + 0.5;
          onCrossing = onCrossing || xs == x + 0.5;
        }
        (void)onCrossing;
        wxColour want = *wxWHITE;
        if (left % 2 == 1) want = wxColour(fill.r, fill.g, fill.b);
        if (line.count({x, y})) want = wxColour(outline.r, outline.g, outline.b);
        const wxColour got(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
        EXPECT_EQ(got, want) << "quad " << q << " pixel " << x << "," << y;
        ++checked;
      }
  }
  EXPECT_EQ(checked, 600 * 144);
}

TEST(SurfaceRaster, StrokedQuadsAreThePolygonsOfAOnePixelPen) {
  // Cells of profile pictures, one to four pixels wide and up to twenty
  // high, as a polygon call draws them without antialiasing with a
  // one-pixel pen of the fill colour: the same pixels but for one or two on
  // an edge now and then; a little more where the cell's two profiles
  // cross inside it.
  init_headless_wx();
  uint32_t seed = 3;
  auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  long drawn[2] = {0, 0}, differ[2] = {0, 0}, quads[2] = {0, 0};
  int worstSimple = 0;
  for (int t = 0; t < 3000; ++t) {
    const int w = 1 + next(4);
    const wxPoint q[4] = {{10, 5 + next(20)}, {10 + w, 5 + next(20)}, {10 + w, 5 + next(20)}, {10, 5 + next(20)}};
    const int crossing = (q[0].y < q[3].y) != (q[1].y < q[2].y) && q[0].y != q[3].y && q[1].y != q[2].y;
    wxImage polygon(30, 30);
    polygon.SetRGB(wxRect(0, 0, 30, 30), 255, 255, 255);
    {
      CTovImageDC idc(polygon);
      ASSERT_TRUE(idc.IsOk());
      idc.dc().SetPen(wxPen(wxColour(200, 0, 0), 1));
      idc.dc().SetBrush(wxBrush(wxColour(200, 0, 0)));
      idc.dc().DrawPolygon(4, q, 0, 0, wxODDEVEN_RULE);
    }
    const wxImage raster = raster_picture(30, 30, [&](CTovSurfaceRaster& r) {
      CTovSurfaceRaster::Point p[4];
      for (int k = 0; k < 4; ++k) p[k] = {static_cast<float>(q[k].x), static_cast<float>(q[k].y)};
      r.StrokedQuad(p, CTovSurfaceRaster::Rgb(200, 0, 0));
    });
    int d = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const bool a = polygon.GetGreen(x, y) == 0, b = raster.GetGreen(x, y) == 0;
        drawn[crossing] += a;
        d += a != b;
      }
    differ[crossing] += d;
    ++quads[crossing];
    if (!crossing) worstSimple = std::max(worstSimple, d);
  }
  ASSERT_GT(quads[0], 1000);
  ASSERT_GT(quads[1], 1000);
  EXPECT_LE(worstSimple, 2);
  EXPECT_LT(differ[0], drawn[0] / 200) << differ[0] << " of " << drawn[0];
  EXPECT_LT(differ[1], drawn[1] / 25) << differ[1] << " of " << drawn[1];
}

TEST(SurfaceRaster, DepthKeysGiveThePictureOfTheFarthestDrawnFirst) {
  // Three overlapping squares with keys 3, 1, 2 drawn in that order, and a
  // fourth with key 1 after them: where they overlap the smallest key
  // shows, of equal keys the one drawn last.
  init_headless_wx();
  const CTovSurfaceRaster::Rgb colours[4] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};
  const uint32_t keys[4] = {3, 1, 2, 1};
  const float at[4][2] = {{2, 2}, {6, 6}, {4, 4}, {8, 8}};
  const wxImage img = raster_picture(20, 20, [&](CTovSurfaceRaster& r) {
    r.UseDepth();
    for (int k = 0; k < 4; ++k) {
      const float x = at[k][0], y = at[k][1];
      const CTovSurfaceRaster::Point p[4] = {{x, y}, {x + 6, y}, {x + 6, y + 6}, {x, y + 6}};
      r.SetDepth(keys[k]);
      r.Quad(p, colours[k], colours[k]);
    }
  });
  auto is = [&](int x, int y, int k) {
    return img.GetRed(x, y) == colours[k].r && img.GetGreen(x, y) == colours[k].g && img.GetBlue(x, y) == colours[k].b;
  };
  EXPECT_TRUE(is(3, 3, 0));    // the first square alone
  EXPECT_TRUE(is(5, 5, 2));    // key 2 over key 3
  EXPECT_TRUE(is(7, 7, 1));    // key 1 over keys 2 and 3
  EXPECT_TRUE(is(9, 9, 3));    // equal keys: the one drawn last
  EXPECT_TRUE(is(13, 13, 3));  // the last square alone
  EXPECT_EQ(img.GetRed(18, 2), 255);
}

// The picture of the engine's last view drawn by the rasteriser face by
// face in the engine's order (far to near) with the surface-grid rule:
// each face in the colour of its highest corner, outlined in black where
// the outline fits (in the hidden-line mode white, outlined in black).
wxImage painted_in_order(const CTovPlot3D& e, int32_t columns, int w, int h, int mode) {
  const uint8_t *r, *g, *b;
  contour_colour_map(0, &r, &g, &b);
  return raster_picture(w, h, [&](CTovSurfaceRaster& raster) {
    for (int32_t f : e.DrawOrder()) {
      const int32_t row = f / (columns - 1), c = f % (columns - 1);
      const int32_t k[4] = {row * columns + c, row * columns + c + 1, (row + 1) * columns + c + 1, (row + 1) * columns + c};
      CTovSurfaceRaster::Point p[4];
      float top = -1e30f;
      for (int j = 0; j < 4; ++j) {
        const auto v = e.Vertex(k[j]);
        double x, y;
        e.Project(v[0], v[1], v[2], &x, &y);
        p[j] = {static_cast<float>(x), static_cast<float>(y)};
        top = std::max(top, v[2]);
      }
      auto side = [&](int a, int bb) { return std::hypot(double(p[a].x) - p[bb].x, double(p[a].y) - p[bb].y); };
      const double size = std::min(std::max(side(0, 1), side(3, 2)), std::max(side(0, 3), side(1, 2)));
      const int ci = contour_index(top, 0.1, e.ZTop());
      const CTovSurfaceRaster::Rgb col = mode == 1 ? CTovSurfaceRaster::Rgb(255, 255, 255)
                                                   : CTovSurfaceRaster::Rgb(r[ci], g[ci], b[ci]);
      const CTovSurfaceRaster::Rgb black(0, 0, 0);
      raster.Quad(p, col, mode == 1 || outline_fits(size, 1) ? black : col);
    }
  });
}

TEST_F(Surface3DTest, RasterisedSurfaceIsThePaintersPicture) {
  // Rough surfaces seen low, so that faces hide others: dense ones (faces
  // of a pixel or less) and coarse ones with outlines, from several sides.
  const struct {
    int32_t n;
    int mode;
    double az, el;
  } cases[] = {{150, 2, 230, 20}, {150, 2, 40, 10}, {16, 2, 230, 15}, {16, 1, 120, 25}, {300, 2, 0, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " mode " << c.mode << " azimuth " << c.az);
    std::vector<float> v(static_cast<size_t>(c.n) * c.n);
    uint32_t seed = 5;
    for (int32_t r = 0; r < c.n; ++r)
      for (int32_t k = 0; k < c.n; ++k) {
        seed = seed * 1664525u + 1013904223u;
        v[static_cast<size_t>(r * c.n + k)] =
            static_cast<float>(std::sin(0.2 * k) * std::cos(0.15 * r) + 0.5 * static_cast<double>(seed >> 8) / 16777216.0);
      }
    auto g = make_grid(c.n, c.n, v);
    show_grid(style, g.get(), 0, 0, c.n - 1, c.n - 1);
    CTovPlot3D e;
    e.BuildMesh(style, 0);
    e.SetViewport(0, 0, 300, 200);
    e.SetView(view_of(c.az, c.el, 0, 50, 10, 1.0, c.mode));
    e.SetRasterLimit(0);
    wxImage img(300, 200);
    img.SetRGB(wxRect(0, 0, 300, 200), 255, 255, 255);
    {
      CTovImageDC idc(img);
      ASSERT_TRUE(idc.IsOk());
      idc.dc().SetPen(*wxBLACK_PEN);
      idc.dc().SetBrush(*wxWHITE_BRUSH);
      e.Render(idc.dc(), &style);
    }
    const wxImage want = painted_in_order(e, c.n, 300, 200, c.mode);
    int differ = 0, drawn = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) {
        drawn += want.GetRed(x, y) != 255 || want.GetGreen(x, y) != 255 || want.GetBlue(x, y) != 255;
        differ += img.GetRed(x, y) != want.GetRed(x, y) || img.GetGreen(x, y) != want.GetGreen(x, y) ||
                  img.GetBlue(x, y) != want.GetBlue(x, y);
      }
    EXPECT_GT(drawn, 2000);
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(Surface3DTest, DenseTiltedPlaneRisesAcrossThePictureAndKeepsItsGaps) {
  // A plane rising with the column over 400 x 400 cells, seen from above
  // the first row: in the rasterised picture the colour index grows from
  // the left to the right along every pixel row over the surface, and a
  // block of undefined cells in the middle shows the background.
  std::vector<float> v(400 * 400);
  for (int r = 0; r < 400; ++r)
    for (int c = 0; c < 400; ++c)
      v[static_cast<size_t>(r * 400 + c)] = r >= 180 && r < 220 && c >= 180 && c < 220 ? kUndefined : 0.01f * c;
  auto g = make_grid(400, 400, v);
  show_grid(style, g.get(), 0, 0, 399, 399);
  CTovPlot3D e;
  e.BuildMesh(style, 0);
  e.SetViewport(0, 0, 400, 300);
  e.SetView(view_of(270, 60, 0, 50, 2, 1.0, 2));
  wxImage img(400, 300);
  img.SetRGB(wxRect(0, 0, 400, 300), 255, 255, 255);
  {
    CTovImageDC idc(img);
    ASSERT_TRUE(idc.IsOk());
    idc.dc().SetPen(*wxBLACK_PEN);
    idc.dc().SetBrush(*wxWHITE_BRUSH);
    e.Render(idc.dc(), &style);
  }
  const uint8_t *r, *gr, *b;
  contour_colour_map(0, &r, &gr, &b);
  auto index_at = [&](int x, int y) {
    for (int k = 0; k < kContourColours; ++k)
      if (img.GetRed(x, y) == r[k] && img.GetGreen(x, y) == gr[k] && img.GetBlue(x, y) == b[k]) return k;
    return -1;
  };
  // The left and right ends of the plane on the screen (column 0 and the
  // last column, half way up the rows).
  double lx, ly, rx, ry;
  e.Project(1, 100, e.Vertex(100 * 400)[2], &lx, &ly);
  e.Project(400, 100, e.Vertex(100 * 400 + 399)[2], &rx, &ry);
  ASSERT_LT(lx + 50, rx);
  int rows = 0;
  for (int y = 0; y < 300; ++y) {
    int last = -1, seen = 0;
    for (int x = 0; x < 400; ++x) {
      const int k = index_at(x, y);
      if (k < 0) continue;
      EXPECT_GE(k, last) << x << "," << y;
      last = std::max(last, k);
      ++seen;
    }
    rows += seen > 100;
  }
  EXPECT_GT(rows, 100);
  // The middle of the gap (row 200, column 200) on the screen is white.
  double gx, gy;
  e.Project(201, 201, 0.1 + 0.5 * (e.ZTop() - 0.1), &gx, &gy);
  const int x = static_cast<int>(gx), y = static_cast<int>(gy);
  ASSERT_TRUE(x > 2 && x < 397 && y > 2 && y < 297);
  for (int d = -2; d <= 2; ++d) EXPECT_EQ(index_at(x + d, y), -1) << "at " << x + d << "," << y;
  EXPECT_EQ(img.GetRed(x, y), 255);
}

}  // namespace
