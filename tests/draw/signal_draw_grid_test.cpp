// The grid drawer's flat pictures: quadrilateral counts and order per mode
// on a recording device context, and the colours of known cells in an image
// (filled cells take the largest corner; the smooth map interpolates).
#include <gtest/gtest.h>

#include "draw/canv_style.h"
#include "draw/contour_maps.h"
#include "draw/signal_draw_grid.h"
#include "draw/style_names.h"
#include "draw_test_support.h"

namespace {

// A 4 x 3 grid, value v(r, c) = 10 r + c: columns at x 0, 1, 2, 3, rows at y 0, 2, 4.
std::unique_ptr<CTovSignal> small_grid() {
  auto s = std::make_unique<CTovSignal>();
  float** rows = s->Grid.Alloc(4, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) rows[r][c] = static_cast<float>(10 * r + c);
  s->Grid.yscale = 2.0;
  s->Type = kSigGrid;
  s->Scale = 1.0f;
  return s;
}

class DrawGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    sig = small_grid();
    // x 0..3 on 100..300, y (and the values' z) 0..4 on the rows 200..100.
    show_alone(style, sig.get(), 0, 0, 3, 4);
    style.blocks[0].style.colourMap = 5;
    contour_colour_map(5, &r, &g, &b);
  }
  void Mode(int16_t type) { style.blocks[0].style.lineType[0] = type; }
  wxColour Entry(double v) const {
    const int c = contour_index(v, 0, 23);
    return wxColour(r[c], g[c], b[c]);
  }
  std::unique_ptr<CTovSignal> sig;
  CTovCanvStyle style;
  CTovSignalDrawGrid draw;
  const uint8_t *r = nullptr, *g = nullptr, *b = nullptr;
};

TEST_F(DrawGridTest, EachFlatModeFillsOneQuadrilateralPerCellInItsOrder) {
  // Modes 13 and 15 walk the rows from the last; mode 14 the columns from the first.
  const struct {
    int16_t type;
    size_t quads;
    double firstMax;  // the value whose colour the first quadrilateral takes
  } cases[] = {{kSurfaceX, 6, 21}, {kSurfaceY, 6, 11}, {kSurfaceZ, 6, 21}, {kSmoothZ, 0, 0}, {kContour, 0, 0},
               {kLine, 0, 0},      {kGrid3D, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    RecordingDC dc;
    Mode(c.type);
    draw.DrawSignal(dc, style, 0);
    const auto quads = dc.Of(DrawOp::kPolygon);
    ASSERT_EQ(quads.size(), c.quads);
    if (c.quads == 0) continue;
    EXPECT_EQ(quads[0].points.size(), 4u);
    EXPECT_EQ(quads[0].brush.GetAsString(wxC2S_HTML_SYNTAX), Entry(c.firstMax).GetAsString(wxC2S_HTML_SYNTAX));
  }
  // The colour map's first cell: columns 0..1, rows 2 down to 1 (y 4 and 2).
  RecordingDC dc;
  Mode(kSurfaceZ);
  draw.DrawSignal(dc, style, 0);
  const auto quads = dc.Of(DrawOp::kPolygon);
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads[0].points, (std::vector<wxPoint>{{style.WorldToPixelX(0), style.WorldToPixelY(4)},
                                                   {style.WorldToPixelX(1), style.WorldToPixelY(4)},
                                                   {style.WorldToPixelX(1), style.WorldToPixelY(2)},
                                                   {style.WorldToPixelX(0), style.WorldToPixelY(2)}}));
}

TEST_F(DrawGridTest, ColourMapsShowTheirCellsInTheImage) {
  for (int16_t type : {kSurfaceZ, kSmoothZ}) {
    SCOPED_TRACE(type);
    wxImage img(400, 300);
    {
      CTovImageDC idc(img);
      ASSERT_TRUE(idc.IsOk());
      idc.dc().SetBackground(*wxWHITE_BRUSH);
      idc.dc().Clear();
      Mode(type);
      draw.DrawSignal(idc.dc(), style, 0);
    }
    auto at = [&](int x, int y) { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); };
    // The middle of the cell of columns 1..2 between rows 0 and 1.
    const int x = (style.WorldToPixelX(1) + style.WorldToPixelX(2)) / 2;
    const int y = (style.WorldToPixelY(0) + style.WorldToPixelY(2)) / 2;
    if (type == kSurfaceZ) {
      EXPECT_EQ(at(x, y).GetAsString(wxC2S_HTML_SYNTAX), Entry(12).GetAsString(wxC2S_HTML_SYNTAX));  // the largest corner: v(1, 2)
    } else {
      // Bilinear between 1, 2, 11 and 12 at the cell's middle pixel.
      const int x0 = style.WorldToPixelX(1), y0 = style.WorldToPixelY(2);
      const double W = style.WorldToPixelX(2) - x0, H = style.WorldToPixelY(0) - y0;
      const double fi = (x - x0) / W, fj = (y - y0) / H;
      const double v = (1 - fj) * ((1 - fi) * 11 + fi * 12) + fj * ((1 - fi) * 1 + fi * 2);
      EXPECT_EQ(at(x, y).GetAsString(wxC2S_HTML_SYNTAX), Entry(v).GetAsString(wxC2S_HTML_SYNTAX)) << v;
      EXPECT_EQ(at(x0, y0).GetAsString(wxC2S_HTML_SYNTAX), Entry(11).GetAsString(wxC2S_HTML_SYNTAX));  // a cell's corner pixel holds its corner's value
    }
    EXPECT_EQ(at(20, 20), *wxWHITE);  // outside the plot nothing is drawn
  }
}

}  // namespace
