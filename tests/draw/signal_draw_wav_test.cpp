// The wavelet-transform drawer: strip geometry of continuous, discrete and
// packet transforms (recording device context), the band records it fills,
// constant and one-coefficient strips, and kinds it does not draw.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw/canv_style.h"
#include "draw/signal_draw_wav.h"
#include "draw/style_names.h"
#include "draw_test_support.h"
#include "signal/band_table.h"

namespace {

class DrawWavTest : public ::testing::Test {
 protected:
  void SetUp() override { init_headless_wx(); }
  // A transform of the kind with the coefficients, shown alone on the plot
  // (x, y, w, h), frame width 1, drawn as lines.
  void Show(int32_t type, int16_t noct, int16_t nvoice, const std::vector<float>& v, double w, double h,
            int16_t bands) {
    sig = make_series(v);
    sig->Type = type;
    sig->Noct = noct;
    sig->Nvoice = nvoice;
    if (bands > 0) sig->SetBands(new CTovPointArray(bands));
    style.signalCount = 1;
    CTovSigBlock& b = style.blocks[0];
    b.signal = b.listed = sig.get();
    b.style.axisWidth = 1;
    b.style.lineType[0] = kLine;
    style.plotRect.Set(10, 20, w, h);
  }
  void Draw() { draw.DrawSignal(dc, style, 0); }
  // The strips drawn: the clip rectangle of each (the strip enlarged by one pixel).
  // The plot's own clipping (plot + 6 pixels), put back after the strips,
  // is not one of them.
  std::vector<DrawOp> Strips() {
    std::vector<DrawOp> out;
    for (const DrawOp& op : dc.Of(DrawOp::kClip))
      if (op.points[0] != wxPoint(4, 14)) out.push_back(op);
    return out;
  }
  // true when the last clipping set is the plot's own.
  bool PlotClipRestored() {
    const auto clips = dc.Of(DrawOp::kClip);
    return !clips.empty() && clips.back().points[0] == wxPoint(4, 14);
  }
  std::unique_ptr<CTovSignal> sig;
  CTovCanvStyle style;
  RecordingDC dc;
  CTovSignalDrawWav draw;
};

std::vector<float> ramp_values(int n) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<float>(i % 7);
  return v;
}

TEST_F(DrawWavTest, ContinuousTransformCutsOneStripPerScale) {
  // 4 octaves x 8 voices in 320 pixels: 32 strips of 10, each 6 high with k = 1.
  Show(kSigCwt, 4, 8, ramp_values(32 * 20), 400, 320, 32);
  Draw();
  const auto strips = Strips();
  ASSERT_EQ(strips.size(), 32u);
  for (size_t s = 0; s < strips.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(strips[s].points[0], wxPoint(10 + 4 - 1, 20 + 10 * static_cast<int>(s) + 3 - 1));
    EXPECT_EQ(strips[s].w, 400 - 8 + 2);
    EXPECT_EQ(strips[s].h, 6 + 2);
  }
  EXPECT_EQ(sig->GetBands()->bandHeight, 10.0);
  EXPECT_TRUE(PlotClipRestored());
  // The plot rectangle is put back.
  EXPECT_EQ(style.plotRect.y, 20);
  EXPECT_EQ(style.plotRect.h, 320);
}

TEST_F(DrawWavTest, DiscreteTransformBandsHalveAndRecordTheirScales) {
  // 3 levels of 64 coefficients: 32, 16, 8 and 8; the ramp 0..6 repeats, so
  // every band spans y 0..6.
  Show(kSigDwt, 3, 0, ramp_values(64), 200, 400, 4);
  Draw();
  ASSERT_EQ(Strips().size(), 4u);
  const CTovPointArray& bands = *sig->GetBands();
  EXPECT_EQ(bands.bandHeight, 100.0);
  const int counts[] = {32, 16, 8, 8};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CTovBand& b = bands.items[i];
    EXPECT_DOUBLE_EQ(b.scale.x, 192.0 / (counts[i] - 1));  // width less the frame over n - 1 steps
    EXPECT_DOUBLE_EQ(b.scale.y, 96.0 / 6.0);
    EXPECT_DOUBLE_EQ(b.scale.z, 20 + 100 * i + 3);
  }
  // The last band is the last 8 coefficients: 56..63 mod 7 = 0..6, 0: x spans 7 steps.
  EXPECT_DOUBLE_EQ(style.blocks[0].worldMax.x, 7.0);
}

