// The progress window under a virtual X server: rows appear with their
// function's name when the queue drains, a click on a row's button aborts
// that row's computation, closing with running rows offers to abort them all,
// and Exit with running computations aborts them and then closes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/gauge_window.h"
#include "app/main_frame.h"
#include "dialogs/modal_hooks.h"
#include "signal/catalog_services.h"
#include "signal/progress.h"
#include "wx_test_env.h"

namespace {

struct GaugeFixture : ::testing::Test {
  void SetUp() override {
    REQUIRE_GUI();
    std::filesystem::remove_all(wx_test::g_home / ".Halvarind");
    frame = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
    frame->StartInteractive();
    gauge = dynamic_cast<CTovGaugeWin*>(wxWindow::FindWindowById(CTovGaugeWin::kId, frame));
    wx_test::pump();
  }
  void TearDown() override {
    if (!frame) return;
    frame->Close(true);
    wx_test::pump();
  }
  void Click(int row) {
    wxCommandEvent e(wxEVT_BUTTON, CTovGaugeWin::kFirstButton + row);
    e.SetEventObject(gauge->Button(row));
    gauge->Button(row)->GetEventHandler()->ProcessEvent(e);
  }
  CTovFrame* frame = nullptr;
  CTovGaugeWin* gauge = nullptr;
};

}  // namespace

TEST_F(GaugeFixture, RowsFollowTheQueueAndAbortTheirBar) {
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->GetTitle(), "Halvarind thread window");
  EXPECT_FALSE(gauge->IsShown());
  const int16_t a = gauge_begin_queued(3), b = gauge_begin_queued(5);
  gauge_update_queued(a, 0.333);
  gauge_update_queued(b, 0.996);
  gauge_queue_drain();
  EXPECT_TRUE(gauge->IsShown());
  EXPECT_TRUE(gauge->Button(0)->IsShown());
  EXPECT_TRUE(gauge->Button(1)->IsShown());
  EXPECT_FALSE(gauge->Button(2)->IsShown());
  EXPECT_EQ(gauge->Button(0)->GetLabel().utf8_string(), function_name(3));
  EXPECT_EQ(gauge->Button(1)->GetLabel().utf8_string(), function_name(5));
  EXPECT_EQ(gauge->Gauge(0)->GetValue(), 33);
  EXPECT_EQ(gauge->Gauge(1)->GetValue(), 100);
  EXPECT_EQ(gauge->Button(1)->GetPosition(), wxPoint(2, 55));

  Click(1);  // aborts the second bar only
  EXPECT_EQ(gauge_update_queued(b, 0.5), -1);
  EXPECT_EQ(gauge_update_queued(a, 0.5), 0);

  // Closing while rows run, and declining to abort them, keeps the window.
  modal_hooks().ok_cancel = [](const wxString&, const wxString&) { return false; };
  EXPECT_FALSE(gauge->Close());
  modal_hooks().ok_cancel = nullptr;
  EXPECT_EQ(gauge_update_queued(a, 0.55), 0);
  EXPECT_TRUE(gauge->IsShown());
  gauge_end_queued(a);
  gauge_queue_drain();
  // The aborted row moved up with its bar.
  EXPECT_EQ(gauge->Button(0)->GetLabel().utf8_string(), function_name(5));
  EXPECT_EQ(gauge_update_queued(b, 0.6), -1);
  gauge_end_queued(b);
  gauge_queue_drain();
  EXPECT_FALSE(gauge->IsShown());
  EXPECT_FALSE(gauge->Close());  // hides, stays for the next computation
  EXPECT_EQ(wxWindow::FindWindowById(CTovGaugeWin::kId, frame), gauge);
}

TEST_F(GaugeFixture, Screenshot) {
  ASSERT_NE(gauge, nullptr);
  int16_t bars[3];
  int16_t id = 0;
  for (int i = 0; i < 3; ++i) {
    while (function_name(++id).empty() && id < 30000) {
    }
    bars[i] = gauge_begin_queued(id);
  }
  for (int i = 0; i < 3; ++i) gauge_update_queued(bars[i], 0.25 * (i + 1));
  gauge_queue_drain();
  EXPECT_TRUE(wx_test::save_screenshot(gauge, "progress_window"));
  for (int16_t bar : bars) gauge_end_queued(bar);
  gauge_queue_drain();
}

