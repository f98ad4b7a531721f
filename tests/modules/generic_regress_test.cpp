/*
 * Runs the regression, principal component, Box-Cox, scaling and BDS functions by id on small
 * signals whose results can be worked out by hand, or on seeded noise whose exponents are known
 * from theory. A test builds its input with GSig, calls RunGeneric and reads the output signal;
 * the regressions also hand back numbers through Return and text through the RecordingBridge. The
 * signals stay owned by the test, which passes raw pointers, so they must live until the run is
 * over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "generic_direct_fixture.h"
#include "numlib/sp/noise.h"
#include "recording_bridge.h"

namespace {

// The tolerance is absolute. A size mismatch ends only this helper, not the calling test, but it
// keeps the loop from reading past the shorter vector.
void ExpectNear(const std::vector<float>& got, const std::vector<double>& want, double tol, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " sample " << i;
}

// Reseeds on every call, so the same n and seed give the same series, and whatever draws next
// continues from this state.
std::vector<float> WhiteNoise(int n, unsigned seed) {
  seed_random(seed);
  std::vector<float> v(static_cast<size_t>(n));
  for (float& x : v) x = static_cast<float>(gauss_random(0, 1));
  return v;
}

TEST(GenericRegression, LinearRegressionInXUnitsWithTextbookErrors) {
  RecordingBridge bridge;
  // Over the index: b = 0.9, a = 0.9, RSS = 0.7, s^2 = 0.35, r = 4.5 / sqrt(5 * 4.75).
  // Over x = 10 + 2 i: slope 0.45, offset 0.9 - 4.5 = -3.6, sigma b = sqrt(0.07) / 2,
  // sigma a = sqrt(0.35 (1/4 + 13^2 / 20)).
  auto s = GSig({{1, 2, 2, 4}}, kSigSignal, 2, 10);
  GenericRun r = RunGeneric(1500, {s.get()});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  ASSERT_EQ(r.valid, 1);
  // The fitted line is the same in either coordinate: at x = 10 it gives -3.6 + 0.45 * 10 = 0.9,
  // the index result at i = 0.
  ExpectNear(r.Channel(), {0.9, 1.8, 2.7, 3.6}, 1e-6, "line");
  EXPECT_STREQ(r.out->Title, "LinRegress(t)");
  EXPECT_EQ(bridge.messages(),
            "Fitting to linear function y= a+bx\na = -3.6 \nb = 0.45\n"
            "correlation coefficient r: 0.9234\nsigma a: 1.745\nsigma b: 0.1323\n\n");
  ASSERT_EQ(r.module->ReturnCount, 2);
  // Return(0) is the offset and Return(1) the slope, both in x units. They are compared to 1e-12,
  // far finer than the four digits printed in the message.
  EXPECT_NEAR(r.Return(0), -3.6, 1e-12);
  EXPECT_NEAR(r.Return(1), 0.45, 1e-12);
}

// The x values are 10, 12 and 14, so the slope is 2 / 2 = 1 and the offset 1 - 10 = -9. Fitting
// over the index would give 2 and 1 instead.
TEST(GenericRegression, LineThroughOddSamplesMeetsTheYAxisAtMinusNine) {
  auto s = GSig({{1, 3, 5}}, kSigSignal, 2, 10);
  GenericRun r = RunGeneric(1500, {s.get()});
  ASSERT_EQ(r.valid, 1);
  ExpectNear(r.Channel(), {1, 3, 5}, 1e-6, "line");
  EXPECT_NEAR(r.Return(0), -9, 1e-12);
  EXPECT_NEAR(r.Return(1), 1, 1e-12);
}

TEST(GenericRegression, ExponentialAndPowerLawsRecoverTheirParameters) {
  struct Case {
    const char* what;
    long id;
    double sign, A, b;
    float step, shift;
    const char* title;
  };
  const Case cases[] = {
      {"exp", 1501, 1, 3, 0.5, 2, 1, "ExpRegress(t)"},
      {"negative exp", 1501, -1, -3, 0.5, 2, 1, "ExpRegress(t)"},
      {"power", 1502, 1, 2, 1.5, 1, 1, "PowerRegress(t)"},
  };
  for (const Case& c : cases) {
    std::vector<float> y;
    std::vector<double> want;
    for (int i = 0; i < 6; ++i) {
      // The shift of 1 keeps x above zero, which the power law needs for its logarithm. In the
      // power case x runs from 1 to 6, and x = 4 gives 2 * 4^1.5 = 16.
      const double x = c.shift + c.step * i;
      want.push_back(c.A * (c.id == 1501 ? std::exp(c.b * x) : std::pow(x, c.b)));
      y.push_back(static_cast<float>(want.back()));
    }
    RecordingBridge bridge;
    auto s = GSig({y}, kSigSignal, c.step, c.shift);
    GenericRun r = RunGeneric(c.id, {s.get()});
    ASSERT_EQ(r.valid, 1) << c.what << bridge.errors();
    EXPECT_STREQ(r.out->Title, c.title);
    // The factor is compared relative to its size, since the samples were rounded to float before
    // the fit. The negative case must return -3 with its sign, although the logarithm of a
    // negative sample does not exist.
    EXPECT_NEAR(r.Return(0), c.A, 1e-5 * std::fabs(c.A)) << c.what;
    EXPECT_NEAR(r.Return(1), c.b, 1e-6) << c.what;
    const std::vector<float> fit = r.Channel();
    for (size_t i = 0; i < fit.size(); ++i) EXPECT_NEAR(fit[i], want[i], 1e-5 * std::fabs(want[i])) << c.what;
  }
}

// An exponential fit refuses a zero and a change of sign, while samples that are all negative pass
// in the test above. The first log-log case fails through x alone, because shift 0 puts the first
// sample at x = 0; the second has valid x and fails through y = -2.
TEST(GenericRegression, RefusalsOfTheLogarithmicRegressions) {
  struct Case {
    long id;
    std::vector<float> y;
    float shift;
    const char* error;
  };
  const Case cases[] = {
      {1501, {1, 0, 2}, 0, "Invalid signal for exponential regression.\n"},
      {1501, {1, -1, 2}, 0, "Invalid signal for exponential regression.\n"},
      {1502, {1, 2, 3}, 0, "Invalid signal for log-log regression. X and Y values must be > 0.\n"},
      {1502, {1, -2, 3}, 1, "Invalid signal for log-log regression. X and Y values must be > 0.\n"},
      {1500, {5}, 0, "Regression needs at least two distinct x values.\n"},
  };
  for (const Case& c : cases) {
    RecordingBridge bridge;
    auto s = GSig({c.y}, kSigSignal, 1, c.shift);
    GenericRun r = RunGeneric(c.id, {s.get()});
    EXPECT_EQ(r.result, kRunFailed) << c.error;
    // A refused fit must leave no return values behind, so a caller cannot take stale numbers for
    // a result.
    EXPECT_EQ(r.module->ReturnCount, 0) << c.error;
    EXPECT_EQ(bridge.errors(), c.error);
  }
}

TEST(GenericRegression, MultipleRegressionOfAnExactDesignLeavesNoResidual) {
  RecordingBridge bridge;
  const std::vector<float> x1 = {1, 2, 3, 4, 5}, x2 = {1, 0, 2, 1, 3};
  std::vector<float> y;
  // An exact plane: the first sample is 2 * 1 - 1 + 3 = 4, the second 2 * 2 - 0 + 3 = 7. With no
  // noise added, the residual is zero up to rounding.
  for (size_t i = 0; i < x1.size(); ++i) y.push_back(2 * x1[i] - x2[i] + 3);
  auto regressors = GSig({x1, x2}, kSigChannel);
  auto regressand = GSig({y});
  // The order of the inputs matters: first the signal with one regressor per channel, then the
  // regressand, which must have as many samples as the regressors.
  GenericRun r = RunGeneric(1503, {regressors.get(), regressand.get()});
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  EXPECT_EQ(r.out->Type, kSigSignal);
  EXPECT_STREQ(r.out->Title, "MRegResidual(t)");
  ExpectNear(r.Channel(), {0, 0, 0, 0, 0}, 1e-5, "residual");
  for (const char* line : {"a_1 = 2.000000\n", "a_2 = -1.000000\n", "b = 3.000000\n"})
    EXPECT_NE(bridge.messages().find(line), std::string::npos) << line;

  auto shortY = GSig({{1, 2, 3}});
  GenericRun refused = RunGeneric(1503, {regressors.get(), shortY.get()});
  EXPECT_EQ(refused.result, kRunFailed);
}

TEST(GenericComponents, PrincipalComponentsOfTwoKnownDirections) {
  // c1 = 3u + v, c2 = 3u - v with orthogonal u, v of variance 4/3: eigenvalues
  // 24 along (1, 1) and 8/3 along (1, -1); the projections are 3 sqrt2 u and sqrt2 v.
  const std::vector<float> u = {1, -1, 1, -1}, v = {1, 1, -1, -1};
  std::vector<float> c1, c2;
  for (size_t i = 0; i < u.size(); ++i) {
    c1.push_back(3 * u[i] + v[i]);
    c2.push_back(3 * u[i] - v[i]);
  }
  auto s = GSig({c1, c2}, kSigChannel);
  {
    RecordingBridge bridge;
    // The smaller eigenvalue is 8/3 of a total of 80/3, a share of 0.1. The threshold 0.05 lies
    // below that and keeps both components; 0.2 further down lies above it and leaves one.
    GenericRun r = RunGeneric(1508, {s.get()}, {"0.05"});
    ASSERT_EQ(r.valid, 1) << bridge.errors();
    ASSERT_EQ(r.out->Dim, 2);
    EXPECT_EQ(r.out->Type, kSigChannel);
    EXPECT_STREQ(r.out->Title, "PCA(t)");
    // An eigenvector is fixed only up to its sign, so the sign is read from the first sample,
    // where u and v are both 1, and applied to the whole expected component.
    const double sign1 = r.Channel(1)[0] > 0 ? 1 : -1, sign2 = r.Channel(2)[0] > 0 ? 1 : -1;
    std::vector<double> first, second;
    for (size_t i = 0; i < u.size(); ++i) {
      first.push_back(sign1 * 3 * std::sqrt(2.0) * u[i]);
      second.push_back(sign2 * std::sqrt(2.0) * v[i]);
    }
    ExpectNear(r.Channel(1), first, 1e-5, "first component");
    ExpectNear(r.Channel(2), second, 1e-5, "second component");
    // The message lists the eigenvalues in ascending order, while the output channels start with
    // the largest.
    EXPECT_NE(bridge.messages().find("l_1 = 2.666667\nl_2 = 24.000000\n"), std::string::npos) << bridge.messages();
  }
  GenericRun one = RunGeneric(1508, {s.get()}, {"0.2"});
  ASSERT_EQ(one.valid, 1);
  EXPECT_EQ(one.out->Dim, 1);
  EXPECT_EQ(one.out->Type, kSigSignal);
}

// The transform is (x^theta - 1) / theta, with ln x as the case theta = 0. For theta = 0.5, x = 9
// gives (3 - 1) / 0.5 = 4; for theta = -1, x = 2 gives (0.5 - 1) / -1 = 0.5. Theta = 1 is just x -
// 1, so a negative sample is allowed there.
TEST(GenericTransforms, BoxCoxByTheta) {
  const float e = static_cast<float>(std::exp(1.0));
  struct Case {
    const char* theta;
    std::vector<float> x;
    std::vector<double> want;
  };
  const Case cases[] = {
      {"0", {1, e, e * e}, {0, 1, 2}},
      {"1", {1, 2.5f, -3}, {0, 1.5, -4}},
      {"0.5", {4, 9}, {2, 4}},
      {"2", {3}, {4}},
      // A gap stays a gap under every theta.
      {"0.5", {4, kUndefined, 9}, {2, kUndefined, 4}},
      {"0", {1, kUndefined, e}, {0, kUndefined, 1}},
      {"-1", {kUndefined, 2}, {kUndefined, 0.5}},
  };
  for (const Case& c : cases) {
    auto s = GSig({c.x});
    GenericRun r = RunGeneric(1504, {s.get()}, {c.theta});
    ASSERT_EQ(r.valid, 1) << c.theta;
    ExpectNear(r.Channel(), c.want, 1e-6, c.theta);
    EXPECT_STREQ(r.out->Title, "BoxCox(t)");
  }
  RecordingBridge bridge;
  // Zero has no logarithm, so under theta 0 a single such sample refuses the whole signal.
  auto bad = GSig({{1, 0}});
  EXPECT_EQ(RunGeneric(1504, {bad.get()}, {"0"}).result, kRunFailed);
  EXPECT_EQ(bridge.errors(), "Error by logarithm -- signal data must be > 0\n");
}

TEST(GenericScaling, CurveLengthsAndWindowAxes) {
  struct Case {
    long id;
    long length;
    float firstWindow;  // in samples
    const char* title;
    const char* unitY;
  };
  const Case cases[] = {
      {1505, 40, 2, "R/S-Stat(t)", ""},
      {1506, 10, 1, "LTCA(t)", "V"},
      {1507, 98, 2, "DFA(t)", "V"},
  };
  // The shift of 7 must not show up in the results: their x axis is a window length, not a
  // position. With step 0.5 a first window of 2 samples stands at 1, and the 98 DFA points cover
  // windows of 2 to 99 samples.
  auto s = GSig({WhiteNoise(100, 2)}, kSigSignal, 0.5f, 7);
  for (const Case& c : cases) {
    RecordingBridge bridge;
    GenericRun r = RunGeneric(c.id, {s.get()});
    ASSERT_EQ(r.valid, 1) << c.title << bridge.errors();
    EXPECT_EQ(r.out->GetSize(), c.length) << c.title;
    EXPECT_FLOAT_EQ(r.out->Scale, 0.5f) << c.title;
    EXPECT_FLOAT_EQ(r.out->Shift, 0.5f * c.firstWindow) << c.title;
    EXPECT_STREQ(r.out->Title, c.title);
    EXPECT_EQ(r.out->UnitX, "s") << c.title;
    EXPECT_EQ(r.out->UnitY, c.unitY) << c.title;
  }
  RecordingBridge bridge;
  auto tiny = GSig({{1, 2, 3, 4}});
  EXPECT_EQ(RunGeneric(1505, {tiny.get()}).result, kRunFailed);
  EXPECT_EQ(bridge.errors(), "Signal size too small");
}

TEST(GenericScaling, HurstExponentsOfNoiseAndRandomWalk) {
  const std::vector<float> noise = WhiteNoise(8192, 9);
  std::vector<float> walk(noise.size());
  double sum = 0;
  // Summing the noise raises the DFA exponent by one, from 0.5 to 1.5. The running sum stays in
  // double and only the stored sample is rounded.
  for (size_t i = 0; i < noise.size(); ++i) walk[i] = static_cast<float>(sum += noise[i]);
  auto n = GSig({noise});
  auto w = GSig({walk});
  GenericRun rs = RunGeneric(1505, {n.get()});
  GenericRun dfaNoise = RunGeneric(1507, {n.get()});
  GenericRun dfaWalk = RunGeneric(1507, {w.get()});
  ASSERT_EQ(rs.valid * dfaNoise.valid * dfaWalk.valid, 1);
  EXPECT_NEAR(LogLogSlope(rs.out, 16, 1024), 0.5, 0.08);
  EXPECT_NEAR(LogLogSlope(dfaNoise.out, 16, 1024), 0.5, 0.08);
  EXPECT_NEAR(LogLogSlope(dfaWalk.out, 8, 256), 1.5, 0.1);
}

TEST(GenericScaling, TheQuadraticCurvesReportProgressAndStopOnAbort) {
  auto s = GSig({WhiteNoise(2000, 4)});
  for (long id : {1505L, 1506L, 1507L}) {
    RecordingBridge bridge;
    // Aborting at the third update must leave exactly three fractions recorded, so the loop has to
    // stop at once. The progress display must still be closed once, even though the run fails.
    bridge.AbortAfterUpdates(3);
    GenericRun r = RunGeneric(id, {s.get()});
    EXPECT_EQ(r.result, kRunFailed) << id;
    EXPECT_EQ(bridge.begun(), std::vector<int>{static_cast<int>(id)});
    EXPECT_EQ(bridge.ended(), 1) << id;
    EXPECT_EQ(bridge.fractions().size(), 3u) << id;
  }
}

TEST(GenericBds, IidNoiseIsNearZeroAndTheAxisIsTheDimension) {
  RecordingBridge bridge;
  auto s = GSig({WhiteNoise(2000, 21)}, kSigSignal, 0.25f);
  GenericRun r = RunGeneric(1609, {s.get()}, {"3", "0.2"});
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  ASSERT_EQ(r.out->GetSize(), 3);
  // The first value belongs to dimension 2, so the three values stand at 2, 3 and 4, and the
  // input's step of 0.25 plays no part in the axis.
  EXPECT_FLOAT_EQ(r.out->Shift, 2.0f);
  EXPECT_FLOAT_EQ(r.out->Scale, 1.0f);
  EXPECT_STREQ(r.out->Title, "BDS(t)");
  // For independent data the statistic is approximately standard normal, so values beyond 3 would
  // be rare; the seed keeps the draw fixed.
  for (float v : r.Channel()) EXPECT_LT(std::fabs(v), 3.0f);
  EXPECT_NE(bridge.messages().find("BDStest values"), std::string::npos);

  // The logistic map at r = 4 is deterministic: far from independence.
  std::vector<float> logistic(1500);
  double x = 0.3;
  // The map is iterated in double and only the stored copy is rounded: 0.3 gives 0.84, then
  // 0.5376.
  for (float& v : logistic) v = static_cast<float>(x = 4 * x * (1 - x));
  auto chaos = GSig({logistic});
  GenericRun c = RunGeneric(1609, {chaos.get()}, {"2", "0.1"});
  ASSERT_EQ(c.valid, 1);
  EXPECT_GT(std::fabs(c.Channel()[0]), 10.0f);
}

TEST(GenericBds, GapsAreLeftOutOfTheSeries) {
  RecordingBridge bridge;
  std::vector<float> noise = WhiteNoise(2000, 21);
  std::vector<float> packed;
  // Turns samples 250, 750, 1250 and 1750 into gaps and packs the other 1996. The results are
  // compared exactly, so gaps must be dropped before any computing, not replaced by a value.
  for (size_t i = 0; i < noise.size(); ++i)
    if (i % 500 == 250)
      noise[i] = kUndefined;
    else
      packed.push_back(noise[i]);
  auto gappy = GSig({noise}, kSigSignal, 0.25f);
  auto without = GSig({packed}, kSigSignal, 0.25f);
  GenericRun r = RunGeneric(1609, {gappy.get()}, {"3", "0.2"});
  GenericRun w = RunGeneric(1609, {without.get()}, {"3", "0.2"});
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  ASSERT_EQ(w.valid, 1) << bridge.errors();
  EXPECT_EQ(r.Channel(), w.Channel());
}

}  // namespace
