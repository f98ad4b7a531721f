/*
 * Checks a Lyapunov spectrum estimator at two levels: the numbers it returns for a Henon series,
 * and the reporting call that turns them into message lines, status codes and progress events. A
 * RecordingBridge has to be alive during a call whose texts or progress ids are read back, and a
 * fresh one per case keeps earlier texts out of the comparison.
 */
#include "numlib/models/lyapunov_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "neighbour_search_series.h"
#include "numlib/status.h"
#include "recording_bridge.h"

namespace {

// The Henon map's exponents (0.419, -1.623) sum to ln b = ln 0.3, and its
// Kaplan-Yorke dimension is 1 + 0.419/1.623 = 1.26.
TEST(LyapunovSpectrum, HenonSumAndKaplanYorke) {
  RecordingBridge rec;
  const std::vector<float> h = test_series::henon(3000);
  double e[2], ky = 0;
  ASSERT_EQ(lyapunov_spectrum(h.data(), 3000, 2, 12, 2, 1.0, e, &ky), 0);
  EXPECT_NEAR(e[0] + e[1], std::log(0.3), 0.05);
  EXPECT_NEAR(e[0], 0.42, 0.03);
  EXPECT_NEAR(ky, 1.26, 0.03);
}

TEST(LyapunovSpectrum, KaplanYorkeUsesDecreasingOrder) {
  const double unsorted[] = {-1.6, 0.4};
  // Sorted to 0.4, -1.6, the running sum turns negative at the second exponent, so the dimension
  // is 1 + 0.4/1.6 = 1.25.
  EXPECT_NEAR(kaplan_yorke(unsorted, 2), 1.25, 1e-12);
  const double stable[] = {0.1, 0.0, -0.05};
  // The running sums 0.1, 0.1, 0.05 stay positive, so there is no crossing to interpolate and the
  // expected result is 0, not 3.
  EXPECT_EQ(kaplan_yorke(stable, 3), 0.0);
  const double all_negative[] = {-0.5, -1.0};
  EXPECT_EQ(kaplan_yorke(all_negative, 2), 0.0);
}

TEST(LyapunovSpectrum, MessageWindowTextsAndFailures) {
  const std::vector<float> h = test_series::henon(600);
  {
    RecordingBridge rec;
    ASSERT_EQ(lyapunov_exponents(h.data(), 600, 2, 12, 2, 1.0), 0);
    const auto lines = rec.texts(MessageKind::Message);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Lyapunov exponents:\n");
    // rfind with position 0 is a prefix test: the figures after the label stay unchecked.
    EXPECT_EQ(lines[3].rfind("Sum of lyapunov exponents: ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("Kaplan-Yorke dimension: ", 0), 0u);
    EXPECT_EQ(rec.begun(), std::vector<int>{6017});
    EXPECT_FALSE(rec.reports().empty());
  }
  struct Case {
    int m, k, p;
    double dx;
    int status;
    const char* text;
  } cases[] = {
      {1, 1, 1, 1.0, -3, "lyapunov_exponents(): too many parameters!"},
      {5, 500, 3, 1.0, -3, "lyapunov_exponents(): too many parameters!"},
      {2, 12, 2, 0.0, -2, "lyapunov_exponents(): Division by zero."},
  };
  for (const auto& c : cases) {
    RecordingBridge rec;
    EXPECT_EQ(lyapunov_exponents(h.data(), 600, c.m, c.k, c.p, c.dx), c.status);
    EXPECT_EQ(rec.errors(), c.text);
  }
  // Too short for any reference point: zeros, sum 0, dimension 0.
  RecordingBridge rec;
  ASSERT_EQ(lyapunov_exponents(h.data(), 3, 2, 12, 2, 1.0), 0);
  EXPECT_EQ(rec.messages(), "Lyapunov exponents:\n0\n0\nSum of lyapunov exponents: 0\nKaplan-Yorke dimension: 0\n");
}

TEST(LyapunovSpectrum, AbortGivesMinus10) {
  const std::vector<float> h = test_series::henon(2000);
  RecordingBridge rec;
  rec.AbortAfterUpdates(2);
  EXPECT_EQ(lyapunov_exponents(h.data(), 2000, 2, 12, 2, 1.0), status::kAborted);
  // The progress display has to be closed exactly once even when the run is cut short.
  EXPECT_EQ(rec.ended(), 1);
}

}  // namespace
