/*
 * Checks FIR filtering and FIR design against references computed here in double precision. A
 * design yields one-sided taps, centre tap first, standing for a filter of 2L - 1 taps. Those taps
 * are either turned into a gain by amplitude and compared with the wanted response, or passed on
 * to fir_filter, whose output is compared with direct_filter or with a known derivative.
 * Frequencies are in cycles per sample, so 0.5 is the Nyquist limit. Random inputs come from fixed
 * seeds, which keeps failures repeatable.
 */
#include "numlib/sp/fir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "numlib/sp/data_window.h"

namespace {

// Amplitude of a one-sided filter at frequency f: h[0] + 2 sum h[j] cos(2 pi f j)
// (symmetric) or 2 sum h[j] sin(2 pi f j) (antisymmetric, the factor i
// dropped: a positive value turns sin into cos, as a derivative does).
double amplitude(const std::vector<float>& h, double f, bool antisymmetric = false) {
  // The centre tap of an antisymmetric filter counts as zero whatever h[0] holds. For h = {0, 0.5}
  // the sum is sin(2 pi f), close to 2 pi f at low f, which is the gain of a derivative.
  double a = antisymmetric ? 0.0 : h[0];
  for (size_t j = 1; j < h.size(); ++j)
    a += 2.0 * h[j] * (antisymmetric ? std::sin(2 * M_PI * f * j) : std::cos(2 * M_PI * f * j));
  return a;
}

std::vector<float> random_signal(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<float> g;
  std::vector<float> x(n);
  for (auto& v : x) v = g(gen);
  return x;
}

// The two modes of fir_filter by their defining sums.
std::vector<double> direct_filter(const std::vector<float>& x, const std::vector<float>& h, short mode,
                                  bool anti) {
  // K is the half-width: the unfolded filter has 2K + 1 taps and h[K] is the outermost.
  const int n = static_cast<int>(x.size()), L = static_cast<int>(h.size()), K = L - 1;
  std::vector<double> y(n, 0.0);
  for (int i = 0; i < n; ++i) {
    if (mode == fir_mode::kCentred) {
      // The half-width shrinks near the ends so that x[i - j] and x[i + j] both exist. With n = 5
      // and L = 3, i = 1 uses one pair and i = 0 only the centre tap.
      const int m = std::min({i, n - 1 - i, K});
      double s = anti ? 0.0 : h[0] * static_cast<double>(x[i]);
      for (int j = 1; j <= m; ++j) s += h[j] * (static_cast<double>(x[i + j]) + (anti ? -1.0 : 1.0) * x[i - j]);
      y[i] = s;
    } else {
      // Samples before the start count as zero, since t stops at i. The output lags the centred
      // one by K samples.
      for (int t = 0; t <= std::min(i, 2 * K); ++t) {
        // Unfolds the one-sided taps: for L = 3 the order is h[2], h[1], h[0], h[1], h[2], and the
        // antisymmetric case gives h[2], h[1], 0, -h[1], -h[2]. The newer samples take the plus
        // sign, as x[i + j] does in the centred sum.
        double tap = t < K ? h[K - t] : t == K ? (anti ? 0.0 : h[0]) : (anti ? -1.0 : 1.0) * h[t - K];
        y[i] += tap * x[i - t];
      }
    }
  }
  return y;
}

TEST(FirFilter, EqualsTheDirectSumsOnBothPaths) {
  // Short filters take the direct path, long ones the FFT path; signals
  // shorter than the filter too.
  struct Case {
    int n, L;
  } cases[] = {{1, 1},    {7, 1},     {10, 4},    {5, 12},     {300, 16},   {301, 17},
               {300, 32}, {300, 33},  {2000, 40}, {3000, 513}, {700, 600}};
  for (const auto& c : cases) {
    const auto x = random_signal(c.n, c.n + c.L), h = random_signal(c.L, 3 * c.L);
    // Bounds the sum of the absolute taps, and so the largest gain, which makes the tolerance
    // below relative to the filter. Its factor sqrt(L) leaves room for rounding that grows with
    // the length.
    double scale = 0;
    for (float v : h) scale += 2 * std::fabs(v);
    for (short mode : {fir_mode::kCentred, fir_mode::kCausal}) {
      for (short anti : {0, 1}) {
        // The fill value 99 exposes output samples that were never written.
        std::vector<float> y(c.n, 99.0f);
        ASSERT_EQ(fir_filter(x.data(), c.n, h.data(), c.L, mode, anti, y.data()), 0);
        const auto d = direct_filter(x, h, mode, anti == 1);
        for (int i = 0; i < c.n; ++i)
          ASSERT_NEAR(y[i], d[i], 1e-6 * scale * std::sqrt(c.L)) << c.n << " " << c.L << " mode " << mode
                                                                  << " anti " << anti << " i " << i;
      }
    }
  }
}

TEST(FirFilter, EdgeCases) {
  const std::vector<float> x = {2, -1, 4, 3, 5};
  std::vector<float> y(5, 7.0f);
  const std::vector<float> h = {0.5f, 0.25f, 0.125f};
  EXPECT_EQ(fir_filter(x.data(), 5, h.data(), 0, 0, 0, y.data()), -3);
  ASSERT_EQ(fir_filter(x.data(), 5, h.data(), 3, fir_mode::kCentred, 0, y.data()), 0);
  // At both ends the centred window has shrunk to the centre tap, so y[0] is 1 and y[4] is 2.5.
  // These values are exact in binary, hence the plain equality.
  EXPECT_EQ(y[0], 0.5f * 2);
  EXPECT_EQ(y[4], 0.5f * 5);
  const float half = 0.5f;
  ASSERT_EQ(fir_filter(x.data(), 5, &half, 1, fir_mode::kCentred, 0, y.data()), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(y[i], 0.5f * x[i]);
  ASSERT_EQ(fir_filter(x.data(), 5, &half, 1, fir_mode::kCausal, 0, y.data()), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(y[i], 0.5f * x[i]);
  // With one tap and antisymmetry only the centre is left, and that counts as zero.
  ASSERT_EQ(fir_filter(x.data(), 5, &half, 1, fir_mode::kCausal, 1, y.data()), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(y[i], 0.0f);
  std::fill(y.begin(), y.end(), 7.0f);
  // Mode 2 returns 0 but leaves y as it was, so a zero status alone does not prove that output was
  // written.
  EXPECT_EQ(fir_filter(x.data(), 5, h.data(), 3, 2, 0, y.data()), 0);
  EXPECT_EQ(y, std::vector<float>(5, 7.0f));
}

TEST(FirFilter, DerivativeOfAConstantIsZeroUpToBothEnds) {
  for (int L : {3, 10}) {
    std::vector<float> h(L), x(50, 4.0f), y(50, 1.0f);
    ASSERT_EQ(fir_differentiator(L, window_type::kHanning, 0, h.data()), 0);
    // Centred mode matters here: the pairs x[i + j] - x[i - j] cancel on a constant even where the
    // window is shortened. Causal mode would see a step from zero at the start.
    ASSERT_EQ(fir_filter(x.data(), 50, h.data(), L, fir_mode::kCentred, 1, y.data()), 0);
    for (int i = 0; i < 50; ++i) EXPECT_NEAR(y[i], 0.0f, 1e-6) << L << " " << i;
  }
}

TEST(FirWindowDesigns, CutOffIsTheSixDecibelPoint) {
  for (short window : {window_type::kHamming, window_type::kBlackman, window_type::kKaiser}) {
    // The cut-offs lie more than 0.04 from 0 and 0.5, so the probes at fc - 0.04 and fc + 0.04
    // stay in range: 0.01 at the lowest, 0.41 at the highest.
    for (double fc : {0.05, 0.2, 0.37}) {
      const int L = 60;
      std::vector<float> lp(L), hp(L);
      ASSERT_EQ(fir_lowpass(L, fc, window, 6.0, lp.data()), 0);
      ASSERT_EQ(fir_highpass(L, fc, window, 6.0, hp.data()), 0);
      EXPECT_NEAR(amplitude(lp, 0.0), 1.0, 1e-6);
      EXPECT_NEAR(amplitude(lp, fc), 0.5, 0.01) << window << " " << fc;
      EXPECT_NEAR(amplitude(lp, fc - 0.04), 1.0, 0.01);
      EXPECT_NEAR(amplitude(lp, fc + 0.04), 0.0, 0.01);
      EXPECT_NEAR(amplitude(hp, 0.0), 0.0, 1e-6);
      EXPECT_NEAR(amplitude(hp, fc), 0.5, 0.01);
      EXPECT_NEAR(amplitude(hp, fc + 0.04), 1.0, 0.01);
      // The high-pass is a unit impulse minus the low-pass: the centre becomes 1 - lp[0] and the
      // other taps change sign exactly. The two gains therefore add up to 1 at any frequency.
      EXPECT_FLOAT_EQ(hp[0], 1.0f - lp[0]);
      for (int j = 1; j < L; ++j) EXPECT_EQ(hp[j], -lp[j]);
    }
  }
}

TEST(FirWindowDesigns, BandPassAndBandStop) {
  const int L = 80;
  std::vector<float> bp(L), bs(L);
  ASSERT_EQ(fir_bandpass(L, 0.1, 0.3, 0, window_type::kHamming, 0, bp.data()), 0);
  // The fourth argument turns the band-pass into its complement, so the gains expected below are 1
  // - gain.
  ASSERT_EQ(fir_bandpass(L, 0.1, 0.3, 1, window_type::kHamming, 0, bs.data()), 0);
  for (auto [f, gain] : {std::pair{0.0, 0.0}, {0.1, 0.5}, {0.2, 1.0}, {0.3, 0.5}, {0.45, 0.0}}) {
    EXPECT_NEAR(amplitude(bp, f), gain, 0.01) << f;
    EXPECT_NEAR(amplitude(bs, f), 1.0 - gain, 0.01) << f;
  }
}

TEST(FirWindowDesigns, DifferentiatorDifferentiates) {
  std::vector<float> h2(2);
  ASSERT_EQ(fir_differentiator(2, window_type::kHanning, 0, h2.data()), 0);
  // Two taps give the central difference (x[i + 1] - x[i - 1]) / 2.
  EXPECT_EQ(h2, (std::vector<float>{0.0f, 0.5f}));
  const int L = 20, n = 400;
  std::vector<float> h(L);
  ASSERT_EQ(fir_differentiator(L, window_type::kHanning, 0, h.data()), 0);
  EXPECT_EQ(h[0], 0.0f);
  const double w = 2 * M_PI * 0.03;
  std::vector<float> x(n), y(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(w * i));
  ASSERT_EQ(fir_filter(x.data(), n, h.data(), L, fir_mode::kCentred, 1, y.data()), 0);
  // L samples are skipped at both ends, where the shortened window is a poorer derivative. The
  // tolerance is relative to w, the amplitude of the derivative.
  for (int i = L; i < n - L; ++i) EXPECT_NEAR(y[i], w * std::cos(w * i), 2e-3 * w) << i;
}

TEST(FirWindowDesigns, InvalidLengthsAndZeroGain) {
  std::vector<float> h(4);
  EXPECT_EQ(fir_lowpass(0, 0.1, 0, 0, h.data()), -3);
  // Length 4 and window 2 are acceptable, so the zero cut-off causes this -3.
  EXPECT_EQ(fir_lowpass(4, 0.0, 2, 0, h.data()), -3);
  EXPECT_EQ(fir_bandpass(0, 0.1, 0.2, 0, 0, 0, h.data()), -3);
  EXPECT_EQ(fir_differentiator(-1, 0, 0, h.data()), -3);
  // A single tap is the whole gain at frequency 0, so unit gain there makes it 1.
  ASSERT_EQ(fir_lowpass(1, 0.2, 2, 0, h.data()), 0);
  EXPECT_EQ(h[0], 1.0f);
}

// The weight multiplies the error within lo..hi. For the differentiator, desired is a slope: 2 pi
// asks for the gain 2 pi f.
struct Band {
  double lo, hi, desired, weight;
};

// Largest weighted deviation of a symmetric one-sided design from its bands.
double weighted_deviation(const std::vector<float>& h, const std::vector<Band>& bands) {
  double dev = 0;
  // The slack of 1e-12 keeps the upper edge in the scan although f gathers rounding errors from
  // repeated steps. The desired gain is taken as flat, which does not suit a differentiator band.
  for (const auto& b : bands)
    for (double f = b.lo; f <= b.hi + 1e-12; f += 1e-4)
      dev = std::max(dev, b.weight * std::fabs(amplitude(h, f) - b.desired));
  return dev;
}

std::vector<float> equiripple(short type, int L, const std::vector<Band>& bands, short density = 16,
                              int* status = nullptr) {
  std::vector<double> edges, desired, weights;
  for (const auto& b : bands) {
    // Edges go in as pairs, two for a band, while desired and weights have one entry for it.
    edges.insert(edges.end(), {b.lo, b.hi});
    desired.push_back(b.desired);
    weights.push_back(b.weight);
  }
  std::vector<float> h(L, 0.0f);
  const int rc = fir_equiripple(type, L, static_cast<short>(bands.size()), density, edges.data(), desired.data(),
                                weights.data(), h.data());
  // A caller that passes no status pointer gets the taps without learning of a failure.
  if (status) *status = rc;
  return h;
}

TEST(FirEquiripple, LowpassIsEquirippleAndBeatsTheWindowDesign) {
  const std::vector<Band> bands = {{0.0, 0.1, 1.0, 1.0}, {0.2, 0.5, 0.0, 1.0}};
  for (int L : {8, 15, 30}) {
    int status = -9;
    const auto h = equiripple(equiripple_type::kMultiband, L, bands, 16, &status);
    ASSERT_EQ(status, 0);
    // Centre tap first: the largest tap.
    EXPECT_EQ(std::max_element(h.begin(), h.end()) - h.begin(), 0);
    double pass = 0, stop = 0;
    for (double f = 0; f <= 0.1; f += 1e-4) pass = std::max(pass, std::fabs(amplitude(h, f) - 1));
    for (double f = 0.2; f <= 0.5; f += 1e-4) stop = std::max(stop, std::fabs(amplitude(h, f)));
    // Equal weights give equal ripples in both bands.
    EXPECT_NEAR(pass, stop, 0.01 * stop) << L;
    // No other filter of the same length does better: a Kaiser design of the
    // same length and a cut-off between the bands has a larger deviation.
    std::vector<float> kaiser(L);
    double best_window = 1e9;
    for (double beta : {2.0, 3.0, 4.0, 5.0, 6.0, 8.0}) {
      // The cut-off 0.15 is midway between the pass edge 0.1 and the stop edge 0.2, and the best
      // of several betas is kept, so the window design gets a fair chance.
      ASSERT_EQ(fir_lowpass(L, 0.15, window_type::kKaiser, beta, kaiser.data()), 0);
      best_window = std::min(best_window, weighted_deviation(kaiser, bands));
    }
    EXPECT_LT(pass, best_window) << L;
  }
}

TEST(FirEquiripple, WeightsScaleTheRipplesAndBandPassMeetsItsBands) {
  const auto h = equiripple(1, 25, {{0.0, 0.15, 1.0, 1.0}, {0.22, 0.5, 0.0, 10.0}});
  double pass = 0, stop = 0;
  for (double f = 0; f <= 0.15; f += 1e-4) pass = std::max(pass, std::fabs(amplitude(h, f) - 1));
  for (double f = 0.22; f <= 0.5; f += 1e-4) stop = std::max(stop, std::fabs(amplitude(h, f)));
  // The design levels the weighted errors, so a stop weight of 10 makes that ripple a tenth of the
  // pass ripple: 0.01 against 0.001, for example.
  EXPECT_NEAR(stop * 10, pass, 0.02 * pass);
  const std::vector<Band> bp = {{0.0, 0.1, 0.0, 1.0}, {0.15, 0.3, 1.0, 1.0}, {0.35, 0.5, 0.0, 1.0}};
  const auto b = equiripple(1, 40, bp);
  const double dev = weighted_deviation(b, bp);
  EXPECT_LT(dev, 0.01);
  EXPECT_NEAR(amplitude(b, 0.225), 1.0, dev * 1.01);
}

TEST(FirEquiripple, DifferentiatorAndHilbertTransformer) {
  // Antisymmetric designs in the layout of fir_filter: h[0] = 0.
  const auto d = equiripple(equiripple_type::kDifferentiator, 20, {{0.0, 0.4, 2 * M_PI, 1.0}});
  EXPECT_EQ(d[0], 0.0f);
  // The tolerance is 1% of the wanted gain, so the scan starts above f = 0, where it would vanish.
  for (double f = 0.01; f < 0.4; f += 0.01) EXPECT_NEAR(amplitude(d, f, true), 2 * M_PI * f, 0.01 * 2 * M_PI * f) << f;
  // The band keeps clear of 0 and 0.5 because the sine sum is zero at both, whatever the taps, and
  // a gain of 1 cannot be reached there.
  const auto ht = equiripple(equiripple_type::kHilbert, 30, {{0.05, 0.45, 1.0, 1.0}});
  EXPECT_EQ(ht[0], 0.0f);
  for (double f = 0.05; f <= 0.45; f += 0.01) EXPECT_NEAR(amplitude(ht, f, true), 1.0, 0.02) << f;
  // Filtering: the derivative of sin is cos.
  const int n = 300;
  const double w = 2 * M_PI * 0.05;
  std::vector<float> x(n), y(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(w * i));
  ASSERT_EQ(fir_filter(x.data(), n, d.data(), 20, fir_mode::kCentred, 1, y.data()), 0);
  for (int i = 20; i < n - 20; ++i) EXPECT_NEAR(y[i], w * std::cos(w * i), 0.01 * w) << i;
}

TEST(FirEquiripple, Limits) {
  const std::vector<Band> lp = {{0.0, 0.1, 1.0, 1.0}, {0.2, 0.5, 0.0, 1.0}};
  int status = 0;
  equiripple(1, 1, lp, 16, &status);
  EXPECT_EQ(status, -1);
  // Together with the success at 2000 below, this fixes the upper length limit.
  equiripple(1, 2001, lp, 16, &status);
  EXPECT_EQ(status, -1);
  equiripple(1, 20, lp, 17, &status);
  EXPECT_EQ(status, -1);
  equiripple(0, 20, lp, 16, &status);
  EXPECT_EQ(status, -1);
  // Density 0 selects the default, which gives exactly the taps of density 16.
  EXPECT_EQ(equiripple(1, 20, lp, 0), equiripple(1, 20, lp, 16));
  equiripple(1, 20, {{0.0, 0.3, 1.0, 1.0}, {0.2, 0.5, 0.0, 1.0}}, 16, &status);  // overlapping bands
  EXPECT_EQ(status, -1);
  equiripple(1, 20, {{0.0, 0.1, 1.0, 1.0}, {0.2, 0.7, 0.0, 1.0}}, 16, &status);  // beyond 0.5
  EXPECT_EQ(status, -1);
  equiripple(1, 20, {{0.0, 0.1, 1.0, 0.0}, {0.2, 0.5, 0.0, 1.0}}, 16, &status);  // zero weight
  EXPECT_EQ(status, -1);
  equiripple(1, 20, {{0.1, 0.1, 1.0, 1.0}}, 1, &status);  // one grid point for 21 extremals
  EXPECT_EQ(status, -1);
  equiripple(1, 2000, lp, 16, &status);
  EXPECT_EQ(status, 0);
}

TEST(FirEquiripple, ConcurrentDesignsAgree) {
  const std::vector<Band> lp = {{0.0, 0.1, 1.0, 1.0}, {0.2, 0.5, 0.0, 1.0}};
  const auto expected = equiripple(1, 60, lp);
  std::vector<std::vector<float>> results(4);
  std::vector<std::thread> threads;
  // The results vector has its full size beforehand and a thread writes only its own element, so
  // no lock is needed. The index t is captured by value because the loop goes on changing it.
  for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { results[t] = equiripple(1, 60, lp); });
  for (auto& th : threads) th.join();
  // Exact equality is asked for: working data shared between concurrent designs would show up as
  // differing taps.
  for (const auto& r : results) EXPECT_EQ(r, expected);
}

}  // namespace
