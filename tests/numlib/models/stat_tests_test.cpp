#include "numlib/models/stat_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lcg_noise.h"
#include "recording_bridge.h"

// Sources of the expected values: closed forms worked out by hand in each test
// (t with 2 degrees of freedom: p = 1 - |t| / sqrt(2 + t^2); F with (2, 2):
// P(F > f) = 1 / (1 + f); chi-square with 2 df: Q = exp(-x/2), with 4 df:
// Q = exp(-x/2)(1 + x/2)), the C library's erfc for normal tails, published
// critical values of the Kolmogorov distribution, and, for Welch's
// non-integer degrees of freedom, mpmath 1.3 (betainc).

TEST(StatTests, MeanVariance) {
  const float x[] = {2, 4, 4, 4, 5, 5, 7, 9};
  double m, v;
  EXPECT_EQ(mean_variance(x, 8, &m, &v), 0);
  EXPECT_DOUBLE_EQ(m, 5.0);
  EXPECT_DOUBLE_EQ(v, 32.0 / 7.0);
}

TEST(StatTests, TwoSampleTTests) {
  double t, p;
  {  // pooled: x = {1, 2, 3}, y = {4, 5, 6}: t = -3 / sqrt(1 * 2/3), df = 4
    const float x[] = {1, 2, 3}, y[] = {4, 5, 6};
    ASSERT_EQ(ttest(x, 3, y, 3, 0, &t, &p), 0);
    EXPECT_NEAR(t, -3.0 / std::sqrt(2.0 / 3.0), 1e-12);
    EXPECT_NEAR(t, -3.674, 5e-4);
    // df = 4: p = 1 - |t| (6 + t^2) / (4 + t^2)^1.5 (closed form of Student's t with 4 df)
    EXPECT_NEAR(p, 1.0 - std::fabs(t) * (6 + t * t) / std::pow(4 + t * t, 1.5), 1e-12);
  }
  {  // pooled with df = 2: x = {1, 2}, y = {4, 6}: s^2 = 1.25, t = -3.5 / sqrt(1.25)
    const float x[] = {1, 2}, y[] = {4, 6};
    ASSERT_EQ(ttest(x, 2, y, 2, 0, &t, &p), 0);
    EXPECT_NEAR(t, -3.5 / std::sqrt(1.25), 1e-12);
    EXPECT_NEAR(p, 1.0 - std::fabs(t) / std::sqrt(2.0 + t * t), 1e-12);
  }
  {  // Welch
    const float x[] = {1, 2, 3, 4}, y[] = {2, 4, 6, 8, 10};
    ASSERT_EQ(ttest(x, 4, y, 5, 1, &t, &p), 0);
    EXPECT_NEAR(t, -2.251436323159369140, 1e-12);
    EXPECT_NEAR(p, 0.069133593192392413257, 1e-11);
  }
  const float c[] = {2, 2, 2};
  EXPECT_EQ(ttest(c, 3, c, 3, 0, &t, &p), -2);
  EXPECT_EQ(ttest(c, 3, c, 3, 1, &t, &p), -2);
  EXPECT_EQ(ttest(c, 1, c, 3, 0, &t, &p), -2);
}

