/*
 * Tests the curve-fitting models, which share one signature: position, 1-based parameters, outputs
 * for value and 1-based partial derivatives, and parameter count. A table of valid parameter sets
 * drives a comparison of every analytic derivative with a numerical one, while closed-form values
 * pin down the scaling that such a comparison cannot see. The remaining tests cover parameter
 * counts that don't fit a model, refused inputs with their status and message, and a zero
 * denominator that only warns.
 */
#include "numlib/models/fit_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "recording_bridge.h"

namespace {

struct ModelCase {
  const char* name;
  fit_model_fn fn;
  std::vector<float> params;  // 0-based here; passed 1-based
  std::vector<float> xs;
};

// Parameters and positions inside each model's domain (x = 0 included where
// the model is defined there); several terms where a model has them.
std::vector<ModelCase> model_cases() {
  // Each parameter is later shifted both ways, so the points need some distance from the edge of
  // the domain. The log model, for example, takes the logarithm of x minus its third parameter:
  // -0.5 - (-1) = 0.5 stays positive after a shift of 0.001. The bradley positions stay below 1
  // because -b ln(x) must be positive.
  return {
      {"gauss", model_gauss, {2, 0.5f, 1.5f, -1, 3, 0.7f}, {-1, 0.2f, 1, 2.5f}},
      {"expgauss", model_expgauss, {2, 1, 0.3f, 0.8f, 1.4f, 0.6f}, {-1, 0, 0.5f, 2}},
      {"lorentz", model_lorentz, {1.5f, 0.2f, 0.7f, 2, -1, 1.3f}, {-2, 0, 0.4f, 1.5f}},
      {"sine", model_sine, {1.2f, 2.1f, 0.3f}, {-1, 0.1f, 0.9f}},
      {"dampsine", model_dampsine, {1.2f, 2.1f, 0.3f, 1.7f}, {0, 0.6f, 2}},
      {"polynom", model_polynom, {1, -2, 0.5f, 0.25f}, {-1.5f, 0.3f, 2}},
      {"polynom_ratio", model_polynom_ratio, {1, 2, 0.5f, -0.3f, 0.2f, 0.1f}, {-0.5f, 0.3f, 1.2f}},
      {"logistic", model_logistic, {2, 1.3f, 0.4f}, {-1, 0.4f, 2}},
      {"expdecay", model_expdecay, {0.5f, 2, -1, 0.8f, 3}, {0, 0.7f, 2.5f}},
      {"log", model_log, {0.5f, 1.3f, -1}, {-0.5f, 0.5f, 3}},
      {"pareto", model_pareto, {1.5f, 0.7f}, {0.5f, 1.5f, 3}},
      {"boltzmann", model_boltzmann, {1, 3, 0.5f, 0.8f}, {-1, 0.5f, 2}},
      {"weibull", model_weibull, {2, 1.5f, -0.5f, 1.7f}, {0, 0.6f, 2}},
      {"hyperbola", model_hyperbola, {2, 1.5f, -1, 0.7f}, {0, 0.5f, 1, 3}},
      {"nelder", model_nelder, {0.5f, 1, 0.4f, 0.2f}, {0, 1, 2.5f}},
      {"richards", model_richards, {2, 0.5f, 1.2f, 0.8f}, {-1, 0.3f, 2}},
      {"monomol", model_monomol, {3, 2, 0.7f}, {0, 1, 4}},
      {"bradley", model_bradley, {1.5f, 2, 0.7f, 1.3f}, {0.2f, 0.5f, 0.8f}},
      {"chapman", model_chapman, {2, 0.8f, 1.6f}, {0.3f, 1, 3}},
      {"gunary", model_gunary, {1, 0.5f, 0.3f}, {0, 0.2f, 1, 4}},
      {"harris", model_harris, {1, 0.5f, 1.7f}, {0, 0.3f, 1, 2.5f}},
      {"hill", model_hill, {2, 1.5f, 2.3f}, {0, 0.3f, 1, 3}},
      {"lorentz_difference", model_lorentz_difference, {2, 1, -0.3f, 0.6f, 0.8f, 1.2f},
       {-1, 0, 0.5f, 2}},
  };
}

struct Eval {
  int16_t status;
  float y;
  std::vector<float> d;  // 1-based
};

// Shifts the parameters up by one slot to suit the 1-based models; slot 0 is padding in both
// arrays. The derivatives start at zero, so they are defined even when the model refuses the
// input.
Eval eval(fit_model_fn fn, const std::vector<float>& p, float x) {
  std::vector<float> a(p.size() + 1, 0.0f);
  for (size_t i = 0; i < p.size(); ++i) a[i + 1] = p[i];
  Eval e{0, 0.0f, std::vector<float>(p.size() + 1, 0.0f)};
  e.status = fn(x, a.data(), &e.y, e.d.data(), static_cast<int32_t>(p.size()));
  return e;
}

}  // namespace

