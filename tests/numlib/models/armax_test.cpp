/*
 * Tests the fit of an autoregressive model with two measured inputs. A simulated response is built
 * from known coefficients, fitted, and the estimates are read back out of the printed text, since
 * the call itself returns only a status and the residues. Further tests cover a summed response, a
 * table of refused arguments and singular equations.
 */
#include "numlib/models/armax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "numlib/sp/noise.h"
#include "recording_bridge.h"

namespace {

struct Series {
  std::vector<float> x, u, w;
};

// x_t = 0.6 x_{t-1} - 0.2 x_{t-2} + 1.5 w_t - 0.5 w_{t-1} + 0.8 u_t + 0.3 u_{t-1} + e_t
Series simulate(int n, double level = 0) {
  seed_random(9);
  Series s{std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
  std::vector<double> x(n, 0.0);
  for (int t = 0; t < n; ++t) {
    s.u[t] = static_cast<float>(gauss_random(0, 1));
    s.w[t] = static_cast<float>(gauss_random(0, 1));
  }
  // Starts at 2 because two lags are needed, leaving x[0] and x[1] at zero. The stored float
  // inputs are used, so the fit sees exactly the values that drove the response.
  for (int t = 2; t < n; ++t)
    x[t] = 0.6 * x[t - 1] - 0.2 * x[t - 2] + 1.5 * s.w[t] - 0.5 * s.w[t - 1] + 0.8 * s.u[t] +
           0.3 * s.u[t - 1] + 0.3 * gauss_random(0, 1);
  for (int t = 0; t < n; ++t) s.x[t] = static_cast<float>(x[t] + level);
  return s;
}

// Finds "name = " and parses the number after it; the 3 skips " = ". NAN for a missing name makes
// the later EXPECT_NEAR fail, as no comparison with NaN holds.
double printed(const std::string& text, const char* name) {
  const size_t at = text.find(std::string(name) + " = ");
  if (at == std::string::npos) return NAN;
  return std::atof(text.c_str() + at + std::string(name).size() + 3);
}

TEST(Armax, RecoversTheCoefficients) {
  const int n = 20000;
  Series s = simulate(n, 3.0);
  std::vector<float> res(n);
  RecordingBridge rec;
  ASSERT_EQ(armax(s.x.data(), n, s.u.data(), n, s.w.data(), n, 2, 1, 1, 0, res.data()), 0);
  const std::string out = rec.messages();
  const struct { const char* name; double want; } coef[] = {
      {"a_1", 0.6}, {"a_2", -0.2}, {"b_0", 1.5}, {"b_1", -0.5}, {"c_0", 0.8}, {"c_1", 0.3}};
  // The b values belong to w, the third series passed, and the c values to u, the second.
  for (const auto& c : coef) EXPECT_NEAR(printed(out, c.name), c.want, 0.02) << c.name;
  EXPECT_NE(out.find("\nestimated ARMAX coefficients: \n"), std::string::npos);
  EXPECT_LT(out.find("Normalized residual variance"), out.find("estimated ARMAX"));
  EXPECT_EQ(res[0], 0.0f);  // the first p - 1 residues
}

TEST(Armax, IntegratedModelAndRefusals) {
  const int n = 20000;
  Series s = simulate(n);
  std::vector<float> walk(n), res(n, -1.0f);
  double level = 50;
  for (int t = 0; t < n; ++t) walk[t] = static_cast<float>(level += s.x[t]);
  {
    RecordingBridge rec;
    ASSERT_EQ(armax(walk.data(), n, s.u.data(), n, s.w.data(), n, 2, 1, 1, 1, res.data()), 0);
    // The differenced response is x again, aligned with the inputs at t >= 1.
    EXPECT_NEAR(printed(rec.messages(), "b_0"), 1.5, 0.02);
    EXPECT_NE(rec.messages().find("ARIMAX"), std::string::npos);
    EXPECT_EQ(res[0], 0.0f);
  }
  // Each row breaks one rule and keeps the rest valid. An AR order of 0 is refused, and so is a
  // length of 0, under the "negative" text. In the last row u also stands in for w, so the input
  // columns coincide and the matrix cannot be inverted.
  const struct { int p, q, r, d, n; const float* w; const char* msg; } cases[] = {
      {0, 1, 1, 0, n, s.w.data(), "Model order too small!"},
      {2, -1, 1, 0, n, s.w.data(), "Model order too small!"},
      {2, 1, 1, 31, n, s.w.data(), "Incorrect order of difference filter!"},
      {9, 9, 9, 0, 9, s.w.data(), "Signal size too small"},
      {2, 1, 1, 0, 0, s.w.data(), "Negative signal size!"},
      {2, 1, 1, 0, n, s.u.data(), "Division by zero while inverting matrix!Could not invert matrix!"},
  };
  for (const auto& c : cases) {
    RecordingBridge rec;
    EXPECT_EQ(armax(s.x.data(), c.n, s.u.data(), c.n, c.w, c.n, c.p, c.q, c.r, c.d, res.data()), -3)
        << c.msg;
    EXPECT_EQ(rec.errors(), c.msg);
  }
}

// A response that is zero after mean correction gives an all-zero lag
// column: the normal equations are singular and the fit is refused.
TEST(Armax, ZeroResponseIsSingular) {
  std::vector<float> flat(200, 1.0f), u(200), w(200), res(200);
  // The inputs vary and differ from each other, which leaves the zero response as the cause of the
  // singular matrix.
  for (int t = 0; t < 200; ++t) u[t] = std::sin(0.3f * t), w[t] = std::cos(0.7f * t * t);
  RecordingBridge rec;
  EXPECT_EQ(armax(flat.data(), 200, u.data(), 200, w.data(), 200, 1, 0, 0, 0, res.data()), -3);
  EXPECT_EQ(rec.errors(), "Division by zero while inverting matrix!Could not invert matrix!");
}

}  // namespace
