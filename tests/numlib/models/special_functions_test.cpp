/*
 * Compares the error, gamma, beta and inverse hyperbolic functions with high-precision references,
 * closed forms and identities. Nonzero references mostly go through expect_rel, whose limit
 * shrinks with the expected value, so a tail of 1e-296 is held to as many digits as a value near
 * 1. Known zeros and sums are compared exactly or with an absolute limit. The tests also fix what
 * arguments outside the domain return: 1, NaN or the largest finite float, depending on the
 * function.
 */
#include "numlib/models/special_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "recording_bridge.h"

// Reference values below were computed with mpmath 1.3 at 30 significant
// digits (erf, erfc, loggamma, gammainc(regularized), betainc(regularized)).

namespace {

// The limit is tol times |want|: for want = 2.09e-45 and the default tol, a deviation of 2.09e-55
// is allowed. A want of 0 would demand exact equality, so zeros are tested without this helper.
void expect_rel(double got, double want, double tol = 1e-10) {
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << "want " << want;
}

}  // namespace

TEST(SpecialFunctions, ErrorFunctionAndComplement) {
  struct { double x, erf; } erf_cases[] = {
      {1e-10, 1.1283791670955125739e-10}, {0.1, 0.1124629160182848922},
      {0.5, 0.52049987781304653768},      {1.0, 0.84270079294971486934},
      {2.0, 0.99532226501895273416},      {3.5, 0.99999925690162765859},
      {5.0, 0.99999999999846254021},
  };
  for (auto c : erf_cases) {
    SCOPED_TRACE(c.x);
    // For tiny x, erf(x) is about 2x / sqrt(pi). Computing it as 1 - erfc(x) would lose most
    // digits at x = 1e-10, which this relative check would catch.
    expect_rel(error_function(c.x), c.erf);
    expect_rel(error_function(-c.x), -c.erf);
    EXPECT_NEAR(error_function(c.x) + compl_error_function(c.x), 1.0, 1e-15);
    // At negative arguments erfc lies between 1 and 2, so this covers the other half of its range.
    EXPECT_NEAR(error_function(-c.x) + compl_error_function(-c.x), 1.0, 1e-15);
  }
  // The tail needs its own table: at x = 10, erf rounds to 1 in double and 1 - erf would give 0
  // instead of 2.09e-45. The last value lies near the lower end of the normal double range.
  struct { double x, erfc; } erfc_cases[] = {
      {0.5, 0.47950012218695346232},  {2.0, 0.0046777349810472658379},
      {3.0, 2.2090496998585441373e-5}, {5.0, 1.5374597944280348502e-12},
      {10.0, 2.088487583762544757e-45}, {26.0, 5.6631924088561428465e-296},
  };
  for (auto c : erfc_cases) {
    SCOPED_TRACE(c.x);
    expect_rel(compl_error_function(c.x), c.erfc);
  }
  EXPECT_EQ(error_function(0.0), 0.0);
}

TEST(SpecialFunctions, LnGamma) {
  // gamma(3) = 2 gives ln 2 = 0.693, and gamma(1.5) = 0.886 gives a negative logarithm. From x =
  // 1000 on, gamma itself would overflow a double, so its logarithm cannot be taken afterwards.
  struct { double x, v; } cases[] = {
      {0.001, 6.907178885383853682512345}, {0.5, 0.5723649429247000870717137},
      {1.5, -0.1207822376352452223455184}, {3.0, 0.6931471805599453094172321},
      {10.0, 12.80182748008146961120772},  {100.0, 359.134205369575398776044},
      {1000.0, 5905.220423209181211826077}, {1e6, 12815504.56914761165997697},
  };
  for (auto c : cases) expect_rel(ln_gamma(c.x), c.v);
  // gamma(1) = gamma(2) = 1, so both logarithms are 0 and a relative limit would collapse to
  // nothing.
  EXPECT_NEAR(ln_gamma(1.0), 0.0, 1e-15);
  EXPECT_NEAR(ln_gamma(2.0), 0.0, 1e-15);
}

