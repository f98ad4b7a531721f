#include "numlib/sp/dwt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numlib/sp/wavelet_boundary.h"
#include "recording_bridge.h"
#include "wavelet_testing.h"

namespace {

struct WaveletCase {
  short type, n, m;
};

std::string name_of(const WaveletCase& c) {
  return (c.type ? "spline " + std::to_string(c.n) + "-" + std::to_string(c.m)
                 : "Daubechies " + std::to_string(c.n));
}

std::vector<WaveletCase> every_wavelet() {
  std::vector<WaveletCase> all;
  for (short n = 1; n <= 25; ++n) all.push_back({0, n, 0});
  for (short n = 1; n <= 25; ++n)
    for (short m = 1; m <= 25; ++m)
      if ((n + m) % 2 == 0) all.push_back({1, n, m});
  return all;
}

std::vector<float> test_signal(int n) {
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i)
    x[i] = static_cast<float>(std::sin(0.37 * i) + 0.02 * i + 0.5 * std::cos(2.1 * i * i / n));
  return x;
}

double max_abs_diff(const std::vector<float>& a, const std::vector<float>& b) {
  double d = 0;
  for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(double{a[i]} - b[i]));
  return d;
}

TEST(Dwt, HaarValues) {
  use_wavelet(0, 1, 0, kBoundaryPeriodic);
  std::vector<float> ones{1, 1, 1, 1};
  dwt(ones.data(), 4, 1);
  const float r2 = std::sqrt(2.0f);
  const std::vector<float> want1{0, 0, r2, r2};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(ones[i], want1[i], 1e-6);
  std::vector<float> ramp{1, 2, 3, 4};
  dwt(ramp.data(), 4, 2);
  const std::vector<float> want2{-1 / r2, -1 / r2, -2, 5};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(ramp[i], want2[i], 1e-6);
}

// Perfect reconstruction over all octaves, with every wavelet and every
// boundary mode that the wavelet allows (a mode refused as ill-conditioned
// falls back to periodic, which must then reconstruct).
TEST(Dwt, InverseReconstructsEveryWaveletInEveryMode) {
  const unsigned short modes[] = {kBoundaryMirror, kBoundaryZero, kBoundaryPeriodic};
  for (const WaveletCase& c : every_wavelet()) {
    for (unsigned short mode : modes) {
      RecordingBridge rec;
      use_wavelet(c.type, c.n, c.m, mode);
      const int len_max = get_wavelet()->len_max;
      int n = 2;
      while (n < 4 * len_max) n *= 2;
      n *= 2;
      const short L = wavelet_octaves(n);
      ASSERT_GE(L, 1);
      std::vector<float> x = test_signal(n), y = x;
      dwt(y.data(), n, L);
      idwt(y.data(), n, L);
      // Float rounding, times the documented gain per octave; for the
      // non-symmetric Daubechies filters the boundary guard's tolerance (it
      // keeps a treatment whose own test signals reconstruct within it, so
      // another signal gets a few times as much at most).
      const bool edge_system = c.type == 0 && get_boundary_treatment() != kBoundaryPeriodic;
      double peak = 0;
      for (float v : x) peak = std::max(peak, static_cast<double>(std::fabs(v)));
      const double tol = std::max(2e-6 * std::pow(std::max(1.0, wavelet_gain(*get_wavelet())), L),
                                  edge_system ? 3 * kBoundaryTolerance * peak : 0.0);
      EXPECT_LT(max_abs_diff(x, y), tol) << name_of(c) << " mode " << mode << " -> "
                                          << get_boundary_treatment();
      if (get_boundary_treatment() != mode) {
        EXPECT_NE(rec.errors().find("periodizing"), std::string::npos);
      }
    }
  }
}

// The periodic transform equals a plain filter-and-downsample of the
// periodic signal with the same filters and alignment.
TEST(Dwt, PeriodicCoefficientsEqualCircularFilterAndDownsample) {
  for (WaveletCase c : {WaveletCase{0, 2, 0}, WaveletCase{0, 4, 0}, WaveletCase{1, 2, 2},
                        WaveletCase{1, 3, 5}}) {
    use_wavelet(c.type, c.n, c.m, kBoundaryPeriodic);
    const wavelet_record& w = *get_wavelet();
    const int n = 64;
    std::vector<float> x = test_signal(n), y = x;
    dwt(y.data(), n, 1);
    for (int k = 0; k < n / 2; ++k) {
      double lo = 0, hi = 0;
      for (int t = 0; t < w.len_lo_ana; ++t) lo += w.lo_ana[t] * x[((2 * k + t - w.off_lo_ana) % n + n) % n];
      for (int t = 0; t < w.len_hi_ana; ++t) hi += w.hi_ana[t] * x[((2 * k + t - w.off_hi_ana) % n + n) % n];
      EXPECT_NEAR(y[n / 2 + k], lo, 1e-5) << name_of(c) << " " << k;
      EXPECT_NEAR(y[k], hi, 1e-5) << name_of(c) << " " << k;
    }
  }
}

