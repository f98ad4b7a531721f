/*
 * Runs catalogue functions through a small test module and watches what reaches the fake shell:
 * listed signals, use counts, threads, window requests and reports. A test sets a parameter text,
 * starts a function by its ID and then waits for the shell's thread list to empty before it reads
 * any results. A global gate holds chosen runs in the middle, so a test can look at the state
 * while they are still active. Runs in the GUI thread take another path, with icons and an
 * immediate redraw instead of queued requests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "catalog/func_catalog.h"
#include "catalog/module_registry.h"
#include "numlib/sp/wavelet_record.h"
#include "fake_shell.h"
#include "module_fixture.h"
#include "numlib/bridge.h"
#include "recording_bridge.h"

namespace {

// A gate that blocked runs wait at until the test opens it.
struct Gate {
  std::mutex lock;
  std::condition_variable cv;
  // The gate starts open, so only a test that closes it makes runs wait. Such a test must open it
  // again, because the gate is shared by the whole program.
  bool open = true;
  int waiting = 0;
  void Close() {
    std::lock_guard<std::mutex> g(lock);
    open = false;
  }
  void Open() {
    std::lock_guard<std::mutex> g(lock);
    open = true;
    cv.notify_all();
  }
  // Raises the count and wakes AwaitWaiting before it blocks. The wait releases the lock, so other
  // runs can arrive and the test can open the gate.
  void Pass() {
    std::unique_lock<std::mutex> g(lock);
    ++waiting;
    cv.notify_all();
    cv.wait(g, [this] { return open; });
    --waiting;
  }
  // Waiting runs and the test share one condition variable, which is why the gate wakes all
  // waiters and each checks its own condition again.
  void AwaitWaiting(int n) {
    std::unique_lock<std::mutex> g(lock);
    cv.wait(g, [&] { return waiting >= n; });
  }
};
Gate gate;

// Test functions (by the last digit of the ID): 1 (and 1020) gives parameter 0 copies of input 0 scaled by 1, 2, ...;
// 2 reports progress and fails when the user aborts; 3 and 4 wait at the gate.
class TestModule : public CTovCModulRangeDef {
 public:
  short Execute(long id) override {
    // ID 1020 ends in 0, so it needs its own case to act as a copying function. The others go by
    // their last digit: 3011 copies, 3012 reports progress, 3013, 5003 and 5004 wait.
    switch (id == 1020 ? 1 : id % 10) {
      case 1: {
        const long copies = GetParamLong(0);
        for (long c = 0; c < copies; ++c) {
          float* out = NewBuffer(Inputs[0].Size);
          for (long i = 0; i < Inputs[0].Size; ++i) out[i] = static_cast<float>(c + 1) * Inputs[0].Data[i];
          SetData(out, Inputs[0].Size);
        }
        // The result is the number of outputs. With no copies it is 0, which counts as a failed
        // run.
        return static_cast<short>(copies);
      }
      case 2: {
        const int16_t bar = gauge_begin(static_cast<int16_t>(id));
        for (int step = 1; step <= 4; ++step) {
          // A negative answer means that the user aborts. The gauge has to be ended on this path
          // as well as after the loop.
          if (gauge_update(bar, step / 4.0) < 0) {
            gauge_end(bar);
            return kRunFailed;
          }
          float* out = NewBuffer(Inputs[0].Size);
          std::copy(Inputs[0].Data, Inputs[0].Data + Inputs[0].Size, out);
          SetData(out, Inputs[0].Size);
          CurrentOutput = -1;  // each step rewrites output 0
        }
        gauge_end(bar);
        return 1;
      }
      case 3:
      case 4: {
        gate.Pass();
        float* out = NewBuffer(1);
        out[0] = 1;
        SetData(out, 1);
        return 1;
      }
    }
    return kRunFailed;
  }
};

// Registers the module class during static initialization, before any test runs. The key is the ID
// divided by 1000: 3 serves 3011 to 3013, 5 serves 5003 and 5004, and 120 serves the macro
// functions. There is none for 4, which a test below relies on.
const bool kRegistered = [] {
  for (long thousands : {1, 3, 5, 120})
    RegisterModuleClass(thousands, []() -> std::unique_ptr<CTovCModul> { return std::make_unique<TestModule>(); });
  return true;
}();

// A catalogue of the arithmetic functions plus the test functions.
struct Runner : ::testing::Test {
  Runner() : catalog(&shell) {
    EXPECT_TRUE(kRegistered);
    catalog.AddFunctionWithDialog(1, 3, 3011, "Copies", "", "", "Copies", 1);
    catalog.AddParameterCur(TYPE_INTEGER, "Copies", "1");
    // Allows 0 to 3 copies for the parameter added last.
    catalog.SetRangeCur(1, 0, 3, 0);
    catalog.AddFunction(1, 1, 3012, "Progress");
    catalog.AddFunction(1, 1, 3013, "Waits");
    // The catalogue's GenOptions (1020) runs in the GUI thread; here it takes
    // one input and the Copies parameter of 3001.
    CTovFuncRecord* gui = catalog.Find(1020);
    gui->InCount = 1;
    gui->OutCount = 2;
    gui->DialogTitle = "Copies";
    gui->ParamCount = 1;
    // Brings the list to the one parameter that ParamCount promises, before AddParameter describes
    // it.
    gui->Params.resize(1);
    catalog.AddParameter(1020, TYPE_INTEGER, "Copies", "1");
    // The input is entry 0 of the bar, so outputs start at index 1. List adds no icon flag, so
    // NoIconFlags covers outputs of runs only.
    input = shell.List(MakeSignal({{1, 2, 3}}, 0.5f, 0, "in"));
    shell.Select({input});
  }
  void Start(int32_t id, const char* param = "") {
    // The text must be set before the start, since the run takes its parameter from there.
    catalog.ParamTexts[0] = param;
    catalog.StartFunction(id);
  }
  RecordingBridge bridge;
  // The shell is declared before the catalogue that points to it, so it is destroyed after it.
  FakeShell shell;
  CTovFuncCatalog catalog;
  CTovSignal* input = nullptr;
};

TEST_F(Runner, FunctionThreadHandsOverOutputsWithWindowRequests) {
  shell.open_result_window = true;
  Start(3011, "3");
  ASSERT_TRUE(shell.WaitForThreads());
  ASSERT_EQ(shell.BarSize(), 4u);
  const int32_t first = shell.At(1)->GetSerial();
  // The outputs of one run get consecutive serials in the order in which the module delivered
  // them.
  EXPECT_EQ(shell.At(2)->GetSerial(), first + 1);
  EXPECT_EQ(shell.At(3)->GetSerial(), first + 2);
  EXPECT_EQ(ChannelOf(shell.At(3), 1), (std::vector<float>{3, 6, 9}));
  EXPECT_EQ(shell.NoIconFlags(), (std::vector<bool>{true, true, true}));
  const auto requests = shell.requests.TakeAll();
  // One window request for each of the three outputs, and the refresh of the bar after them.
  ASSERT_EQ(requests.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[static_cast<size_t>(i)].kind, CTovWindowRequest::kSignalWindow);
    EXPECT_EQ(requests[static_cast<size_t>(i)].serials[0], first + i);
  }
  EXPECT_EQ(requests[3].kind, CTovWindowRequest::kRefreshBar);
  EXPECT_EQ(requests[3].count, -1);
  EXPECT_EQ(shell.UseCount(input->GetSerial()), 0);
  EXPECT_EQ(catalog.GetRunCount(3011), 0);
  EXPECT_EQ(bridge.errors(), "");
}

TEST_F(Runner, ParametersAreCheckedAndCallsShown) {
  shell.show_function_calls = true;
  Start(3011, "7");  // range 0 .. 3
  ASSERT_TRUE(shell.WaitForThreads());
  // The value 7 is cut to the upper limit 3 and the run goes on, so the bar holds the input and
  // three outputs. The shown call has the adjusted value too.
  EXPECT_EQ(shell.BarSize(), 4u);
  EXPECT_EQ(bridge.errors(), "In function Copies: The value (Copies) is out of range. Adjusted value from 7 to 3.\n");
  EXPECT_EQ(bridge.messages(), "Copies('in',3)\n");
  // Without the preference only the refresh is requested.
  EXPECT_EQ(shell.requests.TakeAll().size(), 1u);
}

TEST_F(Runner, TheRecordsUndefinedSamplePolicyReachesTheModule) {
  shell.Select({shell.List(MakeSignal({{1, kUndefined, 3}}, 0.5f, 0, "gap"))});
  const struct {
    GapPolicy policy;
    // The bar keeps its signals from case to case: two inputs at first, no output from Refuse,
    // then one each from Keep and LeaveOut.
    size_t listed;  // signals on the bar afterwards
    const char* error;
    const char* message;
  } cases[] = {
      {GapPolicy::Refuse, 2, "Copies: the signal has undefined samples.", ""},
      {GapPolicy::Keep, 3, "", ""},
      {GapPolicy::LeaveOut, 4, "", "Copies: 1 undefined sample left out.\n"},
  };
  // The texts a case added to the bridge.
  auto since = [this](MessageKind kind, size_t from) {
    // Joins only the texts from the given index on, because the bridge still holds those of the
    // earlier cases.
    std::string joined;
    const std::vector<std::string> texts = bridge.texts(kind);
    for (size_t i = from; i < texts.size(); ++i) joined += texts[i];
    return joined;
  };
  for (const auto& c : cases) {
    const size_t errors = bridge.texts(MessageKind::Error).size();
    const size_t messages = bridge.texts(MessageKind::Message).size();
    ASSERT_TRUE(catalog.SetGapPolicy(3011, c.policy));
    Start(3011, "1");
    ASSERT_TRUE(shell.WaitForThreads());
    EXPECT_EQ(shell.BarSize(), c.listed) << static_cast<int>(c.policy);
    EXPECT_EQ(since(MessageKind::Error, errors), c.error) << static_cast<int>(c.policy);
    EXPECT_EQ(since(MessageKind::Message, messages), c.message) << static_cast<int>(c.policy);
  }
}

TEST_F(Runner, FailedAndAbortedRunsLeaveNothingRaised) {
  Start(3011, "0");  // no result: a failed run
  ASSERT_TRUE(shell.WaitForThreads());
  bridge.AbortAfterUpdates(2);
  Start(3012);
  ASSERT_TRUE(shell.WaitForThreads());
  EXPECT_EQ(shell.BarSize(), 1u);
  // A failed run requests nothing, not even a refresh of the bar.
  EXPECT_EQ(shell.requests.Pending(), 0u);
  EXPECT_EQ(shell.UseCount(input->GetSerial()), 0);
  EXPECT_EQ(catalog.GetRunCount(3012), 0);
  // Only function 3012 opens a gauge, and it was ended once although the run was aborted.
  EXPECT_EQ(bridge.ended(), 1);
  // A refused output stays with the module and is deleted with it.
  shell.RefuseSignals();
  Start(3011, "2");
  ASSERT_TRUE(shell.WaitForThreads());
  EXPECT_EQ(shell.BarSize(), 1u);
}

// WaveletDetail (5003) and WaveletSoftShrink (5004) of the wavelet exclusion
// group, run by the test module; their octave range needs a current wavelet.
TEST_F(Runner, InputsInUseCannotBeDeletedAndExclusiveRunsAreRefused) {
  create_wavelet(0, 1, 0, nullptr);
  gate.Close();
  Start(5003, "1");
  // Without this wait the checks could run before the function has reached the gate.
  gate.AwaitWaiting(1);
  EXPECT_EQ(shell.UseCount(input->GetSerial()), 1);
  EXPECT_FALSE(shell.CanDelete(input->GetSerial()));
  EXPECT_EQ(shell.RunningThreads(), 1);
  Start(5003, "1");  // itself
  Start(5004, "1");  // same exclusion group
  // Both reports name WaveletDetail, the function that is running, even though the second start
  // was for 5004.
  EXPECT_EQ(bridge.texts(MessageKind::Error),
            (std::vector<std::string>{"Thread error, can't start this WaveletDetail function.",
                                      "Thread error, can't start this WaveletDetail function."}));
  Start(3013);  // run mode 0: runs beside it
  gate.AwaitWaiting(2);
  // Two runs use the same input, so it is counted twice and can be deleted only after both have
  // ended.
  EXPECT_EQ(shell.UseCount(input->GetSerial()), 2);
  // The gate must open before the wait for the threads, or that wait would run into its time-out.
  gate.Open();
  ASSERT_TRUE(shell.WaitForThreads());
  EXPECT_TRUE(shell.CanDelete(input->GetSerial()));
  EXPECT_EQ(catalog.GetRunCount(5003), 0);
  // The input and one output from each of the two runs that were let in.
  EXPECT_EQ(shell.BarSize(), 3u);
}

TEST_F(Runner, GuiThreadRunsAtOnceWithIcons) {
  Start(1020, "2");
  // The run is over when StartFunction returns, so no wait is needed before the checks.
  EXPECT_EQ(shell.RunningThreads(), 0);
  EXPECT_EQ(shell.BarSize(), 3u);
  EXPECT_EQ(shell.NoIconFlags(), (std::vector<bool>{false, false}));
  // The bar is redrawn directly, once for the run and not once per output, and no request is
  // queued.
  EXPECT_EQ(shell.redraws, 1);
  EXPECT_EQ(shell.requests.Pending(), 0u);
  EXPECT_EQ(catalog.GetRunCount(1020), 0);
  EXPECT_EQ(CurrentModule(), nullptr);
  // Unknown IDs and IDs without a module class start nothing.
  catalog.AddFunction(0, 1, 4000, "NoModule");
  Start(4000);
  Start(7777);
  EXPECT_EQ(catalog.GetRunCount(4000), 0);
  // The macro input/output functions run inside macros only.
  ASSERT_NE(catalog.Find(120006), nullptr);
  // The module class for 120 is registered, so it is not a missing class that keeps this function
  // from starting.
  Start(120006);
  EXPECT_EQ(shell.RunningThreads(), 0);
  EXPECT_EQ(catalog.GetRunCount(120006), 0);
  EXPECT_EQ(shell.BarSize(), 3u);
}

TEST_F(Runner, ConcurrentRunsOnSharedInputs) {
  auto* second = shell.List(MakeSignal({Ramp(1000)}, 1, 0, "long"));
  shell.Select({second});
  for (int i = 0; i < 16; ++i) Start(i % 2 ? 3011 : 3012, "2");
  ASSERT_TRUE(shell.WaitForThreads());
  // Two inputs, two outputs from each of the eight copying runs and one from each of the eight
  // progress runs: 2 + 16 + 8 = 26.
  EXPECT_EQ(shell.BarSize(), 2u + 8 * 2 + 8);
  EXPECT_EQ(shell.UseCount(second->GetSerial()), 0);
  // One refresh per run; no result windows are requested, because that preference is off.
  EXPECT_EQ(shell.requests.TakeAll().size(), 16u);
}

TEST_F(Runner, DialogAnswersWithoutAParameterInput) {
  EXPECT_EQ(catalog.ShowDialog(7777), 5101);
  // A function without parameters gets 5100 without any dialog, while an unknown ID gets the same
  // 5101 as a dialog that cannot be shown.
  EXPECT_EQ(catalog.ShowDialog(3012), 5100);  // no parameters
  EXPECT_EQ(catalog.ShowDialog(3011), 5101);  // no dialog in this shell
}

TEST(WindowRequests, TheRefreshIsNeverDropped) {
  CTovWindowRequestQueue q;
  // Fifty window requests fill the queue. The next one is refused, but a refresh still gets in as
  // number 51.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(q.Push(CTovWindowRequest::OpenSignal(i + 1)));
  EXPECT_FALSE(q.Push(CTovWindowRequest::OpenSignal(99)));
  EXPECT_TRUE(q.Push(CTovWindowRequest::Refresh()));
  const auto all = q.TakeAll();
  ASSERT_EQ(all.size(), 51u);
  EXPECT_EQ(all[0].serials[0], 1);
  EXPECT_EQ(all[50].kind, CTovWindowRequest::kRefreshBar);
  // TakeAll hands over the requests in the order they came and leaves the queue empty.
  EXPECT_EQ(q.Pending(), 0u);
}

}  // namespace
