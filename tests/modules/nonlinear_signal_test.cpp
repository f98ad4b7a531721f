// Peak-to-peak intervals, the median filter and the Delta test through the
// nonlinear module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "modules/nonlinear_fixture.h"

namespace {

using nonlinear_test::RunFunction;
using nonlinear_test::Samples;
using nonlinear_test::Sig;
using nonlinear_test::Sine;

TEST(NonlinearSignal, PeakIntervalsOfASineAreItsPeriod) {
  // Period 20 samples of 0.1 s: every interval is 2 s.
  auto s = Sig(Sine(400, 20), 0.1f);
  // The last parameter selects the output: 1 gives one value per beat, 0 gives the interval at
  // every sample of the original time axis.
  const auto beats = RunFunction(6001, {s.get()}, {"0.5", "0", "0", "0", "1"});
  ASSERT_EQ(beats.result, 1) << beats.errors;
  const std::vector<float> b = Samples(beats.out);
  // The sine peaks at samples 5, 25 and so on up to 385. That makes 20 peaks with 19 intervals
  // between them, and the series is expected to hold 20 values.
  EXPECT_EQ(b.size(), 20u);
  for (float v : b) EXPECT_NEAR(v, 2.0f, 1e-3);
  // The beat series is numbered by beat, so the 0.1 s step does not carry over. The intervals are
  // times, which is why the y unit is the input's x unit.
  EXPECT_EQ(beats.out->Scale, 1.0f);
  EXPECT_EQ(beats.out->UnitX, "beat");
  EXPECT_EQ(beats.out->UnitY, "s");
  EXPECT_EQ(beats.out->GetTitle(), "Beat2Beat(a)");

  const auto time = RunFunction(6001, {s.get()}, {"0.5", "0", "0", "0", "0"});
  ASSERT_EQ(time.result, 1) << time.errors;
  const std::vector<float> t = Samples(time.out);
  ASSERT_EQ(t.size(), 400u);
  // The first and last 40 samples, two periods at each end, are left out of the value check.
  for (size_t i = 40; i < 360; ++i) EXPECT_NEAR(t[i], 2.0f, 1e-3) << i;
  EXPECT_EQ(time.out->Scale, 0.1f);
  EXPECT_EQ(time.out->UnitY, "s");
  EXPECT_EQ(time.out->GetTitle(), "Peak2Peak(a)");

  // One period holds too few peaks.
  auto one = Sig(Sine(25, 20), 0.1f);
  // The 25 samples reach the peak at sample 5 but end at 24, just before the next one at 25, so
  // there is no interval to measure.
  const auto bad = RunFunction(6001, {one.get()}, {"0.5", "0", "0", "0", "1"});
  EXPECT_EQ(bad.result, kRunFailed);
  EXPECT_NE(bad.errors.find("New signal size too small"), std::string::npos) << bad.errors;
}

// The median of the window clipped symmetrically at both ends, by sorting.
std::vector<float> SortedMedians(const std::vector<float>& x, int L) {
  const int n = static_cast<int>(x.size());
  std::vector<float> y(x.size());
  for (int i = 0; i < n; ++i) {
    // The half-width shrinks near the ends: with L = 3, sample 0 has w = 0 and keeps its own
    // value, sample 1 has w = 1 and a window of three.
    const int w = std::min({i, n - 1 - i, L});
    std::vector<float> win(x.begin() + (i - w), x.begin() + (i + w + 1));
    std::sort(win.begin(), win.end());
    // The window holds 2w + 1 samples, always an odd number, so element w after sorting is the
    // median and no averaging is needed.
    y[static_cast<size_t>(i)] = win[static_cast<size_t>(w)];
  }
  return y;
}

TEST(NonlinearSignal, MedianFilterIsTheRunningMedianOfEveryChannel) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<float> a(300), b(300);
  for (auto& v : a) v = u(gen);
  for (auto& v : b) v = std::round(4 * u(gen));  // many ties
  auto single = Sig(a);
  const auto r = RunFunction(6016, {single.get()}, {"3"});
  ASSERT_EQ(r.result, 1) << r.errors;
  // Exact equality is fair because a median of an odd window is one of the input samples, with no
  // arithmetic that could round differently.
  EXPECT_EQ(Samples(r.out), SortedMedians(a, 3));
  EXPECT_EQ(r.out->GetTitle(), "Median(a)");

