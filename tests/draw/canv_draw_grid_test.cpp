// A grid on the drawing canvas: it opens as contour lines of its contour
// signal, each form (contour lines, flat pictures) shows its own whole
// extent after the line type changed, a zoom survives a new level count,
// and new drawers leave no signal behind that they freed.
#include <gtest/gtest.h>

#include "draw/canv_draw.h"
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
  ASSERT_TRUE(B().signal);
  EXPECT_EQ(B().signal->Type, kSigContour);
  EXPECT_EQ(B().listed, grid.get());
  auto* drawer = dynamic_cast<CTovSignalDrawGrid*>(B().signalDraw.get());
  ASSERT_TRUE(drawer);
  EXPECT_EQ(B().signal, drawer->GetContourSignal());

  // Contour lines lie in the grid's own coordinates, origins included.
  const struct {
    int16_t type;
    double xlo, xhi, ylo, yhi;  // the world window that must hold the picture
    bool exact;
  } cases[] = {{kContour, 100, 108.01, 10, 13.01, false}, {kSurfaceZ, 0, 8, 0, 3, true},
               {kSmoothZ, 0, 8, 0, 3, true},             {kContour, 100, 108.01, 10, 13.01, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Draw(c.type);
    const CTovSigBlock& b = B();
    if (c.exact) {
      EXPECT_DOUBLE_EQ(b.worldMin.x, c.xlo);
      EXPECT_DOUBLE_EQ(b.worldMax.x, c.xhi);
      EXPECT_DOUBLE_EQ(b.worldMin.y, c.ylo);
      EXPECT_DOUBLE_EQ(b.worldMax.y, c.yhi);
    } else {
      EXPECT_GE(b.worldMin.x, c.xlo - 0.01);
      EXPECT_LE(b.worldMax.x, c.xhi);
      EXPECT_GE(b.worldMin.y, c.ylo - 0.01);
      EXPECT_LE(b.worldMax.y, c.yhi);
      EXPECT_GT(b.worldMax.x - b.worldMin.x, 4);  // the lines span most of the plane
    }
  }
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

}  // namespace
