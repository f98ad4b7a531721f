// Undefined samples where a module receives its inputs (the policy of each
// function) and where it hands its results on (no NaN or infinity leaves it).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "catalog/func_catalog.h"
#include "catalog/gap_policy.h"
#include "catalog/module.h"
#include "fake_shell.h"
#include "module_fixture.h"
#include "recording_bridge.h"

namespace {

std::array<uint32_t, 15> Masks(uint32_t m) {
  std::array<uint32_t, 15> a;
  a.fill(m);
  return a;
}

// A copy of input 0's channel 1 as the output.
short Copy(ProbeModule& m) {
  const CTovModInput& a = m.Inputs[0];
  float* out = m.NewBuffer(a.Size);
  if (!out) return kRunFailed;
  std::copy(a.Data, a.Data + a.Size, out);
  m.SetData(out, a.Size);
  return 1;
}

TEST(GapPolicy, RunFunctionRefusesLeavesOutOrPassesByTheFunctionsPolicy) {
  const float U = kUndefined;
  struct Case {
    long id;
    std::vector<std::vector<float>> channels;  // of the one input
    bool runs;
    const char* error;
    const char* message;
  };
  const Case cases[] = {
      {3000, {{1, U, 3}}, false, "Probe: the signal has undefined samples.", ""},  // a derivative
      {4100, {{1, 2, 3}, {4, U, 6}}, false, "Probe: the signal has undefined samples.", ""},  // gap in channel 2
      {3000, {{1, 2, 3}}, true, "", ""},                                                   // no gap: runs
      {1004, {{1, U, 3}, {U, 5, 6}}, true, "", "Probe: 2 undefined samples left out.\n"},  // a histogram
      {120018, {{U, 2, 3}}, true, "", "Probe: 1 undefined sample left out.\n"},              // Mean
      {2000, {{1, U, 3}}, true, "", ""},                                                   // pointwise: no note
      {120012, {{1, U, 3}}, true, "", ""},                                                 // SetShift reads no sample
  };
  FakeShell shell;
  const CTovFuncCatalog catalog(&shell);
  for (const Case& c : cases) {
    RecordingBridge bridge;
    auto s = MakeSignal(c.channels);
    ProbeModule m;
    m.FunctionName = "Probe";
    m.Gaps = catalog.Find(static_cast<int32_t>(c.id))->Gaps;  // as the runner hands it on
    int calls = 0;
    m.run = [&calls](ProbeModule& mm, long) {
      ++calls;
      return Copy(mm);
    };
    m.AddInput(s.get());
    const short r = m.RunFunction(c.id, Masks(0x4000081).data());
    EXPECT_EQ(r, c.runs ? 1 : kRunFailed) << c.id;
    EXPECT_EQ(calls > 0, c.runs) << c.id;
    EXPECT_EQ(bridge.errors(), c.error) << c.id;
    EXPECT_EQ(bridge.messages(), c.message) << c.id;
  }
}

TEST(GapPolicy, AGridCellCountsAsAnUndefinedSample) {
  RecordingBridge bridge;
  CTovSignal grid;
  float** rows = grid.Grid.Alloc(3, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) rows[r][c] = static_cast<float>(r + c);
  rows[1][2] = kUndefined;
  grid.Type = kSigGrid;
  grid.Dim = 3;
  grid.Scale = 1;
  grid.Grid.yscale = 1;
  ASSERT_TRUE(grid.Validate());
  EXPECT_EQ(CountUndefinedSamples(grid), 1);
  ProbeModule m;
  m.FunctionName = "Indicator";
  m.run = [](ProbeModule&, long) { return short(1); };
  m.AddInput(&grid);
  EXPECT_EQ(m.RunFunction(5018, Masks(1024).data()), kRunFailed);
  EXPECT_EQ(bridge.errors(), "Indicator: the signal has undefined samples.");
}

TEST(GapPolicy, OutputValidationStoresNoNaNOrInfinity) {
  RecordingBridge bridge;
  const float inf = std::numeric_limits<float>::infinity();
  // A grid result: every cell that is no finite number becomes the marker.
  ProbeModule m;
  auto in = MakeSignal({{1, 2}});
  m.AddInput(in.get());
  float** rows = m.NewMatrix(3, 2);
  const float cells[2][3] = {{1, NAN, 2}, {-inf, 4, inf}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) rows[r][c] = cells[r][c];
  ASSERT_GE(m.NewGridOutput(rows, 3, 2, 0, 0, 1, 1, "g"), 0);
  ASSERT_EQ(m.ValidateOutput(0), 1);
  const float want[2][3] = {{1, kUndefined, 2}, {kUndefined, 4, kUndefined}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.GetOutput(0)->Grid.rows[r][c], want[r][c]) << r << "," << c;

  // Value results and returns: the marker's text, which reads back as the marker.
  ProbeModule values;
  values.AddResultDouble(NAN);
  values.AddResultFloat(inf);
  values.AddReturnDouble(-std::numeric_limits<double>::infinity());
  values.AddReturnFloat(NAN);
  values.AddResultDouble(0.25);
  for (const wxString& t : {values.Results[0], values.Results[1], values.Returns[0], values.Returns[1]}) {
    double v = 0;
    ASSERT_TRUE(t.ToCDouble(&v)) << t.ToStdString();
    EXPECT_EQ(static_cast<float>(v), kUndefined) << t.ToStdString();
  }
  EXPECT_EQ(values.Results[2], "0.25");
}

}  // namespace