  auto multi = MakeSignal({a, b}, 1, 0, "m");
  // The type is set before Validate, so the two channels are validated as a kSigChannel signal.
  multi->Type = kSigChannel;
  multi->Validate();
  const auto m = RunFunction(6016, {multi.get()}, {"5"});
  ASSERT_EQ(m.result, 1) << m.errors;
  ASSERT_EQ(m.out->Dim, 2);
  EXPECT_EQ(Samples(m.out, 1), SortedMedians(a, 5));
  EXPECT_EQ(Samples(m.out, 2), SortedMedians(b, 5));
  EXPECT_EQ(m.out->GetTitle(), "Median(m)");
}

// A reference that is a smooth function of input 3, beside a noise input 2.
struct DeltaInputs {
  std::unique_ptr<CTovSignal> reference, noise, cause;
};

DeltaInputs MakeDeltaInputs(int n) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(0, 1);
  std::vector<float> y(static_cast<size_t>(n)), w(static_cast<size_t>(n)), c(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    c[static_cast<size_t>(i)] = u(gen);
    w[static_cast<size_t>(i)] = u(gen);
    // The sine of 3c rises until c is about 0.52 and then falls, so the dependence is smooth but
    // not monotonic. The noise w never enters y.
    y[static_cast<size_t>(i)] = std::sin(3 * c[static_cast<size_t>(i)]);
  }
  // The noise comes before the cause, so they count as signals 2 and 3 and a greedy ranking has to
  // swap them to pass.
  return {Sig(y, 1, 0, "y"), Sig(w, 1, 0, "w"), Sig(c, 1, 0, "c")};
}

TEST(NonlinearSignal, DeltaTestRanksTheTrueInputFirstAndWritesItsTexts) {
  const DeltaInputs in = MakeDeltaInputs(600);
  const auto r = RunFunction(6015, {in.reference.get(), in.noise.get(), in.cause.get()}, {"1"});
  ASSERT_EQ(r.result, 1) << r.errors;
  // The texts are the heading, one line for each of the two inputs, the total and the noise limit,
  // in that order.
  ASSERT_EQ(r.message_texts.size(), 5u) << r.messages;
  EXPECT_EQ(r.message_texts[0], "Dependability Indices from Delta-Test:\nSignal  1: Reference Signal\n");
  // The greedy order puts signal 3 (the cause) first.
  EXPECT_EQ(r.message_texts[1].substr(0, 11), "Signal  3: ");
  EXPECT_EQ(r.message_texts[2].substr(0, 11), "Signal  2: ");
  const std::vector<float> d = Samples(r.out);
  ASSERT_EQ(d.size(), 2u);
  // The output samples follow the ranking, not the input order: d[0] belongs to signal 3 here,
  // which the text comparison below relies on.
  EXPECT_GT(d[0], d[1]);
  char line[64];
  std::snprintf(line, sizeof line, "Signal  3: %1.5f\n", static_cast<double>(d[0]));
  EXPECT_EQ(r.message_texts[1], line);
  // The sum is formed in double from the float samples before it is rounded to five significant
  // digits, so the expected text depends on this cast.
  std::snprintf(line, sizeof line, "Total dependability: %1.5g", static_cast<double>(d[0]) + d[1]);
  EXPECT_EQ(r.message_texts[3], line);
  EXPECT_EQ(r.message_texts[4].rfind("Upper (Gauss) noise limit of reference signal: ", 0), 0u) << r.message_texts[4];
  EXPECT_EQ(r.out->Scale, 1.0f);
  // With a scale of 1 the x axis runs 1, 2, so positions count from one.
  EXPECT_EQ(r.out->Shift, 1.0f);
  EXPECT_EQ(r.out->GetTitle(), "DeltaTest(y)");
  EXPECT_EQ(r.out->UnitX, "channel");
  EXPECT_EQ(r.out->UnitY, "Depend.Index");

  // The standard order numbers the signals as given.
  const auto standard = RunFunction(6015, {in.reference.get(), in.noise.get(), in.cause.get()}, {"0"});
  ASSERT_EQ(standard.result, 1) << standard.errors;
  ASSERT_EQ(standard.message_texts.size(), 5u);
  EXPECT_EQ(standard.message_texts[1].substr(0, 11), "Signal  2: ");
  EXPECT_EQ(standard.message_texts[2].substr(0, 11), "Signal  3: ");

  // A reference without any other input has nothing to be ranked, so the run fails and must leave
  // no output behind.
  const auto alone = RunFunction(6015, {in.reference.get()}, {"0"});
  EXPECT_EQ(alone.result, kRunFailed);
  EXPECT_EQ(alone.errors, "Delta-Test needs at least two input signals!");
  EXPECT_EQ(alone.module->GetOutputCount(), 0);
}

}  // namespace
