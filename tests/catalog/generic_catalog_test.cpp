// The generic functions of the catalogue: the census of IDs and names, the
// registration order, the signal masks and counts, and the parameters that
// the macro language and the dialogs see.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "catalog/func_catalog.h"
#include "catalog/module_range.h"
#include "fake_shell.h"
#include "recording_bridge.h"

namespace {

// These IDs fall inside the range 1000 to 1609 that the census scans but are not in the table
// below, so they are left out of the count. Both ends belong to the range.
bool IsCurveFit(int32_t id) { return id >= 1550 && id <= 1571; }

// ID, macro name, input and output counts, in registration order.
struct Entry {
  int32_t id;
  const char* name;
  // -1 means any number of signals, as for the inputs of Merge and the outputs of Split.
  int16_t in, out;
};
// The order of rows is part of the test. Functions whose IDs end in the same digit must stand in
// the order they are registered: 1008, 1608, 1508, 1018 here means a chain of 1018, 1508, 1608,
// 1008. The order between different last digits is not checked. A new function in the scanned ID
// range needs a row, or the count comparison fails.
const Entry kGeneric[] = {
    {1000, "CutOut", 1, 1},
    {1008, "Clip", 1, 1},
    {1022, "CutPeak", 1, 1},
    {1009, "Mirror", 1, 1},
    {1010, "Append", 2, 1},
    {1001, "Info", 1, 0},
    {1007, "CentralMoment", 1, 0},
    {1005, "Properties", 1, 0},
    {1004, "Histogram", 1, 1},
    {1002, "RemoveDC", 1, 1},
    {1003, "RemoveTrend", 1, 1},
    {1504, "BoxCoxTrafo", 1, 1},
    {1505, "RSstat", 1, 1},
    {1506, "LTCA", 1, 1},
    {1507, "DFA", 1, 1},
    {1600, "TestDiffMeans", 2, 0},
    {1607, "TestMean", 1, 0},
    {1601, "TestDiffVar", 2, 0},
    {1608, "TestVar", 1, 0},
    {1602, "TestHistograms", 2, 0},
    {1603, "KSTest", 2, 0},
    {1604, "WilcoxonTest", 2, 0},
    {1605, "WhiteNoiseTest", 1, 0},
    {1606, "NormalGaussTest", 1, 0},
    {1609, "BDSTest", 1, 1},
    {1500, "LinRegress", 1, 1},
    {1501, "ExpRegress", 1, 1},
    {1502, "PowRegress", 1, 1},
    {1503, "MultiLinRegress", 2, 1},
    {1508, "PCA", 1, 1},
    {1300, "ConstSignal", 0, 1},
    {1301, "GaussNoise", 0, 1},
    {1302, "UniformNoise", 0, 1},
    {1303, "PoissonNoise", 0, 1},
    {1304, "FractalNoise", 0, 1},
    {1305, "GreyNoise", 0, 1},
    {1006, "SubSample", 1, 1},
    {1012, "Envelope", 1, 1},
    {1013, "Wrap", 1, 1},
    {1014, "Unwrap", 1, 1},
    {1011, "Resample", 1, 1},
    {1104, "InterpolSamp", -1, 1},
    {1306, "Surrogate", 1, 1},
    {1111, "IBI2Signal", 1, 1},
    {1112, "Signal2IBI", 1, 1},
    {1113, "ComplexToChannel2", 1, 1},
    {1114, "Channel2ToComplex", 1, 1},
    {1015, "ApplyWindow", 1, 1},
    {1016, "BasicOptions", 0, 0},
    {1020, "GenOptions", 0, 0},
    {1021, "EditComment", 1, 0},
    {1100, "CreateDelay2D", 1, 1},
    {1101, "CreateDelay3D", 1, 1},
    {1102, "XY_Signal", 2, 1},
    {1103, "XYZ_Signal", 3, 1},
    {1200, "CutByIndex", 1, 1},
    {1201, "CutByValue", 1, 1},
    {1017, "Split", 1, -1},
    {1018, "Merge", -1, 1},
    {1019, "Extract", 1, 1},
};

// Builds a complete catalogue for each test. Members are constructed in the order of declaration,
// so the bridge is in place to record messages written while the catalogue registers its
// functions, and the shell exists before its address is handed over. Moving catalog up would break
// both.
struct GenericCatalogue : ::testing::Test {
  GenericCatalogue() : catalog(&shell) {}
  RecordingBridge bridge;
  FakeShell shell;
  CTovFuncCatalog catalog;
};

}  // namespace

