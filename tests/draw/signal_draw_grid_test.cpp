// The grid drawer's flat pictures: quadrilateral counts and order per mode
// on a recording device context, and the colours of known cells in an image
// (filled cells take the largest corner; the smooth map interpolates).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "draw/canv_style.h"
#include "draw/contour_maps.h"
#include "draw/signal_draw_grid.h"
#include "draw/style_names.h"
#include "draw/surface_raster.h"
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


// Shows grid s alone from (0, 0) to (x1, y1) in line type `type` with pen
// width `width`, colour 3 and the fixture's colour map 5; returns the pen the
// drawer outlines with (as for the default surface style).
wxPen show_grid_picture(CTovCanvStyle& st, CTovSignal* s, double x1, double y1, int type, int width) {
  s->Type = kSigGrid;
  s->Scale = 1.0f;
  show_alone(st, s, 0, 0, x1, y1);
  CTovSigStyle& style = st.blocks[0].style;
  style.lineType[0] = type;
  style.drawWidth[0] = width;
  style.colour[0] = 3;
  style.colourMap = 5;
  return style.GetChannelPenRaw(3, 0);
}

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

TEST_F(DrawGridTest, ProfileBandsCoveredByLaterBandsAreLeftOut) {
  // Columns over y, bands from the first column: the columns hold 2, 2, 0
  // and 4 in every row. The bands of columns 0-1 and 1-2 lie between the
  // later columns 2 and 3, so only the last band's two cells are drawn.
  for (int r = 0; r < 3; ++r) {
    const float column[4] = {2, 2, 0, 4};
    for (int c = 0; c < 4; ++c) sig->Grid.rows[r][c] = column[c];
  }
  Mode(kSurfaceY);
  RecordingDC dc;
  draw.DrawSignal(dc, style, 0);
  const auto quads = dc.Of(DrawOp::kPolygon);
  ASSERT_EQ(quads.size(), 2u);
  const int c = contour_index(4, 0, 4);
  for (const auto& q : quads)
    EXPECT_EQ(q.brush.GetAsString(wxC2S_HTML_SYNTAX), wxColour(r[c], g[c], b[c]).GetAsString(wxC2S_HTML_SYNTAX));
  // With a wide pen an outline reaches past its cell: every cell is drawn.
  style.blocks[0].style.drawWidth[0] = 3;
  RecordingDC wide;
  draw.DrawSignal(wide, style, 0);
  EXPECT_EQ(wide.Of(DrawOp::kPolygon).size(), 6u);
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

namespace {

// The number of pixels in which two pictures of one size differ; the first
// few are reported.
int differing_pixels(const wxImage& fast, const wxImage& slow) {
  int differ = 0;
  for (int y = 0; y < fast.GetHeight(); ++y)
    for (int x = 0; x < fast.GetWidth(); ++x)
      if (fast.GetRed(x, y) != slow.GetRed(x, y) || fast.GetGreen(x, y) != slow.GetGreen(x, y) ||
          fast.GetBlue(x, y) != slow.GetBlue(x, y))
        if (differ++ < 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(fast.GetRed(x, y)) << " against "
                        << int(slow.GetRed(x, y));
  return differ;
}

// The number of pixels in which two pictures of one size differ, and in
// *far those whose colour does not stand in the other picture within one
// pixel either.
int pixels_off_by_one(const wxImage& fast, const wxImage& slow, int* far) {
  auto same = [&](int x, int y, int x2, int y2) {
    return x2 >= 0 && y2 >= 0 && x2 < slow.GetWidth() && y2 < slow.GetHeight() &&
           fast.GetRed(x, y) == slow.GetRed(x2, y2) && fast.GetGreen(x, y) == slow.GetGreen(x2, y2) &&
           fast.GetBlue(x, y) == slow.GetBlue(x2, y2);
  };
  int differ = 0;
  *far = 0;
  for (int y = 0; y < fast.GetHeight(); ++y)
    for (int x = 0; x < fast.GetWidth(); ++x) {
      if (same(x, y, x, y)) continue;
      ++differ;
      bool near = false;
      for (int d = -1; d <= 1 && !near; ++d)
        for (int e = -1; e <= 1 && !near; ++e) near = same(x, y, x + e, y + d);
      if (!near) ++*far;
    }
  return differ;
}

// The block drawn by the drawer into fast and by the reference into slow,
// each on white and clipped to the plot and the margin a drawing is
// clipped to. False when an image context cannot be made.
template <class Reference>
bool draw_both(wxImage& fast, wxImage& slow, CTovCanvStyle& st, Reference reference) {
  for (wxImage* img : {&fast, &slow}) {
    CTovImageDC idc(*img);
    if (!idc.IsOk()) return false;
    idc.dc().SetBackground(*wxWHITE_BRUSH);
    idc.dc().Clear();
    idc.dc().SetClippingRegion(94, 94, 212, 112);
    if (img == &fast) {
      CTovSignalDrawGrid d;
      d.DrawSignal(idc.dc(), st, 0);
    } else {
      reference(idc.dc());
    }
  }
  return true;
}

// The colour map drawn cell by cell as the plain rule says: every cell a
// rectangle outlined with the pen and filled in the colour of its largest
// corner, rows from the last, columns from the first; cells less than five
// pixels (or four pen widths) wide or high filled alone.
void draw_cells_one_by_one(wxDC& dc, const CTovCanvStyle& style, const CTovSignal& s, const wxPen& pen,
                           const uint8_t* r, const uint8_t* g, const uint8_t* b) {
  const CTovSigGrid& grid = s.Grid;
  double lo = 0, hi = 0;
  grid.GetValueRange(lo, hi);
  const double across = std::min(std::abs(style.WorldToPixelX(s.Scale) - style.WorldToPixelX(0)),
                                 std::abs(style.WorldToPixelY(grid.yscale) - style.WorldToPixelY(0)));
  const bool outlined = across >= std::max(5, 4 * pen.GetWidth());
  dc.SetPen(outlined ? pen : *wxTRANSPARENT_PEN);
  for (int32_t row = grid.ysize - 1; row >= 1; --row) {
    const float *a = grid.rows[row], *p = grid.rows[row - 1];
    const int y0 = style.WorldToPixelY(row * grid.yscale), y1 = style.WorldToPixelY((row - 1) * grid.yscale);
    for (int32_t c = 0; c + 1 < grid.xsize; ++c) {
      const int x0 = style.WorldToPixelX(c * double(s.Scale)), x1 = style.WorldToPixelX((c + 1) * double(s.Scale));
      const int k = contour_index(std::max(std::max(a[c], a[c + 1]), std::max(p[c], p[c + 1])), lo, hi);
      dc.SetBrush(wxBrush(wxColour(r[k], g[k], b[k])));
      const wxPoint q[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      dc.DrawPolygon(4, q, 0, 0, wxODDEVEN_RULE);
    }
  }
}

TEST_F(DrawGridTest, ColourMapEqualsItsCellsDrawnOneByOne) {
  // Wide cells, cells of three or four pixels, cells below a pixel, a world
  // window that shows part of the grid; thin and wide pens.
  const struct {
    const char* name;
    int32_t nx, ny;
    double x1, y1;  // the world window 0..x1, 0..y1 on the plot 100..300 x 100..200
    int width;
  } cases[] = {{"wide cells", 6, 5, 5, 8, 1},    {"wide cells, wide pen", 6, 5, 5, 8, 3},
               {"3..4 px cells", 58, 30, 57, 58, 1}, {"sub-pixel cells", 700, 300, 699, 598, 1},
               {"zoomed in", 40, 30, 10, 20, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = std::make_unique<CTovSignal>();
    float** rows = s->Grid.Alloc(c.nx, c.ny);
    // Values with many runs of equal colour and many changes.
    for (int32_t r = 0; r < c.ny; ++r)
      for (int32_t k = 0; k < c.nx; ++k) rows[r][k] = static_cast<float>((r * 7 + k * 3) % 11 + (k / 4) % 3);
    s->Grid.yscale = 2.0;
    CTovCanvStyle st;
    const wxPen pen = show_grid_picture(st, s.get(), c.x1, c.y1, kSurfaceZ, c.width);
    wxImage fast(400, 300), slow(400, 300);
    ASSERT_TRUE(draw_both(fast, slow, st, [&](wxDC& dc) { draw_cells_one_by_one(dc, st, *s, pen, r, g, b); }));
    EXPECT_EQ(differing_pixels(fast, slow), 0);
  }
}

// The profile pictures drawn cell by cell as the plain rule says, every
// quadrilateral outlined with the pen and filled in the colour of its
// largest value: rows over x from the last row, each from its first column;
// columns over y from the first column, each from its first row. Cells
// less than five pixels (or four pen widths) wide are outlined one pixel
// wide in their fill colour; with `raster` by the image rasteriser, whose
// picture is drawn at the end.
void draw_profile_cells_one_by_one(wxDC& dc, const CTovCanvStyle& style, const CTovSignal& s, int16_t mode,
                                   const wxPen& pen, const uint8_t* r, const uint8_t* g, const uint8_t* b,
                                   CTovSurfaceRaster* raster = nullptr) {
  const CTovSigGrid& grid = s.Grid;
  double lo = 0, hi = 0;
  grid.GetValueRange(lo, hi);
  const double step = mode == kSurfaceX ? s.Scale : grid.yscale;
  const bool outlined =
      std::abs(style.WorldToPixelX(step) - style.WorldToPixelX(0)) >= std::max(5, 4 * pen.GetWidth());
  dc.SetPen(pen);
  auto v = [&](int32_t row, int32_t col) { return grid.rows[row][col]; };
  auto z = [&](float value) { return style.WorldToPixelZ(value); };
  // Corners (x0, v00), (x1, v01), (x1, v11), (x0, v10).
  auto quad = [&](int x0, int x1, float v00, float v01, float v11, float v10) {
    const int k = contour_index(std::max(std::max(v00, v01), std::max(v11, v10)), lo, hi);
    const wxPoint q[4] = {{x0, z(v00)}, {x1, z(v01)}, {x1, z(v11)}, {x0, z(v10)}};
    if (raster && !outlined) {
      CTovSurfaceRaster::Point p[4];
      for (int e = 0; e < 4; ++e) p[e] = {static_cast<float>(q[e].x), static_cast<float>(q[e].y)};
      raster->StrokedQuad(p, CTovSurfaceRaster::Rgb(r[k], g[k], b[k]));
      return;
    }
    dc.SetBrush(wxBrush(wxColour(r[k], g[k], b[k])));
    if (!outlined) dc.SetPen(wxPen(wxColour(r[k], g[k], b[k]), 1));
    dc.DrawPolygon(4, q, 0, 0, wxODDEVEN_RULE);
  };
  if (mode == kSurfaceX) {
    for (int32_t row = grid.ysize - 1; row >= 1; --row)
      for (int32_t c = 0; c + 1 < grid.xsize; ++c)
        quad(style.WorldToPixelX(c * double(s.Scale)), style.WorldToPixelX((c + 1) * double(s.Scale)), v(row, c),
             v(row, c + 1), v(row - 1, c + 1), v(row - 1, c));
  } else {
    for (int32_t c = 0; c + 1 < grid.xsize; ++c)
      for (int32_t row = 0; row + 1 < grid.ysize; ++row)
        quad(style.WorldToPixelX(row * grid.yscale), style.WorldToPixelX((row + 1) * grid.yscale), v(row, c),
             v(row + 1, c), v(row + 1, c + 1), v(row, c + 1));
  }
  if (raster) raster->DrawOn(dc);
}

TEST_F(DrawGridTest, ProfilesEqualTheirCellsDrawnOneByOne) {
  // Along the profiles: cells of many pixels, of three, of one and a half,
  // of exactly one, of none or one, far below one; profiles that cross and
  // jump, flat ones, ones beyond the plot's heights; a world window showing
  // part of the grid; thin and wide pens. The plot is 200 pixels wide.
  enum Values { kWaves, kJumps, kFlat };
  const struct {
    const char* name;
    int32_t positions, profiles;
    double shown;  // the world window shows positions 0..shown
    double z1;     // and heights 0..z1 on the plot's rows
    Values values;
    int width;
  } cases[] = {{"wide cells", 6, 5, 5, 14, kWaves, 1},
               {"wide cells, wide pen", 6, 5, 5, 14, kWaves, 3},
               {"3 px cells, jumps", 67, 9, 66, 14, kJumps, 1},
               {"wide cells, many crossing profiles", 12, 60, 11, 14, kJumps, 1},
               {"wide cells, many waves", 20, 80, 19, 14, kWaves, 1},
               {"wide cells, many profiles, wide pen", 12, 40, 11, 14, kJumps, 3},
               {"1.5 px cells", 134, 12, 133, 14, kWaves, 1},
               {"1 px cells", 201, 25, 200, 14, kWaves, 1},
               {"1 px cells, jumps", 201, 25, 200, 14, kJumps, 1},
               {"1 px cells, wide pen", 201, 10, 200, 14, kJumps, 2},
               {"0 or 1 px cells, jumps", 333, 20, 332, 14, kJumps, 1},
               {"sub-pixel cells", 700, 30, 699, 14, kWaves, 1},
               {"sub-pixel cells, jumps", 700, 30, 699, 14, kJumps, 1},
               {"flat", 300, 8, 299, 14, kFlat, 1},
               {"beyond the heights", 400, 20, 399, 6, kJumps, 1},
               {"zoomed in", 600, 20, 299, 14, kJumps, 1},
               {"zoomed in, wider cells", 600, 20, 199, 14, kJumps, 1}};
  for (int16_t mode : {kSurfaceX, kSurfaceY}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mode == kSurfaceX ? ", rows over x" : ", columns over y"));
      auto s = std::make_unique<CTovSignal>();
      // Rows over x: a profile is a row; columns over y: a column.
      const int32_t nx = mode == kSurfaceX ? c.positions : c.profiles;
      const int32_t ny = mode == kSurfaceX ? c.profiles : c.positions;
      float** rows = s->Grid.Alloc(nx, ny);
      uint32_t seed = 7;
      for (int32_t row = 0; row < ny; ++row)
        for (int32_t col = 0; col < nx; ++col) {
          const int32_t k = mode == kSurfaceX ? row : col, q = mode == kSurfaceX ? col : row;
          seed = seed * 1664525u + 1013904223u;
          const double noise = static_cast<double>(seed >> 8) / 16777216.0;
          const double value = c.values == kFlat    ? 5.0
                               : c.values == kWaves ? 6 + 4 * std::sin(0.05 * q + 0.4 * k) + 0.3 * k
                                                    : 12 * noise * noise + ((q / 5) % 2) * 0.2 * k;
          rows[row][col] = static_cast<float>(value);
        }
      s->Grid.yscale = 1.0;
      CTovCanvStyle st;
      const wxPen pen = show_grid_picture(st, s.get(), c.shown, c.z1, mode, c.width);
      wxImage fast(400, 300), slow(400, 300);
      ASSERT_TRUE(draw_both(fast, slow, st, [&](wxDC& dc) {
        draw_profile_cells_one_by_one(dc, st, *s, mode, pen, r, g, b);
      }));
      // Cells narrower than an outline, more than a pixel apart, are
      // rasterised into one image: the same picture as that rasteriser
      // drawing every cell in turn, and the polygons' picture but for a
      // pixel here and there on their edges (more where a band's profiles
      // cross inside a cell).
      const int positionStep = std::abs(st.WorldToPixelX(1) - st.WorldToPixelX(0));
      const bool rasterised = c.shown < 200 && positionStep < std::max(5, 4 * c.width);
      if (rasterised) {
        wxImage same(400, 300);
        ASSERT_TRUE(draw_both(fast, same, st, [&](wxDC& dc) {
          CTovSurfaceRaster raster(0, 0, 400, 300);
          draw_profile_cells_one_by_one(dc, st, *s, mode, pen, r, g, b, &raster);
        }));
        EXPECT_EQ(differing_pixels(fast, same), 0);
        int drawn = 0;
        for (int y = 94; y < 206; ++y)
          for (int x = 94; x < 306; ++x) drawn += slow.GetRed(x, y) + slow.GetGreen(x, y) + slow.GetBlue(x, y) < 3 * 255;
        int far = 0;
        EXPECT_LT(pixels_off_by_one(fast, slow, &far), drawn * 3 / 100) << drawn;
        EXPECT_LT(far, drawn * 2 / 100) << drawn;
      } else if (c.shown < 200) {
        EXPECT_EQ(differing_pixels(fast, slow), 0);
      } else {
        // Positions at most a pixel apart are filled column by column: the
        // rasteriser's steep slanted outlines end a pixel higher or lower.
        int far = 0;
        EXPECT_LT(pixels_off_by_one(fast, slow, &far), 200);
        EXPECT_LE(far, 5);
      }
      // Not blank: the profiles are there.
      int drawn = 0;
      for (int y = 100; y <= 200; ++y)
        for (int x = 100; x <= 300; ++x) drawn += fast.GetRed(x, y) + fast.GetGreen(x, y) + fast.GetBlue(x, y) < 3 * 255;
      EXPECT_GT(drawn, 200);
    }
  }
}

// The smooth map drawn cell by cell as the plain rule says: rows from the
// last, columns from the first, every pixel i, j of a cell (W and H its
// pixel width and height, each 1 when 0) the bilinear blend of its corners,
// cells with an undefined corner left out, into the plot rectangle.
void draw_smooth_cells_one_by_one(wxImage& img, const CTovCanvStyle& style, const CTovSignal& s,
                                  const uint8_t* r, const uint8_t* g, const uint8_t* b) {
  const CTovSigGrid& grid = s.Grid;
  double lo = 0, hi = 0;
  grid.GetValueRange(lo, hi);
  const int px = static_cast<int>(style.plotRect.x), py = static_cast<int>(style.plotRect.y);
  const int right = px + static_cast<int>(style.plotRect.w), bottom = py + static_cast<int>(style.plotRect.h);
  auto defined = [](float v) { return v != kUndefined && std::isfinite(v); };
  for (int32_t row = grid.ysize - 1; row >= 1; --row) {
    const float *a = grid.rows[row], *p = grid.rows[row - 1];
    const int y0 = style.WorldToPixelY(row * grid.yscale), y1 = style.WorldToPixelY((row - 1) * grid.yscale);
    const int H = std::max(1, y1 - y0);
    for (int32_t c = 0; c + 1 < grid.xsize; ++c) {
      if (!defined(a[c]) || !defined(a[c + 1]) || !defined(p[c]) || !defined(p[c + 1])) continue;
      const int x0 = style.WorldToPixelX(c * double(s.Scale)), x1 = style.WorldToPixelX((c + 1) * double(s.Scale));
      const int W = std::max(1, x1 - x0);
      for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
          const int x = x0 + i, y = y0 + j;
          if (x < px || x > right || y < py || y > bottom) continue;
          const double v = ((H - j) * ((W - i) * double(a[c]) + i * double(a[c + 1])) +
                            j * ((W - i) * double(p[c]) + i * double(p[c + 1]))) /
                           (double(W) * H);
          const int k = contour_index(v, lo, hi);
          img.SetRGB(x, y, r[k], g[k], b[k]);
        }
    }
  }
}

TEST_F(DrawGridTest, SmoothMapEqualsItsCellsDrawnOneByOne) {
  // Wide cells, cells of a few pixels, cells below a pixel (many to a
  // pixel), a world window that shows part of the grid, a window that
  // starts before the grid, and undefined cells among cells below a pixel.
  const struct {
    const char* name;
    int32_t nx, ny;
    double x0, y0, x1, y1;  // the world window on the plot 100..300 x 100..200
    bool holes;
  } cases[] = {{"wide cells", 6, 5, 0, 0, 5, 8, false},
               {"3..4 px cells", 58, 30, 0, 0, 57, 58, false},
               {"sub-pixel cells", 700, 300, 0, 0, 699, 598, false},
               {"zoomed in", 40, 30, 3, 5, 10, 20, false},
               {"window before the grid", 20, 10, -5, -4, 19, 18, false},
               {"wide cells with gaps", 8, 6, 0, 0, 7, 10, true},
               {"sub-pixel cells with gaps", 700, 300, 0, 0, 699, 598, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = std::make_unique<CTovSignal>();
    float** rows = s->Grid.Alloc(c.nx, c.ny);
    for (int32_t r = 0; r < c.ny; ++r)
      for (int32_t k = 0; k < c.nx; ++k) {
        rows[r][k] = static_cast<float>(std::sin(0.3 * r) * std::cos(0.2 * k) * 10 + (r * 7 + k * 3) % 5);
        if (c.holes && (r * 13 + k * 7) % 17 == 0) rows[r][k] = kUndefined;
      }
    s->Grid.yscale = 2.0;
    s->Type = kSigGrid;
    s->Scale = 1.0f;
    CTovCanvStyle st;
    show_alone(st, s.get(), c.x0, c.y0, c.x1, c.y1);
    st.blocks[0].style.lineType[0] = kSmoothZ;
    st.blocks[0].style.colourMap = 5;
    wxImage fast(400, 300), slow(400, 300);
    slow.SetRGB(wxRect(0, 0, 400, 300), 255, 255, 255);
    {
      CTovImageDC idc(fast);
      ASSERT_TRUE(idc.IsOk());
      idc.dc().SetBackground(*wxWHITE_BRUSH);
      idc.dc().Clear();
      CTovSignalDrawGrid d;
      d.DrawSignal(idc.dc(), st, 0);
    }
    draw_smooth_cells_one_by_one(slow, st, *s, r, g, b);
    EXPECT_EQ(differing_pixels(fast, slow), 0);
  }
}

TEST_F(DrawGridTest, ContourSignalIsMadeOncePerLevelCountAndGrid) {
  CTovSigBlock& blk = style.blocks[0];
  blk.style.isolines = 3;
  CTovSignal* first = draw.MakeContourSignal(style, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(blk.signal, first);
  EXPECT_EQ(blk.listed, sig.get());
  EXPECT_EQ(first->Type, kSigContour);
  // Values 0..23 in 3 bands: the levels are the bands' middles 23/6, 23/2 and 115/6.
  std::set<float> levels(first->GetData(3), first->GetData(3) + first->GetChannel(3)->Size);
  EXPECT_EQ(levels, (std::set<float>{23.0f / 6, 23.0f / 2, 115.0f / 6}));
  EXPECT_EQ(draw.MakeContourSignal(style, 0), first);  // unchanged setting: the same signal
  EXPECT_EQ(draw.GetContourSignal(), first);

  blk.style.isolines = 2;
  CTovSignal* second = draw.MakeContourSignal(style, 0);
  ASSERT_TRUE(second);
  EXPECT_EQ(blk.signal, second);
  levels = std::set<float>(second->GetData(3), second->GetData(3) + second->GetChannel(3)->Size);
  EXPECT_EQ(levels, (std::set<float>{5.75f, 17.25f}));

  // Another grid in the block (the drawer moved to it): made from that one.
  auto other = small_grid();
  other->Grid.rows[0][0] = -100;
  blk.listed = blk.signal = other.get();
  CTovSignal* third = draw.MakeContourSignal(style, 0);
  ASSERT_TRUE(third);
  EXPECT_LT(third->GetChannel(3)->MinY, 0.0f);

  // A grid without values: no contour signal, the block draws its grid.
  CTovSignal empty;
  empty.Type = kSigGrid;
  blk.listed = blk.signal = &empty;
  EXPECT_EQ(draw.MakeContourSignal(style, 0), nullptr);
  EXPECT_EQ(blk.signal, &empty);
  blk.listed = blk.signal = sig.get();
}

}  // namespace
