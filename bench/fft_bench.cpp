// The three FFT entries against FFTW (single precision, FFTW_ESTIMATE) at
// powers of two, smooth and prime lengths. Compare the times per length.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <random>
#include <vector>

#include "numlib/sp/fft.h"

namespace {

const int kLengths[] = {1 << 10, 1 << 16, 1 << 20, 59049, 1000000, 1000003};

struct Data {
  std::vector<float> re, im, ro, io;
  explicit Data(int n) : re(n), im(n), ro(n), io(n) {
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int i = 0; i < n; ++i) {
      re[i] = u(gen);
      im[i] = u(gen);
    }
  }
};

void run_entry(benchmark::State& state, fft_function f) {
  const int n = static_cast<int>(state.range(0));
  Data d(n);
  for (auto _ : state) {
    f(d.re.data(), d.im.data(), n, d.ro.data(), d.io.data(), -1);
    benchmark::DoNotOptimize(d.ro.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_fft_mixed_radix(benchmark::State& state) { run_entry(state, fft_mixed_radix); }
void BM_fft_recursive(benchmark::State& state) { run_entry(state, fft_recursive); }
void BM_fft_pow2(benchmark::State& state) { run_entry(state, fft_pow2); }

// FFTW on the same split arrays through its guru interface.
void BM_fftw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Data d(n);
  fftwf_iodim dim{n, 1, 1};
  fftwf_plan plan = fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, d.re.data(), d.im.data(),
                                              d.ro.data(), d.io.data(), FFTW_ESTIMATE);
  for (auto _ : state) {
    fftwf_execute_split_dft(plan, d.re.data(), d.im.data(), d.ro.data(), d.io.data());
    benchmark::DoNotOptimize(d.ro.data());
  }
  fftwf_destroy_plan(plan);
  state.SetItemsProcessed(state.iterations() * n);
}

void lengths(benchmark::internal::Benchmark* b) {
  for (int n : kLengths) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_fft_mixed_radix)->Apply(lengths);
BENCHMARK(BM_fft_recursive)->Apply(lengths);
BENCHMARK(BM_fft_pow2)->Apply(lengths);
BENCHMARK(BM_fftw)->Apply(lengths);

}  // namespace