TEST_F(DrawWavTest, BandPixelsReadBackTheValuesDrawnThere) {
  // Each band's pixels turn back into the coefficient position and value
  // that its strip's mapping put on them (within the pixel rounding; the strip sits 4 pixels in from the band's corner).
  Show(kSigDwt, 3, 0, ramp_values(64), 200, 400, 4);
  Draw();
  const CTovPointArray& bands = *sig->GetBands();
  const int counts[] = {32, 16, 8, 8};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CTovBand& band = bands.items[i];
    const int32_t top = static_cast<int32_t>(band.scale.z), rows = static_cast<int32_t>(bands.bandHeight) - 4;
    // The strip's own mapping: x over 0 .. n - 1 on 14 .. 206, y 0..6 on its rows.
    CTovCanvStyle strip;
    strip.signalCount = 1;
    strip.blocks[0].signal = sig.get();
    strip.blocks[0].worldMin.Set(0, 0, 0);
    strip.blocks[0].worldMax.Set(counts[i] - 1, 6, 0);
    strip.plotRect.Set(14, top, 192, rows);
    strip.CalcScale();
    for (double x : {0.0, 3.0, counts[i] - 1.0}) {
      const int32_t px = strip.WorldToPixelX(x);
      EXPECT_NEAR(style.BandPixelToWorldX(px, 0, top + 1), x, 1.01 / band.scale.x) << x;
    }
    for (double y : {1.0, 5.0}) {
      const int32_t py = strip.WorldToPixelY(y);
      EXPECT_NEAR(style.BandPixelToWorldY(py, 0), y, 1.01 / band.scale.y) << y;
    }
  }
}

TEST_F(DrawWavTest, ConstantAndSingleCoefficientStripsDrawFlatBands) {
  // A DWT of 1 level with 2 coefficients: two one-coefficient bands, and a
  // CWT whose strips are constant. Neither divides by zero.
  Show(kSigDwt, 1, 0, {3.0f, 3.0f}, 200, 100, 2);
  Draw();
  const CTovBand& one = sig->GetBands()->items[0];
  EXPECT_DOUBLE_EQ(one.scale.x, 192.0);   // one step wide
  EXPECT_DOUBLE_EQ(one.scale.y, 46.0);    // a unit range: 50 - 4 pixels
  dc.Clear();
  Show(kSigCwt, 1, 2, std::vector<float>(10, 5.0f), 200, 100, 2);
  style.blocks[0].style.lineType[0] = kDensity;
  Draw();
  EXPECT_EQ(Strips().size(), 2u);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(std::isfinite(sig->GetBands()->items[i].scale.y));
}

TEST_F(DrawWavTest, PacketLevelsStopWhenPanelsGetTooNarrow) {
  // W = 100, k = 1: level i has 2^(i+1) panels of (98 - (j - 1)) / j - 6
  // pixels: 42.5, 17.75, 5.375, then -0.8 (nothing from level 3 on).
  Show(kSigWpd, 5, 0, ramp_values(5 * 64), 100, 500, 0);
  Draw();
  const auto strips = Strips();
  ASSERT_EQ(strips.size(), 2u + 4u + 8u);
  // Level 1, packet 3: x = 10 + 3 * 100 / 4 + 4, top = 20 + 100 + 3.
  EXPECT_EQ(strips[2 + 3].points[0], wxPoint(10 + 75 + 4 - 1, 20 + 100 + 3 - 1));
}

TEST_F(DrawWavTest, OtherKindsAndEmptyTransformsDrawNothing) {
  const struct {
    int32_t type;
    int16_t noct, nvoice;
  } cases[] = {{kSigSignal, 3, 1}, {kSigCwt, 0, 8}, {kSigWpd, 0, 0}, {kSigGrid, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    dc.Clear();
    Show(c.type, c.noct, c.nvoice, ramp_values(16), 200, 100, 0);
    Draw();
    EXPECT_TRUE(dc.Of(DrawOp::kClip).empty());
    EXPECT_TRUE(dc.Segments().empty());
    EXPECT_EQ(style.plotRect.w, 200);
  }
}

}  // namespace