TEST_F(GenericCatalogue, RecordsInRegistrationOrder) {
  // An empty text here means that no registration was refused with an error while the catalogue
  // was built.
  EXPECT_EQ(bridge.errors(), "");
  // Collects the scanned functions by ID. It serves the comparison with the table and later acts
  // as a filter for the bucket chains.
  std::map<int32_t, const CTovFuncRecord*> found;
  for (const CTovFuncRecord* r : catalog.Records())
    if (r->Id >= 1000 && r->Id <= 1609 && !IsCurveFit(r->Id)) found[r->Id] = r;
  // Equal sizes together with the lookup of every row below show that the two sets match: neither
  // a missing nor an additional function passes.
  ASSERT_EQ(found.size(), std::size(kGeneric));
  for (const Entry& e : kGeneric) {
    // Must come before the access by found[e.id], which would insert a null pointer for an absent
    // ID and then crash on the next line.
    ASSERT_EQ(found.count(e.id), 1u) << e.name;
    const CTovFuncRecord* r = found[e.id];
    EXPECT_EQ(r->Name, e.name);
    EXPECT_EQ(r->InCount, e.in) << e.name;
    EXPECT_EQ(r->OutCount, e.out) << e.name;
  }
  // A bucket chain holds its functions newest first: the order of registration reversed.
  for (int bucket = 0; bucket < 10; ++bucket) {
    // One list comes from the catalogue and one from the table, both limited to IDs with the same
    // last digit. Functions outside the census share these buckets and are skipped through the
    // map.
    std::vector<int32_t> chain, registered;
    for (const CTovFuncRecord* r : catalog.Records())
      if (r->Id % 10 == bucket && found.count(r->Id)) chain.push_back(r->Id);
    for (const Entry& e : kGeneric)
      if (e.id % 10 == bucket) registered.push_back(e.id);
    // Turns the table order into newest first, the order in which Records walks a bucket.
    std::reverse(registered.begin(), registered.end());
    EXPECT_EQ(chain, registered) << "bucket " << bucket;
  }
}

// Checks the signal masks of selected functions, then the special cases: variable inputs, returned
// values and a function without menu texts.
TEST_F(GenericCatalogue, SignalsAndValueOutputs) {
  struct Signals {
    int32_t id;
    uint32_t inKind, outKind;
    int16_t outDim;
  };
  // Only the first input and output slot are compared. For functions with several signals, such as
  // 1103 with its three inputs, the other slots are not covered by these rows.
  const Signals rows[] = {
      {1008, 0x6000181, 0x181, 1}, {1009, 0x4000081, 0x1, 1},
      {1003, 0x6000181, 0x1, 1},   {1006, 0x4000081, 0x4000081, 1},
      {1104, 0x1C1, 0x1, 2},       {1111, 0x200, 0x1, 1},
      {1112, 0x1, 0x200, 1},       {1100, 0x1, 0x40, 2},
      {1101, 0x1, 0x40, 3},        {1102, 0x1, 0x40, 2},
      {1103, 0x1, 0x40, 3},        {1017, 0x180, 0x1, 1},
      {1018, 0x181, 0x80, 1},      {1019, 0x180, 0x81, 1},
      {1113, 0x100, 0x80, 1},      {1114, 0x80, 0x100, 1},
      {1001, 0x501, 0x1, 1},       {1005, 0x7FF, 0x1, 1},
  };
  for (const Signals& row : rows) {
    const CTovFuncRecord* r = catalog.Find(row.id);
    ASSERT_NE(r, nullptr) << row.id;
    EXPECT_EQ(r->InKind[0], row.inKind) << r->Name;
    EXPECT_EQ(r->OutKind[0], row.outKind) << r->Name;
    EXPECT_EQ(r->OutDim[0], row.outDim) << r->Name;
  }
  // Any number of inputs: every slot takes the one mask.
  EXPECT_EQ(catalog.Find(1104)->InKind[14], 0x1C1u);
  EXPECT_EQ(catalog.Find(1018)->InKind[14], 0x181u);
  // The tests and regressions return two floats each.
  for (int32_t id : {1500, 1501, 1502, 1600, 1601, 1602, 1603, 1604, 1605, 1606, 1607, 1608}) {
    const CTovFuncRecord* r = catalog.Find(id);
    // ValueOutputs is null for a function that returns no values, so this has to stop the test
    // before the pointer is used.
    ASSERT_TRUE(r->ValueOutputs) << id;
    EXPECT_EQ(r->ValueOutputs->Count, 2) << id;
    EXPECT_EQ(r->ValueOutputs->Types[0], 273u) << id;
    EXPECT_EQ(r->ValueOutputs->Types[1], 273u) << id;
  }
  // CutByIndex has a dialog title but neither menu label nor description, so an empty label must
  // not be taken for a missing dialog.
  const CTovFuncRecord* cut = catalog.Find(1200);
  EXPECT_TRUE(cut->MenuLabel.empty());
  EXPECT_TRUE(cut->Description.empty());
  EXPECT_EQ(cut->DialogTitle, "Cut by index");
  EXPECT_EQ(catalog.Find(1600)->DialogTitle, "Test for different means");
}

