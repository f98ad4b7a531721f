// The wavelet functions through the wavelet module, as a menu or macro call
// runs them (parameter check, padding copy, transform, output signal):
// decomposition and reconstruction, packets and the a-trous CWT of 2^20
// samples, periodic treatment. Compare with bench/wavelet_pywt.py.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalog/func_catalog.h"
#include "catalog/module.h"
#include "catalog/module_registry.h"
#include "numlib/bridge.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"

namespace {

// Drives wavelet functions by their numeric id, the way a caller of the module does, on a sum of
// two sines. UseDaubechies must come first: the wavelet and the boundary treatment are
// program-wide settings, not arguments of Run. Run then looks up the catalogue record, creates a
// module, hands it input and parameter text, and returns the output signal. The reconstruction
// takes the decomposition's output as its input.
constexpr int kSize = 1 << 20;

const CTovFuncCatalog& Catalogue() {
  // Built on the first call and shared by all later ones, so repeated runs pay only for the
  // lookup.
  static const CTovFuncCatalog catalog(nullptr);
  return catalog;
}

void UseDaubechies(int order) {
  // The sink is installed once per process, while the wavelet below is created anew for every
  // benchmark.
  static const bool quiet = [] {
    BridgeSink sink;
    sink.write = [](MessageKind, const char*) {};
    set_bridge_sink(&sink);
    return true;
  }();
  (void)quiet;
  create_wavelet(0, static_cast<short>(order), 0, nullptr);
  set_boundary_treatment(kBoundaryPeriodic);
}

std::unique_ptr<CTovSignal> Input() {
  auto s = std::make_unique<CTovSignal>();
  float* x = new float[kSize + 2];
  for (int i = 0; i < kSize; ++i) x[i] = static_cast<float>(std::sin(0.001 * i) + 0.3 * std::sin(0.37 * i));
  s->SetData(x, kSize);
  s->Scale = 1;
  s->SetTitle("x", 0);
  s->Validate();
  return s;
}

// One call of the function on the input; the output signal, taken over.
std::unique_ptr<CTovSignal> Run(int32_t id, CTovSignal* input, const char* octaves) {
  const CTovFuncRecord* rec = Catalogue().Find(id);
  // Every run gets its own module, so no inputs, parameters or outputs carry over from the one
  // before.
  std::unique_ptr<CTovCModul> m = CreateModuleFor(id);
  m->AddInput(input);
  m->AddParam(octaves);
  m->CheckParameters(const_cast<CTovFuncRecord*>(rec));
  // Both steps must return 1; otherwise the caller gets a null pointer instead of a signal.
  if (m->RunFunction(id, rec->InKind.data()) != 1 || m->ValidateOutput(0) != 1) return nullptr;
  std::unique_ptr<CTovSignal> out(m->GetOutput(0));
  // Releases the output from the module, which is destroyed on return, so that out is left as its
  // sole owner.
  m->DetachOutput(0);
  return out;
}

void BM_DecompAndReconst(benchmark::State& state) {
  UseDaubechies(static_cast<int>(state.range(0)));
  auto x = Input();
  short octaves = 0;
  for (auto _ : state) {
    // 30 octaves are more than the 20 halvings that 2^20 samples allow, so the label takes the
    // number from Noct in the result.
    auto dwt = Run(5000, x.get(), "30");
    auto back = Run(5001, dwt.get(), "30");
    octaves = dwt->Noct;
    benchmark::DoNotOptimize(back.get());
  }
  state.SetLabel("Daubechies " + std::to_string(state.range(0)) + ", 2^20, " + std::to_string(octaves) +
                 " octaves");
}
BENCHMARK(BM_DecompAndReconst)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_Transform(benchmark::State& state, int32_t id, const char* levels) {
  UseDaubechies(4);
  auto x = Input();
  // The returned signal is a temporary that dies at the end of the statement, so freeing it is
  // timed as well.
  for (auto _ : state) benchmark::DoNotOptimize(Run(id, x.get(), levels).get());
  state.SetLabel(std::string("Daubechies 4, 2^20, ") + levels + " levels");
}
BENCHMARK_CAPTURE(BM_Transform, WPD, 5009, "6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transform, ContWaveletTrafo, 5011, "8")->Unit(benchmark::kMillisecond);

}  // namespace
