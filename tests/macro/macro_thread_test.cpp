// Starting a macro: the selection and parameter texts, the macro thread that
// hands its result to the signal bar, the stop request and the refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "catalog/catalog_macro_io.h"
#include "catalog/func_store.h"
#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "macro_io_fixture.h"
#include "macro_test_signal.h"
#include "modules/macro_io_module.h"
#include "modules/macro_io_services.h"
#include "recording_bridge.h"
#include "signal/frame_services.h"
#include "signal/signal_bar.h"

namespace {

// Starts compiled macros through the manager and checks what the host was asked, what the bridge
// recorded and what reached the signal bar. StartHost takes the place of the dialogs: it stores
// each question and answers at once. StartMacro returns while the macro may still run on its own
// thread, so a test has to call WaitForEnd before it reads the macro's results.
class StartHost : public IoModuleHost {
 public:
  // Copies the texts before changing them, so a test sees what the dialog would have shown. Texts
  // before first belong to the selected signals and stay as they are.
  bool AskMacroParameters(const CTovMacroFunction&, int first, std::vector<std::string>* texts) override {
    shown = *texts;
    askedFrom = first;
    for (size_t k = static_cast<size_t>(first); k < texts->size(); ++k) (*texts)[k] = answer;
    return true;
  }
  bool AskLoadMacro(const std::string& name, const std::string&) override {
    askedName = name;
    return true;
  }
  void ReplaceMenuItemId(int32_t oldId, int32_t newId) override { replaced = {oldId, newId}; }
  void EnableStopItem(bool on) override { stopItem = on; }
  // Takes the last name, which makes the choice depend on the order offered; the list must not be
  // empty.
  bool ChooseMacro(const std::vector<std::string>& names, std::string* chosen) override {
    offered = names;
    *chosen = names.back();
    return true;
  }
  std::vector<std::string> offered;
  std::vector<std::string> shown;
  int askedFrom = -1;
  std::string answer = "2.5";
  std::string askedName;
  std::pair<int32_t, int32_t> replaced{0, 0};
  std::atomic<bool> stopItem{false};
};

class MacroThread : public MacroIoFixture<StartHost> {
 protected:
  MacroThread() : MacroIoFixture(CTovRunMode::Interactive) {}
  // The wait comes first, so that the macro thread no longer uses the fixture's objects when the
  // base class takes them down.
  void TearDown() override {
    WaitForEnd();
    MacroIoFixture::TearDown();
  }
  // Polls up to 1000 times with 10 ms between, about ten seconds. A macro that hangs then gives
  // false and a failed test instead of a blocked run.
  bool WaitForEnd() {
    for (int i = 0; i < 1000 && host.MacroRunningFlag(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !host.MacroRunningFlag();
  }
};

}  // namespace

TEST_F(MacroThread, RunsWithSelectionAndDialogTextsAndHandsTheResultOver) {
  CTovSignal* s = NewTestSignal({1, 2, 3});
  services.bar.AddSignal(s, true);
  // The selected signal fills the first argument, so the dialog asks from text 1 on.
  services.bar.SelectSignal(s->GetSerial());
  manager.CompileText("export signal Shift(signal s, float d < \"Shift by\", \"1.25\" >) { signal r;\n"
                      " r = SetShift(s, d); return r; }");
  const int32_t id = manager.FindExportFunction("Shift");
  ASSERT_TRUE(manager.StartMacro(id)) << rec.errors();
  ASSERT_TRUE(WaitForEnd());
  // The second of two option strings is the text the dialog starts with.
  EXPECT_EQ(host.askedFrom, 1);
  EXPECT_EQ(host.shown, (std::vector<std::string>{"", "1.25"}));
  ASSERT_EQ(services.bar.GetCount(), 2) << rec.errors();
  // 2.5 is the host's answer; the default of 1.25 would show here if the confirmed text were lost.
  EXPECT_FLOAT_EQ(services.bar.GetSignal(1)->Shift, 2.5f);
  {
    // The requests are shared with other threads, so they are read under the lock. The block gives
    // it back before the next start.
    std::lock_guard<std::mutex> g(services.lock);
    ASSERT_FALSE(services.requests.empty());
    EXPECT_EQ(services.requests.back().kind, CTovWindowRequest::kRefreshBar);
  }
  EXPECT_FALSE(host.stopItem.load());
  // The next start shows the texts confirmed at the first.
  host.answer = "4";
  ASSERT_TRUE(manager.StartMacro(id));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(host.shown[1], "2.5");
}

TEST_F(MacroThread, StopRequestEndsTheThreadAndStartsAreRefusedMeanwhile) {
  // The condition stays true, so nothing but the stop request ends this macro.
  manager.CompileText("export void Loop() { int i; i = 0; while (0 == 0) { i++; } }");
  const int32_t id = manager.FindExportFunction("Loop");
  ASSERT_TRUE(manager.StartMacro(id));
  EXPECT_TRUE(host.stopItem.load());
  // Refused while the loop runs, which is why this error stands first and the stop message last.
  EXPECT_FALSE(manager.StartMacro(id));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  manager.RequestStop();
  ASSERT_TRUE(WaitForEnd());
  std::vector<std::string> errors = rec.texts(MessageKind::Error);
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors[0], "A macro thread is running.\nCan't execute this function.");
  EXPECT_NE(errors.back().find("Macro stopped by the user in function (Loop)!"), std::string::npos);
}

TEST_F(MacroThread, UnknownAndDeletedFunctions) {
  EXPECT_FALSE(manager.StartMacro(0x40099));
  EXPECT_EQ(rec.texts(MessageKind::Error).back(), "Can't start the macro, can't find ID.");
  char pattern[] = "/tmp/macro_thread_test_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string file = dir + "/m.hvm";
  {
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // LoadMacro reads it.
    std::ofstream(file) << "export void M() { OutString(\"ran\"); }\n";
  }
  manager.LoadMacro(file);
  const int32_t old = manager.FindExportFunction("M");
  manager.DeleteFunctionWithCallers(old);
  // The old id has no function any more: the host is asked to load the macro again, and the menu
  // item moves to the new id.
  ASSERT_TRUE(manager.StartMacro(old));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(host.askedName, "M");
  EXPECT_EQ(host.replaced.first, old);
  EXPECT_EQ(host.replaced.second, manager.FindExportFunction("M"));
  EXPECT_EQ(rec.messages(), "ran");
  std::remove(file.c_str());
  std::remove(dir.c_str());
}

TEST_F(MacroThread, StartDialogOffersTheExportedFunctions) {
  manager.CompileText("export void Zed() { OutString(\"z\"); }\nvoid Hidden() { return; }\n"
                      "export void Alpha() { OutString(\"a\"); }");
  ASSERT_TRUE(manager.StartDialog());
  ASSERT_TRUE(WaitForEnd());
  // Hidden is missing because it is not exported, and the names are sorted: Zed was compiled first
  // but stands last, so it is the one that runs.
  EXPECT_EQ(host.offered, (std::vector<std::string>{"Alpha", "Zed"}));
  EXPECT_EQ(rec.messages(), "z");
}
