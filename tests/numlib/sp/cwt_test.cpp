/*
 * Checks the dilated-filter wavelet transform against a slow double-precision reference for
 * several wavelets and boundary modes. The wavelet and its mode are shared state: use_wavelet
 * selects them, and both the transform and the reference read that choice, so it must come first.
 * Further tests cover constant signals, progress and abort, the number of voices and the magnitude
 * variant. A successful call returns the signal length, a failed or aborted one 0.
 */
#include "numlib/sp/cwt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"
#include "recording_bridge.h"
#include "wavelet_testing.h"

namespace {

// A sine on a slow parabola: the two ends differ, so the boundary modes lead to different rows.
std::vector<float> signal(int n) {
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(0.4 * i) + 0.05 * i * i / n);
  return x;
}

// The a-trous rows computed directly on a long explicit extension of the
// signal, far enough that its own ends never reach the centre.
std::vector<double> reference_rows(const std::vector<float>& x, int octaves, unsigned short mode) {
  const wavelet_record& w = *get_wavelet();
  const int n = static_cast<int>(x.size());
  const int M = 64 * n;
  std::vector<double> s(n + 2 * M);
  for (int i = -M; i < n + M; ++i) {
    double v;
    if (mode == kBoundaryZero) v = i < 0 || i >= n ? 0 : x[i];
    else if (mode == kBoundaryPeriodic) v = x[((i % n) + n) % n];
    else {
      // Mirroring does not repeat the end samples, so the period is 2n - 2. For n = 4, index -1
      // reads x[1] and index 4 reads x[6 - 4] = x[2].
      int r = std::abs(i) % (2 * n - 2);
      v = x[r < n ? r : 2 * n - 2 - r];
    }
    s[i + M] = v;
  }
  std::vector<double> rows;
  int step = 1;
  for (int o = 0; o < octaves; ++o) {
    auto at = [&](int i) { return i < 0 || i >= static_cast<int>(s.size()) ? 0.0 : s[i]; };
    for (int k = 0; k < n; ++k) {
      double v = 0;
      // The coefficient at off_hi_ana falls on sample k itself; the others lie step samples apart.
      for (int j = 0; j < w.len_hi_ana; ++j) v += w.hi_ana[j] * at(k + M + step * (j - w.off_hi_ana));
      rows.push_back(v);
    }
    // The smoothed signal needs its own buffer because the loop still reads the old values. The
    // whole extension is smoothed, as the next octave reaches further beyond the centre.
    std::vector<double> next(s.size());
    for (int k = 0; k < static_cast<int>(s.size()); ++k) {
      double v = 0;
      for (int j = 0; j < w.len_lo_ana; ++j) v += w.lo_ana[j] * at(k + step * (j - w.off_lo_ana));
      next[k] = v;
    }
    s = next;
    // Doubling the spacing takes the place of downsampling: octaves 0 to 3 use steps 1, 2, 4 and
    // 8, and each row keeps n values.
    step *= 2;
  }
  return rows;
}

TEST(Cwt, RowsEqualTheDilatedFiltersOnTheExtendedSignal) {
  struct Case { short type, n, m; };
  for (Case c : {Case{0, 2, 0}, Case{0, 4, 0}, Case{1, 2, 2}}) {
    for (unsigned short mode : {kBoundaryMirror, kBoundaryZero, kBoundaryPeriodic}) {
      use_wavelet(c.type, c.n, c.m, mode);
      const int n = 64, O = 4;
      std::vector<float> x = signal(n), out(O * n);
      ASSERT_EQ(cwt(x.data(), n, O, 1, out.data()), n);
      std::vector<double> ref = reference_rows(x, O, mode);
      for (int i = 0; i < O * n; ++i)
        ASSERT_NEAR(out[i], ref[i], 1e-4 * (1 + std::fabs(ref[i])))
            << c.type << " " << c.n << " mode " << mode << " octave " << i / n << " k " << i % n;
    }
  }
}

TEST(Cwt, ConstantSignal) {
  use_wavelet(0, 3, 0, kBoundaryPeriodic);
  const int n = 64, O = 3;
  std::vector<float> x(n, 2.5f), out(O * n, 9.0f);
  ASSERT_EQ(cwt(x.data(), n, O, 1, out.data()), n);
  // The high-pass coefficients sum to zero, so a constant gives nothing when the ends wrap. The
  // comparison is exact: a rounding residue would fail.
  for (float v : out) EXPECT_EQ(v, 0.0f);

  use_wavelet(0, 3, 0, kBoundaryZero);
  ASSERT_EQ(cwt(x.data(), n, 1, 1, out.data()), n);
  const wavelet_record& w = *get_wavelet();
  const int c = w.off_hi_ana, L = w.len_hi_ana;
  for (int k = 0; k < n; ++k) {
    // Position k reads the samples k - c to k + L - 1 - c, and only windows that cross an end meet
    // the zeros outside. With L = 6 and c = 2 these would be k < 2 and k >= n - 3.
    const bool edge = k < c || k >= n - (L - 1 - c);
    EXPECT_EQ(out[k] != 0.0f, edge) << k;
  }
}

TEST(Cwt, ProgressVoicesAndAbort) {
  use_wavelet(0, 2, 0, kBoundaryMirror);
  const int n = 32;
  std::vector<float> x = signal(n), one(3 * n), three(3 * n);
  {
    RecordingBridge rec;
    ASSERT_EQ(cwt(x.data(), n, 1, 1, one.data()), n);
    EXPECT_EQ(rec.begun(), std::vector<int>{5011});
    EXPECT_EQ(rec.fractions(), (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(rec.ended(), 1);
    EXPECT_EQ(rec.messages(),
              "\nStarting computation of continious wavelet transform\nComputation finished.\n");
  }
  ASSERT_EQ(cwt(x.data(), n, 3, 1, one.data()), n);
  ASSERT_EQ(cwt(x.data(), n, 3, 3, three.data()), n);
  // The number of voices changes neither the rows nor the space they need.
  EXPECT_EQ(one, three);
  {
    RecordingBridge rec;
    EXPECT_EQ(cwt(x.data(), n, 3, 0, one.data()), 0);
    EXPECT_EQ(rec.errors(), "The number of voices must be larger than zero!\n");
  }
  {
    RecordingBridge rec;
    // The third update falls within the three-octave run; the aborted call must still close its
    // progress.
    rec.AbortAfterUpdates(3);
    EXPECT_EQ(cwt(x.data(), n, 3, 1, one.data()), 0);
    EXPECT_EQ(rec.ended(), 1);
  }
}

TEST(Cwt, MagnitudeHasNoNegativeValues) {
  use_wavelet(0, 2, 0, kBoundaryPeriodic);
  const int n = 32;
  std::vector<float> x = signal(n), plain(2 * n), mag(2 * n);
  ASSERT_EQ(cwt(x.data(), n, 2, 1, plain.data()), n);
  ASSERT_EQ(cwt_magnitude(x.data(), n, 2, 1, mag.data()), n);
  for (int i = 0; i < 2 * n; ++i) EXPECT_EQ(mag[i], std::fabs(plain[i]));
}

}  // namespace
