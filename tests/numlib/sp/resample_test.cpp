/*
 * Checks four ways of reading a signal between its samples: windowed sinc, cubic splines, splines
 * through unordered pairs, and Lagrange polynomials. Expected values come from closed forms such
 * as constants, lines, cubics and sines, evaluated at the input position an output stands for. For
 * the sinc and spline resamplers, output i of m lies at i * n / m; the Lagrange one takes a start
 * offset and a spacing instead. A spline takes two calls: spline_coefficients fills y2, which
 * spline_value reads with the same knots. Refusals return negative codes, and their text is read
 * from a RecordingBridge constructed before the call.
 */
#include "numlib/sp/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "recording_bridge.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<float> ramp(int n, float a, float b) {
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i) v[i] = a + b * i;
  return v;
}

// ---- windowed sinc ---------------------------------------------------------

TEST(SincResample, SameLengthReproducesTheInput) {
  std::vector<float> in = {3, -1, 4, 1, -5, 9, 2, -6};
  std::vector<float> out(in.size());
  // Equal lengths put output i exactly on input i, and the comparison is exact, so not even a
  // rounding error from neighbouring samples may remain.
  EXPECT_EQ(sinc_resample(in.data(), 8, out.data(), 8), 0);
  EXPECT_EQ(out, in);
}

TEST(SincResample, ConstantsSurviveEverywhereIncludingTheEnds) {
  // The pairs cover stretching, shrinking, nearly equal lengths and a single sample. Constants can
  // only survive at the ends if the effective weights still add up to one where the input runs
  // out.
  for (auto [n, m] : {std::pair{10, 37}, {100, 1024}, {1000, 999}, {64, 20}, {5000, 8192}, {1, 4}}) {
    std::vector<float> in(n, 2.5f), out(m, 0.0f);
    sinc_resample(in.data(), n, out.data(), m);
    EXPECT_EQ(out[0], 2.5f);
    for (int i = 0; i < m; ++i) ASSERT_NEAR(out[i], 2.5f, 2.5e-6) << n << "->" << m << " i=" << i;
  }
}

TEST(SincResample, BandLimitedSineIsReproducedAwayFromTheEnds) {
  for (auto [n, m, f] : {std::tuple{400, 1024, 0.05}, {1000, 1531, 0.11}, {3000, 8192, 0.2}}) {
    std::vector<float> in(n), out(m);
    // f is in cycles per input sample, so each case stays well below the limit of 0.5.
    for (int i = 0; i < n; ++i) in[i] = static_cast<float>(std::sin(2 * kPi * f * i + 0.3));
    sinc_resample(in.data(), n, out.data(), m);
    double worst = 0;
    for (int i = 0; i < m; ++i) {
      const double t = static_cast<double>(i) * n / m;
      // Outputs near the ends are left out: for n = 400 only t from 21 to 378 is compared.
      if (t < 21 || t > n - 22) continue;
      worst = std::max(worst, std::fabs(out[i] - std::sin(2 * kPi * f * t + 0.3)));
    }
    EXPECT_LT(worst, 2e-6) << "n=" << n << " m=" << m << " f=" << f;
  }
}

TEST(SincResample, NothingWrittenForAnEmptyOutput) {
  // The 7 is a sentinel: a zero or negative output length must return 0 and leave it alone.
  float in[3] = {1, 2, 3}, out[1] = {7};
  EXPECT_EQ(sinc_resample(in, 3, out, 0), 0);
  EXPECT_EQ(sinc_resample(in, 3, out, -2), 0);
  EXPECT_EQ(out[0], 7.0f);
}

// ---- splines ---------------------------------------------------------------

TEST(Spline, ClampedSplineReproducesACubic) {
  // Knots are unevenly spaced on purpose. With the true end slopes, df(0) = 1 and df(6) = 5.8, the
  // spline through a cubic is that cubic, so only float rounding separates the two.
  const std::vector<double> x = {0, 0.5, 1.3, 2.0, 3.1, 4.0, 5.5, 6.0};
  const int n = static_cast<int>(x.size());
  auto f = [](double t) { return 0.1 * t * t * t - 0.5 * t * t + t - 2; };
  auto df = [](double t) { return 0.3 * t * t - t + 1; };
  std::vector<float> y(n), y2(n);
  for (int i = 0; i < n; ++i) y[i] = static_cast<float>(f(x[i]));
  ASSERT_EQ(spline_coefficients(x.data(), y.data(), n, static_cast<float>(df(0)),
                                static_cast<float>(df(6)), y2.data()),
            0);
  // Steps of 0.125 are exact in binary, so t accumulates no error and lands on several knots. The
  // half unit beyond each end requires the end pieces to continue as cubics.
  for (double t = -0.5; t <= 6.5; t += 0.125) {  // extrapolation included
    float v = 0;
    ASSERT_EQ(spline_value(x.data(), y.data(), y2.data(), n, t, &v), 0);
    EXPECT_NEAR(v, f(t), 2e-5) << t;
  }
}

