// Analysis functions through the module, as a run from the menus or a macro
// makes them: AutoCorr, HilbertTrafo and CrossSpect of 10^6 samples and of the
// prime length 1000003, ARMAmodel (order 4) of 10^6 samples and
// PartialAutoCorr (quadratic by definition) of 10^4 samples.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalog/module_registry.h"
#include "modules/analysis_module.h"
#include "numlib/bridge.h"
#include "signal/listed_signal.h"

namespace {

// Texts of the routines (coefficient tables, messages) go nowhere while timing.
const bool silenced = [] {
  BridgeSink silent;
  silent.write = [](MessageKind, const char*) {};
  set_bridge_sink(&silent);
  return true;
}();

std::unique_ptr<CTovSignal> NoiseSignal(long n, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  auto* data = new float[static_cast<size_t>(n) + 2];
  // An AR(1) process, so the ARMA fit has structure to find.
  float prev = 0;
  for (long i = 0; i < n; ++i) data[i] = prev = 0.6f * prev + normal(gen);
  auto s = std::make_unique<CTovSignal>();
  s->SetData(data, static_cast<int32_t>(n));
  s->Scale = 0.001f;
  s->SetTitle("x", 0);
  s->Validate();
  return s;
}

void RunThroughModule(benchmark::State& state, long id, int inputs, const std::vector<std::string>& params) {
  const long n = state.range(0);
  auto a = NoiseSignal(n, 1), b = NoiseSignal(n, 2);
  for (auto _ : state) {
    std::unique_ptr<CTovCModul> m = CreateModuleFor(id);
    m->AddInput(a.get());
    if (inputs > 1) m->AddInput(b.get());
    for (const std::string& p : params) m->AddParam(p);
    const short r = m->Execute(id);
    if (r < 1) state.SkipWithError("the function failed");
    benchmark::DoNotOptimize(m->GetOutput(0));
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_AutoCorr(benchmark::State& s) { RunThroughModule(s, 3001, 1, {}); }
void BM_HilbertTrafo(benchmark::State& s) { RunThroughModule(s, 3102, 1, {}); }
void BM_CrossSpect(benchmark::State& s) { RunThroughModule(s, 3100, 2, {"1024", "512"}); }
void BM_ARMAmodel(benchmark::State& s) { RunThroughModule(s, 3301, 1, {"4", "0"}); }
void BM_PartialAutoCorr(benchmark::State& s) { RunThroughModule(s, 3002, 1, {}); }

BENCHMARK(BM_AutoCorr)->Arg(1000000)->Arg(1000003)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HilbertTrafo)->Arg(1000000)->Arg(1000003)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossSpect)->Arg(1000000)->Arg(1000003)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ARMAmodel)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartialAutoCorr)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
