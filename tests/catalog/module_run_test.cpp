/*
 * Runs a module's function through RunFunction and checks what it sees and what it leaves behind:
 * how multi-channel, complex and grid inputs are cut into passes, and how the passes' outputs are
 * joined into one signal. A lambda stored in run reads Inputs, hands samples to SetData and
 * returns its count of results, while the masks decide between pass by pass, whole and refused.
 * The last tests cover ValidateOutput, MergeInputs and CheckParameters, with a RecordingBridge
 * collecting the error texts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "catalog/module.h"
#include "module_fixture.h"
#include "recording_bridge.h"

namespace {

// Output = input 0's Data times 2 plus input 1's Data (when there is one); the
// samples each pass saw are recorded.
short Doubling(ProbeModule& m, std::vector<std::vector<float>>* seen) {
  const CTovModInput& a = m.Inputs[0];
  // Copied rather than kept as a pointer, since the slot shows other samples in the next pass.
  // Input 0 is recorded before input 1.
  seen->emplace_back(a.Data, a.Data + a.Size);
  if (m.InputCount > 1) seen->emplace_back(m.Inputs[1].Data, m.Inputs[1].Data + m.Inputs[1].Size);
  float* out = m.NewBuffer(a.Size);
  if (!out) return kRunFailed;
  for (long i = 0; i < a.Size; ++i)
    out[i] = 2 * a.Data[i] + (m.InputCount > 1 && i < m.Inputs[1].Size ? m.Inputs[1].Data[i] : 0.0f);
  m.SetData(out, a.Size);
  return 1;
}

// One mask for all 15 input slots. Callers pass data() of the temporary array, which lives until
// the end of the full expression and so just through the RunFunction call.
std::array<uint32_t, 15> Masks(uint32_t m) {
  std::array<uint32_t, 15> a;
  a.fill(m);
  return a;
}

// The passes see {1, 2, 3} and {10, 20}, yet their outputs count as one result with two channels.
// With the first channel's size of 3 the second pass would read past its samples.
TEST(RunFunction, MultiChannelInputRunsChannelByChannel) {
  RecordingBridge bridge;
  auto s = MakeSignal({{1, 2, 3}, {10, 20}});  // the second channel is shorter
  ProbeModule m;
  std::vector<std::vector<float>> seen;
  m.run = [&](ProbeModule& mm, long) { return Doubling(mm, &seen); };
  m.AddInput(s.get());
  ASSERT_EQ(m.RunFunction(1, Masks(0x4000081).data()), 1);
  EXPECT_EQ(m.ResultCount, 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], (std::vector<float>{10, 20}));  // never past the shorter channel
  CTovSignal* out = m.GetOutput(0);
  EXPECT_EQ(out->Type, kSigChannel);
  EXPECT_EQ(out->Dim, 2);
  EXPECT_EQ(ChannelOf(out, 1), (std::vector<float>{2, 4, 6}));
  EXPECT_EQ(ChannelOf(out, 2), (std::vector<float>{20, 40}));
  EXPECT_EQ(m.ValidateOutput(0), 1);
  // The slots are as they were after the run.
  EXPECT_EQ(m.Inputs[0].Dim, 2);
  // The second pass ran with 2 samples, so a slot left in that state would fail here.
  EXPECT_EQ(m.Inputs[0].Size, 3);
}

// Input 0's two channels set the number of passes. The recorded order is {1, 2}, {5, 6}, {3, 4},
// {0, 0}, so the second output channel is 2 * 3 + 0 and 2 * 4 + 0.
TEST(RunFunction, ComplexInputStaysComplexAndMissingChannelsAreZero) {
  RecordingBridge bridge;
  auto z = MakeSignal({{1, 2}, {3, 4}});
  z->Type = kSigComplex;
  auto single = MakeSignal({{5, 6}});
  ProbeModule m;
  std::vector<std::vector<float>> seen;
  m.run = [&](ProbeModule& mm, long) { return Doubling(mm, &seen); };
  m.AddInput(z.get());
  m.AddInput(single.get());
  ASSERT_EQ(m.RunFunction(1, Masks(0x6000181).data()), 1);
  EXPECT_EQ(m.GetOutput(0)->Type, kSigComplex);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], (std::vector<float>{5, 6}));
  EXPECT_EQ(seen[3], (std::vector<float>{0, 0}));  // input 1 has no channel 2
  EXPECT_EQ(ChannelOf(m.GetOutput(0), 2), (std::vector<float>{6, 8}));
}

// The mask lacks the 0x2000000 of the previous test's 0x6000181 but still has 0x100. The complex
// signal is therefore accepted without being split: one call, with both channels in the slot.
TEST(RunFunction, WithoutTheFlagsInputsGoWhole) {
  RecordingBridge bridge;
  auto z = MakeSignal({{1, 2}, {3, 4}});
  z->Type = kSigComplex;
  ProbeModule m;
  int calls = 0;
  m.run = [&](ProbeModule& mm, long) {
    ++calls;
    EXPECT_EQ(mm.Inputs[0].Dim, 2);
    return mm.NewOutput(0) >= 0 ? short(1) : kRunFailed;
  };
  m.AddInput(z.get());
  EXPECT_EQ(m.RunFunction(1, Masks(0x5000581).data()), 1);  // complex reaches the function whole
  EXPECT_EQ(calls, 1);
}

// A pass of a channel-by-channel run may not give two results. The first one does, so the run
// fails before the second channel's turn and calls stays at 1.
TEST(RunFunction, RefusedKindsAndFailingPasses) {
  RecordingBridge bridge;
  auto multi = MakeSignal({{1, 2}, {3, 4}});
  ProbeModule m;
  int calls = 0;
  m.run = [&](ProbeModule& mm, long) {
    ++calls;
    float* d = mm.NewBuffer(1);
    d[0] = 1;
    mm.SetData(d, 1);
    mm.AddResult("extra");
    return short(2);  // two results in one pass
  };
  m.AddInput(multi.get());
  EXPECT_EQ(m.RunFunction(1, Masks(0x4000081).data()), kRunFailed);
  EXPECT_EQ(calls, 1);
  ProbeModule refused;
  refused.run = m.run;
  refused.AddInput(multi.get());
  EXPECT_EQ(refused.RunFunction(1, Masks(1).data()), kRunFailed);  // kind 128 not in the mask
}

TEST(RunFunction, GridIsFlattenedRowByRowAndFoldedBack) {
  RecordingBridge bridge;
  CTovSignal grid;
  float** rows = grid.Grid.Alloc(4, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) rows[r][c] = static_cast<float>(10 * r + c);
  grid.Type = kSigGrid;
  grid.Grid.yshift = 1.5;
  grid.Grid.yscale = 0.5;
  grid.Dim = 3;
  grid.Scale = 1;
  ASSERT_TRUE(grid.Validate());
  ProbeModule m;
  std::vector<std::vector<float>> seen;
  m.run = [&](ProbeModule& mm, long) { return Doubling(mm, &seen); };
  m.AddInput(&grid);
  ASSERT_EQ(m.RunFunction(1, Masks(0x5000481).data()), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (std::vector<float>{0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}));
  CTovSignal* out = m.GetOutput(0);
  EXPECT_EQ(out->Type, kSigGrid);
  EXPECT_EQ(out->Dim, 3);
  EXPECT_EQ(out->Grid.xsize, 4);
  EXPECT_EQ(out->Grid.ysize, 3);
  // Sample 11 of the flat output: 11 / 4 is row 2, 11 % 4 is column 3, and the value is twice 23.
  EXPECT_EQ(out->Grid.rows[2][3], 46);
  EXPECT_EQ(out->Grid.yshift, 1.5);
  EXPECT_EQ(m.ValidateOutput(0), 1);

  // A function that returns fewer samples leaves the rest undefined, never unread memory.
  ProbeModule shorter;
  shorter.run = [](ProbeModule& mm, long) {
    float* d = mm.NewBuffer(5);
    std::fill(d, d + 5, 1.0f);
    mm.SetData(d, 5);
    return short(1);
  };
  shorter.AddInput(&grid);
  ASSERT_EQ(shorter.RunFunction(1, Masks(0x5000481).data()), 1);
  // Row 0 takes four of the five samples and rows[1][0] the fifth, so rows[1][1] is the first one
  // not delivered.
  EXPECT_EQ(shorter.GetOutput(0)->Grid.rows[1][0], 1.0f);
  EXPECT_EQ(shorter.GetOutput(0)->Grid.rows[1][1], kUndefined);

  // With the grid bit but no flag the grid goes whole.
  ProbeModule whole;
  int calls = 0;
  whole.run = [&](ProbeModule& mm, long) {
    ++calls;
    EXPECT_EQ(mm.Inputs[0].Type, kSigGrid);
    return short(1);
  };
  whole.AddInput(&grid);
  whole.RunFunction(1, Masks(1024).data());
  EXPECT_EQ(calls, 1);
  // Multi-channel flag without the grid flag: refused.
  ProbeModule refused;
  refused.run = whole.run;
  refused.AddInput(&grid);
  EXPECT_EQ(refused.RunFunction(1, Masks(0x4000481).data()), kRunFailed);
}

TEST(ValidateOutput, RefusesBadOutputsWithTheirTexts) {
  struct Case {
    // Not just a label for failures: the plot entry is also matched by this text below, and
    // renaming it in one place would skip the building of its two arrays.
    const char* what;
    std::function<void(CTovSignal&)> spoil;
    const char* error;  // null: valid
  };
  const std::vector<Case> cases = {
      {"valid", [](CTovSignal&) {}, nullptr},
      {"scale 0", [](CTovSignal& s) { s.Scale = 0; }, "Can't create signal with scale == 0.0"},
      {"scale 0 on a plot", [](CTovSignal& s) {
         s.Scale = 0;
         s.Type = kSigPlot;
       }, nullptr},
      {"negative scale", [](CTovSignal& s) { s.Scale = -1; }, "Can't create signal with scale < 0.0"},
      {"no samples", [](CTovSignal& s) { s.FreeData(); }, "Can't create signal with size < 1"},
      {"NaN only", [](CTovSignal& s) {
         for (int i = 0; i < s.Size; ++i) s.Data[i] = NAN;
       }, "Can't create signal with undefined (NaN) values only"},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    auto in = MakeSignal({{1}});
    ProbeModule m;
    m.AddInput(in.get());
    float* d = m.NewBuffer(2);
    d[0] = 1;
    d[1] = 2;
    m.SetData(d, 2);
    if (c.what == std::string("scale 0 on a plot")) {
      float* e = m.NewBuffer(2);
      e[0] = 3;
      e[1] = 4;
      // The output's pointer is saved before AttachData(nullptr, 0) takes it away. ReleaseBuffer
      // strikes e from the module's scratch arrays, because the output is to own it and the module
      // would otherwise free it as well.
      float* arrays[2] = {m.GetOutput(0)->Data, e};
      m.GetOutput(0)->AttachData(nullptr, 0);
      m.ReleaseBuffer(e);
      int32_t sizes[2] = {2, 2};
      m.GetOutput(0)->SetMultiData(arrays, sizes, 2);
    }
    c.spoil(*m.GetOutput(0));
    EXPECT_EQ(m.ValidateOutput(0), c.error ? 0 : 1) << c.what;
    EXPECT_EQ(bridge.errors(), c.error ? c.error : "") << c.what;
  }
}

TEST(MergeInputs, StepsMustAgreeAndTheShortestSizeCounts) {
  RecordingBridge bridge;
  auto a = MakeSignal({Ramp(100)}, 0.001f);
  auto b = MakeSignal({Ramp(80), Ramp(80, 5)}, 0.001000005f);
  ProbeModule m;
  m.AddInput(a.get());
  m.AddInput(b.get());
  float* arrays[128];
  long sizes[128];
  ASSERT_EQ(m.MergeInputs(arrays, sizes), 3);
  EXPECT_EQ(sizes[0], 80);
  EXPECT_EQ(sizes[2], 80);
  EXPECT_EQ(arrays[2][1], 6);
  auto c = MakeSignal({Ramp(80)}, 0.00101f);
  ProbeModule n;
  n.AddInput(a.get());
  n.AddInput(c.get());
  EXPECT_EQ(n.MergeInputs(arrays, sizes), 0);
  EXPECT_EQ(bridge.errors(), "Merge failed: scale or shift not identical!\n");
}

// Rule 111 replaces the record's own bounds, 2 and 1e9, by 0 and Size - 1, so with 1000 samples
// the text 5000 becomes 999.
TEST(CheckParameters, RulesReadTheInputSlots) {
  RecordingBridge bridge;
  auto s = MakeSignal({Ramp(1000)}, 0.01f);
  CTovFuncRecord rec;
  rec.Name = "Win";
  rec.ParamCount = 1;
  rec.Params.resize(1);
  rec.Params[0].ParamType = TYPE_INTEGER;
  rec.Params[0].Label = "Window";
  rec.Params[0].Min = 2;
  rec.Params[0].Max = 1e9;
  rec.Params[0].RangeRule = 111;
  ProbeModule m;
  m.AddInput(s.get());
  m.AddParam("5000");
  m.CheckParameters(&rec);
  EXPECT_EQ(m.ParamText[0], "999");
  wxString def = "x";
  m.GetDefault(104, &def);
  EXPECT_EQ(def, "100");
  double lo = 0, hi = 0;
  m.GetRange(106, &lo, &hi);
  // The step was given as 0.01f, which as a double is not 0.01; dividing by plain 0.01 would miss
  // by more than EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(hi, 0.5 / 0.01f * 1.00001);
}

}  // namespace
