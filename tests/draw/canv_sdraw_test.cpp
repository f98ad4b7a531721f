// The scroll canvas without a display: one strip per channel, the part of
// the x range the sliders choose, the warning for strips too low, each
// strip's curve and background in the picture, and the window text.
#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

#include "canvas_support.h"
#include "draw/axis_draw_1d.h"
#include "draw/canv_sdraw.h"
#include "draw/signal_draw_1d.h"
#include "draw/style_names.h"

namespace {

const char* const kTooSmall = "Window size is to small. Please resize the window.";

class CanvSDraw : public ::testing::Test {
 protected:
  void SetUp() override { init_headless_wx(); }
  // A signal of `dim` channels of n samples, channel c holding c + k / n.
  CTovSignal* Channels(int dim, int n) {
    std::vector<std::vector<float>> v(static_cast<size_t>(dim));
    for (int c = 0; c < dim; ++c)
      for (int k = 0; k < n; ++k) v[static_cast<size_t>(c)].push_back(static_cast<float>(c) + static_cast<float>(k) / n);
    return signals.Add(make_channels(v));
  }
  SignalSet signals;
};

TEST_F(CanvSDraw, EveryChannelOfEverySignalGetsAStrip) {
  Channels(3, 10);
  Channels(2, 10);
  CTovCanvSDraw canvas(600, 520);
  ASSERT_TRUE(canvas.SetSignal(signals.Chain()));
  for (int i = 0; i < 2; ++i) {
    const CTovSigBlock& b = canvas.Style().blocks[static_cast<size_t>(i)];
    EXPECT_EQ(typeid(*b.axisDraw), typeid(CTovAxisDraw1D)) << i;
    EXPECT_EQ(typeid(*b.signalDraw), typeid(CTovSignalDraw1D)) << i;
  }
  RecordingDC dc;
  canvas.Draw(dc, false);
  // Strips of (520 - 10) / 5 = 102 pixels: (10, 10 + 102 s, 580, 92).
  ASSERT_EQ(canvas.StripCount(), 5);
  const int16_t owner[] = {0, 0, 0, 1, 1};
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(canvas.AreaRectOf(s), (CTovRect{10, 10 + 102.0 * s, 580, 92})) << s;
    EXPECT_EQ(canvas.StripSignal(s), owner[s]) << s;
    const CTovRect& a = canvas.AreaRectOf(s);
    const CTovRect& p = canvas.PlotRectOf(s);
    EXPECT_TRUE(p.y > a.y && p.y + p.h < a.y + a.h) << s;
  }
  // The scratch block is empty between drawings.
  EXPECT_EQ(canvas.Style().blocks[30].signal, nullptr);
  EXPECT_EQ(canvas.Style().blocks[30].listed, nullptr);
  // A read-out in strip 4 finds the second signal.
  const CTovRect p4 = canvas.PlotRectOf(4);
  EXPECT_EQ(canvas.FindArea(p4.x + 1, p4.y + 1), 1);
  EXPECT_EQ(canvas.FindArea(p4.x - 1, p4.y + 1), -1);
  // The read-out of a strip gives its channel's values: channel 2 of the
  // first signal spans 2 .. 2.9, so the middle row reads 2.45.
  const CTovRect p2 = canvas.PlotRectOf(2);
  double x = p2.x + p2.w / 2, y = p2.y + p2.h / 2;
  ASSERT_TRUE(canvas.PixelToWorld(x, y));
  EXPECT_NEAR(y, 2.45, 0.9 / p2.h);  // within a pixel
  double ox = 3, oy = 3;
  EXPECT_FALSE(canvas.PixelToWorld(ox, oy));
}

