/*
 * Computes running estimates in one pass over the samples, each built from the same first-order
 * smoothing step with its own coefficient. Every estimator seeds its state from the first samples
 * and then feeds the output of one smoother into the next, so the order of updates within a step
 * matters. Inputs too short for an estimator return 0 without writing output. The difference
 * filter is independent of the smoothers.
 */
#include "numlib/models/momentary.h"

#include <algorithm>
#include <cmath>

#include "numlib/bridge.h"

double exp_smooth(float x, double m, double lambda) { return m + (x - m) * lambda; }

double exp_smooth_power(float x, double m, double lambda) {
  return m + lambda * (double{x} * x - m);
}

// With f = fs / 4 and g = 0.5 both tangents are 1 and the coefficient is 1, so the smoother
// follows its input exactly; smaller f gives slower smoothing.
double smoothing_coefficient(double f, double g, double fs) {
  const double pi = 3.1415926535897931;
  const double w = std::tan(pi * f / fs);
  return 2 * w / (w + std::tan(pi * g / 2));
}

int mom_mean(const float* x, int n, double lambda, float* out) {
  if (n < 1) return 0;
  double m = x[0];
  for (int t = 0; t < n; ++t) {
    m = exp_smooth(x[t], m, lambda);
    out[t] = static_cast<float>(m);
  }
  return 0;
}

// m1 and m2 are running means one sample apart, each compared with the sample before its newest
// one. A differing side counts as a crossing. Two crossings make a cycle, hence the factor 0.5: a
// crossing at each step drives the output towards 0.5.
int mom_freq(const float* x, int n, double lambda_a, double lambda_b, double lambda_c, float* out) {
  if (n < 3) return 0;
  double m1 = x[1], m2 = x[0], r = 0;
  for (int t = 2; t < n; ++t) {
    m1 = exp_smooth(x[t], m1, lambda_a);
    const int s1 = m1 < x[t - 1] ? 0 : 1;
    m2 = exp_smooth(x[t - 1], m2, lambda_b);
    const int s2 = m2 < x[t - 2] ? 0 : 1;
    r = exp_smooth(s1 != s2 ? 1.0f : 0.0f, r, lambda_c);
    out[t - 2] = static_cast<float>(0.5 * r);
  }
  return 0;
}

int mom_power(const float* x, int n, double lambda_1, double lambda_2, float* out) {
  if (n < 2) return 0;
  double m = x[0];
  // The starting power is the variance of the first two samples: 1 and 3 give 0.25 * 4 = 1.
  double P = 0.25 * (double{x[0]} - x[1]) * (double{x[0]} - x[1]);
  for (int t = 1; t < n; ++t) {
    m = exp_smooth(x[t], m, lambda_1);
    const float d = static_cast<float>(x[t - 1] - m);
    P = exp_smooth_power(d, P, lambda_2);
    out[t - 1] = static_cast<float>(P);
  }
  return 0;
}

int mom_bandpower(const float* x, int n, double fs, double fa, double fb, double g,
                  double lambda_p, float* out) {
  if (n < 2) return 0;
  double m1 = x[0], m2 = x[0];
  double P = 0.25 * (double{x[0]} - x[1]) * (double{x[0]} - x[1]);
  const double c1 = smoothing_coefficient(fa, g, fs), c2 = smoothing_coefficient(fb, g, fs);
  for (int t = 1; t < n; ++t) {
    m1 = exp_smooth(x[t], m1, c1);
    // Subtracting the first smoother removes the slow part; the second then smooths what is left,
    // and its square feeds the power.
    const float d = static_cast<float>(x[t - 1] - m1);
    m2 = exp_smooth(d, m2, c2);
    P = exp_smooth_power(static_cast<float>(m2), P, lambda_p);
    out[t - 1] = static_cast<float>(P);
  }
  return 0;
}

int difference_filter(const float* x, int n, int d, float* out) {
  if (d < 1 || n <= d) {
    msg_error("Order of difference filter is incorrect!");
    return -3;
  }
  std::copy(x, x + n, out);
  // Each pass runs backwards so that out[j - 1] still holds the lower-order value. With d = 2, the
  // values 1, 4, 9, 16 become 1, 3, 5, 7 and then 1, 3, 2, 2.
  for (int k = 1; k <= d; ++k)
    for (int j = n - 1; j >= k; --j) out[j] = out[j] - out[j - 1];
  return 0;
}
