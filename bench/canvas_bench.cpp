// A batch picture through the drawing canvas: a signal of 10^6 or 10^7
// samples set into a 1600 x 1200 canvas, drawn into its back buffer with
// axes, title and legend, and the exported picture rendered (and written as
// PNG), all without a display.
#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "draw/canv_draw.h"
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
std::unique_ptr<CTovSignal> chirp(int32_t n) {
  auto s = std::make_unique<CTovSignal>();
  float* d = new float[static_cast<size_t>(n) + 2]();
  for (int32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    d[i] = static_cast<float>(std::sin(2 * M_PI * 2000 * t * t));
  }
  s->SetData(d, n);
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

}  // namespace
