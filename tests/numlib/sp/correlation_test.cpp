#include "numlib/sp/correlation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "recording_bridge.h"

namespace {

std::vector<float> random_signal(int n, unsigned seed, float offset = 0.0f) {
  std::mt19937 gen(seed);
  std::normal_distribution<float> g;
  std::vector<float> x(n);
  for (auto& v : x) v = offset + g(gen);
  return x;
}

// The circular autocorrelation coefficients by their direct sum.
std::vector<double> direct_autocorr(const std::vector<float>& x) {
  const int n = static_cast<int>(x.size());
  double mean = 0;
  for (float v : x) mean += v / static_cast<double>(n);
  std::vector<double> r(n, 0.0);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) r[k] += (x[j] - mean) * (x[(j + k) % n] - mean);
  for (int k = n - 1; k >= 0; --k) r[k] /= r[0];
  return r;
}

TEST(Autocorr, EqualsTheDirectSumForManyLengths) {
  for (int n : {2, 3, 7, 16, 97, 360, 1000}) {
    const auto x = random_signal(n, n, 3.0f);
    std::vector<float> out(n);
    ASSERT_EQ(autocorr(x.data(), n, out.data()), 0) << n;
    const auto r = direct_autocorr(x);
    EXPECT_EQ(out[0], 1.0f);
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(out[k], r[k], 2e-5) << n << " lag " << k;
      EXPECT_NEAR(out[k], out[(n - k) % n], 2e-6) << n << " lag " << k;
    }
  }
}

TEST(Autocorr, CosineHasACosineAutocorrelation) {
  const int n = 256, f = 5;
  std::vector<float> x(n), out(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(2.0 + std::cos(2 * M_PI * f * i / n));
  ASSERT_EQ(autocorr(x.data(), n, out.data()), 0);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(out[k], std::cos(2 * M_PI * f * k / n), 1e-5) << k;
}

TEST(Autocorr, ConstantSignalIsReportedAsDegenerate) {
  for (float c : {0.0f, 0.1f, -7.5f}) {
    RecordingBridge bridge;
    std::vector<float> x(50, c), out(50, 9.0f);
    EXPECT_EQ(autocorr(x.data(), 50, out.data()), -2);
    EXPECT_EQ(bridge.errors(), "Signal has zero variance ( => division by zero).\n");
    for (float v : out) EXPECT_EQ(v, 0.0f);
  }
  RecordingBridge bridge;
  float one = 4.0f, out = 9.0f;
  EXPECT_EQ(autocorr(&one, 1, &out), -2);
  EXPECT_EQ(autocorr(&one, 0, &out), -2);
}

}  // namespace
