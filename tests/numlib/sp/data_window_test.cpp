/*
 * Tests the data windows point by point, as applied to a signal, and with normalisation, together
 * with the Kaiser parameter and the Bessel function behind that window. window_value serves as the
 * reference for a single point, and the tests that apply a window start from constant data so that
 * the result shows the window itself. Edge cases cover one or two points, an unknown type and a
 * beta that is not positive.
 */
#include "numlib/sp/data_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(DataWindow, TabulatedValues) {
  struct Case {
    int n;
    short type;
    std::vector<double> want;
  };
  // With u = (2i - n + 1) / (n - 1), Bartlett is 1 - |u| and Welch 1 - u^2: for n = 5, i = 1, u =
  // -0.5 they give 0.5 and 0.75. A single point gives 1, though n - 1 would be a zero divisor, and
  // so does the unknown type 42.
  const Case cases[] = {
      {5, window_type::kBartlett, {0, 0.5, 1, 0.5, 0}},
      {4, window_type::kBartlett, {0, 2.0 / 3, 2.0 / 3, 0}},
      {5, window_type::kWelch, {0, 0.75, 1, 0.75, 0}},
      {5, window_type::kParzen, {0, 0.5, 1, 0.5, 0}},
      {5, window_type::kHanning, {0, 0.5, 1, 0.5, 0}},
      {5, window_type::kBoxcar, {1, 1, 1, 1, 1}},
      {3, window_type::kBlackman, {0.42 - 0.5 + 0.08, 0.42 + 0.5 + 0.08, 0.42 - 0.5 + 0.08}},
      {3, window_type::kPotter,
       {0.35577019 - 0.4873966 + 0.14422994 - 0.0126033, 0.35577019 + 0.4873966 + 0.14422994 + 0.0126033,
        0.35577019 - 0.4873966 + 0.14422994 - 0.0126033}},
      {1, window_type::kHanning, {1}},
      {4, 42, {1, 1, 1, 1}},
  };
  for (const Case& c : cases)
    for (int i = 0; i < c.n; ++i)
      EXPECT_NEAR(window_value(c.n, c.type, 0, i), c.want[i], 1e-15)
          << window_name(c.type) << " n=" << c.n << " i=" << i;
  // Hamming uses the float 0.46.
  EXPECT_DOUBLE_EQ(window_value(9, window_type::kHamming, 0, 0), 0.54 - 0.46000000834465027);
}

TEST(DataWindow, ClosedFormsAtEveryPoint) {
  const int n = 33;
  for (int i = 0; i < n; ++i) {
    const double x = 2 * kPi * i / (n - 1);
    const double u = (2.0 * i - n + 1) / (n - 1);
    EXPECT_NEAR(window_value(n, window_type::kBlackman, 0, i), 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x), 1e-15);
    EXPECT_NEAR(window_value(n, window_type::kWelch, 0, i), 1 - u * u, 1e-15);
    // Parzen is held to 1e-7 only, unlike the two windows above.
    EXPECT_NEAR(window_value(n, window_type::kParzen, 0, i), 1 - std::fabs(u), 1e-7);
  }
}

TEST(DataWindow, NamesFollowTheFourierOptions) {
  const char* names[] = {"Barlett", "Blackman", "Boxcar", "Hamming", "Hanning",
                         "Kaiser", "Parzen", "Potter", "Welch"};
  // The position in the list is the type number, so reordering the types breaks this test. The
  // first number past the end yields a null pointer.
  for (short t = 0; t < window_type::kCount; ++t) EXPECT_STREQ(window_name(t), names[t]);
  EXPECT_EQ(window_name(9), nullptr);
}

TEST(DataWindow, NormalisedWindowHasUnitMeanSquare) {
  for (short type = 0; type < window_type::kCount; ++type) {
    std::vector<float> x(64, 1.0f);
    // Applied to ones, the data become the window itself, and normalising must bring the mean of
    // its squares to 1. The 6.0 is the Kaiser beta.
    apply_window(x.data(), 64, type, 6.0, 1);
    double ms = 0;
    for (float v : x) ms += v * v;
    EXPECT_NEAR(ms / 64, 1.0, 1e-6) << window_name(type);
  }
  // Boxcar and n = 1 leave the data as they are, also normalised.
  std::vector<float> y = {3, -2, 5};
  apply_window(y.data(), 3, window_type::kBoxcar, 0, 1);
  EXPECT_EQ(y, (std::vector<float>{3, -2, 5}));
  apply_window(y.data(), 1, window_type::kWelch, 0, 1);
  EXPECT_EQ(y[0], 3.0f);
  EXPECT_EQ(window_energy(10, window_type::kBoxcar, 0), 1.0);
  // Two-point Hanning is zero everywhere: normalising leaves zeros, not NaN.
  std::vector<float> z = {1, 1};
  apply_window(z.data(), 2, window_type::kHanning, 0, 1);
  EXPECT_EQ(z, (std::vector<float>{0, 0}));
}

TEST(DataWindow, KaiserWindowAndBeta) {
  // The attenuation is 14.357 * (n - 1) * width + 8, here 43.89, and 22.89 is its excess over 21.
  // The three lengths reach the three branches of Kaiser's formula: n = 5 gives 10.9, below 21,
  // hence beta 0, and n = 101 gives 151.6, above 50, hence the linear form.
  EXPECT_NEAR(kaiser_beta(51, 0.05), 0.5842 * std::pow(22.89269803, 0.4) + 0.07886 * 22.89269803, 1e-6);
  EXPECT_NEAR(kaiser_beta(51, 0.05), 3.849, 1e-3);
  EXPECT_EQ(kaiser_beta(5, 0.05), 0.0);
  EXPECT_NEAR(kaiser_beta(101, 0.1), 0.1102 * (100 * 0.1 * 14.357078426905355 + 8 - 8.7), 1e-12);

  const double beta = 5.0;
  std::vector<float> x(11, 1.0f);
  kaiser_window(x.data(), 11, beta);
  // The ends are 1 / I0(5), about 0.037, and the middle point is I0(5) / I0(5) = 1.
  EXPECT_NEAR(x[0], 1 / bessel_i0(beta), 1e-7);
  EXPECT_NEAR(x[10], 1 / bessel_i0(beta), 1e-7);
  EXPECT_NEAR(x[5], 1.0, 1e-7);
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(x[i], window_value(11, window_type::kKaiser, beta, i), 1e-7);
  // beta <= 0 leaves the data unchanged.
  std::vector<float> y(4, 2.0f);
  kaiser_window(y.data(), 4, 0.0);
  EXPECT_EQ(y, std::vector<float>(4, 2.0f));
  EXPECT_EQ(window_value(4, window_type::kKaiser, -1, 0), 1.0);
}

TEST(DataWindow, BesselI0) {
  EXPECT_EQ(bessel_i0(0), 1.0);
  // Published values of I0.
  EXPECT_NEAR(bessel_i0(1), 1.2660658777520082, 1e-11);
  EXPECT_NEAR(bessel_i0(5), 27.239871823604442, 27.24 * 1e-11);
  // I0 is even, so a negative argument gives the value at 2.
  EXPECT_NEAR(bessel_i0(-2), 2.2795853023360673, 1e-11);
  // The ratio makes the tolerance relative, which matters because I0 grows quickly: I0(10) is
  // about 2816.
  for (double x : {0.5, 1.0, 3.0, 3.75, 5.0, 10.0})
    EXPECT_NEAR(bessel_i0_poly(x) / bessel_i0(x), 1.0, 2e-7) << x;
}

}  // namespace
