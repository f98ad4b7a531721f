// Transinformation, mutual information and the coupling divergence through
// the nonlinear module.
#include <gtest/gtest.h>

#include <cmath>

#include "modules/nonlinear_fixture.h"
#include "numlib/models/neighbour_search_series.h"

namespace {

using nonlinear_test::RunFunction;
using nonlinear_test::Samples;
using nonlinear_test::Sig;

TEST(NonlinearInformation, MutualInformationFallsFromLagZero) {
  // The step 0.25 and origin 7 differ from the expected Scale 2 and Shift 0, so an output that
  // took its lag axis from the input's time axis would fail.
  auto s = Sig(test_series::henon(3000), 0.25f, 7.0f);
  const auto r = RunFunction(6010, {s.get()}, {"1", "1", "0.05", "8", "2"});
  ASSERT_EQ(r.result, 1) << r.errors;
  const std::vector<float> mi = Samples(r.out);
  ASSERT_EQ(mi.size(), 5u);  // lags 0, 2, 4, 6, 8
  // Each later lag is compared with lag 0 only, so the values may rise and fall among themselves
  // as long as they stay below half of it.
  for (size_t k = 1; k < mi.size(); ++k) EXPECT_LT(mi[k], 0.5f * mi[0]) << k;
  EXPECT_GT(mi[0], 2.0f);
  EXPECT_EQ(r.out->Scale, 2.0f);  // the lag step in samples
  EXPECT_EQ(r.out->Shift, 0.0f);
  EXPECT_EQ(r.out->GetTitle(), "MutualInf(a)");
  EXPECT_EQ(r.out->UnitX, "lag (phi)");
  EXPECT_EQ(r.out->UnitY, "bits");
}

TEST(NonlinearInformation, CrossInformationOfASeriesWithItselfIsItsMutualInformation) {
  const std::vector<float> x = test_series::henon(2000);
  auto a = Sig(x);
  auto b = Sig(x, 1, 0, "b");
  const auto self = RunFunction(6010, {a.get()}, {"1", "2", "0.05", "3", "1"});
  // Both runs take the same parameters, and b repeats the samples of a, so the cross information
  // at each lag has to match the self information. Only the title tells the inputs apart.
  const auto cross = RunFunction(6012, {a.get(), b.get()}, {"1", "2", "0.05", "3", "1"});
  ASSERT_EQ(self.result, 1) << self.errors;
  ASSERT_EQ(cross.result, 1) << cross.errors;
  const std::vector<float> s = Samples(self.out), c = Samples(cross.out);
  ASSERT_EQ(c.size(), 4u);
  // The bound is relative for large values and keeps an absolute floor of 1e-5, so lags with
  // information near zero do not demand an exact match.
  for (size_t k = 0; k < c.size(); ++k) EXPECT_NEAR(c[k], s[k], 1e-4 * std::fabs(s[k]) + 1e-5) << k;
  EXPECT_EQ(cross.out->GetTitle(), "CrossInf(a,b)");
  EXPECT_EQ(cross.out->UnitY, "bits");
}

TEST(NonlinearInformation, MutualInformationLimitsItsLagsToHalfTheSignal) {
  auto s = Sig(test_series::henon(40));
  // The largest lag is limited to 20 and the step to 1 .. 20.
  const auto r = RunFunction(6010, {s.get()}, {"1", "1", "0.1", "100", "5"});
  ASSERT_EQ(r.result, 1) << r.errors;
  EXPECT_EQ(r.out->GetSize(), 5);  // lags 0, 5, 10, 15, 20
}

TEST(NonlinearInformation, TransinformationAxisTitleAndRefusedRadii) {
  const std::vector<float> x = test_series::henon(2000);
  auto a = Sig(x);
  auto b = Sig(x, 1, 0, "b");
  const auto r = RunFunction(6005, {a.get(), b.get()}, {"1", "2", "0", "0.03", "0.15", "6"});
  ASSERT_EQ(r.result, 1) << r.errors;
  const std::vector<float> t = Samples(r.out);
  ASSERT_EQ(t.size(), 7u);
  // With itself the information grows as the radius shrinks.
  for (size_t k = 1; k < t.size(); ++k) EXPECT_LT(t[k], t[k - 1]) << k;
  // The radii are spaced evenly in log10: 6 steps from 0.03 to 0.15 give the 7 values above,
  // starting at about -1.523 with a step of log10(5) / 6, about 0.1165.
  EXPECT_NEAR(r.out->Shift, std::log10(0.03), 1e-6);
  EXPECT_NEAR(r.out->Scale, std::log10(0.15 / 0.03) / 6, 1e-6);
  EXPECT_EQ(r.out->GetTitle(), "Transinf(a,b)");
  EXPECT_EQ(r.out->UnitX, "log(r)");
  EXPECT_EQ(r.out->UnitY, "bits");

  // Equal radii are the limiting case of the rule: the logarithmic step would be zero, so they are
  // refused just as a reversed pair would be.
  const auto bad = RunFunction(6005, {a.get(), b.get()}, {"1", "2", "0", "0.1", "0.1", "6"});
  EXPECT_EQ(bad.result, kRunFailed);
  EXPECT_EQ(bad.errors, "The upper radius must be larger than the lower radius.");
}

TEST(NonlinearInformation, PointwiseMeasuresHaveOneValuePerDelayVectorOfTheShorterInput) {
  auto a = Sig(test_series::henon(1200));
  auto b = Sig(test_series::henon(1000), 1, 0, "b");
  // The two 6014 cases differ only in their sixth parameter, where 0 gives the PCCD title and 1
  // gives PCCC.
  struct Case {
    int32_t id;
    std::vector<std::string> params;
    const char* title;
    const char* unitY;
  } cases[] = {
      {6006, {"2", "3", "0", "0.1"}, "PntTransInf(a,b)", "bits"},
      {6014, {"2", "3", "0", "15", "0.1", "0", "1"}, "PCCD(a,b)", ""},
      {6014, {"2", "3", "0", "15", "0.1", "1", "1"}, "PCCC(a,b)", ""},
  };
  for (const Case& c : cases) {
    const auto r = RunFunction(c.id, {a.get(), b.get()}, c.params);
    ASSERT_EQ(r.result, 1) << c.title << r.errors;
    // With delay 2 and dimension 3 a vector spans (3 - 1) * 2 = 4 samples beyond its first, so the
    // shorter input of 1000 samples yields 996 values and the extra 200 samples of a add none.
    EXPECT_EQ(r.out->GetSize(), 1000 - 2 * 2) << c.title;
    EXPECT_EQ(r.out->GetTitle(), c.title);
    EXPECT_EQ(r.out->UnitY, c.unitY) << c.title;
    // Exactly one progress bar is opened in a run, under the id of the function itself.
    EXPECT_EQ(r.gauges, std::vector<int>{c.id}) << c.title;
  }
  // Four samples less the span of 4 leave no delay vector at all, the longest input that must
  // still be refused with these parameters.
  auto tiny = Sig({1, 2, 3, 4});
  const auto bad = RunFunction(6006, {tiny.get(), tiny.get()}, {"2", "3", "0", "0.1"});
  EXPECT_EQ(bad.result, kRunFailed);
  EXPECT_EQ(bad.errors, "Signal too short for this embedding dimension and delay.");
}

}  // namespace
