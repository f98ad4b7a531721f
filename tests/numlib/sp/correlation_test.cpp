/*
 * Compares FFT-related signal routines (correlation, convolution, surrogates and the Hilbert
 * transform) with direct sums or closed forms. Seeded random signals make the inputs repeatable,
 * and the direct sums are accumulated in double so that their own rounding stays well below the
 * tolerances. Where a result is random, the tests check what must survive: the amplitude spectrum,
 * the set of phases or the set of samples. A RecordingBridge alive during a call collects its
 * messages and progress, and can abort it at a chosen update.
 */
#include "numlib/sp/correlation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "numlib/sp/fft.h"
#include "numlib/sp/noise.h"
#include "recording_bridge.h"

namespace {

// Gaussian samples of unit spread around offset. The generator is local, so a given seed yields
// the same signal whatever ran before.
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
  // Runs downwards so that r[0] is divided last. Going up, r[0] would become 1 first and the other
  // lags would stay unscaled: {4, 2} must become {1, 0.5}, not {1, 2}.
  for (int k = n - 1; k >= 0; --k) r[k] /= r[0];
  return r;
}

TEST(Autocorr, EqualsTheDirectSumForManyLengths) {
  // The lengths mix primes (97), a power of two (16) and composites (360), so the result may not
  // depend on how n factors.
  for (int n : {2, 3, 7, 16, 97, 360, 1000}) {
    const auto x = random_signal(n, n, 3.0f);
    std::vector<float> out(n);
    ASSERT_EQ(autocorr(x.data(), n, out.data()), 0) << n;
    const auto r = direct_autocorr(x);
    EXPECT_EQ(out[0], 1.0f);
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(out[k], r[k], 2e-5) << n << " lag " << k;
      // A circular autocorrelation is symmetric, r[k] = r[n - k]; the modulo maps lag 0 onto
      // itself instead of reading out[n].
      EXPECT_NEAR(out[k], out[(n - k) % n], 2e-6) << n << " lag " << k;
    }
  }
}