TEST(SpecialFunctions, IncompleteGammaOverSmallAndLargeShapes) {
  // Both branches (series for x < a + 1, continued fraction above), and shapes
  // up to 5e6, i.e. a chi-square variance test of 10^7 samples.
  struct { double a, x, p, q; } cases[] = {
      {0.5, 0.1, 0.3452791539814229706, 0.6547208460185770294},
      {1, 1.5, 0.77686983985157017107, 0.22313016014842982893},
      {3, 2.5, 0.456186884116670482, 0.543813115883329518},
      {3, 10, 0.99723060428448842406, 0.0027693957155115759437},
      {10, 5, 0.031828057306204811737, 0.96817194269379518826},
      {10, 20, 0.99500458769169241283, 0.0049954123083075871662},
      {100, 90, 0.1582209891864301681, 0.8417790108135698319},
      {100, 110, 0.8417213299399129062, 0.1582786700600870938},
      {5e4, 49800, 0.18562581119914362959, 0.81437418880085637041},
      {5e4, 50300, 0.90995156420883113583, 0.090048435791168864168},
      {5e6, 5.002e6, 0.8144612941374214127, 0.1855387058625785873},
      {5e6, 4.997e6, 0.089836891739721374039, 0.91016310826027862596},
      {5, 0.001, 8.3263918642115023087e-18, 0.99999999999999999167},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << "a=" << c.a << " x=" << c.x);
    // P and Q are each held to relative accuracy. In the row a = 5, x = 0.001, P is 8.3e-18 and
    // would be lost if it were formed as 1 - Q.
    expect_rel(incomplete_gamma_p(c.a, c.x), c.p);
    expect_rel(incomplete_gamma_q(c.a, c.x), c.q);
  }
  // P(1, x) = 1 - exp(-x) on both sides of x = a + 1.
  for (double x : {0.5, 1.9, 2.0, 7.0}) expect_rel(incomplete_gamma_p(1, x), -std::expm1(-x), 1e-13);
  EXPECT_EQ(incomplete_gamma_p(2.5, 0.0), 0.0);
}

TEST(SpecialFunctions, IncompleteGammaReportsInvalidArgumentsRateLimited) {
  RecordingBridge rec;
  // A negative x is outside the domain. Both calls must return the same fallback, whether or not
  // the second report is suppressed.
  double q1 = incomplete_gamma_q(2.0, -1.0);
  double q2 = incomplete_gamma_q(2.0, -1.0);
  EXPECT_EQ(q1, 1.0);
  EXPECT_EQ(q2, 1.0);
  // This may be the first report of the run or follow one of less than 10 s
  // ago in this program; either way at most one text goes out.
  EXPECT_LE(rec.texts(MessageKind::Error).size(), 1u);
  for (const auto& t : rec.texts(MessageKind::Error))
    EXPECT_EQ(t, "Invalid arguments for incomplete gamma function!");
}

TEST(SpecialFunctions, IncompleteBeta) {
  // For whole a and b the value is a binomial tail: with (2, 3, 0.4) it is the chance of at least
  // 2 successes in 4 trials, 1 - 0.6^4 - 4 * 0.4 * 0.6^3 = 0.5248.
  struct { double a, b, x, v; } cases[] = {
      {0.5, 0.5, 0.3, 0.36901011956554538276}, {2, 3, 0.4, 0.5248},
      {2, 3, 0.9, 0.9963},                     {10, 0.5, 0.8, 0.036904842934184659701},
      {0.5, 10, 0.01, 0.34207182484321552968}, {50, 50, 0.45, 0.1586521989370987947},
      {5e5, 0.5, 0.999996, 0.0455001019232631575},  // t test with 10^6 degrees of freedom
      {20, 30, 0.7, 0.99999405624741467781},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "," << c.b << "," << c.x);
    expect_rel(incomplete_beta(c.a, c.b, c.x), c.v);
  }
  EXPECT_EQ(incomplete_beta(2, 3, 0.0), 0.0);
  EXPECT_EQ(incomplete_beta(2, 3, 1.0), 1.0);
  // With a = b = 1 the density is constant, so the integral up to x is x itself.
  for (double x : {0.1, 0.5, 0.77}) EXPECT_NEAR(incomplete_beta(1, 1, x), x, 1e-15);
  // An x above 1 gives NaN and is not clamped to the end value 1.
  EXPECT_TRUE(std::isnan(incomplete_beta(2, 3, 1.5)));
}

TEST(SpecialFunctions, InverseHyperbolic) {
  EXPECT_EQ(arcosh(1.0), 0.0);
  expect_rel(arcosh(2.0), 1.3169578969248167086, 1e-15);
  // Oddness is required bit for bit. The formula log(x + sqrt(x^2 + 1)) does not ensure that,
  // because its terms partly cancel for negative x.
  EXPECT_EQ(arsinh(-1.0), -arsinh(1.0));
  expect_rel(arsinh(1.0), 0.88137358701954302523, 1e-15);
  expect_rel(artanh(0.5), 0.54930614433405484570, 1e-15);
  // Outside the domain, and at the pole of artanh, the result is the largest finite float, not NaN
  // or infinity. It is positive even for artanh(-2).
  EXPECT_EQ(arcosh(0.5), 3.4028234663852886e38);
  EXPECT_EQ(artanh(1.0), 3.4028234663852886e38);
  EXPECT_EQ(artanh(-2.0), 3.4028234663852886e38);
}
