// A grid on the drawing canvas: it opens as contour lines of its contour
// signal, each form (contour lines, flat pictures) shows its own whole
// extent after the line type changed, a zoom survives a new level count,
// and new drawers leave no signal behind that they freed.
#include <gtest/gtest.h>

#include <cmath>

#include "draw/canv_draw.h"
#include "draw/contour_maps.h"
#include "draw/signal_draw_grid.h"
#include "draw/style_names.h"
#include "draw_test_support.h"

namespace {

// A 5 x 4 plane v = c + r: columns at x 100, 102, .., 108, rows at y 10 .. 13.
std::unique_ptr<CTovSignal> plane() {
  auto s = std::make_unique<CTovSignal>();
  float** rows = s->Grid.Alloc(5, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) rows[r][c] = static_cast<float>(c + r);
  s->Grid.yshift = 10.0;
  s->Grid.yscale = 1.0;
  s->Type = kSigGrid;
  s->Shift = 100.0f;
  s->Scale = 2.0f;
  return s;
}

class CanvDrawGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    grid = plane();
    ASSERT_TRUE(canvas.SetSignal(grid.get()));
  }
  CTovSigBlock& B() { return canvas.Style().blocks[0]; }
  void Draw(int16_t type) {
    B().style.lineType[0] = type;
    canvas.RefreshCanvas();
  }
  std::unique_ptr<CTovSignal> grid;
  CTovCanvDraw canvas{400, 300, false};
};

