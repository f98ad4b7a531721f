/*
 * Fits series generated by a known recursion and checks that narma finds the coefficients again.
 * narma reports them only as message text here, so each test creates a RecordingBridge before the
 * call, takes the collected text and parses the numbers back out of it. The residuals in res are
 * checked separately against the noise that went into the series.
 */
#include "numlib/models/nar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "numlib/sp/noise.h"
#include "recording_bridge.h"

namespace {

// Reads the number behind the first "name = ", the + 3 skipping " = ". A missing name gives NAN,
// which fails every EXPECT_NEAR because comparisons with NAN are false. The mixed term has to be
// looked up as "b_2_1 = b_1_2": with "b_2_1" alone atof would start at the text "b_1_2" and return
// 0.
double printed(const std::string& text, const std::string& name) {
  const size_t at = text.find(name + " = ");
  if (at == std::string::npos) return NAN;
  return std::atof(text.c_str() + at + name.size() + 3);
}

double constant_term(const std::string& text) {
  const std::string label = "\nResidual constant term: ";
  const size_t at = text.find(label);
  return at == std::string::npos ? NAN : std::atof(text.c_str() + at + label.size());
}

// x_t = 0.4 x_{t-1} + 0.2 x_{t-2} - 0.1 x_{t-1}^2 + 0.05 x_{t-2} x_{t-1} + c0 u_t + 0.5 + e_t
std::vector<float> simulate(int n, double c0, std::vector<float>* stim) {
  seed_random(13);
  std::vector<double> x(n, 0.0);
  std::vector<float> u(n);
  for (int t = 0; t < n; ++t) u[t] = static_cast<float>(gauss_random(0, 1));
  // Starts at 2 because the recursion reads x[t - 2]; x[0] and x[1] stay 0.
  for (int t = 2; t < n; ++t)
    x[t] = 0.4 * x[t - 1] + 0.2 * x[t - 2] - 0.1 * x[t - 1] * x[t - 1] + 0.05 * x[t - 2] * x[t - 1] +
           c0 * u[t] + 0.5 + 0.3 * gauss_random(0, 1);
  if (stim) *stim = u;
  return std::vector<float>(x.begin(), x.end());
}

TEST(Narma, RecoversLinearAndBilinearCoefficients) {
  const int n = 20000;
  std::vector<float> x = simulate(n, 0.0, nullptr), res(n);
  RecordingBridge rec;
  ASSERT_EQ(narma(x.data(), n, nullptr, 0, 1, 2, 2, 0, res.data(), n), 0);
  const std::string out = rec.messages();
  EXPECT_NEAR(printed(out, "a_1"), 0.4, 0.03);
  EXPECT_NEAR(printed(out, "a_2"), 0.2, 0.03);
  EXPECT_NEAR(printed(out, "b_1_1"), -0.1, 0.01);
  EXPECT_NEAR(printed(out, "b_2_1 = b_1_2"), 0.05, 0.03);  // collinear with the other terms
  EXPECT_NEAR(printed(out, "b_2_2"), 0.0, 0.01);
  EXPECT_NEAR(constant_term(out), 0.5, 0.03);
  EXPECT_LT(out.find("b_1_1"), out.find("b_2_1 = b_1_2"));
  EXPECT_LT(out.find("b_2_1 = b_1_2"), out.find("b_2_2"));
  double ss = 0;
  // The noise enters with factor 0.3, so its variance is 0.3 * 0.3 = 0.09. The first 10 residuals
  // are left out of the mean.
  for (int t = 10; t < n; ++t) ss += double{res[t]} * res[t];
  EXPECT_NEAR(ss / (n - 10), 0.09, 0.01);  // one-step errors are the innovations
}

TEST(Narma, StimulusTermsAndFreeRun) {
  const int n = 20000;
  std::vector<float> u, res(n);
  std::vector<float> x = simulate(n, 0.7, &u);
  RecordingBridge rec;
  ASSERT_EQ(narma(x.data(), n, u.data(), n, 2, 2, 2, 0, res.data(), n), 0);
  const std::string out = rec.messages();
  EXPECT_NEAR(printed(out, "c_0"), 0.7, 0.02);
  EXPECT_NE(out.find("\nCoefficients of stimulus:\n"), std::string::npos);
  const double c0 = printed(out, "c_0"), g = constant_term(out);
  // Sample 0 has no predecessors, so only the stimulus and constant terms remain in its
  // prediction.
  EXPECT_NEAR(res[0], x[0] - c0 * u[0] - g, 1e-4);
}

TEST(Narma, HeadersAndRefusals) {
  std::vector<float> x = simulate(500, 0.0, nullptr), res(500);
  {
    RecordingBridge rec;
    ASSERT_EQ(narma(x.data(), 500, nullptr, 0, 1, 1, 0, 0, res.data(), 500), 0);
    EXPECT_NE(rec.messages().find("Linear coefficients:\na_1 = "), std::string::npos);
    EXPECT_NE(rec.messages().find("\nBilinear coefficients:\n\nResidual constant term:"), std::string::npos);
  }
  // Mode 1 is refused with a stimulus, mode 2 without one, and mode 3 in any case tried here.
  const struct { const float* u; int nu; int16_t mode; const char* msg; } cases[] = {
      {nullptr, 0, 2, "No such NARMA modelling!"},
      {x.data(), 500, 1, "No such NARMA modelling!"},
      {nullptr, 0, 3, "No such NARMA modelling!"},
  };
  for (const auto& c : cases) {
    RecordingBridge rec;
    EXPECT_EQ(narma(x.data(), 500, c.u, c.nu, c.mode, 1, 1, 0, res.data(), 500), -3);
    EXPECT_EQ(rec.errors(), c.msg);
  }
  // An all-zero series makes the regressors zero and the matrix singular. The two messages are
  // expected joined, without a separator.
  std::vector<float> zeros(100, 0.0f);
  RecordingBridge rec;
  EXPECT_EQ(narma(zeros.data(), 100, nullptr, 0, 1, 1, 1, 0, res.data(), 100), -3);
  EXPECT_EQ(rec.errors(), "Division by zero while inverting matrix!Could not invert matrix!");
}

}  // namespace
