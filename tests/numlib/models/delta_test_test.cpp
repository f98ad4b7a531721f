/*
 * Checks the delta test on synthetic signals where one input drives the reference and the rest are
 * noise. A helper stacks the signals as rows, reference in row 0, and exposes them as the pointer
 * table the calls take. Rankings are judged by loose margins between indices, failures by return
 * code and by the text and progress calls a RecordingBridge collects while in scope.
 */
#include "numlib/models/delta_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "neighbour_search_series.h"
#include "numlib/status.h"
#include "recording_bridge.h"

namespace {

// ptr points into the buffers of data, so changing values in place is fine, but resizing a row or
// copying the struct leaves ptr tied to the old buffers.
struct Signals {
  std::vector<std::vector<float>> data;
  std::vector<const float*> ptr;
  explicit Signals(std::vector<std::vector<float>> d) : data(std::move(d)) {
    for (auto& s : data) ptr.push_back(s.data());
  }
  int S() const { return int(data.size()); }
  int N() const { return int(data[0].size()); }
};

// Reference = a smooth function of the second input; the other inputs are
// independent noise.
Signals smooth_of_second(int n) {
  std::vector<float> a = test_series::uniform_noise(n, 21), b = test_series::uniform_noise(n, 22),
                     c = test_series::uniform_noise(n, 23), y(n);
  for (int i = 0; i < n; ++i) y[i] = float(std::sin(3.0 * b[i]) + 0.5 * b[i] * b[i]);
  return Signals({y, a, b, c});
}

TEST(DeltaTest, Bins) {
  const struct {
    double x;
    // The expected bins are half a unit of ln(x) wide, counted up from -6 with the upper edge
    // included: -5.5 gives (−5.5 + 6) / 0.5 = 1, and 2.6 gives 17.2, rounded up to 18. Both ends
    // clamp, which also covers x = 0.
    int bin;
  } cases[] = {{0.0, 0}, {std::exp(-7.0), 0}, {std::exp(-6.0), 0}, {std::exp(-5.9), 1}, {std::exp(-5.5), 1},
               {std::exp(2.5), 17}, {std::exp(2.6), 18}, {1e30, 18}};
  for (const auto& c : cases) EXPECT_EQ(delta_bin(c.x), c.bin) << c.x;
}

TEST(DeltaTest, StandardOrderRanksTheExplainingInputHighest) {
  RecordingBridge rec;
  Signals s = smooth_of_second(800);
  // The -9 prefill makes an unwritten index[0] fail the non-negative check below.
  std::vector<float> index(4, -9.0f);
  ASSERT_EQ(delta_test_standard(s.ptr.data(), s.S(), s.N(), index.data()), 0);
  EXPECT_GT(index[2], 0.5f);
  EXPECT_GT(index[2], 2 * index[1]);
  EXPECT_GT(index[2], 2 * index[3]);
  EXPECT_GE(index[0], 0.0f);
}

TEST(DeltaTest, GreedyAndThresholdPlaceTheExplainingInputFirst) {
  RecordingBridge rec;
  Signals s = smooth_of_second(600);
  std::vector<float> index(4);
  std::vector<int32_t> order(4);
  ASSERT_EQ(delta_test_greedy(10, s.ptr.data(), s.S(), s.N(), index.data(), order.data()), 0);
  // Order entries count the reference as 1, so row 2 is reported as 3.
  EXPECT_EQ(order[1], 3);  // the caller's third signal
  EXPECT_EQ(std::set<int32_t>(order.begin() + 1, order.end()), (std::set<int32_t>{2, 3, 4}));
  EXPECT_GT(index[1], 0.5f);
}

TEST(DeltaTest, ThresholdAcceptingKeepsTheExplainingInput) {
  RecordingBridge rec;
  Signals s = smooth_of_second(250);
  std::vector<float> index(4);
  std::vector<int32_t> order(4, 0);
  ASSERT_EQ(delta_test_threshold(10, s.ptr.data(), s.S(), s.N(), index.data(), order.data()), 0);
  // The accepted set holds the explaining input (which set is accepted
  // beyond that depends on the random draws).
  EXPECT_NE(std::find(order.begin() + 1, order.end(), 3), order.end()) << ::testing::PrintToString(order);
}

TEST(DeltaTest, ConstantInputAndAbort) {
  Signals s = smooth_of_second(200);
  std::fill(s.data[3].begin(), s.data[3].end(), 1.0f);
  std::vector<float> index(4);
  {
    RecordingBridge rec;
    EXPECT_EQ(delta_test_standard(s.ptr.data(), s.S(), s.N(), index.data()), -2);
    EXPECT_EQ(rec.errors(), "Variance of one time series is zero, Delta test not possible");
  }
  // Row 3 of s is still constant and would give -2 before an abort could show.
  Signals fresh = smooth_of_second(200);
  RecordingBridge rec;
  rec.AbortAfterUpdates(2);
  EXPECT_EQ(delta_test_standard(fresh.ptr.data(), fresh.S(), fresh.N(), index.data()), -1);
  EXPECT_EQ(rec.errors(), "User-aborted Delta test.");
  EXPECT_EQ(rec.begun(), std::vector<int>{6015});
  // The progress display must be closed on the abort path too.
  EXPECT_EQ(rec.ended(), 1);
}

// An input identical to the reference: from the first eps bin holding a tenth
// of all pairs, the conditional probability is 1, so the input explains all.
TEST(DeltaTest, IdenticalInputExplainsEverything) {
  RecordingBridge rec;
  std::vector<float> y = test_series::henon(400);
  Signals s({y, y});
  std::vector<float> index(2);
  ASSERT_EQ(delta_test_standard(s.ptr.data(), 2, 400, index.data()), 0);
  EXPECT_GT(index[1], 0.9f);
}

}  // namespace
