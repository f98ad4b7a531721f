// Drawing XY plots (points, lines, density map) and IBI series of many
// points into a 1600 x 1200 image without a display, and the contour lines
// of a noisy grid.
#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/draw_bench_support.h"
#include "draw/canv_style.h"
#include "draw/contour_lines.h"
#include "draw/image_dc.h"
#include "draw/signal_draw_2d.h"
#include "draw/signal_draw_ibi.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

// A normal cloud of n points (x and y standard normal, correlated 0.5).
std::unique_ptr<CTovSignal> make_cloud(int32_t n) {
  auto s = std::make_unique<CTovSignal>();
  s->Type = kSigPlot;
  // One array per coordinate, x in d[0] and y in d[1], each zeroed and two floats longer than the
  // n points filled below.
  float* d[2] = {new float[static_cast<size_t>(n) + 2](), new float[static_cast<size_t>(n) + 2]()};
  std::mt19937 rng(1);
  std::normal_distribution<float> g(0.0f, 1.0f);
  for (int32_t i = 0; i < n; ++i) {
    d[0][i] = g(rng);
    // The weights keep the variance of y at 1, as 0.5^2 + 0.866^2 is about 1, and so make the
    // correlation with x 0.5. The x value must be set first because y is built from it.
    d[1][i] = 0.5f * d[0][i] + 0.866f * g(rng);
  }
  s->SetMultiData(d, n, 2);
  s->Validate();
  return s;
}

// n intervals of 0.8 s with 5 % noise.
std::unique_ptr<CTovSignal> make_ibi(int32_t n) {
  auto s = std::make_unique<CTovSignal>();
  float* d = new float[static_cast<size_t>(n) + 2]();
  std::mt19937 rng(2);
  std::normal_distribution<float> g(0.8f, 0.04f);
  // The deviation 0.04 is 5 % of 0.8. Zero lies 20 deviations away, so the intervals are positive
  // in practice.
  for (int32_t i = 0; i < n; ++i) d[i] = g(rng);
  s->SetData(d, n);
  s->Type = kSigIbi;
  s->Scale = 1.0f;
  s->Validate();
  return s;
}

// Takes ownership of the signal, which keeps it alive while draw_whole works through a plain
// pointer. The caller builds it as an argument, so its making is not timed.
template <class Drawer>
void Draw(benchmark::State& state, std::unique_ptr<CTovSignal> sig, int lineType, int width) {
  draw_whole<Drawer>(state, *sig, lineType, width);
}

void BM_XYDensity(benchmark::State& s) { Draw<CTovSignalDraw2D>(s, make_cloud(static_cast<int32_t>(s.range(0))), kDensity, 1); }
void BM_XYPoints(benchmark::State& s) { Draw<CTovSignalDraw2D>(s, make_cloud(static_cast<int32_t>(s.range(0))), kPoint, 1); }
void BM_XYLines(benchmark::State& s) { Draw<CTovSignalDraw2D>(s, make_cloud(static_cast<int32_t>(s.range(0))), kLine, 1); }
void BM_IbiEvents(benchmark::State& s) { Draw<CTovSignalDrawIbi>(s, make_ibi(static_cast<int32_t>(s.range(0))), kPoint, 1); }

BENCHMARK(BM_XYDensity)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XYPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Lines use a tenth of the points of the other cases, so compare time per point, not per
// iteration.
BENCHMARK(BM_XYLines)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IbiEvents)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Contour lines of an n x n grid: smooth hills plus noise, 10 levels.
void BM_ContourLines(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  // Each row has one spare element after its n values, which stays 0.
  std::vector<std::vector<float>> cells(static_cast<size_t>(n), std::vector<float>(static_cast<size_t>(n) + 1));
  std::vector<const float*> rows;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c)
      cells[r][c] = static_cast<float>(std::sin(c * 0.02) * std::cos(r * 0.03)) + noise(rng);
    // The pointer stays valid because neither cells nor its rows change size after this.
    rows.push_back(cells[r].data());
  }
  int64_t points = 0;
  for (auto _ : state) {
    // Each pass makes a new list and must free it, and the points have to be counted before that.
    // Counting and freeing are therefore part of the measured time.
    contour_list* l = contour_lines(rows.data(), n, n, 0, 0, 1, 1, 10);
    points = contour_point_count(l);
    free_contours(l);
  }
  state.counters["points"] = static_cast<double>(points);
  // Items are grid cells, 10^6 per pass at n = 1000, not contour points; those go to the counter
  // above.
  state.SetItemsProcessed(state.iterations() * n * n);
}

BENCHMARK(BM_ContourLines)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
