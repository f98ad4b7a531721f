/*
 * Tests the largest Lyapunov exponent against maps whose exponent is known, for a whole series and
 * for windows of it, then the refusals and the abort path. Failures are checked twice over: the
 * status goes to the caller, while the text goes to the RecordingBridge that must exist during the
 * call.
 */
#include "numlib/models/lyapunov.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "neighbour_search_series.h"
#include "numlib/status.h"
#include "recording_bridge.h"

namespace {

// Iterates in double and rounds only the stored copy, so float rounding never feeds back into the
// orbit. The first 100 iterates are dropped to leave the start value behind, and n values remain.
std::vector<float> logistic4(int n) {
  std::vector<float> v;
  double x = 0.3141;
  for (int i = 0; i < n + 100; ++i) {
    x = 4.0 * x * (1.0 - x);
    if (i >= 100) v.push_back(float(x));
  }
  return v;
}

// Published values: ln 2 for the logistic map at r = 4; 0.419 for the Henon
// map (a = 1.4, b = 0.3).
TEST(LargestLyapunovExponent, LogisticAndHenon) {
  const std::vector<float> l = logistic4(2000);
  float lambda = 0;
  ASSERT_EQ(llexpo(l.data(), int(l.size()), 1, 8, 2, 1.0, &lambda), 0);
  EXPECT_NEAR(lambda, std::log(2.0), 0.05);

  const std::vector<float> h = test_series::henon(3000);
  ASSERT_EQ(llexpo(h.data(), int(h.size()), 2, 12, 2, 1.0, &lambda), 0);
  EXPECT_NEAR(lambda, 0.42, 0.03);
  // dt scales the unit: per x unit.
  float per_half = 0;
  ASSERT_EQ(llexpo(h.data(), int(h.size()), 2, 12, 2, 0.5, &per_half), 0);
  // Half the time step doubles the rate per unit: about 0.42 becomes 0.84.
  EXPECT_NEAR(per_half, 2 * lambda, 1e-5);
}

TEST(LargestLyapunovExponent, ParameterCountsAndFailures) {
  // A polynomial of order p in m variables has C(m + p, p) coefficients: C(5, 3) = 10, C(5, 2) =
  // 10, C(9, 4) = 126.
  EXPECT_EQ(lyapunov::parameter_count(2, 3), 10);
  EXPECT_EQ(lyapunov::parameter_count(3, 2), 10);
  EXPECT_EQ(lyapunov::parameter_count(5, 4), 126);
  const std::vector<float> h = test_series::henon(500);
  float lambda = 0;
  struct Case {
    int m, nnb, order;
    double dt;
    int status;
    const char* text;
  } cases[] = {
      {2, 9, 3, 1.0, -3, "Number of parameters too large in routine llexpo()!"},
      {5, 200, 4, 1.0, -3, "Number of parameters too large in routine llexpo()!"},
      {2, 12, 2, 0.0, -2, "Division by zero in routine llexpo()"},
  };
  // The first case asks for 10 parameters from 9 neighbours, one too few to determine the fit.
  for (const auto& c : cases) {
    RecordingBridge rec;
    EXPECT_EQ(llexpo(h.data(), 500, c.m, c.nnb, c.order, c.dt, &lambda), c.status);
    EXPECT_EQ(rec.errors(), c.text);
  }
  // A constant series has no neighbour at a positive distance.
  const std::vector<float> flat(100, 0.5f);
  RecordingBridge rec;
  EXPECT_EQ(llexpo(flat.data(), 100, 2, 6, 1, 1.0, &lambda), -3);
  EXPECT_EQ(rec.errors(), "Not enough neighbours found by getnb()!");
}

TEST(WindowedLyapunovExponent, EveryWindowOfAStationaryMap) {
  const std::vector<float> h = test_series::henon(3000);
  std::vector<float> out(3);
  // Three windows of 1200 samples would need 3600 side by side; in a series of 3000 they have to
  // overlap.
  ASSERT_EQ(windlyap(h.data(), 3000, 3, 1200, 2, 12, 2, 1.0, out.data()), 0);
  for (float v : out) EXPECT_NEAR(v, 0.42, 0.05);
  RecordingBridge rec;
  EXPECT_EQ(windlyap(h.data(), 3000, 1, 1200, 2, 12, 2, 1.0, out.data()), -2);
  EXPECT_EQ(rec.errors(), "Variable steps too small in routine windlyap()!");
}

TEST(LargestLyapunovExponent, AbortGivesMinus10) {
  const std::vector<float> h = test_series::henon(1000);
  float lambda = 0;
  RecordingBridge rec;
  rec.AbortAfterUpdates(3);
  EXPECT_EQ(llexpo(h.data(), 1000, 2, 12, 2, 1.0, &lambda), status::kAborted);
  EXPECT_EQ(rec.begun(), std::vector<int>{6003});
  // An aborted run still has to close its progress display, and only once.
  EXPECT_EQ(rec.ended(), 1);
}

}  // namespace
