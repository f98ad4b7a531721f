// Batch pictures (-p) of XY plots, IBI series and 3D curves: the saved
// picture has its points on the pixels that the canvas mapping predicts,
// and nothing in between.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "app/batch_picture.h"
#include "draw/canv_draw.h"
#include "draw/draw_test_support.h"
#include "draw/signal_draw_3d.h"
#include "macro/macro_batch.h"

namespace {

// The picture of a signal drawn as single dots in colour 0 (red).
class BatchPictureXY : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    char name[] = "/tmp/hv_picture_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    file = std::string(name) + ".bmp";
    std::remove(name);
  }
  void TearDown() override { std::remove(file.c_str()); }

  // Saves the picture of the signal through the batch path and loads it.
  wxImage Picture(CTovSignal& s) {
    CTovPictureSpec spec;
    spec.File = file;
    spec.Width = 320;
    spec.Height = 240;
    spec.LineType = 2;  // points
    spec.LineWidth = 1;
    spec.Colour = 0;
    spec.HasLineType = spec.HasLineWidth = spec.HasColour = true;
    spec.BitmapType = 1;
    EXPECT_TRUE(save_batch_picture(s, spec));
    wxImage img;
    EXPECT_TRUE(img.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_BMP));
    return img;
  }
  // The same canvas, laid out and drawn, for its mapping.
  static std::unique_ptr<CTovCanvDraw> Twin(CTovSignal& s) {
    auto c = std::make_unique<CTovCanvDraw>(320, 240, false);
    c->SetSignal(&s);
    CTovSigStyle& st = c->Style().blocks[0].style;
    st.lineType[0] = 2;
    st.drawWidth[0] = 1;
    st.colour[0] = 0;
    c->RefreshCanvas();
    c->Style().plotRect = c->SavedPlotRect();
    c->Style().current = 0;
    return c;
  }
  static bool red(const wxImage& img, const wxPoint& p) {
    return img.GetRed(p.x, p.y) > 200 && img.GetGreen(p.x, p.y) < 60 && img.GetBlue(p.x, p.y) < 60;
  }
  std::string file;
};

TEST_F(BatchPictureXY, XYPointsLandOnTheirPixels) {
  auto s = make_channels({{0, 1, 2, 3, 4, 5}, {0, 2, 1, 3, 5, 4}});
  s->Type = kSigPlot;
  ASSERT_TRUE(s->Validate());
  const wxImage img = Picture(*s);
  auto twin = Twin(*s);
  const CTovCanvStyle& st = twin->Style();
  for (int j = 0; j < 6; ++j) {
    const wxPoint p(st.WorldToPixelX(s->GetData(-2)[j]), st.WorldToPixelY(s->GetData(-1)[j]));
    EXPECT_TRUE(red(img, p)) << j << " at " << p.x << "," << p.y;
    EXPECT_FALSE(red(img, p + wxPoint(3, 3))) << j;
  }
}

TEST_F(BatchPictureXY, IbiEventsLandOnTheZeroRow) {
  auto s = make_series({0.5f, 0.75f, 1.0f, 0.5f});
  s->Type = kSigIbi;
  ASSERT_TRUE(s->Validate());
  const wxImage img = Picture(*s);
  auto twin = Twin(*s);
  const CTovCanvStyle& st = twin->Style();
  const int32_t z = st.WorldToPixelY(0.0);
  double t = 0;
  for (float v : {0.5f, 0.75f, 1.0f, 0.5f}) {
    t += v;
    const wxPoint p(st.WorldToPixelX(t), z);
    EXPECT_TRUE(red(img, p)) << t << " at " << p.x << "," << p.y;
  }
}

TEST_F(BatchPictureXY, CurvePointsLandOnTheirProjections) {
  auto s = make_channels({{0, 1, 2, 3, -1}, {1, -2, 3, 0, 2}, {0, 1, -1, 2, 3}});
  s->Type = kSigPlot;
  ASSERT_TRUE(s->Validate());
  const wxImage img = Picture(*s);
  auto twin = Twin(*s);
  int drawn = 0;
  for (int j = 0; j < 5; ++j) {
    wxPoint p;
    ASSERT_TRUE(CTovSignalDraw3D::Project(twin->Style(), 0, s->GetData(1)[j], s->GetData(2)[j], s->GetData(3)[j], &p));
    const CTovRect& r = twin->Style().plotRect;
    if (p.x < r.x || p.y < r.y || p.x >= r.x + r.w || p.y >= r.y + r.h) continue;
    EXPECT_TRUE(red(img, p)) << j << " at " << p.x << "," << p.y;
    ++drawn;
  }
  EXPECT_GE(drawn, 3);
}

}  // namespace
