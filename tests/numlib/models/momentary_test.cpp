/*
 * Tests recursive estimators that give a running mean, frequency, power and band power for each
 * sample, plus a difference filter. The inputs are steps, constants and sines whose answer is
 * known in closed form. Estimates are mostly read late in the series, after the start-up transient
 * of the smoothing has decayed.
 */
#include "numlib/models/momentary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "recording_bridge.h"

namespace {

const double kTwoPi = 6.283185307179586;

TEST(Momentary, MeanTracksAStep) {
  std::vector<float> x(1000, 0.0f), out(1000);
  for (int t = 500; t < 1000; ++t) x[t] = 1.0f;
  mom_mean(x.data(), 1000, 0.05, out.data());
  EXPECT_EQ(out[499], 0.0f);
  // The first sample of the new level is x[500], so out[499 + k] has seen k of them: 0.05 for k =
  // 1, about 0.401 for k = 10.
  for (int k : {1, 10, 50, 200})  // 1 - 0.95^k after k samples of the new level
    EXPECT_NEAR(out[499 + k], 1 - std::pow(0.95, k), 1e-5) << k;
  std::vector<float> same(1000);
  mom_mean(x.data(), 1000, 1.0, same.data());
  EXPECT_EQ(same, x);
  mom_mean(x.data(), 1000, 0.0, same.data());
  // A coefficient of 0 never moves the mean, which shows that it starts at the first sample and
  // not at 0.
  for (float v : same) EXPECT_EQ(v, x[0]);
}

TEST(Momentary, FrequencyOfASineAndOfASweep) {
  const int n = 20000;
  std::vector<float> x(n), out(n);
  for (int t = 0; t < n; ++t) x[t] = static_cast<float>(std::sin(kTwoPi * t / 20));
  mom_freq(x.data(), n, 0.01, 0.01, 0.002, out.data());
  EXPECT_NEAR(out[n - 3], 0.05, 0.005);
  // A sweep from 0.02 to 0.1 cycles per sample: the estimate follows.
  double phase = 0;
  for (int t = 0; t < n; ++t) {
    const double f = 0.02 + 0.08 * t / n;
    // The phase is accumulated because sin(2 pi f t) with a changing f would really sweep at 0.02
    // + 0.16 t / n, twice as fast as intended.
    phase += kTwoPi * f;
    x[t] = static_cast<float>(std::sin(phase));
  }
  mom_freq(x.data(), n, 0.01, 0.01, 0.005, out.data());
  // The estimate for time t is read at index t - 2. The expected values are 0.04, 0.06 and 0.08,
  // each with a margin of 10 percent.
  for (int t : {n / 4, n / 2, 3 * n / 4}) EXPECT_NEAR(out[t - 2], 0.02 + 0.08 * t / n, 0.1 * (0.02 + 0.08 * t / n)) << t;
  float untouched = -1;
  mom_freq(x.data(), 2, 0.1, 0.1, 0.1, &untouched);
  // Two samples are too few for an estimate, so the output must not be written at all.
  EXPECT_EQ(untouched, -1);
}

TEST(Momentary, PowerAndBandPower) {
  const int n = 20000;
  std::vector<float> c(n, 3.0f), out(n);
  mom_power(c.data(), n, 0.01, 0.01, out.data());
  for (int t = 0; t < n - 1; ++t) ASSERT_EQ(out[t], 0.0f);
  std::vector<float> s(n), slow(n);
  for (int t = 0; t < n; ++t) {
    s[t] = static_cast<float>(2 * std::sin(kTwoPi * 0.1 * t));
    slow[t] = static_cast<float>(2 * std::sin(kTwoPi * 0.002 * t));
  }
  mom_power(s.data(), n, 0.01, 0.001, out.data());
  EXPECT_NEAR(out[n - 2], 2.0, 0.2);  // A^2 / 2
  std::vector<float> in_band(n), below(n);
  mom_bandpower(s.data(), n, 1.0, 0.05, 0.2, 0.5, 0.001, in_band.data());
  mom_bandpower(slow.data(), n, 1.0, 0.05, 0.2, 0.5, 0.001, below.data());
  // Both sines have amplitude 2, so the difference comes from frequency alone: 0.1 lies between
  // 0.05 and 0.2, while 0.002 lies below.
  EXPECT_GT(in_band[n - 2], 10 * below[n - 2]);
  EXPECT_NEAR(smoothing_coefficient(0.25, 0.5, 1.0), 1.0, 1e-12);  // 2 tan(pi/4) / (1 + 1)
}

TEST(Momentary, DifferenceFilter) {
  const float x[] = {1, 4, 9, 16};
  float out[4];
  ASSERT_EQ(difference_filter(x, 4, 1, out), 0);
  EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1, 3, 5, 7}));
  ASSERT_EQ(difference_filter(x, 4, 2, out), 0);
  // Differencing is repeated in place and keeps the leading entries of the earlier pass: 1, 3, 5,
  // 7 becomes 1, 3, 5 - 3, 7 - 5.
  EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1, 3, 2, 2}));
  for (int d : {0, 4, -1}) {
    RecordingBridge rec;
    EXPECT_EQ(difference_filter(x, 4, d, out), -3);
    EXPECT_EQ(rec.errors(), "Order of difference filter is incorrect!");
  }
}

}  // namespace
