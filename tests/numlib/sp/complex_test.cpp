/*
 * Checks complex arithmetic and the elementary functions in double and single precision, first
 * against values worked by hand and then against std::complex. Results that are exact in binary
 * are compared with EXPECT_EQ, while rounded ones, such as quotients by 3 + 4i, get a tolerance.
 * The function tests pin chosen points on the axes and branch cuts, then sweep a grid driven by a
 * table that pairs both precisions with one reference function.
 */
#include "numlib/sp/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(ComplexArithmetic, DefaultIsZeroAndWorkedExamples) {
  EXPECT_EQ(double_complex(), double_complex(0, 0));
  EXPECT_EQ(float_complex(), float_complex(0, 0));

  // (1+2i)(3+4i) = (3-8) + (4+6)i = -5 + 10i. The quotient multiplies by the conjugate and divides
  // by 3^2 + 4^2 = 25: (3+8)/25 = 0.44 and (6-4)/25 = 0.08.
  const double_complex a(1, 2), b(3, 4);
  EXPECT_EQ(a * b, double_complex(-5, 10));
  const double_complex q = a / b;
  EXPECT_NEAR(q.re, 0.44, 1e-15);
  EXPECT_NEAR(q.im, 0.08, 1e-15);
  // With the real on the left the imaginary part must change sign: 5 - (1+2i) = 4 - 2i.
  EXPECT_EQ(5.0 - a, double_complex(4, -2));
  // 6/(3+4i) = 6(3-4i)/25 = 0.72 - 0.96i.
  const double_complex r = 6.0 / b;
  EXPECT_NEAR(r.re, 0.72, 1e-15);
  EXPECT_NEAR(r.im, -0.96, 1e-15);
  EXPECT_EQ(a + 1.0, double_complex(2, 2));
  EXPECT_EQ(1.0 + a, double_complex(2, 2));
  EXPECT_EQ(a - 1.0, double_complex(0, 2));
  EXPECT_EQ(a * 2.0, double_complex(2, 4));
  EXPECT_EQ(2.0 * a, double_complex(2, 4));
  EXPECT_EQ(a / 2.0, double_complex(0.5, 1));

  const float_complex fa(1, 2), fb(3, 4);
  EXPECT_EQ(fa * fb, float_complex(-5, 10));
  EXPECT_EQ(5.0f - fa, float_complex(4, -2));
}

// A real number equals a complex one only if the imaginary part is zero as well, whichever side
// the real stands on.
TEST(ComplexArithmetic, ComparisonWithReals) {
  EXPECT_TRUE(double_complex(2, 0) == 2.0);
  EXPECT_TRUE(2.0 == double_complex(2, 0));
  EXPECT_FALSE(double_complex(2, 1) == 2.0);
  EXPECT_TRUE(double_complex(2, 1) != 2.0);
  EXPECT_TRUE(2.0f != float_complex(2, 1));
  EXPECT_FALSE(double_complex(1, 2) != double_complex(1, 2));
}

TEST(ComplexArithmetic, CompoundAssignmentReturnsACopy) {
  double_complex a(1, 2);
  double_complex r = (a += double_complex(1, 1));
  EXPECT_EQ(r, double_complex(2, 3));
  r.re = 100;
  EXPECT_EQ(a, double_complex(2, 3));
  // *= and /= must use the old real part for the new imaginary part.
  a *= double_complex(3, 4);  // (2+3i)(3+4i) = -6 + 17i
  EXPECT_EQ(a, double_complex(-6, 17));
  // Division undoes the product only up to rounding, hence the tolerance. The next two steps then
  // give 2(2+3i) - 1 = 3 + 6i, where the real subtrahend leaves the imaginary part alone.
  a /= double_complex(3, 4);
  EXPECT_NEAR(a.re, 2, 1e-14);
  EXPECT_NEAR(a.im, 3, 1e-14);
  a *= 2.0;
  a -= 1.0;
  EXPECT_NEAR(a.re, 3, 1e-14);
  EXPECT_NEAR(a.im, 6, 1e-14);
}

TEST(ComplexArithmetic, ConversionBetweenTypes) {
  const double_complex d(0.1, -1.0 / 3.0);
  // Narrowing rounds each part to the nearest float; widening it again below keeps that rounding,
  // so back.re is the double value of 0.1f and not 0.1.
  const float_complex f = d;
  EXPECT_EQ(f.re, 0.1f);
  EXPECT_EQ(f.im, static_cast<float>(-1.0 / 3.0));
  double_complex back;
  back = f;
  EXPECT_EQ(back.re, static_cast<double>(0.1f));
  // A float_complex array is a float array re0, im0, re1, im1.
  float_complex arr[2] = {float_complex(1, 2), float_complex(3, 4)};
  const float* flat = &arr[0].re;
  EXPECT_EQ(flat[2], 3.0f);
  EXPECT_EQ(sizeof(arr), 4 * sizeof(float));
}