TEST(FitModels, DerivativesAgreeWithCentralDifferences) {
  for (const ModelCase& c : model_cases()) {
    for (float x : c.xs) {
      SCOPED_TRACE(testing::Message() << c.name << " at x=" << x);
      const Eval e = eval(c.fn, c.params, x);
      ASSERT_EQ(e.status, 0);
      for (size_t i = 0; i < c.params.size(); ++i) {
        std::vector<float> up = c.params, down = c.params;
        // The step grows with the parameter but has a floor: 3 is shifted by 0.003, while 0.2 is
        // shifted by 0.001 rather than by a step lost in float rounding.
        const float h = 1e-3f * std::max(1.0f, std::fabs(c.params[i]));
        up[i] += h;
        down[i] -= h;
        const Eval eu = eval(c.fn, up, x), ed = eval(c.fn, down, x);
        ASSERT_EQ(eu.status, 0);
        ASSERT_EQ(ed.status, 0);
        // Divides by the distance between the stored floats, not by 2h, because adding h to a
        // float rounds and the real shift differs slightly.
        const double fd = (static_cast<double>(eu.y) - ed.y) / (static_cast<double>(up[i]) - down[i]);
        // Rounding in y, divided by the step, puts noise of about |y| / max(1, |parameter|) into
        // the difference. Without that term a derivative near zero would be held to an impossibly
        // tight bound: with derivative 0, y = 2 and parameter 1 the tolerance is about 0.004.
        const double scale = std::fabs(e.d[i + 1]) + std::fabs(e.y) / std::max(1.0f, std::fabs(c.params[i]));
        EXPECT_NEAR(e.d[i + 1], fd, 2e-3 * scale + 1e-6) << "parameter " << i + 1;
      }
    }
  }
}

TEST(FitModels, KnownValues) {
  Eval g = eval(model_gauss, {1, 0, 1}, 0);
  // The first parameter is the area, not the height, so a unit peak reaches 1/sqrt(pi) at its
  // centre.
  EXPECT_NEAR(g.y, 1.0 / std::sqrt(M_PI), 1e-7);
  EXPECT_NEAR(g.d[3], -1.0 / std::sqrt(M_PI), 1e-7);
  // Two terms add up. At x = 0.5 the first is 0.5 widths from its centre, giving exp(-0.25); the
  // second is (0.5 - 1) / 0.5 = -1 width away, giving exp(-1), with its height doubled again by
  // the width of 0.5.
  EXPECT_NEAR(eval(model_gauss, {1, 0, 1, 2, 1, 0.5f}, 0.5f).y,
              std::exp(-0.25) / std::sqrt(M_PI) + 2 * std::exp(-1.0) / (0.5 * std::sqrt(M_PI)), 1e-6);
  EXPECT_NEAR(eval(model_lorentz, {1, 0, 1}, 0).y, 1.0 / M_PI, 1e-7);
  EXPECT_NEAR(eval(model_hyperbola, {2, 1}, 1).y, 1.0, 1e-7);
  Eval p = eval(model_polynom, {1, 2, 3}, 2);
  // 1 + 2*2 + 3*4 = 17, and the derivatives are the powers of x. Small integers are exact in
  // float, hence the strict equality.
  EXPECT_EQ(p.y, 17.0f);
  EXPECT_EQ(p.d[1], 1.0f);
  EXPECT_EQ(p.d[2], 2.0f);
  EXPECT_EQ(p.d[3], 4.0f);
  // One exponentially modified Gauss peak, (t/2) exp(t d + s^2 t^2 / 4) erfc(d/s + s t/2),
  // with the C library's erfc; the second peak has amplitude 0.
  const double t = 0.6, s = 0.8, d = 0.5 - 0.3;
  // With d = 0.2 the exponent is 0.12 + 0.0576 = 0.1776 and the erfc argument 0.25 + 0.24 = 0.49.
  EXPECT_NEAR(eval(model_expgauss, {2, 0, 0.3f, 0.8f, 1, 0.6f}, 0.5f).y,
              2 * t / 2 * std::exp(t * d + s * s * t * t / 4) * std::erfc(d / s + s * t / 2), 1e-6);
  // Fixed-set models ignore ma.
  std::vector<float> a = {0, 1, 2, 0.5f};
  float y, dy[4];
  // dy has room for indices 0 to 3 only, so a model that looped up to 99 would write past its end.
  ASSERT_EQ(model_monomol(0.0f, a.data(), &y, dy, 99), 0);
  EXPECT_EQ(y, -1.0f);
  RecordingBridge rec;
  EXPECT_EQ(model_monomol(0.0f, a.data(), &y, dy, 2), -3);  // too short a vector for the set
  EXPECT_EQ(rec.errors(), "Number of coefficients does not match order.");
}

