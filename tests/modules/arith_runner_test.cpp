// The arithmetic functions started as the menus start them: in function
// threads, several at once, on shared listed signals.
#include <gtest/gtest.h>

#include <set>

#include "catalog/fake_shell.h"
#include "catalog/func_catalog.h"
#include "catalog/module_fixture.h"
#include "recording_bridge.h"

namespace {

TEST(ArithmeticRuns, ConcurrentFunctionThreadsOnSharedInputs) {
  RecordingBridge bridge;
  FakeShell shell;
  shell.open_result_window = true;
  CTovFuncCatalog catalog(&shell);
  CTovSignal* a = shell.List(MakeSignal({Ramp(4096, 1)}, 0.01f, 0, "a"));
  CTovSignal* b = shell.List(MakeSignal({Ramp(2048, 3)}, 0.02f, 0.5f, "b"));
  const int32_t ids[] = {2000, 2002, 2001, 2003, 2501, 2502, 2517, 2550};
  for (int round = 0; round < 3; ++round) {
    for (int32_t id : ids) {
      shell.Select(catalog.Find(id)->InCount == 2 ? std::vector<CTovSignal*>{a, b} : std::vector<CTovSignal*>{b});
      catalog.ParamTexts[0] = "2.5";
      catalog.StartFunction(id);
    }
  }
  ASSERT_TRUE(shell.WaitForThreads());
  EXPECT_EQ(bridge.errors(), "");
  EXPECT_EQ(shell.BarSize(), 2u + 3 * 8);
  EXPECT_EQ(shell.UseCount(a->GetSerial()), 0);
  EXPECT_EQ(shell.UseCount(b->GetSerial()), 0);
  for (int32_t id : ids) EXPECT_EQ(catalog.GetRunCount(id), 0);
  // One window request per output and one refresh per run.
  EXPECT_EQ(shell.requests.TakeAll().size(), 2u * 3 * 8);
  // Every result is in the bar under a serial number of its own.
  std::set<int32_t> serials;
  for (size_t i = 0; i < shell.BarSize(); ++i) serials.insert(shell.At(i)->GetSerial());
  EXPECT_EQ(serials.size(), shell.BarSize());
}

}  // namespace
