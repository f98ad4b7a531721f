// Statistics and model fits at the sizes users meet: the BDS test (quadratic
// in n), the Marquardt-Levenberg fit of a Gauss peak, the R/S and DFA curves
// over all window sizes the analysis module asks for, and a Kolmogorov-Smirnov test.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/silent_bridge.h"
#include "numlib/bridge.h"
#include "numlib/models/bds_test.h"
#include "numlib/models/curve_fit.h"
#include "numlib/models/hurst.h"
#include "numlib/models/stat_tests.h"
#include "tests/numlib/models/lcg_noise.h"

namespace {

void BM_Bds(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> x = lcg_noise(n, 1);
  std::vector<float> out(4);
  for (auto _ : state) {
    bds(x.data(), n, 4, 0.1, out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Bds)->Arg(10000)->Unit(benchmark::kMillisecond);

// One Gauss peak on 10^5 points, started 10-20 % away from the truth.
void BM_MarquardtGauss(benchmark::State& state) {
  const int n = 100000;
  std::vector<float> x(n), y(n), w(n, 1.0f), curve(n);
  const float a[4] = {0, 2, 0.5f, 0.8f};
  float d[4];
  for (int i = 0; i < n; ++i) {
    x[i] = -4 + 8.0f * i / (n - 1);
    model_gauss(x[i], a, &y[i], d, 3);
  }
  const char* starts[] = {"1.8", "0.4", "0.9"};
  const char* flags[] = {"1", "1", "1"};
  for (auto _ : state) {
    marquardt_fit(y.data(), x.data(), w.data(), n, 1, 3, starts, flags, curve.data(), 0, nullptr,
                  "b", model_gauss);
    benchmark::DoNotOptimize(curve.data());
  }
}
BENCHMARK(BM_MarquardtGauss)->Unit(benchmark::kMillisecond);

// The curves with the module's largest windows: 40 % of n for R/S, n - 2 for DFA.
void BM_RescaledRange(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), m = n * 4 / 10;
  const std::vector<float> x = lcg_noise(n, 2);
  std::vector<float> out(m);
  for (auto _ : state) {
    rs_statistics(x.data(), n, out.data(), m);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RescaledRange)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Dfa(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), m = n - 2;
  const std::vector<float> x = lcg_noise(n, 3);
  std::vector<float> out(m);
  for (auto _ : state) {
    dfa(x.data(), n, out.data(), m);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Dfa)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GaussTest(benchmark::State& state) {
  const int n = 1000000;
  const std::vector<float> x = lcg_noise(n, 4);
  double dist, p;
  for (auto _ : state) {
    gauss_test(x.data(), n, &dist, &p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_GaussTest)->Unit(benchmark::kMillisecond);

}  // namespace
