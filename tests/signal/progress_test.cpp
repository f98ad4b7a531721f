/*
 * Checks progress bars from their start to their end through a fake window. Starting, updating or
 * ending a bar puts a request in a queue, and the window sees nothing until gauge_queue_drain
 * carries the requests out. Callers know a bar by its id while the window and the abort call know
 * it by its row, and rows move up when an earlier bar ends. The queue, the rows and the view are
 * shared by the whole process, so the tests end their bars and drain before they finish.
 */
#include "signal/progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "numlib/bridge.h"
#include "signal/catalog_services.h"
#include "signal/message_bridges.h"

namespace {

// Keeps the last value set for a row, so a test sees the final state and not the order of calls.
// The arrays have ten places and no bounds check, which fits rows 0 to 9.
class FakeWindow : public CTovGaugeView {
 public:
  void ShowWindow(bool show) override { shown = show; }
  void ShowRow(int row, bool show) override { rows_shown[row] = show; }
  void SetLabel(int row, const std::string& label) override { labels[row] = label; }
  void SetGauge(int row, int value) override { gauges[row] = value; }
  bool shown = false;
  bool rows_shown[10] = {};
  std::string labels[10];
  int gauges[10] = {};
};

std::string Name(int32_t id) { return "f" + std::to_string(id); }

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink in use has to be saved before install_signal_bridges puts its own in place, or
    // TearDown would have nothing to go back to.
    previous_ = current_bridge_sink();
    install_signal_bridges();
    set_function_name_hook(Name);
    gauge_set_view(&window_);
  }
  void TearDown() override {
    // The view is a pointer to a member of this fixture, so it is taken back before window_ is
    // destroyed.
    gauge_set_view(nullptr);
    set_function_name_hook(nullptr);
    set_bridge_sink(&previous_);
  }
  FakeWindow window_;
  BridgeSink previous_;
};

TEST_F(Progress, BarsGetIdsAndLabelledRows) {
  int16_t a = gauge_begin(3004);
  int16_t b = gauge_begin(5011);
  EXPECT_EQ(b, static_cast<int16_t>(a + 1));
  EXPECT_TRUE(gauge_queue_pending());
  gauge_queue_drain();
  EXPECT_FALSE(gauge_queue_pending());
  EXPECT_TRUE(window_.shown);
  EXPECT_EQ(window_.labels[0], "f3004");
  EXPECT_EQ(window_.labels[1], "f5011");
  EXPECT_EQ(gauge_rows_in_use(), 2);
  gauge_end(a);
  gauge_end(b);
  gauge_queue_drain();
  EXPECT_EQ(gauge_rows_in_use(), 0);
  EXPECT_FALSE(window_.shown);
}

// Fractions are rounded to the nearest percent and held within 0 to 100: 0.005 is 0.5 percent and
// goes up to 1, 0.0049 goes down to 0, and 1.7 stops at 100.
TEST_F(Progress, PercentRounding) {
  int16_t bar = gauge_begin(1);
  gauge_queue_drain();
  struct {
    double fraction;
    int shown;
  } cases[] = {{0.333, 33}, {0.996, 100}, {0.005, 1}, {0.0049, 0}, {1.7, 100}, {-0.5, 0}};
  for (const auto& c : cases) {
    gauge_update(bar, c.fraction);
    gauge_queue_drain();
    EXPECT_EQ(window_.gauges[0], c.shown) << c.fraction;
    EXPECT_EQ(gauge_rows_snapshot().value(0), c.shown);
  }
  gauge_end(bar);
  gauge_queue_drain();
}

TEST_F(Progress, AbortFollowsItsBarWhenRowsMoveUp) {
  int16_t a = gauge_begin(1), b = gauge_begin(2);
  gauge_queue_drain();
  EXPECT_EQ(gauge_update(b, 0.1), 0);
  // Row 1 belongs to b at this point. The abort is then tied to b itself, so a goes on returning
  // 0, and b stays aborted after it has moved to row 0.
  gauge_abort_row(1);
  EXPECT_EQ(gauge_update(b, 0.1), -1);  // same percentage: answered from the cache
  EXPECT_EQ(gauge_update(b, 0.2), -1);
  EXPECT_EQ(gauge_update(a, 0.2), 0);
  gauge_end(a);
  gauge_queue_drain();
  CTovGaugeRows rows = gauge_rows_snapshot();
  ASSERT_EQ(rows.count(), 1);
  EXPECT_EQ(rows.bar(0), b);
  EXPECT_EQ(window_.labels[0], "f2");
  EXPECT_FALSE(window_.rows_shown[1]);
  EXPECT_EQ(gauge_update(b, 0.3), -1);
  gauge_end(b);
  gauge_queue_drain();
}