// Compares selected parameters field by field, then option lists and parameter counts. Values and
// defaults are compared as texts, so "1024" for ConstSignal and "1024.0" for GreyNoise are
// different expectations.
TEST_F(GenericCatalogue, Parameters) {
  struct Param {
    int32_t id;
    int index;  // from 0
    int32_t type;
    const char* label;
    const char* value;  // null: none
    // -1 means that no range was given; SetRange itself refuses rules below 0. In such rows both
    // limits are 0 and carry no meaning.
    int32_t rangeRule;
    double min, max;
    const char* defaultText;
    // Here too -1 means none, and the default text is then empty.
    int32_t defaultRule;
  };
  const Param rows[] = {
      {1008, 0, TYPE_REAL, "Lower limit", nullptr, 100, 0, 0, "0.0", 109},
      {1008, 1, TYPE_REAL, "Upper limit", nullptr, 100, 0, 0, "0.0", 110},
      {1022, 1, TYPE_OPTION, "Threshold is...", "0", -1, 0, 0, "", -1},
      {1006, 0, TYPE_INTEGER, "Subsampling factor (step size)", nullptr, 104, 1, 2147483647.0, "", -1},
      {1011, 2, TYPE_REAL, "Parameter", "2.0", 0, 1e-10, 1e10, "", -1},
      {1104, 0, TYPE_INTEGER, "New size", "1024", 0, 10, 500000, "", -1},
      {1012, 2, TYPE_REAL, "Threshold", nullptr, 100, 0, 0, "0.0", 108},
      {1014, 1, TYPE_REAL, "Upper border", "6.2831853", -1, 0, 0, "", -1},
      {1111, 0, TYPE_REAL, "Scale (sample distance) of X-axis", nullptr, 0, 1e-5, 10000, "0.01", 127},
      {1112, 3, TYPE_REAL, "Threshold", "0.0", 100, 0, 0, "", -1},
      {1200, 1, TYPE_INTEGER, "Max value", nullptr, 111, 0, 0, "", -1},
      {1201, 0, TYPE_REAL, "Min value", nullptr, 112, 0, 0, "", -1},
      {1007, 0, TYPE_INTEGER, "Order", nullptr, 0, 1, 20, "3.0", 0},
      {1007, 1, TYPE_OPTION, "Output in", "0", -1, 0, 0, "", -1},
      {1004, 0, TYPE_INTEGER, "Number of bins", nullptr, 0, 2, 1000, "2.0", 104},
      {1300, 0, TYPE_INTEGER, "Size (no. of samples)", "1024", 0, 1, 1048576, "", -1},
      {1305, 0, TYPE_INTEGER, "Size (no. of samples)", "1024.0", 0, 1, 1048576, "", -1},
      {1304, 1, TYPE_REAL, "Hurst exponent", "0.5", 0, 1e-6, 0.999999, "", -1},
      {1005, 0, TYPE_TEXT, "Title", nullptr, -1, 0, 0, " ", 120},
      {1005, 4, TYPE_REAL, "Offset on X-axis", nullptr, 7, -1e6, 1e6, "0.0", 100},
      {1005, 5, TYPE_REAL, "Scale (sample distance) of X-axis", nullptr, 8, 1e-20, 1e20, "1.0", 101},
      {1005, 7, TYPE_REAL, "Scale of Y-axis (2D signals only)", nullptr, -1, 0, 0, "1.0", 126},
      {1016, 0, TYPE_OPTION, "interpolation type", "3", -1, 0, 0, "", -1},
      {1016, 1, TYPE_INTEGER, "interpolation order (Lagrange only)", "5", 0, 1, 7, "", -1},
      {1101, 0, TYPE_INTEGER, "Delay (tau)", "1", 0, 1, 3000, "", -1},
      {1019, 1, TYPE_INTEGER, "To Channel #j:", "1", -1, 0, 0, "", -1},
  };
  for (const Param& row : rows) {
    const CTovFuncRecord* r = catalog.Find(row.id);
    ASSERT_NE(r, nullptr) << row.id;
    // Stops before an entry past the announced parameters is read, since the record would yield an
    // unset one there.
    ASSERT_LT(row.index, r->ParamCount) << r->Name;
    const CTovParamRecord& p = r->Params[static_cast<size_t>(row.index)];
    const std::string what = std::string(r->Name.utf8_str()) + " " + std::to_string(row.index);
    EXPECT_EQ(p.ParamType, row.type) << what;
    EXPECT_EQ(p.Label, row.label) << what;
    // An absent value and an empty one are different states, so presence is compared before the
    // text.
    EXPECT_EQ(p.Value.has_value(), row.value != nullptr) << what;
    // The line above only reports a mismatch and carries on, so both sides are tested again before
    // either is dereferenced.
    if (row.value && p.Value) {
      EXPECT_EQ(*p.Value, row.value) << what;
    }
    EXPECT_EQ(p.RangeRule, row.rangeRule) << what;
    EXPECT_DOUBLE_EQ(p.Min, row.min) << what;
    EXPECT_DOUBLE_EQ(p.Max, row.max) << what;
    EXPECT_EQ(p.Default, row.defaultText) << what;
    EXPECT_EQ(p.DefaultRule, row.defaultRule) << what;
  }
  // Option values are stored as positions, so the order of these texts matters as much as their
  // wording: a swap would give an existing value such as "0" another meaning.
  EXPECT_EQ(catalog.Find(1306)->Params[0].Options,
            (std::vector<wxString>{"Random phase", "Phase shuffle", "Data shuffle"}));
  EXPECT_EQ(catalog.Find(1011)->Params[1].Options,
            (std::vector<wxString>{"new size", "new scale", "resampling factor"}));
  // The rows above look at single parameters. The counts catch one that was added or dropped
  // elsewhere in the same function.
  const std::map<int32_t, int32_t> counts = {{1008, 2}, {1022, 3}, {1006, 2}, {1011, 3}, {1104, 1}, {1012, 3},
                                             {1005, 8}, {1112, 4}, {1300, 3}, {1303, 2}, {1609, 2}, {1607, 3}};
  for (const auto& [id, count] : counts) EXPECT_EQ(catalog.Find(id)->ParamCount, count) << id;
}

