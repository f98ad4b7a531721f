// CTovCModulGeneric: executes the generic catalogue functions (IDs 1000-1609):
// signal editing, bookkeeping, sampling and event series, generators,
// statistics, regressions, statistical tests and the curve fits.
//
// Each family of methods lives in files of its own and joins the dispatch
// with one registration of its IDs (HALVARIND_GENERIC_METHODS below); the
// entry reads the parameters the ID needs and calls the method. Execute looks
// the ID up in that table.
#pragma once

#include <initializer_list>
#include <utility>

#include "catalog/module_range.h"

class CTovCModulGeneric;

// One dispatch entry: reads the ID's parameters from the module and runs its
// method; the number of outputs, 0 for none, or -120.
using GenericMethod = short (*)(CTovCModulGeneric&);

// Adds entries to the dispatch table (at static initialisation); true.
bool RegisterGenericMethods(std::initializer_list<std::pair<long, GenericMethod>> entries);
// The entry of an ID, or null when no family registered it.
GenericMethod FindGenericMethod(long id);

#define HALVARIND_GENERIC_METHODS(tag, ...)                                          \
  namespace {                                                                      \
  [[maybe_unused]] const bool kGenericMethods_##tag = RegisterGenericMethods({__VA_ARGS__}); \
  }

class CTovCModulGeneric : public CTovCModulRangeDef {
 public:
  // The registered entry's result; -120 for an ID without an entry.
  short Execute(long id) override;

  // --- signal editing, bookkeeping and options, sampling and event series ---

  // --- generators, histogram and information, regressions, components,
  //     scaling analyses, statistical tests and curve fits ---
};