TEST_F(CanvDrawGrid, OpensAsContourLinesAndEachFormShowsItsWholeExtent) {
  ASSERT_EQ(B().style.lineType[0], kContour);
  // The contour signal is made by the first drawing.
  EXPECT_EQ(B().signal, grid.get());
  canvas.RefreshCanvas();
  ASSERT_TRUE(B().signal);
  EXPECT_EQ(B().signal->Type, kSigContour);
  EXPECT_EQ(B().listed, grid.get());
  auto* drawer = dynamic_cast<CTovSignalDrawGrid*>(B().signalDraw.get());
  ASSERT_TRUE(drawer);
  EXPECT_EQ(B().signal, drawer->GetContourSignal());

  // Contour lines lie in the grid's own coordinates, origins included; the
  // other forms count from the grid's first column and row. Either way the
  // window is the whole grid (not where the lines happen to run).
  const struct {
    int16_t type;
    double xlo, xhi, ylo, yhi, origin;
  } cases[] = {{kContour, 100, 108, 10, 13, 0}, {kSurfaceZ, 0, 8, 0, 3, 100}, {kSmoothZ, 0, 8, 0, 3, 100},
               {kContour, 100, 108, 10, 13, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Draw(c.type);
    const CTovSigBlock& b = B();
    EXPECT_DOUBLE_EQ(b.worldMin.x, c.xlo);
    EXPECT_DOUBLE_EQ(b.worldMax.x, c.xhi);
    EXPECT_DOUBLE_EQ(b.worldMin.y, c.ylo);
    EXPECT_DOUBLE_EQ(b.worldMax.y, c.yhi);
    EXPECT_DOUBLE_EQ(b.originX, c.origin);
  }
}

TEST_F(CanvDrawGrid, ContourLinesAreFramedByTheGridNotByTheLines) {
  // A bump at (8, 8) on a 0..10 grid: its few contour lines run near the
  // bump, the axes still show the whole grid.
  auto s = std::make_unique<CTovSignal>();
  float** rows = s->Grid.Alloc(11, 11);
  for (int r = 0; r <= 10; ++r)
    for (int c = 0; c <= 10; ++c) rows[r][c] = static_cast<float>(std::exp(-((c - 8.0) * (c - 8.0) + (r - 8.0) * (r - 8.0))));
  s->Grid.yscale = 1.0;
  s->Type = kSigGrid;
  s->Scale = 1.0f;
  ASSERT_TRUE(canvas.SetSignal(s.get()));
  canvas.RefreshCanvas();
  ASSERT_TRUE(B().signal && B().signal->Type == kSigContour);
  double lo = 0, hi = 0;
  ASSERT_TRUE(B().signal->GetRange(-2, lo, hi, false));
  EXPECT_GT(lo, 5);  // the lines themselves keep near the bump
  EXPECT_DOUBLE_EQ(B().worldMin.x, 0);
  EXPECT_DOUBLE_EQ(B().worldMax.x, 10);
  EXPECT_DOUBLE_EQ(B().worldMin.y, 0);
  EXPECT_DOUBLE_EQ(B().worldMax.y, 10);
  ASSERT_TRUE(canvas.SetSignal(grid.get()));
}

TEST_F(CanvDrawGrid, FlatPicturesCoverThePlotWhateverTheOrigin) {
  // The colour maps fill the whole world window of their grid: the plot's
  // corners are cells, not background, for origins on either side of 0.
  for (float shift : {100.0f, -5.0f, 0.0f}) {
    grid->Shift = shift;
    grid->Grid.yshift = -shift;
    ASSERT_TRUE(canvas.SetSignal(grid.get()));
    for (int16_t type : {kSurfaceZ, kSmoothZ}) {
      SCOPED_TRACE(testing::Message() << shift << " " << type);
      Draw(type);
      const wxImage img = canvas.RenderBitmap();
      const CTovRect& p = canvas.SavedPlotRect();
      const wxColour bg = CTovSigStyle::GetColour(B().style.bgColour);
      const int l = static_cast<int>(p.x) + 3, r = static_cast<int>(p.x + p.w) - 3;
      const int t = static_cast<int>(p.y) + 3, b = static_cast<int>(p.y + p.h) - 3;
      for (const wxPoint& q : {wxPoint(l, t), wxPoint(r, t), wxPoint(l, b), wxPoint(r, b)}) {
        const wxColour got(img.GetRed(q.x, q.y), img.GetGreen(q.x, q.y), img.GetBlue(q.x, q.y));
        EXPECT_NE(got, bg) << q.x << "," << q.y;
      }
    }
  }
}

TEST_F(CanvDrawGrid, ContourLinesAreMadeOnlyForTheFormThatDrawsThem) {
  // As a picture of a batch run asks for another form before the first
  // drawing: no contour lines are computed for it.
  auto* drawer = dynamic_cast<CTovSignalDrawGrid*>(B().signalDraw.get());
  ASSERT_TRUE(drawer);
  for (int16_t type : {kSurfaceZ, kSurfaceX, kSmoothZ}) {
    Draw(type);
    EXPECT_EQ(drawer->GetContourSignal(), nullptr) << type;
    EXPECT_EQ(B().signal, grid.get());
  }
  Draw(kContour);
  ASSERT_NE(drawer->GetContourSignal(), nullptr);
  EXPECT_EQ(B().signal, drawer->GetContourSignal());
}

TEST_F(CanvDrawGrid, ANewLevelCountKeepsTheZoomAndRemakesTheLines) {
  Draw(kContour);
  const CTovSignal* before = B().signal;
  const int32_t lines = before->ContourCount;
  B().style.from.Set(102, 11, 0);
  B().style.to.Set(104, 12, 7);
  B().style.isolines = 3;
  canvas.RefreshCanvas();
  EXPECT_DOUBLE_EQ(B().worldMin.x, 102);
  EXPECT_DOUBLE_EQ(B().worldMax.x, 104);
  ASSERT_TRUE(B().signal && B().signal->Type == kSigContour);
  // Values 0..7 in 3 bands: levels 7/6, 7/2, 35/6, each a straight line across the plane.
  EXPECT_NE(B().signal->ContourCount, lines);
  double lo = 0, hi = 0;
  ASSERT_TRUE(B().signal->GetRange(-3, lo, hi, false));
  EXPECT_FLOAT_EQ(lo, 7.0f / 6);
  EXPECT_FLOAT_EQ(hi, 35.0f / 6);
}

TEST_F(CanvDrawGrid, NewDrawersLeaveNoFreedSignalInTheBlock) {
  // As reading a window does: the drawers are made again, the old contour
  // signal goes with the old drawer.
  canvas.CreateDrawers(0, false);
  auto* drawer = dynamic_cast<CTovSignalDrawGrid*>(B().signalDraw.get());
  ASSERT_TRUE(drawer);
  EXPECT_EQ(B().signal, drawer->GetContourSignal());
  canvas.RefreshCanvas();
  // A flat form made anew draws its grid; no contour signal is made for it.
  B().style.lineType[0] = kSurfaceZ;
  canvas.CreateDrawers(0, false);
  drawer = dynamic_cast<CTovSignalDrawGrid*>(B().signalDraw.get());
  ASSERT_TRUE(drawer);
  EXPECT_EQ(drawer->GetContourSignal(), nullptr);
  EXPECT_EQ(B().signal, grid.get());
  canvas.RefreshCanvas();
}

// A grid of n x m values v(r, c) on a canvas of w x h, drawn in a line
// type and read back.
struct GridPicture {
  std::unique_ptr<CTovSignal> grid = std::make_unique<CTovSignal>();
  std::unique_ptr<CTovCanvDraw> canvas;
  wxImage img;
  template <class Value>
  GridPicture(int32_t n, int32_t m, Value value, int16_t type, int w = 600, int h = 400) {
    float** rows = grid->Grid.Alloc(n, m);
    for (int32_t r = 0; r < m; ++r)
      for (int32_t c = 0; c < n; ++c) rows[r][c] = value(r, c);
    grid->Grid.yscale = 1.0;
    grid->Type = kSigGrid;
    grid->Scale = 1.0f;
    canvas = std::make_unique<CTovCanvDraw>(w, h, false);
    canvas->SetSignal(grid.get());
    Block().style.lineType[0] = type;
    canvas->RefreshCanvas();
    img = canvas->RenderBitmap();
  }
  CTovSigBlock& Block() { return canvas->Style().blocks[0]; }
  wxColour At(int x, int y) const { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); }
  // The pixels inside the plot (its frame left out) in colour c.
  int InPlot(const wxColour& c) const {
    const CTovRect& p = canvas->SavedPlotRect();
    int n = 0;
    for (int y = static_cast<int>(p.y) + 2; y < static_cast<int>(p.y + p.h) - 1; ++y)
      for (int x = static_cast<int>(p.x) + 2; x < static_cast<int>(p.x + p.w) - 1; ++x) n += At(x, y) == c;
    return n;
  }
  int PlotPixels() const {
    const CTovRect& p = canvas->SavedPlotRect();
    return (static_cast<int>(p.w) - 3) * (static_cast<int>(p.h) - 3);
  }
  // The colour of the block's colour map for a value in lo..hi.
  wxColour Ramp(double v, double lo, double hi) {
    const uint8_t *r, *g, *b;
    contour_colour_map(Block().style.colourMap, &r, &g, &b);
    const int k = contour_index(v, lo, hi);
    return wxColour(r[k], g[k], b[k]);
  }
};

