// Batch pictures (-p) of grids: colour-map cells show the colours of the
// block's contour map where the canvas mapping puts them, contour lines lie
// on the closed-form level sets, all on the canvas background.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "app/batch_picture.h"
#include "draw/canv_draw.h"
#include "draw/contour_maps.h"
#include "draw/draw_test_support.h"
#include "draw/sig_style.h"
#include "draw/style_names.h"
#include "macro/macro_batch.h"
#include "picture_file.h"

namespace {

// A 2 x 2 grid, one cell: v(0, 0) = 0, v(0, 1) = 1, v(1, 0) = 2, v(1, 1) = 3.
std::unique_ptr<CTovSignal> one_cell() {
  auto s = std::make_unique<CTovSignal>();
  float** rows = s->Grid.Alloc(2, 2);
  rows[0][0] = 0, rows[0][1] = 1, rows[1][0] = 2, rows[1][1] = 3;
  s->Grid.yscale = 1.0;
  s->Type = kSigGrid;
  s->Scale = 1.0f;
  return s;
}

// The BMP picture of a batch run of w x h in a line type (-1: none given),
// read back; the file is removed.
bool batch_picture_of(CTovSignal& s, int w, int h, int32_t type, wxImage* img) {
  const std::string file = temp_picture_name(".bmp");
  if (file.empty()) return false;
  CTovPictureSpec spec;
  spec.File = file;
  spec.Width = w;
  spec.Height = h;
  spec.LineType = type;
  spec.HasLineType = type >= 0;
  spec.BitmapType = 1;
  const bool ok = save_batch_picture(s, spec) && img->LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_BMP);
  std::remove(file.c_str());
  return ok;
}

// The same canvas, drawn, for its mapping: its plot is the one of the drawing.
void draw_twin(CTovCanvDraw& twin, CTovSignal* s, int32_t type) {
  twin.SetSignal(s);
  if (type >= 0) twin.Style().blocks[0].style.lineType[0] = static_cast<int16_t>(type);
  twin.RefreshCanvas();
  twin.Style().plotRect = twin.SavedPlotRect();
  twin.Style().current = 0;
}

TEST(BatchPictureGrid, ColourMapCellsLandOnTheirPixels) {
  init_headless_wx();
  const uint8_t *r, *g, *b;
  contour_colour_map(0, &r, &g, &b);
  auto colour_of = [&](double v) { return wxColour(r[contour_index(v, 0, 3)], g[contour_index(v, 0, 3)], b[contour_index(v, 0, 3)]); };
  for (int32_t type : {kSurfaceZ, kSmoothZ}) {
    SCOPED_TRACE(type);
    auto s = one_cell();
    wxImage img;
    ASSERT_TRUE(batch_picture_of(*s, 320, 240, type, &img));
    auto at = [&](int x, int y) { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); };
    CTovCanvDraw twin(320, 240, false);
    draw_twin(twin, s.get(), type);
    const CTovCanvStyle& st = twin.Style();
    const int x0 = st.WorldToPixelX(0), x1 = st.WorldToPixelX(1);
    const int y0 = st.WorldToPixelY(0), y1 = st.WorldToPixelY(1);
    ASSERT_GT(x1 - x0, 20);
    ASSERT_GT(y0 - y1, 20);
    const int xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    if (type == kSurfaceZ) {
      EXPECT_EQ(at(xm, ym), colour_of(3));  // the largest corner
    } else {
      // Bilinear between the corners; the plot's frame covers the corner pixels.
      auto smooth = [&](int x, int y) {
        const double fi = double(x - x0) / (x1 - x0), fj = double(y - y1) / (y0 - y1);
        return colour_of((1 - fj) * ((1 - fi) * 2 + fi * 3) + fj * ((1 - fi) * 0 + fi * 1));
      };
      for (const wxPoint& p : {wxPoint(x0 + 2, y1 + 2), wxPoint(xm, ym), wxPoint(x1 - 3, y0 - 3)})
        EXPECT_EQ(at(p.x, p.y), smooth(p.x, p.y)) << p.x << "," << p.y;
    }
    EXPECT_EQ(at(2, 2), CTovSigStyle::GetColour(st.blocks[0].style.bgColour));  // the background
  }
}

// z = x^2 + y^2 on [-1, 1]^2 in steps of 0.05: its contour lines are circles.
std::unique_ptr<CTovSignal> bowl() {
  auto s = std::make_unique<CTovSignal>();
  const int n = 41;
  float** rows = s->Grid.Alloc(n, n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const double x = -1 + 0.05 * c, y = -1 + 0.05 * r;
      rows[r][c] = static_cast<float>(x * x + y * y);
    }
  s->Grid.yshift = -1.0;
  s->Grid.yscale = 0.05;
  s->Type = kSigGrid;
  s->Shift = -1.0f;
  s->Scale = 0.05f;
  return s;
}