TEST_F(CanvSDraw, MarkersStandInEveryStripOfTheirSignalOnly) {
  Channels(1, 11);
  Channels(2, 11);
  CTovCanvSDraw canvas(600, 400);
  canvas.scrollSpan = 0;
  ASSERT_TRUE(canvas.SetSignal(signals.Chain()));
  CTovSigBlock& b1 = canvas.Style().blocks[1];
  b1.zoomCount = 1;
  b1.zoomMarkers[0].pos = 2.5;
  RecordingDC dc;
  canvas.Draw(dc, false);
  RecordingDC markers;
  canvas.DrawZoomMarkers(markers);
  const auto segments = markers.Segments();
  ASSERT_EQ(segments.size(), 2u);
  for (int s = 1; s < 3; ++s) {
    // x from 0 to 10 over the strip's plot.
    const CTovRect& p = canvas.PlotRectOf(s);
    const wxPoint top(static_cast<int>(p.x + 0.25 * p.w + 0.5), static_cast<int>(p.y));
    EXPECT_EQ(segments[static_cast<size_t>(s - 1)].first, top) << s;
    EXPECT_EQ(segments[static_cast<size_t>(s - 1)].second, wxPoint(top.x, static_cast<int>(p.y + p.h))) << s;
  }
}

TEST_F(CanvSDraw, StripsLowerThanEightyPixelsShowTheWarningInstead) {
  // One channel: the strip is (H - 10) - 10 pixels high.
  const struct {
    int height;
    bool warned;
  } cases[] = {{99, true}, {100, false}, {60, true}, {400, false}};
  Channels(1, 10);
  for (const auto& c : cases) {
    CTovCanvSDraw canvas(300, c.height);
    ASSERT_TRUE(canvas.SetSignal(signals.Chain()));
    RecordingDC dc;
    canvas.Draw(dc, false);
    const auto texts = dc.Texts();
    const bool warned = std::find(texts.begin(), texts.end(), kTooSmall) != texts.end();
    EXPECT_EQ(warned, c.warned) << c.height;
    EXPECT_EQ(dc.Segments().empty(), c.warned) << c.height;
    EXPECT_EQ(canvas.Style().blocks[30].signal, nullptr);
  }
}

TEST_F(CanvSDraw, OnlyTheFirstThreeHundredChannelsAreDrawn) {
  Channels(400, 3);
  CTovCanvSDraw canvas(200, 300 * 90 + 10);  // strips of 80 pixels
  ASSERT_TRUE(canvas.SetSignal(signals.Chain()));
  RecordingDC dc;
  canvas.Draw(dc, false);
  ASSERT_EQ(canvas.StripCount(), 300);
  EXPECT_EQ(canvas.AreaRectOf(299), (CTovRect{10, 10 + 90.0 * 299, 180, 80}));
  EXPECT_GT(canvas.PlotRectOf(299).y, canvas.AreaRectOf(299).y);
  EXPECT_LT(canvas.PlotRectOf(299).y + canvas.PlotRectOf(299).h, 300 * 90 + 10);
}

TEST_F(CanvSDraw, TheSlidersChooseAPartOfTheXRange) {
  // 211 samples of step 1: x from 0 to 210.
  std::vector<float> v(211);
  for (int k = 0; k < 211; ++k) v[static_cast<size_t>(k)] = static_cast<float>(k % 7);
  signals.Add(make_series(v));
  const struct {
    double span;
    int32_t position;
    double from, to;
  } cases[] = {
      {20, 0, 0, 10},     // the first twenty-first
      {20, 20, 200, 210}, // the last one
      {20, 21, 0, 210},   // starts at the end: the whole range
      {20, 40, 0, 210},
      {1, 1, 105, 210},
      {0, 0, 0, 210},
  };
  CTovCanvSDraw canvas(600, 200);
  EXPECT_EQ(canvas.scrollSpan, 20);
  EXPECT_EQ(canvas.scrollPosition, 0);
  ASSERT_TRUE(canvas.SetSignal(signals.Chain()));
  for (const auto& c : cases) {
    canvas.scrollSpan = c.span;
    canvas.scrollPosition = c.position;
    RecordingDC dc;
    canvas.Draw(dc, false);
    const CTovRect p = canvas.PlotRectOf(0);
    ASSERT_EQ(canvas.FindArea(p.x + 1, p.y + 1), 0);
    const CTovSigBlock& b = canvas.Style().blocks[0];
    EXPECT_DOUBLE_EQ(b.worldMin.x, c.from) << c.span << " " << c.position;
    EXPECT_DOUBLE_EQ(b.worldMax.x, c.to) << c.span << " " << c.position;
    EXPECT_DOUBLE_EQ(b.worldMin.y, 0);
    EXPECT_DOUBLE_EQ(b.worldMax.y, 6);
  }
}

