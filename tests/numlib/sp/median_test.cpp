/*
 * Checks the filter, median, selection and sorting routines against answers found by plain
 * sorting. Signals come from a seeded generator, either continuous or with few distinct values, so
 * ties are exercised as well. The filter is compared with a brute-force version, while the
 * selection and partition tests work on copies or throwaway arrays because those routines reorder
 * their input. Rejected window lengths are checked by return code and by the error text a
 * recording bridge collects.
 */
#include "numlib/sp/median.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "recording_bridge.h"

namespace {

// The median of each shrinking window, by sorting a copy.
std::vector<float> brute_median_filter(const std::vector<float>& x, int L) {
  const int n = static_cast<int>(x.size());
  std::vector<float> y(n);
  for (int i = 0; i < n; ++i) {
    // The half-width shrinks near the ends so the window stays centred: with n = 6 and L = 2, i =
    // 1 gives w = 1 and samples 0 to 2, and i = 0 gives w = 0, which keeps the sample. The size
    // 2w+1 is odd, so win[w] is the exact middle.
    const int w = std::min({i, n - 1 - i, L});
    std::vector<float> win(x.begin() + i - w, x.begin() + i + w + 1);
    std::sort(win.begin(), win.end());
    y[i] = win[w];
  }
  return y;
}

std::vector<float> random_signal(int n, int levels, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<float> x(n);
  // A positive levels gives whole numbers from 0 to levels-1, hence many ties; 0 gives normal
  // deviates.
  for (auto& v : x) v = levels > 0 ? static_cast<float>(gen() % levels) : std::normal_distribution<float>()(gen);
  return x;
}

TEST(MedianFilter, EqualsTheMedianOfEveryWindow) {
  // Continuous values and heavily tied ones, short and long windows.
  for (int levels : {0, 3}) {
    for (int L : {1, 2, 7, 50}) {
      for (int n : {2 * L + 2, 2 * L + 3, 301}) {
        const auto x = random_signal(n, levels, 100 * L + n);
        std::vector<float> y(n);
        ASSERT_EQ(medianfilter(x.data(), n, L, y.data()), 0);
        // Exact float comparison holds because the median of an odd window is one of its samples,
        // with no arithmetic.
        EXPECT_EQ(y, brute_median_filter(x, L)) << "L " << L << " n " << n << " levels " << levels;
      }
    }
  }
}

TEST(MedianFilter, ZeroHalfWidthCopiesAndEndsAreKept) {
  const std::vector<float> x = {3, -1, 4, 1, -5, 9};
  std::vector<float> y(6);
  ASSERT_EQ(medianfilter(x.data(), 6, 0, y.data()), 0);
  EXPECT_EQ(y, x);
  // An outlier narrower than L+1 samples goes; the first and last samples stay.
  std::vector<float> s(40, 1.0f);
  s[0] = 7;
  // With L = 2 the window around sample 20 holds two 100s among five values, so the median is
  // still 1.
  s[20] = s[21] = 100;
  s[39] = -7;
  std::vector<float> out(40);
  ASSERT_EQ(medianfilter(s.data(), 40, 2, out.data()), 0);
  EXPECT_EQ(out[0], 7.0f);
  EXPECT_EQ(out[39], -7.0f);
  for (int i = 1; i < 39; ++i) EXPECT_EQ(out[i], 1.0f) << i;
}

TEST(MedianFilter, WindowMustBeShorterThanTheSignal) {
  std::vector<float> x(7, 1.0f), y(7);
  {
    RecordingBridge bridge;
    EXPECT_EQ(medianfilter(x.data(), 7, 3, y.data()), -3);
    EXPECT_EQ(bridge.errors(), "Window length too large!\n");
  }
  EXPECT_EQ(medianfilter(x.data(), 7, 2, y.data()), 0);  // n = 2L+3 works
  std::vector<float> x8(8, 1.0f), y8(8);
  EXPECT_EQ(medianfilter(x8.data(), 8, 3, y8.data()), 0);  // n = 2L+2 works
  RecordingBridge bridge;
  EXPECT_EQ(medianfilter(x.data(), 7, -1, y.data()), -3);
  // Twice this half-width does not fit in an int, yet the call must end in the same message as a
  // slightly too long window.
  EXPECT_EQ(medianfilter(x.data(), 7, 2000000000, y.data()), -3);
  EXPECT_EQ(bridge.errors(), "Invalid window length for median filter!\nWindow length too large!\n");
}

TEST(Median, OddEvenAndUnchangedInput) {
  const std::vector<float> even = {4, 1, 3, 2}, odd = {5, 1, 3};
  EXPECT_EQ(median(even.data(), 4), 2.5);
  EXPECT_EQ(median(odd.data(), 3), 3.0);
  EXPECT_EQ(even, (std::vector<float>{4, 1, 3, 2}));
  const auto x = random_signal(1001, 0, 5);
  auto sorted = x;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(median(x.data(), 1001), sorted[500]);
  auto first = std::vector<float>(x.begin(), x.begin() + 1000);
  std::sort(first.begin(), first.end());
  // The cast makes the sum a double, so the mean is not rounded to float before the exact
  // comparison.
  EXPECT_EQ(median(x.data(), 1000), (static_cast<double>(first[499]) + first[500]) / 2);
}

TEST(SelectElement, EveryRankOfTiedAndDistinctData) {
  for (int levels : {0, 2, 10}) {
    for (int n : {1, 5, 8, 9, 64, 333}) {
      const auto x = random_signal(n, levels, 7 * n + levels);
      auto sorted = x;
      std::sort(sorted.begin(), sorted.end());
      for (int k = 0; k < n; ++k) {
        // Each rank starts from a fresh copy, since the previous selection left its array
        // reordered.
        auto a = x;
        ASSERT_EQ(select_element(a.data(), n, k), sorted[k]) << n << " " << k;
        std::sort(a.begin(), a.end());
        ASSERT_EQ(a, sorted);  // only reordered
      }
    }
  }
  // Up to 8 elements the whole array is sorted.
  std::vector<float> small = {5, 3, 8, 1, 9, 2, 7, 4};
  select_element(small.data(), 8, 0);
  EXPECT_TRUE(std::is_sorted(small.begin(), small.end()));
}

TEST(SelectPartition, PartsAroundThePivot) {
  for (unsigned seed = 1; seed < 30; ++seed) {
    auto a = random_signal(50, seed % 2 ? 4 : 0, seed);
    int j, i;
    select_partition(a.data(), 5, 44, j, i);
    // The run equal to the pivot is j+1 to i-1. It must not be empty, or a[j + 1] below would not
    // be the pivot.
    ASSERT_LT(j + 1, i);
    const float v = a[j + 1];
    for (int t = 5; t <= j; ++t) EXPECT_LT(a[t], v);
    for (int t = j + 1; t < i; ++t) EXPECT_EQ(a[t], v);
    for (int t = i; t <= 44; ++t) EXPECT_GT(a[t], v);
  }
}

TEST(InsertionSort, SortsARangeAndKeepsEqualElementsInOrder) {
  std::vector<float> a = {9, 0.0f, 3, -0.0f, 1, 9};
  // Both bounds are inclusive; the 9s at 0 and 5 lie just outside and must not move. The two zeros
  // compare equal, so only their sign bits show which came first.
  insertion_sort(a.data(), 1, 4);
  EXPECT_EQ(a[0], 9.0f);
  EXPECT_EQ(a[5], 9.0f);
  EXPECT_EQ(a[1], 0.0f);
  EXPECT_FALSE(std::signbit(a[1]));  // +0 came first and stays first
  EXPECT_TRUE(std::signbit(a[2]));
  EXPECT_EQ(a[3], 1.0f);
  EXPECT_EQ(a[4], 3.0f);
}

}  // namespace
