/*
 * Tests filter construction by its mathematics: closed forms and tables for small orders, then
 * properties that must hold at higher orders too. The helper make builds a record and derives its
 * offsets, which reconstruction_weight needs to line up the analysis and synthesis filters. The
 * strongest check follows from that: max_reconstruction_error measures how far analysis plus
 * synthesis is from the identity, without calling the transform code.
 */
#include "numlib/sp/wavelet_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "recording_bridge.h"

namespace {

// An order n filter has 2n taps, and the caller's buffer must hold them all. EXPECT lets the test
// go on after a failure, with n in the message.
std::vector<double> daub(int n) {
  std::vector<double> h(2 * n);
  EXPECT_EQ(daubechies(static_cast<short>(n), h.data()), 1) << n;
  return h;
}

wavelet_record make(short type, short n, short m) {
  wavelet_record w;
  EXPECT_EQ(make_wavelet_filters(type, n, m, w), 1) << type << " " << n << "-" << m;
  // Needed after the filters exist, because the offsets are derived from them.
  derive_wavelet_fields(w);
  return w;
}

// Sum over both branches of sum_k g[p + og - 2k] h[q + oh - 2k]: the
// weight of x[q] in the reconstructed x[p] on an infinite signal. Perfect
// reconstruction means it is 1 for p = q and 0 otherwise.
double reconstruction_weight(const wavelet_record& w, int p, int q) {
  // One branch: analysis filter h and synthesis filter g, each with its offset. The members are
  // references, so B must not outlive the record.
  struct B { const std::vector<double>& h; int oh; const std::vector<double>& g; int og; };
  const B br[2] = {{w.lo_ana, w.off_lo_ana, w.lo_syn, w.off_lo_syn},
                   {w.hi_ana, w.off_hi_ana, w.hi_syn, w.off_hi_syn}};
  double s = 0;
  for (const B& b : br)
    for (int k = -200; k <= 200; ++k) {
      const int i = p + b.og - 2 * k, j = q + b.oh - 2 * k;
      if (i >= 0 && i < static_cast<int>(b.g.size()) && j >= 0 && j < static_cast<int>(b.h.size()))
        s += b.g[i] * b.h[j];
    }
  return s;
}

double max_reconstruction_error(const wavelet_record& w) {
  double worst = 0;
  // Two values of p are enough: moving p and q together by 2 only shifts k by 1 and leaves the sum
  // unchanged, so p = 0 and p = 1 stand for all even and odd positions.
  for (int p = 0; p < 2; ++p)
    for (int q = p - 160; q <= p + 160; ++q)
      worst = std::max(worst, std::fabs(reconstruction_weight(w, p, q) - (p == q ? 1.0 : 0.0)));
  return worst;
}

TEST(Daubechies, AgreesWithClosedFormsAndPublishedTables) {
  const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r10 = std::sqrt(10.0);
  const double a = std::sqrt(5 + 2 * r10);
  struct Case { int n; std::vector<double> h; };
  const Case cases[] = {
      {1, {1 / r2, 1 / r2}},
      {2, {(1 + r3) / (4 * r2), (3 + r3) / (4 * r2), (3 - r3) / (4 * r2), (1 - r3) / (4 * r2)}},
      {3, {(1 + r10 + a) / (16 * r2), (5 + r10 + 3 * a) / (16 * r2),
           (10 - 2 * r10 + 2 * a) / (16 * r2), (10 - 2 * r10 - 2 * a) / (16 * r2),
           (5 + r10 - 3 * a) / (16 * r2), (1 + r10 - a) / (16 * r2)}},
      // Daubechies' table for N = 4 (eight taps, 12 decimals).
      {4, {0.230377813309, 0.714846570553, 0.630880767930, -0.027983769417, -0.187034811719,
           0.030841381836, 0.032883011667, -0.010597401785}},
  };
  for (const Case& c : cases) {
    std::vector<double> h = daub(c.n);
    // The table is rounded to 12 decimals, an error of up to 5e-13, so its tolerance lies just
    // above that. The closed forms are limited only by double rounding.
    const double tol = c.n == 4 ? 6e-13 : 1e-14;
    for (size_t k = 0; k < h.size(); ++k) EXPECT_NEAR(h[k], c.h[k], tol) << c.n << " " << k;
  }
}

TEST(Daubechies, HasSumOrthogonalShiftsAndVanishingMoments) {
  for (int n = 1; n <= kMaxWaveletOrder; ++n) {
    std::vector<double> h = daub(n);
    const int L = 2 * n;
    double sum = 0;
    for (double v : h) sum += v;
    EXPECT_NEAR(sum, std::sqrt(2.0), 1e-13) << n;
    // Only even shifts matter, because each branch keeps every second value. Shift 0 is the
    // energy: for order 1 it is 0.5 + 0.5 = 1.
    for (int s = 0; s < n; ++s) {
      double dot = 0;
      for (int k = 0; k + 2 * s < L; ++k) dot += h[k] * h[k + 2 * s];
      EXPECT_NEAR(dot, s == 0 ? 1.0 : 0.0, 1e-12) << n << " shift " << s;
    }
    // sum (-1)^k k^p h[k] = 0 for p < N: the highpass kills polynomials.
    for (int p = 0; p < n; ++p) {
      double m = 0, scale = 0;
      for (int k = 0; k < L; ++k) {
        // Powers are taken about the filter's centre, which keeps them small; the lower moments
        // vanish too, so the shift doesn't alter the result. For n = 2 and p = 1 the terms are
        // about -0.724, 0.418, 0.112 and 0.194, which add up to 0.
        const double t = (k % 2 ? -1 : 1) * std::pow(k - (L - 1) / 2.0, p) * h[k];
        m += t;
        scale += std::fabs(t);
      }
      // Relative to the sum of absolute terms, since the powers grow quickly with p and a fixed
      // bound would be meaningless.
      EXPECT_LT(std::fabs(m), 1e-11 * scale) << n << " moment " << p;
    }
    // Minimum phase: the energy gathers at the start.
    if (n > 1) {
      EXPECT_GT(std::fabs(h[0]), std::fabs(h[L - 1])) << n;
    }
  }
}

TEST(WaveletFilters, DaubechiesRecordIsTheOrthogonalQuadruple) {
  wavelet_record w = make(0, 2, 0);
  EXPECT_STREQ(w.name, "Daubechies 2");
  // The highpass is the lowpass reversed with alternating signs: from 0.483, 0.837, 0.224, -0.129
  // come -0.129, -0.224, 0.837, -0.483.
  const double hi[] = {-0.12940952255126037, -0.2241438680420134, 0.836516303737808,
                       -0.48296291314453414};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(w.hi_ana[i], hi[i], 1e-14);
    EXPECT_EQ(w.hi_syn[i], w.hi_ana[i]);
    EXPECT_EQ(w.lo_syn[i], w.lo_ana[i]);
  }
}

