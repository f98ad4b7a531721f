// The analysis functions of the catalogue: the records, their signal
// slots, parameters (with the copied ones), ranges, defaults and value outputs.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/func_catalog.h"
#include "fake_shell.h"
#include "recording_bridge.h"
#include "param_expectation.h"

namespace {

// Builds a new catalogue on a fake shell for each test and compares its records with tables of
// expected values, looked up by function id. One test covers the record itself: name, signal
// slots, parameter count and ids that must be absent. The other goes through single parameters,
// addressed by id and index, then option lists and value outputs. The catalogue receives the
// shell's address, so shell must stay declared before catalog: members are built in that order and
// destroyed in reverse.
struct AnalyseCatalogue : ::testing::Test {
  AnalyseCatalogue() : catalog(&shell) {}
  // The id must be one the catalogue holds, since the result of Find is used unchecked; an index
  // past the last parameter throws out_of_range and fails the test.
  const CTovParamRecord& Param(int32_t id, size_t i) const { return catalog.Find(id)->Params.at(i); }
  RecordingBridge bridge;
  FakeShell shell;
  CTovFuncCatalog catalog;
};

TEST_F(AnalyseCatalogue, SignalSlotsAndDialogs) {
  // One inKind serves all input slots of a row, so the three inputs of 3305 must each have kind 1.
  // The second output's columns count only where out is 2, as in 3105, whose second output has
  // kind 0x400 and dimension 3; elsewhere they are 0 as filler.
  const struct {
    int32_t id;
    const char* name;
    int16_t in, out;
    uint32_t inKind, outKind, secondOutKind;
    int16_t outDim, secondOutDim;
    int32_t params;
  } rows[] = {
      {3000, "Derive", 1, 1, 0x4000081, 0x81, 0, 1, 0, 1},
      {3005, "Integrate", 1, 1, 0x4000081, 0x81, 0, 1, 0, 0},
      {3001, "AutoCorr", 1, 1, 1, 1, 0, 1, 0, 0},
      {3004, "CrossCorr", 2, 1, 1, 1, 0, 1, 0, 0},
      {3100, "CrossSpect", 2, 1, 1, 1, 0, 1, 0, 2},
      {3201, "PostEventScan", 2, 1, 1, 0x400, 0, 3, 0, 7},
      {3103, "InstantAmplitude", 1, 1, 1, 1, 0, 1, 0, 0},
      {3106, "MomARMAspect", 1, 1, 1, 0x400, 0, 3, 0, 10},
      {3305, "ARMAXmodel", 3, 1, 1, 1, 0, 1, 0, 3},
      {3306, "ARIMAXmodel", 3, 1, 1, 1, 0, 1, 0, 4},
      {3308, "NARMAmodel", 2, 1, 1, 1, 0, 1, 0, 3},
      {3403, "ARMAXsim", 2, 1, 1, 1, 0, 1, 0, 7},
      {3105, "MomARMAcoherence", 2, 2, 1, 1, 0x400, 1, 3, 8},
      {3204, "MomARMAdependence", 2, 1, 1, 1, 0, 1, 0, 5},
  };
  for (const auto& row : rows) {
    const CTovFuncRecord* r = catalog.Find(row.id);
    // The id is printed here because there is no record to read without a match, and the assertion
    // ends the test before the null pointer is used.
    ASSERT_NE(r, nullptr) << row.id;
    EXPECT_EQ(r->Name, row.name);
    EXPECT_EQ(r->InCount, row.in) << row.name;
    EXPECT_EQ(r->OutCount, row.out) << row.name;
    for (int k = 0; k < row.in; ++k) EXPECT_EQ(r->InKind[static_cast<size_t>(k)], row.inKind) << row.name;
    EXPECT_EQ(r->OutKind[0], row.outKind) << row.name;
    EXPECT_EQ(r->OutDim[0], row.outDim) << row.name;
    if (row.out == 2) {
      EXPECT_EQ(r->OutKind[1], row.secondOutKind) << row.name;
      EXPECT_EQ(r->OutDim[1], row.secondOutDim) << row.name;
    }
    EXPECT_EQ(r->ParamCount, row.params) << row.name;
  }
  // Find answers an id without a record with a null pointer; these gaps lie between ids that do
  // exist, such as 3201 and 3204.
  for (int32_t missing : {3202, 3300, 3500, 3503}) EXPECT_EQ(catalog.Find(missing), nullptr) << missing;
  EXPECT_EQ(catalog.Find(3201)->DialogTitle, "Triggered Post Event Scan");
  EXPECT_EQ(catalog.Find(3505)->Description, "Momentary bandpower estimation from ARMA model");
}

TEST_F(AnalyseCatalogue, ParametersCopiesRangesAndDefaults) {
  // The index counts from 0 within the function's own parameters. In these rows a range rule of -1
  // goes with limits 0 and 0, and a default rule of -1 with an empty default text. A label does
  // not fix the rest: "Order of MA process" starts at 1 with default "1.0" in 3105, but at 0
  // without a default in 3106.
  const struct {
    int32_t id;
    size_t index;
    int32_t type;
    const char* label;
    const char* value;  // null: none
    int32_t rangeRule;
    double min, max;
    const char* deflt;
    int32_t defaultRule;
  } rows[] = {
      {3000, 0, TYPE_INTEGER, "Differentiation step", nullptr, 0, 1, 100, "1.0", 0},
      {3100, 0, TYPE_INTEGER, "Window size (No. of samples)", "256", 111, 2, 32768, "", -1},
      {3100, 1, TYPE_INTEGER, "Overlap (No. of samples)", "0", 104, 0, 16384, "", -1},
      {3201, 3, TYPE_REAL, "Threshold", "0.0", 100, -1e30, 1e30, "", -1},
      {3201, 6, TYPE_INTEGER, "Scan resolution", "100", 0, 10, 400, "", -1},
      {3203, 0, TYPE_OPTION, "Type of peaks", "0", -1, 0, 0, "", -1},
      {3203, 2, TYPE_INTEGER, "Number of bins", "10", -1, 0, 0, "", -1},
      {3501, 0, TYPE_REAL, "Adaptation time for mean estimator", "1.0", 0, 1e-10, 1e10, "", -1},
      {3505, 0, TYPE_REAL, "Lower frequency", nullptr, 106, 0, 30000, "0.0", 0},
      {3505, 1, TYPE_REAL, "Upper frequency", nullptr, 106, 0, 30000, "1000", 105},
      {3505, 4, TYPE_REAL, "Adaptation time for variance estimator", "1.0", 0, 1e-10, 1e10, "", -1},
      {3505, 6, TYPE_INTEGER, "Time step (samples)", nullptr, 0, 1, 1000, "1.0", 111},
      {3106, 1, TYPE_REAL, "Upper frequency", nullptr, 106, 0, 30000, "1000", 105},
      {3302, 2, TYPE_INTEGER, "Frequency resolution", "50", 0, 5, 200, "", -1},
      {3304, 1, TYPE_INTEGER, "Max. AR order p", "20", -1, 0, 0, "", -1},
      {3306, 1, TYPE_INTEGER, "Order of eXtra process", "5", 0, 0, 30, "", -1},
      {3306, 3, TYPE_INTEGER, "Integral order", "1", 0, 1, 30, "", -1},
      {3403, 3, TYPE_TEXT, "MA coefficients (0,...,order)", nullptr, -1, 0, 0, "", -1},
      {3403, 6, TYPE_TEXT, "Constant term", "0.0", -1, 0, 0, "", -1},
      {3105, 2, TYPE_INTEGER, "Order of AR process", "5.0", 0, 1, 30, "", -1},
      {3105, 3, TYPE_INTEGER, "Order of MA process", "0.0", 0, 1, 30, "1.0", 0},
      {3106, 3, TYPE_INTEGER, "Order of MA process", "0.0", 0, 0, 30, "", -1},
      {3204, 3, TYPE_REAL, "Adaptation factor for parameter estimation", "0.01", 0, 1e-10, 1000, "", -1},
  };
  for (const auto& row : rows) {
    // Names the row in a failure message as id and index, for example 3105/3, since several
    // functions share a label.
    const std::string what = std::to_string(row.id) + "/" + std::to_string(row.index);
    const CTovParamRecord& p = Param(row.id, row.index);
    ExpectParameter(p, what, row.type, row.label, row.value, row.rangeRule, row.min, row.max, row.deflt, row.defaultRule);
  }
  // Comparing whole vectors checks the number and the order of the choices as well as their texts.
  EXPECT_EQ(Param(3106, 9).Options, (std::vector<wxString>{"Spectral Density", "Maximum Norm"}));
  EXPECT_EQ(Param(3304, 0).Options, (std::vector<wxString>{"Akaike", "Bayesian", "Hannan/Quinn"}));
  for (int32_t id : {3301, 3303}) {
    const CTovFuncRecord* r = catalog.Find(id);
    // ValueOutputs can be empty, so it is asserted before its count and types are read.
    ASSERT_TRUE(r->ValueOutputs) << id;
    EXPECT_EQ(r->ValueOutputs->Count, 2) << id;
    EXPECT_EQ(r->ValueOutputs->Types[0], 275u) << id;
    EXPECT_EQ(r->ValueOutputs->Types[1], 275u) << id;
  }
}

}  // namespace
