// Drawing dense signals into a 1600 x 1200 image without a display, and the
// tick-step computation of many world windows.
#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/draw_bench_support.h"
#include "draw/canv_style.h"
#include "draw/image_dc.h"
#include "draw/signal_draw_1d.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

// A sine of 20 periods with noise of a tenth of its amplitude.
std::unique_ptr<CTovSignal> make_signal(int32_t n) {
  auto s = std::make_unique<CTovSignal>();
  float* d = new float[static_cast<size_t>(n) + 2]();
  // The fixed seed gives the same noise on each call, so the four line types draw identical data
  // at a given length.
  std::mt19937 rng(1);
  std::normal_distribution<float> noise(0.0f, 0.1f);
  // The product i * 40 is taken in int before M_PI makes it a double, so n must stay below about
  // 53 million; at n = 10^7 it reaches 399999960. At i = n / 2 the angle is 20 pi, ten periods in.
  for (int32_t i = 0; i < n; ++i) d[i] = static_cast<float>(std::sin(i * 40 * M_PI / n)) + noise(rng);
  s->SetData(d, n);
  s->Scale = 1.0f;
  s->Validate();
  return s;
}

void DrawSignal(benchmark::State& state, int lineType) {
  auto sig = make_signal(static_cast<int32_t>(state.range(0)));
  draw_whole<CTovSignalDraw1D>(state, *sig, lineType);
}

void BM_DrawLine(benchmark::State& s) { DrawSignal(s, kLine); }
void BM_DrawPoint(benchmark::State& s) { DrawSignal(s, kPoint); }
void BM_DrawBar(benchmark::State& s) { DrawSignal(s, kBar); }
void BM_DrawSteps(benchmark::State& s) { DrawSignal(s, kSteps); }

// Shown whole, 10^6 samples put on average more than 600 into each pixel column of the image, and
// 10^7 ten times that.
BENCHMARK(BM_DrawLine)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPoint)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBar)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSteps)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// World windows and tick steps of 10^6 random extents.
void BM_TickSteps(benchmark::State& state) {
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> mag(-12, 12), pos(-1, 1);
  std::vector<std::pair<double, double>> extents(1000000);
  for (auto& e : extents) {
    // The exponent is uniform, so small and large magnitudes are equally frequent: 3 gives a scale
    // of 1000 and ends within -1000 .. 1000. The ends are drawn independently, so the first may
    // exceed the second.
    const double scale = std::pow(10.0, mag(rng));
    e = {pos(rng) * scale, pos(rng) * scale};
  }
  CTovCanvStyle style;
  CTovSigBlock& b = style.blocks[0];
  b.style.capture = false;
  double sum = 0;
  for (auto _ : state) {
    for (const auto& e : extents) {
      // The first two coordinates share one extent and the third runs from 0 to 1; CalcWorld(0)
      // must follow before the steps are read.
      b.style.from.Set(e.first, e.first, 0);
      b.style.to.Set(e.second, e.second, 1);
      style.CalcWorld(0);
      sum += b.stepX + b.stepY;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(extents.size()));
}
BENCHMARK(BM_TickSteps)->Unit(benchmark::kMillisecond);

}  // namespace