TEST_F(CanvSDraw, EachStripShowsItsChannelOnItsSignalsBackground) {
  std::vector<float> up, down, flat;
  for (int k = 0; k <= 100; ++k) {
    up.push_back(static_cast<float>(k));
    down.push_back(static_cast<float>(100 - k));
    flat.push_back(50.0f);
  }
  CTovSignal* two = signals.Add(make_channels({up, down}));
  signals.Add(make_series(flat));
  CTovCanvSDraw canvas(600, 340);  // three strips of 100 pixels
  canvas.scrollSpan = 0;
  ASSERT_TRUE(canvas.SetSignal(signals.Chain()));
  CTovCanvStyle& style = canvas.Style();
  const int16_t background[] = {3, 5};
  for (int i = 0; i < 2; ++i) {
    CTovSigStyle& st = style.blocks[static_cast<size_t>(i)].style;
    st.bgColour = background[i];
    for (int c = 0; c < 2; ++c) {
      st.colour[c] = 127;
      st.drawWidth[c] = 1;
      st.lineType[c] = kLine;
    }
  }
  canvas.RefreshCanvas();
  const wxImage& img = canvas.GetBitmap();
  ASSERT_EQ(canvas.StripCount(), 3);
  for (int s = 0; s < 3; ++s) {
    const CTovRect p = canvas.PlotRectOf(s);
    // Strips 0 and 1 map their channel's own range 0..100 onto the plot;
    // the flat strip's range is 50 -+ 12.5, so the line runs in the middle.
    for (int k = 5; k < 100; k += 9) {
      const double v = s == 0 ? k : s == 1 ? 100 - k : 50;
      const double lo = s == 2 ? 37.5 : 0, hi = s == 2 ? 62.5 : 100;
      const int x = static_cast<int>(p.x + k / 100.0 * p.w + 0.5);
      const int y = static_cast<int>(p.y + p.h - (v - lo) / (hi - lo) * p.h + 0.5);
      EXPECT_TRUE(dark(img, x, y) || dark(img, x, y - 1) || dark(img, x, y + 1)) << "strip " << s << " sample " << k;
    }
    // Each strip is cleared in its own signal's background.
    const CTovRect& a = canvas.AreaRectOf(s);
    const int cx = static_cast<int>(a.x + a.w) - 2, cy = static_cast<int>(a.y) + 2;
    const wxColour want = CTovSigStyle::GetColour(background[s < 2 ? 0 : 1]);
    EXPECT_EQ(wxColour(img.GetRed(cx, cy), img.GetGreen(cx, cy), img.GetBlue(cx, cy)), want) << s;
  }
  // The samples stay with their signal.
  ASSERT_NE(two->GetData(2), nullptr);
  EXPECT_EQ(two->GetData(2)[10], 90.0f);
  EXPECT_EQ(style.blocks[30].signal, nullptr);
}

TEST_F(CanvSDraw, AWindowTextReadsBackWithSeriesDrawersForEveryKind) {
  InstalledBar listed;
  CTovSignal* a = listed.Listed("ibi", 1);
  ASSERT_NE(a, nullptr);
  a->Type = kSigIbi;
  CTovCanvSDraw canvas(600, 300);
  ASSERT_TRUE(canvas.SetSignal(a));
  RecordingDC dc;
  canvas.Draw(dc, false);
  std::ostringstream out;
  ASSERT_TRUE(canvas.WriteWindow(out, "/w/s.hvf", true));
  CTovCanvSDraw back(600, 300);
  std::istringstream in(out.str());
  std::string error;
  ASSERT_TRUE(back.ReadWindow(in, "/w/s.hvf", &error)) << error;
  const CTovSigBlock& b = back.Style().blocks[0];
  EXPECT_EQ(typeid(*b.axisDraw), typeid(CTovAxisDraw1D));
  EXPECT_EQ(typeid(*b.signalDraw), typeid(CTovSignalDraw1D));
  EXPECT_EQ(back.AreaRectOf(0), canvas.AreaRectOf(0));
}

}  // namespace