TEST(Autocorr, CosineHasACosineAutocorrelation) {
  // Five whole periods fit into n, so the sums over the cosine products reduce to (n/2) cos of the
  // lag angle, and normalising leaves the cosine. The constant 2 in the signal must vanish with
  // the mean.
  const int n = 256, f = 5;
  std::vector<float> x(n), out(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(2.0 + std::cos(2 * M_PI * f * i / n));
  ASSERT_EQ(autocorr(x.data(), n, out.data()), 0);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(out[k], std::cos(2 * M_PI * f * k / n), 1e-5) << k;
}

TEST(Autocorr, ConstantSignalIsReportedAsDegenerate) {
  for (float c : {0.0f, 0.1f, -7.5f}) {
    RecordingBridge bridge;
    // The output starts at 9 to show that the failing call overwrites it with zeros. 0.1f has no
    // exact binary value, so rounding in the mean must not pass for a variance.
    std::vector<float> x(50, c), out(50, 9.0f);
    EXPECT_EQ(autocorr(x.data(), 50, out.data()), -2);
    EXPECT_EQ(bridge.errors(), "Signal has zero variance ( => division by zero).\n");
    for (float v : out) EXPECT_EQ(v, 0.0f);
  }
  RecordingBridge bridge;
  // One sample equals its own mean and so has no variance; an empty signal gets the same status.
  float one = 4.0f, out = 9.0f;
  EXPECT_EQ(autocorr(&one, 1, &out), -2);
  EXPECT_EQ(autocorr(&one, 0, &out), -2);
}


TEST(Crosscorr, EqualsTheDirectSums) {
  for (int n : {1, 5, 12, 97, 256}) {
    const auto x = random_signal(n, 2 * n + 1, 0.5f), y = random_signal(n, 2 * n + 2);
    double ex = 0, ey = 0;
    for (int j = 0; j < n; ++j) {
      ex += x[j] * static_cast<double>(x[j]);
      ey += y[j] * static_cast<double>(y[j]);
    }
    std::vector<float> corr(n), conv(n);
    // The fourth argument selects the operation: 1 gives the correlation divided by sqrt(ex * ey),
    // 0 the plain circular convolution. The means are not removed, which the offset 0.5 of x makes
    // visible.
    ASSERT_EQ(crosscorr(x.data(), y.data(), n, 1, corr.data()), 0);
    ASSERT_EQ(crosscorr(x.data(), y.data(), n, 0, conv.data()), 0);
    for (int k = 0; k < n; ++k) {
      double c = 0, v = 0;
      for (int j = 0; j < n; ++j) {
        c += x[j] * static_cast<double>(y[(j + k) % n]);
        // The remainder of a negative number is negative in C++, so n is added before the second
        // modulo: k = 1, j = 3, n = 5 gives -2, then 3.
        v += x[j] * static_cast<double>(y[((k - j) % n + n) % n]);
      }
      EXPECT_NEAR(corr[k], c / std::sqrt(ex * ey), 2e-6) << n << " " << k;
      EXPECT_NEAR(conv[k], v, 1e-4 * (1 + std::fabs(v))) << n << " " << k;
    }
  }
}

TEST(Crosscorr, ShiftedCopyPeaksAtItsShiftAndImpulseConvolvesToTheSignal) {
  const int n = 64;
  const auto x = random_signal(n, 4);
  std::vector<float> shifted(n), out(n), impulse(n, 0.0f);
  // Delays x by 3 with wrap-around. At lag 3 each product x[j] * shifted[(j + 3) % n] is a square,
  // so the normalised sum reaches its maximum 1 there.
  for (int i = 0; i < n; ++i) shifted[(i + 3) % n] = x[i];
  ASSERT_EQ(crosscorr(x.data(), x.data(), n, 1, out.data()), 0);
  EXPECT_NEAR(out[0], 1.0f, 1e-6);
  ASSERT_EQ(crosscorr(x.data(), shifted.data(), n, 1, out.data()), 0);
  EXPECT_EQ(std::max_element(out.begin(), out.end()) - out.begin(), 3);
  EXPECT_NEAR(out[3], 1.0f, 1e-6);
  // With a unit impulse at index 0 only the term j = 0 remains in the convolution, which leaves
  // x[k].
  impulse[0] = 1.0f;
  ASSERT_EQ(crosscorr(impulse.data(), x.data(), n, 0, out.data()), 0);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i], x[i], 1e-6);
}

TEST(Crosscorr, ProgressZeroPowerAndAbort) {
  const int n = 32;
  const auto x = random_signal(n, 5);
  std::vector<float> zero(n, 0.0f), out(n, 7.0f);
  {
    RecordingBridge bridge;
    ASSERT_EQ(crosscorr(x.data(), x.data(), n, 0, out.data()), 0);
    // The progress identifier depends on the operation: 3003 for the convolution here, 3004 for
    // the correlation below.
    EXPECT_EQ(bridge.begun(), std::vector<int>{3003});
    EXPECT_EQ(bridge.fractions(), (std::vector<double>{0.1, 0.4, 0.7}));
    EXPECT_EQ(bridge.ended(), 1);
  }
  {
    RecordingBridge bridge;
    // A signal without power cannot be normalised. The call still closes its progress once and
    // clears the output, which held other values before.
    EXPECT_EQ(crosscorr(x.data(), zero.data(), n, 1, out.data()), -2);
    EXPECT_EQ(bridge.errors(), "Signal has zero power ( => division by zero).\n");
    EXPECT_EQ(bridge.begun(), std::vector<int>{3004});
    EXPECT_EQ(bridge.ended(), 1);
    for (float v : out) EXPECT_EQ(v, 0.0f);
  }
  // A run reports three updates, so this stops it at each of them. An abort returns -1 without an
  // error message and still ends the progress exactly once.
  for (int abort_at : {1, 2, 3}) {
    RecordingBridge bridge;
    bridge.AbortAfterUpdates(abort_at);
    EXPECT_EQ(crosscorr(x.data(), x.data(), n, 1, out.data()), -1) << abort_at;
    EXPECT_EQ(bridge.errors(), "");
    EXPECT_EQ(bridge.ended(), 1);
  }
}

