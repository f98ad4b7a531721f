/*
 * Checks the module's bookkeeping around a run: inputs and parameter texts go in, arrays are taken
 * as scratch and handed on to outputs, and results, return values and history come out. Ownership
 * is the thread through it, since an array belongs to the module until an output takes it. Limits
 * and bad arguments are answered by a return value, in some cases with an error text on the
 * bridge, and what was stored before stays as it was.
 */
#include "catalog/module.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "module_fixture.h"
#include "recording_bridge.h"

namespace {

TEST(ModuleOutputs, SettersNeedAnOutputAndOutputsInheritInputZero) {
  RecordingBridge bridge;
  auto in = MakeSignal({{1, 2, 3}}, 0.5f, 4, "ecg");
  in->UnitX = "s";
  in->UnitY = "mV";
  ProbeModule m;
  EXPECT_EQ(m.CurrentOutput, -1);
  // There is no output yet, so the setter returns 0 and reports an error whose text speaks of
  // SetData although SetTitle was called.
  EXPECT_EQ(m.SetTitle("x", 0), 0);
  EXPECT_EQ(bridge.errors(), "Error by SetData");
  m.AddInput(in.get());
  float* data = m.NewBuffer(3);
  data[0] = data[1] = data[2] = 7;
  m.SetData(data, 3);  // the output now owns data (ASan finds a double free otherwise)
  m.NewBuffer(10);     // not handed on: freed with the module
  CTovSignal* out = m.GetOutput(0);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out->Title, "ecg");
  EXPECT_EQ(out->UnitX, "s");
  EXPECT_EQ(out->UnitY, "mV");
  EXPECT_EQ(out->Scale, 0.5f);
  EXPECT_EQ(out->Shift, 4);
  EXPECT_EQ(m.ResultCount, 1);
  m.SetTitle("Sum", 2);
  EXPECT_STREQ(out->Title, "Sum(ecg)");
  EXPECT_EQ(m.AddResult("r"), 1);
  // The signal from SetData already counts as result 0, so the text lands at index 1.
  EXPECT_EQ(m.Results[1], "r");
  EXPECT_EQ(m.ResultCount, 2);
}

TEST(ModuleOutputs, The129thOutputIsRefused) {
  RecordingBridge bridge;
  auto in = MakeSignal({{1}});
  ProbeModule m;
  m.AddInput(in.get());
  for (int i = 0; i < 128; ++i) {
    float* d = m.NewBuffer(1);
    d[0] = static_cast<float>(i);
    m.SetData(d, 1);
  }
  EXPECT_EQ(bridge.errors(), "");
  float* extra = m.NewBuffer(1);
  m.SetData(extra, 1);  // refused; stays a scratch array
  EXPECT_EQ(bridge.errors(), "Error by SetData");
  m.SetUnitY("V");
  // SetUnitY after the refused output reports an error too, which makes two with the one from
  // SetData.
  EXPECT_EQ(bridge.texts(MessageKind::Error).size(), 2u);
  EXPECT_EQ(m.OutputCount, 128);
  EXPECT_EQ(m.GetOutput(127)->Data[0], 127.0f);
}

TEST(ModuleSetup, ParametersInputsResultsAndHistory) {
  RecordingBridge bridge;
  auto a = MakeSignal({{1, 2}}, 1, 0, "a");
  auto b = MakeSignal({{3, 4}}, 1, 0, "b");
  a->NextSelected = b.get();
  ProbeModule m;
  m.FunctionName = "Add";
  const wxString texts[2] = {"2.5", "abc"};
  // The inputs are collected along the NextSelected chain that starts at a, so b becomes input 1.
  // The chain is undone on the way, which is why a's link is null afterwards.
  m.SetParams(texts, 2, a.get());
  EXPECT_EQ(m.InputCount, 2);
  EXPECT_EQ(a->NextSelected, nullptr);
  EXPECT_EQ(m.GetInputSerial(1), b->GetSerial());
  EXPECT_EQ(m.GetInputSerial(2), -1);
  EXPECT_DOUBLE_EQ(m.GetParamDouble(0), 2.5);
  EXPECT_EQ(m.GetParamLong(1), 0);
  EXPECT_EQ(m.GetParamDouble(5), 0.0);
  // Three reads are counted, among them the one at index 5, where there is no parameter.
  EXPECT_EQ(m.ParamsRead, 3);
  m.PrintHistory();
  EXPECT_EQ(bridge.messages(), "Add('a','b',2.5,abc)\n");

  // Value texts keep full precision.
  m.AddReturnDouble(1e-9);
  m.AddReturnDouble(0.1);
  // Written with a float's precision: widened to double, 0.1f would show digits such as
  // 0.10000000149.
  m.AddReturnFloat(0.1f);
  EXPECT_EQ(m.Returns[0], "1e-09");
  EXPECT_EQ(m.Returns[1], "0.1");
  EXPECT_EQ(m.Returns[2], "0.1");
  EXPECT_EQ(m.AddReturnShort(1), 1);
  EXPECT_EQ(m.AddReturnShort(2), 1);
  EXPECT_EQ(m.AddReturnShort(3), 0);  // a sixth is not stored
  EXPECT_EQ(m.AddResultDouble(1234567.25), 1);
  EXPECT_EQ(m.Results[0], "1234567.25");

  EXPECT_EQ(m.LoadOutput("/nonexistent/dir/x.hva"), kRunFailed);
  EXPECT_EQ(m.OutputCount, 0);
}

