// The generic module on signals of 10^6 samples (and the prime length 1000003
// for the FFT-based resampling): editing, resampling, envelopes, surrogates,
// equidistant sampling of scattered pairs and splitting channels.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "modules/generic_module.h"
#include "signal/listed_signal.h"

namespace {

// Builds a signal of n normal samples per channel. The channels continue one random sequence and
// so differ from each other, while the fixed seed makes calls with equal arguments return equal
// data.
std::unique_ptr<CTovSignal> Noise(long n, int channels = 1) {
  std::mt19937 gen(1);
  std::normal_distribution<float> g(0.0f, 1.0f);
  auto s = std::make_unique<CTovSignal>();
  std::vector<float*> arrays;
  std::vector<int32_t> sizes;
  for (int c = 0; c < channels; ++c) {
    float* a = new float[static_cast<size_t>(n) + 2];
    for (long i = 0; i < n; ++i) a[i] = g(gen);
    arrays.push_back(a);
    sizes.push_back(static_cast<int32_t>(n));
  }
  // One channel goes in as a plain array; several go in as parallel lists of pointers and lengths,
  // with equal lengths here.
  if (channels == 1)
    s->SetData(arrays[0], sizes[0]);
  else
    s->SetMultiData(arrays.data(), sizes.data(), static_cast<int16_t>(channels));
  s->Scale = 0.001f;
  s->SetTitle("noise", 0);
  s->Validate();
  return s;
}

// One module per run, as the runner makes it; the outputs go with it.
template <class Method>
void RunModule(benchmark::State& state, const std::vector<CTovSignal*>& inputs, Method method) {
  // Building the module, adding the inputs and destroying the module are timed along with the
  // method. The inputs stay owned by the caller and serve all iterations. The method has to return
  // a value, as DoNotOptimize takes it.
  for (auto _ : state) {
    CTovCModulGeneric m;
    for (CTovSignal* s : inputs) m.AddInput(s);
    benchmark::DoNotOptimize(method(m));
  }
  // The rate counts the first input only, so the list must not be empty.
  state.SetItemsProcessed(state.iterations() * inputs[0]->GetSize());
}

const long kSize = 1000000;

void BM_Clip(benchmark::State& state) {
  auto s = Noise(kSize);
  // About a third of standard normal samples lie outside -1 .. 1, so both the clipped and the
  // unchanged case occur often.
  RunModule(state, {s.get()}, [](CTovCModulGeneric& m) { return m.Clip(-1, 1); });
}
BENCHMARK(BM_Clip)->Unit(benchmark::kMillisecond);

void BM_RemoveTrend(benchmark::State& state) {
  auto s = Noise(kSize);
  RunModule(state, {s.get()}, [](CTovCModulGeneric& m) { return m.RemoveTrend(); });
}
BENCHMARK(BM_RemoveTrend)->Unit(benchmark::kMillisecond);

void BM_Unwrap(benchmark::State& state) {
  auto s = Noise(kSize);
  RunModule(state, {s.get()}, [](CTovCModulGeneric& m) { return m.WrapUnwrap(-3.14159265, 3.14159265, 1); });
}
BENCHMARK(BM_Unwrap)->Unit(benchmark::kMillisecond);

// Halving the length: FFT low pass, then sinc (0), spline (1) or Lagrange (2).
void BM_ResampleHalf(benchmark::State& state) {
  auto s = Noise(state.range(1));
  // The first argument is the method and the second the length, in the order of the Args pairs
  // below.
  const long method = state.range(0);
  RunModule(state, {s.get()}, [method](CTovCModulGeneric& m) { return m.Resample(method, 2, 0.5); });
}
// The first three runs compare the methods at one length; the prime length is run with method 0
// alone.
BENCHMARK(BM_ResampleHalf)
    ->Args({0, kSize})
    ->Args({1, kSize})
    ->Args({2, kSize})
    ->Args({0, 1000003})
    ->Unit(benchmark::kMillisecond);

void BM_Envelope(benchmark::State& state) {
  auto s = Noise(kSize);
  const long spline = state.range(0);
  RunModule(state, {s.get()}, [spline](CTovCModulGeneric& m) { return m.Envelope(0, spline, 0.0); });
}
BENCHMARK(BM_Envelope)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Surrogate(benchmark::State& state) {
  auto s = Noise(kSize);
  const long method = state.range(0);
  RunModule(state, {s.get()}, [method](CTovCModulGeneric& m) { return m.Surrogate(method); });
}
BENCHMARK(BM_Surrogate)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_InterpolSamp(benchmark::State& state) {
  // Distinct abscissae in scrambled order: 0 .. 10^6 - 1 permuted.
  auto x = Noise(kSize);
  // 7919 shares no factor with 10^6, so each remainder occurs exactly once: i = 1 gives 7919 and i
  // = 127 gives 1005713 % 10^6 = 5713. The product reaches about 7.9 * 10^9 and needs a 64-bit
  // long. Float holds these integers exactly, so they stay distinct.
  for (long i = 0; i < kSize; ++i) x->Data[i] = static_cast<float>((i * 7919) % kSize);
  // The samples were replaced after Noise had called Validate, so it is called again.
  x->Validate();
  auto y = Noise(kSize);
  RunModule(state, {x.get(), y.get()}, [](CTovCModulGeneric& m) { return m.InterpolSamp(500000); });
}
BENCHMARK(BM_InterpolSamp)->Unit(benchmark::kMillisecond);

void BM_Split(benchmark::State& state) {
  // Eight channels of 10^6 floats make about 32 MB of input.
  auto s = Noise(kSize, 8);
  RunModule(state, {s.get()}, [](CTovCModulGeneric& m) { return m.Split(); });
}
BENCHMARK(BM_Split)->Unit(benchmark::kMillisecond);

}  // namespace
