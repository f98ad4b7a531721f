/*
 * Compares what the catalogue holds for the nonlinear functions with tables written out by hand.
 * Constructing CTovFuncCatalog registers the functions, after which Find gives the record of an
 * ID; the tests read its names, counts, kinds and parameters and, in the last one, start and end
 * runs. Any change to a registration therefore has to be repeated in these tables. The texts are
 * compared to the letter, including leading spaces in descriptions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/func_catalog.h"
#include "fake_shell.h"
#include "recording_bridge.h"
#include "param_expectation.h"

namespace {

TEST(NonlinearCatalogue, RecordsOfTheFunctions) {
  RecordingBridge bridge;
  FakeShell shell;
  CTovFuncCatalog catalog(&shell);
  EXPECT_EQ(bridge.errors(), "");

  const struct {
    int32_t id;
    // In wxWidgets the & in a menu label marks the access key, so moving it changes the label
    // under test but not the name.
    const char* name;
    const char* label;
    const char* description;
    int16_t in, out;
    const char* dialog;
    int32_t params;
  } records[] = {
      {6000, "RecurrPlot", "&Recurrence plot", " ", 1, 1, "Recurrence Plot", 4},
      {6001, "PeakToPeakIntervals", "&Peak-to-peak intervals", " ", 1, 1, "Peak-to-Peak Intervals", 5},
      {6002, "CorrIntegral", "&Correlation integral", " ", 1, 1, "Correlation Integral", 5},
      {6013, "PointCorrIntegral", "Point&wise correlation integral", " ", 1, 1, "Pointwise Correlation Integral", 3},
      {6007, "CorrDimension", "Correlation &dimension", " Plots correl. dim. over embedd. dim.", 1, 1,
       "CorrelationDimension", 5},
      {6018, "PD2", "&Pointwise correlation dimension (PD2)", "Pointwise correlation dim", 1, 1,
       "Pointwise correlation dim", 4},
      {6017, "LyapunovSpect", "&Lyapunov spectrum", "Spectrum of Lyapunov exponents", 1, 0, "Lyapunov spectrum", 3},
      {6003, "LLE", "Largest L&yapunov exponent (LLE)", " ", 1, 0, "Largest Lyapunov exponent", 3},
      {6004, "MomLLE", "&Momentary largest Lyapunov exponent", " Local Lyapunov exponents of signal", 1, 1,
       "Momentary Largest Lyapunov exponents", 5},
      {6005, "Transinfo", "&Transinformation", " Transinformation of two signals", 2, 1, "Transinformation", 6},
      {6006, "PointTransinfo", "P&ointwise transinformation", " Pointwise Transinformation of two signals", 2, 1,
       "Pointwise Transinformation", 4},
      {6014, "PCCD", "Cond&itional coupling divergence (PCCD)", " Pointwise coupling measure of two signals", 2, 1,
       "Pointwise Conditional Coupling Divergence", 7},
      {6010, "MutualInfo", "&Mutual information", "Mutual information function of signal", 1, 1,
       "Mutual Information", 5},
      {6012, "MutualCrossInfo", "M&utual cross information", " Mutual information of two signals", 2, 1,
       "Mutual Cross Information", 5},
      {6011, "FNN", "&False nearest neighbors (FNN)", " ", 1, 1, "False Nearest Neighbors", 4},
      {6016, "MedianFilt", "&Median filter", "Median filter", 1, 1, "Median filter", 1},
      {6008, "SchreiberNR", "&Schreiber noise reduction",
       " Noise reduction by simple phase space averaging after Schreiber", 1, 1, "Simple phase space noise reduction",
       3},
      {6009, "SVDNR", "S&VD noise reduction (SVDNR)", " Noise reduction by singular value projection", 1, 1,
       "SVD noise reduction", 6},
      {6015, "DeltaTest", "&Delta test", "Dependability index based on continuity criteria", -1, 1,
       "Delta-Test for Dependability", 1},
  };
  for (const auto& e : records) {
    const CTovFuncRecord* r = catalog.Find(e.id);
    // The lines below dereference the record, so a missing ID has to end the test here.
    ASSERT_NE(r, nullptr) << e.id;
    EXPECT_EQ(r->Name, e.name);
    EXPECT_EQ(r->MenuLabel, e.label) << e.name;
    EXPECT_EQ(r->Description, e.description) << e.name;
    EXPECT_EQ(r->InCount, e.in) << e.name;
    EXPECT_EQ(r->OutCount, e.out) << e.name;
    EXPECT_EQ(r->DialogTitle, e.dialog) << e.name;
    ASSERT_EQ(r->ParamCount, e.params) << e.name;
    // The count alone would not show a parameter that was counted but never given a type.
    for (const CTovParamRecord& p : r->Params) EXPECT_NE(p.ParamType, TYPE_UNSET) << e.name << " " << p.Label;
  }
  EXPECT_EQ(catalog.Find(6000)->OutKind[0], 0x40u);
  EXPECT_EQ(catalog.Find(6000)->OutDim[0], 2);
  // The same mask as in the channel-by-channel tests of RunFunction, for input and output alike: a
  // multi-channel signal is filtered one channel at a time and comes back with as many channels.
  EXPECT_EQ(catalog.Find(6016)->InKind[0], 0x4000081u);
  EXPECT_EQ(catalog.Find(6016)->OutKind[0], 0x4000081u);
  // InCount is -1 for this function instead of a fixed number, and its kinds are filled in as far
  // as index 14, the last of the 15 slots.
  EXPECT_EQ(catalog.Find(6015)->InKind[14], 0x1u);
}

// The bounds in the table are the record's fixed ones, which a range rule may narrow once there is
// an input. For the window size of 6004, 20 to 1e10 with rule 104, an input of 1000 samples lowers
// the upper bound to 500 and leaves the 20 alone.
TEST(NonlinearCatalogue, ParametersCopiesRangesAndDefaults) {
  RecordingBridge bridge;
  FakeShell shell;
  CTovFuncCatalog catalog(&shell);
  const struct {
    int32_t id;
    int index;  // from 0
    int32_t type;
    const char* label;
    // The value text and the default text are separate fields and may differ: the first parameter
    // of 6018 has the value 2 but the default 4.
    const char* value;  // null: none
    double min, max;
    int32_t rule;
    const char* defaultText;
    int32_t defaultRule;
  } params[] = {
      {6000, 1, TYPE_INTEGER, "Step size", "1", 1, 1e10, 105, "", -1},
      {6000, 3, TYPE_REAL, "Radius", "0.1", 0, 1, 0, "", -1},
      {6001, 3, TYPE_REAL, "Threshold", nullptr, -1e30, 1e30, 100, "0.0", 108},
      {6013, 0, TYPE_INTEGER, "Delay (tau)", "1", 1, 100, 0, "", -1},
      {6013, 1, TYPE_INTEGER, "Embedding dimension", "2", 2, 50, 0, "", -1},
      {6018, 0, TYPE_INTEGER, "Min. embedding dim.", "2", 2, 50, 0, "4", 0},
      {6018, 1, TYPE_INTEGER, "Max. embedding dim.", "8", 2, 50, 0, "9", 0},
      {6018, 2, TYPE_INTEGER, "Delay (tau)", "1", 1, 100, 0, "", -1},
      {6018, 3, TYPE_INTEGER, "skip", "20", 0, 0, -1, "", -1},
      {6003, 2, TYPE_INTEGER, "Degree of polynome", "2", 1, 4, 0, "", -1},
      {6004, 3, TYPE_INTEGER, "Window size (No. of samples)", "100", 20, 1e10, 104, "", -1},
      {6006, 2, TYPE_INTEGER, "Relative shift of 2. signal", "0", -1e10, 1e10, 102, "", -1},
      {6014, 3, TYPE_INTEGER, "Evolution steps", "15", 1, 1000, 104, "", -1},
      {6010, 1, TYPE_INTEGER, "Embedding dimension", "2", 1, 10, 0, "", -1},
      {6010, 2, TYPE_REAL, "Radius", "0.1", 1e-8, 1, 0, "", -1},
      {6012, 1, TYPE_INTEGER, "Embedding dimension", "2", 1, 10, 0, "", -1},
      {6012, 3, TYPE_INTEGER, "Max. relative shift", "1", 0, 1e10, 103, "", -1},
      {6012, 4, TYPE_INTEGER, "Step size", "1", 1, 1e10, 103, "", -1},
      {6011, 0, TYPE_INTEGER, "Delay (tau)", "1", 1, 100, 0, "", -1},
      {6011, 1, TYPE_INTEGER, "Max. embedding dim.", "4", 4, 50, 0, "", -1},
      {6008, 2, TYPE_REAL, "Radius", "0.1", 1e-8, 1, 0, "", -1},
      {6009, 4, TYPE_REAL, "Radius", "0.1", 1e-7, 1, 0, "", -1},
  };
  for (const auto& e : params) {
    const CTovParamRecord& p = catalog.Find(e.id)->Params[static_cast<size_t>(e.index)];
    const std::string where = std::to_string(e.id) + " #" + std::to_string(e.index);
    // With a negative rule the bounds are not compared, so the zeros given for the skip parameter
    // of 6018 are mere fillers.
    ExpectParameter(p, where, e.type, e.label, e.value, e.rule, e.min, e.max, e.defaultText, e.defaultRule);
  }
  const struct {
    int32_t id;
    int index;
    std::vector<const char*> options;
    // The value is kept as a number in text form, not as the option's label: the last parameter of
    // 6014 holds 1, not Yes.
    const char* value;
  } options[] = {
      {6001, 1, {"Maxima", "Minima"}, "0"},
      {6001, 4, {"Time", "Beats"}, "0"},
      {6014, 5, {"Divergence (PCCD)", "Convergence (PCCC)"}, "0"},
      {6014, 6, {"No", "Yes"}, "1"},
      {6009, 5, {"Single loop", "Double loop"}, "0"},
      {6015, 0, {"Standard", "Greedy", "Threshold Accepting"}, "0"},
  };
  for (const auto& e : options) {
    const CTovParamRecord& p = catalog.Find(e.id)->Params[static_cast<size_t>(e.index)];
    ASSERT_EQ(p.ParamType, TYPE_OPTION) << e.id;
    // The loop below indexes the record's options by the table's count, so unequal sizes must stop
    // the test first.
    ASSERT_EQ(p.Options.size(), e.options.size()) << e.id;
    for (size_t k = 0; k < e.options.size(); ++k) EXPECT_EQ(p.Options[k], e.options[k]) << e.id;
    EXPECT_EQ(*p.Value, e.value) << e.id;
  }
}

// Both functions belong to one exclusion group, which BeginRun occupies and EndRun frees. While
// 6008 runs, 6009 gets false; once 6008 has ended, the same call succeeds. A successful BeginRun
// thus needs its EndRun, or the group stays blocked.
TEST(NonlinearCatalogue, TheTwoNoiseReductionsNeverRunAtOnce) {
  RecordingBridge bridge;
  FakeShell shell;
  CTovFuncCatalog catalog(&shell);
  ASSERT_TRUE(catalog.BeginRun(6008, true));
  EXPECT_FALSE(catalog.BeginRun(6009, true));
  // The text names the function that is running, 6008, and not 6009, whose start was refused.
  EXPECT_EQ(bridge.errors(), "Thread error, can't start this SchreiberNR function.");
  catalog.EndRun(6008);
  EXPECT_TRUE(catalog.BeginRun(6009, true));
  catalog.EndRun(6009);
}

}  // namespace