double mean_of(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += x;
  return s / v.size();
}

// |X_k| of a real signal by the exact transform.
std::vector<double> amplitudes(const std::vector<float>& x) {
  const int n = static_cast<int>(x.size());
  std::vector<float> zeros(n, 0.0f), re(n), im(n);
  // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
  // function that returns one.
  EXPECT_EQ(fft_mixed_radix(x.data(), zeros.data(), n, re.data(), im.data(), -1), 0);
  std::vector<double> a(n);
  for (int k = 0; k < n; ++k) a[k] = std::hypot(re[k], im[k]);
  return a;
}

TEST(Surrogate, PhaseMethodsKeepTheAmplitudeSpectrumAndTheMean) {
  seed_random(17);
  // An odd composite, a power of two and a prime, each run with both transforms.
  for (int n : {63, 64, 101}) {
    const auto x = random_signal(n, 60 + n, 2.5f);
    const auto ax = amplitudes(x);
    for (short method : {surrogate_method::kRandomPhase, surrogate_method::kPhaseShuffle}) {
      for (short fft : {fft_algorithm::kMixedRadix, fft_algorithm::kCooleyTukey}) {
        std::vector<float> s(n);
        ASSERT_EQ(surrogate(x.data(), n, method, s.data(), fft), 0);
        const auto as = amplitudes(s);
        EXPECT_NEAR(mean_of(s), mean_of(x), 1e-5) << n << " method " << method;
        for (int k = 1; k < n; ++k) {
          // For even n the bin n/2 is its own mirror and must be real in the spectrum of a real
          // signal, so it cannot take an arbitrary phase and its amplitude is not compared. With n
          // = 64 this skips bin 32; odd lengths have no such bin.
          if (n % 2 == 0 && k == n / 2) continue;
          EXPECT_NEAR(as[k], ax[k], 1e-4 * (1 + ax[k])) << n << " method " << method << " bin " << k;
        }
        EXPECT_NE(s, x);
      }
    }
  }
}

TEST(Surrogate, PhaseShuffleUsesTheOriginalPhases) {
  // The sorted phases of the ordinary bins are those of the input.
  seed_random(18);
  const int n = 50;
  const auto x = random_signal(n, 19);
  std::vector<float> s(n), zeros(n, 0.0f), re(n), im(n);
  ASSERT_EQ(surrogate(x.data(), n, surrogate_method::kPhaseShuffle, s.data(), 0), 0);
  auto phases = [&](const std::vector<float>& v) {
    EXPECT_EQ(fft_mixed_radix(v.data(), zeros.data(), n, re.data(), im.data(), -1), 0);
    std::vector<double> p;
    // Bins 1 to 24 for n = 50. Bins 0 and 25 are real, and those above 25 only repeat the lower
    // ones with the opposite phase.
    for (int k = 1; k < n / 2; ++k) p.push_back(std::atan2(im[k], re[k]));
    std::sort(p.begin(), p.end());
    return p;
  };
  // Both calls reuse the buffers re and im, which works because each returns its phases in a
  // vector of its own.
  const auto px = phases(x), ps = phases(s);
  for (size_t k = 0; k < px.size(); ++k) EXPECT_NEAR(ps[k], px[k], 1e-3) << k;
}

