/*
 * Estimates a linear model of a response from its own past and two inputs, then judges it by
 * simulation. The response is differenced if asked, and the three series are aligned,
 * mean-corrected and passed row by row to the shared least-squares solver. The fitted model then
 * runs on its own predictions rather than on the measured past, and the residues and printed
 * variances come from that run.
 */
#include "numlib/models/armax.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/arma.h"
#include "numlib/models/arma_regression.h"
#include "numlib/models/momentary.h"

int armax(const float* x, int nx, const float* u, int nu, const float* w, int nw, int p, int q,
          int r, int d, float* res) {
  // The shortest series sets the common length; samples beyond it are ignored.
  const int n = std::min({nx, nu, nw});
  if (n <= 0 || !x || !u || !w) {
    msg_error("Negative signal size!");
    return -3;
  }
  p = std::min(p, 30);
  q = std::min(q, 30);
  r = std::min(r, 30);
  if (r < 0 || p < 1 || q < 0) {
    msg_error("Model order too small!");
    return -3;
  }
  if (d < 0 || d > 30) {
    msg_error("Incorrect order of difference filter!");
    return -3;
  }
  // The largest lag decides how many leading samples cannot form a full row. With n = 100, d = 1,
  // p = 2, q = 3 and r = 1: m = 3, nw1 = 99, N = 96 and K = 9 (2 a, 2 b, 4 c and the constant).
  const int m = std::max({p, q, r});
  const int nw1 = n - d;  // length of the working series
  const int N = nw1 - m;
  const int K = p + r + q + 3;
  // N may still be smaller than K after this test; the normal equations are then rank-deficient.
  if (N <= 0) {
    msg_error("Signal size too small");
    return -3;
  }
  std::vector<float> xs, x1, w1, u1;
  try {
    xs.assign(n, 0.0f);
    x1.assign(nw1 + 1, 0.0f);
    w1.assign(nw1 + 1, 0.0f);
    u1.assign(nw1 + 1, 0.0f);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed in routine armax()!");
    return -1;
  }
  // One-based working series from sample d on (the d-th difference is
  // defined there); the inputs keep their alignment with the response.
  if (d > 0) difference_filter(x, n, d, xs.data());
  else std::copy(x, x + n, xs.begin());
  for (int t = 1; t <= nw1; ++t) {
    x1[t] = xs[d + t - 1];
    w1[t] = w[d + t - 1];
    u1[t] = u[d + t - 1];
  }
  meancorrect(x1.data(), nw1, 1);
  meancorrect(w1.data(), nw1, 1);
  meancorrect(u1.data(), nw1, 1);
  std::vector<double> c;
  // Row 0 is t = m + 1, so the longest lag reaches index 1 and no further back. The column order
  // set here is the layout in which the coefficients are unpacked below.
  const auto fill = [&](int row, double* reg, double& y) {
    const int t = m + 1 + row;
    int col = 0;
    for (int i = 1; i <= p; ++i) reg[col++] = x1[t - i];
    for (int k = 0; k <= r; ++k) reg[col++] = w1[t - k];
    for (int l = 0; l <= q; ++l) reg[col++] = u1[t - l];
    reg[col] = 1;
    y = x1[t];
  };
  const int solved = report_normal_equations(least_squares_rows(N, K, fill, c),
                                             "Memory allocation failed in routine armax()!");
  if (solved) return solved;
  const double* a = c.data();
  // For p = 2, r = 1 and q = 3, a is c[0..1], b is c[2..3], cc is c[4..7] and g is c[8].
  const double* b = a + p;
  const double* cc = b + r + 1;
  const double g = c[K - 1];
  // Residues of the model run on its own output.
  std::vector<float> pred(nw1 + 1, 0.0f);
  // The recursion needs starting values, so the first p - 1 predictions copy the data and their
  // residues are 0.
  for (int t = 1; t < p && t <= nw1; ++t) pred[t] = x1[t];
  long double s1 = 0, s2 = 0, sx = 0;
  std::fill(res, res + n, 0.0f);
  for (int t = 1; t <= nw1; ++t) {
    if (t >= p) {
      long double s = g;
      // At t = p the lag p would reach index 0, so the bound on t - i drops that term.
      for (int i = 1; i <= p && t - i >= 1; ++i) s += a[i - 1] * pred[t - i];
      for (int k = 0; k <= r && t - k >= 1; ++k) s += b[k] * w1[t - k];
      for (int l = 0; l <= q && t - l >= 1; ++l) s += cc[l] * u1[t - l];
      pred[t] = static_cast<float>(s);
    }
    const float e = x1[t] - pred[t];
    // Shifts back to the caller's time axis; the first d entries keep the zeros filled in above.
    res[d + t - 1] = e;
    s1 += e;
    s2 += static_cast<long double>(e) * e;
    sx += static_cast<long double>(x1[t]) * x1[t];
  }
  if (!std::isfinite(static_cast<double>(s2))) {
    msg_error("Sum is infinite or not-a-number!");
    return -3;
  }
  // The averages run over all nw1 samples, including the copied start with its zero residues.
  const long double mean = s1 / nw1;
  const double variance = static_cast<double>(s2 / nw1 - mean * mean);
  // Stays at the largest float when the corrected response is all zero, as for a constant series,
  // because the ratio is then undefined.
  double normalised = 3.4028234663852886e38;
  if (sx == 0) msg_error("WARNING: Division by zero. Result contains NaN value(s).");
  else normalised = static_cast<double>(s2 / sx);
  msg_outputf("Mean of residues: %g\n", static_cast<double>(mean));
  msg_outputf("Residual variance: %g\n", variance);
  msg_outputf("Normalized residual variance: %g\n", normalised);
  msg_output(d > 0 ? "\nestimated ARIMAX coefficients: \n" : "\nestimated ARMAX coefficients: \n");
  for (int i = 1; i <= p; ++i) msg_outputf("a_%ld = %f\n", static_cast<long>(i), a[i - 1]);
  for (int k = 0; k <= r; ++k) msg_outputf("b_%ld = %f\n", static_cast<long>(k), b[k]);
  for (int l = 0; l <= q; ++l) msg_outputf("c_%ld = %f\n", static_cast<long>(l), cc[l]);
  return 0;
}