TEST(WaveletFilters, SplineTwoTwoHasTheClosedFormFilters) {
  wavelet_record w = make(1, 2, 2);
  EXPECT_STREQ(w.name, "biorthogonal Spline 2-2");
  const double r2 = std::sqrt(2.0);
  const std::vector<double> lo_ana{-r2 / 8, r2 / 4, 3 * r2 / 4, r2 / 4, -r2 / 8};
  const std::vector<double> lo_syn{r2 / 4, r2 / 2, r2 / 4};
  // Each highpass comes from the lowpass of the other side by changing every second sign: hi_syn
  // negates the odd entries of lo_ana, hi_ana the even entries of lo_syn.
  const std::vector<double> hi_syn{-r2 / 8, -r2 / 4, 3 * r2 / 4, -r2 / 4, -r2 / 8};
  const std::vector<double> hi_ana{-r2 / 4, r2 / 2, -r2 / 4};
  auto expect = [](const std::vector<double>& got, const std::vector<double>& want) {
    // A fatal check leaves only this lambda, which is enough to keep the loop from reading past a
    // shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-15) << i;
  };
  expect(w.lo_ana, lo_ana);
  expect(w.lo_syn, lo_syn);
  expect(w.hi_syn, hi_syn);
  expect(w.hi_ana, hi_ana);
  EXPECT_EQ(w.syn_start, 3);
}

