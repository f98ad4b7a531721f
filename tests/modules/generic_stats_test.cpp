/*
 * Runs the histogram, central moment and signal information methods of the generic module on small
 * signals and compares them with values that can be worked out by hand. A test builds a signal,
 * hands it with its text parameters to RunGeneric, and then reads either the output signal or the
 * text collected by a RecordingBridge. Where text is checked, the bridge is created before the
 * run. Histograms give a signal and result 1, while the moment and information methods give text
 * and result 0.
 */
#include <gtest/gtest.h>

#include "generic_direct_fixture.h"
#include "recording_bridge.h"

namespace {

// A short name keeps the gaps readable inside the sample lists.
constexpr float U = kUndefined;

TEST(GenericHistogram, CountsBinsWithTheMaximumInTheLastOne) {
  RecordingBridge bridge;
  // Width 0.25: 0 | 0.25, 0.3 | 0.5 | 0.75, 1, 1 (the maximum joins the last bin); the gap is no value.
  auto s = GSig({{0, 0.25f, 0.5f, 0.75f, 1, 1, 0.3f, U}}, kSigSignal, 1, 0, "t", "s", "mV");
  GenericRun r = RunGeneric(1004, {s.get()}, {"4"});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  ASSERT_EQ(r.valid, 1);
  EXPECT_EQ(r.Channel(), (std::vector<float>{1, 2, 1, 3}));
  // The axis of the histogram points at bin centres: the first bin runs from 0 to 0.25, so the
  // shift is 0.125 and the step is the bin width.
  EXPECT_FLOAT_EQ(r.out->Shift, 0.125f);
  EXPECT_FLOAT_EQ(r.out->Scale, 0.25f);
  EXPECT_STREQ(r.out->Title, "Histogram(t)");
  // The sample values become the x axis, so their unit mV moves there from y.
  EXPECT_EQ(r.out->UnitX, "mV");
  EXPECT_EQ(r.out->UnitY, "");
}

TEST(GenericHistogram, TenBinsOfTheUnitInterval) {
  std::vector<float> v;
  for (int i = 0; i <= 100; ++i) v.push_back(static_cast<float>(i) / 100);
  auto s = GSig({v});
  GenericRun r = RunGeneric(1004, {s.get()}, {"10"});
  ASSERT_EQ(r.valid, 1);
  EXPECT_FLOAT_EQ(r.out->Shift, 0.05f);
  EXPECT_FLOAT_EQ(r.out->Scale, 0.1f);
  const std::vector<float> counts = r.Channel();
  ASSERT_EQ(counts.size(), 10u);
  float total = 0;
  for (float c : counts) total += c;
  // All 101 samples must be counted, whichever side of a bin border they fall on.
  EXPECT_EQ(total, 101);
  // Rounding may put 0.9 into the bin before, so this bin holds 10 or 11 samples; an exact count
  // would depend on the last bit of a float.
  EXPECT_GE(counts[9], 10);  // 0.9 .. 1.0 with the sample 1.0
}

// Equal minimum and maximum would give bins of width 0.
TEST(GenericHistogram, ConstantSignalIsRefused) {
  RecordingBridge bridge;
  auto s = GSig({{2, 2, 2}});
  GenericRun r = RunGeneric(1004, {s.get()}, {"5"});
  EXPECT_EQ(r.result, kRunFailed);
  EXPECT_EQ(bridge.errors(), "Histogram calculation impossible (signal is constant).");
}

TEST(GenericCentralMoment, AbsoluteMomentsOfAnySignedOrder) {
  struct Case {
    const char* order;
    const char* text;
  };
  // 1, 2, 3, 4: deviations 1.5, 0.5, 0.5, 1.5 from the mean 2.5.
  const Case cases[] = {
      {"1", "Central moment of order 1 of signal <t>: 1\n\n"},
      {"2", "Central moment of order 2 of signal <t>: 1.25\n\n"},
      {"3", "Central moment of order 3 of signal <t>: 1.75\n\n"},  // absolute: not 0 for a symmetric signal
      {"4", "Central moment of order 4 of signal <t>: 2.5625\n\n"},
  };
  auto s = GSig({{1, 2, 3, 4}});
  for (const Case& c : cases) {
    RecordingBridge bridge;
    GenericRun r = RunGeneric(1007, {s.get()}, {c.order, "1"});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(bridge.messages(), c.text);
    EXPECT_EQ(r.module->GetOutputCount(), 0);
  }
}

TEST(GenericInfo, SingleChannelTextByHand) {
  RecordingBridge bridge;
  // x = 10, 12, 14, 16: the line through (x, y) has slope 0.5 and offset -4.
  auto s = GSig({{1, 2, 3, 4}}, kSigSignal, 2, 10);
  GenericRun r = RunGeneric(1001, {s.get()}, {"0"});
  EXPECT_EQ(r.result, 0);
  // The variance divides by n - 1, 5 / 3 = 1.66667, but the kurtosis divides by n: 10.25 / 4 /
  // 1.66667^2 - 3 = -2.0775. The centre of mass weights x with y, 140 / 10 = 14. The integral is
  // the plain sum times the step, 10 * 2 = 20, not the trapezoid value 15.
  EXPECT_EQ(bridge.messages(),
            "Signal Information\n\nStatistics of signal <t>: \nNumber of data points: 4\nSample distance: 2s\n"
            "Min. Value 1V at 10s , and Max. Value 4V at 16s\n"
            "Mean: 2.5V  Median: 2.5V\n"
            "Standard Dev.: 1.29099V  Mean Abs. Dev.: 1V\n"
            "Variance: 1.66667V^2  Skewness: 0  Kurtosis: -2.0775\n"
            "Center of Mass: 14s\n"
            "Integral: 20Vs   Absolute Integral: 20Vs\n"
            "Linear Regression:  y-offset: -4V  slope: 0.5Vs\n\n");
}

TEST(GenericInfo, EdgeValuesOfTheText) {
  struct Case {
    std::vector<float> samples;
    const char* piece;
  };
  // 3.40282e+38 is the largest float; it is shown where the formula would divide by 0. An even
  // count takes the mean of the two middle values as median, as 2 and 3 give 2.5.
  const Case cases[] = {
      {{-1, 1}, "Center of Mass: 3.40282e+38s"},           // the samples sum to 0
      {{5, 5, 5}, "Skewness: 3.40282e+38  Kurtosis: 3.40282e+38"},  // no spread
      {{3, 1, 2}, "Median: 2V"},
      {{4, 1, 3, 2}, "Median: 2.5V"},
      {{2, U, 4}, "Mean: 3V"},  // the gap carries no value
      {{7, 1, 1, 7}, "Min. Value 1V at 1s , and Max. Value 7V at 0s"},  // first occurrences
  };
  for (const Case& c : cases) {
    RecordingBridge bridge;
    auto s = GSig({c.samples});
    EXPECT_EQ(RunGeneric(1001, {s.get()}, {"1"}).result, 0);
    EXPECT_NE(bridge.messages().find(c.piece), std::string::npos) << c.piece << "\n" << bridge.messages();
  }
}

TEST(GenericInfo, ComplexSignalText) {
  RecordingBridge bridge;
  // The first channel holds the real parts, the second the imaginary parts: 1 + 2i and 3 + 4i. The
  // centre of mass uses the magnitudes as weights: 0.5 * 5 / (2.23607 + 5) = 0.345492.
  auto s = GSig({{1, 3}, {2, 4}}, kSigComplex, 0.5f);
  EXPECT_EQ(RunGeneric(1001, {s.get()}, {"0"}).result, 0);
  // Mean 2 + 3i, |z - mean| = sqrt 2 each: s = sqrt(4 / 1) = 2; |z| = sqrt 5, 5.
  EXPECT_EQ(bridge.messages(),
            "Signal Information\n\nStatistics of signal <t>:  (Complex Signal)\nNumber of data points: 2\n"
            "Sample distance: 0.5s\nMean: (2, 3)V\nStandard Dev.: 2V   Mean Abs. Dev.: 1.41421V\n"
            "Variance: 4V^2\nCenter of Mass: 0.345492s\nIntegral: (2, 3)Vs   Absolute Integral: 3.61803Vs\n\n");
}

TEST(GenericInfo, GridText) {
  RecordingBridge bridge;
  CTovSignal s;
  // Alloc takes the columns first, while the cells are addressed row first.
  float** rows = s.Grid.Alloc(3, 2);
  ASSERT_NE(rows, nullptr);
  // Minimum and maximum lie in different rows, so a scan of one row alone would miss one of them.
  const float cells[2][3] = {{1, -2, 3}, {4, 5, 0.5f}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) rows[r][c] = cells[r][c];
  s.Type = kSigGrid;
  s.Dim = 3;
  s.Scale = 0.5f;
  s.Shift = 1;
  s.Grid.yshift = 10;
  s.Grid.yscale = 2;
  s.UnitX = "s";
  s.UnitY = "Hz";
  s.UnitZ = "dB";
  s.SetTitle("g", 0);
  GenericRun r = RunGeneric(1001, {&s}, {"0"});
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(bridge.messages(),
            "Signal Information\n\nStatistics of signal <g>: \nNumber of data points x: 3\n"
            "Shift x: 1 and sample distance x: 0.5s\nNumber of data points y: 2\n"
            "Shift y: 10 and sample distance y: 2Hz\nMin. Value z : -2dB\nMax. Value z: 5dB\n");
}

TEST(GenericInfo, TooFewSamplesWriteNothing) {
  RecordingBridge bridge;
  // The variance divides by n - 1, which is 0 for a single sample.
  auto s = GSig({{1}});
  EXPECT_EQ(RunGeneric(1001, {s.get()}, {"0"}).result, kRunFailed);
  EXPECT_EQ(bridge.messages(), "");
  EXPECT_EQ(bridge.errors(), "");
}

}  // namespace
