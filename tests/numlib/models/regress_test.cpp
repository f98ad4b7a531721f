/*
 * Checks the straight-line, exponential, power-law and multiple regressions on data whose
 * coefficients are known beforehand. The fitters return a status and write results through
 * pointers, so a successful fit is asserted first and its values are read afterwards. Refused
 * input is checked by its negative status and the exact text that a RecordingBridge, created
 * before the call, has collected.
 */
#include "numlib/models/regress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "recording_bridge.h"

TEST(Regress, StraightLineWithTextbookStandardErrors) {
  // Worked by hand: t = 0..4, y = 1, 3, 2, 5, 4: mean t 2, mean y 3, Sxx = 10,
  // Sxy = 8, Syy = 10: b = 0.8, a = 1.4, r = 0.8; residuals -0.4, 0.8, -1, 1.2,
  // -0.6, RSS 3.6, s^2 = 3.6 / 3 = 1.2; sigma_b = sqrt(1.2 / 10),
  // sigma_a = sqrt(1.2 (1/5 + 4/10)).
  const float y[] = {1, 3, 2, 5, 4};
  double a, b, r, sa, sb;
  ASSERT_EQ(linear_regression(y, 5, &a, &b, &r, &sa, &sb), 0);
  EXPECT_NEAR(a, 1.4, 1e-14);
  EXPECT_NEAR(b, 0.8, 1e-14);
  EXPECT_NEAR(r, 0.8, 1e-14);
  EXPECT_NEAR(sb, std::sqrt(0.12), 1e-14);
  EXPECT_NEAR(sa, std::sqrt(0.72), 1e-14);

  // These points lie exactly on 1 + 2t, so the residuals vanish and both standard errors must come
  // out as 0; their limit is looser because rounding in the residuals remains.
  std::vector<float> exact(10);
  for (int t = 0; t < 10; ++t) exact[t] = 1.0f + 2.0f * t;
  ASSERT_EQ(linear_regression(exact.data(), 10, &a, &b, &r, &sa, &sb), 0);
  EXPECT_NEAR(a, 1.0, 1e-14);
  EXPECT_NEAR(b, 2.0, 1e-14);
  EXPECT_NEAR(r, 1.0, 1e-14);
  EXPECT_NEAR(sa, 0.0, 1e-12);
  EXPECT_NEAR(sb, 0.0, 1e-12);

  // A constant y gives Syy = 0, so the correlation would be 0/0. The fit still succeeds with slope
  // 0, and r = -2, outside the range -1 to 1, marks it as undefined.
  const float c[] = {4, 4, 4};
  ASSERT_EQ(linear_regression(c, 3, &a, &b, &r, &sa, &sb), 0);
  EXPECT_EQ(r, -2.0);
  EXPECT_EQ(b, 0.0);
  // Two points leave n - 2 = 0 degrees of freedom, so s^2 is 0/0 and the standard errors are NaN,
  // although the line itself is determined.
  const float two[] = {1, 2};
  ASSERT_EQ(linear_regression(two, 2, &a, &b, &r, &sa, &sb), 0);
  EXPECT_TRUE(std::isnan(sa));
  RecordingBridge rec;
  EXPECT_EQ(linear_regression(two, 1, &a, &b, &r, &sa, &sb), -2);
  EXPECT_EQ(rec.errors(), "Regression needs at least two distinct x values.\n");
}

TEST(Regress, ExponentialLaw) {
  std::vector<float> y(12), ny(12);
  for (int t = 0; t < 12; ++t) {
    // In logarithms this is the line ln 3 + 0.5 t, hence r = 1. The float samples are rounded, so
    // A and b get wider limits than in the linear test.
    y[t] = static_cast<float>(3 * std::exp(0.5 * t));
    ny[t] = -y[t];
  }
  double A, b, r, sa, sb;
  ASSERT_EQ(exp_regression(y.data(), 12, &A, &b, &r, &sa, &sb), 0);
  EXPECT_NEAR(A, 3.0, 1e-6);
  EXPECT_NEAR(b, 0.5, 1e-7);
  EXPECT_NEAR(r, 1.0, 1e-12);
  ASSERT_EQ(exp_regression(ny.data(), 12, &A, &b, &r, &sa, &sb), 0);
  EXPECT_NEAR(A, -3.0, 1e-6);
  EXPECT_NEAR(b, 0.5, 1e-7);
  // One sign of A cannot serve mixed signs, and 0 has no logarithm. Each case gets its own
  // recorder, so errors() holds a single text.
  for (const std::vector<float>& bad : {std::vector<float>{1, -1, 1, -1}, std::vector<float>{1, 2, 0, 3}}) {
    RecordingBridge rec;
    EXPECT_EQ(exp_regression(bad.data(), 4, &A, &b, &r, &sa, &sb), -3);
    EXPECT_EQ(rec.errors(), "Entire signal must be \npositive or negative.\n");
  }
}

