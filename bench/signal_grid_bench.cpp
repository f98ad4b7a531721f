// The edit-signal table on a 10^6-sample signal: filling the float columns,
// building the new signal back, and (with a display) opening the grid
// control, which must take well under a second.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdlib>
#include <memory>

#include "app/signal_grid.h"
#include "app/signal_table.h"
#include "signal/listed_signal.h"

namespace {

// Measures the way from a signal of a million samples to the edit table, back to a new signal, and
// into a visible grid control. The two table benchmarks need no window system; the grid one asks
// gui() first and is skipped when wxWidgets cannot start. The source signal is built outside the
// timed loops throughout, so its cost stays out of the results.
std::unique_ptr<CTovSignal> million_samples() {
  const int n = 1000000;
  auto sig = std::make_unique<CTovSignal>();
  float* data = new float[n + 2];
  for (int i = 0; i < n; ++i) data[i] = static_cast<float>(i) * 0.25f;
  sig->SetData(data, n);
  sig->Scale = 0.001f;
  return sig;
}

void BM_FillTable(benchmark::State& state) {
  auto sig = million_samples();
  for (auto _ : state) {
    CTovSignalTable t;
    fill_table(t, sig.get(), 1);
    benchmark::DoNotOptimize(t.columns.data());
  }
}
BENCHMARK(BM_FillTable)->Unit(benchmark::kMillisecond);

void BM_SignalFromTable(benchmark::State& state) {
  auto sig = million_samples();
  CTovSignalTable t;
  // Filled once before the loop; signal_from_table only reads the same table again and again in
  // the timing.
  fill_table(t, sig.get(), 1);
  for (auto _ : state) {
    std::unique_ptr<CTovSignal> back(signal_from_table(t));
    benchmark::DoNotOptimize(back.get());
  }
}
BENCHMARK(BM_SignalFromTable)->Unit(benchmark::kMillisecond);

bool gui() {
  // -1 means not tried yet, 0 no display or a failed start, 1 running. wxEntryStart is thus
  // attempted at most once per process.
  static int state = -1;
  if (state < 0) {
    const char* display = std::getenv("DISPLAY");
    // Static, because wxWidgets takes argc by reference and may keep using the arguments after
    // this call.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // The application object must be set before wxEntryStart, which initialises the current
    // instance.
    if (display && *display) wxApp::SetInstance(new wxApp);
    state = display && *display && wxEntryStart(argc, argv) ? 1 : 0;
  }
  return state == 1;
}

void BM_OpenGrid(benchmark::State& state) {
  if (!gui()) {
    state.SkipWithError("no display");
    return;
  }
  auto sig = million_samples();
  for (auto _ : state) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(600, 400));
    auto* grid = new CTovGrid(frame, -1);
    grid->Fill(sig.get(), 1);
    frame->Show();
    // Jumps to the last sample, row 999999 counted from zero, so the far end of the table is
    // covered too.
    grid->MakeCellVisible(999999, 1);
    // Paints at once; otherwise the drawing would wait for an event loop that never runs here.
    grid->Update();
    frame->Destroy();
    // Destroy only schedules a top-level window for deletion. The idle pass lets wxWidgets carry
    // it out, so frames do not pile up over the iterations.
    wxTheApp->ProcessIdle();
  }
}
BENCHMARK(BM_OpenGrid)->Unit(benchmark::kMillisecond);

}  // namespace
