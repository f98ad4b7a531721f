/*
 * Fits straight lines, exponentials, power laws and multiple linear models by least squares. The
 * three single-variable regressions share fit_line, which receives its x and y values through
 * small functions, so logarithms are taken on the fly and no transformed copy is stored. The sign
 * test must come before the logarithms, and the intercept is turned back into a factor afterwards.
 * multlinreg instead builds normal equations, solves them through the matrix layer and subtracts
 * the fit from y. Sums run in long double, and results are handed out as double.
 */
#include "numlib/models/regress.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "numlib/bridge.h"
#include "numlib/models/matrix_layer.h"
#include "numlib/status.h"

namespace {

using R = long double;

// Result of fit_line: intercept, slope, correlation and the standard errors of intercept and
// slope, all in the transformed coordinates.
struct Line {
  double a, b, r, sigma_a, sigma_b;
};

// The sign of the first value (+1 when it is above 0); every value must have
// that sign, zero included, so that its logarithm exists.
bool same_sign(const float* v, int32_t n, const char* message, int* sign) {
  *sign = (n > 0 && v[0] > 0.0f) ? 1 : -1;
  // Multiplying by the sign lets one comparison reject zero, the opposite sign and NaN. A leading
  // zero selects -1 and then fails here at i = 0.
  for (int32_t i = 0; i < n; ++i)
    if (!(v[i] * *sign > 0.0f)) {
      msg_error(message);
      return false;
    }
  return true;
}

// Least-squares line through (xt(i), yt(i)), i = 0..n-1, with centred sums.
template <class X, class Y>
int16_t fit_line(int32_t n, X xt, Y yt, Line* out) {
  // Whatever is not computed below stays NaN: the whole line after a failure, the two standard
  // errors for n = 2.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  *out = {nan, nan, nan, nan, nan};
  R sx = 0.0L, sy = 0.0L;
  for (int32_t i = 0; i < n; ++i) {
    sx += xt(i);
    sy += yt(i);
  }
  const R mx = n > 0 ? sx / n : 0.0L, my = n > 0 ? sy / n : 0.0L;
  R sxx = 0.0L, sxy = 0.0L, syy = 0.0L;
  for (int32_t i = 0; i < n; ++i) {
    // Subtracting the means first keeps the sums small; differences of large raw sums would lose
    // digits.
    const R dx = xt(i) - mx, dy = yt(i) - my;
    sxx += dx * dx;
    sxy += dx * dy;
    syy += dy * dy;
  }
  if (n < 2 || sxx == 0.0L) {
    msg_error("Regression needs at least two distinct x values.\n");
    return status::kTooShort;
  }
  const R b = sxy / sxx, a = my - b * mx;
  R rss = 0.0L;
  for (int32_t i = 0; i < n; ++i) {
    // The residuals need a and b, hence a third pass over the data.
    const R e = yt(i) - a - b * xt(i);
    rss += e * e;
  }
  out->a = static_cast<double>(a);
  out->b = static_cast<double>(b);
  // -2 lies outside the range of a correlation, so it cannot be mistaken for one. It marks
  // constant y values.
  out->r = syy == 0.0L ? -2.0 : static_cast<double>(sxy / std::sqrt(sxx * syy));
  // Two points leave no degree of freedom, and n - 2 would be a zero divisor.
  if (n > 2) {
    const R s2 = rss / (n - 2);
    out->sigma_b = static_cast<double>(std::sqrt(s2 / sxx));
    out->sigma_a = static_cast<double>(std::sqrt(s2 * (1.0L / n + mx * mx / sxx)));
  }
  return 0;
}

// Also called after a failed fit, so that the caller receives the NaN values instead of stale
// numbers.
void hand_out(const Line& l, double* a, double* b, double* r, double* sa, double* sb) {
  *a = l.a;
  *b = l.b;
  *r = l.r;
  *sa = l.sigma_a;
  *sb = l.sigma_b;
}

constexpr const char* kSignOfY = "Entire signal must be \npositive or negative.\n";
constexpr const char* kSignOfX = "All x-values must be either\npositive or negative.\n";

}  // namespace

int16_t linear_regression(const float* y, int32_t n, double* a, double* b, double* r,
                          double* sigma_a, double* sigma_b) {
  Line l;
  const int16_t s = fit_line(n, [](int32_t i) { return static_cast<R>(i); },
                             [y](int32_t i) { return static_cast<R>(y[i]); }, &l);
  hand_out(l, a, b, r, sigma_a, sigma_b);
  return s;
}

