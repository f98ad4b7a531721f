/*
 * Tests the correlation integral, the dimension derived from it and its pointwise form. Small
 * noise series are compared with a count over all pairs of delay vectors; longer Henon and Lorenz
 * series are compared with their known dimensions, and noise must keep rising with the embedding.
 * Radii are passed as fractions of the data range, so each series carries its minimum and maximum
 * along. The last test stops each routine early and checks how it leaves the progress bar.
 */
#include "numlib/models/correlation_integral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "neighbour_search_series.h"
#include "numlib/status.h"
#include "recording_bridge.h"

namespace {

// The vector must not be empty, because the constructor dereferences the results of min_element
// and max_element.
struct Series {
  std::vector<float> x;
  float min = 0, max = 0;
  explicit Series(std::vector<float> v) : x(std::move(v)) {
    min = *std::min_element(x.begin(), x.end());
    max = *std::max_element(x.begin(), x.end());
  }
  int n() const { return int(x.size()); }
};

Series henon(int n) { return Series(test_series::henon(n)); }
Series lorenz(int n) { return Series(test_series::lorenz(n)); }
Series noise(int n, unsigned seed) { return Series(test_series::uniform_noise(n, seed)); }

// Ordered pairs of different vectors within the absolute radius r.
double brute_pairs(const Series& s, int m, int d, double r) {
  // The last vector must still fit: 400 samples with m = 3 and d = 4 give 400 - 8 = 392 vectors.
  const int vectors = s.n() - (m - 1) * d;
  double c = 0;
  for (int a = 0; a < vectors; ++a)
    for (int b = 0; b < vectors; ++b) {
      if (a == b) continue;
      double acc = 0;
      for (int k = 0; k < m; ++k) {
        const double diff = double(s.x[a + k * d]) - double(s.x[b + k * d]);
        acc += diff * diff;
      }
      // Squares are compared to avoid a root, and a distance equal to r counts as inside. Each
      // pair is met in both orders, which matches the divisor vectors * (vectors - 1) used by the
      // caller.
      if (acc <= r * r) ++c;
    }
  return c;
}

// Least-squares slope of y against x.
double slope(const std::vector<double>& x, const std::vector<double>& y) {
  double mx = 0, my = 0;
  for (size_t k = 0; k < x.size(); ++k) mx += x[k], my += y[k];
  mx /= double(x.size());
  my /= double(y.size());
  double sxy = 0, sxx = 0;
  for (size_t k = 0; k < x.size(); ++k) sxy += (x[k] - mx) * (y[k] - my), sxx += (x[k] - mx) * (x[k] - mx);
  return sxy / sxx;
}

TEST(CorrelationIntegral, EqualsTheBruteForcePairShare) {
  const Series s = noise(400, 7);
  const int steps = 4;
  const double eps0 = 0.02, factor = 2.0;
  for (int m : {2, 3})
    for (int d : {1, 4}) {
      std::vector<float> out(steps + 1);
      ASSERT_EQ(correlation_integral(s.x.data(), s.n(), s.min, s.max, d, m, eps0, steps, out.data(), factor), 0);
      const double vectors = s.n() - (m - 1) * d;
      for (int k = 0; k <= steps; ++k) {
        // The radii grow geometrically: 0.02, 0.04, 0.08, 0.16 and 0.32 of the range, giving steps
        // + 1 results.
        const double c = brute_pairs(s, m, d, eps0 * std::pow(factor, k) * (s.max - s.min));
        // The results are base-10 logarithms. An empty count is reported as 0, where the logarithm
        // would be minus infinity.
        const double want = c > 0 ? std::log10(c / (vectors * (vectors - 1))) : 0.0;
        EXPECT_NEAR(out[k], want, 1e-5) << m << " " << d << " " << k;
      }
    }
}

TEST(CorrelationIntegral, DimensionChecksAndEmptyRadius) {
  const Series s = noise(40, 8);
  std::vector<float> out(3, 7.0f);
  // Just outside both limits: 2 is the smallest dimension accepted and n / 2 = 20 the largest.
  for (int m : {1, 21}) {
    RecordingBridge rec;
    EXPECT_EQ(correlation_integral(s.x.data(), 40, s.min, s.max, 1, m, 0.1, 2, out.data(), 2.0), -1);
    EXPECT_EQ(rec.errors(), "Wrong embedding dimension: " + std::to_string(m) + "\n");
  }
  // m = n/2 is accepted; a radius far below every distance gives 0, not -inf.
  EXPECT_EQ(correlation_integral(s.x.data(), 40, s.min, s.max, 1, 20, 1e-9, 0, out.data(), 2.0), 0);
  EXPECT_EQ(out[0], 0.0f);
}

TEST(CorrelationIntegral, HenonAttractorHasDimension1point2) {
  const Series s = henon(10000);
  const int steps = 12;
  // Chosen so that the twelfth step lands on 0.1: the factor is about 1.34, and 0.003 * 1.34^12 is
  // close to 0.1.
  const double eps0 = 0.003, factor = std::pow(0.1 / 0.003, 1.0 / steps);
  std::vector<float> out(steps + 1);
  ASSERT_EQ(correlation_integral(s.x.data(), s.n(), s.min, s.max, 1, 2, eps0, steps, out.data(), factor), 0);
  std::vector<double> lr, lc;
  for (int k = 0; k <= steps; ++k) lr.push_back(std::log10(eps0 * std::pow(factor, k))), lc.push_back(out[k]);
  // The dimension is the slope of log C against log r. Using radii relative to the range only
  // shifts the line and leaves its slope alone.
  EXPECT_NEAR(slope(lr, lc), 1.2, 0.05);

  // One value for each embedding dimension from 2 to 4, with dim[0] belonging to 2.
  std::vector<float> dim(3);
  ASSERT_EQ(correlation_dimension(s.x.data(), s.n(), s.min, s.max, 1, 2, 4, 0.005, 0.05, dim.data()), 0);
  for (float v : dim) EXPECT_NEAR(v, 1.2, 0.05);
}

TEST(CorrelationDimension, LorenzNear2point05AndNoiseDoesNotSaturate) {
  const Series l = lorenz(10000);
  std::vector<float> dim(3);
  ASSERT_EQ(correlation_dimension(l.x.data(), l.n(), l.min, l.max, 1, 4, 6, 0.01, 0.1, dim.data()), 0);
  for (float v : dim) EXPECT_NEAR(v, 2.05, 0.1);

  const Series w = noise(5000, 9);
  std::vector<float> wd(4);
  ASSERT_EQ(correlation_dimension(w.x.data(), w.n(), w.min, w.max, 1, 1, 4, 0.05, 0.2, wd.data()), 0);
  // Noise fills whatever space it is embedded in, so the bounds rise with the dimension: 0.75,
  // 1.5, 2.25 and 3. Unlike correlation_integral, this routine accepts dimension 1.
  for (int k = 0; k < 4; ++k) EXPECT_GT(wd[k], 0.75 * (k + 1)) << "dimension " << k + 1;
}

TEST(CorrelationDimension, RadiiInWrongOrderGiveZero) {
  const Series s = henon(500);
  std::vector<float> dim(2, 5.0f);
  ASSERT_EQ(correlation_dimension(s.x.data(), s.n(), s.min, s.max, 1, 2, 3, 0.1, 0.05, dim.data()), 0);
  EXPECT_EQ(dim, (std::vector<float>{0.0f, 0.0f}));
}

TEST(PointwiseCorrelationIntegral, OtherVectorsWithinTheRadiusOverN) {
  const Series s = noise(300, 10);
  const int m = 2, d = 3, vectors = 300 - 3;
  std::vector<float> out(vectors);
  ASSERT_EQ(pointwise_correlation_integral(s.x.data(), 300, s.min, s.max, d, m, 0.1, out.data()), 0);
  const double r = 0.1 * (s.max - s.min);
  for (int t : {0, 1, 150, vectors - 1}) {
    int c = 0;
    for (int j = 0; j < vectors; ++j) {
      const double a = s.x[t] - s.x[j], b = s.x[t + d] - s.x[j + d];
      if (j != t && a * a + b * b <= r * r) ++c;
    }
    // The vector itself is not counted, yet the divisor is all 297 vectors and not 296.
    EXPECT_FLOAT_EQ(out[t], float(c) / vectors) << t;
  }
}

TEST(CorrelationRoutines, AbortGivesMinus10AndClosesTheBar) {
  const Series s = noise(3000, 11);
  std::vector<float> out(3000);
  // Wrapping the calls in closures lets one loop demand the same abort behaviour of all three
  // routines; id is the number each passes when it opens its progress bar.
  struct Case {
    int id;
    std::function<int()> run;
  } cases[] = {
      {6002, [&] { return correlation_integral(s.x.data(), 3000, s.min, s.max, 1, 2, 0.01, 2, out.data(), 2.0); }},
      {6007, [&] { return correlation_dimension(s.x.data(), 3000, s.min, s.max, 1, 2, 3, 0.01, 0.1, out.data()); }},
      {6013, [&] { return pointwise_correlation_integral(s.x.data(), 3000, s.min, s.max, 1, 2, 0.1, out.data()); }},
  };
  for (auto& c : cases) {
    RecordingBridge rec;
    rec.AbortAfterUpdates(3);
    EXPECT_EQ(c.run(), status::kAborted);
    EXPECT_EQ(rec.begun(), std::vector<int>{c.id});
    EXPECT_EQ(rec.ended(), 1);
    // Exactly three updates means the routine stopped at the one that asked for the abort.
    EXPECT_EQ(rec.fractions().size(), 3u);
  }
}

}  // namespace
