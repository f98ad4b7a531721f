// The dispatch tables of the modules: the entry of an ID runs, an ID without
// one fails, and the generic module finds every family's entries.
#include <gtest/gtest.h>

#include <map>

#include "modules/generic_module.h"
#include "modules/module_dispatch.h"

namespace {

// The object handed to the entries; its count shows which of them ran and how often.
struct Counter {
  int runs = 0;
};

// The two entries change the count by different amounts, 1 and 10, so a mix-up of the IDs shows in
// the result.
const CTovDispatchEntry<Counter> kTable[] = {
    {10, [](Counter& c) -> short { return static_cast<short>(++c.runs); }},
    {20, [](Counter& c) -> short { return static_cast<short>(c.runs += 10); }},
};

// The cases share one counter and depend on their order: 1, then 1 + 10 = 11, then 12, which the
// unknown IDs must leave as it is.
TEST(ModuleDispatch, RunsTheEntryOfTheIdAndFailsWithoutOne) {
  const struct {
    long id;
    short result;
    int runs;
  } cases[] = {{10, 1, 1}, {20, 11, 11}, {10, 12, 12}, {15, kRunFailed, 12}, {-1, kRunFailed, 12}};
  Counter c;
  for (const auto& k : cases) {
    EXPECT_EQ(RunDispatchEntry(kTable, k.id, c), k.result) << k.id;
    EXPECT_EQ(c.runs, k.runs) << k.id;
  }
  EXPECT_EQ(FindDispatchEntry<Counter>(kTable, 20), &kTable[1]);
  EXPECT_EQ(FindDispatchEntry<Counter>(kTable, 30), nullptr);
}

TEST(ModuleDispatch, EveryGenericFamilyListsItsIdsOnce) {
  using Family = GenericTable (*)();
  const struct {
    const char* name;
    Family family;
    long someId;
  } families[] = {
      {"edit", generic_methods::Edit, 1008},         {"bookkeeping", generic_methods::Bookkeeping, 1016},
      {"sampling", generic_methods::Sampling, 1006}, {"generators", generic_methods::Generators, 1301},
      {"statistics", generic_methods::Statistics, 1001}, {"regressions", generic_methods::Regressions, 1500},
      {"tests", generic_methods::Tests, 1600},       {"curve fits", generic_methods::CurveFits, 1550},
  };
  std::map<long, const char*> owner;
  for (const auto& f : families) {
    SCOPED_TRACE(f.name);
    EXPECT_NE(FindDispatchEntry<CTovCModulGeneric>(f.family(), f.someId), nullptr);
    for (const GenericEntry& e : f.family()) {
      // emplace refuses a key that is already there, so an ID listed twice fails, within one
      // family as well as across two.
      EXPECT_TRUE(owner.emplace(e.id, f.name).second) << e.id << " also in " << owner[e.id];
      // Addresses are compared, so the lookup has to return the entry in the family's own table
      // and not a copy.
      EXPECT_EQ(FindGenericMethod(e.id), &e) << e.id;
    }
  }
  EXPECT_EQ(FindGenericMethod(1023), nullptr);
}

}  // namespace
