// The tag canvas without a display: the plot and the value strip beside
// it through resizes and user placement, the strip cleared row by row, the
// cursor moved by keys and clicks, and the cursor line and value bars
// where the mapping puts them.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas_support.h"
#include "draw/canv_tdraw.h"

namespace {

class CanvTDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    // Channel 0 rises 0..20, channel 1 falls 20..0; x step 0.5 from 0.
    std::vector<float> up, down;
    for (int k = 0; k <= 20; ++k) {
      up.push_back(static_cast<float>(k));
      down.push_back(static_cast<float>(20 - k));
    }
    signal = signals.Add(make_channels({up, down}));
    signal->Scale = 0.5f;
    canvas.SetHost(&host);
    ASSERT_TRUE(canvas.SetSignal(signal));
    canvas.Style().blocks[0].style.titleText.show = false;
  }
  SignalSet signals;
  CTovSignal* signal = nullptr;
  RecordingHost host;
  CTovCanvTDraw canvas{400, 300};
};

TEST_F(CanvTDraw, ThePlotTakesThreeQuartersAndTheStripTheRest) {
  RecordingDC dc;
  canvas.Draw(dc, false);
  // The full area would leave a strip of 400 - 380 - 40 < 50 pixels: the
  // layout starts again with three quarters of 380.
  EXPECT_EQ(canvas.BaseRect(), (CTovRect{10, 10, 285, 280}));
  EXPECT_EQ(canvas.StripRect(), (CTovRect{315, 10, 75, 280}));
  EXPECT_TRUE(canvas.StripPending());
  struct Step {
    int w, h;
    CTovRect area, strip;
  };
  // x and width scale by the integer parts of three quarters of the new
  // and of the old width: 600 / 300, 600 / 600, then 300 / 600, so the
  // first size, come back, gives back the first layout.
  const Step steps[] = {
      {800, 300, {20, 10, 570, 280}, {610, 10, 190, 280}},
      {801, 600, {20, 20, 570, 560}, {610, 20, 191, 560}},
      {400, 300, {10, 10, 285, 280}, {315, 10, 75, 280}},
      // Too small for a plot and a strip: the layout waits for a real size.
      {90, 40, {10, 10, 285, 280}, {315, 10, 75, 280}},
      {400, 300, {10, 10, 285, 280}, {315, 10, 75, 280}},
  };
  for (const Step& s : steps) {
    canvas.SetCanvasSize(s.w, s.h);
    canvas.Draw(dc, false);
    const CTovRect& b = canvas.BaseRect();
    EXPECT_NEAR(b.x, s.area.x, 1e-9) << s.w;
    EXPECT_NEAR(b.y, s.area.y, 1e-9) << s.w;
    EXPECT_NEAR(b.w, s.area.w, 1e-9) << s.w;
    EXPECT_NEAR(b.h, s.area.h, 1e-9) << s.w;
    const CTovRect& r = canvas.StripRect();
    EXPECT_NEAR(r.x, s.strip.x, 1e-9) << s.w;
    EXPECT_NEAR(r.w, s.strip.w, 1e-9) << s.w;
    EXPECT_NEAR(r.h, s.strip.h, 1e-9) << s.w;
  }
}

