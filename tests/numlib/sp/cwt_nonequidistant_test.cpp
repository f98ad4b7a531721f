/*
 * Tests the wavelet transform of unevenly spaced samples and the indicators computed from its
 * coefficient grid. The transform tests feed curves whose integrals have closed forms, x^2 and x,
 * and compare the points whose wavelet support lies inside the data. Grid supplies the row
 * pointers that the routines take and is filled with -99, so that a refused call can be shown to
 * have written nothing. The indicator tests put small hand-made values into the same structure.
 */
#include "numlib/sp/cwt_nonequidistant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "recording_bridge.h"

namespace {

const double kSqrt2Pi = std::sqrt(2 * 3.14159265358979323846);

// One contiguous block with a pointer to the start of each row. The pointers refer to this
// object's own data, so a copied Grid would still address the original's block.
struct Grid {
  Grid(int r, int c) : data(static_cast<size_t>(r) * c, -99.0f), ptrs(r) {
    for (int i = 0; i < r; ++i) ptrs[i] = data.data() + static_cast<size_t>(i) * c;
  }
  std::vector<float> data;
  std::vector<float*> ptrs;
};

// Uneven abscissae from -span to span with y = x^2.
void quadratic(int n, double span, std::vector<float>& x, std::vector<float>& y) {
  x.resize(n);
  y.resize(n);
  for (int i = 0; i < n; ++i) {
    // u runs from -1 to 1 and needs n of at least 2, as n - 1 is the divisor.
    const double u = -1 + 2.0 * i / (n - 1);
    // The slope in u is span * (1 + 0.15 cos 3u), at least 0.85 span, so the abscissae increase
    // strictly although their spacing varies. The ends fall slightly outside: about +-100.7 for
    // span 100.
    x[i] = static_cast<float>(span * (u + 0.15 * std::sin(3.0 * u) / 3.0));
    y[i] = x[i] * x[i];
  }
}

// For y = x^2 the Mexican hat gives sqrt(s) s^2 int u^2 psi = -2 sqrt(2 pi) s^2.5
// away from the ends, on the scales min + (i + 1) step.
TEST(FullCwt, MexicanHatOfAQuadraticOnTheScaleGrid) {
  std::vector<float> x, y;
  quadratic(801, 100, x, y);
  Grid g(9, 4);
  // The scale step is (10 - 1) / 9 = 1, which gives the scales 2 to 10.
  ASSERT_EQ(full_cwt(x.data(), y.data(), 801, 4, 1, 1.0, 10.0, 9, 4, g.ptrs.data()), 0);
  // times -100, -50, 0, 50: only t = 0 (j = 2) and, for small s, t = +-50 lie inside.
  for (int i = 0; i < 9; ++i) {
    const double s = i + 2;
    EXPECT_NEAR(g.ptrs[i][2], -2 * kSqrt2Pi * std::pow(s, 2.5), 2e-3 * std::pow(s, 2.5)) << s;
    EXPECT_EQ(g.ptrs[i][0], 0.0f);
    // The support reaches 5s to either side, and a value is zero once it leaves the data. At s =
    // 10 it starts near -100, still above x[0] of about -100.7, so column 1 is filled on each
    // scale here.
    EXPECT_EQ(g.ptrs[i][1] == 0.0f, -50 - 5 * s < x[0]) << s;
  }
}

TEST(FullCwt, HaarRowsAreScaledBySqrtOfSOverLn4) {
  std::vector<float> x(201), y(201);
  for (int i = 0; i < 201; ++i) x[i] = y[i] = static_cast<float>(i - 100);
  Grid g(2, 2);
  ASSERT_EQ(full_cwt(x.data(), y.data(), 201, 0, 0, 0.0, 4.0, 2, 2, g.ptrs.data()), 0);
  // int sign(u) (s u) du over [-5, 5] = 25 s; the time t = 0 is the second one.
  for (int i = 0; i < 2; ++i) {
    const double s = 2.0 * (i + 1);
    // For s = 2: sqrt(2 / 1.386) * 50, about 60.06.
    EXPECT_NEAR(g.ptrs[i][1], std::sqrt(s / std::log(4.0)) * 25 * s, 1e-3 * s) << s;
  }
}

TEST(FullCwt, LongSignalsKeepTheirLength) {
  // 40001 points exceed 32767, the largest 16-bit signed value, so a count kept in such a type
  // would fail here.
  std::vector<float> x, y;
  quadratic(40001, 1000, x, y);
  Grid g(1, 2);
  ASSERT_EQ(full_cwt(x.data(), y.data(), 40001, 4, 1, 0.0, 3.0, 1, 2, g.ptrs.data()), 0);
  EXPECT_NEAR(g.ptrs[0][1], -2 * kSqrt2Pi * std::pow(3.0, 2.5), 2e-3 * std::pow(3.0, 2.5));
}

TEST(FullCwt, RefusesBadInput) {
  std::vector<float> x{0, 1, 3, 2, 4}, y(5, 1.0f);
  Grid g(2, 2);
  const struct { std::vector<float> x; int scales, times; double smin; int status; const char* msg; } cases[] = {
      {x, 2, 2, 0.5, -5, "The x values must increase strictly!\n"},
      // An infinite end would make the time step infinite (every value 0).
      {{0, 1, 2, 3, std::numeric_limits<float>::infinity()}, 2, 2, 0.5, -5, "The x values must increase strictly!\n"},
      {{-std::numeric_limits<float>::infinity(), 1, 2, 3, 4}, 2, 2, 0.5, -5, "The x values must increase strictly!\n"},
      {{0, 1, 2, 3, 4}, 0, 2, 0.5, -5, "I/O error"},
      {{0, 1, 2, 3, 4}, 2, 0, 0.5, -5, "I/O error"},
      {{0, 1, 2, 3, 4}, 2, 2, -5.0, -33, "Math argument out of domain of function"},
  };
  for (const auto& c : cases) {
    RecordingBridge rec;
    EXPECT_EQ(full_cwt(c.x.data(), y.data(), 5, 4, 1, c.smin, 1.0, c.scales, c.times, g.ptrs.data()),
              c.status);
    EXPECT_EQ(rec.errors(), c.msg);
  }
  // The grid must still hold its filler after all the refusals.
  for (float v : g.data) EXPECT_EQ(v, -99.0f);
}

TEST(Indicators, EnergyEntropyMaximum) {
  Grid g(2, 3);
  const float vals[] = {1, -1, 1, 2, 0, -4};
  for (int i = 0; i < 6; ++i) g.data[i] = vals[i];
  float out[3];
  // A nonzero fourth argument gives one result per row: 0.5 * (1 + 1 + 1) = 1.5 and 0.5 * (4 + 0 +
  // 16) = 10. Zero gives one per column.
  indicator_energy(g.ptrs.data(), 2, 3, 1, 0.5, out);
  EXPECT_FLOAT_EQ(out[0], 1.5f);
  EXPECT_FLOAT_EQ(out[1], 10.0f);
  // The shares are |v| over the row's sum of |v|: 1/3 each in row 0, then 1/3, 0 and 2/3 in row 1.
  // The zero share must add 0, not NaN.
  indicator_entropy(g.ptrs.data(), 2, 3, 7, 2.0, out);
  EXPECT_FLOAT_EQ(out[0], static_cast<float>(2 * std::log(3.0)));
  EXPECT_FLOAT_EQ(out[1], static_cast<float>(-2 * (std::log(1 / 3.0) / 3 + 2 * std::log(2 / 3.0) / 3)));
  indicator_maximum(g.ptrs.data(), 2, 3, 0, out);
  EXPECT_EQ(out[0], 2.0f);
  EXPECT_EQ(out[1], 1.0f);
  EXPECT_EQ(out[2], 4.0f);
  indicator_energy(g.ptrs.data(), 2, 3, 0, 1.0, out);
  EXPECT_FLOAT_EQ(out[2], 17.0f);
}

TEST(Indicators, HistogramEntropy) {
  std::vector<float> x(99), y(99, 1.0f);
  for (int i = 0; i < 99; ++i) x[i] = static_cast<float>(i);
  float out = -1;
  RecordingBridge rec;
  EXPECT_EQ(histogram_entropy(x.data(), y.data(), 99, &out), -5);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(rec.errors(), "I/O error");
  // A flat curve fills the 98 bins evenly: entropy D ln 98.
  const int m = 98 * 20 + 1;
  x.resize(m);
  y.assign(m, 1.0f);
  // The gaps alternate between 0.075 and 0.025, so the points are uneven but still increase. They
  // run from 0 to 98, which makes D about 1 and the entropy about ln 98 = 4.585.
  for (int i = 0; i < m; ++i) x[i] = static_cast<float>(i * 0.05 + 0.025 * (i % 2));
  ASSERT_EQ(histogram_entropy(x.data(), y.data(), m, &out), 0);
  const double D = (x[m - 1] - x[0]) / 98.0;
  EXPECT_NEAR(out, D * std::log(98.0), 0.02 * D * std::log(98.0));
}

}  // namespace
