// Signal editing of the generic module: hand-computed cases through the
// module, the error texts, and gaps (undefined samples) kept through editing.
#include <functional>

#include "generic_fixture.h"
#include "recording_bridge.h"

using namespace generic_test;

namespace {

// Holds one run with its whole expected result. The input is a function that makes the signal,
// because a unique_ptr cannot be copied out of the braced list that fills the vector of cases. The
// outer size of expected is also the expected channel count. The kind and the tolerance come last
// with defaults, so that a row for a plain signal can leave them out.
struct EditCase {
  const char* what;
  int32_t id;
  std::function<std::unique_ptr<CTovSignal>()> input;
  std::vector<const char*> params;
  std::vector<std::vector<float>> expected;  // channels
  float shift;
  const char* title;
  int32_t kind = kSigSignal;
  float tolerance = 1e-5f;
};

// x = 1 + 0.5 i.
std::unique_ptr<CTovSignal> Peaks() { return Sig({{0, 1, 3, 7, 4, 2, 0, 5, 0}}, kSigSignal, "a", 0.5f, 1); }

}  // namespace

TEST(GenericEditing, HandComputedCases) {
  const float twoPi = 6.2831853f;
  const std::vector<EditCase> cases = {
      {"Clip with swapped bounds",
       1008,
       [] {
         return Sig({{-3, -1, 0, 2, 5}});
       },
       {"4", "-2"},
       {{-2, -1, 0, 2, 4}},
       0,
       "Clip(a)"},
      {"Clip keeps a gap",
       1008,
       [] {
         // 1 is raised to 1.5 and 3 lowered to 2, while the undefined sample is not pulled to
         // either bound.
         return Sig({{1, U, 3}});
       },
       {"1.5", "2"},
       {{1.5f, U, 2}},
       0,
       "Clip(a)"},
      {"Clip by the default bounds",
       1008,
       [] { return Sig({Ramp(11)}); },
       {},
       {{0.01f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9.99f}},
       0,
       "Clip(a)"},
      {"CutPeak relative", 1022, Peaks, {"2", "0", "30"}, {{3, 7, 4}}, 2, "CutPeak(a)"},
      {"CutPeak absolute", 1022, Peaks, {"2", "1", "3.5"}, {{7, 4}}, 2.5f, "CutPeak(a)"},
      {"CutPeak from before the origin", 1022, Peaks, {"-5", "0", "30"}, {{3, 7, 4}}, 2, "CutPeak(a)"},
      {"CutPeak of a single sample", 1022, Peaks, {"4", "0", "30"}, {{5}}, 4.5f, "CutPeak(a)"},
      {"CutPeak climbing left",
       1022,
       [] {
         // The start x = 3 has the value 1, and the climb goes left to the peak 5 at x = 1. The
         // level is 30 % of 5 = 1.5, so 5 and 3 stay and the result begins at x = 1.
         return Sig({{0, 5, 3, 1, 0}});
       },
       {"3", "0", "30"},
       {{5, 3}},
       1,
       "CutPeak(a)"},
      {"CutPeak to the signal's end",
       1022,
       [] {
         // The peak is the last sample, 6, so the cut has no falling side to find. The level 1.8
         // drops the 0 and keeps the 2.
         return Sig({{0, 2, 4, 6}});
       },
       {"3", "0", "30"},
       {{2, 4, 6}},
       1,
       "CutPeak(a)"},
      {"Mirror",
       1009,
       [] {
         // The samples swap ends but the origin stays at 2, so the x axis itself is not reversed.
         return Sig({{1, 2, 3}}, kSigSignal, "a", 0.5f, 2);
       },
       {},
       {{3, 2, 1}},
       2,
       "Mirror(a)"},
      {"RemoveDC",
       1002,
       [] {
         return Sig({{1, 2, 3, 6}});
       },
       {},
       {{-2, -1, 0, 3}},
       0,
       "RemoveDC(a)"},
      {"RemoveDC over the defined samples",
       1002,
       [] {
         // The mean is (1 + 3) / 2 = 2: the gap counts neither in the sum nor in the number of
         // samples.
         return Sig({{1, U, 3}});
       },
       {},
       {{-1, U, 1}},
       0,
       "RemoveDC(a)"},
      {"RemoveDC channel by channel",
       1002,
       [] {
         // The means are 2 and 15. One mean over both channels, 8.5, would give other values.
         return Sig({{1, 3}, {10, 20}}, kSigChannel);
       },
       {},
       {{-1, 1}, {-5, 5}},
       0,
       "RemoveDC(a)",
       kSigChannel},
      // y = 3 + 2x on x = 1000 + 0.5 i: the residual is float rounding of y (about 2000).
      {"RemoveTrend of a line far from 0",
       1003,
       [] {
         std::vector<float> y;
         // Neighbouring floats near 2000 lie about 1.2e-4 apart, so this row needs the wider
         // tolerance of 2e-4 in place of the default 1e-5.
         for (int i = 0; i < 8; ++i) y.push_back(3 + 2 * (1000 + 0.5f * static_cast<float>(i)));
         return Sig({y}, kSigSignal, "a", 0.5f, 1000);
       },
       {},
       {{0, 0, 0, 0, 0, 0, 0, 0}},
       1000,
       "LinCompens(a)",
       kSigSignal,
       2e-4f},
      // The line through (0,0), (1,1), (2,0) is y = 1/3.
      {"RemoveTrend by hand",
       1003,
       [] {
         return Sig({{0, 1, 0}});
       },
       {},
       {{-1.f / 3, 2.f / 3, -1.f / 3}},
       0,
       "LinCompens(a)"},
      {"RemoveTrend of one sample", 1003, [] { return Sig({{5}}); }, {}, {{5}}, 0, "LinCompens(a)"},
      {"RemoveTrend fits the defined samples",
       1003,
       [] {
         // The defined points (0,0), (2,2), (3,3) lie on y = x. They do so only if the gap still
         // takes up its x position; closing it up would bend the line and leave residuals.
         return Sig({{0, U, 2, 3}});
       },
       {},
       {{0, U, 0, 0}},
       0,
       "LinCompens(a)"},
      {"RemoveTrend of a complex signal per part",
       1003,
       [] {
         // The first part is a line and vanishes, the second has the residuals of the case by
         // hand. A fit shared by both parts could not give this.
         return Sig({{0, 1, 2}, {0, 1, 0}}, kSigComplex);
       },
       {},
       {{0, 0, 0}, {-1.f / 3, 2.f / 3, -1.f / 3}},
       0,
       "LinCompens(a)",
       kSigComplex},
      {"Wrap",
       1013,
       [] {
         // Without parameters the results lie between 0 and 2 pi: 7 becomes about 0.717 and -1
         // about 5.283.
         return Sig({{0, 7, -1, U}});
       },
       {},
       {{0, 7 - twoPi, -1 + twoPi, U}},
       0,
       "Wrap(a)"},
      {"Unwrap across a gap",
       1014,
       [] {
         // The step is measured from the last defined sample: -3 - 3 = -6 lies below -pi, so 2 pi
         // is added and -3 becomes about 3.283.
         return Sig({{3, U, -3}});
       },
       {"-3.14159265", "3.14159265"},
       {{3, U, -3 + twoPi}},
       0,
       "Unwrap(a)"},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    auto input = c.input();
    Outcome r = RunGeneric(c.id, {input.get()}, c.params);
    // A failed ASSERT leaves the whole test, so the rows after it do not run. It is used where the
    // checks below would read a missing output or channel.
    ASSERT_EQ(r.result, 1) << c.what << ": " << bridge.errors();
    ASSERT_NE(r.out, nullptr) << c.what;
    EXPECT_EQ(r.out->Type, c.kind) << c.what;
    ASSERT_EQ(r.out->Dim, static_cast<int16_t>(c.expected.size())) << c.what;
    for (size_t k = 0; k < c.expected.size(); ++k)
      ExpectSamples(ChannelOf(r.out, static_cast<int16_t>(k + 1)), c.expected[k], c.what, c.tolerance);
    EXPECT_FLOAT_EQ(r.out->Shift, c.shift) << c.what;
    // Compared with the input and not with a table value: none of these edits may change the step,
    // even where CutPeak moves the origin.
    EXPECT_FLOAT_EQ(r.out->Scale, input->Scale) << c.what;
    EXPECT_EQ(r.out->UnitY, "V") << c.what;
    EXPECT_STREQ(r.out->Title, c.title) << c.what;
    EXPECT_EQ(bridge.errors(), "") << c.what;
  }
}

