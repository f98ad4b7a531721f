/*
 * Checks power, cross, phase and coherence spectra and the phase utilities against identities
 * instead of stored results: Parseval's relation, a signal compared with itself, and a pure delay.
 * Power spectra fill all L bins, mirrored half included, and are not divided by L, so their sum is
 * L times the windowed energy. Longer signals are cut into overlapping segments whose spectra are
 * averaged. Random inputs come from fixed seeds, and the expected values are computed from the
 * same samples.
 */
#include "numlib/sp/spectra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "numlib/sp/data_window.h"
#include "numlib/sp/fft.h"
#include "recording_bridge.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Equal seeds give equal signals, but the standard leaves the algorithm of normal_distribution to
// the library, so the numbers may differ between platforms and should not be hard-coded.
std::vector<float> noise(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<float> g(0.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = g(gen);
  return v;
}

// Adds only the first n entries, since a result may fill just the front of its buffer.
double sum(const std::vector<float>& v, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += v[i];
  return s;
}

// Parseval: one segment of a window w gives sum_k |X_k|^2 = L sum (w x)^2,
// with the window scaled to unit mean square.
TEST(PowerSpectrum, ParsevalForEveryWindowAndAlgorithm) {
  // A power of two, so that the radix-2 algorithm can take part in the loop.
  const int n = 64;
  const std::vector<float> x = noise(n, 1);
  for (short a = 0; a < fft_algorithm::kCount; ++a) {
    for (short type = 0; type < window_type::kCount; ++type) {
      std::vector<float> out(n);
      ASSERT_EQ(power_spectrum(x.data(), n, n, 0, type, a, out.data()), 0);
      const double e = window_energy(n, type, 6.0);
      double want = 0;
      for (int i = 0; i < n; ++i) {
        // Dividing by sqrt(e) gives the window unit mean square. power_spectrum takes no window
        // parameter, so the 6.0 here has to agree with the value it uses itself for any window
        // that depends on one.
        const double wx = x[i] * window_value(n, type, 6.0, i) / std::sqrt(e);
        want += wx * wx;
      }
      EXPECT_NEAR(sum(out, n), n * want, 1e-4 * n * want) << "alg " << a << " window " << type;
    }
  }
}

TEST(PowerSpectrum, SegmentsAreAveraged) {
  // n = 100, seglen 40, overlap 20: segments at 0, 20, 40, 60. With Boxcar
  // the total power is the mean over the segments of L times their energy.
  const std::vector<float> x = noise(100, 2);
  std::vector<float> out(40);
  ASSERT_EQ(power_spectrum(x.data(), 100, 40, 20, window_type::kBoxcar, 0, out.data()), 0);
  double want = 0;
  // Segments advance by 40 - 20 = 20, and the last one, 60 to 99, ends exactly with the signal.
  // The division by 4 is the mean over them.
  for (int s : {0, 20, 40, 60})
    for (int i = s; i < s + 40; ++i) want += 40.0 * x[i] * x[i] / 4;
  EXPECT_NEAR(sum(out, 40), want, 1e-4 * want);
  // seglen beyond n: one segment of n.
  std::vector<float> one(30);
  // The buffer holds 30 values, so the segment length has to be cut to n before anything is
  // written.
  ASSERT_EQ(power_spectrum(x.data(), 30, 500, 10, window_type::kBoxcar, 0, one.data()), 0);
  double e = 0;
  for (int i = 0; i < 30; ++i) e += x[i] * x[i];
  EXPECT_NEAR(sum(one, 30), 30 * e, 1e-4 * 30 * e);
}

TEST(PowerSpectrum, ConstantPutsAllPowerIntoBinZero) {
  std::vector<float> x(16, 3.0f), out(16);
  ASSERT_EQ(power_spectrum(x.data(), 16, 16, 0, window_type::kBoxcar, 0, out.data()), 0);
  // The bin holds the squared sum of the samples, (16 * 3)^2 = 2304.
  EXPECT_NEAR(out[0], 16.0 * 16.0 * 9.0, 1e-3);
  for (int k = 1; k < 16; ++k) EXPECT_NEAR(out[k], 0.0, 1e-6);
}

TEST(PowerSpectrum, TooShortAndInvalidAlgorithm) {
  RecordingBridge bridge;
  float x[1] = {1}, out[2];
  EXPECT_EQ(power_spectrum(x, 1, 8, 0, 2, 0, out), -2);
  // The input is still too short here, yet the code is -3: a bad algorithm is reported ahead of
  // the length.
  EXPECT_EQ(power_spectrum(x, 1, 8, 0, 2, 5, out), -3);
  EXPECT_NE(bridge.errors(), "");
}

TEST(CrossSpectrum, OfASignalWithItselfIsItsPowerSpectrum) {
  const std::vector<float> x = noise(200, 3);
  std::vector<float> p(50), c(50);
  ASSERT_EQ(power_spectrum(x.data(), 200, 50, 25, window_type::kHanning, 0, p.data()), 0);
  ASSERT_EQ(cross_spectrum(x.data(), x.data(), 200, 50, 25, window_type::kHanning, 0, c.data()), 0);
  // The tolerance is relative for large bins and absolute for those near zero.
  for (int k = 0; k < 50; ++k) EXPECT_NEAR(c[k], p[k], 1e-4 * (1 + p[k]));
  // A scaled copy scales the cross spectrum by the same factor.
  std::vector<float> y(200);
  // The factor is negative but the expected result is +2 * p[k]: the cross spectrum is a magnitude
  // and loses the sign.
  for (int i = 0; i < 200; ++i) y[i] = -2 * x[i];
  ASSERT_EQ(cross_spectrum(x.data(), y.data(), 200, 50, 25, window_type::kHanning, 0, c.data()), 0);
  for (int k = 0; k < 50; ++k) EXPECT_NEAR(c[k], 2 * p[k], 2e-4 * (1 + p[k]));
}

TEST(PhaseSpectrum, CosineAndSineStartingPhases) {
  const int n = 32;
  std::vector<float> c(n), s(n), out(n);
  for (int j = 0; j < n; ++j) {
    // Exactly three cycles fit into 32 samples, so all the power falls into bins 3 and 29, and
    // only those have a meaningful phase.
    c[j] = static_cast<float>(std::cos(2 * kPi * 3 * j / n));
    s[j] = static_cast<float>(std::sin(2 * kPi * 3 * j / n));
  }
  ASSERT_EQ(phase_spectrum(c.data(), n, 0, out.data()), 0);
  EXPECT_NEAR(out[3], 0.0, 1e-3);
  ASSERT_EQ(phase_spectrum(s.data(), n, 0, out.data()), 0);
  // Phases are in degrees relative to a cosine: a sine lags by 90, and its mirror bin n - 3 has
  // the opposite sign.
  EXPECT_NEAR(out[3], -90.0, 1e-3);
  EXPECT_NEAR(out[n - 3], 90.0, 1e-3);
}

TEST(Coherence, OfASignalWithItselfIsOne) {
  const std::vector<float> x = noise(70, 4);
  std::vector<float> out(70);
  // Bands of 7 bins turn 70 bins into 10 values, the only ones checked.
  ASSERT_EQ(coherence(x.data(), x.data(), 70, 7, out.data(), 0), 0);
  for (int b = 0; b < 10; ++b) EXPECT_NEAR(out[b], 1.0, 1e-5) << b;
  // Independent noise has a coherence well below one.
  const std::vector<float> y = noise(7000, 5), z = noise(7000, 6);
  std::vector<float> cz(7000);
  // Averaging over 100 bins is what lets the value drop; with one bin per band, any two signals
  // would have coherence one.
  ASSERT_EQ(coherence(y.data(), z.data(), 7000, 100, cz.data(), 0), 0);
  EXPECT_LT(sum(cz, 70) / 70, 0.1);
}

TEST(Coherence, ZeroPowerAndBadBands) {
  RecordingBridge bridge;
  const std::vector<float> x = noise(14, 7);
  // Prefilled with 5 so that the zeros expected after the failure must have been written by the
  // call.
  std::vector<float> zero(14, 0.0f), out(14, 5.0f);
  EXPECT_EQ(coherence(x.data(), zero.data(), 14, 7, out.data(), 0), -2);
  EXPECT_EQ(out, std::vector<float>(14, 0.0f));
  EXPECT_EQ(bridge.errors(), "Signal has zero power ( => division by zero).\n");
  EXPECT_EQ(coherence(x.data(), x.data(), 14, 0, out.data(), 0), -3);
  // A band of 15 bins is wider than the 14 available, and is refused just like width 0.
  EXPECT_EQ(coherence(x.data(), x.data(), 14, 15, out.data(), 0), -3);
}

TEST(CrossPhase, ADelayGivesALinearUnwrappedPhase) {
  const int n = 64;
  std::vector<float> x(n, 0.0f), y(n, 0.0f), out(n);
  // An impulse has equal magnitude in every bin, so the phase is defined everywhere.
  x[0] = 1;
  y[1] = 1;  // one sample later: Y = X e^(-2 pi i k / n)
  for (short a : {fft_algorithm::kMixedRadix, fft_algorithm::kRadix2}) {
    ASSERT_EQ(cross_phase(x.data(), y.data(), n, a, out.data()), 0);
    // In radians and positive for a delay of y. Bin 63 expects about 6.19, beyond pi, so a wrapped
    // phase would fail from the middle on.
    for (int k = 0; k < n; ++k) EXPECT_NEAR(out[k], 2 * kPi * k / n, 1e-5) << k;
  }
}

TEST(PhaseWrapping, WrapAndUnwrap) {
  std::vector<float> v = {4.0f, -4.0f, static_cast<float>(kPi), 1.0f, static_cast<float>(3 * kPi)};
  ASSERT_EQ(wrap_phase(v.data(), 5, -kPi, kPi), 0);
  EXPECT_NEAR(v[0], 4 - 2 * kPi, 1e-6);
  EXPECT_NEAR(v[1], -4 + 2 * kPi, 1e-6);
  // As a float, pi rounds slightly above kPi, and it must still count as inside the interval. 3 pi
  // lies outside and folds to the lower end instead.
  EXPECT_EQ(v[2], static_cast<float>(kPi));
  EXPECT_EQ(v[3], 1.0f);
  EXPECT_NEAR(v[4], -kPi, 1e-5);

  std::vector<float> u = {3.0f, -3.0f, 3.0f};
  ASSERT_EQ(unwrap_phase(u.data(), 3, -kPi, kPi), 0);
  // The step from 3 to -3 is larger than pi, so 2 pi is added: -3 + 6.2832 = 3.2832. The next
  // value, 3, is close to that and stays.
  EXPECT_NEAR(u[1], 3.2832, 1e-4);
  EXPECT_NEAR(u[2], 3.0, 1e-6);
  // A jump of exactly half the width stays.
  std::vector<float> h = {0.0f, 2.0f};
  ASSERT_EQ(unwrap_phase(h.data(), 2, 0, 4), 0);
  EXPECT_EQ(h[1], 2.0f);

  RecordingBridge bridge;
  // An empty interval and a reversed one are both refused.
  EXPECT_EQ(wrap_phase(v.data(), 5, 1, 1), -3);
  EXPECT_EQ(unwrap_phase(v.data(), 5, 2, 1), -3);
  EXPECT_EQ(bridge.errors(),
            "Error: Invalid interval for wrapping.\nError: Invalid interval for unwrapping.\n");
}

TEST(PhaseHelpers, PhaseOfAndComparators) {
  // The real part comes first: swapped arguments would give -pi / 2.
  EXPECT_DOUBLE_EQ(phase_of(-1, 0), kPi);
  float pairs[4][2] = {{3, 0}, {1, 5}, {2, -1}, {0, 2}};
  std::qsort(pairs, 4, sizeof(pairs[0]), compare_first_float);
  EXPECT_EQ(pairs[0][0], 0);
  EXPECT_EQ(pairs[3][0], 3);
  // The element size is a whole pair, so partners move together and the second sort orders by the
  // other column.
  std::qsort(pairs, 4, sizeof(pairs[0]), compare_second_float);
  EXPECT_EQ(pairs[0][1], -1);
  EXPECT_EQ(pairs[3][1], 5);
}

}  // namespace