TEST_F(CanvTDraw, APlacedStripScalesWithTheCanvasAndIsClearedRowByRow) {
  RecordingDC dc;
  canvas.Draw(dc, false);
  ASSERT_EQ(canvas.FindAreaRect(350, 100), &canvas.StripRect());
  EXPECT_EQ(canvas.SelKind(), kSelValueStrip);
  EXPECT_EQ(canvas.SelIndex(), 0);
  EXPECT_EQ(canvas.SetAreaRect(CTovRect{300.5, 10.7, 79, 100.6}), 0);
  EXPECT_TRUE(canvas.StripPending());
  EXPECT_EQ(canvas.SetAreaRect(CTovRect{300.5, 10.7, 90, 100.6}), 1);
  EXPECT_FALSE(canvas.StripPending());
  EXPECT_EQ(canvas.StripRect(), (CTovRect{300.5, 10.7, 90, 100.6}));

  // Rows 10 .. 110 (the integer parts of 10.7 and 111.3), each from the
  // left edge 300 to the right edge 390.
  RecordingDC rows;
  canvas.ClearStrip(rows);
  const auto segments = rows.Segments();
  ASSERT_EQ(segments.size(), 101u);
  for (size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].first, wxPoint(300, 10 + static_cast<int>(i)));
    EXPECT_EQ(segments[i].second, wxPoint(390, 10 + static_cast<int>(i)));
  }

  canvas.SetCanvasSize(800, 600);
  canvas.Draw(dc, false);
  EXPECT_EQ(canvas.StripRect(), (CTovRect{601, 21.4, 180, 201.2}));
  // A point in the plot area selects the area.
  ASSERT_EQ(canvas.FindAreaRect(100, 100), &canvas.AreaRect());
  EXPECT_EQ(canvas.SelKind(), 0);
  canvas.ResetLayout();
  EXPECT_TRUE(canvas.StripPending());
  EXPECT_EQ(canvas.StripRect(), (CTovRect{10 + 585 + 20, 10, 800 - 585 - 40, 580}));
}

TEST_F(CanvTDraw, TheCursorMovesBySampleStepsAndSnapsToTheNearestSample) {
  const struct {
    double x;
    int32_t code;
    double cursor;
  } moves[] = {
      {1.26, 0, 1.5},               // the middle button: nearest sample
      {0, kCursorForward, 2.0},     // Page Up: one step on
      {0, kCursorBack, 1.5},        // Page Down: one step back
      {1.25, 0, 1.5},               // halves go up
      {1.24, 0, 1.0},
      {0.1, 0, 0.0},
  };
  canvas.RefreshCanvas();
  for (const auto& m : moves) {
    const int repaints = host.repaints;
    const uint64_t version = canvas.BufferVersion();
    canvas.MoveCursor(m.x, m.code);
    EXPECT_DOUBLE_EQ(canvas.CursorX(), m.cursor) << m.x << " " << m.code;
    EXPECT_EQ(host.repaints, repaints + 1);
    EXPECT_GT(canvas.BufferVersion(), version);
  }
  // Page Up does not snap.
  canvas.SetCursorX(1.3);
  canvas.MoveCursor(0, kCursorForward);
  EXPECT_DOUBLE_EQ(canvas.CursorX(), 1.8);

  CTovCanvTDraw empty(400, 300);
  empty.MoveCursor(3, kCursorForward);
  EXPECT_EQ(empty.CursorX(), 0);
}