TEST(ComplexFunctions, SpecialValues) {
  // An imaginary part of +0 puts the negative real axis on the upper side of the cut, so the angle
  // is +pi.
  EXPECT_DOUBLE_EQ(arg(double_complex(-1, 0)), kPi);
  EXPECT_DOUBLE_EQ(arg(double_complex(0, -1)), -kPi / 2);
  EXPECT_DOUBLE_EQ(arg(double_complex(1, 0)), 0.0);
  // A tiny angle is not lost (the acos form would give 0).
  EXPECT_NEAR(arg(double_complex(1, 1e-10)), 1e-10, 1e-24);

  const double_complex l = log(double_complex(-1, 0));
  EXPECT_NEAR(l.re, 0, 1e-15);
  EXPECT_NEAR(l.im, kPi, 1e-15);
  // Both parts are negative, so the angle lies in the third quadrant; an arctangent of y/x = 1
  // alone would give pi/4.
  EXPECT_NEAR(log(double_complex(-1, -1)).im, -3 * kPi / 4, 1e-15);

  const double_complex s = sqrt(double_complex(-4, 0));
  EXPECT_NEAR(s.re, 0, 1e-15);
  EXPECT_NEAR(s.im, 2, 1e-15);
  // The principal root of 3 - 4i is 2 - i: (2 - i)^2 = 3 - 4i.
  const double_complex r = sqrt(double_complex(3, -4));
  EXPECT_NEAR(r.re, 2, 1e-15);
  EXPECT_NEAR(r.im, -1, 1e-15);

  const double_complex e = exp(double_complex(0, kPi));
  EXPECT_NEAR(e.re, -1, 1e-15);
  EXPECT_NEAR(e.im, 0, 1e-15);
  // The principal arctangent of 2 is atan 2, not 0.5 atan(-4/3).
  EXPECT_NEAR(atan(double_complex(2, 0)).re, std::atan(2.0), 1e-15);

  EXPECT_DOUBLE_EQ(abs(double_complex(3, 4)), 5.0);
  EXPECT_FLOAT_EQ(abs(float_complex(3, 4)), 5.0f);
  EXPECT_DOUBLE_EQ(complex_hypot(5, 12), 13.0);
  EXPECT_FLOAT_EQ(complex_hypotf(5, 12), 13.0f);
}

// Every elementary function agrees with std::complex (principal branches)
// over a grid through all four quadrants and both axes.
TEST(ComplexFunctions, AgreeWithStdComplexOverTheGrid) {
  using D = double_complex (*)(double_complex);
  using F = float_complex (*)(float_complex);
  using S = std::complex<double> (*)(const std::complex<double>&);
  // The pointer types of d and f select the double or float overload when a bare name such as exp
  // initialises them. The lambdas capture nothing and therefore convert to the plain pointer s.
  struct Case {
    const char* name;
    D d;
    F f;
    S s;
  };
  const Case cases[] = {
      {"exp", exp, exp, [](const std::complex<double>& z) { return std::exp(z); }},
      {"log", log, log, [](const std::complex<double>& z) { return std::log(z); }},
      {"sqrt", sqrt, sqrt, [](const std::complex<double>& z) { return std::sqrt(z); }},
      {"sin", sin, sin, [](const std::complex<double>& z) { return std::sin(z); }},
      {"cos", cos, cos, [](const std::complex<double>& z) { return std::cos(z); }},
      {"tan", tan, tan, [](const std::complex<double>& z) { return std::tan(z); }},
      {"sinh", sinh, sinh, [](const std::complex<double>& z) { return std::sinh(z); }},
      {"cosh", cosh, cosh, [](const std::complex<double>& z) { return std::cosh(z); }},
      {"tanh", tanh, tanh, [](const std::complex<double>& z) { return std::tanh(z); }},
      {"asin", asin, asin, [](const std::complex<double>& z) { return std::asin(z); }},
      {"acos", acos, acos, [](const std::complex<double>& z) { return std::acos(z); }},
      {"atan", atan, atan, [](const std::complex<double>& z) { return std::atan(z); }},
      {"asinh", asinh, asinh, [](const std::complex<double>& z) { return std::asinh(z); }},
      {"acosh", acosh, acosh, [](const std::complex<double>& z) { return std::acosh(z); }},
      {"atanh", atanh, atanh, [](const std::complex<double>& z) { return std::atanh(z); }},
  };
  // The values include 0 and both units, so the 121 points touch the axes, the branch cuts and
  // singular points such as log 0 and atanh 1.
  const double values[] = {-3.0, -1.5, -1.0, -0.5, -0.1, 0.0, 0.1, 0.5, 1.0, 1.5, 3.0};
  for (const Case& c : cases) {
    for (double x : values) {
      for (double y : values) {
        const std::complex<double> want = c.s({x, y});
        // At a singular point the reference is infinite or NaN, and a difference from it would
        // mean nothing.
        if (!std::isfinite(want.real()) || !std::isfinite(want.imag())) continue;
        // Absolute near zero and relative for large results: |want| = 9 allows 1e-12.
        const double tol = 1e-13 * (1 + std::abs(want));
        const double_complex got = c.d(double_complex(x, y));
        EXPECT_NEAR(got.re, want.real(), tol) << c.name << "(" << x << ", " << y << ")";
        EXPECT_NEAR(got.im, want.imag(), tol) << c.name << "(" << x << ", " << y << ")";
        const float_complex gf = c.f(float_complex(static_cast<float>(x), static_cast<float>(y)));
        // The reference takes the arguments already rounded to float; otherwise the gap between
        // 0.1f and 0.1 would count as an error of the function.
        const std::complex<double> wf =
            c.s({static_cast<float>(x), static_cast<float>(y)});
        const double ftol = 1e-6 * (1 + std::abs(wf));
        EXPECT_NEAR(gf.re, wf.real(), ftol) << c.name << "f(" << x << ", " << y << ")";
        EXPECT_NEAR(gf.im, wf.imag(), ftol) << c.name << "f(" << x << ", " << y << ")";
      }
    }
  }
  // The angle is real and does not fit the table's signatures, so it has its own loop. The origin
  // is included here.
  for (double x : values)
    for (double y : values)
      EXPECT_DOUBLE_EQ(arg(double_complex(x, y)), std::arg(std::complex<double>(x, y)));
}

}  // namespace
