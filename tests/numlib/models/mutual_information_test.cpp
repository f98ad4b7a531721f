/*
 * Checks neighbour-counting information measures against a direct implementation of their
 * definition. The helpers generate series, scale them to [0, 1], count neighbours over all pairs
 * and average the pointwise values in bits; the library results for lag sweeps, radius sweeps and
 * single points are then compared with that reference. Further tests use inputs with a known
 * outcome, such as a sine or independent noise, and the last ones cover refusals and aborts. The
 * reference takes quadratic time, so the series compared with it are kept to a few hundred
 * samples.
 */
#include "numlib/models/mutual_information.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "numlib/status.h"
#include "recording_bridge.h"

namespace {

// A fixed seed makes the series repeatable, and different seeds give the tests their unrelated x
// and y.
std::vector<float> noise(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<float> v(n);
  for (auto& e : v) e = u(gen);
  return v;
}

// Chaotic but deterministic data: neighbouring samples depend strongly on each other, so the
// information at small lags is well above zero. The first 100 iterates are discarded.
std::vector<float> logistic(int n) {
  std::vector<float> v;
  double x = 0.3;
  for (int i = 0; i < n + 100; ++i) {
    x = 3.9 * x * (1 - x);
    if (i >= 100) v.push_back(float(x));
  }
  return v;
}

// Dereferences the result of the search, so v must not be empty; the same holds for hi.
float lo(const std::vector<float>& v) { return *std::min_element(v.begin(), v.end()); }
float hi(const std::vector<float>& v) { return *std::max_element(v.begin(), v.end()); }

// Compares two delay vectors by squared Euclidean distance, with the boundary counted as near. For
// m = 2, d = 1 it uses x[a], x[a + 1] against x[b], x[b + 1]. The caller has to keep a and b below
// the number of vectors, since no index is checked here.
bool near(const std::vector<float>& x, int a, int b, int m, int d, double r) {
  double acc = 0;
  for (int k = 0; k < m; ++k) acc += std::pow(double(x[a + k * d]) - double(x[b + k * d]), 2);
  return acc <= r * r;
}

// The definition, by exhaustive counting: per-point information in nats for
// lag s, NaN where badly defined or without a partner.
std::vector<double> brute_points(const std::vector<float>& x, const std::vector<float>& y, int m, int d, int s,
                                 double rx, double ry) {
  // A delay vector spans (m - 1) * d samples beyond its start: 400 samples with m = 2, d = 2 give
  // 398 vectors.
  const int vectors = int(x.size()) - (m - 1) * d;
  // Keeps both t and t + s inside the vectors for either sign of s. With 299 vectors, s = -4 gives
  // t from 4 to 298 and s = 5 gives t from 0 to 293.
  const int first = std::max(0, -s), last = std::min(vectors, vectors - s);
  std::vector<double> out(vectors, NAN);
  for (int t = first; t < last; ++t) {
    int cx = 0, cy = 0, cxy = 0;
    for (int j = first; j < last; ++j) {
      if (j == t) continue;
      const bool a = near(x, t, j, m, d, rx), b = near(y, t + s, j + s, m, d, ry);
      cx += a, cy += b, cxy += a && b;
    }
    // Fewer than two neighbours in x, y or jointly leaves the point undefined, which also keeps
    // zero out of the logarithm and the division. With 100 pairs and counts 10, 20 and 5 the value
    // is ln(100 * 5 / 200) = ln 2.5, about 0.92.
    if (cx >= 2 && cy >= 2 && cxy >= 2) out[t] = std::log(double(last - first) * cxy / (double(cx) * cy));
  }
  return out;
}

// Averages over the defined points only, then divides by ln 2 to turn nats into bits. With no
// defined point the mean is 0 and not NaN.
double brute_mean_bits(const std::vector<double>& v) {
  double sum = 0;
  int c = 0;
  for (double e : v)
    if (!std::isnan(e)) sum += e, ++c;
  return c ? sum / c / std::log(2.0) : 0.0;
}

// Maps the minimum to 0 and the maximum to 1, computing in double before rounding. A constant
// series would divide by zero, so v must have a spread.
std::vector<float> normalised(const std::vector<float>& v) {
  std::vector<float> out(v);
  const float a = lo(v), b = hi(v);
  for (auto& e : out) e = float((e - double(a)) / (double(b) - a));
  return out;
}

TEST(MutualInformation, LagSweepsMatchTheCountingDefinition) {
  const std::vector<float> x = logistic(400), y = noise(400, 2);
  const double eps = 0.08;
  for (int m : {1, 2}) {
    // Lags 0, 3, 6 and 9 make 9 / 3 + 1 = 4 rows.
    const int d = 2, maxlag = 9, step = 3, rows = maxlag / step + 1;
    std::vector<float> out(rows);
    ASSERT_EQ(mutual_information(x.data(), 400, lo(x), hi(x), m, d, maxlag, step, eps, out.data(), rows), 0);
    // eps is a fraction of the value range. For one series it is enough to scale the radius; the
    // two series below have different ranges, so they are normalised and eps is used directly.
    const double r = eps * (hi(x) - lo(x));
    for (int k = 0; k < rows; ++k)
      EXPECT_NEAR(out[k], brute_mean_bits(brute_points(x, x, m, d, k * step, r, r)), 1e-5) << m << " " << k;

    ASSERT_EQ(cross_information(x.data(), 400, lo(x), hi(x), y.data(), lo(y), hi(y), m, d, maxlag, step, eps,
                                out.data(), rows),
              0);
    const std::vector<float> nx = normalised(x), ny = normalised(y);
    for (int k = 0; k < rows; ++k)
      EXPECT_NEAR(out[k], brute_mean_bits(brute_points(nx, ny, m, d, k * step, eps, eps)), 1e-5) << m << " " << k;
  }
}

// The number of rows is bounded by the rows given, also for the largest lag
// a 32-bit count can hold.
TEST(MutualInformation, LargestMaximumLagFillsTheRowsGiven) {
  const std::vector<float> x = logistic(300);
  // Prefilled with 7 so that a row left unwritten would show up in the comparison.
  std::vector<float> limited(3), unlimited(3, 7.0f);
  ASSERT_EQ(mutual_information(x.data(), 300, lo(x), hi(x), 2, 1, 2, 1, 0.1, limited.data(), 3), 0);
  // Computing maxlag / step + 1 in 32 bits would overflow with these arguments, so the row count
  // must be limited without forming that sum.
  ASSERT_EQ(mutual_information(x.data(), 300, lo(x), hi(x), 2, 1, INT32_MAX, 1, 0.1, unlimited.data(), 3), 0);
  EXPECT_EQ(unlimited, limited);
  EXPECT_GT(limited[0], limited[2]);
}

TEST(Transinformation, RadiiAndNegativeLagsMatchTheDefinition) {
  const std::vector<float> x = logistic(300), y = noise(300, 3);
  const std::vector<float> nx = normalised(x), ny = normalised(y);
  for (int lag : {-4, 0, 5}) {
    const int steps = 2;
    std::vector<float> out(steps + 1);
    ASSERT_EQ(transinformation(x.data(), y.data(), lo(x), lo(y), hi(x), hi(y), 300, steps, lag, 2, 1, 0.05, 0.2,
                               out.data()),
              0);
    for (int k = 0; k <= steps; ++k) {
      // The radii grow geometrically from 0.05 to 0.2: two steps mean a factor of sqrt(0.2 / 0.05)
      // = 2, giving 0.05, 0.1 and 0.2.
      const double r = 0.05 * std::pow(2.0, k);
      EXPECT_NEAR(out[k], brute_mean_bits(brute_points(nx, ny, 2, 1, lag, r, r)), 1e-4) << lag << " " << k;
    }
  }
}

// With itself at lag 0 the joint neighbours are the neighbours, so the
// transinformation is the entropy -<ln(c/N)> of the well-defined points.
TEST(Transinformation, OfASeriesWithItselfIsItsEntropy) {
  const std::vector<float> x = logistic(500);
  const std::vector<float> nx = normalised(x);
  // Embedding dimension 3 with delay 1 loses two start positions.
  const int vectors = 500 - 2;
  std::vector<float> out(2);
  ASSERT_EQ(transinformation(x.data(), x.data(), lo(x), lo(x), hi(x), hi(x), 500, 1, 0, 3, 1, 0.1, 0.2, out.data()), 0);
  for (int k = 0; k < 2; ++k) {
    const double r = 0.1 * (k + 1);
    double h = 0;
    int used = 0;
    for (int t = 0; t < vectors; ++t) {
      int c = 0;
      for (int j = 0; j < vectors; ++j) c += (j != t && near(nx, t, j, 3, 1, r));
      // With all three counts equal to c, ln(N c / (c c)) reduces to -ln(c / N). The point itself
      // is left out of c but still counts in N.
      if (c >= 2) h -= std::log(double(c) / vectors), ++used;
    }
    EXPECT_NEAR(out[k], h / used / std::log(2.0), 1e-5);
  }
}

TEST(MutualInformation, SineHasItsFirstMinimumAtAQuarterPeriod) {
  // A period that is no whole number of samples, so the phases fill the circle.
  const double period = 37.7;
  const int n = 4000;
  std::vector<float> x(n);
  for (int t = 0; t < n; ++t) x[t] = float(std::sin(2 * M_PI * t / period + 0.3));
  const int maxlag = 30, rows = maxlag + 1;
  std::vector<float> out(rows);
  ASSERT_EQ(mutual_information(x.data(), n, -1.0f, 1.0f, 1, 1, maxlag, 1, 0.05, out.data(), rows), 0);
  int first_min = -1;
  for (int k = 1; k + 1 < rows && first_min < 0; ++k)
    if (out[k] <= out[k - 1] && out[k] < out[k + 1]) first_min = k;
  EXPECT_NEAR(first_min, period / 4, 1) << ::testing::PrintToString(out);
}

TEST(MutualInformation, IndependentSeriesShareAlmostNothing) {
  const std::vector<float> x = noise(3000, 4), y = noise(3000, 5);
  std::vector<float> out(1), self(1);
  ASSERT_EQ(cross_information(x.data(), 3000, lo(x), hi(x), y.data(), lo(y), hi(y), 1, 1, 0, 1, 0.05, out.data(), 1), 0);
  ASSERT_EQ(mutual_information(x.data(), 3000, lo(x), hi(x), 1, 1, 0, 1, 0.05, self.data(), 1), 0);
  EXPECT_LT(std::fabs(out[0]), 0.05f);
  // At lag 0 a series tells everything about itself. A radius of 0.05 on uniform data catches
  // about a tenth of the points, so the value is near log2(10) = 3.3 bits, or higher at the edges
  // where there are fewer neighbours.
  EXPECT_GT(self[0], 3.0f);
}

TEST(PointwiseTransinformation, PointsBadlyDefinedValuesAndTheBar) {
  const std::vector<float> x = logistic(402), y = noise(402, 6);
  const std::vector<float> nx = normalised(x), ny = normalised(y);
  // The two lengths sit on either side of the limit for the progress bar: 400 points run without
  // one, 401 open one.
  for (int n : {400, 401}) {
    RecordingBridge rec;
    std::vector<float> out(n);
    ASSERT_EQ(pointwise_transinformation(x.data(), y.data(), lo(x), lo(y), hi(x), hi(y), n, 1, 1, 3, 0.1,
                                         out.data()),
              0);
    EXPECT_EQ(rec.begun().size(), n > 400 ? 1u : 0u);
    // The reference sees the first n samples, but scaled by the range of all 402, because that is
    // the range passed to the library call.
    const std::vector<float> xs(nx.begin(), nx.begin() + n), ys(ny.begin(), ny.begin() + n);
    const std::vector<double> want = brute_points(xs, ys, 1, 1, 3, 0.1, 0.1);
    int bad = 0;
    for (double v : want) bad += std::isnan(v);
    // Undefined points are expected to carry the mean of the defined ones, so the output holds no
    // NaN.
    const double fill = brute_mean_bits(want);
    for (int t = 0; t < n; ++t)
      EXPECT_NEAR(out[t], std::isnan(want[t]) ? fill : want[t] / std::log(2.0), 1e-5) << t;
    char text[80];
    // The share refers to all n points. The last three have no partner at lag 3 and count as badly
    // defined too.
    std::snprintf(text, sizeof text, "Pointw. Transinf.: %3.1f%% badly defined values.\n", 100.0 * bad / n);
    EXPECT_EQ(rec.messages(), text);
  }
}

TEST(InformationMeasures, UnsuitableInputs) {
  const std::vector<float> x = noise(100, 7), flat(100, 1.0f);
  std::vector<float> out(100);
  {
    RecordingBridge rec;
    // The second series has minimum equal to maximum, so it cannot be scaled to a unit range.
    EXPECT_EQ(cross_information(x.data(), 100, lo(x), hi(x), flat.data(), 1.0f, 1.0f, 1, 1, 5, 1, 0.1, out.data(), 6), -2);
    EXPECT_EQ(rec.errors(), "Mutual cross information: Inadequate signals for processing!");
  }
  for (auto f : std::vector<std::function<int()>>{
           [&] { return transinformation(x.data(), x.data(), 0, 0, 1, 1, 10, 1, 0, 2, 1, 0.1, 0.2, out.data()); },
           [&] { return pointwise_transinformation(x.data(), x.data(), 0, 0, 1, 1, 10, 2, 1, 0, 0.1, out.data()); }}) {
    RecordingBridge rec;
    EXPECT_EQ(f(), status::kTooShort);
    EXPECT_EQ(rec.errors(), "Signal size too small");
  }
  EXPECT_EQ(pccd(x.data(), x.data(), 0, 0, 1, 1, 10, 0.1, 2, 1, 0, 1, 1, 0, out.data()), status::kTooShort);
}

TEST(InformationMeasures, PccdSharesAndCounts) {
  const std::vector<float> x = logistic(300), y = noise(300, 8);
  std::vector<float> shares(300), counts(300);
  for (int direction : {0, 1}) {
    // The argument before direction selects the form of the output: 1 gives shares between 0 and
    // 1, 0 gives whole-number counts. Both directions must obey the same bounds.
    ASSERT_EQ(pccd(x.data(), y.data(), lo(x), lo(y), hi(x), hi(y), 300, 0.3, 1, 1, 0, 2, 1, direction, shares.data()), 0);
    ASSERT_EQ(pccd(x.data(), y.data(), lo(x), lo(y), hi(x), hi(y), 300, 0.3, 1, 1, 0, 2, 0, direction, counts.data()), 0);
    for (int t = 0; t < 300; ++t) {
      EXPECT_GE(shares[t], 0.0f);
      EXPECT_LE(shares[t], 1.0f);
      EXPECT_EQ(counts[t], std::floor(counts[t]));
    }
  }
}

TEST(InformationMeasures, AbortReturnsMinus10) {
  const std::vector<float> x = noise(3000, 9);
  std::vector<float> out(3000);
  struct Case {
    int id;
    std::function<int()> run;
  } cases[] = {
      {6010, [&] { return mutual_information(x.data(), 3000, 0, 1, 1, 1, 10, 1, 0.05, out.data(), 11); }},
      {6012, [&] { return cross_information(x.data(), 3000, 0, 1, x.data(), 0, 1, 1, 1, 10, 1, 0.05, out.data(), 11); }},
      {6005, [&] { return transinformation(x.data(), x.data(), 0, 0, 1, 1, 3000, 3, 1, 1, 1, 0.05, 0.1, out.data()); }},
      {6006, [&] { return pointwise_transinformation(x.data(), x.data(), 0, 0, 1, 1, 3000, 1, 1, 1, 0.05, out.data()); }},
      {6014, [&] { return pccd(x.data(), x.data(), 0, 0, 1, 1, 3000, 0.05, 1, 1, 0, 1, 1, 0, out.data()); }},
  };
  for (auto& c : cases) {
    RecordingBridge rec;
    // Stops the run from inside its progress updates, so the 3000 samples must be enough work to
    // reach the second update.
    rec.AbortAfterUpdates(2);
    EXPECT_EQ(c.run(), status::kAborted) << c.id;
    // A single matching id shows that the measure opened its own progress display and started no
    // nested one.
    EXPECT_EQ(rec.begun(), std::vector<int>{c.id});
    EXPECT_EQ(rec.ended(), 1);
  }
}

}  // namespace