TEST(WaveletFilters, SplineOneOneIsHaarAndOneThreeHasLengthFour) {
  wavelet_record w = make(1, 1, 1);
  for (double v : w.lo_ana) EXPECT_NEAR(v, std::sqrt(0.5), 1e-15);
  for (double v : w.lo_syn) EXPECT_NEAR(v, std::sqrt(0.5), 1e-15);
  // With orders 1 and 3 both lowpass filters have four taps, although the orders differ.
  wavelet_record w13 = make(1, 1, 3);
  EXPECT_EQ(w13.len_lo_ana, 4);
  EXPECT_EQ(w13.len_lo_syn, 4);
}

TEST(WaveletFilters, RefusesOddSplineSumsAndBadOrders) {
  struct Case { short type, n, m; const char* message; };
  // For type 1 the two orders must add up to an even number, so 2-1 and 1-2 fail with the sum 3.
  // An unknown type such as 2 is refused without a message.
  const Case cases[] = {
      {1, 2, 1, "The sum of zeros in z=-1 must be even."},
      {1, 1, 2, "The sum of zeros in z=-1 must be even."},
      {0, 0, 0, "The orders of the wavelet must lie between 1 and 25."},
      {0, -3, 0, "The orders of the wavelet must lie between 1 and 25."},
      {1, 26, 2, "The orders of the wavelet must lie between 1 and 25."},
      {2, 4, 0, ""},
  };
  for (const Case& c : cases) {
    RecordingBridge rec;
    wavelet_record w;
    EXPECT_EQ(make_wavelet_filters(c.type, c.n, c.m, w), 0);
    EXPECT_EQ(rec.errors(), c.message);
    // A refused call must leave the record empty, not half filled.
    EXPECT_TRUE(w.lo_ana.empty() && w.hi_syn.empty());
  }
}

// The defining property: analysis followed by synthesis is the identity on
// an infinite signal, for every wavelet the construction makes.
TEST(WaveletFilters, EveryConstructedWaveletReconstructsPerfectly) {
  for (int n = 1; n <= kMaxWaveletOrder; ++n)
    EXPECT_LT(max_reconstruction_error(make(0, n, 0)), 1e-12) << "Daubechies " << n;
  for (int n = 1; n <= kMaxWaveletOrder; ++n)
    for (int m = 1; m <= kMaxWaveletOrder; ++m) {
      // Odd sums are refused by the construction, so there is nothing to check.
      if ((n + m) % 2) continue;
      wavelet_record w = make(1, n, m);
      double scale = 0;
      for (double v : w.lo_ana) scale = std::max(scale, std::fabs(v));
      // Some splines have large taps whose products cancel, and rounding grows with them, so the
      // bound scales with the largest lo_ana tap but doesn't drop below 1e-12.
      EXPECT_LT(max_reconstruction_error(w), 1e-12 * std::max(1.0, scale))
          << "spline " << n << "-" << m;
    }
}

TEST(WaveletFilters, BinomialCoefficients) {
  EXPECT_EQ(binomial(5, 2), 10);
  // Too large for 32 bits but below 2^53, so a double holds it exactly and equality is a fair
  // test.
  EXPECT_EQ(binomial(48, 24), 32247603683100.0);
  EXPECT_EQ(binomial(3, 4), 0);
  EXPECT_EQ(binomial(0, 0), 1);
  EXPECT_EQ(binomial(7, 1), 7);
}

}  // namespace
