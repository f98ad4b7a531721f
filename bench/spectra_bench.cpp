// power_spectrum of 2^20 samples and sinc_resample from 10^6 to 2^20 samples.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "numlib/sp/data_window.h"
#include "numlib/sp/fft.h"
#include "numlib/sp/resample.h"
#include "numlib/sp/spectra.h"

namespace {

// Times the power spectrum and the sinc resampling on reproducible Gaussian noise. The fixed seed
// gives the same input in every run, and both input and output buffers are allocated before the
// loops, so only the library calls are measured.
std::vector<float> noise(int n) {
  std::mt19937 gen(1);
  std::normal_distribution<float> g(0.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = g(gen);
  return v;
}

// One segment of the whole signal, and segments of 4096 with half overlap.
void BM_power_spectrum(benchmark::State& state) {
  const int n = 1 << 20;
  const int seglen = static_cast<int>(state.range(0));
  const std::vector<float> x = noise(n);
  std::vector<float> out(seglen);
  for (auto _ : state) {
    // With seglen 2^20 a single segment covers the signal. With 4096 and a step of 2048, (1048576
    // - 4096) / 2048 + 1 = 511 segments fit.
    power_spectrum(x.data(), n, seglen, seglen / 2, window_type::kWelch, fft_algorithm::kMixedRadix,
                   out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_power_spectrum)->Arg(1 << 20)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_sinc_resample(benchmark::State& state) {
  const std::vector<float> x = noise(1000000);
  std::vector<float> out(1 << 20);
  for (auto _ : state) {
    // The length ratio reduces to 16384/15625, so this is not a resampling by a whole factor.
    sinc_resample(x.data(), 1000000, out.data(), 1 << 20);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_sinc_resample)->Unit(benchmark::kMillisecond);

}  // namespace
