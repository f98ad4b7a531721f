#include "numlib/models/hurst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "lcg_noise.h"
#include "recording_bridge.h"

namespace {

// Least-squares slope of log(out[i]) against log(size(i)) for sizes in [lo, hi].
template <class Size>
double log_slope(const std::vector<float>& out, Size size, int lo, int hi) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int cnt = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const int s = size(static_cast<int>(i));
    if (s < lo || s > hi) continue;
    const double lx = std::log(s), ly = std::log(out[i]);
    sx += lx;
    sy += ly;
    sxx += lx * lx;
    sxy += lx * ly;
    ++cnt;
  }
  return (cnt * sxy - sx * sy) / (cnt * sxx - sx * sx);
}

}  // namespace

TEST(BoxCox, LambdaZeroOneAndHalf) {
  const float x[] = {0.5f, 1, 2, 4};
  float out[4];
  ASSERT_EQ(box_cox(x, 4, 0.0, out), 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], std::log(x[i]), 1e-7);
  ASSERT_EQ(box_cox(x, 4, 1.0, out), 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], x[i] - 1, 1e-7);
  ASSERT_EQ(box_cox(x, 4, 0.5, out), 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], 2 * (std::sqrt(x[i]) - 1), 1e-6);

  RecordingBridge rec;
  const float z[] = {1, 2, 3, 0, 5};
  float o[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(box_cox(z, 5, 0.0, o), -3);
  EXPECT_NEAR(o[2], std::log(3.0), 1e-7);
  EXPECT_EQ(o[3], 9.0f);
  EXPECT_EQ(rec.errors(), "Error by logarithm -- signal data must be > 0\n");
}

TEST(RescaledRange, SmallCasesByHand) {
  // Window of 2 samples a, b: deviations +-d/2, running sums d/2, 0: R = d/2,
  // S = d/2, R/S = 1 for any two different samples.
  const float x[] = {1, 3, 2, 7, 4, 4};
  float out[4];
  ASSERT_EQ(rs_statistics(x, 6, out, 4), 0);
  EXPECT_NEAR(out[0], 1.0, 1e-6);  // windows {1,3}, {2,7}; {4,4} has S = 0 and does not count
  // Windows of 3: {1,3,2}: mean 2, deviations -1, 1, 0, sums -1, 0, 0: R = 1,
  // S = sqrt(2/3); {7,4,4}: mean 5, deviations 2, -1, -1, sums 2, 1, 0: R = 2,
  // S = sqrt(6/3) = sqrt 2.
  EXPECT_NEAR(out[1], (1 / std::sqrt(2.0 / 3.0) + 2 / std::sqrt(2.0)) / 2, 1e-6);

  RecordingBridge rec;
  const float c[] = {2, 2, 2, 2, 2, 2};
  ASSERT_EQ(rs_statistics(c, 6, out, 4), 0);
  for (float v : out) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(rec.messages(), "");
  // Constant pairs, then windows of 3 with a spread: the message comes once.
  const float steps[] = {0, 0, 1, 1, 2, 2, 3, 3};
  ASSERT_EQ(rs_statistics(steps, 8, out, 3), 0);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_GT(out[1], 0.0f);
  EXPECT_EQ(rec.messages(), "bad statistics for R/S,nearly constant or linear signal \n");
}

TEST(RescaledRange, WhiteNoiseScalesWithHurstExponentNearOneHalf) {
  const int n = 8192, m = 1100;  // windows up to 1101 samples
  std::vector<float> out(m);
  double mean_h = 0;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    std::vector<float> x = lcg_noise(n, seed);
    ASSERT_EQ(rs_statistics(x.data(), n, out.data(), m), 0);
    // Windows of 32 to 1024 samples; small windows are biased upward (Anis-Lloyd).
    const double h = log_slope(out, [](int i) { return i + 2; }, 32, 1024);
    EXPECT_GT(h, 0.4);
    EXPECT_LT(h, 0.7);
    mean_h += h / 4;
  }
  EXPECT_NEAR(mean_h, 0.52, 0.06);
}

TEST(Ltca, StandardDeviationOfAbsoluteDifferences) {
  const float alt[] = {1, -1, 1, -1, 1, -1};
  const float c[] = {3, 3, 3, 3};
  float out[3];
  ASSERT_EQ(ltca(alt, 6, out, 3), 0);
  for (float v : out) EXPECT_NEAR(v, 0.0f, 1e-7);
  ASSERT_EQ(ltca(c, 4, out, 3), 0);
  for (float v : out) EXPECT_EQ(v, 0.0f);
  // {0, 1, 0, 2}, lag 1: |d| = 1, 1, 2: mean 4/3, mean square 2, sd sqrt(2/9);
  // lag 2: |d| = 0, 1: sd 1/2; lag 3: one pair, sd 0.
  const float x[] = {0, 1, 0, 2};
  ASSERT_EQ(ltca(x, 4, out, 3), 0);
  EXPECT_NEAR(out[0], std::sqrt(2.0 / 9.0), 1e-7);
  EXPECT_NEAR(out[1], 0.5, 1e-7);
  EXPECT_EQ(out[2], 0.0f);
}

