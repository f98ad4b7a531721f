#include "numlib/models/false_neighbours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "neighbour_search_series.h"
#include "numlib/status.h"
#include "recording_bridge.h"

namespace {

using test_series::henon;

std::vector<float> noise(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<float> g;
  std::vector<float> v(n);
  for (auto& e : v) e = g(gen);
  return v;
}

struct Range {
  float min, max;
};

Range range_of(const std::vector<float>& x) {
  return {*std::min_element(x.begin(), x.end()), *std::max_element(x.begin(), x.end())};
}

int run(const std::vector<float>& x, int d, int mmax, double rtol, double atol, std::vector<float>& out,
        Range range) {
  out.assign(mmax, -1.0f);
  return false_nearest_neighbours(x.data(), int(x.size()), range.min, range.max, d, mmax, rtol, atol,
                                  out.data());
}

int run(const std::vector<float>& x, int d, int mmax, double rtol, double atol, std::vector<float>& out) {
  return run(x, d, mmax, rtol, atol, out, range_of(x));
}

// The definition, searched exhaustively: nearest j (smallest index on ties),
// within 0.21 of the range from dimension 2 on.
std::vector<float> brute(const std::vector<float>& x, int d, int mmax, double rtol, double atol,
                         Range range) {
  const int n = int(x.size()), vectors = n - mmax * d;
  const double r = 0.21 * (range.max - range.min);
  double mean = 0, var = 0;
  for (int t = 0; t < vectors; ++t) mean += x[t];
  mean /= vectors;
  for (int t = 0; t < vectors; ++t) var += (x[t] - mean) * (x[t] - mean);
  const double sigma = std::sqrt(var / vectors);
  std::vector<float> out;
  for (int m = 1; m <= mmax; ++m) {
    int counted = 0, wrong = 0;
    for (int t = 0; t < vectors; ++t) {
      int best = -1;
      double bd = 1e300;
      for (int j = 0; j < vectors; ++j) {
        if (j == t) continue;
        double acc = 0;
        for (int k = 0; k < m; ++k) acc += std::pow(double(x[t + k * d]) - double(x[j + k * d]), 2);
        if (m > 1 && acc > r * r) continue;
        if (acc < bd) bd = acc, best = j;
      }
      if (best < 0) continue;
      ++counted;
      const double D = bd > 0 ? bd : 1e-30;
      const double delta = std::fabs(double(x[t + m * d]) - double(x[best + m * d]));
      wrong += (delta / std::sqrt(D) > rtol || std::sqrt(D + delta * delta) / sigma > atol);
    }
    out.push_back(counted ? float(100.0 * wrong / counted) : 0.0f);
  }
  return out;
}

std::vector<float> brute(const std::vector<float>& x, int d, int mmax, double rtol, double atol) {
  return brute(x, d, mmax, rtol, atol, range_of(x));
}

TEST(FalseNearestNeighbours, MatchesTheExhaustiveDefinition) {
  std::vector<float> x = noise(500, 3);
  x[10] = x[20] = x[400];  // equal samples: D = 1e-30 in dimension 1
  for (int d : {1, 3}) {
    std::vector<float> out;
    ASSERT_EQ(run(x, d, 4, 3.0, 2.0, out), 0);
    const std::vector<float> want = brute(x, d, 4, 3.0, 2.0);
    for (int m = 0; m < 4; ++m) EXPECT_FLOAT_EQ(out[m], want[m]) << "d " << d << " m " << m + 1;
  }
}

// A long series crowds the cells of the grid, which then shrink (and wrap
// more often); the nearest neighbours, and so the percentages, stay those of
// the exhaustive search. A noisy Henon series, so that most percentages are
// not zero.
TEST(FalseNearestNeighbours, SmallerCellsForLongSeriesKeepTheExhaustiveResult) {
  std::vector<float> x = henon(8000);
  const std::vector<float> jitter = noise(8000, 7);
  for (size_t i = 0; i < x.size(); ++i) x[i] += 0.01f * jitter[i];
  std::vector<float> out;
  ASSERT_EQ(run(x, 1, 5, 3.0, 2.0, out), 0);
  const std::vector<float> want = brute(x, 1, 5, 3.0, 2.0);
  for (int m = 0; m < 5; ++m) EXPECT_FLOAT_EQ(out[m], want[m]) << "m " << m + 1;
}

// Samples on a coarse ladder: many candidates lie at exactly the same
// distance, so the nearest is the one of the smallest index wherever the
// search meets it first. The second case passes extremes that cover only
// part of the samples (the range of the first half), so points lie beyond
// the outermost cells on both sides.
TEST(FalseNearestNeighbours, EqualDistancesAndSamplesBeyondTheRangeKeepTheExhaustiveResult) {
  std::vector<float> x = noise(3000, 8);
  for (float& v : x) v = std::round(v * 4.0f) / 4.0f;
  const std::vector<float> half(x.begin(), x.begin() + 1500);
  for (Range range : {range_of(x), Range{range_of(half).min + 0.5f, range_of(half).max - 0.5f}}) {
    for (int d : {1, 2}) {
      std::vector<float> out;
      ASSERT_EQ(run(x, d, 4, 3.0, 2.0, out, range), 0);
      const std::vector<float> want = brute(x, d, 4, 3.0, 2.0, range);
      for (int m = 0; m < 4; ++m)
        EXPECT_FLOAT_EQ(out[m], want[m]) << "range " << range.min << ".." << range.max << " d " << d
                                         << " m " << m + 1;
    }
  }
}

TEST(FalseNearestNeighbours, HenonDropsToZeroAtDimension2NoiseDoesNot) {
  std::vector<float> out;
  ASSERT_EQ(run(henon(5000), 1, 4, 10.0, 2.0, out), 0);
  EXPECT_GT(out[0], 50.0f);
  EXPECT_LT(out[1], 1.0f);
  EXPECT_LT(out[2], 1.0f);

  ASSERT_EQ(run(noise(5000, 4), 1, 4, 10.0, 2.0, out), 0);
  for (float v : out) EXPECT_GT(v, 10.0f) << ::testing::PrintToString(out);
}

TEST(FalseNearestNeighbours, ShortOrConstantSeriesFail) {
  std::vector<float> out;
  EXPECT_EQ(run(noise(9 + 4, 5), 1, 4, 10, 2, out), -1);  // N = 9
  EXPECT_EQ(run(noise(10 + 4, 5), 1, 4, 10, 2, out), 0);  // N = 10
  EXPECT_EQ(run(std::vector<float>(50, 2.0f), 1, 2, 10, 2, out), -1);
}

TEST(FalseNearestNeighbours, AbortReturnsMinus10) {
  RecordingBridge rec;
  rec.AbortAfterUpdates(2);
  std::vector<float> out;
  EXPECT_EQ(run(noise(2000, 6), 1, 3, 10, 2, out), status::kAborted);
  EXPECT_EQ(rec.begun(), std::vector<int>{6011});
  EXPECT_EQ(rec.ended(), 1);
}

}  // namespace