TEST(Surrogate, DataShuffleIsAPermutationOfTheInput) {
  seed_random(20);
  const int n = 200;
  auto x = random_signal(n, 21);
  // Equal samples must keep their number too, which the comparison of the sorted vectors below
  // verifies.
  x[7] = x[8] = x[9];  // ties
  std::vector<float> s(n);
  ASSERT_EQ(surrogate(x.data(), n, surrogate_method::kDataShuffle, s.data(), 0), 0);
  EXPECT_NE(s, x);
  std::sort(s.begin(), s.end());
  std::sort(x.begin(), x.end());
  EXPECT_EQ(s, x);
}

TEST(Surrogate, ProgressAbortAndInvalidArguments) {
  const int n = 16;
  const auto x = random_signal(n, 22);
  std::vector<float> s(n);
  {
    RecordingBridge bridge;
    ASSERT_EQ(surrogate(x.data(), n, 0, s.data(), 0), 0);
    EXPECT_EQ(bridge.begun(), std::vector<int>{1306});
    EXPECT_EQ(bridge.fractions(), (std::vector<double>{0.1, 0.5}));
    EXPECT_EQ(bridge.ended(), 1);
  }
  // An abort has its own status, -10, distinct from the -1 for invalid arguments below.
  for (int abort_at : {1, 2}) {
    RecordingBridge bridge;
    bridge.AbortAfterUpdates(abort_at);
    EXPECT_EQ(surrogate(x.data(), n, 2, s.data(), 0), -10);
    EXPECT_EQ(bridge.ended(), 1);
  }
  EXPECT_EQ(surrogate(x.data(), n, 3, s.data(), 0), -1);
  EXPECT_EQ(surrogate(x.data(), n, 0, s.data(), 3), -1);
  EXPECT_EQ(surrogate(x.data(), 0, 0, s.data(), 0), -1);
  // A single sample and undefined samples: no crash, the input values come back.
  float one = 4.0f, out = 0.0f;
  ASSERT_EQ(surrogate(&one, 1, 0, &out, 0), 0);
  EXPECT_NEAR(out, 4.0f, 1e-6);
  std::vector<float> with_nan = x;
  with_nan[3] = NAN;
  // Only the status is checked, since NaN compares unequal to itself.
  EXPECT_EQ(surrogate(with_nan.data(), n, 2, s.data(), 0), 0);
}

TEST(LinearConvolution, EqualsTheDirectSum) {
  // Covers a filter shorter than, longer than and as long as the signal, single samples, and sizes
  // up to 5000 by 1025.
  struct Case {
    int n, m;
  } cases[] = {{1, 1}, {10, 3}, {3, 10}, {1000, 65}, {5000, 1025}, {777, 777}};
  for (const auto& c : cases) {
    const auto x = random_signal(c.n, c.n + c.m), h = random_signal(c.m, c.n * c.m);
    std::vector<float> out(c.n + c.m - 1);
    ASSERT_EQ(linear_convolution(x.data(), c.n, h.data(), c.m, out.data()), 0);
    double scale = 0;
    // The sum of |h| bounds the output for inputs of size one, so the tolerance follows the
    // filter's size.
    for (float v : h) scale += std::fabs(v);
    for (int i = 0; i < c.n + c.m - 1; ++i) {
      double d = 0;
      // The limits keep i - j within 0 to n - 1 and j below m. For n = 10, m = 3 the last output,
      // i = 11, has the single term j = 2.
      for (int j = std::max(0, i - c.n + 1); j <= std::min(i, c.m - 1); ++j) d += h[j] * static_cast<double>(x[i - j]);
      ASSERT_NEAR(out[i], d, 2e-6 * scale * std::sqrt(c.m)) << c.n << " " << c.m << " " << i;
    }
  }
  float v = 1;
  EXPECT_EQ(linear_convolution(&v, 0, &v, 1, &v), -3);
  EXPECT_EQ(linear_convolution(&v, 1, &v, 0, &v), -3);
}

