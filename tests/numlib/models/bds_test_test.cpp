/*
 * Checks the BDS independence test against a slow evaluation of its definitions, then against what
 * is known of two kinds of series: noise should give values near zero and a deterministic chaotic
 * map large ones. The remaining tests cover series with no close pairs or only close pairs, the
 * printed text and progress calls, a user abort, and dimensions too large for the series.
 */
#include "numlib/models/bds_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "lcg_noise.h"
#include "recording_bridge.h"

namespace {

// The BDS statistics straight from their definitions, by brute force over all
// pairs and points: C_d over i < j < N with the max norm of d coordinates,
// K from the neighbour counts c_i (self included) as
// sum (c_i - 1)(c_i - 2) / (N (N-1) (N-2)), and
// W_d = sqrt(N) (C_d - C_1^d) / sqrt(4 V_d).
std::vector<double> brute_force(const std::vector<float>& x, int M, double radius) {
  // Every dimension uses the same N points. The last one starts at N - 1 and needs M + 1
  // coordinates, so the highest index read is N - 1 + M = n - 1.
  const int n = static_cast<int>(x.size()), N = n - M;
  const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
  // The radius is given as a fraction of the data range.
  const double r = radius * (static_cast<double>(*hi) - *lo);
  auto close = [&](int i, int j, int d) {
    for (int l = 0; l < d; ++l)
      if (std::fabs(static_cast<double>(x[i + l]) - x[j + l]) > r) return false;
    return true;
  };
  auto integral = [&](int d) {
    double cnt = 0;
    for (int i = 0; i < N; ++i)
      for (int j = i + 1; j < N; ++j) cnt += close(i, j, d);
    return 2 * cnt / (static_cast<double>(N) * (N - 1));
  };
  double triples = 0;
  for (int i = 0; i < N; ++i) {
    double c = 0;
    // j also meets i, so c is at least 1. With c = 4 there are three other neighbours and (4 -
    // 1)(4 - 2) = 6 ordered pairs of them.
    for (int j = 0; j < N; ++j) c += close(i, j, 1);
    triples += (c - 1) * (c - 2);
  }
  const double k = triples / (static_cast<double>(N) * (N - 1) * (N - 2));
  const double c1 = integral(1);
  std::vector<double> w;
  for (int d = 2; d <= M + 1; ++d) {
    // For d = 2 the terms collapse to k^2 - 2 k c1^2 + c1^4 = (k - c1^2)^2, a quick check on any
    // change to this formula.
    double v = std::pow(k, d) + (d - 1.0) * (d - 1.0) * std::pow(c1, 2 * d) -
               d * d * k * std::pow(c1, 2 * d - 2);
    for (int j = 1; j < d; ++j) v += 2 * std::pow(k, d - j) * std::pow(c1, 2 * j);
    // The variance is zero when no points are close (k = c1 = 0) and when all are (k = c1 = 1);
    // the statistic is then set to 0 instead of dividing by zero.
    w.push_back(v > 0 ? std::sqrt(static_cast<double>(N)) * (integral(d) - std::pow(c1, d)) / std::sqrt(4 * v) : 0.0);
  }
  return w;
}

std::vector<float> logistic_map(int n) {
  std::vector<float> x(n);
  // The state stays in double and only the output is rounded, so rounding to float does not steer
  // the orbit.
  double v = 0.3;
  for (float& s : x) {
    v = 4 * v * (1 - v);
    s = static_cast<float>(v);
  }
  return x;
}

}  // namespace

TEST(Bds, AgreesWithTheDefinitionsOnSmallSeries) {
  for (const std::vector<float>& x : {lcg_noise(150, 3), logistic_map(120)}) {
    for (double radius : {0.1, 0.3}) {
      std::vector<float> out(4);
      RecordingBridge rec;
      ASSERT_EQ(bds(x.data(), static_cast<int32_t>(x.size()), 4, radius, out.data()), 0);
      const std::vector<double> want = brute_force(x, 4, radius);
      for (int d = 0; d < 4; ++d) EXPECT_NEAR(out[d], want[d], 1e-4 * (1 + std::fabs(want[d]))) << d;
    }
  }
}