// Long signals over all octaves: the inverse reads the coefficients directly
// in the interior and the edges through the boundary treatment; both must
// meet, with short and long filters, whatever earlier transforms left in the
// work memory (the second round runs after the first with other values).
TEST(Dwt, InverseReconstructsLongSignals) {
  const WaveletCase cases[] = {{0, 1, 0}, {0, 4, 0}, {0, 10, 0}, {0, 20, 0}, {1, 3, 5}, {1, 6, 8}};
  const int n = 1 << 13;
  for (const WaveletCase& c : cases) {
    use_wavelet(c.type, c.n, c.m, kBoundaryPeriodic);
    const short L = wavelet_octaves(n);
    ASSERT_GE(L, 1);
    for (int round = 0; round < 2; ++round) {
      std::vector<float> x = test_signal(n);
      for (float& v : x) v = round == 0 ? v : -2 * v;
      std::vector<float> y = x;
      dwt(y.data(), n, L);
      idwt(y.data(), n, L);
      double peak = 0;
      for (float v : x) peak = std::max(peak, std::fabs(double{v}));
      const double tol = 4e-7 * peak * std::pow(std::max(1.0, wavelet_gain(*get_wavelet())), L);
      EXPECT_LT(max_abs_diff(x, y), tol) << name_of(c) << " round " << round;
    }
  }
}

TEST(Dwt, ApproximationPlusDetailsGiveTheSignal) {
  for (unsigned short mode : {kBoundaryMirror, kBoundaryZero, kBoundaryPeriodic})
  for (WaveletCase c : {WaveletCase{0, 2, 0}, WaveletCase{1, 2, 4}}) {
    use_wavelet(c.type, c.n, c.m, mode);
    const int n = 256;
    const short L = 4;
    std::vector<float> x = test_signal(n), sum(n, 0.0f), part(n);
    ASSERT_EQ(wavelet_approximation(x.data(), n, L, part.data()), n);
    for (int i = 0; i < n; ++i) sum[i] += part[i];
    for (short l = 1; l <= L; ++l) {
      ASSERT_EQ(wavelet_detail(x.data(), n, l, part.data()), n);
      for (int i = 0; i < n; ++i) sum[i] += part[i];
    }
    EXPECT_LT(max_abs_diff(x, sum), 1e-4) << name_of(c) << " mode " << mode;
  }
}

TEST(Dwt, DetailKeepsOnlyItsOctaveAboveShortLengths) {
  use_wavelet(0, 2, 0, kBoundaryPeriodic);
  const int n = 1 << 16;
  std::vector<float> x = test_signal(n), d(n);
  ASSERT_EQ(wavelet_detail(x.data(), n, 3, d.data()), n);
  dwt(d.data(), n, 3);
  for (int i = 0; i < n; ++i)
    if (i < n - 2 * (n >> 3) || i >= n - (n >> 3)) {
      ASSERT_NEAR(d[i], 0.0f, 1e-4) << i;
    }
}

TEST(Dwt, ZeroOctavesOrUnfitLengthsLeaveDataUnchanged) {
  use_wavelet(0, 2, 0, kBoundaryPeriodic);
  std::vector<float> x = test_signal(24), y = x;
  dwt(y.data(), 24, 0);
  idwt(y.data(), 24, 0);
  dwt(y.data(), 24, 4);  // 24 is not divisible by 16
  EXPECT_EQ(x, y);
}

TEST(Dwt, UpsampleInterleavesZeros) {
  const float src[] = {1, 2, 3};
  float dst[6] = {9, 9, 9, 9, 9, 9};
  upsample(dst, src, 3);
  const float want[] = {1, 0, 2, 0, 3, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dst[i], want[i]);
}

TEST(Dwt, StepsNeedAWavelet) {
  destroy_wavelet();
  RecordingBridge rec;
  float x[8] = {}, a[4], d[4];
  EXPECT_EQ(down(x, 8, a, d, nullptr), 0);
  EXPECT_EQ(rec.errors(), "Failed to call function down\n");
  dwt(x, 8, 1);
  EXPECT_EQ(rec.messages(), "Wavelet is not set!\n");
}

}  // namespace
