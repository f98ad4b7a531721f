// Recurrence plots, correlation integrals and dimensions, PD2 and false
// nearest neighbours through the nonlinear module.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "modules/nonlinear_fixture.h"
#include "numlib/models/neighbour_search_series.h"

namespace {

using nonlinear_test::RunFunction;
using nonlinear_test::Samples;
using nonlinear_test::Sig;
using nonlinear_test::Sine;

TEST(NonlinearDimensions, RecurrencePlotOfAPeriodicSignalHoldsOnlyMultiplesOfThePeriod) {
  // 1000 samples of period 20, x step 0.5 from 2: the 10 entries of every row
  // are x values of samples one or more whole periods apart.
  auto s = Sig(Sine(1000, 20), 0.5f, 2.0f);
  const auto r = RunFunction(6000, {s.get()}, {"10", "1", "2", "0.1"});
  ASSERT_EQ(r.result, 1) << r.errors;
  ASSERT_NE(r.out, nullptr);
  EXPECT_EQ(r.out->Type, kSigPlot);
  EXPECT_EQ(r.out->Dim, 2);
  EXPECT_EQ(r.out->Shift, 0.0f);
  EXPECT_EQ(r.out->GetTitle(), "Recurrence(a)");
  EXPECT_EQ(r.out->UnitY, "s");
  const std::vector<float> t = Samples(r.out, 1), j = Samples(r.out, 2);
  ASSERT_EQ(t.size(), 10000u);
  ASSERT_EQ(j.size(), 10000u);
  std::set<long> rows;
  for (size_t k = 0; k < t.size(); ++k) {
    const double it = (t[k] - 2.0) / 0.5, ij = (j[k] - 2.0) / 0.5;
    ASSERT_NEAR(it, std::round(it), 1e-3) << k;
    ASSERT_NEAR(ij, std::round(ij), 1e-3) << k;
    EXPECT_EQ(std::lround(it - ij) % 20, 0) << "entry " << k << ": " << it << ", " << ij;
    rows.insert(std::lround(it));
  }
  EXPECT_GT(rows.size(), 900u);
}

TEST(NonlinearDimensions, RecurrencePlotRefusesTooLargeSignals) {
  auto s = Sig(std::vector<float>(327690, 1.0f));
  const auto r = RunFunction(6000, {s.get()});
  EXPECT_EQ(r.result, kRunFailed);
  EXPECT_EQ(r.errors, "Signal too large");
  EXPECT_EQ(r.module->GetOutputCount(), 0);
}

// Ordered pairs of the 2-dimensional delay vectors (i, i+1) of a ramp 0..100
// within K samples of each other: 2 (K N - K (K+1)/2) of N (N-1), N = 100.
// Their Euclidean distance is sqrt(2) |i - j|.
double RampIntegral(int K, double N = 100) { return 2 * (K * N - K * (K + 1) / 2.0) / (N * (N - 1)); }

TEST(NonlinearDimensions, CorrelationIntegralOfARampIsTheCountOfCloseIndexPairs) {
  // Radii of 5.05, 7.12 and 10.05 (the range is 100) hold the pairs up to 3,
  // 5 and 7 samples apart (3.57, 5.04 and 7.11 times sqrt 2).
  auto s = Sig(Ramp(101));
  const auto r = RunFunction(6002, {s.get()}, {"1", "2", "0.0505", "0.1005", "2"});
  ASSERT_EQ(r.result, 1) << r.errors;
  const std::vector<float> c = Samples(r.out);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_NEAR(c[0], std::log10(RampIntegral(3)), 1e-5);
  EXPECT_NEAR(c[1], std::log10(RampIntegral(5)), 1e-5);
  EXPECT_NEAR(c[2], std::log10(RampIntegral(7)), 1e-5);
  EXPECT_EQ(r.out->GetTitle(), "CorrInt(a)");
  EXPECT_EQ(r.out->UnitX, "log(r)");
  EXPECT_EQ(r.out->UnitY, "log(C)");
}

TEST(NonlinearDimensions, RadiiWithoutAnyClosePairAreGapsInTheCorrelationIntegral) {
  // Samples 0, 10, 20, ..., 100: no two vectors are closer than 10 sqrt 2,
  // 0.141 of the range; the radii 0.01 .. 0.2 in 4 steps are 0.01, 0.021,
  // 0.045, 0.095, 0.2.
  auto s = Sig(Ramp(11, 0, 10));
  const auto r = RunFunction(6002, {s.get()}, {"1", "2", "0.01", "0.2", "4"});
  ASSERT_EQ(r.result, 1) << r.errors;
  const std::vector<float> c = Samples(r.out);
  ASSERT_EQ(c.size(), 5u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(c[k], kUndefined) << k;
  EXPECT_NEAR(c[4], std::log10(RampIntegral(1, 10)), 1e-5);
}

TEST(NonlinearDimensions, CorrelationIntegralAxisAndRefusedRadii) {
  auto s = Sig(test_series::henon(2000));
  const auto r = RunFunction(6002, {s.get()}, {"1", "2", "0.03", "0.2", "6"});
  ASSERT_EQ(r.result, 1) << r.errors;
  EXPECT_EQ(r.out->GetSize(), 7);
  EXPECT_NEAR(r.out->Shift, std::log10(0.03), 1e-6);
  EXPECT_NEAR(r.out->Scale, std::log10(0.2 / 0.03) / 6, 1e-6);

  // Equal radii would give an axis of step 0, reversed ones run backwards.
  for (const char* upper : {"0.03", "0.02"}) {
    const auto bad = RunFunction(6002, {s.get()}, {"1", "2", "0.03", upper, "6"});
    EXPECT_EQ(bad.result, kRunFailed) << upper;
    EXPECT_EQ(bad.errors, "The upper radius must be larger than the lower radius.") << upper;
    EXPECT_EQ(bad.module->GetOutputCount(), 0);
  }
}

TEST(NonlinearDimensions, CorrelationDimensionOfTheHenonMapIsNear1point2) {
  auto s = Sig(test_series::henon(5000));
  const auto r = RunFunction(6007, {s.get()}, {"1", "2", "4", "0.005", "0.05"});
  ASSERT_EQ(r.result, 1) << r.errors;
  const std::vector<float> d = Samples(r.out);
  ASSERT_EQ(d.size(), 3u);
  for (float v : d) EXPECT_NEAR(v, 1.2, 0.07);
  EXPECT_EQ(r.out->Shift, 2.0f);
  EXPECT_EQ(r.out->Scale, 1.0f);
  EXPECT_EQ(r.out->GetTitle(), "Corr/Embed(a)");
  EXPECT_EQ(r.out->UnitX, "embed.");
  EXPECT_EQ(r.out->UnitY, "cor.dim.");
}

TEST(NonlinearDimensions, CorrelationDimensionRefusesEqualDimensionsAndRadii) {
  auto s = Sig(test_series::henon(500));
  struct Case {
    std::vector<std::string> params;
    const char* error;
  } cases[] = {
      {{"1", "3", "3", "0.11", "0.13"}, "Check parameters!"},
      {{"1", "5", "3", "0.11", "0.13"}, "Check parameters!"},
      {{"1", "2", "3", "0.13", "0.13"}, "The upper radius must be larger than the lower radius."},
  };
  for (const Case& c : cases) {
    const auto r = RunFunction(6007, {s.get()}, c.params);
    EXPECT_EQ(r.result, kRunFailed);
    // The Error window adds its own "Error : " once.
    EXPECT_EQ(r.errors, c.error);
    EXPECT_EQ(r.module->GetOutputCount(), 0);
  }
}

TEST(NonlinearDimensions, PointwiseCorrelationIntegralOfARamp) {
  // Radius 5.05 (of the range 100): the other vectors up to 3 samples away
  // (Euclidean distance sqrt(2) |i - j|), out of N = 100 vectors.
  auto s = Sig(Ramp(101));
  const auto r = RunFunction(6013, {s.get()}, {"1", "2", "0.0505"});
  ASSERT_EQ(r.result, 1) << r.errors;
  const std::vector<float> c = Samples(r.out);
  ASSERT_EQ(c.size(), 100u);
  EXPECT_NEAR(c[0], 3 / 100.0, 1e-6);
  EXPECT_NEAR(c[50], 6 / 100.0, 1e-6);
  EXPECT_NEAR(c[99], 3 / 100.0, 1e-6);
  EXPECT_EQ(r.out->GetTitle(), "PntCorrInt(a)");
  EXPECT_EQ(r.out->UnitY, "");

  auto tiny = Sig({1, 2, 3});
  const auto bad = RunFunction(6013, {tiny.get()}, {"1", "3", "0.1"});
  EXPECT_EQ(bad.result, kRunFailed);
  EXPECT_EQ(bad.errors, "Signal too short for this embedding dimension and delay.");
}

TEST(NonlinearDimensions, PD2ShowsOneEstimatePerReferencePoint) {
  // 600 samples, dimensions 2..4: 598 vectors, references 0, 100, .. 500.
  auto s = Sig(test_series::henon(600), 0.5f);
  const auto r = RunFunction(6018, {s.get()}, {"2", "4", "1", "100"});
  ASSERT_EQ(r.result, 1) << r.errors;
  EXPECT_EQ(r.out->GetSize(), 6);
  EXPECT_EQ(r.out->Scale, 50.0f);
  EXPECT_EQ(r.out->GetTitle(), "PD2(a)");
  for (float v : Samples(r.out)) EXPECT_NEAR(v, 1.2, 0.5);

  const auto bad = RunFunction(6018, {s.get()}, {"2", "4", "1", "0"});
  EXPECT_EQ(bad.result, kRunFailed);
  EXPECT_EQ(bad.errors, "Check parameters!");
}

TEST(NonlinearDimensions, FalseNeighboursOfTheHenonMapVanishAtDimensionTwo) {
  auto s = Sig(test_series::henon(5000));
  const auto r = RunFunction(6011, {s.get()}, {"1", "5", "10", "2"});
  ASSERT_EQ(r.result, 1) << r.errors;
  const std::vector<float> f = Samples(r.out);
  ASSERT_EQ(f.size(), 5u);
  EXPECT_GT(f[0], 20.0f);
  EXPECT_LT(f[1], 1.0f);
  EXPECT_LT(f[2], 1.0f);
  EXPECT_EQ(r.out->Shift, 1.0f);
  EXPECT_EQ(r.out->Scale, 1.0f);
  EXPECT_EQ(r.out->GetTitle(), "FalseNN(a)");
  EXPECT_EQ(r.out->UnitX, "embed.");
  EXPECT_EQ(r.out->UnitY, "%");
  EXPECT_EQ(r.gauges, std::vector<int>{6011});
}

TEST(NonlinearDimensions, GapsAndUnknownIdsAreRefused) {
  std::vector<float> x = test_series::henon(500);
  x[100] = kUndefined;
  auto s = Sig(x);
  const std::pair<int32_t, const char*> functions[] = {
      {6002, "CorrIntegral"}, {6007, "CorrDimension"}, {6011, "FNN"}, {6013, "PointCorrIntegral"}};
  for (const auto& [id, name] : functions) {
    const auto r = RunFunction(id, {s.get()});
    EXPECT_EQ(r.result, kRunFailed) << id;
    EXPECT_EQ(r.errors, std::string(name) + ": the signal has undefined samples.") << id;
  }
  CTovCModulNonLinear m;
  RecordingBridge bridge;
  EXPECT_EQ(m.Execute(6019), kRunFailed);
  EXPECT_EQ(m.Execute(5999), kRunFailed);
  EXPECT_EQ(bridge.errors(), "");
}

}  // namespace
