// Generic-module functions through the module (parameter texts, input slot,
// Execute, output signal), at the sizes users meet: signal information and
// histogram of 10^7 samples, the linear regression of 10^7 samples, the BDS
// test of 10^4 samples, a Gauss fit of 10^5 points and the DFA curve of 10^5
// samples (boxes up to the signal size).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/silent_bridge.h"
#include "modules/generic_module.h"
#include "signal/listed_signal.h"
#include "tests/numlib/models/lcg_noise.h"

namespace {

std::unique_ptr<CTovSignal> SignalOf(const std::vector<float>& v, float step = 1, float shift = 0) {
  auto s = std::make_unique<CTovSignal>();
  float* a = new float[v.size() + 2];
  std::copy(v.begin(), v.end(), a);
  s->SetData(a, static_cast<int32_t>(v.size()));
  s->Scale = step;
  s->Shift = shift;
  s->SetTitle("bench", 0);
  s->Validate();
  return s;
}

void Run(benchmark::State& state, long id, const CTovSignal* input, const std::vector<std::string>& params) {
  for (auto _ : state) {
    CTovCModulGeneric m;
    m.AddInput(const_cast<CTovSignal*>(input));
    for (const std::string& p : params) m.AddParam(p);
    const short result = m.Execute(id);
    if (result < 0) state.SkipWithError("the function failed");
    benchmark::DoNotOptimize(m.GetOutput(0));
  }
}

void BM_Info(benchmark::State& state) {
  auto s = SignalOf(lcg_noise(static_cast<int>(state.range(0)), 1));
  Run(state, 1001, s.get(), {"0"});
}
BENCHMARK(BM_Info)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_Histogram(benchmark::State& state) {
  auto s = SignalOf(lcg_noise(static_cast<int>(state.range(0)), 2));
  Run(state, 1004, s.get(), {"100"});
}
BENCHMARK(BM_Histogram)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_LinRegress(benchmark::State& state) {
  auto s = SignalOf(lcg_noise(static_cast<int>(state.range(0)), 3), 0.001f, 5);
  Run(state, 1500, s.get(), {});
}
BENCHMARK(BM_LinRegress)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_BDSTest(benchmark::State& state) {
  auto s = SignalOf(lcg_noise(static_cast<int>(state.range(0)), 4));
  Run(state, 1609, s.get(), {"4", "0.05"});
}
BENCHMARK(BM_BDSTest)->Arg(10000)->Unit(benchmark::kMillisecond);

// One Gauss peak (amplitude 2, centre 0.3, width 0.8) on [-4, 4], started 10-25 % off.
void BM_GaussFit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double step = 8.0 / (n - 1);
  std::vector<float> y(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double x = -4 + step * i;
    y[static_cast<size_t>(i)] = static_cast<float>(2 / (std::sqrt(M_PI) * 0.8) * std::exp(-std::pow((x - 0.3) / 0.8, 2)));
  }
  auto s = SignalOf(y, static_cast<float>(step), -4);
  Run(state, 1550, s.get(), {"1", "1.8", "1", "0.2", "1", "1", "1"});
}
BENCHMARK(BM_GaussFit)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DFA(benchmark::State& state) {
  auto s = SignalOf(lcg_noise(static_cast<int>(state.range(0)), 5));
  Run(state, 1507, s.get(), {});
}
BENCHMARK(BM_DFA)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