int16_t exp_regression(const float* y, int32_t n, double* A, double* b, double* r,
                       double* sigma_a, double* sigma_b) {
  int sy;
  // Returns before anything is written, so the caller's results keep their old contents.
  if (!same_sign(y, n, kSignOfY, &sy)) return status::kInvalid;
  Line l;
  const int16_t s = fit_line(n, [](int32_t i) { return static_cast<R>(i); },
                             [y, sy](int32_t i) { return std::log(static_cast<R>(sy * y[i])); }, &l);
  // Undoes the logarithm and restores the sign. For y = -2, -4, -8 the fit sees ln 2, ln 4, ln 8,
  // giving a = b = ln 2 and thus A = -2. sigma_a still belongs to a, not to A.
  l.a = sy * std::exp(l.a);
  hand_out(l, A, b, r, sigma_a, sigma_b);
  return s;
}

int16_t power_regression(const float* x, const float* y, int32_t n, double* A, double* b,
                         double* r, double* sigma_a, double* sigma_b) {
  int sx, sy;
  // y is tested first, so when both signals have bad signs only the message about y appears.
  if (!same_sign(y, n, kSignOfY, &sy) || !same_sign(x, n, kSignOfX, &sx)) return status::kInvalid;
  Line l;
  const int16_t s = fit_line(n, [x, sx](int32_t i) { return std::log(static_cast<R>(sx * x[i])); },
                             [y, sy](int32_t i) { return std::log(static_cast<R>(sy * y[i])); }, &l);
  l.a = sy * std::exp(l.a);
  hand_out(l, A, b, r, sigma_a, sigma_b);
  return s;
}

int16_t multlinreg(const float* const* x, int32_t k, const float* y, int32_t n, float* residual) {
  using matrix_layer::Fortran_matrix;
  using matrix_layer::Vector;
  const int32_t K = k + 1;
  if (k < 0) return status::kInvalid;
  // Normal equations, sums in extended precision; index K is the constant.
  std::unique_ptr<R[]> m(new (std::nothrow) R[static_cast<size_t>(K) * K]());
  std::unique_ptr<R[]> v(new (std::nothrow) R[static_cast<size_t>(K)]());
  Fortran_matrix<double> M(K, K);
  Vector<double> rhs(K);
  if (!m || !v || !M.ok() || !rhs.ok()) {
    msg_error("Memory allocation failed in multlinreg()!\n");
    return status::kOutOfMemory;
  }
  // Treats the constant as one more regressor whose samples are all 1, which lets the loops below
  // handle it like the others.
  auto at = [&](int32_t s, int32_t i) -> R { return i < k ? static_cast<R>(x[i][s]) : 1.0L; };
  for (int32_t s = 0; s < n; ++s)
    for (int32_t i = 0; i < K; ++i) {
      const R xi = at(s, i);
      // The matrix is symmetric, so the lower triangle is enough; it is mirrored when copied to M.
      // For x = 0, 1, 2 and y = 1, 3, 5 this gives the rows (5, 3) and (3, 3) with right side (13,
      // 9), solved by a_1 = 2 and b = 1.
      for (int32_t j = 0; j <= i; ++j) m[static_cast<size_t>(i) * K + j] += xi * at(s, j);
      v[i] += xi * y[s];
    }
  for (int32_t i = 0; i < K; ++i) {
    for (int32_t j = 0; j <= i; ++j)
      M(i + 1, j + 1) = M(j + 1, i + 1) = static_cast<double>(m[static_cast<size_t>(i) * K + j]);
    rhs(i + 1) = static_cast<double>(v[i]);
  }
  Vector<int> index;
  const int lu = matrix_layer::LU_factor(M, index);
  if (lu != 0) {
    if (lu == status::kOutOfMemory) {
      msg_error("Memory allocation failed in multlinreg()!\n");
      return status::kOutOfMemory;
    }
    msg_error("LU_factor() in multlinreg() failed.\n");
    msg_output("signals are linearly dependent.\nchoose linearly independent signals!!\n");
    return status::kOutOfMemory;
  }
  // The solution replaces the right side: from here on rhs(1..k) are the coefficients and rhs(K)
  // is the constant.
  if (matrix_layer::LU_solve(M, index, rhs) != 0) {
    msg_error("LU_Solve() in multlinreg() failed.\n");
    return status::kOutOfMemory;
  }
  msg_output(
      "first signal is unsplit(x_1, x_2,...), second is y.\nestimated coefficients of y = "
      "a_1*x_1 +a_2*x_2 + ... + b,: \n");
  if (n > 0)
    for (int32_t i = 1; i <= k; ++i) msg_outputf("a_%ld = %f\n", static_cast<long>(i), rhs(i));
  for (int32_t s = 0; s < n; ++s) {
    R fit = rhs(K);
    for (int32_t i = 0; i < k; ++i) fit += static_cast<R>(rhs(i + 1)) * x[i][s];
    residual[s] = static_cast<float>(y[s] - fit);
  }
  msg_outputf("b = %f\n", rhs(K));
  return 0;
}
