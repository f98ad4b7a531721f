/*
 * Checks wavelet shrinking with inputs whose right answer is known in advance: a zero, NaN or huge
 * noise level, a brute-force threshold search, a noisy copy of a clean curve, and two aborts.
 * Tests that transform a signal first make a wavelet current, because the shrinking calls take no
 * wavelet argument and work on that shared state. Tests that draw random numbers seed the
 * generator first, which makes their bounds repeatable. The returned value carries the outcome:
 * the sample count for success, 0 for a refusal and -10 for an abort.
 */
#include "numlib/sp/wavelet_shrink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "numlib/sp/dwt.h"
#include "numlib/sp/noise.h"
#include "recording_bridge.h"
#include "wavelet_testing.h"

namespace {

// One sine period plus a step of 0.5 in the second half. The comparison is strict, so with n = 256
// sample 128 is still without the step and sample 129 is the first to have it.
std::vector<float> smooth(int n) {
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i)
    x[i] = static_cast<float>(std::sin(6.283185307179586 * i / n) + (i > n / 2 ? 0.5 : 0.0));
  return x;
}

// Divides by the length of a, so a must not be empty and b must be at least as long.
double rms(const std::vector<float>& a, const std::vector<float>& b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += (double{a[i]} - b[i]) * (double{a[i]} - b[i]);
  return std::sqrt(s / a.size());
}

TEST(WaveletShrink, ZeroNoiseLevelReturnsTheInput) {
  use_wavelet(0, 4, 0, kBoundaryPeriodic);
  const int n = 256;
  std::vector<float> x = smooth(n), out(n);
  for (auto f : {SoftShrinking, HardShrinking}) {
    ASSERT_EQ(f(x.data(), n, 0.0f, 4, out.data()), n);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i], x[i], 1e-5) << i;
  }
  EXPECT_EQ(SoftShrinking(x.data(), 250, 0.0f, 4, out.data()), 0);  // 250 not divisible by 16
}

// A NaN noise level has no threshold: soft shrinking zeroed every detail and
// hard shrinking kept them all, both reported as success.
TEST(WaveletShrink, NanNoiseLevelIsRefused) {
  use_wavelet(0, 4, 0, kBoundaryPeriodic);
  const int n = 256;
  // The -7 fill is a sentinel: a refused call must leave the output buffer untouched, not merely
  // return 0.
  std::vector<float> x = smooth(n), out(n, -7.0f);
  for (auto f : {SoftShrinking, HardShrinking}) {
    EXPECT_EQ(f(x.data(), n, std::nanf(""), 4, out.data()), 0);
    for (float v : out) EXPECT_EQ(v, -7.0f);
  }
}

// Only the details are thresholded: a constant survives any noise level.
TEST(WaveletShrink, ApproximationPassesUnchanged) {
  use_wavelet(0, 2, 0, kBoundaryPeriodic);
  const int n = 128;
  std::vector<float> x(n, 5.0f), out(n);
  for (auto f : {SoftShrinking, HardShrinking}) {
    ASSERT_EQ(f(x.data(), n, 10.0f, 3, out.data()), n);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i], 5.0f, 1e-4) << i;
  }
}

// Evaluates the risk of each candidate t directly as m - 2 * (number of values <= t) + sum of
// min(v, t)^2. The input must be sorted in descending order, because the starting risk, sum of v^2
// - m, is that of the largest value a[0]. For {3, 1} it starts at 10 - 2 = 8 with t = 3; t = 1
// gives 2 - 2 + 1 + 1 = 2, so 1 is returned.
double brute_force_threshold(const std::vector<float>& a) {
  const int m = static_cast<int>(a.size());
  double best_t = a[0], best = 0;
  for (float v : a) best += double{v} * v;
  best -= m;
  for (int i = 0; i < m; ++i) {
    const double t = a[i];
    double risk = m;
    for (float v : a) {
      if (v <= t) risk -= 2;
      risk += std::min<double>(v, t) * std::min<double>(v, t);
    }
    // Strictly less, so of two candidates with equal risk the earlier and larger one stays.
    if (risk < best) best = risk, best_t = t;
  }
  return best_t;
}

TEST(WaveletShrink, SureThresholdEqualsTheQuadraticSearch) {
  seed_random(1);
  for (int m : {1, 2, 3, 17, 64, 501}) {
    for (double spread : {0.5, 1.0, 3.0}) {
      std::vector<float> a(m);
      // Adding 4 to every seventh value gives a list of small magnitudes with a few large ones
      // among them.
      for (int i = 0; i < m; ++i)
        a[i] = static_cast<float>(std::fabs(gauss_random(0, spread * spread)) + (i % 7 == 0 ? 4 : 0));
      if (m > 4) a[2] = a[3];  // a tie
      std::sort(a.begin(), a.end(), std::greater<float>());
      // Exact equality works because the threshold is one of the input values, so both searches
      // must pick the same element.
      EXPECT_EQ(sure_threshold(a.data(), m), brute_force_threshold(a)) << m << " " << spread;
    }
  }
  const float single = 2.5f;
  EXPECT_EQ(sure_threshold(&single, 1), 2.5);
}

