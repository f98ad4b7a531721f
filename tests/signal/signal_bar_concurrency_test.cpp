// Worker threads add results and read signals under use counts while the
// main thread selects, draws and deletes. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"
#include "signal/signal_set.h"
#include "signal_fixtures.h"

namespace {

struct QuietFrame : CTovFrameServices {
  void ErrorWindow(const std::string&) override {}
  std::atomic<int> removed{0};
  void RemoveSignalFromWindows(int32_t) override { ++removed; }
};

TEST(SignalBarConcurrency, WorkersAddAndReadWhileTheMainThreadSelectsAndDeletes) {
  QuietFrame frame;
  CTovFrameServices* previous = set_frame_services(&frame);
  set_main_thread();
  run_mode = CTovRunMode::Interactive;
  CTovSignalBar bar;
  for (int i = 0; i < 20; ++i) bar.AddSignal(halvarind_test::NewSignal("seed"), true);

  constexpr int kWorkers = 4;
  constexpr int kResults = 150;
  std::atomic<int> added{0}, read_sums{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      std::mt19937 rng(static_cast<unsigned>(w));
      for (int i = 0; i < kResults; ++i) {
        // A function thread: protect an input, read it, add a result.
        CTovSignal* input = nullptr;
        int32_t serial = 0;
        {
          std::lock_guard<std::recursive_mutex> g(CTovSignalBar::Lock());
          int16_t n = bar.GetCount();
          if (n > 0) input = bar.GetSignal(static_cast<int16_t>(rng() % static_cast<unsigned>(n)));
          if (input) {
            serial = input->GetSerial();
            bar.IncUse(serial);
          }
        }
        float sum = 0;
        if (input)
          for (int32_t k = 0; k < input->Size; ++k) sum += input->Data[k];
        if (sum > 0) ++read_sums;
        CTovSignal* result = halvarind_test::NewSignal("result " + std::to_string(w), {sum, 1, 2});
        if (bar.AddSignal(result, true) >= 0) ++added;
        else delete result;
        if (input) bar.DecUse(serial);
        bar.FindSignal(serial);
        bar.GetSelectedChain();
      }
    });

  std::mt19937 rng(99);
  std::atomic<bool> workers_done{false};
  std::thread joiner([&] {
    for (auto& t : workers) t.join();
    workers_done = true;
  });
  while (!workers_done) {
    int16_t n = bar.GetCount();
    if (n > 0) {
      bar.HitTest(static_cast<float>(4 + (rng() % static_cast<unsigned>(n)) * 28 + 5), 10);
      bar.ToggleCurrent();
      bar.DeleteSignal(static_cast<int16_t>(rng() % static_cast<unsigned>(n)));
      if (rng() % 8 == 0) bar.DeleteSelected();
      bar.IconLayout();
      std::vector<std::string> lines;
      std::vector<int16_t> orders;
      bar.GetLineText(lines, orders);
    }
  }
  joiner.join();

  EXPECT_EQ(added.load(), kWorkers * kResults);
  EXPECT_EQ(bar.GetCount(), 20 + added.load() - frame.removed.load());
  // The selection orders stay 0..selected-1 without gaps.
  int16_t selected = bar.GetSelectedCount();
  std::vector<int> seen(static_cast<size_t>(selected), 0);
  for (int16_t p = 0; p < bar.GetCount(); ++p) {
    int16_t o = bar.GetEntry(p)->order;
    if (o >= 0) ++seen.at(static_cast<size_t>(o));
  }
  for (int s : seen) EXPECT_EQ(s, 1);
  set_frame_services(previous);
}

// Loading while another thread deletes: the loaded position always names the
// signal the load added (or nothing, once that signal is deleted too).
TEST(SignalBarConcurrency, LoadedPositionFollowsDeletionsDuringTheLoad) {
  QuietFrame frame;
  CTovFrameServices* previous = set_frame_services(&frame);
  run_mode = CTovRunMode::Batch;
  CTovSignalBar bar;
  std::unique_ptr<CTovSignal> one(halvarind_test::NewSignal("one"));
  std::ostringstream set;
  ASSERT_EQ(write_signal_set(set, {one.get()}), 0);

  std::atomic<bool> done{false};
  std::thread deleter([&] {
    while (!done) bar.DeleteSignal(0);
  });
  int wrong = 0;
  for (int i = 0; i < 20000; ++i) {
    std::istringstream in(set.str());
    ASSERT_EQ(bar.ReadSignalSet(in), 1);
    // Only this thread adds and the deleter takes the first entry, so the
    // signal just loaded is the last one or is gone.
    std::lock_guard<std::recursive_mutex> g(CTovSignalBar::Lock());
    int16_t loaded = bar.GetLoadedPosition();
    if (loaded != -1 && loaded != bar.GetCount() - 1) ++wrong;
  }
  done = true;
  deleter.join();
  EXPECT_EQ(wrong, 0);
  run_mode = CTovRunMode::Interactive;
  set_frame_services(previous);
}

}  // namespace
