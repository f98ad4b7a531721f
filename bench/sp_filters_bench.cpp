// Filters and correlation of long signals against the naive loops they
// replace: FIR filtering (65 and 1025 taps), IIR filtering (order 8), the
// running median (window 101) and the FFT autocorrelation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "numlib/sp/carray.h"
#include "numlib/sp/correlation.h"
#include "numlib/sp/fir.h"
#include "numlib/sp/iir.h"
#include "numlib/sp/median.h"

namespace {

// Runs each library filter and a plain loop for the same task on one shared series of Gaussian
// noise, so that their times can be compared. The series is static and grows on demand, so it may
// be longer than the n asked for, and callers must pass their own length on. Coefficients are
// designed before the timed loops, and every output goes to a separate buffer, which leaves the
// shared input unchanged.
const std::vector<float>& signal(int n) {
  static std::vector<float> x;
  if (static_cast<int>(x.size()) < n) {
    // Growing refills the series from the same seed, so the shorter prefix keeps its values and
    // results do not depend on which benchmark ran first.
    std::mt19937 gen(1);
    std::normal_distribution<float> g;
    x.resize(n);
    for (auto& v : x) v = g(gen);
  }
  return x;
}

constexpr int kSamples = 1000000;

// One-sided lowpass of L taps (2L-1 in all).
std::vector<float> lowpass(int L) {
  std::vector<float> h(L);
  fir_lowpass(L, 0.1, 3, 0.0, h.data());
  return h;
}

void BM_FirFilter(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0));
  const auto h = lowpass(L);
  const auto& x = signal(kSamples);
  std::vector<float> y(kSamples);
  for (auto _ : state) {
    fir_filter(x.data(), kSamples, h.data(), L, fir_mode::kCausal, 0, y.data());
    benchmark::DoNotOptimize(y.data());
  }
  // L counts the centre and one side: 33 gives 65 taps, 513 gives 1025.
  state.SetLabel(std::to_string(2 * L - 1) + " taps");
}
BENCHMARK(BM_FirFilter)->Arg(33)->Arg(513)->Unit(benchmark::kMillisecond);

// The textbook loop: y[i] = sum_t tap(t) x[i-t].
void BM_FirNaive(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0)), T = 2 * L - 1;
  const auto h = lowpass(L);
  std::vector<float> taps(T);
  // Unfolds the symmetric filter, with h[0] as its centre. For L = 33, tap 0 takes h[32], tap 32
  // takes h[0] and tap 64 takes h[32] again.
  for (int t = 0; t < T; ++t) taps[t] = h[std::abs(t - (L - 1))];
  const auto& x = signal(kSamples);
  std::vector<float> y(kSamples);
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      double acc = 0;
      // The bound keeps i - t from going negative, as if the signal were zero before its start. At
      // i = 3 only four taps contribute.
      for (int t = 0; t <= std::min(i, T - 1); ++t) acc += taps[t] * x[i - t];
      y[i] = static_cast<float>(acc);
    }
    benchmark::DoNotOptimize(y.data());
  }
  state.SetLabel(std::to_string(T) + " taps");
}
BENCHMARK(BM_FirNaive)->Arg(33)->Arg(513)->Unit(benchmark::kMillisecond);

void BM_IirFilter(benchmark::State& state) {
  Carray<double> num(1), den(1);
  int N = 0;
  iir_design(iir_kind::kButterworth, iir_type::kLowpass, 8, 1000.0, 100.0, 0.0, 0.0, 0.0, &num, &den, &N);
  const auto& x = signal(kSamples);
  std::vector<float> y(kSamples);
  for (auto _ : state) {
    iir_filter(x.data(), kSamples, &num, &den, y.data());
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_IirFilter)->Unit(benchmark::kMillisecond);

// The same recursion in double without extended precision or checks.
void BM_IirNaive(benchmark::State& state) {
  Carray<double> num(1), den(1);
  int N = 0;
  iir_design(iir_kind::kButterworth, iir_type::kLowpass, 8, 1000.0, 100.0, 0.0, 0.0, 0.0, &num, &den, &N);
  const auto& x = signal(kSamples);
  std::vector<float> y(kSamples);
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      double acc = 0;
      // Feed-forward part over N + 1 coefficients; near the start min(N, i) leaves out samples
      // before index 0.
      for (int k = 0; k <= std::min(N, i); ++k) acc += num.data[k] * x[i - k];
      // Starts at k = 1 because den.data[0] belongs to y[i] itself and is taken as 1, with no
      // division. The feedback reads outputs already rounded to float, although acc is double.
      for (int k = 1; k <= std::min(N, i); ++k) acc -= den.data[k] * y[i - k];
      y[i] = static_cast<float>(acc);
    }
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_IirNaive)->Unit(benchmark::kMillisecond);

void BM_MedianFilter(benchmark::State& state) {
  const auto& x = signal(kSamples);
  std::vector<float> y(kSamples);
  for (auto _ : state) {
    // 50 is the half width: 2 * 50 + 1 = 101 samples.
    medianfilter(x.data(), kSamples, 50, y.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetLabel("window 101");
}
BENCHMARK(BM_MedianFilter)->Unit(benchmark::kMillisecond);

// Copy and select every window afresh.
void BM_MedianNaive(benchmark::State& state) {
  const auto& x = signal(kSamples);
  std::vector<float> y(kSamples), w(101);
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      // The half width shrinks near both ends so that the window stays centred and odd: i = 0
      // gives h = 0 and returns the sample itself, i = 10 gives 21 samples, and from i = 50 on the
      // full 101 are used.
      const int h = std::min({i, kSamples - 1 - i, 50});
      // Copies 2h + 1 samples, since nth_element reorders its range and the shared input must not
      // change.
      std::copy(x.begin() + i - h, x.begin() + i + h + 1, w.begin());
      // Puts only the element of rank h in its sorted place, which is the median of 2h + 1 values;
      // a full sort would do needless work.
      std::nth_element(w.begin(), w.begin() + h, w.begin() + 2 * h + 1);
      y[i] = w[h];
    }
    benchmark::DoNotOptimize(y.data());
  }
  state.SetLabel("window 101");
}
BENCHMARK(BM_MedianNaive)->Unit(benchmark::kMillisecond);

void BM_Autocorr(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& x = signal(n);
  std::vector<float> y(n);
  for (auto _ : state) {
    autocorr(x.data(), n, y.data());
    benchmark::DoNotOptimize(y.data());
  }
}
// 2^20 is 1,048,576, more than kSamples, so the larger size makes the shared series grow.
BENCHMARK(BM_Autocorr)->Arg(1 << 14)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The direct O(n^2) sum; only at 2^14 (2^20 would take hours).
void BM_AutocorrNaive(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& x = signal(n);
  std::vector<float> y(n);
  for (auto _ : state) {
    // With the mean removed, y[0] is the sum of squared deviations; no lag is divided by n.
    double mean = 0;
    for (int i = 0; i < n; ++i) mean += x[i];
    mean /= n;
    for (int k = 0; k < n; ++k) {
      double acc = 0;
      // The lag wraps around: for n = 16384 and k = 1, the last sample is paired with x[0]. The
      // modulus is n, not x.size(), because the shared series may be longer.
      for (int j = 0; j < n; ++j) acc += (x[j] - mean) * (x[(j + k) % n] - mean);
      y[k] = static_cast<float>(acc);
    }
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_AutocorrNaive)->Arg(1 << 14)->Unit(benchmark::kMillisecond);

}  // namespace