TEST_F(CanvTDraw, TheCursorLineAndTheValueBarsStandWhereTheMappingPutsThem) {
  canvas.RefreshCanvas();
  const CTovCanvStyle& style = canvas.Style();
  const CTovSigBlock& b = style.blocks[0];
  const double y0 = b.worldMin.y, y1 = b.worldMax.y;
  ASSERT_LE(y0, 0);
  ASSERT_GE(y1, 20);
  const double x0 = b.worldMin.x, x1 = b.worldMax.x;
  ASSERT_LT(x0, 2.5);
  ASSERT_GT(x1, 2.5);
  const CTovRect p = style.plotRect;
  canvas.SetCursorX(2.5);
  RecordingDC dc;
  canvas.DrawPosMarkers(dc);
  const int px = static_cast<int>(p.x + (2.5 - x0) / (x1 - x0) * p.w + 0.5);
  const auto segments = dc.Segments();
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].first, wxPoint(px, static_cast<int>(p.y)));
  EXPECT_EQ(segments[0].second, wxPoint(px, static_cast<int>(p.y + p.h)));
  // Outside the plot, no line.
  for (double x : {x0 - 1, x1 + 1}) {
    canvas.SetCursorX(x);
    RecordingDC none;
    canvas.DrawPosMarkers(none);
    EXPECT_TRUE(none.Segments().empty()) << x;
  }

  // At x 2.5 (sample 5) the channels hold 5 and 15: bars from the zero row
  // up to the rows of 5 and 15 in the strip's plot.
  canvas.SetCursorX(2.5);
  RecordingDC strip;
  canvas.DrawStrip(strip);
  const CTovRect sp = canvas.StripPlotRect();
  const CTovRect& sr = canvas.StripRect();
  EXPECT_TRUE(sp.x >= sr.x && sp.x + sp.w <= sr.x + sr.w);
  const auto bars = strip.Of(DrawOp::kPolygon);
  ASSERT_EQ(bars.size(), 2u);
  const double values[] = {5, 15};
  for (size_t i = 0; i < 2; ++i) {
    const auto row = [&](double v) { return static_cast<int>(sp.y + sp.h - (v - y0) / (y1 - y0) * sp.h + 0.5); };
    const int top = row(values[i]), zero = row(0);
    EXPECT_NEAR(bars[i].points[0].y, top, 1) << i;
    EXPECT_NEAR(bars[i].points[2].y, zero, 1) << i;
    EXPECT_GE(bars[i].points[0].x, static_cast<int>(sp.x));
    EXPECT_LE(bars[i].points[1].x, static_cast<int>(sp.x + sp.w));
  }
  // The plot rectangle and its scale are the plot's again.
  EXPECT_EQ(style.plotRect, p);
}

TEST_F(CanvTDraw, TheBackBufferShowsTheValueBarsAtTheCursorAndTheExportTheCursorLine) {
  CTovSigStyle& st = canvas.Style().blocks[0].style;
  st.colour[0] = 127;
  st.colour[1] = 127;
  canvas.MoveCursor(2.5, 0);  // sample 5: values 5 and 15
  canvas.RefreshCanvas();
  const CTovSigBlock& b = canvas.Style().blocks[0];
  const double y0 = b.worldMin.y, y1 = b.worldMax.y;
  const auto probe = [&](const wxImage& img, const std::vector<double>& values) {
    const CTovRect sp = canvas.StripPlotRect();
    const auto row = [&](double v) { return static_cast<int>(sp.y + sp.h - (v - y0) / (y1 - y0) * sp.h + 0.5); };
    // Two bars side by side over the strip's plot width, 4 pixels apart.
    const int bw = (static_cast<int>(sp.w) - 8) / 2;
    for (size_t i = 0; i < values.size(); ++i) {
      const int x = static_cast<int>(sp.x) + static_cast<int>(i) * (bw + 4) + bw / 2;
      EXPECT_TRUE(dark(img, x, (row(values[i]) + row(0)) / 2)) << "bar " << i << " value " << values[i];
      EXPECT_FALSE(dark(img, x, row(values[i]) - 3)) << "above bar " << i << " value " << values[i];
    }
  };
  probe(canvas.GetBitmap(), {5, 15});
  // The cursor moves on the back buffer alone: the bars follow.
  canvas.MoveCursor(0, kCursorForward);  // sample 6: values 6 and 14
  canvas.MoveCursor(0, kCursorForward);
  canvas.MoveCursor(0, kCursorForward);
  canvas.MoveCursor(0, kCursorForward);  // sample 9: values 9 and 11
  probe(canvas.GetBitmap(), {9, 11});
  // The exported picture has the cursor line over the plot.
  const wxImage picture = canvas.RenderBitmap();
  const CTovRect p = canvas.Style().plotRect;
  const int px = static_cast<int>(p.x + (4.5 - b.worldMin.x) / (b.worldMax.x - b.worldMin.x) * p.w + 0.5);
  for (double f : {0.1, 0.5, 0.9}) EXPECT_TRUE(dark(picture, px, static_cast<int>(p.y + f * p.h))) << f;
}

}  // namespace