TEST_F(GaugeFixture, CloseBoxOffersToAbortEveryRunningRow) {
  ASSERT_NE(gauge, nullptr);
  const int16_t a = gauge_begin_queued(3), b = gauge_begin_queued(5);
  gauge_queue_drain();
  wxString asked;
  modal_hooks().ok_cancel = [&](const wxString& message, const wxString&) {
    asked = message;
    return true;
  };
  EXPECT_FALSE(gauge->Close());
  modal_hooks().ok_cancel = nullptr;
  EXPECT_EQ(asked, "Abort the running computations ?");
  EXPECT_EQ(gauge_update_queued(a, 0.5), -1);
  EXPECT_EQ(gauge_update_queued(b, 0.5), -1);
  // The rows go as their computations end; then the window hides.
  EXPECT_TRUE(gauge->IsShown());
  gauge_end_queued(a);
  gauge_end_queued(b);
  gauge_queue_drain();
  EXPECT_FALSE(gauge->IsShown());
}

// A computation on a worker thread that runs until it is aborted, as a
// catalogue function's thread does.
struct EndlessComputation {
  explicit EndlessComputation(CTovAppCore& core) : core_(core) {
    core_.RegisterThread(this);
    worker_ = std::thread([this] {
      const int16_t bar = gauge_begin_queued(3);
      while (gauge_update_queued(bar, 0.0) != -1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      gauge_end_queued(bar);
      // As a function thread ends: its count first, then its entry.
      core_.UnregisterThread(nullptr);
      core_.UnregisterThread(this);
      done = true;
    });
  }
  ~EndlessComputation() { Stop(); }
  void Stop() {
    if (worker_.joinable()) worker_.join();
  }
  std::atomic<bool> done{false};

 private:
  CTovAppCore& core_;
  std::thread worker_;
};

TEST_F(GaugeFixture, ExitWithRunningThreadsAbortsThemAndCloses) {
  ASSERT_NE(gauge, nullptr);
  static bool destroyed;
  destroyed = false;
  frame->Bind(wxEVT_DESTROY, [f = frame](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == f) destroyed = true;
    e.Skip();
  });
  {
    // Declined: the computation goes on and the frame stays.
    EndlessComputation work(frame->Core());
    int asked = 0;
    modal_hooks().ok_cancel = [&](const wxString&, const wxString&) { return ++asked, false; };
    EXPECT_FALSE(frame->Close());
    EXPECT_EQ(asked, 1);
    wx_test::pump();
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(work.done.load());
    gauge_abort_row(0);
    gauge_queue_drain();
    work.Stop();
  }
  wx_test::pump();
  EndlessComputation work(frame->Core());
  wx_test::pump();
  wxString asked;
  modal_hooks().ok_cancel = [&](const wxString& message, const wxString&) {
    asked = message;
    return true;
  };
  frame->Close();
  modal_hooks().ok_cancel = nullptr;
  EXPECT_EQ(asked, "There are running threads.\nAbort them and close the application ?");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!destroyed && std::chrono::steady_clock::now() < deadline) wx_test::pump();
  if (!destroyed) gauge_abort_row(0);  // never leave the worker running
  work.Stop();
  EXPECT_TRUE(work.done.load());
  EXPECT_TRUE(destroyed);
  if (destroyed) frame = nullptr;
}

TEST_F(GaugeFixture, ABarWhosePercentStandsStillPulsesWhileItsComputationWorks) {
  ASSERT_NE(gauge, nullptr);
  int16_t id = 6002;  // the correlation integral, or the first function with a name
  if (function_name(id).empty()) id = 0;
  while (function_name(id).empty() && id < 30000) ++id;
  const int16_t bar = gauge_begin_queued(id);
  gauge_update_queued(bar, 0.5);
  gauge_queue_drain();
  EXPECT_EQ(gauge->Gauge(0)->GetValue(), 50);
  // Runs the event loop for a while; `work` reports a fraction every 50 ms.
  const auto run_for = [](double seconds, const std::function<void()>& work) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (work) work();
      if (gauge_queue_pending()) gauge_queue_drain();
      wx_test::pump();
    }
  };
  // Fractions below the next whole percent: the bar pulses after a second.
  double f = 0.5;
  run_for(0.5, [&] { gauge_update_queued(bar, f += 0.00001); });
  EXPECT_FALSE(gauge->Pulsing(0));
  run_for(1.2, [&] { gauge_update_queued(bar, f += 0.00001); });
  EXPECT_TRUE(gauge->Pulsing(0));
  EXPECT_TRUE(wx_test::save_screenshot(gauge, "progress_window_pulsing"));
  // A new percentage shows at once.
  gauge_update_queued(bar, 0.7);
  gauge_queue_drain();
  EXPECT_FALSE(gauge->Pulsing(0));
  EXPECT_EQ(gauge->Gauge(0)->GetValue(), 70);
  // A computation that went silent does not look alive.
  run_for(2.0, nullptr);
  EXPECT_FALSE(gauge->Pulsing(0));
  EXPECT_EQ(gauge->Gauge(0)->GetValue(), 70);
  gauge_end_queued(bar);
  gauge_queue_drain();
}
