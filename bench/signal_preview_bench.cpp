// The picture the cut and comment dialogs show, drawn without a display for
// long signals: the whole signal and a narrow x window of it (what Enter in
// the cut dialog redraws).
#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "dialogs/signal_preview.h"
#include "draw/image_dc.h"
#include "signal/listed_signal.h"

namespace {

void init_wx() {
  static const bool done = [] {
    unsetenv("DISPLAY");
    static wxInitializer init;
    draw_init_headless();
    return true;
  }();
  (void)done;
}

std::unique_ptr<CTovSignal> make_signal(int32_t n) {
  auto s = std::make_unique<CTovSignal>();
  float* d = new float[static_cast<size_t>(n) + 2]();
  for (int32_t i = 0; i < n; ++i) d[i] = static_cast<float>(std::sin(i * 40 * M_PI / n) + 0.1 * std::sin(i * 0.7));
  s->SetData(d, n);
  s->Scale = 1.0f;
  s->Validate();
  return s;
}

void Preview(benchmark::State& state, bool narrow) {
  init_wx();
  const int32_t n = static_cast<int32_t>(state.range(0));
  auto sig = make_signal(n);
  for (auto _ : state) {
    wxImage img = narrow ? draw_signal_image(*sig, 370, 230, n * 0.4, n * 0.41) : draw_signal_image(*sig, 370, 230);
    benchmark::DoNotOptimize(img.GetData());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_PreviewWhole(benchmark::State& state) { Preview(state, false); }
void BM_PreviewWindow(benchmark::State& state) { Preview(state, true); }

}  // namespace

BENCHMARK(BM_PreviewWhole)->Arg(1 << 16)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewWindow)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond);