TEST(CanvDrawGridPicture, DenseGridsShowTheirValuesNotTheirOutlines) {
  init_headless_wx();
  // 300 x 300 values on 600 x 400 pixels: cells of one or two pixels, whose
  // outlines in the channel pen would cover the whole plot.
  for (int16_t type : {kSurfaceX, kSurfaceY, kSurfaceZ}) {
    SCOPED_TRACE(type);
    GridPicture p(300, 300, [](int32_t r, int32_t c) { return static_cast<float>(std::sin(c / 30.0) + r / 100.0); },
                  type);
    const wxColour pen = CTovSigStyle::GetColour(p.Block().style.colour[0]);
    EXPECT_LT(p.InPlot(pen), p.PlotPixels() / 100) << p.InPlot(pen) << " of " << p.PlotPixels();
  }
  // The colour map of v = c shows at each pixel column the colour of the
  // cell there (its largest corner: the column after it).
  GridPicture p(300, 300, [](int32_t, int32_t c) { return static_cast<float>(c); }, kSurfaceZ);
  const CTovCanvStyle& st = p.canvas->Style();
  const int y = static_cast<int>(p.canvas->SavedPlotRect().y + p.canvas->SavedPlotRect().h / 2);
  for (int32_t c : {20, 100, 150, 280}) {
    const int x0 = st.WorldToPixelX(c), x1 = st.WorldToPixelX(c + 1);
    if (x1 <= x0) continue;  // a cell that has no pixel column of its own
    EXPECT_EQ(p.At(x0, y), p.Ramp(c + 1, 0, 299)) << c;
  }
  // Wide cells keep their outlines.
  GridPicture coarse(10, 8, [](int32_t r, int32_t c) { return static_cast<float>(r + c); }, kSurfaceZ);
  EXPECT_GT(coarse.InPlot(CTovSigStyle::GetColour(coarse.Block().style.colour[0])), 1000);
}