TEST(GenericEditing, FailuresGiveTheirTextAndNoOutput) {
  struct Failure {
    const char* what;
    int32_t id;
    std::vector<std::vector<float>> samples;
    std::vector<const char*> params;
    std::string error;
  };
  // The level is absolute when the second parameter is 1 and a percentage of the peak when it is
  // 0. So 100 % of a peak of 1 is a level of 1, which leaves nothing above it: that run fails too,
  // but without a text.
  const std::vector<Failure> cases = {
      {"peak beyond the end", 1022, {{0, 1, 0}}, {"10", "0", "30"}, "Parameter exceeds signal size!"},
      {"level above the peak", 1022, {{0, 1, 0}}, {"1", "1", "2"}, "Threshold mustn't be greater than maximum!"},
      {"level equal to the peak", 1022, {{0, 1, 0}}, {"1", "0", "100"}, ""},
      {"empty wrap interval", 1013, {{0, 1}}, {"1", "1"}, "Error: Invalid interval for wrapping.\n"},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    auto input = Sig(c.samples);
    Outcome r = RunGeneric(c.id, {input.get()}, c.params);
    EXPECT_EQ(r.result, kRunFailed) << c.what;
    EXPECT_TRUE(r.outputs.empty()) << c.what;
    EXPECT_EQ(bridge.errors(), c.error) << c.what;
  }
}

