// Drawing into an image without any display: pixel probes of the clipping
// at the frame, and the thinned dense styles against every sample drawn one
// by one (every antialiased stroke of one lies on ink of the other).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "draw/axis_draw_1d.h"
#include "draw/canv_style.h"
#include "draw/signal_draw_1d.h"
#include "draw/smooth_drawing.h"
#include "draw/style_names.h"
#include "draw_test_support.h"

namespace {

constexpr int kW = 320, kH = 220;

// Every sample of one channel drawn one by one, as the styles describe it.
void draw_unthinned(wxDC& dc, CTovCanvStyle& style, const CTovSignal& s, int lineType, int width, int pointType) {
  const CTovSigBlock& b = style.blocks[0];
  const float* d = s.Data;
  const int32_t n = s.Size;
  auto px = [&](int32_t j) { return style.WorldToPixelX(static_cast<float>(j) * s.Scale); };
  auto py = [&](int32_t j) { return style.WorldToPixelY(d[j]); };
  const int32_t z = style.WorldToPixelY(0.0);
  const CTovRect& p = style.plotRect;
  auto inBand = [&](int32_t y) { return p.y - 4 <= y && y <= p.y + p.h + 4; };
  auto seg = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (CTovSignalDraw::ClipLine(x1, y1, x2, y2, style)) dc.DrawLine(x1, y1, x2, y2);
  };
  auto quad = [&](wxPoint a, wxPoint bb, wxPoint c, wxPoint e) {
    const wxPoint q[4] = {a, bb, c, e};
    dc.DrawPolygon(4, q, 0, 0, wxODDEVEN_RULE);
  };
  bool have = false;
  int32_t x0 = 0, y0 = 0;
  for (int32_t j = 0; j < n; ++j) {
    if (d[j] == kUndefined) {
      have = false;
      continue;
    }
    const int32_t x = px(j), y = py(j);
    switch (lineType) {
      case kLine:
      case kLinePoint:
        if (have) seg(x0, y0, x, y);
        break;
      case kPoint: {
        if (pointType == 0 && width == 1) dc.DrawPoint(x, y);  // single pixels also outside the band
        else if (!inBand(y)) break;
        else if (pointType == 0) dc.DrawEllipse(x - width / 2 + 1, y - width / 2, width, width);
        else CTovSignalDraw::DrawSymbol(dc, x, y, width == 1 ? 2 : width, pointType);
        break;
      }
      case kPulse:
        if (y != z) seg(x, y, x, z);
        else if (width == 1) dc.DrawPoint(x, z);
        else if (inBand(z)) dc.DrawEllipse(x - width / 2 + 1, z - width / 2, width, width);
        break;
      case kBar:
        if (have) quad({x0, y0}, {x, y}, {x, z}, {x0, z});
        break;
      case kSteps:
        if (have) {
          seg(x0, y0, x, y0);
          seg(x, y0, x, y);
        }
        break;
      case kStem: {
        const int32_t yb = style.WorldToPixelY(b.worldMin.y), ball = width + 5, h = ball / 2;
        if (y < yb) {
          int32_t x1 = x, y1 = y, x2 = x, y2 = yb;
          if (CTovSignalDraw::ClipLine(x1, y1, x2, y2, style)) {
            dc.DrawLine(x1, y1, x2, y2);
            dc.DrawEllipse(x1 - h + 1, y1 - h, ball, ball);
          }
        } else if (y == yb && inBand(yb)) {
          dc.DrawEllipse(x - h + 1, yb - h, ball, ball);
        }
        break;
      }
      case kBoxes:
        if (have) {
          dc.DrawLine(x0, z, x, z);
          dc.DrawLine(x0, y, x, y);
          dc.DrawLine(x0, z, x0, y);
          dc.DrawLine(x, z, x, y);
        }
        break;
      case kBoxBar:
        if (have) quad({x0, z}, {x0, y}, {x, y}, {x, z});
        break;
    }
    have = true;
    x0 = x;
    y0 = y;
  }
}

class ImageDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0.0f, 0.4f);
    std::vector<float> v(4000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(std::sin(i * 0.004)) + noise(rng);
    for (size_t i = 1500; i < 1530; ++i) v[i] = kUndefined;
    v[2000] = 50;   // far above the window
    v[2500] = -50;  // far below
    sig = make_series(v);
    style.signalCount = 1;
    CTovSigBlock& b = style.blocks[0];
    b.signal = b.listed = sig.get();
    style.plotRect.Set(60, 40, 200, 140);
    b.worldMin.Set(0, -1.5, 0);
    b.worldMax.Set(3999, 1.5, 0);
    b.selMin = b.worldMin;
    b.selMax = b.worldMax;
    style.CalcScale();
  }
  wxImage Render(bool thinned, int lineType, int width, int pointType) {
    wxImage img(kW, kH);
    img.Clear(255);
    {
      CTovImageDC idc(img);
      EXPECT_TRUE(idc.IsOk());
      wxDC& dc = idc.dc();
      CTovSigStyle& st = style.blocks[0].style;
      st.lineType[0] = lineType;
      st.drawWidth[0] = width;
      st.pointType[0] = pointType;
      st.colour[0] = 127;
      if (thinned) {
        CTovSignalDraw1D draw;
        draw.DrawClipped(dc, style, 0);
      } else {
        const CTovRect& p = style.plotRect;
        dc.SetClippingRegion(static_cast<int>(p.x) - 6, static_cast<int>(p.y) - 6, static_cast<int>(p.w) + 12,
                             static_cast<int>(p.h) + 12);
        // Antialiased as the drawer draws.
        const CTovSmoothDrawing smooth(dc);
        dc.SetPen(st.GetChannelPenAt(127, 0));
        dc.SetBrush(CTovSigStyle::GetBrush(127));
        draw_unthinned(dc, style, *sig, lineType, width, pointType);
        if (lineType == kLinePoint) draw_unthinned(dc, style, *sig, kPoint, width + (pointType == 1 ? 3 : 4), pointType);
        dc.DestroyClippingRegion();
      }
    }
    return img;
  }
  std::unique_ptr<CTovSignal> sig;
  CTovCanvStyle style;
};

// Any ink at all: antialiased edges are light, the strokes themselves dark.
bool inked(const wxImage& img, int x, int y) {
  return std::min({img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)}) < 250;
}

// The pixels dark in one picture that have no ink in the other. Strokes
// drawn over each other blend their antialiased edges differently, so the
// two pictures are compared stroke against ink, not pixel for pixel: every
// stroke of either lies where the other has drawn.
int differing_pixels(const wxImage& a, const wxImage& b) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) n += (dark(a, x, y) && !inked(b, x, y)) || (dark(b, x, y) && !inked(a, x, y));
  return n;
}

TEST_F(ImageDrawingTest, ThinnedStylesEqualEverySampleDrawnAlone) {
  const struct {
    int lineType, width, pointType;
  } cases[] = {{kLine, 1, 0},   {kLine, 3, 0},   {kPoint, 1, 0},  {kPoint, 4, 0},  {kPoint, 1, 3},  {kPoint, 2, 1},
               {kPulse, 1, 0},  {kPulse, 3, 0},  {kBar, 1, 0},    {kSteps, 1, 0},  {kSteps, 2, 0},  {kStem, 1, 0},
               {kBoxes, 1, 0},  {kBoxes, 2, 0},  {kBoxBar, 1, 0}, {kLinePoint, 1, 2}};
  for (const auto& c : cases) {
    const wxImage thinned = Render(true, c.lineType, c.width, c.pointType);
    const wxImage full = Render(false, c.lineType, c.width, c.pointType);
    if (getenv("DUMP_IMAGES")) {
      wxInitAllImageHandlers();
      thinned.SaveFile(wxString::Format("/tmp/draw1probe/t_%d_%d_%d.png", c.lineType, c.width, c.pointType), wxBITMAP_TYPE_PNG);
      full.SaveFile(wxString::Format("/tmp/draw1probe/f_%d_%d_%d.png", c.lineType, c.width, c.pointType), wxBITMAP_TYPE_PNG);
    }
    EXPECT_EQ(differing_pixels(thinned, full), 0) << line_type_name(c.lineType) << " width " << c.width << " point "
                                                  << c.pointType;
  }
}

TEST_F(ImageDrawingTest, CurvesAreClippedSixPixelsOutsideThePlot) {
  const wxImage img = Render(true, kLine, 1, 0);
  int inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!dark(img, x, y)) continue;
      const bool within = x >= 54 && x < 266 && y >= 34 && y < 186;
      EXPECT_TRUE(within) << x << "," << y;
      ++inside;
    }
  EXPECT_GT(inside, 200);
  // The spike to 50 reaches the top of the plot (row 40) but no further than the clip.
  const int spike = style.WorldToPixelX(2000);
  EXPECT_TRUE(dark(img, spike, 40) || dark(img, spike - 1, 40) || dark(img, spike + 1, 40));
}

TEST_F(ImageDrawingTest, AxesAndLabelsAppearInTheImage) {
  wxImage img(kW, kH);
  img.Clear(255);
  {
    CTovImageDC idc(img);
    CTovAxisDraw1D axis;
    axis.SetAxisRect(CTovRect{0, 0, kW, kH});
    style.CalcWorld(0);
    axis.CalcLayout(idc.dc(), style);
    axis.Draw(idc.dc(), style);
    EXPECT_GT(axis.charHeight, 5);  // the font was measured without a display
  }
  int darkPixels = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) darkPixels += dark(img, x, y);
  EXPECT_GT(darkPixels, 300);  // axis lines and glyphs
}

}  // namespace
