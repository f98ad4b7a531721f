// Drawing never crashes or hangs, whatever the window, the plot size, the
// signal or the style: every combination of awkward values is drawn once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "draw/axis_draw_1d.h"
#include "draw/axis_draw_ibi.h"
#include "draw/axis_draw_wav.h"
#include "draw/canv_mdraw.h"
#include "draw/canv_sdraw.h"
#include "draw/canv_tdraw.h"
#include "draw/canv_style.h"
#include "draw/signal_draw_1d.h"
#include "draw_test_support.h"

namespace {

// Draws axes, signals and divided canvases with extreme input, where reaching the end without a
// crash or hang is the main check. The first test crosses signals, scales, plot rectangles,
// windows and linear or logarithmic axes, building a new signal, style and recording device
// context for each case. The second renders three kinds of canvas at very small or narrow sizes
// and compares the bitmap size. This constant supplies the unbounded window.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DegenerateDrawingTest, AwkwardWindowsSignalsAndPlotsDrawWithoutFailing) {
  init_headless_wx();
  // A single sample, undefined values at both ends, a flat line, values near the float limits, and
  // an ordinary rise.
  const std::vector<std::vector<float>> signals = {
      {1.0f}, {kUndefined, 2.0f, kUndefined}, {0, 0, 0, 0}, {3e38f, -3e38f, 1e-38f}, {1, 2, 3, 4, 5, 6, 7, 8}};
  const float scales[] = {1.0f, 0.0f, -1.0f, 1e-30f};
  // An empty plot, one of negative size and a normal one.
  const CTovRect plots[] = {{0, 0, 0, 0}, {10, 10, -50, -20}, {0, 0, 300, 200}};
  // Zero width, infinite, not a number, beyond the float range, and reversed.
  const double windows[][2] = {{0, 0}, {-kInf, kInf}, {std::nan(""), 1}, {-1e300, 1e300}, {5, -5}};
  int drawn = 0;
  for (const auto& values : signals)
    for (float scale : scales)
      for (const CTovRect& plot : plots)
        for (const auto& w : windows)
          for (int log = 0; log < 2; ++log) {
            // Declared before the style, so the signal outlives the style that points to it.
            auto sig = make_series(values, scale, 1e6f);
            CTovCanvStyle style;
            style.signalCount = 1;
            CTovSigBlock& b = style.blocks[0];
            b.signal = b.listed = sig.get();
            b.style.logX = b.style.logY = log == 1;
            b.style.centerX = b.style.frame = b.style.gridX = b.style.gridY = true;
            b.style.bgColourArea = 3;
            b.style.unitText.text = "s\xC8V";
            style.InitOffsets(0);
            style.InitSampling(0);
            style.CalcExtent(0);
            style.ResetZoom(0);
            // Set after ResetZoom, so that these limits and not those of the reset reach
            // CalcWorld. Both axes get the same pair.
            b.style.from.Set(w[0], w[0], 0);
            b.style.to.Set(w[1], w[1], 0);
            style.CalcWorld(0);
            RecordingDC dc;
            CTovAxisDraw1D axis;
            axis.SetAxisRect(plot);
            axis.CalcLayout(dc, style);
            axis.Draw(dc, style);
            axis.DrawGrid(dc, style);
            axis.DrawValue(dc, style, w[0]);
            CTovSignalDraw1D draw;
            // The 17 line types share one layout, since only the type changes between the calls.
            for (int type = 0; type <= 16; ++type) {
              b.style.lineType[0] = type;
              draw.DrawAll(dc, style);
            }
            draw.DrawAreas(dc, style, false);
            draw.DrawAreas(dc, style, true);
            draw.DrawValuesAt(dc, style, w[0]);
            ++drawn;
          }
  // 600 combinations, which shows that no loop was cut short.
  EXPECT_EQ(drawn, 5 * 4 * 3 * 5 * 2);
  for (const CTovRect& plot : plots) {
    RecordingDC dc;
    CTovAxisDrawWav wav;
    wav.SetAxisRect(plot);
    wav.DrawPackets(dc, 40);  // finer than the pixels: bounded by the columns
    // One fixed limit of 40960 segments holds for all three plots, the empty and negative ones
    // included.
    EXPECT_LT(dc.Segments().size(), 40u * 1024u);
  }
}


// The divided canvases at the smallest and narrowest sizes: areas, strips
// and the value strip of no or negative size draw and export.
TEST(DegenerateDrawingTest, DividedCanvasesOfTheSmallestSizesDrawAndExport) {
  init_headless_wx();
  std::vector<std::unique_ptr<CTovSignal>> owned;
  for (int i = 0; i < 3; ++i) owned.push_back(make_channels({{1, 2, 3, 4}, {4, 3, 2, 1}}));
  const auto chain = [&] {
    // Relinked for each canvas, so each starts from the same chain of three, ended by null.
    for (size_t i = 0; i < owned.size(); ++i) owned[i]->NextSelected = i + 1 < owned.size() ? owned[i + 1].get() : nullptr;
    return owned[0].get();
  };
  const wxSize sizes[] = {{1, 1}, {1, 1600}, {1600, 1}, {15, 15}, {100, 100}};
  for (const wxSize& size : sizes) {
    // Packs both sides into one number for the failure message: 1 x 1600 reads 11600.
    SCOPED_TRACE(size.x * 10000 + size.y);
    std::vector<std::unique_ptr<CTovCanvDraw>> canvases;
    canvases.push_back(std::make_unique<CTovCanvMDraw>(size.x, size.y));
    canvases.push_back(std::make_unique<CTovCanvSDraw>(size.x, size.y));
    canvases.push_back(std::make_unique<CTovCanvTDraw>(size.x, size.y));
    for (auto& canvas : canvases) {
      ASSERT_TRUE(canvas->SetSignal(chain()));
      // One zoom marker is entered by hand, so the drawing has a marker to handle even at 1 x 1.
      canvas->Style().blocks[0].zoomCount = 1;
      canvas->Style().blocks[0].zoomMarkers[0].pos = 2;
      canvas->RefreshCanvas();
      canvas->MoveCursor(1.5, 0);
      EXPECT_EQ(canvas->RenderBitmap().GetSize(), size);
    }
  }
}

}  // namespace