TEST(StatTests, OneSampleMeanTests) {
  double t, p;
  {  // sample variance: {1, 2, 3} against 0: t = sqrt 3 * 2 / 1, df = 2
    const float x[] = {1, 2, 3};
    ASSERT_EQ(ttest_mean(x, 3, 0.0, 1, 0.0, &t, &p), 0);
    EXPECT_NEAR(t, 2.0 * std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(p, 1.0 - t / std::sqrt(2.0 + t * t), 1e-12);
  }
  {  // known variance 4: four samples of mean 2 against 0 give z = 2, p = P(|Z| > 2)
    RecordingBridge rec;
    const float x[] = {1, 3, 2, 2};
    ASSERT_EQ(ttest_mean(x, 4, 0.0, 0, 4.0, &t, &p), 0);
    EXPECT_NEAR(t, 2.0, 1e-12);
    EXPECT_NEAR(p, std::erfc(2.0 / std::sqrt(2.0)), 1e-14);
    EXPECT_NEAR(p, 0.0455003, 1e-7);  // normal table
    EXPECT_EQ(rec.messages(), "\n test value: 0.045500\n");
  }
  const float x[] = {1, 2, 3};
  EXPECT_EQ(ttest_mean(x, 3, 0.0, 0, 0.0, &t, &p), -2);
  EXPECT_EQ(ttest_mean(x, 3, 0.0, 0, -1.0, &t, &p), -2);
  const float c[] = {5, 5, 5};
  EXPECT_EQ(ttest_mean(c, 3, 0.0, 1, 0.0, &t, &p), -2);
}

TEST(StatTests, FTest) {
  double f, p;
  const float x[] = {1, 2, 3}, y[] = {2, 4, 6};  // variances 1 and 4, df (2, 2)
  ASSERT_EQ(ftest(x, 3, y, 3, &f, &p), 0);
  EXPECT_DOUBLE_EQ(f, 4.0);
  EXPECT_NEAR(p, 2.0 / (1.0 + 4.0), 1e-12);  // two-sided: 2 P(F > 4)
  ASSERT_EQ(ftest(y, 3, x, 3, &f, &p), 0);
  EXPECT_DOUBLE_EQ(f, 4.0);
  ASSERT_EQ(ftest(x, 3, x, 3, &f, &p), 0);
  EXPECT_DOUBLE_EQ(f, 1.0);
  EXPECT_NEAR(p, 1.0, 1e-12);
  RecordingBridge rec;
  const float c[] = {1, 1, 1};
  EXPECT_EQ(ftest(x, 3, c, 3, &f, &p), -2);
  EXPECT_EQ(rec.errors(), "bad statistics in ttest() \n");
}

TEST(StatTests, ChiSquareTests) {
  int32_t df;
  double chi2, p;
  {
    const float obs[] = {10, 20, 30}, ex[] = {20, 20, 20};
    ASSERT_EQ(chi2_reference(obs, ex, 3, 1, &df, &chi2, &p), 0);
    EXPECT_EQ(df, 2);
    EXPECT_DOUBLE_EQ(chi2, 10.0);
    EXPECT_NEAR(p, std::exp(-5.0), 1e-14);
  }
  {
    RecordingBridge rec;
    const float obs[] = {10, 20}, ex[] = {0, 20};
    EXPECT_EQ(chi2_reference(obs, ex, 2, 1, &df, &chi2, &p), 0);
    EXPECT_EQ(rec.errors(), "Bad expected number in reference distribution");
    EXPECT_TRUE(std::isinf(chi2));
    EXPECT_EQ(p, 0.0);
  }
  {  // equal totals; the third bin is empty in both and lowers df
    const float b1[] = {10, 20, 0, 30}, b2[] = {20, 10, 0, 30};
    ASSERT_EQ(chi2_two(b1, b2, 4, 1, &df, &chi2, &p), 0);
    EXPECT_EQ(df, 2);
    EXPECT_NEAR(chi2, 2.0 * 100.0 / 30.0, 1e-12);
    EXPECT_NEAR(p, std::exp(-chi2 / 2.0), 1e-14);
  }
  {  // different totals: set 2 is set 1 doubled, so chi-square is 0
    const float b1[] = {5, 10, 15}, b2[] = {10, 20, 30};
    ASSERT_EQ(chi2_two(b1, b2, 3, 1, &df, &chi2, &p), 0);
    EXPECT_NEAR(chi2, 0.0, 1e-12);
  }
  {  // variance 2.5 of 1..5 against 1: chi2 = 10 with 4 df, lower tail 1 - exp(-5)(1 + 5)
    const float x[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(chi2_variance(x, 5, 1.0, &chi2, &p), 0);
    EXPECT_DOUBLE_EQ(chi2, 10.0);
    EXPECT_NEAR(p, 1.0 - 6.0 * std::exp(-5.0), 1e-14);
    EXPECT_EQ(chi2_variance(x, 5, 0.0, &chi2, &p), -2);
  }
}

TEST(StatTests, ChiSquareVarianceOfALargeSample) {
  // 2 * 10^5 samples alternating -1, +1 have the variance n/(n-1); against 1.005
  // chi2 = n / 1.005 with n - 1 degrees of freedom. Lower tail from mpmath 1.3:
  // gammainc((n-1)/2, 0, n/2.01, regularized=True).
  const int n = 200000;
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = (i % 2) ? 1.0f : -1.0f;
  double chi2, p;
  ASSERT_EQ(chi2_variance(x.data(), n, 1.005, &chi2, &p), 0);
  EXPECT_NEAR(chi2, n / 1.005, 1e-6);
  EXPECT_NEAR(p, 0.0578302216384643534, 1e-10 * 0.0578);
}

TEST(StatTests, KolmogorovDistributionMatchesPublishedCriticalValues) {
  EXPECT_NEAR(ks_probability(1.3581), 0.05, 1e-4);
  EXPECT_NEAR(ks_probability(1.6276), 0.01, 1e-4);
  EXPECT_NEAR(ks_probability(1.2238), 0.10, 1e-4);
  EXPECT_EQ(ks_probability(0.0), 1.0);
}

TEST(StatTests, KolmogorovSmirnovDistances) {
  double d, p;
  const float zero[] = {0};
  ASSERT_EQ(gauss_test(zero, 1, &d, &p), 0);
  EXPECT_DOUBLE_EQ(d, 0.5);
  // The quantiles of N(0,1) at (i - 1/2)/5 lie exactly half a step from the
  // empirical steps: D = 1/10.
  const float q[] = {-1.2815515655446004f, -0.5244005127080407f, 0.0f, 0.5244005127080407f,
                     1.2815515655446004f};
  ASSERT_EQ(gauss_test(q, 5, &d, &p), 0);
  EXPECT_NEAR(d, 0.1, 1e-7);
  // Uniform on [-1.5, 1.5] at -1, 0, 1: F = 1/6, 1/2, 5/6; D = 1/6.
  const float u[] = {1, -1, 0};
  ASSERT_EQ(ksone(u, 3, [](double v) { return (v + 1.5) / 3.0; }, &d, &p), 0);
  EXPECT_NEAR(d, 1.0 / 6.0, 1e-12);

  const float a[] = {1, 2}, b[] = {1.5, 3};
  ASSERT_EQ(kstwo(a, 2, b, 2, &d, &p), 0);
  EXPECT_DOUBLE_EQ(d, 0.5);
  const float s[] = {3, 1, 2, 2};
  ASSERT_EQ(kstwo(s, 4, s, 4, &d, &p), 0);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(p, 1.0);
  EXPECT_EQ(s[0], 3.0f);  // input not sorted in place
  EXPECT_EQ(kstwo(s, 0, s, 4, &d, &p), -2);
}

TEST(StatTests, WilcoxonRankSum) {
  double u, p;
  const float x[] = {1, 2, 3}, y[] = {4, 5, 6};
  ASSERT_EQ(wilcoxon(x, 3, y, 3, &u, &p), 0);
  EXPECT_DOUBLE_EQ(u, 4.5);  // U = 0, |U - 9/2|
  const double z = 4.5 / std::sqrt(9.0 * 7.0 / 12.0);
  EXPECT_NEAR(p, std::erfc(z / std::sqrt(2.0)), 1e-14);
  ASSERT_EQ(wilcoxon(y, 3, x, 3, &u, &p), 0);  // U = 9
  EXPECT_DOUBLE_EQ(u, 4.5);
  // Ties count one half whatever order a sort leaves them in.
  const float tx[] = {2, 3}, ty[] = {3, 2, 1};
  ASSERT_EQ(wilcoxon(tx, 2, ty, 3, &u, &p), 0);
  EXPECT_DOUBLE_EQ(u, 1.0);  // U = (1 + 0.5) + (2 + 0.5) = 4, |4 - 3|
  const float tx2[] = {2, 3, 3}, ty2[] = {3, 1};
  ASSERT_EQ(wilcoxon(tx2, 3, ty2, 2, &u, &p), 0);  // U = 1 + 1.5 + 1.5 = 4
  EXPECT_DOUBLE_EQ(u, 1.0);
}

namespace {

// Circular autocorrelation coefficient at lag k of the mean-removed series,
// summed directly.
double circular_r(const std::vector<float>& x, int k) {
  const int n = static_cast<int>(x.size());
  double m = 0;
  for (float v : x) m += v;
  m /= n;
  double num = 0, den = 0;
  for (int j = 0; j < n; ++j) {
    num += (x[j] - m) * (x[(j + k) % n] - m);
    den += (x[j] - m) * (x[j] - m);
  }
  return num / den;
}

}  // namespace

TEST(StatTests, PortmanteauStatisticAndSignificance) {
  double q, p;
  // Q from directly summed autocorrelations; with h = 10 lags the chi-square
  // significance has the closed form exp(-Q/2) sum_{i<5} (Q/2)^i / i!.
  std::vector<float> x = lcg_noise(64, 7);
  ASSERT_EQ(ptstat(x.data(), 64, &q, &p), 0);
  double want = 0;
  for (int k = 1; k <= 10; ++k) want += 64.0 * 66.0 / (64 - k) * std::pow(circular_r(x, k), 2);
  EXPECT_NEAR(q, want, 1e-5 * want);
  double tail = 0, term = 1;
  for (int i = 0; i < 5; ++i) {
    tail += term;
    term *= (q / 2) / (i + 1);
  }
  EXPECT_NEAR(p, std::exp(-q / 2) * tail, 1e-9);

  // A sine of period 8 is far from white; independent noise is not rejected
  // at any usual level for most seeds.
  std::vector<float> s(256);
  for (int i = 0; i < 256; ++i) s[i] = static_cast<float>(std::sin(2 * M_PI * i / 8));
  ASSERT_EQ(ptstat(s.data(), 256, &q, &p), 0);
  EXPECT_LT(p, 1e-10);
  int rejected = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::vector<float> w = lcg_noise(500, seed);
    ASSERT_EQ(ptstat(w.data(), 500, &q, &p), 0);
    rejected += p < 0.01;
  }
  EXPECT_LE(rejected, 2);

  // Short signals use n - 1 lags.
  const float shortx[] = {1, 3, 2, 5, 4};
  ASSERT_EQ(ptstat(shortx, 5, &q, &p), 0);
  std::vector<float> sv(shortx, shortx + 5);
  double ws = 0;
  for (int k = 1; k <= 4; ++k) ws += 5.0 * 7.0 / (5 - k) * std::pow(circular_r(sv, k), 2);
  EXPECT_NEAR(q, ws, 1e-5 * ws);

  RecordingBridge rec;
  const float c[] = {2, 2, 2, 2};
  EXPECT_EQ(ptstat(c, 4, &q, &p), -2);
  EXPECT_NE(rec.errors().find("calling autocorr in ptstat() failed!\n"), std::string::npos);
}
