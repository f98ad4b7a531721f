#include "numlib/models/pointwise_dimension.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "numlib/status.h"
#include "recording_bridge.h"

namespace {

TEST(ScalingSlope, LinesAndDegenerateInput) {
  std::vector<double> xs(256), ys(256);
  for (int k = 0; k < 256; ++k) xs[k] = 0.01 * k, ys[k] = 2.0 * xs[k] + 1.0;
  EXPECT_NEAR(scaling_slope(xs.data(), ys.data(), 0, 256), 2.0, 1e-12);
  EXPECT_EQ(scaling_slope(xs.data(), ys.data(), 0, 64), -1000.0);
  const std::vector<double> flat(256, 3.0);
  EXPECT_EQ(scaling_slope(xs.data(), flat.data(), 0, 256), -1000.0);
  // A long line of slope 1 and a short steep tail: the long region wins, its
  // chord slope running into the tail by at most the 15 % tolerance.
  for (int k = 0; k < 256; ++k) ys[k] = k < 200 ? xs[k] : xs[199] + 5.0 * (xs[k] - xs[199]);
  const double s = scaling_slope(xs.data(), ys.data(), 0, 256);
  EXPECT_GE(s, 1.0);
  EXPECT_LT(s, 1.15);
}

TEST(Avevar, MeanAndSampleVariance) {
  const double data[] = {0.0, 1.0, 2.0, 3.0, 6.0};  // data[1..4]
  double mean = -1, var = -1;
  EXPECT_EQ(avevar(data, 4, &mean, &var), 0);
  EXPECT_DOUBLE_EQ(mean, 3.0);
  EXPECT_DOUBLE_EQ(var, 14.0 / 3.0);
  RecordingBridge rec;
  EXPECT_EQ(avevar(data, 1, &mean, &var), -1);
  EXPECT_EQ(rec.messages(), "nothing to be done for avevar()");
  EXPECT_EQ(mean, 0.0);
}

TEST(Distances, ThreeNorms) {
  const double a[] = {0, 3, 1}, b[] = {4, 0, 1};
  EXPECT_EQ(dist_max(a, b, 3), 4.0);
  EXPECT_EQ(dist_sum(a, b, 3), 7.0);
  EXPECT_EQ(dist_euclid(a, b, 3), 5.0);
}

// A closed curve is locally one-dimensional; independent uniform noise fills
// its embedding space (estimates below m because of the cube's edges).
TEST(Pd2, CurveIsOneDimensionalNoiseFillsTheSpace) {
  const int n = 3000;
  std::vector<float> curve(n), noise(n);
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int t = 0; t < n; ++t) curve[t] = float(std::sin(2 * M_PI * t / 37.3)), noise[t] = u(gen);
  int32_t count = n - 4 * 3;
  std::vector<float> out(count);
  ASSERT_EQ(pd2(curve.data(), n, 2, 5, 3, 200, &count, out.data()), 0);
  ASSERT_EQ(count, (n - 12 + 199) / 200 - 1);
  for (int e = 0; e <= count; ++e) EXPECT_NEAR(out[e], 1.0, 0.25) << e;

  // A single dimension (the design defines no estimate for fewer than four):
  // the mean over the dimensions present.
  count = n - 1;
  ASSERT_EQ(pd2(noise.data(), n, 2, 2, 1, 300, &count, out.data()), 0);
  double mean = 0;
  for (int e = 0; e <= count; ++e) {
    EXPECT_GT(out[e], 1.4) << e;
    EXPECT_LT(out[e], 2.4) << e;
    mean += out[e] / (count + 1);
  }
  EXPECT_NEAR(mean, 2.0, 0.3);
}

TEST(Pd2, NeedsAtLeast257VectorsAndStepOneWritesAll) {
  std::vector<float> x(300);
  for (int t = 0; t < 300; ++t) x[t] = float(std::sin(0.37 * t));
  std::vector<float> out(300);
  {
    RecordingBridge rec;
    int32_t count = 256;
    EXPECT_EQ(pd2(x.data(), 300, 1, 1, 1, 1, &count, out.data()), -3);
    EXPECT_EQ(rec.errors(), "Illegal argument in logarithm in pd2()!");
  }
  int32_t count = 257;
  ASSERT_EQ(pd2(x.data(), 300, 1, 1, 1, 1, &count, out.data()), 0);
  EXPECT_EQ(count, 256);
  // A count beyond what the series holds is cut to the vectors that fit.
  count = 1000;
  ASSERT_EQ(pd2(x.data(), 300, 1, 2, 40, 50, &count, out.data()), 0);
  EXPECT_EQ(count, (260 + 49) / 50 - 1);
}

TEST(Pd2, DuplicateVectorsStayFiniteAndAbortIsHonoured) {
  std::vector<float> x(600);
  for (int t = 0; t < 600; ++t) x[t] = float(t % 2);  // all vectors coincide with half the others
  int32_t count = 599;
  std::vector<float> out(600);
  ASSERT_EQ(pd2(x.data(), 600, 1, 2, 1, 100, &count, out.data()), 0);
  for (int e = 0; e <= count; ++e) EXPECT_TRUE(std::isfinite(out[e]));

  RecordingBridge rec;
  rec.AbortAfterUpdates(1);
  count = 599;
  EXPECT_EQ(pd2(x.data(), 600, 1, 2, 1, 10, &count, out.data()), status::kAborted);
  EXPECT_EQ(rec.begun(), std::vector<int>{6018});
  EXPECT_EQ(rec.ended(), 1);
}

}  // namespace
