// The three FFT entries against FFTW (single precision) at powers of two
// 2^6 .. 2^22, the smooth lengths 3^10 and 10^6 and the prime 1000003. FFTW
// runs with FFTW_ESTIMATE and FFTW_MEASURE plans (plan time excluded), on
// split arrays through its guru interface and on interleaved arrays.
// bench/fft_ratios.py prints the ratio of the mixed-radix time to each.
//
// HALVARIND_FFT_KERNELS=avx2 (or baseline) runs the engine's narrower kernel
// set on a processor that has a wider one, so that one machine measures
// both sets; unset or avx512, the engine chooses by processor.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "numlib/sp/fft.h"
#include "numlib/sp/fft_engine.h"

namespace {

// Applies HALVARIND_FFT_KERNELS before the first benchmark runs.
const bool kernels_chosen = [] {
  const char* v = std::getenv("HALVARIND_FFT_KERNELS");
  const std::string kernels = v ? v : "";
  if (kernels == "avx2") fft_engine::limit_vector_unit(fft_engine::VectorUnit::kAvx2);
  else if (kernels == "baseline") fft_engine::limit_vector_unit(fft_engine::VectorUnit::kBaseline);
  return true;
}();

std::vector<int> lengths() {
  std::vector<int> n;
  for (int e = 6; e <= 22; ++e) n.push_back(1 << e);
  n.push_back(59049);
  n.push_back(1000000);
  n.push_back(1000003);
  return n;
}

// n floats from FFTW's allocator, so that every side works on arrays of the
// same alignment (FFTW's interleaved arrays come from it too).
struct Floats {
  float* p;
  explicit Floats(int n) : p(fftwf_alloc_real(n)) {}
  ~Floats() { fftwf_free(p); }
  Floats(const Floats&) = delete;
  Floats& operator=(const Floats&) = delete;
  float* data() const { return p; }
  float& operator[](int i) const { return p[i]; }
};

struct Data {
  Floats re, im, ro, io;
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
  // The first call builds the plan (as FFTW's planner runs before its loop).
  f(d.re.data(), d.im.data(), n, d.ro.data(), d.io.data(), -1);
  for (auto _ : state) {
    f(d.re.data(), d.im.data(), n, d.ro.data(), d.io.data(), -1);
    benchmark::DoNotOptimize(d.ro.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_fft_mixed_radix(benchmark::State& state) { run_entry(state, fft_mixed_radix); }
void BM_fft_recursive(benchmark::State& state) { run_entry(state, fft_recursive); }
void BM_fft_pow2(benchmark::State& state) { run_entry(state, fft_pow2); }

unsigned plan_flags(int64_t measure) { return measure ? FFTW_MEASURE : FFTW_ESTIMATE; }

// An FFTW plan with the arrays it runs on, made once per length, flags and
// layout: bench/fft_ratios.py runs the repetitions of all benchmarks
// interleaved, and FFTW_MEASURE planning would otherwise run again for each.
struct PeerPlan {
  fftwf_plan plan = nullptr;
  std::unique_ptr<Data> split;            // split layout
  fftwf_complex* in = nullptr;            // interleaved layout
  fftwf_complex* out = nullptr;
  PeerPlan() = default;
  PeerPlan(const PeerPlan&) = delete;
  PeerPlan& operator=(const PeerPlan&) = delete;
  ~PeerPlan() {
    if (plan) fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
  }
};

PeerPlan& peer_plan(int n, int64_t measure, bool interleaved) {
  static std::map<std::tuple<int, int64_t, bool>, PeerPlan> plans;
  PeerPlan& p = plans[{n, measure, interleaved}];
  if (p.plan) return p;
  const Data fresh(n);  // MEASURE overwrites the arrays while planning
  if (interleaved) {
    p.in = fftwf_alloc_complex(n);
    p.out = fftwf_alloc_complex(n);
    p.plan = fftwf_plan_dft_1d(n, p.in, p.out, FFTW_FORWARD, plan_flags(measure));
    for (int i = 0; i < n; ++i) {
      p.in[i][0] = fresh.re[i];
      p.in[i][1] = fresh.im[i];
    }
  } else {
    p.split = std::make_unique<Data>(n);
    Data& d = *p.split;
    fftwf_iodim dim{n, 1, 1};
    p.plan = fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, d.re.data(), d.im.data(), d.ro.data(),
                                       d.io.data(), plan_flags(measure));
    std::copy(fresh.re.data(), fresh.re.data() + n, d.re.data());
    std::copy(fresh.im.data(), fresh.im.data() + n, d.im.data());
  }
  return p;
}

// FFTW on split arrays through its guru interface; range(1) 1 for FFTW_MEASURE.
void BM_fftw_split(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PeerPlan& p = peer_plan(n, state.range(1), false);
  Data& d = *p.split;
  for (auto _ : state) {
    fftwf_execute_split_dft(p.plan, d.re.data(), d.im.data(), d.ro.data(), d.io.data());
    benchmark::DoNotOptimize(d.ro.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// FFTW on interleaved arrays, out of place.
void BM_fftw_interleaved(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PeerPlan& p = peer_plan(n, state.range(1), true);
  for (auto _ : state) {
    fftwf_execute(p.plan);
    benchmark::DoNotOptimize(p.out);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void project_lengths(benchmark::internal::Benchmark* b) {
  for (int n : lengths()) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

void peer_lengths(benchmark::internal::Benchmark* b) {
  for (int n : lengths())
    for (int measure : {0, 1}) b->Args({n, measure});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_fft_mixed_radix)->Apply(project_lengths);
BENCHMARK(BM_fft_recursive)->Apply(project_lengths);
BENCHMARK(BM_fft_pow2)->Apply(project_lengths);
BENCHMARK(BM_fftw_split)->Apply(peer_lengths);
BENCHMARK(BM_fftw_interleaved)->Apply(peer_lengths);

}  // namespace