TEST(ModuleScratch, CopiesNeverReadPastAShortChannel) {
  auto s = MakeSignal({{1, 2, 3, 4}, {5, 6}});
  ProbeModule m;
  m.AddInput(s.get());
  float* c = nullptr;
  // Channels count from 0 here, so 1 is the second one, whereas ChannelOf counts from 1. The copy
  // has the input's 4 samples, and the two that the channel lacks are 0.
  ASSERT_EQ(m.CopyInputChannel(0, 1, &c), 4);
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{5, 6, 0, 0}));
  double mean = 0;
  float* d = m.CopyWithoutMean(s->Data, 4, &mean);
  EXPECT_DOUBLE_EQ(mean, 2.5);
  EXPECT_FLOAT_EQ(d[0], -1.5f);
  EXPECT_EQ(m.NewBuffer(-1), nullptr);
  // Three columns and two rows, with a null pointer after the last row. The matrix is not handed
  // to an output, so the test frees it itself and has to give the same row count.
  float** rows = m.NewMatrix(3, 2);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows[2], nullptr);
  CTovCModul::DeleteMatrix(rows, 2);
}

TEST(ModuleOutputs, GridOutputsAndInputZeroInPlace) {
  RecordingBridge bridge;
  auto in = MakeSignal({{1, 2, 3}}, 0.5f, 0, "old");
  ProbeModule m;
  m.AddInput(in.get());
  float** rows = m.NewMatrix(2, 3);
  for (int r = 0; r < 3; ++r) rows[r][0] = rows[r][1] = static_cast<float>(r);
  EXPECT_EQ(m.NewGridOutput(rows, 2, 3, 1, 10, 0.5f, 2, "grid"), 0);
  CTovSignal* g = m.GetOutput(0);
  EXPECT_EQ(g->Type, kSigGrid);
  EXPECT_EQ(g->Dim, 3);
  EXPECT_EQ(g->Grid.yshift, 10);
  EXPECT_STREQ(g->Title, "grid");
  EXPECT_EQ(m.ValidateOutput(0), 1);
  EXPECT_EQ(m.ResultCount, 1);

  m.SetProperties("new", "ms", "mV", "z", 3, 0, -1, 0);  // scale -1: kept
  EXPECT_STREQ(in->Title, "new");
  EXPECT_EQ(in->UnitZ, "z");
  EXPECT_EQ(in->Shift, 3);
  EXPECT_EQ(in->Scale, 0.5f);
  m.AddParam("1");
  m.AddParam("7.5");
  EXPECT_TRUE(m.SetValue());
  EXPECT_EQ(in->Data[1], 7.5f);
  // Parameter 0 is the sample index and parameter 1 the value. With 3 samples the last index is 2,
  // so 3 is refused, by the return value alone and without an error text.
  m.ParamText[0] = "3";  // outside the signal
  EXPECT_FALSE(m.SetValue());
  EXPECT_EQ(bridge.errors(), "");
}

TEST(ModuleOutputs, SavedInputLoadsBackAsAnOutput) {
  RecordingBridge bridge;
  auto in = MakeSignal({{1.5f, -2, 4}}, 0.25f, 1, "saved");
  ProbeModule m;
  m.AddInput(in.get());
  const wxString path = wxString::FromUTF8(::testing::TempDir().c_str()) + "module_save_test.hva";
  // Success is 0 here, but 1 for LoadOutput on the next line.
  ASSERT_EQ(m.SaveInput(path), 0) << bridge.errors();
  ASSERT_EQ(m.LoadOutput(path), 1) << bridge.errors();
  EXPECT_EQ(m.OutputCount, 1);
  EXPECT_EQ(m.ResultCount, 1);
  EXPECT_EQ(ChannelOf(m.GetOutput(0), 1), (std::vector<float>{1.5f, -2, 4}));
  EXPECT_STREQ(m.GetOutput(0)->Title, "saved");
  std::remove(path.utf8_str());
}

}  // namespace
