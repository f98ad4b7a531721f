// Drawing a large grid as a colour map (cells, smooth pixels) and a long
// continuous wavelet transform as density strips into a 1600 x 1200 image
// without a display. Targets: a 2000 x 2000 grid and a CWT of 10^6 samples
// x 32 scales each in about a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/draw_bench_support.h"
#include "draw/signal_draw_grid.h"
#include "draw/signal_draw_wav.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

// A CWT of 4 octaves x 8 voices over n samples per scale.
std::unique_ptr<CTovSignal> make_cwt(int32_t n) {
  auto s = std::make_unique<CTovSignal>();
  const int32_t size = 32 * n;
  float* d = new float[static_cast<size_t>(size) + 2]();
  for (int32_t i = 0; i < size; ++i) d[i] = std::sin(0.001f * static_cast<float>(i % n) * static_cast<float>(1 + i / n));
  s->SetData(d, size);
  s->Type = kSigCwt;
  s->Noct = 4;
  s->Nvoice = 8;
  s->Scale = 1.0f;
  s->Validate();
  return s;
}

void BM_GridCells(benchmark::State& st) {
  auto g = make_bump_grid(static_cast<int32_t>(st.range(0)));
  draw_whole<CTovSignalDrawGrid>(st, *g, kSurfaceZ);
}
void BM_GridSmooth(benchmark::State& st) {
  auto g = make_bump_grid(static_cast<int32_t>(st.range(0)));
  draw_whole<CTovSignalDrawGrid>(st, *g, kSmoothZ);
}
void BM_CwtDensity(benchmark::State& st) {
  auto w = make_cwt(static_cast<int32_t>(st.range(0)));
  draw_whole<CTovSignalDrawWav>(st, *w, kDensity);
}

}  // namespace

BENCHMARK(BM_GridCells)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSmooth)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CwtDensity)->Arg(1000000)->Unit(benchmark::kMillisecond);
