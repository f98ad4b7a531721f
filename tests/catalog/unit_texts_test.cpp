/*
 * Pins the texts the unit helpers return: a table of reciprocal pairs, then squares and products,
 * with empty units among the inputs.
 */
#include "catalog/unit_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitTexts, ReciprocalUnits) {
  const struct {
    const char* unit;
    const char* reciprocal;
  } cases[] = {
      {"s", "Hz"},   {"ms", "kHz"},  {"us", "MHz"}, {"ns", "GHz"}, {"Hz", "s"},     {"kHz", "ms"},
      {"MHz", "us"}, {"GHz", "ns"},  {"V", "1/V"},  {"1/V", "V"},  {"", ""},        {"sec", "Hz"},
      {"mV s", "Hz"}, {" s", "Hz"},  {"mV ms", "kHz"}, {"1/s", "s"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReciprocalUnit(wxString::FromUTF8(c.unit)), wxString::FromUTF8(c.reciprocal)) << c.unit;
}

TEST(UnitTexts, SquaredAndProducts) {
  EXPECT_EQ(SquaredUnit("V"), wxString::FromUTF8("V\xC2\xB2"));
  EXPECT_EQ(SquaredUnit(""), "");
  EXPECT_EQ(ProductUnit("V", "s"), "Vs");
  EXPECT_EQ(ProductUnit("V", ""), "V");
  EXPECT_EQ(CrossProductUnit("V", "mV", "s"), "V mV s");
  // CrossProductUnit joins its parts with spaces even when they are empty, so two spaces remain,
  // while ProductUnit adds no separator.
  EXPECT_EQ(CrossProductUnit("", "", ""), "  ");
}

}  // namespace