TEST(BatchPictureGrid, ContourPictureDrawsTheCirclesOfAParaboloid) {
  init_headless_wx();
  auto s = bowl();
  wxImage img;
  ASSERT_TRUE(batch_picture_of(*s, 400, 400, -1, &img));  // no line type given: a grid draws its contour lines
  auto at = [&](int x, int y) { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); };
  CTovCanvDraw twin(400, 400, false);
  draw_twin(twin, s.get(), -1);  // also for its contour signal
  const CTovCanvStyle& st = twin.Style();
  const CTovSigBlock& b = st.blocks[0];
  ASSERT_EQ(b.style.lineType[0], kContour);
  ASSERT_TRUE(b.signal && b.signal->Type == kSigContour);
  double lo = 0, hi = 0;
  ASSERT_TRUE(b.signal->GetRange(-3, lo, hi, false));
  // 10 levels over 0..2: 0.1, 0.3, .., 1.9.
  EXPECT_NEAR(lo, 0.1, 1e-6);
  EXPECT_NEAR(hi, 1.9, 1e-6);
  const uint8_t *r, *g, *bl;
  contour_colour_map(b.style.colourMap, &r, &g, &bl);
  auto colour_of = [&](double level) {
    const int k = contour_index(level, lo, hi);
    return wxColour(r[k], g[k], bl[k]);
  };
  auto near_colour = [&](wxPoint p, const wxColour& c) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (at(p.x + dx, p.y + dy) == c) return true;
    return false;
  };
  auto pixel = [&](double x, double y) { return wxPoint(st.WorldToPixelX(x), st.WorldToPixelY(y)); };
  ASSERT_GT(st.WorldToPixelX(1) - st.WorldToPixelX(-1), 200);
  const wxColour background = CTovSigStyle::GetColour(b.style.bgColour);
  // The circles that lie inside the square, at radius sqrt(level), at eight angles.
  for (double level : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    const double rho = std::sqrt(level);
    for (int k = 0; k < 8; ++k) {
      const double a = k * M_PI / 4;
      EXPECT_TRUE(near_colour(pixel(rho * std::cos(a), rho * std::sin(a)), colour_of(level))) << level << " " << k;
    }
  }
  // Between the circles and at the centre: the background.
  EXPECT_EQ(at(pixel(0, 0).x, pixel(0, 0).y), background);
  for (double rho : {0.43, 0.63, 0.77}) {
    const wxPoint p = pixel(rho * M_SQRT1_2, -rho * M_SQRT1_2);
    EXPECT_EQ(at(p.x, p.y), background) << rho;
  }
  EXPECT_EQ(at(2, 2), background);
}

TEST(BatchPictureGrid, DenseGridsShowTheirValuesInEveryForm) {
  // 300 x 300 values in a 600 x 400 picture: cells of one or two pixels.
  // Their outlines in the channel pen would make the plot (or the surface)
  // the pen's colour; the picture shows the values' colours instead.
  init_headless_wx();
  auto s = std::make_unique<CTovSignal>();
  const int n = 300;
  float** rows = s->Grid.Alloc(n, n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const double x = 4.0 * c / n - 2, y = 4.0 * r / n - 2;
      rows[r][c] = static_cast<float>(std::exp(-(x * x + y * y)) + 0.1 * std::sin(3 * x));
    }
  s->Grid.yscale = 1.0;
  s->Type = kSigGrid;
  s->Scale = 1.0f;
  for (int32_t type : {kGrid3D, kSurfaceX, kSurfaceY, kSurfaceZ}) {
    SCOPED_TRACE(type);
    wxImage img;
    ASSERT_TRUE(batch_picture_of(*s, 600, 400, type, &img));
    ASSERT_EQ(img.GetWidth(), 600);
    CTovCanvDraw twin(600, 400, false);
    draw_twin(twin, s.get(), type);
    const CTovSigStyle& st = twin.Style().blocks[0].style;
    const wxColour pen = CTovSigStyle::GetColour(st.colour[0]), bg = CTovSigStyle::GetColour(st.bgColour);
    // Inside the plot (for the surface: the whole picture, its box included).
    const CTovRect& p = twin.SavedPlotRect();
    int inPen = 0, drawn = 0;
    for (int y = static_cast<int>(p.y) + 2; y < static_cast<int>(p.y + p.h) - 1; ++y)
      for (int x = static_cast<int>(p.x) + 2; x < static_cast<int>(p.x + p.w) - 1; ++x) {
        const wxColour c(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
        if (c == bg) continue;
        ++drawn;
        inPen += c == pen;
      }
    ASSERT_GT(drawn, 15000);
    EXPECT_LT(inPen, drawn / 10) << inPen << " of " << drawn;
  }
}

}  // namespace
