// Drawing a large grid as a colour map (cells, smooth pixels), as row or
// column profiles, or as contour lines (making the contour signal, drawing
// it), and a long continuous wavelet transform as density strips into a 1600 x 1200 image
// without a display. Targets: a 2000 x 2000 grid and a CWT of 10^6 samples
// x 32 scales each in about a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/draw_bench_support.h"
#include "draw/canv_draw.h"
#include "draw/signal_draw_3d.h"
#include "draw/signal_draw_grid.h"
#include "draw/signal_draw_wav.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

// An n x n grid of uniform noise: neighbouring cells rarely share a colour.
std::unique_ptr<CTovSignal> make_noise_grid(int32_t n) {
  auto s = std::make_unique<CTovSignal>();
  float** rows = s->Grid.Alloc(n, n);
  uint32_t x = 12345;
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c < n; ++c) {
      x = x * 1664525u + 1013904223u;
      rows[r][c] = static_cast<float>(x >> 8) / 16777216.0f;
    }
  s->Grid.yscale = 1.0;
  s->Type = kSigGrid;
  s->Scale = 1.0f;
  return s;
}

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
void BM_GridProfilesX(benchmark::State& st) {
  auto g = make_bump_grid(static_cast<int32_t>(st.range(0)));
  draw_whole<CTovSignalDrawGrid>(st, *g, kSurfaceX);
}
void BM_GridProfilesY(benchmark::State& st) {
  auto g = make_bump_grid(static_cast<int32_t>(st.range(0)));
  draw_whole<CTovSignalDrawGrid>(st, *g, kSurfaceY);
}
void BM_GridProfilesXNoise(benchmark::State& st) {
  auto g = make_noise_grid(static_cast<int32_t>(st.range(0)));
  draw_whole<CTovSignalDrawGrid>(st, *g, kSurfaceX);
}
void BM_GridCellsNoise(benchmark::State& st) {
  auto g = make_noise_grid(static_cast<int32_t>(st.range(0)));
  draw_whole<CTovSignalDrawGrid>(st, *g, kSurfaceZ);
}
// Contour lines: the contour signal made from the grid, then drawn.
void BM_GridContours(benchmark::State& st) {
  auto g = make_bump_grid(static_cast<int32_t>(st.range(0)));
  CTovCanvStyle style;
  style.signalCount = 1;
  style.blocks[0].signal = style.blocks[0].listed = g.get();
  CTovSignal* c = nullptr;
  for (auto _ : st) {
    CTovSignalDrawGrid fresh;
    c = fresh.MakeContourSignal(style, 0);
    benchmark::DoNotOptimize(c);
    style.blocks[0].signal = g.get();
  }
  st.SetItemsProcessed(st.iterations() * g->GetSize());
}
void BM_GridContourLines(benchmark::State& st) {
  auto g = make_bump_grid(static_cast<int32_t>(st.range(0)));
  CTovSignalDrawGrid maker;
  CTovCanvStyle style;
  style.signalCount = 1;
  style.blocks[0].signal = style.blocks[0].listed = g.get();
  CTovSignal* c = maker.MakeContourSignal(style, 0);
  if (!c) {
    st.SkipWithError("no contour signal");
    return;
  }
  draw_whole<CTovSignalDraw3D>(st, *c, kContour);
}
void BM_GridSmooth(benchmark::State& st) {
  auto g = make_bump_grid(static_cast<int32_t>(st.range(0)));
  draw_whole<CTovSignalDrawGrid>(st, *g, kSmoothZ);
}
// A picture of a batch run: a 1600 x 1200 canvas takes the grid (opened
// as contour lines) and draws it in the form asked for, into its buffer.
void BM_GridPicture(benchmark::State& st) {
  init_wx();
  auto g = make_bump_grid(static_cast<int32_t>(st.range(0)));
  for (auto _ : st) {
    CTovCanvDraw canvas(1600, 1200, false);
    canvas.SetSignal(g.get());
    canvas.Style().blocks[0].style.lineType[0] = static_cast<int16_t>(st.range(1));
    canvas.RefreshCanvas();
  }
  st.SetItemsProcessed(st.iterations() * g->GetSize());
}
void BM_CwtDensity(benchmark::State& st) {
  auto w = make_cwt(static_cast<int32_t>(st.range(0)));
  draw_whole<CTovSignalDrawWav>(st, *w, kDensity);
}

}  // namespace

BENCHMARK(BM_GridCells)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridProfilesX)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridProfilesY)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridProfilesXNoise)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridCellsNoise)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridContours)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridContourLines)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSmooth)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPicture)->Args({2000, kSurfaceZ})->Args({2000, kSmoothZ})->Args({2000, kContour})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CwtDensity)->Arg(1000000)->Unit(benchmark::kMillisecond);
