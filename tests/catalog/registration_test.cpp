// The whole catalogue as its builders register it: what every function's
// record says about where and how it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "catalog/func_catalog.h"
#include "fake_shell.h"
#include "recording_bridge.h"

namespace {

// The order of the members matters: the bridge must exist before the catalogue is built, so that
// errors from registration are recorded, and the shell before the catalogue that is given its
// address. Destruction runs the other way round.
struct Catalogue : ::testing::Test {
  Catalogue() : catalog(&shell) {}
  RecordingBridge bridge;
  FakeShell shell;
  CTovFuncCatalog catalog;
};

// The spans are written out into single IDs and compared with the sorted IDs found in the module's
// range. A missing, an extra and a doubly registered function all make the lists differ. Adding a
// function means extending its span and the total below.
TEST_F(Catalogue, EachModuleRegistersExactlyItsFunctions) {
  struct Span {
    int32_t first, last;
  };
  const struct {
    const char* module;
    int32_t low, high;  // the module's ID range
    std::vector<Span> ids;
  } modules[] = {
      {"generic", 1000, 1999,
       {{1000, 1022}, {1100, 1104}, {1111, 1114}, {1200, 1201}, {1300, 1306}, {1500, 1508}, {1550, 1550},
        {1552, 1571}, {1600, 1609}}},
      {"arithmetic", 2000, 2999, {{2000, 2007}, {2500, 2517}, {2550, 2550}}},
      {"analysis", 3000, 3999,
       {{3000, 3005}, {3100, 3106}, {3200, 3201}, {3203, 3204}, {3301, 3308}, {3401, 3403}, {3501, 3502},
        {3504, 3505}}},
      {"Fourier", 4000, 4999,
       {{4000, 4002}, {4100, 4102}, {4104, 4105}, {4200, 4200}, {4300, 4306}, {4308, 4308}, {4500, 4507}}},
      {"wavelet", 5000, 5999, {{5000, 5012}, {5014, 5018}}},
      {"nonlinear", 6000, 6999, {{6000, 6018}}},
      {"macro input/output", 120000, 0x1FFFF, {{120000, 120021}}},
  };
  const std::vector<CTovFuncRecord*> records = catalog.Records();
  size_t total = 0;
  for (const auto& m : modules) {
    SCOPED_TRACE(m.module);
    std::vector<int32_t> expected, found;
    for (const Span& span : m.ids)
      for (int32_t id = span.first; id <= span.last; ++id) expected.push_back(id);
    for (const CTovFuncRecord* r : records)
      if (r->Id >= m.low && r->Id <= m.high) found.push_back(r->Id);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    total += found.size();
  }
  EXPECT_EQ(total, records.size());  // no function outside the modules' ranges
  // By module, in the table's order: 81 + 27 + 32 + 25 + 18 + 19 + 22.
  EXPECT_EQ(total, 224u);
  EXPECT_EQ(bridge.errors(), "");
}

// The defaults describe the ordinary function, so a table entry names just what departs from them:
// {kExclusive, kWavelet} leaves macroForm true.
struct Policy {
  CTovFuncRunMode mode = CTovFuncRunMode::FunctionThread;
  CTovExclusionGroup group = CTovExclusionGroup::None;
  bool macroForm = true;
};

TEST_F(Catalogue, EveryFunctionRunsAsItsRegistrationSays) {
  constexpr auto kGui = CTovFuncRunMode::GuiThread;
  constexpr auto kExclusive = CTovFuncRunMode::Exclusive;
  constexpr auto kWavelet = CTovExclusionGroup::CurrentWavelet;
  constexpr auto kNoise = CTovExclusionGroup::NoiseReduction;
  constexpr auto kNone = CTovExclusionGroup::None;
  // Every function not named here runs in a function thread of its own, in
  // no exclusion group, and can be called from macros.
  const std::map<int32_t, Policy> special = {
      {1000, {kGui, kNone, false}},     {1005, {CTovFuncRunMode::FunctionThread, kNone, false}},
      {1016, {kGui, kNone, true}},      {1020, {kGui, kNone, false}},
      {1021, {kGui, kNone, false}},     {4200, {kGui, kNone, true}},
      {5000, {kExclusive, kWavelet}},   {5001, {kExclusive, kWavelet}},
      {5002, {kExclusive, kWavelet}},   {5003, {kExclusive, kWavelet}},
      {5004, {kExclusive, kWavelet}},   {5005, {kExclusive, kWavelet}},
      {5006, {kExclusive, kWavelet}},   {5007, {kExclusive, kWavelet}},
      {5008, {kExclusive, kWavelet}},   {5009, {kExclusive, kWavelet}},
      {5010, {kExclusive, kWavelet}},   {5011, {kExclusive, kWavelet}},
      {5012, {kExclusive, kWavelet}},   {5014, {kExclusive, kWavelet}},
      {6008, {kExclusive, kNoise}},     {6009, {kExclusive, kNoise}},
  };
  EXPECT_EQ(bridge.errors(), "");
  size_t seen = 0;
  for (const CTovFuncRecord* r : catalog.Records()) {
    const auto it = special.find(r->Id);
    const Policy want = it == special.end() ? Policy{} : it->second;
    // Counts the table entries that met a record. Without the comparison at the end, an entry for
    // an ID that is not registered would go unnoticed.
    seen += it != special.end();
    SCOPED_TRACE(r->Name.utf8_string());
    EXPECT_EQ(r->RunMode, want.mode);
    EXPECT_EQ(r->ExclusionGroup, want.group);
    EXPECT_EQ(r->MacroForm, want.macroForm);
  }
  EXPECT_EQ(seen, special.size());
}

// A range may span IDs that are not registered, as 2000 to 2599 does, because the loop goes over
// the records and not over the ranges. A function added inside such a range is thus expected to
// have its policy, while one outside them all is expected to refuse gaps.
TEST_F(Catalogue, EveryFunctionTreatsUndefinedSamplesAsRegistered) {
  constexpr auto kKeep = GapPolicy::Keep, kLeaveOut = GapPolicy::LeaveOut, kIgnore = GapPolicy::Ignore;
  // The functions of these ID ranges (inclusive); every other function refuses gaps.
  const struct {
    int32_t from, to;
    GapPolicy policy;
  } ranges[] = {
      {1000, 1000, kKeep},        {1001, 1001, kLeaveOut},    {1002, 1003, kKeep},      {1004, 1004, kLeaveOut},
      {1005, 1005, kIgnore},      {1006, 1006, kKeep},        {1007, 1007, kLeaveOut},  {1008, 1010, kKeep},
      {1013, 1015, kKeep},        {1016, 1016, kIgnore},      {1017, 1019, kKeep},      {1020, 1021, kIgnore},
      {1022, 1022, kKeep},        {1100, 1103, kKeep},        {1113, 1114, kKeep},      {1200, 1201, kKeep},
      {1300, 1305, kIgnore},      {1504, 1504, kKeep},        {1600, 1609, kLeaveOut},  {2000, 2599, kKeep},
      {4200, 4200, kIgnore},      {5006, 5008, kIgnore},      {5010, 5010, kIgnore},    {5015, 5016, kKeep},
      {120000, 120017, kIgnore},  {120018, 120021, kLeaveOut},
  };
  std::map<GapPolicy, int> count;
  for (const CTovFuncRecord* r : catalog.Records()) {
    GapPolicy want = GapPolicy::Refuse;
    for (const auto& range : ranges)
      if (r->Id >= range.from && r->Id <= range.to) want = range.policy;
    EXPECT_EQ(r->Gaps, want) << r->Id << " " << r->Name;
    ++count[r->Gaps];
  }
  // The four counts add up to the 224 functions of the catalogue, so a new function changes one of
  // them even if its policy matches the table.
  EXPECT_EQ(count[GapPolicy::Refuse], 122);
  EXPECT_EQ(count[kKeep], 52);
  EXPECT_EQ(count[kLeaveOut], 17);
  EXPECT_EQ(count[kIgnore], 33);
}

// Starting 5011 blocks the other members of its group, 5000, 5006 and 5014. It does not block
// 5015, a wavelet function without a group, or 6008, which is exclusive but in the noise reduction
// group. After EndRun the group is free again.
TEST_F(Catalogue, AnExclusionGroupHoldsAcrossItsMembersOnly) {
  ASSERT_TRUE(catalog.BeginRun(5011, true));  // a continuous transform runs
  for (int32_t id : {5000, 5006, 5014}) EXPECT_FALSE(catalog.CheckThreadStart(id)) << id;
  for (int32_t id : {5015, 6008}) EXPECT_TRUE(catalog.CheckThreadStart(id)) << id;
  catalog.EndRun(5011);
  EXPECT_TRUE(catalog.CheckThreadStart(5000));
  // One text for each of the three refusals, all naming the running 5011; the checks that succeed
  // report nothing.
  EXPECT_EQ(bridge.texts(MessageKind::Error),
            std::vector<std::string>(3, "Thread error, can't start this ContWaveletTrafo function."));
}

}  // namespace
