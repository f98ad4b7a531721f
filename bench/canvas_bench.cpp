// A batch picture through the drawing canvas: a signal of 10^6 or 10^7
// samples set into a 1600 x 1200 canvas, drawn into its back buffer with
// axes, title and legend, and the exported picture rendered (and written as
// PNG), all without a display. Then the same canvas size divided: four
// signals in the areas of a multiple-signal canvas, and one strip per
// channel of an eight-channel signal on a scroll canvas.
#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "draw/canv_draw.h"
#include "draw/canv_mdraw.h"
#include "draw/canv_sdraw.h"
#include "draw/image_dc.h"
#include "signal/listed_signal.h"

namespace {

void init_wx() {
  static const bool done = [] {
    unsetenv("DISPLAY");
    static wxInitializer init;
    wxInitAllImageHandlers();
    draw_init_headless();
    return true;
  }();
  (void)done;
}

// A chirp: every column of the picture holds a different swing.
float* chirp_samples(int32_t n, double rate) {
  float* d = new float[static_cast<size_t>(n) + 2]();
  for (int32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    d[i] = static_cast<float>(std::sin(2 * M_PI * rate * t * t));
  }
  return d;
}

std::unique_ptr<CTovSignal> chirp(int32_t n) {
  auto s = std::make_unique<CTovSignal>();
  s->SetData(chirp_samples(n, 2000), n);
  s->Scale = 0.001f;
  s->Validate();
  return s;
}

// Channels of chirps of different rates.
std::unique_ptr<CTovSignal> chirps(int32_t n, int16_t dim) {
  auto s = std::make_unique<CTovSignal>();
  std::vector<float*> d;
  for (int16_t c = 0; c < dim; ++c) d.push_back(chirp_samples(n, 1000.0 * (c + 1)));
  s->SetMultiData(d.data(), n, dim);
  s->Scale = 0.001f;
  s->Validate();
  return s;
}

void CanvasPicture(benchmark::State& state) {
  init_wx();
  auto sig = chirp(static_cast<int32_t>(state.range(0)));
  const bool write = state.range(1) != 0;
  for (auto _ : state) {
    CTovCanvDraw canvas(1600, 1200, false);
    sig->NextSelected = nullptr;
    canvas.SetSignal(sig.get());
    canvas.RefreshCanvas();
    if (write) benchmark::DoNotOptimize(canvas.SaveBitmap("/tmp/halvarind_canvas_bench.png", kBitmapPng));
    else benchmark::DoNotOptimize(canvas.RenderBitmap());
  }
  std::remove("/tmp/halvarind_canvas_bench.png");
}
BENCHMARK(CanvasPicture)->Args({1000000, 0})->Args({10000000, 0})->Args({10000000, 1})->Unit(benchmark::kMillisecond);

// Four signals of n samples, each in its own area.
void MultipleSignalPicture(benchmark::State& state) {
  init_wx();
  std::vector<std::unique_ptr<CTovSignal>> sigs;
  for (int i = 0; i < 4; ++i) sigs.push_back(chirp(static_cast<int32_t>(state.range(0))));
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) sigs[static_cast<size_t>(i)]->NextSelected = i < 3 ? sigs[static_cast<size_t>(i + 1)].get() : nullptr;
    CTovCanvMDraw canvas(1600, 1200);
    canvas.SetSignal(sigs[0].get());
    canvas.RefreshCanvas();
    benchmark::DoNotOptimize(canvas.GetBitmap());
  }
}
BENCHMARK(MultipleSignalPicture)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Eight channels of n samples, one strip each, over the whole x range and
// over the first twenty-first of it.
void ScrollPicture(benchmark::State& state) {
  init_wx();
  auto sig = chirps(static_cast<int32_t>(state.range(0)), 8);
  for (auto _ : state) {
    sig->NextSelected = nullptr;
    CTovCanvSDraw canvas(1600, 1200);
    canvas.scrollSpan = static_cast<double>(state.range(1));
    canvas.SetSignal(sig.get());
    canvas.RefreshCanvas();
    benchmark::DoNotOptimize(canvas.GetBitmap());
  }
}
BENCHMARK(ScrollPicture)->Args({1000000, 0})->Args({1000000, 20})->Unit(benchmark::kMillisecond);

}  // namespace