TEST(Hilbert, CosineGivesSineUnitAmplitudeAndALinearPhase) {
  for (int n : {64, 90, 101}) {
    const int f = 7;
    std::vector<float> x(n), tr(n), amp(n), ph(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::cos(2 * M_PI * f * i / n));
    for (short fft : {fft_algorithm::kMixedRadix, fft_algorithm::kCooleyTukey}) {
      ASSERT_EQ(hilbert(x.data(), n, hilbert_mode::kTransform, fft, tr.data()), 0);
      ASSERT_EQ(hilbert(x.data(), n, hilbert_mode::kAmplitude, fft, amp.data()), 0);
      ASSERT_EQ(hilbert(x.data(), n, hilbert_mode::kPhase, fft, ph.data()), 0);
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(tr[i], std::sin(2 * M_PI * f * i / n), 1e-5) << n << " " << i;
        EXPECT_NEAR(amp[i], 1.0, 1e-5) << n << " " << i;
        // The phase is expected to keep growing rather than wrap at pi: with f = 7 it climbs close
        // to 14 pi over the signal.
        EXPECT_NEAR(ph[i], 2 * M_PI * f * i / n, 1e-4) << n << " " << i;
      }
    }
  }
}

TEST(Hilbert, AnalyticSignalKeepsTheSignalAsItsRealPart) {
  // x = 3 + cos: Re z = x and Im z = sin, so |z| = sqrt(10 + 6 cos).
  const int n = 128, f = 5;
  std::vector<float> x(n), amp(n), tr(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(3 + std::cos(2 * M_PI * f * i / n));
  ASSERT_EQ(hilbert(x.data(), n, hilbert_mode::kAmplitude, 0, amp.data()), 0);
  ASSERT_EQ(hilbert(x.data(), n, hilbert_mode::kTransform, 0, tr.data()), 0);
  for (int i = 0; i < n; ++i) {
    // (3 + cos)^2 + sin^2 = 10 + 6 cos, so the first sample is sqrt(16) = 4. The constant 3 adds
    // nothing to the transform itself.
    EXPECT_NEAR(amp[i], std::sqrt(10 + 6 * std::cos(2 * M_PI * f * i / n)), 1e-5) << i;
    EXPECT_NEAR(tr[i], std::sin(2 * M_PI * f * i / n), 1e-5) << i;
  }
}

TEST(Hilbert, NonIntegerFrequencyAwayFromTheEnds) {
  const int n = 1000;
  const double f = 40.37;
  std::vector<float> x(n), tr(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::cos(2 * M_PI * f * i / n));
  ASSERT_EQ(hilbert(x.data(), n, hilbert_mode::kTransform, 0, tr.data()), 0);
  // A broken number of periods leaves a jump where the signal wraps round, which disturbs the
  // transform near both ends. Only indices 250 to 749 are compared, with a wide tolerance.
  for (int i = n / 4; i < 3 * n / 4; ++i) EXPECT_NEAR(tr[i], std::sin(2 * M_PI * f * i / n), 0.03) << i;
}

TEST(Hilbert, InvalidArguments) {
  std::vector<float> x(8, 1.0f), y(8);
  {
    RecordingBridge bridge;
    // A mode of 3 and a length of 0 are refused alike, and the bridge appends the message of the
    // second call to the first.
    EXPECT_EQ(hilbert(x.data(), 8, 3, 0, y.data()), -3);
    EXPECT_EQ(hilbert(x.data(), 0, 1, 0, y.data()), -3);
    EXPECT_EQ(bridge.errors(), "Invalid parameters for Hilbert transformation.\n"
                               "Invalid parameters for Hilbert transformation.\n");
  }
  // A new bridge starts with no messages, so the unknown transform number 5 can be matched with
  // its own text and status.
  RecordingBridge bridge;
  EXPECT_EQ(hilbert(x.data(), 8, 1, 5, y.data()), -1);
  EXPECT_EQ(bridge.errors(), "Memory allocation for filtering failed\n");
}

}  // namespace