TEST(Spline, NaturalEndOnlyAboveTheThreshold) {
  const double x[3] = {0, 1, 2};
  const float y[3] = {0, 1, 0};
  float natural[3], clamped[3];
  spline_coefficients(x, y, 3, 1e30f, 1e30f, natural);
  // Just below 1e30 the value counts as a real, enormous slope, which bends the end and makes
  // clamped[0] nonzero.
  spline_coefficients(x, y, 3, 9.9e29f, 9.9e29f, clamped);
  EXPECT_EQ(natural[0], 0.0f);
  EXPECT_EQ(natural[2], 0.0f);
  // With unit spacing and zero end values, 4 * y2[1] = 6 * (0 - 2 * 1 + 0) = -12, hence -3.
  EXPECT_NEAR(natural[1], -3.0f, 1e-6);  // closed form of the natural spline
  EXPECT_NE(clamped[0], 0.0f);
}

TEST(Spline, TwoKnotsAndCoincidentKnots) {
  const double x[2] = {1, 3};
  const float y[2] = {2, 6};
  float y2[2];
  // The end slopes equal the chord (6 - 2) / (3 - 1) = 2, so the spline is a straight line and x =
  // 5 extrapolates to 2 + 2 * 4 = 10.
  spline_coefficients(x, y, 2, 2.0f, 2.0f, y2);
  float v = 0;
  EXPECT_EQ(spline_value(x, y, y2, 2, 2.0, &v), 0);
  EXPECT_NEAR(v, 4.0f, 1e-6);
  EXPECT_EQ(spline_value(x, y, y2, 2, 5.0, &v), 0);
  EXPECT_NEAR(v, 10.0f, 1e-5);

  RecordingBridge bridge;
  const double same[2] = {1, 1};
  // A sentinel again: an interval of zero width must be refused without touching the result.
  v = -7;
  EXPECT_EQ(spline_value(same, y, y2, 2, 1.0, &v), -3);
  EXPECT_EQ(v, -7.0f);
  EXPECT_EQ(bridge.errors(), "Bad input to spline routine.");
}

TEST(SplineResample, ConstantsAndLinesAreKept) {
  for (auto [n, m] : {std::pair{10, 37}, {50, 20}, {2, 5}}) {
    const std::vector<float> line = ramp(n, -1.0f, 0.5f);
    std::vector<float> out(m);
    ASSERT_EQ(spline_resample(line.data(), n, out.data(), m), 0);
    // The last outputs can lie past the last input sample. For 10->37, output 36 is at 360 / 37 =
    // 9.73 while the input ends at 9, so the line has to be extrapolated to about 3.86.
    for (int i = 0; i < m; ++i)
      EXPECT_NEAR(out[i], -1.0 + 0.5 * i * static_cast<double>(n) / m, 1e-5) << n << "->" << m;
  }
  float one[1] = {1}, out[2];
  EXPECT_EQ(spline_resample(one, 1, out, 2), -2);
}

TEST(CreateSampling, SortsThePairsAndSamplesEvenly) {
  const std::vector<float> x = {3, 0, 2, 1, 4};
  const std::vector<float> y = {7, 1, 5, 3, 9};  // y = 2x + 1
  std::vector<float> out(9);
  float origin = 0, step = 0;
  ASSERT_EQ(create_sampling(x.data(), y.data(), 5, out.data(), 9, &origin, &step), 0);
  EXPECT_EQ(origin, 0.0f);
  // Nine samples span 0 to 4 with both ends included, so the step is 4 / 8, not 4 / 9.
  EXPECT_EQ(step, 0.5f);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[8], 9.0f);
  // Clamped slope 0 ends bend the line near the ends; the same pairs in
  // ascending order give the same signal.
  const std::vector<float> xs = {0, 1, 2, 3, 4}, ys = {1, 3, 5, 7, 9};
  std::vector<float> sorted(9);
  ASSERT_EQ(create_sampling(xs.data(), ys.data(), 5, sorted.data(), 9, &origin, &step), 0);
  EXPECT_EQ(out, sorted);
  // Output 4 is at x = 2, which is a knot, so the curve passes through 5 there despite the bent
  // ends.
  EXPECT_NEAR(out[4], 5.0f, 1e-6);
}

