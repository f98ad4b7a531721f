// Wavelet benchmarks: DWT and inverse over all octaves, the a-trous CWT and
// the packet decomposition, periodic boundary treatment; the set-up of the
// zero treatment with a first transform. Compare with
// bench/wavelet_pywt.py (PyWavelets on the same sizes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/cwt.h"
#include "numlib/sp/dwt.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_packets.h"
#include "numlib/sp/wavelet_record.h"

namespace {

void quiet() {
  static const bool done = [] {
    BridgeSink sink;
    sink.write = [](MessageKind, const char*) {};
    set_bridge_sink(&sink);
    return true;
  }();
  (void)done;
}

std::vector<float> signal(int n) {
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(0.001 * i) + 0.3 * std::sin(0.37 * i));
  return x;
}

void use_daubechies(int order) {
  quiet();
  create_wavelet(0, static_cast<short>(order), 0, nullptr);
  set_boundary_treatment(kBoundaryPeriodic);
}

void BM_DwtAndInverse(benchmark::State& state) {
  use_daubechies(static_cast<int>(state.range(0)));
  const int n = 1 << 20;
  const short L = wavelet_octaves(n);
  std::vector<float> x = signal(n);
  for (auto _ : state) {
    dwt(x.data(), n, L);
    idwt(x.data(), n, L);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetLabel("Daubechies " + std::to_string(state.range(0)) + ", 2^20, " +
                 std::to_string(L) + " octaves");
}
BENCHMARK(BM_DwtAndInverse)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

// Setting a mirror or zero treatment measures a five-level float round trip
// of a test signal through the edge systems; then a transform of all
// octaves, whose every length is checked once on first use.
void BM_BoundarySetUpAndFirstTransform(benchmark::State& state) {
  quiet();
  create_wavelet(0, static_cast<short>(state.range(0)), 0, nullptr);
  const int n = 1 << 12;
  const short L = wavelet_octaves(n);
  std::vector<float> x = signal(n);
  for (auto _ : state) {
    set_boundary_treatment(kBoundaryZero);
    dwt(x.data(), n, L);
    idwt(x.data(), n, L);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetLabel("Daubechies " + std::to_string(state.range(0)) + ", zero, 2^12, " + std::to_string(L) +
                 " octaves");
}
BENCHMARK(BM_BoundarySetUpAndFirstTransform)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_Cwt(benchmark::State& state) {
  use_daubechies(4);
  const int n = 1 << 16, O = 8;
  std::vector<float> x = signal(n), out(static_cast<size_t>(O) * n);
  for (auto _ : state) benchmark::DoNotOptimize(cwt(x.data(), n, O, 1, out.data()));
}
BENCHMARK(BM_Cwt)->Unit(benchmark::kMillisecond);

void BM_Packets(benchmark::State& state) {
  use_daubechies(4);
  const int n = 1 << 16, L = 6;
  std::vector<float> x = signal(n), out(static_cast<size_t>(L) * n);
  for (auto _ : state) benchmark::DoNotOptimize(wavelet_packets(x.data(), n, L, out.data()));
}
BENCHMARK(BM_Packets)->Unit(benchmark::kMillisecond);

}  // namespace
