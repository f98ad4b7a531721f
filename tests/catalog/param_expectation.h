// One catalogue parameter against the values its registration should give:
// type, label, value text (none when null), range rule with its bounds,
// default text and default rule. `what` names the parameter in failures.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "catalog/func_record.h"

inline void ExpectParameter(const CTovParamRecord& p, const std::string& what, int32_t type, const char* label,
                            const char* value, int32_t rangeRule, double min, double max, const char* def,
                            int32_t defaultRule) {
  EXPECT_EQ(p.ParamType, type) << what;
  EXPECT_EQ(p.Label, label) << what;
  EXPECT_EQ(p.Value.has_value(), value != nullptr) << what;
  if (value && p.Value) {
    EXPECT_EQ(*p.Value, value) << what;
  }
  EXPECT_EQ(p.RangeRule, rangeRule) << what;
  if (rangeRule >= 0) {
    EXPECT_EQ(p.Min, min) << what;
    EXPECT_EQ(p.Max, max) << what;
  }
  EXPECT_EQ(p.Default, def) << what;
  EXPECT_EQ(p.DefaultRule, defaultRule) << what;
}
