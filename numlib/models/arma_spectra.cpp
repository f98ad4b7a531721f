/*
 * Follows a signal with an adaptive AR or ARMA model and evaluates the model's spectrum at regular
 * sample intervals. Both entry points go through run, which limits the orders, allocates the work
 * arrays and calls adapt. At each sample adapt forms the prediction error with the old
 * coefficients, corrects them, and on every step-th sample calls spectral_density. One entry point
 * stores whole normalised columns, the other just the band mean.
 */
#include "numlib/models/arma_spectra.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/arma.h"
#include "numlib/sp/noise.h"

namespace {

// Coefficients and bounds are one-based with slot 0 unused, hence the data() + 1 passed to
// spectral_density. x is a copy because the mean correction changes it.
struct Work {
  std::vector<float> x;
  std::vector<double> bounds, a, b, e;
};

bool armamemory(Work& w, const float* x, int n, int p, int q) {
  try {
    w.x.assign(x, x + n);
    w.bounds.assign(p + 1, 0.0);
    w.a.assign(p + 1, 0.0);
    w.b.assign(q + 1, 0.0);
    w.e.assign(n, 0.0);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed in routine armamemory!\n");
    return false;
  }
  return true;
}

double clamp_coefficient(double v, double bound) {
  // std::clamp would let a NaN through, and it would then spoil all later errors; restarting from
  // 0 lets the adaptation recover.
  if (std::isnan(v)) return 0;
  return std::clamp(v, -bound, bound);
}

// Runs the adaptation; band[t / step] receives each evaluation's mean.
void adapt(Work& w, int n, int p, int q, double f0, double f1, double lambda1, double mu, int step,
           float* band, int M, float** out) {
  float* x = w.x.data();
  meancorrect(x, n, 0);
  for (int j = 1; j <= p; ++j) w.bounds[j] = binomial_coefficient(p, j);
  // For q = 2 the bound is 0.25, so the b magnitudes sum to at most 0.5 and B cannot vanish on the
  // unit circle.
  const double beta_bound = q > 0 ? 1.0 / (2 * q) : 0;
  double P = 0;
  for (int t = 0; t < n; ++t) {
    long double e = x[t];
    for (int j = 1; j <= std::min(p, t); ++j) e += w.a[j] * x[t - j];
    if (q > 0) {
      if (t > 0 && t < n - 1) P = P - lambda1 * (P - double{x[t]} * x[t]);
      for (int k = 1; k <= std::min(q, t); ++k) e += w.b[k] * w.e[t - k];
    }
    w.e[t] = static_cast<double>(e);
    if (q == 0) {
      // LMS with step size lambda1.
      for (int j = 1; j <= std::min(p, t); ++j) w.a[j] -= lambda1 * x[t - j] * w.e[t];
    } else {
      // P is still 0 at t = 0, but the loop below is empty there, so the infinite g goes unused.
      // If P stays 0 later, infinity times a zero sample gives NaN, which the clamp turns into 0.
      const double g = mu / P;
      for (int j = 1; j <= std::min(t, std::max(p, q)); ++j) {
        if (j <= p) w.a[j] = clamp_coefficient(w.a[j] - g * x[t - j] * w.e[t], w.bounds[j]);
        if (j <= q) w.b[j] = clamp_coefficient(w.b[j] - g * w.e[t] * w.e[t - j], beta_bound);
      }
    }
    // With n = 10 and step = 4, samples 0, 4 and 8 fill positions 0, 1 and 2.
    if (t % step == 0) {
      const float v = spectral_density(w.a.data() + 1, q > 0 ? w.b.data() + 1 : nullptr, p, q, f0,
                                       f1, M, out, t / step);
      if (band) band[t / step] = v;
    }
  }
}

int run(const float* x, int n, int p, int q, double f0, double f1, double lambda1, double mu,
        int step, float* band, int M, float** out, bool named) {
  if (step < 1) {
    msg_error("The step of the momentary spectrum must be at least 1!\n");
    return -3;
  }
  p = std::clamp(p, 0, 30);
  q = std::clamp(q, 0, 30);
  Work w;
  if (!armamemory(w, x, std::max(n, 0), p, q)) {
    if (named) msg_error("Memory allocation failed in routine armaspec!\n");
    return -1;
  }
  adapt(w, n, p, q, f0, f1, lambda1, mu, step, band, M, out);
  return 0;
}

}  // namespace

float spectral_density(const double* a, const double* b, int p, int q, double f0, double f1, int M,
                       float** out, int row) {
  bool write = out != nullptr;
  if (M < 2) {
    write = false;
    // Integer division: p = 4 gives 68 points, and p = 0 gives an empty grid.
    M = 512 * p / 30;
  }
  M = std::min(M, 512);
  if (M <= 0) return 0.0f;
  // Both band edges are grid points: 5 points over 0..0.5 are 0.125 apart.
  const double step = M > 1 ? (f1 - f0) / (M - 1) : 0;
  std::vector<float> S(M);
  float sum = 0;
  for (int k = 0; k < M; ++k) {
    const double w = 6.2831853071795862 * (f0 + k * step);
    const double A2 = lag_polynomial_power(a, p, +1, w);
    if (A2 == 0) {
      msg_error("Warning: division(s) by zero in routine spectral_density()!");
      return -2.0f;
    }
    const double B2 = b ? lag_polynomial_power(b, q, -1, w) : 1.0;
    S[k] = static_cast<float>(B2 / (6.2831853071795862 * A2));
    sum += S[k];
  }
  if (sum == 0) sum = 1;
  // Writing waits until the whole grid is done, because the sum is needed and a zero A2 must leave
  // the column untouched.
  if (write)
    for (int k = 0; k < M; ++k) out[k][row] = S[k] / sum;
  return sum / M;
}

int armaspec(const float* x, int n, int p, int q, double f0, double f1, double lambda1,
             double /*lambda2*/, double mu, int step, int M, float** out) {
  return run(x, n, p, q, f0, f1, lambda1, mu, step, nullptr, M, out, true);
}

int mom_arma_bandpower(const float* x, int n, int p, int q, double f0, double f1, double lambda1,
                       double /*lambda2*/, double mu, int step, float* out) {
  // M = 0 selects the grid size derived from p and turns off column output.
  return run(x, n, p, q, f0, f1, lambda1, mu, step, out, 0, nullptr, false);
}