TEST(CreateSampling, DuplicateAbscissaeAreRefused) {
  RecordingBridge bridge;
  // The two entries at x = 2 are not neighbours and carry different y values, so comparing
  // adjacent input entries would miss them.
  const float x[4] = {0, 2, 1, 2}, y[4] = {1, 2, 3, 4};
  float out[5], origin, step;
  EXPECT_EQ(create_sampling(x, y, 4, out, 5, &origin, &step), -3);
  EXPECT_EQ(bridge.errors(), "Bad input data !\n(Two sample values at x = 2)\n");
}

// An infinite abscissa makes the step infinite and every inner sample NaN;
// like a NaN abscissa it is refused instead of being reported as success.
TEST(CreateSampling, NonFiniteAbscissaeAreRefused) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float cases[][4] = {{0, 1, 2, inf}, {-inf, 0, 1, 2}, {0, nan, 1, 2}, {inf, -inf, 0, 1}};
  for (const auto& x : cases) {
    // A fresh bridge for each case keeps an earlier message from satisfying the check below.
    RecordingBridge bridge;
    const float y[4] = {1, 2, 3, 4};
    float out[5], origin, step;
    EXPECT_EQ(create_sampling(x, y, 4, out, 5, &origin, &step), -3) << x[0] << " " << x[3];
    EXPECT_NE(bridge.errors().find("Bad input data !"), std::string::npos);
  }
}

// ---- Lagrange --------------------------------------------------------------

TEST(LagrangeResample, ReproducesPolynomialsUpToItsOrder) {
  const int n = 20;
  std::vector<float> quad(n);
  for (int j = 0; j < n; ++j) quad[j] = static_cast<float>(0.5 * j * j - 3 * j + 1);
  for (short order : {2, 3, 4, 6}) {
    std::vector<float> out(60);
    // Input spacing 3 output steps: output i lies at input position (i + 0.5)/3.
    ASSERT_EQ(lagrange_resample(quad.data(), n, 0.5, out.data(), 60, 3.0, order), 0);
    for (int i = 0; i < 60; ++i) {
      const double u = (i + 0.5) / 3.0;
      // For order 6 this keeps u from 6 to 13, which is outputs 18 to 38. Nearer the ends fewer
      // points may be used, as the last Lagrange test shows.
      if (u < order || u > n - 1 - order) continue;  // full windows only
      EXPECT_NEAR(out[i], 0.5 * u * u - 3 * u + 1, 2e-4) << "order " << order << " i=" << i;
    }
  }
}

TEST(LagrangeResample, OrdersZeroAndOne) {
  const std::vector<float> in = {1, 4, 2, 8};
  std::vector<float> out(10);
  ASSERT_EQ(lagrange_resample(in.data(), 4, 0.0, out.data(), 8, 2.0, 0), 0);
  // Order 0: the sample at or before each position.
  const float held[6] = {1, 1, 4, 4, 2, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], held[i]) << i;
  ASSERT_EQ(lagrange_resample(in.data(), 4, 0.0, out.data(), 10, 2.0, 1), 0);
  // The last two samples, 2 and 8, rise by 3 per output step, so the values after 8 go on as 11,
  // 14, 17.
  const float linear[10] = {1, 2.5, 4, 3, 2, 5, 8, 11, 14, 17};  // past the end: the last line
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[i], linear[i], 1e-5) << i;
  // A spacing of 0 and an input too short for a line have different codes, -3 and -2.
  EXPECT_EQ(lagrange_resample(in.data(), 4, 0.0, out.data(), 10, 0.0, 1), -3);
  EXPECT_EQ(lagrange_resample(in.data(), 1, 0.0, out.data(), 10, 1.0, 1), -2);
}

TEST(LagrangeValue, PointCountsAtTheStart) {
  // With order 4 at k = 0 the window has two points, at k = 1 three: a
  // cubic through five points differs from the lines and parabolas used.
  const std::vector<float> cube = {0, 1, 8, 27, 64, 125, 216};
  std::vector<float> out(4);
  // Offset 0.5 with spacing 1 puts the outputs at 0.5 and 1.5. The true cube there is 0.125 and
  // 3.375, so the expected 0.5 and 3.75 tell the smaller windows apart from a full one.
  ASSERT_EQ(lagrange_resample(cube.data(), 7, 0.5, out.data(), 2, 1.0, 4), 0);
  EXPECT_NEAR(out[0], 0.5f, 1e-6);   // line through (0, 0) and (1, 1)
  EXPECT_NEAR(out[1], 3.75f, 1e-6);  // parabola 3u^2 - 2u through 0, 1, 8, at 1.5
  EXPECT_EQ(lagrange_value(cube.data(), 1.0, 0.0, 1.0, 0), 0.0f);
}

}  // namespace