TEST(GenericEditing, AppendJoinsEqualStepsOnly) {
  RecordingBridge bridge;
  auto a = Sig({{1, 2}}, kSigSignal, "A", 0.1f, 3);
  // The origin 50 does not fit the end of A on purpose: the joined signal takes its origin from A,
  // and B's is ignored.
  auto b = Sig({{3}}, kSigSignal, "B", 0.1f, 50);
  Outcome r = RunGeneric(1010, {a.get(), b.get()});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  EXPECT_EQ(ChannelOf(r.out, 1), (std::vector<float>{1, 2, 3}));
  EXPECT_FLOAT_EQ(r.out->Shift, 3);
  EXPECT_FLOAT_EQ(r.out->Scale, 0.1f);
  EXPECT_STREQ(r.out->Title, "Append(A,B)");

  // Steps that differ in the last bit are different steps.
  auto c = Sig({{3}}, kSigSignal, "C", std::nextafter(0.1f, 1.0f), 0);
  Outcome refused = RunGeneric(1010, {a.get(), c.get()});
  EXPECT_EQ(refused.result, kRunFailed);
  EXPECT_TRUE(refused.outputs.empty());
  EXPECT_EQ(bridge.errors(), "Can't append signals with different scales!");
}

TEST(GenericEditing, ApplyWindowUsesTheModulesWindowAndKeepsGaps) {
  RecordingBridge bridge;
  auto x = Sig({{2, U, 4, 5}});
  CTovFuncOptions boxcar;
  boxcar.WindowType = 2;
  Outcome r = RunGeneric(1015, {x.get()}, {}, boxcar);
  ASSERT_EQ(r.result, 1) << bridge.errors();
  ExpectSamples(ChannelOf(r.out, 1), {2, U, 4, 5}, "boxcar");
  EXPECT_STREQ(r.out->Title, "Window(a)");

  // Bartlett (0) of 5 points is a triangle: its ends weigh less than its middle.
  CTovFuncOptions bartlett;
  bartlett.WindowType = 0;
  // With ones as input the output is the window itself, so its symmetry and its rise to the middle
  // can be read off directly.
  auto ones = Sig({{1, 1, 1, 1, 1}});
  Outcome t = RunGeneric(1015, {ones.get()}, {}, bartlett);
  ASSERT_EQ(t.result, 1) << bridge.errors();
  const std::vector<float> w = ChannelOf(t.out, 1);
  EXPECT_FLOAT_EQ(w[0], w[4]);
  EXPECT_FLOAT_EQ(w[1], w[3]);
  EXPECT_LT(w[0], w[1]);
  EXPECT_LT(w[1], w[2]);
}