TEST(FitModels, IncompleteTrailingTermsAreIgnored) {
  // Five parameters of a three-parameter model: one whole term; a[4..5] unused.
  std::vector<float> a = {0, 1, 0, 1, 7, 7};
  // The nines show that the slots of the unfinished term are actively set to zero, not just left
  // alone.
  float y, dy[6] = {9, 9, 9, 9, 9, 9};
  ASSERT_EQ(model_gauss(0.0f, a.data(), &y, dy, 5), 0);
  EXPECT_NEAR(y, 1.0 / std::sqrt(M_PI), 1e-7);
  EXPECT_EQ(dy[4], 0.0f);
  EXPECT_EQ(dy[5], 0.0f);
}

TEST(FitModels, DomainChecks) {
  struct Refusal {
    fit_model_fn fn;
    std::vector<float> params;
    float x;
    int16_t status;
    const char* message;
  };
  // The status depends on the model: weibull, hyperbola and nelder refuse with -2, the others here
  // with -3. Near-zero counts as zero for the dampsine time constant (1e-6). Pareto at x = 0
  // breaks two conditions, and their texts are expected joined without a separator. Bradley puts
  // the offending values into its message.
  const Refusal cases[] = {
      {model_gauss, {1, 0, 0}, 0, -3, "Gauss width (sigma) mustn't be zero!"},
      {model_expgauss, {1, 1, 0, 1, 1, 0}, 0, -3, "Time constant (tau) mustn't be zero!"},
      {model_lorentz, {1, 0, 0}, 0, -3, "Parameter theta mustn't be zero!"},
      {model_dampsine, {1, 1, 0, 1e-6f}, 0, -3, "Time constant (tau) mustn't be zero!"},
      {model_log, {1, 1, 2}, 1, -3, "Cannot calculate logarithm for values <= 0!"},
      {model_pareto, {1}, 0, -3, "Division by zero!Cannot calculate logarithm for values <= 0!"},
      {model_boltzmann, {1, 2, 0, 0}, 0, -3, "Time constant (tau) mustn't be zero!"},
      {model_weibull, {1, 0, 0, 1}, 1, -2, "Function fitting: parameter k mustn't be zero!"},
      {model_weibull, {1, 1, 1, 1}, 1, -2, "Cannot calculate logarithm for values <= 0!"},
      {model_hyperbola, {2, 1}, -1, -2, "Division by zero!"},
      {model_nelder, {0, 0, 0, 1}, 0, -2, "Division by zero!"},
      {model_richards, {1, 0, 1, 0}, 0, -3, "Richards fitting: parameter d mustn't be zero!"},
      {model_monomol, {1, -1, 1}, 0, -3,
       "Monomolecular growth model fitting: parameters A1 and A2 must be > 0!"},
      {model_bradley, {1, 2}, 1, -3, "Bradley fitting: - b * ln(x) must be > 0! (b=2, x=1)"},
      {model_bradley, {1, 2}, -1, -3, "Bradley fitting: - b * ln(x) must be > 0! (b=2, x=-1)"},
      {model_chapman, {1, 1, 1}, 0, -3, "Cannot calculate logarithm for values <= 0!"},
      {model_hill, {1, -1, 2}, 1, -3, "Cannot calculate rational power of values < 0!"},
      {model_hill, {1, 0, 2}, 1, -3, "Function fitting: parameter k mustn't be zero!"},
      {model_lorentz_difference, {1, 1, 0, 0, 1, 0}, 0, -3, "Parameter theta mustn't be zero!"},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(r.message);
    // A new recorder for each case keeps the messages of earlier refusals out of the comparison.
    RecordingBridge rec;
    EXPECT_EQ(eval(r.fn, r.params, r.x).status, r.status);
    EXPECT_EQ(rec.errors(), r.message);
  }
  RecordingBridge rec;
  EXPECT_EQ(eval(model_monomol, {0, 1, 1}, 0).status, 0);  // 0 is accepted
  EXPECT_EQ(rec.errors(), "");
}

TEST(FitModels, PolynomialRatioWithZeroDenominatorWarns) {
  RecordingBridge rec;
  Eval e = eval(model_polynom_ratio, {1, 0, 0, 1}, 0);  // (1 + 0 x) / (0 + 1 x)
  EXPECT_EQ(e.status, 0);
  // The result is the largest finite float instead of infinity. The status stays 0 and the text
  // arrives through messages(), not errors(), so a zero denominator does not count as a refusal
  // here.
  EXPECT_EQ(e.y, 3.4028235e38f);
  EXPECT_EQ(rec.messages(), "WARNING: Division by zero. Result contains NaN value(s).");
}
