// The wavelet functions from a macro and from the menus: a wavelet defined in
// a macro serves the calls that follow it, and the functions that use the
// current wavelet never run two at once, whichever road starts them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalog/fake_shell.h"
#include "catalog/func_catalog.h"
#include "catalog/module_fixture.h"
#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"
#include "recording_bridge.h"

namespace {

std::vector<float> Wave(int n) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<float>(std::sin(0.03 * i) + 0.2 * std::cos(1.1 * i));
  return v;
}

// Starts the function from the menus on the selection with the parameter texts.
void StartFromMenu(CTovFuncCatalog& catalog, FakeShell& shell, int32_t id, const std::vector<CTovSignal*>& selection,
                   const std::vector<std::string>& params) {
  shell.Select(selection);
  for (size_t i = 0; i < params.size(); ++i) catalog.ParamTexts[i] = wxString::FromUTF8(params[i]);
  catalog.StartFunction(id);
}

class WaveletRoads : public ::testing::Test {
 protected:
  void SetUp() override {
    create_wavelet(0, 2, 0, nullptr);
    set_boundary_treatment(kBoundaryPeriodic);
    manager.SetCatalog(&catalog);
    manager.SetHost(&host);
  }
  void TearDown() override {
    create_wavelet(0, 4, 0, nullptr);
    set_boundary_treatment(kBoundaryPeriodic);
  }
  RecordingBridge rec;
  FakeShell shell;
  CTovFuncCatalog catalog{&shell};
  CTovMacroHost host;  // modules from the factory
  CTovMacroManager manager;
};

TEST_F(WaveletRoads, AWaveletDefinedInAMacroServesTheCallsThatFollowLikeTheMenus) {
  CTovSignal* input = shell.List(MakeSignal({Wave(1000)}, 0.5f, 0, "w"));
  manager.CompileText(
      "signal Decomp(signal s) { signal r; DefWavelet(\"Spline\", 3, 5); r = WaveletDecomp(s, 5); return r; }");
  ASSERT_EQ(manager.RunMacro(manager.FindFunction("Decomp"), {{std::to_string(input->GetSerial())}}, {input}), 0)
      << rec.errors() << rec.raw_errors();
  std::unique_ptr<CTovSignal> fromMacro(manager.ResultSignals[0]);
  ASSERT_TRUE(fromMacro);

  create_wavelet(0, 2, 0, nullptr);  // the menus start from another wavelet again
  StartFromMenu(catalog, shell, 5006, {}, {"1", "3", "5"});
  ASSERT_TRUE(shell.WaitForThreads());
  StartFromMenu(catalog, shell, 5000, {input}, {"5"});
  ASSERT_TRUE(shell.WaitForThreads());
  ASSERT_EQ(shell.BarSize(), 2u);
  const CTovSignal* fromMenu = shell.At(1);
  EXPECT_EQ(fromMenu->GetTitle(), "DWT5(w)");
  EXPECT_EQ(fromMacro->GetTitle(), "DWT5(w)");
  EXPECT_EQ(fromMacro->Type, kSigDwt);
  EXPECT_EQ(ChannelOf(fromMacro.get(), 1), ChannelOf(fromMenu, 1));
  int16_t type = 0, o1 = 0, o2 = 0;
  ASSERT_EQ(wavelet_info(&type, &o1, &o2), 1);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(o2, 5);
}

TEST_F(WaveletRoads, ASecondWaveletFunctionIsRefusedWhileOneRuns) {
  // A transform long enough to still run while the next starts are tried.
  CTovSignal* big = shell.List(MakeSignal({Wave(1 << 21)}, 1, 0, "big"));
  CTovSignal* dwt = shell.List(MakeSignal({Wave(256)}, 1, 0, "d"));
  dwt->Type = kSigDwt;
  dwt->Noct = 3;
  dwt->Nvoice = 1;
  StartFromMenu(catalog, shell, 5011, {big}, {"14"});
  const size_t before = rec.texts(MessageKind::Error).size();
  StartFromMenu(catalog, shell, 5009, {big}, {"3"});
  StartFromMenu(catalog, shell, 5006, {}, {"0", "8", "1"});
  StartFromMenu(catalog, shell, 5011, {big}, {"3"});
  // Extraction does not touch the current wavelet: it runs at the same time.
  StartFromMenu(catalog, shell, 5015, {dwt}, {"1", "1"});
  const std::vector<std::string> errors = rec.texts(MessageKind::Error);
  ASSERT_EQ(errors.size(), before + 3);
  for (size_t i = before; i < errors.size(); ++i)
    EXPECT_EQ(errors[i], "Thread error, can't start this ContWaveletTrafo function.");
  ASSERT_TRUE(shell.WaitForThreads());
  EXPECT_EQ(shell.BarSize(), 4u);  // the two inputs, the CWT and the extracted octave
  int16_t type = 0, o1 = 0, o2 = 0;
  wavelet_info(&type, &o1, &o2);
  EXPECT_EQ(o1, 2);  // the refused definition changed nothing
}

TEST_F(WaveletRoads, AMacroCallIsRefusedWhileAWaveletFunctionRunsFromTheMenus) {
  CTovSignal* input = shell.List(MakeSignal({Wave(512)}, 1, 0, "m"));
  manager.CompileText("signal Packets(signal s) { signal r; r = WPD(s, 3); return r; }");
  ASSERT_TRUE(catalog.BeginRun(5000, true));  // a decomposition from the menus is running
  EXPECT_NE(manager.RunMacro(manager.FindFunction("Packets"), {{std::to_string(input->GetSerial())}}, {input}), 0);
  EXPECT_NE(rec.errors().find("Thread error, can't start this WaveletDecomp function."), std::string::npos);
  EXPECT_NE(rec.errors().find("Call of (WPD) refused"), std::string::npos);
  catalog.EndRun(5000);
  EXPECT_EQ(manager.RunMacro(manager.FindFunction("Packets"), {{std::to_string(input->GetSerial())}}, {input}), 0)
      << rec.errors();
  delete manager.ResultSignals[0];
}

}  // namespace
