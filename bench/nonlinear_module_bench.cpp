// The nonlinear functions through their module, on 20000 points of the Henon
// map, with the parameters bench/nonlinear_compare.sh gives the TISEAN
// programs: correlation integrals (d2), mutual information (mutual), false
// nearest neighbours (false_nearest), the largest Lyapunov exponent (lyap_k)
// and simple noise reduction (ghkss does the projective one).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "modules/nonlinear_module.h"
#include "numlib/bridge.h"
#include "tests/catalog/module_fixture.h"
#include "tests/numlib/models/neighbour_search_series.h"

namespace {

// Texts and progress go nowhere while the benchmarks run.
struct SilentBridges {
  SilentBridges() {
    BridgeSink s;
    s.write = [](MessageKind, const char*) {};
    s.gauge_begin = [](int16_t) -> int16_t { return 0; };
    s.gauge_update = [](int16_t, double) -> int16_t { return 0; };
    s.gauge_end = [](int16_t) {};
    previous = set_bridge_sink(&s);
  }
  ~SilentBridges() { set_bridge_sink(&previous); }
  BridgeSink previous;
};

const CTovSignal& Henon20000() {
  static const std::unique_ptr<CTovSignal> s = MakeSignal({test_series::henon(20000)}, 1, 0, "henon");
  return *s;
}

// One run of the function with the parameter texts; the method's result.
short RunOnce(long id, const std::vector<std::string>& params) {
  CTovCModulNonLinear m;
  m.AddInput(const_cast<CTovSignal*>(&Henon20000()));
  for (const std::string& p : params) m.AddParam(p);
  return m.Execute(id);
}

void Run(benchmark::State& state, long id, const std::vector<std::vector<std::string>>& calls) {
  SilentBridges silent;
  for (auto _ : state)
    for (const auto& params : calls) benchmark::DoNotOptimize(RunOnce(id, params));
}

// Delay 1, embedding 2..6, 30 radii from 0.001 to 0.2 of the range.
void BM_ModuleCorrIntegral(benchmark::State& state) {
  std::vector<std::vector<std::string>> calls;
  for (int m = 2; m <= 6; ++m) calls.push_back({"1", std::to_string(m), "0.001", "0.2", "29"});
  Run(state, 6002, calls);
}
BENCHMARK(BM_ModuleCorrIntegral)->Unit(benchmark::kMillisecond);

// Lags 0..49, embedding 1, radius 0.02 of the range.
void BM_ModuleMutualInfo(benchmark::State& state) { Run(state, 6010, {{"1", "1", "0.02", "49", "1"}}); }
BENCHMARK(BM_ModuleMutualInfo)->Unit(benchmark::kMillisecond);

// Dimensions 1..8, Rtol 10, Atol 2.
void BM_ModuleFNN(benchmark::State& state) { Run(state, 6011, {{"1", "8", "10", "2"}}); }
BENCHMARK(BM_ModuleFNN)->Unit(benchmark::kMillisecond);

// Embedding 2, 12 neighbours, local maps of degree 2.
void BM_ModuleLLE(benchmark::State& state) { Run(state, 6003, {{"2", "12", "2"}}); }
BENCHMARK(BM_ModuleLLE)->Unit(benchmark::kMillisecond);

// Delay 1, embedding 3, neighbourhoods of 0.05 of the range.
void BM_ModuleSchreiberNR(benchmark::State& state) { Run(state, 6008, {{"1", "3", "0.05"}}); }
BENCHMARK(BM_ModuleSchreiberNR)->Unit(benchmark::kMillisecond);

}  // namespace
