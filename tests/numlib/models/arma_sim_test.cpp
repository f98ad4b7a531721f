/*
 * Runs armasim on short coefficient texts and compares the output with the same recursions written
 * out in the test. Comparison is exact, so the loops here must round to float at the same steps as
 * the routine. Other tests cover the reading of coefficient lists and the refusals with their
 * status and message.
 */
#include "numlib/models/arma_sim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "recording_bridge.h"

namespace {

std::vector<float> noise(int n) {
  std::vector<float> e(n);
  for (int i = 0; i < n; ++i) e[i] = static_cast<float>(std::sin(1.7 * i) + 0.3 * std::cos(0.4 * i * i));
  return e;
}

TEST(ArmaSim, ArEqualsItsDifferenceEquation) {
  const int n = 50;
  std::vector<float> e = noise(n), y(n);
  ASSERT_EQ(armasim(e.data(), n, nullptr, 0, 1, 2, "0.5, -0.3", -1, nullptr, -1, nullptr, "0.25",
                    y.data(), n),
            0);
  std::vector<float> want(n);
  for (int t = 0; t < n; ++t) {
    float s = 0;
    // The sum is cut back to float after each term; merging terms or changing their order could
    // alter the last bits and break the equality.
    if (t >= 1) s = static_cast<float>(s + 0.5 * want[t - 1]);
    if (t >= 2) s = static_cast<float>(s + -0.3 * want[t - 2]);
    s = s + e[t];
    // The constant is part of want[t], so it feeds back into later steps.
    want[t] = static_cast<float>(s + 0.25);
  }
  EXPECT_EQ(y, want);
  EXPECT_EQ(y[0], static_cast<float>(e[0] + 0.25));
}

TEST(ArmaSim, ArmaAndArmaxRecursions) {
  const int n = 100;
  std::vector<float> e = noise(n), u(80), y(80), want(80);
  for (int i = 0; i < 80; ++i) u[i] = static_cast<float>(i % 7);
  // The first list starts at lag 1 and holds p values. The other two start at lag 0 and hold one
  // more than their order: "1; 0.5" weights e[t] and e[t - 1], "2,-1" weights u[t] and u[t - 1].
  ASSERT_EQ(armasim(e.data(), n, u.data(), 80, 3, 1, "0.4", 1, "1; 0.5", 1, "2,-1", "0", y.data(), 80),
            0);
  for (int t = 0; t < 80; ++t) {
    double s = 0;
    if (t >= 1) s = static_cast<float>(s + 0.4 * want[t - 1]);
    s = static_cast<float>(s + e[t]);
    if (t >= 1) s = static_cast<float>(s + 0.5 * e[t - 1]);
    s = static_cast<float>(s + 2 * u[t]);
    if (t >= 1) s = static_cast<float>(s - u[t - 1]);
    want[t] = static_cast<float>(s);
  }
  EXPECT_EQ(y, want);
  // ARMA with q = 0 and b_0 = 1 is the AR process.
  std::vector<float> ar(n), arma(n);
  ASSERT_EQ(armasim(e.data(), n, nullptr, 0, 1, 1, "0.7", -1, nullptr, -1, nullptr, "1", ar.data(), n), 0);
  ASSERT_EQ(armasim(e.data(), n, nullptr, 0, 2, 1, "0.7", 0, "1", -1, nullptr, "1", arma.data(), n), 0);
  EXPECT_EQ(ar, arma);
}

TEST(ArmaSim, CoefficientTexts) {
  // pos carries the reading position from call to call.
  int32_t pos = 0;
  const char* mixed = " 0.5; -2e-1 ,3";
  EXPECT_EQ(next_coefficient(mixed, &pos), 0.5);
  EXPECT_EQ(next_coefficient(mixed, &pos), -0.2);
  EXPECT_EQ(next_coefficient(mixed, &pos), 3.0);
  EXPECT_EQ(next_coefficient(mixed, &pos), kMissingCoefficient);
  double a[4] = {}, b[2] = {}, c[2] = {}, g = 0;
  // The surplus 3 and 4 cause no refusal, and a is filled from a[1] on.
  EXPECT_EQ(GetCoefficients(1, 2, "1,2,3,4", -1, nullptr, -1, nullptr, "7", a, b, c, &g), 0);
  EXPECT_EQ(a[1], 1);
  EXPECT_EQ(a[2], 2);
  EXPECT_EQ(g, 7);
  // Order 2 needs two numbers: a blank alone does not separate them, and a trailing comma leaves
  // the second missing.
  const struct { const char* a_list; const char* g; } refused[] = {
      {"0.5 0.3", "0"}, {"0.5", ""}, {"x", "0"}, {"0.5,", "0"}};
  for (const auto& r : refused) {
    RecordingBridge rec;
    std::vector<float> e = noise(10), y(10);
    EXPECT_EQ(armasim(e.data(), 10, nullptr, 0, 1, 2, r.a_list, -1, nullptr, -1, nullptr, r.g, y.data(), 10), -3)
        << r.a_list;
    EXPECT_EQ(rec.errors(), "Coefficient is not a number!A problem occured in GetCoefficients()!");
  }
}

TEST(ArmaSim, Failures) {
  std::vector<float> e(1000, 1.0f), y(1000);
  // With a = 10 and unit input the output runs 1, 11, 111 and so on, until y[39], about 1.1e39,
  // exceeds the float limit of 3.4e38.
  const struct { int16_t model; int nu; const char* a; const char* msg; int status; } cases[] = {
      {4, 0, "0.5", "Invalid model number in armasim()!", -3},
      {3, 0, "0.5", "Size of data is too small in armasim()!", -3},
      {1, 0, "10", "Result is infinite or not-a-number in armasim()!", -3},
  };
  for (const auto& c : cases) {
    RecordingBridge rec;
    EXPECT_EQ(armasim(e.data(), 1000, e.data(), c.nu, c.model, 1, c.a, 0, "1", 0, "1", "0", y.data(),
                      c.model == 3 ? 0 : 1000),
              c.status);
    EXPECT_EQ(rec.errors(), c.msg);
  }
}

}  // namespace
