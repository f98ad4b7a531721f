/*
 * Fits AR and ARMA models by building small linear systems from the samples and solving them with
 * the LU routines. arma drives the work: it copies or differences the input, removes the mean, and
 * estimates with yule_walker when there is no MA part and with durbin otherwise. durbin in turn
 * uses yule_walker for its long first fit. The residues come next, and the spectrum after them
 * because it is scaled by their variance. Between the functions the MA coefficients travel as
 * beta, and arma flips their sign when it prints them or hands them out.
 */
#include "numlib/models/arma.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/matrix_helpers.h"
#include "numlib/models/momentary.h"

namespace {

constexpr int kMaxOrder = 30;

// Solves the 1-based k x k system m x = rhs in place of rhs; false when the
// decomposition reports a zero row (its message is written).
bool lu_solve(double** m, int k, double* rhs) {
  // Entry 0 of the pivot index is unused. The decomposition overwrites m, so a caller cannot use
  // the matrix again afterwards.
  std::vector<int32_t> index(k + 1);
  double sign = 0;
  if (LU_decomposition(m, k, index.data(), &sign) != 0) return false;
  LU_backsubstitution(m, index.data(), k, rhs);
  return true;
}

}  // namespace

double meancorrect(float* x, int n, int start) {
  if (n <= 0) {
    msg_error("Division by zero in meancorrect()!");
    return -2.0;
  }
  long double sum = 0;
  for (int i = start; i < start + n; ++i) sum += x[i];
  const double mean = static_cast<double>(sum / n);
  for (int i = start; i < start + n; ++i) x[i] = static_cast<float>(x[i] - mean);
  return mean;
}

int yule_walker(const float* x, int n, double* a, int p) {
  if (p <= 0) return 0;
  double** m = p < 32767 ? malloc2d(static_cast<int16_t>(p + 1), static_cast<int16_t>(p + 1)) : nullptr;
  if (!m) {
    msg_error("Memory allocation failed in routine yulewalk()!");
    return -1;
  }
  std::vector<double> r(p + 1), rhs(p + 1);
  // Lags of n or more have an empty sum and give 0.
  for (int k = 0; k <= p; ++k) {
    long double s = 0;
    for (int i = 0; i + k < n; ++i) s += static_cast<long double>(x[i]) * x[i + k];
    r[k] = static_cast<double>(s);
  }
  for (int i = 1; i <= p; ++i) {
    // For p = 2 the rows are (r0, r1) and (r1, r0) with right-hand side (r1, r2). A series of
    // zeros, such as a mean-corrected constant one, makes every row zero and ends in the -3 return
    // with a untouched.
    for (int j = 1; j <= p; ++j) m[i][j] = r[std::abs(i - j)];
    rhs[i] = r[i];
  }
  const bool ok = lu_solve(m, p, rhs.data());
  std::free(m);
  if (!ok) {
    msg_error("Could not calculate ARMA coefficients in routine yule_walker()!");
    return -3;
  }
  for (int i = 1; i <= p; ++i) a[i - 1] = rhs[i];
  return 0;
}

int durbin(const float* x, int n, double* a, int p, double* beta, int q) {
  const int m = std::max(p, q);
  if (n < m) {
    msg_error("Signal size too small");
    return -3;
  }
  // With n = 100, p = 2 and q = 1 the long fit has order 10. L cannot exceed n, because n >= m was
  // checked above.
  const int L = std::max(static_cast<int>(std::sqrt(static_cast<double>(n))), m);
  const int k = p + q;
  std::vector<double> u, h, rhs;
  double** M = k + 1 < 32767 ? malloc2d(static_cast<int16_t>(k + 1), static_cast<int16_t>(k + 1)) : nullptr;
  try {
    u.assign(n, 0.0);
    h.assign(L, 0.0);
    rhs.assign(k + 1, 0.0);
  } catch (const std::bad_alloc&) {
    // Dropping M here lets the one test below report a failure of either kind of allocation.
    std::free(M);
    M = nullptr;
  }
  if (!M) {
    msg_error("Memory allocation failed in routine durbin()!");
    return -1;
  }
  yule_walker(x, n, h.data(), L);
  // Innovations before t = L cannot be computed from L past values and keep the zeros they were
  // assigned.
  for (int t = L; t < n; ++t) {
    double s = x[t];
    for (int i = 1; i <= L; ++i) s -= h[i - 1] * x[t - i];
    u[t] = s;
  }
  // Regressors of x_t: x_{t-1..t-p}, then -u_{t-1..t-q} (the innovations
  // enter with -beta); normal equations over t = m..n-1.
  auto reg = [&](int c, int t) -> double { return c <= p ? x[t - c] : -u[t - (c - p)]; };
  // With p = 2 and q = 1 the regressors are x_{t-1}, x_{t-2} and -u_{t-1}. Starting at t = m keeps
  // each past index at 0 or above.
  for (int i = 1; i <= k; ++i) {
    for (int j = 1; j <= k; ++j) {
      long double s = 0;
      for (int t = m; t < n; ++t) s += reg(i, t) * reg(j, t);
      M[i][j] = static_cast<double>(s);
    }
    long double s = 0;
    for (int t = m; t < n; ++t) s += reg(i, t) * x[t];
    rhs[i] = static_cast<double>(s);
  }
  // Without unknowns there is nothing to solve, and the copies below do not run.
  const bool ok = k == 0 || lu_solve(M, k, rhs.data());
  std::free(M);
  if (!ok) {
    msg_error("Could not calculate AR coefficients in routine durbin()!");
    return -3;
  }
  for (int i = 1; i <= p; ++i) a[i - 1] = rhs[i];
  for (int l = 1; l <= q; ++l) beta[l - 1] = rhs[p + l];
  return 0;
}