// Follows blank parameter texts through CheckParameters. What replaces them depends on the record:
// a default rule computed from the input signal, the initial value if there is no default, or
// nothing for a text parameter.
TEST_F(GenericCatalogue, EmptyNumbersTakeTheCatalogueDefault) {
  CTovSignal s;
  // Three samples are used, 0, 10 and 5, which gives a minimum of 0 and a range of 10 for the rule
  // below.
  s.SetData(new float[4]{0, 10, 5}, 3);
  s.SetTitle("t", 0);
  s.Scale = 0.5f;
  s.Validate();
  CTovCModulRangeDef clip;
  clip.AddInput(&s);
  // Texts are added in parameter order. The first is left empty to be filled in, the second is a
  // given number that must survive unchanged.
  clip.AddParam("");
  clip.AddParam("7");
  clip.CheckParameters(catalog.Find(1008));
  // Worked out as 0 + 0.001 * 10 = 0.01. The registered default text "0.0" does not appear,
  // because the rule takes precedence over it.
  EXPECT_EQ(clip.ParamText[0], "0.01");  // rule 109: the minimum plus 0.1 % of the range
  EXPECT_EQ(clip.ParamText[1], "7");
  EXPECT_EQ(bridge.errors(), "");

  // Without a default the initial value stands in; texts stay empty.
  CTovCModulRangeDef resample;
  resample.AddInput(&s);
  // A single blank counts as empty too, so it must not cause an error or be read as a number.
  for (const char* p : {"", " ", ""}) resample.AddParam(p);
  resample.CheckParameters(catalog.Find(1011));
  EXPECT_EQ(resample.ParamText[0], "0");
  // The initial value registered for this parameter is taken over as text, with its decimal place.
  EXPECT_EQ(resample.ParamText[2], "2.0");
  CTovCModulRangeDef properties;
  properties.AddInput(&s);
  // Only index 5, the scale of the X axis, gets a number. The other seven are left for
  // CheckParameters to decide.
  for (int i = 0; i < 8; ++i) properties.AddParam(i == 5 ? "0.25" : "");
  properties.CheckParameters(catalog.Find(1005));
  // The title stays empty even though its record has a default text and a rule, because it is a
  // text parameter and an empty text is a valid entry.
  EXPECT_EQ(properties.ParamText[0], "");
  EXPECT_EQ(properties.ParamText[4], "0");  // rule 100: the x origin
}
