// An arithmetic function run in a function thread against the real signal
// bar: the result is listed, the input cannot be deleted while the thread
// reads it, and its use count is back to 0 afterwards.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "catalog/func_catalog.h"
#include "catalog/module_fixture.h"
#include "catalog/shell_services.h"
#include "recording_bridge.h"
#include "signal/signal_bar.h"

namespace {

// The shell's signal-bar half over the real signal bar, as the application has it.
class Shell : public CTovShellServices {
 public:
  explicit Shell(CTovSignalBar& bar) : bar_(bar) {}
  CTovSignal* GetSelectedChain() override { return bar_.GetSelectedChain(); }
  void IncUse(int32_t serial) override { bar_.IncUse(serial); }
  void DecUse(int32_t serial) override { bar_.DecUse(serial); }
  int16_t AddSignal(CTovSignal* signal, bool noIcon) override { return bar_.AddSignal(signal, noIcon); }
  void RedrawSignalBar() override {}
  void RegisterThread(const void*) override {
    std::lock_guard<std::mutex> g(lock);
    ++threads;
    ++started;
  }
  // A thread unregisters twice: with null when its work is done, with itself
  // when it exits; the shell may go only after the second.
  void UnregisterThread(const void* t) override {
    std::lock_guard<std::mutex> g(lock);
    if (t)
      ++exited;
    else
      --threads;
    done.notify_all();
  }
  void QueueWindowRequest(const CTovWindowRequest& r) override { requests.Push(r); }
  bool OpenResultWindow() const override { return false; }
  bool ShowFunctionCalls() const override { return false; }
  bool Wait() {
    std::unique_lock<std::mutex> g(lock);
    return done.wait_for(g, std::chrono::seconds(20), [this] { return threads == 0 && exited == started; });
  }
  std::mutex lock;
  std::condition_variable done;
  int threads = 0;
  int started = 0;
  int exited = 0;
  CTovWindowRequestQueue requests;

 private:
  CTovSignalBar& bar_;
};

TEST(ArithmeticOnTheSignalBar, ResultIsListedAndTheInputReleased) {
  RecordingBridge bridge;
  CTovSignalBar bar;
  Shell shell(bar);
  CTovFuncCatalog catalog(&shell);
  ASSERT_EQ(bar.AddSignal(MakeSignal({{4, 9, 16}}, 1, 0, "x").release(), true), 0);
  const int32_t serial = bar.GetSignal(0)->GetSerial();
  bar.SelectRange(0, 1);
  catalog.StartFunction(2501);  // Sqrt
  ASSERT_TRUE(shell.Wait());
  ASSERT_EQ(bar.GetCount(), 2);
  EXPECT_STREQ(bar.GetSignal(1)->Title, "Sqrt(x)");
  EXPECT_EQ(ChannelOf(bar.GetSignal(1), 1), (std::vector<float>{2, 3, 4}));
  EXPECT_EQ(bar.FindEntry(serial)->use, 0);
  EXPECT_EQ(shell.requests.TakeAll().size(), 1u);
  EXPECT_EQ(bridge.errors(), "");
}

}  // namespace
