// Lyapunov exponents and nonlinear noise reduction through the nonlinear
// module.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "modules/nonlinear_fixture.h"
#include "numlib/models/neighbour_search_series.h"

namespace {

using nonlinear_test::RunFunction;
using nonlinear_test::Samples;
using nonlinear_test::Sig;

// Iterates x -> 4x(1 - x), whose Lyapunov exponent is ln 2 per step. The first 100 values are
// dropped so that the series does not depend on the approach from the start value; the iteration
// stays in double and only the stored samples are rounded to float.
std::vector<float> Logistic4(int n) {
  std::vector<float> v;
  double x = 0.3141;
  for (int i = 0; i < n + 100; ++i) {
    x = 4.0 * x * (1.0 - x);
    if (i >= 100) v.push_back(static_cast<float>(x));
  }
  return v;
}

TEST(NonlinearDynamics, LargestExponentOfTheLogisticMapIsLn2NatsPerXUnit) {
  auto s = Sig(Logistic4(2000));
  const auto r = RunFunction(6003, {s.get()}, {"1", "8", "2"});
  EXPECT_EQ(r.result, 0) << r.errors;
  EXPECT_EQ(r.module->GetOutputCount(), 0);
  ASSERT_EQ(r.message_texts.size(), 1u);
  const std::string& text = r.message_texts[0];
  const std::string head = "Largest Lyapunov exponent (LLE):\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(text.size() - 8), " nats/s\n");
  // stod stops at the unit behind the number, so the rest of the text needs no cutting.
  EXPECT_NEAR(std::stod(text.substr(head.size())), std::log(2.0), 0.05);

  // Per x unit: half the step, twice the exponent; no x unit, no "/".
  auto half = Sig(Logistic4(2000), 0.5f, 0, "a", "");
  const auto h = RunFunction(6003, {half.get()}, {"1", "8", "2"});
  ASSERT_EQ(h.message_texts.size(), 1u);
  EXPECT_EQ(h.message_texts[0].substr(h.message_texts[0].size() - 6), " nats\n");
  EXPECT_NEAR(std::stod(h.message_texts[0].substr(head.size())), 2 * std::log(2.0), 0.1);
}

// The Henon map shrinks areas by the constant factor 0.3 at each step, so its exponents add up to
// ln 0.3 = -1.204 whatever their single values are.
TEST(NonlinearDynamics, HenonSpectrumSumsToLn0point3) {
  auto s = Sig(test_series::henon(3000));
  const auto r = RunFunction(6017, {s.get()}, {"2", "12", "2"});
  EXPECT_EQ(r.result, 0) << r.errors;
  EXPECT_EQ(r.module->GetOutputCount(), 0);
  const std::string key = "Sum of lyapunov exponents: ";
  const size_t at = r.messages.find(key);
  ASSERT_NE(at, std::string::npos) << r.messages;
  EXPECT_NEAR(std::stod(r.messages.substr(at + key.size())), std::log(0.3), 0.05);
  EXPECT_EQ(r.gauges, std::vector<int>{6017});
}

TEST(NonlinearDynamics, MomentaryExponentWindowsAndAxis) {
  // Window 10 is raised to 20; 10 windows over 500 samples are 53 apart.
  auto s = Sig(Logistic4(500), 0.5f, 3.0f);
  // The spacing is (500 - 20) / (10 - 1) = 53.3, cut to 53. The last window then starts at sample
  // 477 and ends at 497, inside the signal.
  const auto r = RunFunction(6004, {s.get()}, {"1", "8", "2", "10", "10"});
  ASSERT_EQ(r.result, 1) << r.errors;
  EXPECT_EQ(r.out->GetSize(), 10);
  EXPECT_FLOAT_EQ(r.out->Scale, 53 * 0.5f);
  // The axis gives the middle of each window: 3 + 20 * 0.5 / 2 = 8 for the first.
  EXPECT_FLOAT_EQ(r.out->Shift, 3.0f + 20 * 0.5f / 2);
  EXPECT_EQ(r.out->GetTitle(), "WLLE(a)");
  EXPECT_EQ(r.out->UnitY, "nats/s");

  // A long window: the exponents of each window are near 2 ln 2 per second.
  const auto wide = RunFunction(6004, {s.get()}, {"1", "8", "2", "200", "3"});
  ASSERT_EQ(wide.result, 1) << wide.errors;
  for (float v : Samples(wide.out)) EXPECT_NEAR(v, 2 * std::log(2.0), 0.2);

  // 100 windows of 60 samples do not fit into 120 samples.
  auto shorter = Sig(Logistic4(120));
  // Only 120 - 60 = 60 start positions are left for 99 steps, less than one sample per step.
  const auto bad = RunFunction(6004, {shorter.get()}, {"1", "8", "2", "60", "100"});
  EXPECT_EQ(bad.result, kRunFailed);
  EXPECT_EQ(bad.errors, "Too many steps or signal too short.");
}

struct NoisyHenon {
  std::vector<float> clean, noisy;
};

// Adds normal noise of 5 % of the standard deviation of the clean series. The seed is fixed, but
// the numbers normal_distribution draws from it may differ between standard libraries, so checks
// need a margin and not exact values.
NoisyHenon MakeNoisyHenon(int n) {
  NoisyHenon h{test_series::henon(n), {}};
  double mean = 0, sq = 0;
  for (float v : h.clean) mean += v, sq += double(v) * v;
  mean /= n;
  const double sd = std::sqrt(sq / n - mean * mean);
  std::mt19937 gen(7);
  std::normal_distribution<double> noise(0.0, 0.05 * sd);
  for (float v : h.clean) h.noisy.push_back(static_cast<float>(v + noise(gen)));
  return h;
}

// The length of a decides the loop: b must be at least as long, and an empty a gives 0 / 0. The
// caller checks the sizes first.
double RmsDistance(const std::vector<float>& a, const std::vector<float>& b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  return std::sqrt(s / static_cast<double>(a.size()));
}

// The unfiltered distance is the yardstick, and each method must bring it below two thirds. ID
// 6009 runs twice, as its last parameter selects between two variants.
TEST(NonlinearDynamics, NoiseReductionsBringANoisyHenonSeriesCloserToTheCleanOne) {
  const NoisyHenon h = MakeNoisyHenon(5000);
  const double before = RmsDistance(h.noisy, h.clean);
  // One signal serves all cases, so a method that wrote into its input would spoil the following
  // ones; the check after the loop covers this.
  auto s = Sig(h.noisy);
  struct Case {
    int32_t id;
    std::vector<std::string> params;
    const char* title;
  } cases[] = {
      {6008, {"1", "3", "0.05"}, "SimpleNR(a)"},
      {6009, {"1", "5", "3", "10", "0.05", "0"}, "SVD-NR(a)"},
      {6009, {"1", "5", "3", "10", "0.05", "1"}, "SVD-NR(a)"},
  };
  for (const Case& c : cases) {
    const auto r = RunFunction(c.id, {s.get()}, c.params);
    ASSERT_EQ(r.result, 1) << c.id << r.errors;
    const std::vector<float> out = Samples(r.out);
    ASSERT_EQ(out.size(), h.clean.size());
    EXPECT_LT(RmsDistance(out, h.clean), before * 2 / 3) << c.title;
    EXPECT_EQ(r.out->GetTitle(), c.title);
  }
  // The input is left as it was.
  EXPECT_EQ(Samples(s.get()), h.noisy);
}

TEST(NonlinearDynamics, AnAbortedRunFailsWithoutAnErrorText) {
  auto s = Sig(test_series::henon(2000));
  // The list mixes functions that give a signal with ones that give text, such as 6003 and 6017;
  // an abort must end both kinds with kRunFailed and no output left behind.
  for (int32_t id : {6008, 6009, 6002, 6007, 6010, 6011, 6003, 6017, 6018}) {
    const auto r = RunFunction(id, {s.get()}, {}, 2);
    EXPECT_EQ(r.result, kRunFailed) << id;
    EXPECT_EQ(r.errors, "") << id;
    EXPECT_EQ(r.module->GetOutputCount(), 0) << id;
  }
}

}  // namespace