TEST(CanvDrawGridPicture, UndefinedCellsAreGapsAndLeftOutOfTheColours) {
  init_headless_wx();
  // Values 0..8 with a block of 5 x 10 undefined cells (columns 5..9, rows 5..14).
  auto value = [](int32_t r, int32_t c) {
    return c >= 5 && c <= 9 && r >= 5 && r <= 14 ? kUndefined : static_cast<float>(8.0 * (r + c) / 38);
  };
  for (int16_t type : {kSurfaceX, kSurfaceY, kSurfaceZ, kSmoothZ, kContour}) {
    SCOPED_TRACE(type);
    GridPicture p(20, 20, value, type);
    EXPECT_DOUBLE_EQ(p.Block().fullMinZ, 0);
    EXPECT_DOUBLE_EQ(p.Block().fullMaxZ, 8);
    const wxColour bg = CTovSigStyle::GetColour(p.Block().style.bgColour);
    if (type == kContour) {
      // The levels are the middles of 10 bands over 0..8.
      double lo = 0, hi = 0;
      ASSERT_TRUE(p.Block().signal && p.Block().signal->Type == kSigContour);
      ASSERT_TRUE(p.Block().signal->GetRange(-3, lo, hi, false));
      EXPECT_NEAR(lo, 0.4, 1e-5);
      EXPECT_NEAR(hi, 7.6, 1e-5);
      continue;
    }
    // The values spread over the colour map: its two ends are both seen.
    // (colour indices 1 and 29 of 0..31: cells take their largest corner).
    EXPECT_GT(p.InPlot(p.Ramp(0.5, 0, 8)), 20);
    EXPECT_GT(p.InPlot(p.Ramp(7.6, 0, 8)), 20);
    if (type == kSurfaceZ || type == kSmoothZ) {
      // The middle of the undefined block is background.
      const CTovCanvStyle& st = p.canvas->Style();
      EXPECT_EQ(p.At(st.WorldToPixelX(7), st.WorldToPixelY(10)), bg);
      EXPECT_NE(p.At(st.WorldToPixelX(15.5), st.WorldToPixelY(10)), bg);
    }
  }
}

TEST(CanvDrawGridPicture, ColumnsOverYLieOverTheGridsYValues) {
  init_headless_wx();
  // z = y^2 + x / 10 for y = -1 .. 1 in steps of 0.05 (the y origin -1),
  // x origin 10: the columns over y have their lowest point at y = 0, in
  // the middle.
  auto value = [](int32_t r, int32_t c) { return static_cast<float>((-1 + 0.05 * r) * (-1 + 0.05 * r) + c / 10.0); };
  auto grid = std::make_unique<CTovSignal>();
  float** rows = grid->Grid.Alloc(5, 41);
  for (int32_t r = 0; r < 41; ++r)
    for (int32_t c = 0; c < 5; ++c) rows[r][c] = value(r, c);
  grid->Grid.yshift = -1.0;
  grid->Grid.yscale = 0.05;
  grid->Type = kSigGrid;
  grid->Shift = 10.0f;
  grid->Scale = 1.0f;
  CTovCanvDraw canvas(600, 400, false);
  ASSERT_TRUE(canvas.SetSignal(grid.get()));
  canvas.Style().blocks[0].style.lineType[0] = kSurfaceY;
  canvas.RefreshCanvas();
  const wxImage img = canvas.RenderBitmap();
  const CTovRect& plot = canvas.SavedPlotRect();
  const wxColour bg = CTovSigStyle::GetColour(canvas.Style().blocks[0].style.bgColour);
  // The lowest drawn pixel of the plot, and where it lies.
  int lowest = -1, at = -1, drawn = 0;
  for (int y = static_cast<int>(plot.y) + 2; y < static_cast<int>(plot.y + plot.h) - 1; ++y)
    for (int x = static_cast<int>(plot.x) + 2; x < static_cast<int>(plot.x + plot.w) - 1; ++x) {
      if (wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)) == bg) continue;
      ++drawn;
      if (y > lowest) lowest = y, at = x;
    }
  ASSERT_GT(drawn, 1000);
  const double middle = plot.x + plot.w / 2;
  EXPECT_NEAR(at, middle, plot.w / 20) << at;
  // And the axis shows the grid's y values: -1 at the left, 1 at the right.
  const CTovSigBlock& b = canvas.Style().blocks[0];
  EXPECT_DOUBLE_EQ(b.worldMin.x + b.originX, -1);
  EXPECT_NEAR(b.worldMax.x + b.originX, 1, 1e-6);
}

}  // namespace