TEST(Bds, IndependentNoiseIsNearZeroAndTheLogisticMapIsFarFromIt) {
  const int n = 2000;
  std::vector<float> out(3);
  // Five seeds times three dimensions give 15 values; at the 1 % level about 0.15 of them should
  // fall outside, so two are tolerated.
  int outside = 0;
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    std::vector<float> x = lcg_noise(n, seed);
    ASSERT_EQ(bds(x.data(), n, 3, 0.25, out.data()), 0);
    for (float w : out) outside += std::fabs(w) > 2.58;  // two-sided 1 % level
  }
  EXPECT_LE(outside, 2);
  std::vector<float> chaos = logistic_map(n);
  ASSERT_EQ(bds(chaos.data(), n, 3, 0.25, out.data()), 0);
  for (float w : out) EXPECT_GT(std::fabs(w), 10.0f);
}

TEST(Bds, DegenerateSeries) {
  std::vector<float> out(2, 7.0f);
  // The range is 70, so the radius is 3.5 while neighbours are 10 apart.
  const float far[] = {0, 10, 20, 30, 40, 50, 60, 70};  // nothing within 0.05 of the range
  ASSERT_EQ(bds(far, 8, 2, 0.05, out.data()), 0);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  const float c[] = {3, 3, 3, 3, 3, 3, 3};
  out = {7, 7};
  ASSERT_EQ(bds(c, 7, 2, 0.1, out.data()), 0);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
}

TEST(Bds, MessagesStatusesAndAbort) {
  std::vector<float> x = lcg_noise(10, 9), out(2, 7.0f);
  {
    RecordingBridge rec;
    ASSERT_EQ(bds(x.data(), 10, 2, 0.3, out.data()), 0);  // a short series runs to its end
    const auto m = rec.texts(MessageKind::Message);
    // One heading and then one message for each of the two dimensions.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0], "BDStest values F(1) to F(2) \n");
    char buf[32];
    std::snprintf(buf, sizeof buf, " %f ", out[0]);
    EXPECT_EQ(m[1], buf);
    EXPECT_EQ(rec.begun(), std::vector<int>{1609});
    EXPECT_EQ(rec.ended(), 1);
  }
  {
    RecordingBridge rec;
    rec.AbortAfterUpdates(1);
    std::vector<float> y = lcg_noise(300, 2), o(3, 7.0f);
    // An abort must leave the output as it was and print no results, yet still close the progress
    // bar once.
    EXPECT_EQ(bds(y.data(), 300, 3, 0.2, o.data()), -10);
    EXPECT_EQ(o, std::vector<float>(3, 7.0f));
    EXPECT_EQ(rec.messages(), "");
    EXPECT_EQ(rec.ended(), 1);
  }
  RecordingBridge rec;
  EXPECT_EQ(bds(x.data(), 4, 2, 0.3, out.data()), -2);
  EXPECT_EQ(bds(x.data(), 10, 0, 0.3, out.data()), -3);
}

// Embedding dimensions that leave no vector are refused, up to the largest
// 32-bit value (where M + 2 would not fit the integer range).
TEST(Bds, DimensionsBeyondTheSeriesAreRefused) {
  std::vector<float> x = lcg_noise(10, 3), out(4, 7.0f);
  // By the count in brute_force, M = 8 leaves N = 10 - 8 = 2 points, for which the factor N - 2
  // under K is zero.
  for (int32_t M : {8, INT32_MAX - 1, INT32_MAX}) {
    SCOPED_TRACE(M);
    RecordingBridge rec;
    EXPECT_EQ(bds(x.data(), 10, M, 0.3, out.data()), -2);
    EXPECT_EQ(rec.errors(), "Signal size too small");
    EXPECT_EQ(out, std::vector<float>(4, 7.0f));
  }
}