TEST(Regress, PowerLawForEitherSignOfX) {
  std::vector<float> x(10), y(10), nx(10);
  for (int i = 0; i < 10; ++i) {
    x[i] = i + 1.0f;
    nx[i] = -x[i];
    y[i] = 2.0f * x[i] * x[i] * x[i];
  }
  double A, b, r, sa, sb;
  ASSERT_EQ(power_regression(x.data(), y.data(), 10, &A, &b, &r, &sa, &sb), 0);
  EXPECT_NEAR(A, 2.0, 1e-6);
  EXPECT_NEAR(b, 3.0, 1e-7);
  // |y| = 2 |x|^3 on negative x: the exponent keeps its sign.
  ASSERT_EQ(power_regression(nx.data(), y.data(), 10, &A, &b, &r, &sa, &sb), 0);
  EXPECT_NEAR(A, 2.0, 1e-6);
  EXPECT_NEAR(b, 3.0, 1e-7);
  RecordingBridge rec;
  // The y values stay positive, so the refusal can come only from x.
  const float bx[] = {-1, 0, 1}, by[] = {1, 1, 1};
  EXPECT_EQ(power_regression(bx, by, 3, &A, &b, &r, &sa, &sb), -3);
  EXPECT_EQ(rec.errors(), "All x-values must be either\npositive or negative.\n");
}

TEST(Regress, MultipleRegressionRecoversAnExactDesign) {
  const int n = 8;
  // The residuals start at 99, so values near 0 show that the call wrote them.
  std::vector<float> x1(n), x2(n), y(n), res(n, 99.0f);
  for (int s = 0; s < n; ++s) {
    x1[s] = static_cast<float>(s);
    // The squares modulo 7 run 0, 1, 4, 2, 2, 4, 1, 0, which is no linear function of s, so the
    // two regressors and the constant stay independent. At s = 3, y = 6 - 2 + 5 = 9.
    x2[s] = static_cast<float>((s * s) % 7);
    y[s] = 2 * x1[s] - x2[s] + 5;
  }
  const float* xs[] = {x1.data(), x2.data()};
  RecordingBridge rec;
  ASSERT_EQ(multlinreg(xs, 2, y.data(), n, res.data()), 0);
  for (float e : res) EXPECT_NEAR(e, 0.0f, 1e-5);
  EXPECT_EQ(rec.messages(),
            "first signal is unsplit(x_1, x_2,...), second is y.\nestimated coefficients of y = "
            "a_1*x_1 +a_2*x_2 + ... + b,: \na_1 = 2.000000\na_2 = -1.000000\nb = 5.000000\n");
}

TEST(Regress, MultipleRegressionRefusesDependentRegressors) {
  const int n = 6;
  std::vector<float> x1(n), x2(n), y(n), res(n);
  for (int s = 0; s < n; ++s) {
    x1[s] = s * 1.5f + 0.25f;
    // Both columns are exact in float (3.25 and 9.75 at s = 2), so the dependence is not blurred
    // by rounding.
    x2[s] = 3 * x1[s];
    y[s] = static_cast<float>(s % 3);
  }
  const float* xs[] = {x1.data(), x2.data()};
  RecordingBridge rec;
  EXPECT_EQ(multlinreg(xs, 2, y.data(), n, res.data()), -1);
  EXPECT_EQ(rec.errors(), "LU_factor() in multlinreg() failed.\n");
  EXPECT_EQ(rec.messages(), "signals are linearly dependent.\nchoose linearly independent signals!!\n");
}
