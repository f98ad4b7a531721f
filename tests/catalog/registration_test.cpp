// The whole catalogue as its builders register it: what every function's
// record says about where and how it runs.
#include <gtest/gtest.h>

#include <map>

#include "catalog/func_catalog.h"
#include "fake_shell.h"
#include "recording_bridge.h"

namespace {

struct Catalogue : ::testing::Test {
  Catalogue() : catalog(&shell) {}
  RecordingBridge bridge;
  FakeShell shell;
  CTovFuncCatalog catalog;
};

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
    seen += it != special.end();
    SCOPED_TRACE(r->Name.utf8_string());
    EXPECT_EQ(r->RunMode, want.mode);
    EXPECT_EQ(r->ExclusionGroup, want.group);
    EXPECT_EQ(r->MacroForm, want.macroForm);
  }
  EXPECT_EQ(seen, special.size());
}

TEST_F(Catalogue, AnExclusionGroupHoldsAcrossItsMembersOnly) {
  ASSERT_TRUE(catalog.BeginRun(5011, true));  // a continuous transform runs
  for (int32_t id : {5000, 5006, 5014}) EXPECT_FALSE(catalog.CheckThreadStart(id)) << id;
  for (int32_t id : {5015, 6008}) EXPECT_TRUE(catalog.CheckThreadStart(id)) << id;
  catalog.EndRun(5011);
  EXPECT_TRUE(catalog.CheckThreadStart(5000));
  EXPECT_EQ(bridge.texts(MessageKind::Error),
            std::vector<std::string>(3, "Thread error, can't start this ContWaveletTrafo function."));
}

}  // namespace
