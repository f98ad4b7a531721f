/*
 * Checks the numbered rules that derive a parameter's bounds and default text from the inputs, and
 * the clamping built on them. RuleInputs carries what the rules may look at, so no module or
 * signal is needed here. ApplyRangeRule and ApplyDefaultRule write through pointers and leave the
 * caller's preset alone when a rule is unknown or there is no input. ClampParameterTexts takes its
 * bounds from such a rule or from the record and rewrites texts that lie outside.
 */
#include "catalog/range_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "recording_bridge.h"

namespace {

RuleInputs Signal(long size, double scale = 0.01, double shift = 2) {
  RuleInputs in;
  in.hasInput = true;
  in.size0 = size;
  in.scale = scale;
  in.shift = shift;
  // The stored and the fresh extremes differ on purpose of telling them apart: -3 and 5 against -4
  // and 6 show which pair a rule has read.
  in.minY = -3;
  in.maxY = 5;
  in.freshMinY = -4;
  in.freshMaxY = 6;
  in.type = 1;
  return in;
}

struct Bounds {
  double lo, hi;
};

// The preset is passed by value and filled by the rule, so a -100 or 100 in a result can be a
// bound the rule did not set.
Bounds Range(long rule, const RuleInputs& in, Bounds preset = {-100, 100}) {
  ApplyRangeRule(rule, in, &preset.lo, &preset.hi);
  return preset;
}

// With 1000 and 600 samples, rule 103 takes half of the shorter input, 300, while 102 and 104 take
// half of input 0, 500. Rule 106 starts from 0.5 / 0.01 = 50, and 112 runs from the shift 2 to 2 +
// 1000 * 0.01 = 12.
TEST(RangeRules, BoundsFromTheInputs) {
  RuleInputs in = Signal(1000);
  in.size1 = 600;
  const struct {
    long rule;
    double lo, hi;
  } cases[] = {
      {100, -4, 6},  // SIGNAL kind: the record's y range afresh
      {101, 0.01 / 10000, 0.01 * 10000},
      {102, -500, 500},
      {103, -100, 300},
      {104, -100, 500},
      {105, -100, 100},
      {106, -100, 50 * 1.00001},
      {107, -100, 50 * 2.00001},
      {108, -100, 50 * 10.00001},
      {110, -100, 100},
      {111, 0, 999},
      {112, 2, 2 + 1000 * 0.01},
      {99, -100, 100},
      {113, -100, 100},
  };
  for (const auto& c : cases) {
    Bounds b = Range(c.rule, in);
    EXPECT_DOUBLE_EQ(b.lo, c.lo) << c.rule;
    EXPECT_DOUBLE_EQ(b.hi, c.hi) << c.rule;
  }
  in.type = 128;  // not SIGNAL: the slot's extremes
  EXPECT_DOUBLE_EQ(Range(100, in).lo, -3);
  EXPECT_DOUBLE_EQ(Range(100, in).hi, 5);
  in.size1 = 0;  // a single input
  EXPECT_DOUBLE_EQ(Range(103, in).hi, 0);
  // No input: nothing changes.
  EXPECT_DOUBLE_EQ(Range(111, RuleInputs{}).lo, -100);
  // A zero step makes the Nyquist bound infinite.
  EXPECT_TRUE(std::isinf(Range(106, Signal(10, 0.0)).hi));
}

TEST(RangeRules, OctaveBoundAsksForThePaddedLength) {
  // Static, so that the lambda can write to it without a capture.
  static long asked = 0;
  RuleInputs in = Signal(1000);
  in.waveletOctaves = [](long p) -> int16_t {
    asked = p;
    return 7;
  };
  EXPECT_DOUBLE_EQ(Range(109, in).hi, 7);
  // The length is raised to a power of two before the question is put: 1000 becomes 1024, and a
  // single sample becomes 2, not 1.
  EXPECT_EQ(asked, 1024);
  in.size0 = 1;
  Range(109, in);
  EXPECT_EQ(asked, 2);
}

wxString Default(long rule, const RuleInputs& in, const char* preset = "keep") {
  wxString t = preset;
  ApplyDefaultRule(rule, in, &t);
  return t;
}

// Rules 109 and 110 step inside the y range by a thousandth of its width: from -3 to 5 that is
// 0.008, hence -2.992 and 4.992. Rules 113, 119 and 131 lie outside the known numbers and keep the
// preset.
TEST(DefaultRules, TextsFromTheInputs) {
  RuleInputs in = Signal(1000, 0.01, 2);
  in.size1 = 600;
  in.title = "ecg";
  in.unitX = "s";
  in.unitY = "mV";
  in.unitZ = "z";
  in.gridYShift = 1.5;
  in.gridYScale = 0.25;
  const struct {
    long rule;
    const char* text;
  } cases[] = {
      {100, "2"},    {101, "0.01"}, {102, "50"},   {103, "30"},  {104, "100"}, {105, "50"},
      {106, "25"},   {107, "10"},   {108, "1"},    {109, "-2.992"}, {110, "4.992"}, {111, "25"},
      {112, "5"},    {120, "ecg"},  {121, "s"},    {122, "mV"},  {123, "1000"}, {124, "z"},
      {125, "1.5"},  {126, "0.25"}, {128, "0.1"},  {129, "0.002"}, {130, "0.5"}, {113, "keep"},
      {119, "keep"}, {131, "keep"},
  };
  for (const auto& c : cases) EXPECT_EQ(Default(c.rule, in), c.text) << c.rule;
  EXPECT_EQ(Default(104, Signal(15)), "2");
  // A tenth of the size, but no more than 100: 500 samples give 50, and 5000 give 100 instead of
  // 500.
  EXPECT_EQ(Default(104, Signal(500)), "50");
  EXPECT_EQ(Default(104, Signal(5000)), "100");
  // A large size stays an integer text that an integer getter reads back whole.
  EXPECT_EQ(Default(123, Signal(1234567)), "1234567");
  EXPECT_EQ(Default(111, RuleInputs{}), "keep");
}

// The result is a tenth of the sample nearest to zero, 0.5, and neither the 0 nor the -3 wins.
// When all samples are zero the text is 0.25, the step given to Signal.
TEST(DefaultRules, SmallestNonZeroSample) {
  const float samples[] = {0, -3, 0.5f, 2};
  RuleInputs in = Signal(4, 0.25);
  in.data = samples;
  EXPECT_EQ(Default(127, in), "0.05");
  const float zeros[] = {0, 0, 0};
  in.data = zeros;
  in.size0 = 3;
  EXPECT_EQ(Default(127, in), "0.25");
}

// A function with a real parameter in [0, 1], an integer one with rule 111 and
// a boolean without range.
struct Clamp : ::testing::Test {
  Clamp() {
    rec.Id = 2001;
    rec.Name = "Scale";
    rec.ParamCount = 3;
    rec.Params.resize(3);
    // The last five values are Min, Max, RangeRule, Default and DefaultRule. Rule 0 uses the fixed
    // bounds, and -1, as for Flag, means no range at all.
    rec.Params[0] = {TYPE_REAL, "Factor", std::nullopt, {}, 0, 0, 1, 0, "", -1};
    rec.Params[1] = {TYPE_INTEGER, "Index", std::nullopt, {}, 0, -2.75, 2.75, 0, "", -1};
    rec.Params[2] = {TYPE_BOOLEAN, "Flag", std::nullopt, {}, 0, 0, 0, -1, "", -1};
  }
  CTovFuncRecord rec;
  RecordingBridge bridge;
};

TEST_F(Clamp, AdjustsAndReportsOutOfRangeValues) {
  wxString texts[3] = {"1.5", "7", "5"};
  ClampParameterTexts(rec, RuleInputs{}, texts);
  EXPECT_EQ(texts[0], "1");
  EXPECT_EQ(texts[1], "2");  // truncated toward zero
  EXPECT_EQ(texts[2], "5");  // no range: untouched
  EXPECT_EQ(bridge.texts(MessageKind::Error),
            (std::vector<std::string>{
                "In function Scale: The value (Factor) is out of range. Adjusted value from 1.5 to 1.\n",
                "In function Scale: The value (Index) is out of range. Adjusted value from 7 to 2.75.\n"}));
}

// A text is rewritten just when its value lies outside, so -2.75 stays as typed even though the
// parameter is an integer.
TEST_F(Clamp, LeavesValuesOnTheBoundsAlone) {
  wxString texts[3] = {"1", "-2.75", "x"};
  ClampParameterTexts(rec, RuleInputs{}, texts);
  EXPECT_EQ(texts[0], "1");
  EXPECT_EQ(texts[1], "-2.75");
  EXPECT_EQ(bridge.errors(), "");
}

TEST_F(Clamp, NegativeTruncationAndNonNumbers) {
  wxString texts[3] = {"abc", "-7", ""};
  rec.Params[0].Min = 0.5;  // 0 (the reading of "abc") lies below the range
  ClampParameterTexts(rec, RuleInputs{}, texts);
  EXPECT_EQ(texts[0], "0.5");
  // Clamped to -2.75 and then cut toward zero; rounding down would give -3, which is out of range
  // again.
  EXPECT_EQ(texts[1], "-2");
  wxString nan[3] = {"0.7", "nan", ""};
  ClampParameterTexts(rec, RuleInputs{}, nan);
  EXPECT_EQ(nan[1], "0");
}

TEST_F(Clamp, ComputedRangeFromTheInput) {
  rec.Params[1].RangeRule = 111;  // 0 .. Size - 1
  wxString texts[3] = {"0.5", "2000", ""};
  ClampParameterTexts(rec, Signal(1000), texts);
  EXPECT_EQ(texts[1], "999");
  // No input: the record's fixed bounds hold.
  wxString again[3] = {"0.5", "2000", ""};
  ClampParameterTexts(rec, RuleInputs{}, again);
  EXPECT_EQ(again[1], "2");
  // A huge value is written back inside the range of long.
  rec.Params[1].RangeRule = 0;
  rec.Params[1].Max = 1e300;
  // The 1 is raised to 1e299, which no long can hold. Converting such a double directly is
  // undefined in C++, so the text has to stop at the largest long.
  rec.Params[1].Min = 1e299;
  wxString huge[3] = {"0.5", "1", ""};
  ClampParameterTexts(rec, RuleInputs{}, huge);
  EXPECT_EQ(huge[1], wxString::Format("%ld", std::numeric_limits<long>::max()));
}

}  // namespace