TEST(WaveletShrink, SparseOctaveGetsTheUniversalThreshold) {
  std::vector<float> c(64);
  // The mixed signs show that the threshold acts on magnitudes: -1 and 1 must both become 0.
  for (int i = 0; i < 64; ++i) c[i] = i % 3 ? 1.0f : -1.0f;  // s2 = 0
  ASSERT_EQ(sure_shrink_level(c.data(), 64, 1, 1), 64);
  for (float v : c) EXPECT_EQ(v, 0.0f);  // sqrt(2 ln 64) = 2.88 > 1
  std::vector<float> big{4, -5};
  ASSERT_EQ(sure_shrink_level(big.data(), 2, 1, 0), 2);
}

// Every coefficient of an even octave is thresholded (each half with the
// other half's threshold); of an odd one, all but the last permuted index.
TEST(WaveletShrink, HalfSplitThresholdsEveryPairedCoefficient) {
  for (int m : {8, 9}) {
    std::vector<float> c(m);
    for (int i = 0; i < m; ++i) c[i] = 10.0f + i;
    std::vector<float> orig = c;
    ASSERT_EQ(sure_shrink_level(c.data(), m, 0, 1), m);
    int unchanged = 0;
    // Counts exact matches: a coefficient that met a threshold must differ from its original. Nine
    // coefficients make two halves of four, which leaves one unchanged, as m % 2 says.
    for (int i = 0; i < m; ++i) unchanged += c[i] == orig[i];
    EXPECT_EQ(unchanged, m % 2) << m;
  }
}

TEST(WaveletShrink, SureShrinkRemovesNoise) {
  use_wavelet(0, 4, 0, kBoundaryPeriodic);
  seed_random(7);
  const int n = 2048;
  const short L = 5;
  for (double noise : {0.01, 0.2}) {
    std::vector<float> clean = smooth(n), noisy(n), out(n);
    for (int i = 0; i < n; ++i) noisy[i] = clean[i] + static_cast<float>(gauss_random(0, noise * noise));
    // A sigma of 0 must still remove the noise here, unlike in soft and hard shrinking, where a
    // level of 0 returns the input.
    for (float sigma : {0.0f, static_cast<float>(noise)}) {
      // A fresh recorder for each run keeps the texts apart, so the exact comparison below also
      // fails on an extra message.
      RecordingBridge rec;
      ASSERT_EQ(SureShrinking(noisy.data(), n, sigma, L, out.data()), n);
      EXPECT_LT(rms(out, clean), 0.7 * rms(noisy, clean)) << noise << " " << sigma;
      EXPECT_EQ(rec.messages(), "\n\nSureShrink finished sucessfully!\n\n");
      EXPECT_EQ(rec.begun().front(), 5012);
    }
  }
}

TEST(WaveletShrink, SureShrinkAbort) {
  use_wavelet(0, 2, 0, kBoundaryPeriodic);
  const int n = 256;
  std::vector<float> x = smooth(n), out(n);
  RecordingBridge rec;
  rec.AbortAfterUpdates(1);
  EXPECT_EQ(SureShrinking(x.data(), n, 1.0f, 3, out.data()), -10);
  // Each progress bar that was begun must also be ended, even when the run is aborted.
  EXPECT_EQ(rec.ended(), static_cast<int>(rec.begun().size()));
}

// The user aborts while the magnitudes of 2^24 coefficients are sorted,
// which takes longer than a second: the routine stops within half a second.
TEST(WaveletShrink, AnAbortDuringTheSortIsSeenAtOnce) {
  using Clock = std::chrono::steady_clock;
  // Static storage lets the lambda below read the deadline without a capture. Until it is assigned
  // it holds the clock's epoch, and an update would then ask for an abort at once.
  static Clock::time_point abort_at;
  BridgeSink sink;
  sink.write = [](MessageKind, const char*) {};
  sink.gauge_begin = [](int16_t) -> int16_t { return 1; };
  sink.gauge_update = [](int16_t, double) -> int16_t { return Clock::now() >= abort_at ? -1 : 0; };
  sink.gauge_end = [](int16_t) {};
  const BridgeSink previous = set_bridge_sink(&sink);
  const int m = 1 << 24;
  std::vector<float> c(static_cast<size_t>(m));
  uint32_t seed = 3;
  // The unsigned product wraps modulo 2^32. The shift keeps 24 bits, which a float holds exactly,
  // and the division by 2^24 maps them to -0.5 up to but not including 0.5; a seed of 2^31 gives
  // 0.
  for (float& v : c) v = static_cast<float>((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;
  // Set after the array is filled, so the 300 ms are spent in the routine under test.
  abort_at = Clock::now() + std::chrono::milliseconds(300);
  const int rc = sure_shrink(c.data(), m);
  // Measured from the deadline, not from the start. An early return would make it negative and
  // pass the time limit, which is why the return code is checked as well.
  const double late = std::chrono::duration<double>(Clock::now() - abort_at).count();
  set_bridge_sink(&previous);
  EXPECT_EQ(rc, -10);
  EXPECT_LT(late, 0.5);
}

}  // namespace
