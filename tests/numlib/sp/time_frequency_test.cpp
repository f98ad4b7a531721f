#include "numlib/sp/time_frequency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

struct Grid {
  std::vector<std::vector<float>> rows;
  std::vector<float*> pointers;
  Grid(int nf, int T) : rows(nf, std::vector<float>(T, -1.0f)) {
    for (auto& r : rows) pointers.push_back(r.data());
  }
  int strongest_row(int t) const {
    int best = 0;
    for (size_t r = 1; r < rows.size(); ++r)
      if (rows[r][t] > rows[best][t]) best = static_cast<int>(r);
    return best;
  }
};

// A linear chirp has its ridge on its instantaneous frequency f0 + a t.
TEST(TimeFrequency, ChirpRidgeFollowsTheInstantaneousFrequency) {
  const int n = 4000, nf = 41, step = 10;
  const double f_start = 0.05, rate = 0.3 / n;
  std::vector<float> x(n);
  for (int j = 0; j < n; ++j) x[j] = static_cast<float>(std::cos(2 * kPi * (f_start * j + 0.5 * rate * j * j)));
  const double f_lo = 0.02, f_hi = 0.4;
  for (unsigned fixed : {0u, 1u}) {
    const int T = (n - 1) / step + 1;
    Grid g(nf, T);
    ASSERT_EQ(tfd(x.data(), n, f_lo, f_hi, nf, step, fixed ? 40 : 8, fixed, g.pointers.data()), 0);
    const double f0 = std::max(f_lo, 2.0 / n), df = (f_hi - f0) / (nf - 1);
    for (int t = 40; t < T - 40; t += 7) {
      const double inst = f_start + rate * t * step;
      EXPECT_NEAR(f0 + g.strongest_row(t) * df, inst, 1.01 * df) << "fixed=" << fixed << " t=" << t;
    }
    for (const auto& r : g.rows)
      for (float v : r) ASSERT_TRUE(std::isfinite(v) && v >= 0);
  }
}

TEST(TimeFrequency, SinusoidPeaksInItsRowAndNyquistStaysFinite) {
  const int n = 1000;
  std::vector<float> x(n);
  for (int j = 0; j < n; ++j) x[j] = static_cast<float>(std::sin(2 * kPi * 0.2 * j));
  Grid g(5, n);
  // Rows at 0.1, 0.2, 0.3, 0.4, 0.5 (the top row at half the sampling rate).
  ASSERT_EQ(tfd(x.data(), n, 0.1, 0.5, 5, 1, 0, 0, g.pointers.data()), 0);
  EXPECT_EQ(g.strongest_row(500), 1);
  EXPECT_NEAR(g.rows[1][500], 1.0, 0.05);  // unit amplitude gives unit energy
  for (float v : g.rows[4]) ASSERT_LT(v, 1.0f);
}

TEST(TimeFrequency, EdgeCases) {
  std::vector<float> x(100, 1.0f);
  Grid g(3, 100);
  EXPECT_EQ(tfd(x.data(), 3, 0.1, 0.4, 3, 1, 5, 0, g.pointers.data()), -1);
  // Width 0 behaves as width 5.
  Grid a(3, 100), b(3, 100);
  ASSERT_EQ(tfd(x.data(), 100, 0.1, 0.4, 3, 1, 0, 0, a.pointers.data()), 0);
  ASSERT_EQ(tfd(x.data(), 100, 0.1, 0.4, 3, 1, 5, 0, b.pointers.data()), 0);
  EXPECT_EQ(a.rows, b.rows);
  // Fixed mode uses at least 16 samples of half-length: widths 2 and 16 agree.
  ASSERT_EQ(tfd(x.data(), 100, 0.1, 0.4, 3, 1, 2, 1, a.pointers.data()), 0);
  ASSERT_EQ(tfd(x.data(), 100, 0.1, 0.4, 3, 1, 16, 1, b.pointers.data()), 0);
  EXPECT_EQ(a.rows, b.rows);
  // No column whose window fits (half-length 4 at most, columns every 8), and
  // invalid parameters.
  std::vector<float> shortx(12, 1.0f);
  Grid s(2, 12);
  EXPECT_EQ(tfd(shortx.data(), 12, 0.1, 0.4, 2, 8, 40, 1, s.pointers.data()), -3);
  EXPECT_EQ(tfd(x.data(), 100, 0.1, 0.7, 3, 1, 5, 0, g.pointers.data()), -3);
  EXPECT_EQ(tfd(x.data(), 100, 0.1, 0.4, 3, 0, 5, 0, g.pointers.data()), -3);
}

}  // namespace
