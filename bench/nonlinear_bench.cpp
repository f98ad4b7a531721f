// Neighbour-search driven measures on the sizes users meet: correlation sums
// of the Henon map, false nearest neighbours and the auto mutual information.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numlib/models/correlation_integral.h"
#include "numlib/models/false_neighbours.h"
#include "numlib/models/mutual_information.h"
#include "numlib/models/neighbour_search.h"
#include "tests/numlib/models/neighbour_search_series.h"

namespace {

using test_series::henon;

// Correlation sums of 20000 points, embedding 2..6, 30 radii from 0.001 to
// 0.2 of the data range, delay 1.
void BM_CorrelationSum(benchmark::State& state) {
  const std::vector<float> x = henon(20000);
  const float mn = *std::min_element(x.begin(), x.end()), mx = *std::max_element(x.begin(), x.end());
  std::vector<double> eps(30), counts(5 * 30);
  for (int k = 0; k < 30; ++k) eps[k] = 0.001 * std::pow(200.0, k / 29.0);
  for (auto _ : state) {
    neighbour::Gauge gauge(6002);
    correlation_sums(x.data(), 20000, mn, mx, 1, 2, 6, eps.data(), 30, counts.data(), gauge, 0.0, 1.0);
    benchmark::DoNotOptimize(counts.data());
  }
}
BENCHMARK(BM_CorrelationSum)->Unit(benchmark::kMillisecond);

// False nearest neighbours of 20000 points, dimensions 1..8, delay 1.
// range(0) points: 10k .. 10^6 show how the time grows with the series.
void BM_FalseNearestNeighbours(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> x = henon(n);
  const float mn = *std::min_element(x.begin(), x.end()), mx = *std::max_element(x.begin(), x.end());
  std::vector<float> out(8);
  for (auto _ : state) {
    false_nearest_neighbours(x.data(), n, mn, mx, 1, 8, 10.0, 2.0, out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FalseNearestNeighbours)
    ->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Arg(160000)->Arg(320000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// Auto mutual information of 10^5 points, lags 0..49, dimension 1, radius
// 0.02 of the data range.
void BM_MutualInformation(benchmark::State& state) {
  const std::vector<float> x = henon(100000);
  const float mn = *std::min_element(x.begin(), x.end()), mx = *std::max_element(x.begin(), x.end());
  std::vector<float> out(50);
  for (auto _ : state) {
    mutual_information(x.data(), 100000, mn, mx, 1, 1, 49, 1, 0.02, out.data(), 50);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MutualInformation)->Unit(benchmark::kMillisecond);

}  // namespace