// The eleventh bar gets an id but no row. It can still be updated and ended like the others.
TEST_F(Progress, TenRowsAtMost) {
  std::vector<int16_t> bars;
  for (int i = 0; i < 11; ++i) bars.push_back(gauge_begin(static_cast<int16_t>(i)));
  gauge_queue_drain();
  EXPECT_EQ(gauge_rows_in_use(), 10);
  gauge_abort_row(9);
  EXPECT_EQ(gauge_update(bars[10], 0.5), 0);  // no row: never aborted
  EXPECT_EQ(gauge_update(bars[9], 0.5), -1);
  for (int16_t b : bars) gauge_end(b);
  gauge_queue_drain();
  EXPECT_EQ(gauge_rows_in_use(), 0);
}

TEST_F(Progress, QueueLimitDropsStartsAndUpdatesButNeverAnEnd) {
  std::vector<int16_t> bars;
  for (int i = 0; i < 5; ++i) bars.push_back(gauge_begin(1));
  gauge_queue_drain();
  // 101 steps for 5 bars make 505 requests against room for 100. The first 100 are steps 0 to 19
  // for all five bars, which is why the value checked below is 19.
  auto flood = [&] {
    for (int step = 0; step <= 100; ++step)
      for (int16_t b : bars) gauge_update(b, step / 100.0);  // 505 changes
  };
  flood();
  gauge_begin(2);  // 100 requests wait: dropped
  gauge_queue_drain();
  EXPECT_EQ(gauge_rows_in_use(), 5);
  EXPECT_EQ(gauge_rows_snapshot().value(0), 19);  // the first 100 updates came through
  flood();
  // The queue is full again when the ends arrive. If one were dropped, its row would stay in use
  // for good and the window would never close.
  for (int16_t b : bars) gauge_end(b);
  gauge_queue_drain();
  EXPECT_EQ(gauge_rows_in_use(), 0);
  EXPECT_FALSE(window_.shown);
}

TEST_F(Progress, UnchangedPercentagesAreNotQueued) {
  int16_t bar = gauge_begin(1);
  gauge_queue_drain();
  // Neighbouring calls mostly round to the same percentage, as 0.01 and 0.01499 both give 1, so
  // 100000 calls carry no more than 101 different values.
  for (int i = 0; i < 100000; ++i) gauge_update(bar, i / 100000.0);
  gauge_end(bar);
  gauge_queue_drain();  // 101 values fit in the queue only because repeats are not queued
  EXPECT_EQ(gauge_rows_in_use(), 0);
}

TEST_F(Progress, WithoutAWindowNothingHappens) {
  gauge_set_view(nullptr);
  // Without a view the id is 0, and update and end accept that id, so callers need not ask whether
  // a window exists.
  EXPECT_EQ(gauge_begin(7), 0);
  EXPECT_EQ(gauge_update(0, 0.5), 0);
  gauge_end(0);
  EXPECT_FALSE(gauge_queue_pending());
}

// Four workers run 20 bars each while another thread drains without pause, so starts, updates and
// ends meet the drain at changing moments.
TEST_F(Progress, WorkersAndTheDrainRunTogether) {
  std::vector<std::thread> workers;
  std::atomic<bool> done{false};
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([] {
      for (int run = 0; run < 20; ++run) {
        int16_t bar = gauge_begin(1);
        for (int i = 0; i <= 1000; ++i)
          if (gauge_update(bar, i / 1000.0) < 0) break;
        gauge_end(bar);
      }
    });
  std::thread drain([&] {
    while (!done) gauge_queue_drain();
  });
  // The workers must be joined before done is set, so that the drain keeps running as long as
  // requests come in.
  for (auto& w : workers) w.join();
  done = true;
  drain.join();
  // The drain thread may see done after its last pass has missed some requests, so one more drain
  // is needed before the rows are counted.
  gauge_queue_drain();
  EXPECT_EQ(gauge_rows_in_use(), 0);
}

}  // namespace