// Runs forward in time, because each residue with an MA part needs the q residues before it; the
// first m are set to zero to start the recursion.
int16_t model_residues(const float* x, int n, const double* a, int p, const double* beta, int q,
                       double* var, float* res) {
  *var = 0;
  const int m = std::max(p, q);
  for (int t = 0; t < std::min(m, n); ++t) res[t] = 0;
  for (int t = m; t < n; ++t) {
    float r = x[t];
    bool finite = std::isfinite(r);
    for (int i = 1; i <= p && finite; ++i) {
      // Each step is rounded back to float and tested, so the recursion stops at the first value
      // that is not finite and later residues are left unwritten.
      r = static_cast<float>(r - x[t - i] * a[i - 1]);
      finite = std::isfinite(r);
    }
    for (int l = 1; l <= q && finite; ++l) {
      r = static_cast<float>(r + res[t - l] * beta[l - 1]);
      finite = std::isfinite(r);
    }
    if (!finite) {
      msg_error("Result is infinite or not-a-number in model_residues()!");
      return -3;
    }
    res[t] = r;
  }
  if (n == 0) {
    msg_error("Division by zero in model order residues!");
    return -2;
  }
  // The mean and the variance include the m starting zeros, not only the computed residues.
  long double sum = 0;
  for (int t = 0; t < n; ++t) sum += res[t];
  const long double mean = sum / n;
  long double ss = 0;
  for (int t = 0; t < n; ++t) ss += (res[t] - mean) * (res[t] - mean);
  *var = static_cast<double>(ss / n);
  return 0;
}

double lag_polynomial_power(const double* c, int count, double sign, double w) {
  double re = 1, im = 0;
  for (int j = 1; j <= count; ++j) {
    re += sign * c[j - 1] * std::cos(j * w);
    im += sign * c[j - 1] * std::sin(j * w);
  }
  return re * re + im * im;
}

float arma_spectral_density(const double* a, int p, const double* beta, int q, double var,
                            float* spec, int M, double f0, double f1) {
  // Integer arithmetic: p = 10 gives 5120 / 30 = 170 points and p = 30 gives 512, so spec must
  // have room for that many. With p = 0 the count is 0 and the call is refused.
  if (M < 2) M = std::min(512, 512 * p / 30);
  if (M <= 0) {
    msg_error("Division by zero in arma_spectral_density()!");
    return -2.0f;
  }
  const double step = M > 1 ? (f1 - f0) / (M - 1) : 0;
  double sum = 0;
  for (int k = 0; k < M; ++k) {
    const double w = 6.2831853071795862 * (f0 + k * step);
    const double A2 = lag_polynomial_power(a, p, -1, w);
    if (A2 == 0) {
      msg_error("Division by zero in arma_spectral_density()!");
      return -2.0f;
    }
    // The sign -1 in both factors fits beta as the estimators hold it; b_k would need +1.
    spec[k] = static_cast<float>(var * lag_polynomial_power(beta, q, -1, w) / A2);
    sum += spec[k];
  }
  if (sum == 0) sum = 1;
  return static_cast<float>(sum / M);
}

int arma(const float* x, int n, int* p, int* q, int d, float* res, float* spec, double f0,
         double f1, int M, double* coef) {
  if (*p > kMaxOrder) *p = kMaxOrder;
  if (*q > kMaxOrder) *q = kMaxOrder;
  if (*p < 0 || *q < 0) {
    msg_error("Model order(s) must be >= 0\n");
    return -3;
  }
  const int P = *p, Q = *q;
  std::vector<float> work, residues;
  std::vector<double> a, beta;
  try {
    work.assign(std::max(n, 0), 0.0f);
    residues.assign(std::max(n, 0), 0.0f);
    a.assign(P + 1, 0.0);
    beta.assign(Q + 1, 0.0);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed in routine arma()!");
    return -1;
  }
  // The working series: x, or its d-th difference from sample d on.
  int offset = 0;
  if (d != 0) {
    if (difference_filter(x, n, d, work.data()) != 0) return -3;
    offset = d;
  } else {
    // The mean is removed in place later on, so the estimation works on a copy and x stays as it
    // was.
    std::copy(x, x + n, work.begin());
  }
  // For n = 100 and d = 2 the model sees 98 values starting at work[2]. The residues are written
  // with the same offset, which leaves zeros at 0 and 1.
  float* w = work.data() + offset;
  const int nw = n - offset;
  meancorrect(w, nw, 0);
  const int status = Q == 0 ? yule_walker(w, nw, a.data(), P) : durbin(w, nw, a.data(), P, beta.data(), Q);
  if (status != 0) return status;
  msg_output("estimated AR(MA) coefficients: \n");
  for (int i = 1; i <= P; ++i) msg_outputf("a_%ld = %f\n", static_cast<long>(i), a[i - 1]);
  for (int k = 1; k <= Q; ++k) msg_outputf("b_%ld = %f\n", static_cast<long>(k), -beta[k - 1]);
  // Filled before the residues are computed, so coef already holds the estimates if that step
  // fails.
  if (coef) {
    for (int i = 1; i <= P; ++i) coef[i - 1] = a[i - 1];
    for (int k = 1; k <= Q; ++k) coef[P + k - 1] = -beta[k - 1];
  }
  double var = 0;
  if (model_residues(w, nw, a.data(), P, beta.data(), Q, &var, residues.data() + offset) < 0) {
    msg_error("Could not calculate model residues!");
    return -3;
  }
  if (spec) arma_spectral_density(a.data(), P, beta.data(), Q, var, spec, M, f0, f1);
  // Copied last, so res is left untouched on each earlier return.
  if (res) std::copy(residues.begin(), residues.end(), res);
  return 0;
}
