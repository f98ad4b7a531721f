/*
 * Fits a series by least squares on its own lagged values, their pairwise products, an optional
 * stimulus and a constant, prints the coefficients, then measures the residues. One lambda builds
 * the regressor row for both the fit and the prediction pass, so the column order agrees. The fit
 * reads the measured series; the prediction pass reads either that series or its own earlier
 * predictions.
 */
#include "numlib/models/nar.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/arma_regression.h"

int narma(const float* x, int n, const float* u, int nu, int16_t mode, int p, int b, int q,
          float* res, int nres) {
  if (mode != 1 && mode != 2) {
    msg_error("No such NARMA modelling!");
    return -3;
  }
  if (mode == 1) q = -1;
  int N = 0;
  if (u && nu > 0 && mode == 2) N = nres;
  else if (!u && nu == 0 && mode == 1) N = n;
  else {
    msg_error("No such NARMA modelling!");
    return -3;
  }
  if (N <= 0 || n <= 0 || !x || !res) {
    msg_error("Negative signal size!");
    return -3;
  }
  p = std::max(p, 0);
  b = std::max(b, 0);
  const int pairs = b * (b + 1) / 2;
  const int stim = q >= 0 ? q + 1 : 0;
  // Column order is linear lags, products, stimulus, constant: p=2, b=2, q=1 gives 2 + 3 + 2 + 1 =
  // 8 columns.
  const int K = p + pairs + stim + 1;
  std::vector<float> x1, u1, r1;
  try {
    x1.assign(n + 1, 0.0f);
    u1.assign(n + 1, 0.0f);
    r1.assign(n + 1, 0.0f);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed in routine narma()!");
    return -1;
  }
  std::copy(x, x + n, x1.begin() + 1);
  // A stimulus shorter than x keeps the zeros assigned above at its end; a longer one is cut at n.
  if (mode == 2) std::copy(u, u + std::min(n, nu), u1.begin() + 1);
  // Regressors of one time t from the lagged series Y (zero before t = 1).
  auto regressors = [&](const std::vector<float>& Y, int t, double* r) {
    int col = 0;
    for (int i = 1; i <= p; ++i) r[col++] = t > i ? Y[t - i] : 0.0;
    // Since j <= i, t > i also keeps t - j at 1 or later, so slot 0 is never read.
    for (int i = 1; i <= b; ++i)
      for (int j = 1; j <= i; ++j) r[col++] = t > i ? double{Y[t - i]} * Y[t - j] : 0.0;
    for (int l = 0; l < stim; ++l) r[col++] = t > l ? u1[t - l] : 0.0;
    r[col] = 1;
  };
  std::vector<double> c;
  const NormalEquations status = least_squares_rows(
      n, K, [&](int row, double* r, double& y) {
        regressors(x1, row + 1, r);
        y = x1[row + 1];
      },
      c);
  const int solved = report_normal_equations(status, "Memory allocation failed in routine narma()!");
  if (solved) return solved;
  msg_output(mode == 1 ? "\nNAR model coefficients:\n" : "\nNARMA model coefficients:\n");
  msg_output("Linear coefficients:\n");
  for (int i = 1; i <= p; ++i) msg_outputf("a_%ld = %g\n", static_cast<long>(i), c[i - 1]);
  msg_output("\nBilinear coefficients:\n");
  int col = p;
  // col ends at p + pairs, the first stimulus column, where the stimulus printout starts.
  for (int i = 1; i <= b; ++i)
    for (int j = 1; j <= i; ++j, ++col) {
      if (i == j) msg_outputf("b_%ld_%ld = %g\n", static_cast<long>(i), static_cast<long>(i), c[col]);
      else
        msg_outputf("b_%ld_%ld = b_%ld_%ld = %g\n", static_cast<long>(i), static_cast<long>(j),
                    static_cast<long>(j), static_cast<long>(i), c[col]);
    }
  if (mode == 2) {
    msg_output("\nCoefficients of stimulus:\n");
    for (int l = 0; l < stim; ++l) msg_outputf("c_%ld = %g\n", static_cast<long>(l), c[col + l]);
  }
  msg_outputf("\nResidual constant term: %g\n", c[K - 1]);
  // Residues: one-step prediction (no stimulus) or the stimulus-driven free run.
  const std::vector<float>& Y = stim > 0 ? r1 : x1;
  std::vector<double> reg(K);
  long double s1 = 0, s2 = 0, sx = 0;
  // Time must run upwards: in the free run, row t reads r1 at earlier times, written by previous
  // passes. Mode 2 with a negative q has stim = 0 and so predicts one step from x1.
  for (int t = 1; t <= n; ++t) {
    regressors(Y, t, reg.data());
    long double pred = 0;
    for (int k = 0; k < K; ++k) pred += c[k] * reg[k];
    r1[t] = static_cast<float>(pred);
    const float e = static_cast<float>(x1[t] - pred);
    res[t - 1] = e;
    s1 += e;
    s2 += static_cast<long double>(e) * e;
    sx += static_cast<long double>(x1[t]) * x1[t];
  }
  // Tested after the loop, so res is already filled when this returns -3.
  if (!std::isfinite(static_cast<double>(s1)) || !std::isfinite(static_cast<double>(s2))) {
    msg_error("Sum is infinite or not-a-number!");
    return -3;
  }
  const long double mean = s1 / N;
  // Printed unchanged when x is all zeros and s2 / sx has no value; the call still returns 0.
  double normalised = 3.4028234663852886e38;
  if (sx == 0) msg_error("WARNING: Division by zero. Result contains NaN value(s).");
  else normalised = static_cast<double>(s2 / sx);
  msg_outputf("Mean of residues: %g\n", static_cast<double>(mean));
  msg_outputf("Residual variance: %g\n", static_cast<double>(s2 / N - mean * mean));
  msg_outputf("Normalized residual variance: %g\n", normalised);
  return 0;
}
