// Fourier functions through the module, as a run from the menus or a macro
// makes them (module object, input slot, method, output): power spectrum,
// FFT and its inverse (also of a prime length), the rectangular band pass,
// FIR (1025 taps) and IIR (order 8) low passes and the short-time Fourier
// transform of 10^6 samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "modules/fourier_module.h"
#include "numlib/bridge.h"
#include "signal/listed_signal.h"

namespace {

constexpr int kSamples = 1000000;
constexpr int kPrime = 1000003;

// A signal of n samples of white noise, step 1 ms.
std::unique_ptr<CTovSignal> Noise(int n) {
  auto s = std::make_unique<CTovSignal>();
  float* x = new float[static_cast<size_t>(n) + 2];
  std::mt19937 gen(1);
  std::normal_distribution<float> g;
  for (int i = 0; i < n; ++i) x[i] = g(gen);
  s->SetData(x, n);
  s->Scale = 0.001f;
  s->Validate();
  return s;
}

// The length messages of the FIR filter are not part of the timing output.
const bool kSilent = [] {
  BridgeSink quiet;
  quiet.write = [](MessageKind, const char*) {};
  set_bridge_sink(&quiet);
  return true;
}();

const CTovSignal* Input(int n) {
  static std::unique_ptr<CTovSignal> million = Noise(kSamples), prime = Noise(kPrime);
  return n == kPrime ? prime.get() : million.get();
}

// One run of `method` on a fresh module whose input is the signal of n samples.
template <class Method>
void RunModule(benchmark::State& state, int n, Method method) {
  for (auto _ : state) {
    CTovCModulFourier m;
    m.AddInput(const_cast<CTovSignal*>(Input(n)));
    const short r = method(m);
    if (r < 1) state.SkipWithError("the function failed");
    benchmark::DoNotOptimize(m.GetOutput(0));
  }
}

void BM_PowerSpect(benchmark::State& s) {
  RunModule(s, kSamples, [](CTovCModulFourier& m) { return m.PowerSpect(4096, 2048); });
}
void BM_FftAndInverse(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  for (auto _ : s) {
    CTovCModulFourier fwd;
    fwd.AddInput(const_cast<CTovSignal*>(Input(n)));
    if (fwd.FFT() < 1) s.SkipWithError("FFT failed");
    CTovCModulFourier inv;
    inv.AddInput(fwd.GetOutput(0));
    if (inv.InvFFT() < 1) s.SkipWithError("InvFFT failed");
    benchmark::DoNotOptimize(inv.GetOutput(0));
  }
}
void BM_Fft(benchmark::State& s) {
  RunModule(s, static_cast<int>(s.range(0)), [](CTovCModulFourier& m) { return m.FFT(); });
}
void BM_BandPass(benchmark::State& s) {
  RunModule(s, kSamples, [](CTovCModulFourier& m) { return m.BandPass(50, 150); });
}
// 100 dB and transition 0.0125: Kaiser's length 1025 (513 one-sided taps).
void BM_FirLowPass(benchmark::State& s) {
  RunModule(s, kSamples, [](CTovCModulFourier& m) { return m.FIRFilter(1, fourier_pass::kLow, 0, 100, 0.0125, 100, 0); });
}
void BM_IirLowPass(benchmark::State& s) {
  RunModule(s, kSamples, [](CTovCModulFourier& m) { return m.IIRFilter(0, fourier_pass::kLow, 8, 0.5, 30, 100, 0); });
}
void BM_Stft(benchmark::State& s) {
  RunModule(s, kSamples, [](CTovCModulFourier& m) { return m.TimeFrequency(0, 450, 50, 50, 100, 1, 0, 0); });
}

BENCHMARK(BM_PowerSpect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FftAndInverse)->Arg(kSamples)->Arg(kPrime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fft)->Arg(kSamples)->Arg(kPrime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirLowPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IirLowPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stft)->Unit(benchmark::kMillisecond);

}  // namespace