TEST(Dfa, LinearTrendHasTheClosedFormOfAQuadraticProfile) {
  // x = i makes the profile a quadratic with leading coefficient 1/2; a line
  // fitted to u^2 over k points leaves sum of squares k (k^2-1)(k^2-4)/180,
  // so F(k) = (1/2) sqrt((k^2 - 1)(k^2 - 4) / 180) in every box.
  const int n = 120;
  std::vector<float> x(n), out(30);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(i);
  ASSERT_EQ(dfa(x.data(), n, out.data(), 30), 0);
  for (int k = 2; k <= 31; ++k) {
    const double want = 0.5 * std::sqrt((k * k - 1.0) * (k * k - 4.0) / 180.0);
    EXPECT_NEAR(out[k - 2], want, 1e-5 * (1 + want)) << k;
  }
  // The same far along a long ramp, where the profile reaches 10^9: boxes are
  // summed relative to their start, so small boxes keep their accuracy.
  const int big = 100000;
  std::vector<float> ramp(big), few(9);
  for (int i = 0; i < big; ++i) ramp[i] = static_cast<float>(i);
  ASSERT_EQ(dfa(ramp.data(), big, few.data(), 9), 0);
  for (int k = 3; k <= 10; ++k) {
    const double want = 0.5 * std::sqrt((k * k - 1.0) * (k * k - 4.0) / 180.0);
    EXPECT_NEAR(few[k - 2], want, 1e-4 * want) << k;
  }
  std::vector<float> tail(5);
  const float shortx[] = {1, 2, 3};
  ASSERT_EQ(dfa(shortx, 3, tail.data(), 5), 0);
  EXPECT_EQ(tail[4], 0.0f);  // k = 6 > n
}

TEST(Dfa, WhiteNoiseAndRandomWalkExponents) {
  const int n = 8192;
  std::vector<float> out(n / 8);
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    std::vector<float> x = lcg_noise(n, seed), walk(n);
    double s = 0;
    for (int i = 0; i < n; ++i) walk[i] = static_cast<float>(s += x[i]);
    ASSERT_EQ(dfa(x.data(), n, out.data(), n / 8), 0);
    EXPECT_NEAR(log_slope(out, [](int i) { return i + 2; }, 16, n / 8), 0.5, 0.08);
    ASSERT_EQ(dfa(walk.data(), n, out.data(), n / 8), 0);
    EXPECT_NEAR(log_slope(out, [](int i) { return i + 2; }, 16, n / 8), 1.5, 0.1);
  }
}

// The fluctuation of every box size against the definition summed directly:
// the profile of the mean-removed signal, per box the least-squares line by
// its normal equations, all in extended precision.
TEST(Dfa, EveryBoxSizeMatchesTheDirectDefinition) {
  const int n = 3000;
  const std::vector<float> noise = lcg_noise(n, 7);
  std::vector<float> walk(n);
  double s = 0;
  std::vector<float> drift(n);  // noise on a steep ramp: a profile of 10^6 with fractions
  for (int i = 0; i < n; ++i) {
    walk[i] = static_cast<float>(s += noise[i]);
    drift[i] = static_cast<float>(i) + noise[i];
  }
  for (const std::vector<float>* x : {&noise, static_cast<const std::vector<float>*>(&walk),
                                      static_cast<const std::vector<float>*>(&drift)}) {
    std::vector<float> out(n - 2);
    ASSERT_EQ(dfa(x->data(), n, out.data(), n - 2), 0);
    long double mean = 0;
    for (float v : *x) mean += v;
    mean /= n;
    std::vector<long double> y(n);
    long double run = 0;
    for (int i = 0; i < n; ++i) y[i] = run += (*x)[i] - mean;
    for (int k = 3; k <= n - 1; k += (k < 50 ? 1 : 37)) {
      long double rss = 0;
      const int boxes = n / k;
      for (int b = 0; b < boxes; ++b) {
        long double su = 0, suu = 0, sy = 0, suy = 0;
        for (int u = 0; u < k; ++u) {
          su += u;
          suu += static_cast<long double>(u) * u;
          sy += y[b * k + u];
          suy += u * y[b * k + u];
        }
        const long double slope = (k * suy - su * sy) / (k * suu - su * su), icpt = (sy - slope * su) / k;
        for (int u = 0; u < k; ++u) {
          const long double r = y[b * k + u] - icpt - slope * u;
          rss += r * r;
        }
      }
      const double want = static_cast<double>(std::sqrt(rss / (static_cast<long double>(boxes) * k)));
      EXPECT_NEAR(out[k - 2], want, 2e-6 * want) << "k = " << k;
    }
  }
}
