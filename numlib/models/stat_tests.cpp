/*
 * Reduces float samples or bins to a test statistic and turns that into a probability through the
 * incomplete beta or gamma functions, the complementary error function or the Kolmogorov-Smirnov
 * series. The t, F and variance tests take their moments from mean_variance; the distance and rank
 * tests walk sorted copies made by sorted_copy. Arguments are checked before any result is stored,
 * so a test that returns a nonzero status leaves its out-parameters unwritten. Sums run in long
 * double and are narrowed to double at the end.
 */
#include "numlib/models/stat_tests.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "numlib/bridge.h"
#include "numlib/models/special_functions.h"
#include "numlib/sp/correlation.h"
#include "numlib/status.h"

namespace {

// A total order for sorting (NaN last), so that sorting is defined for any input.
bool float_less(float a, float b) {
  // NaN ranks above every number and equal to another NaN. With a plain a < b, NaN would look
  // equal to all values, which breaks the strict weak ordering std::sort requires.
  if (std::isnan(b)) return !std::isnan(a);
  return a < b;
}

// A sorted copy of x, or null when memory is short.
std::unique_ptr<float[]> sorted_copy(const float* x, int32_t n) {
  std::unique_ptr<float[]> c(new (std::nothrow) float[static_cast<size_t>(n)]);
  if (!c) return nullptr;
  std::copy(x, x + n, c.get());
  std::sort(c.get(), c.get() + n, float_less);
  return c;
}

// Sorted copies of both samples; false after the memory message of the
// two-sample tests.
bool sorted_copies(const float* x, int32_t nx, const float* y, int32_t ny,
                   std::unique_ptr<float[]>* sx, std::unique_ptr<float[]>* sy) {
  *sx = sorted_copy(x, nx);
  // The second copy is tried only when the first succeeded. Both kstwo and wilcoxon come through
  // here and so share one message.
  if (*sx) *sy = sorted_copy(y, ny);
  if (*sx && *sy) return true;
  msg_error("Memory allocation in kstwo() failed!\n");
  return false;
}

// Two-sided significance of Student's t with df degrees of freedom.
double t_significance(double t, double df) { return incomplete_beta(0.5 * df, 0.5, df / (df + t * t)); }

// Significance of a Kolmogorov-Smirnov distance d for the effective sample size ne.
double ks_significance(double ne, double d) {
  // Scales d so that the asymptotic series also serves moderate sizes: ne = 100 and d = 0.1 give
  // (10 + 0.12 + 0.011) * 0.1 = 1.0131 as the argument.
  const double e = std::sqrt(ne);
  return ks_probability((e + 0.12 + 0.11 / e) * d);
}

}  // namespace

int16_t mean_variance(const float* x, int32_t n, double* mean, double* variance) {
  long double sum = 0.0L;
  for (int32_t i = 0; i < n; ++i) sum += x[i];
  const long double m = sum / n;
  // s would be 0 in exact arithmetic. It collects the rounding error left in m, and s * s / n
  // takes that error out of the variance. With n = 1 the final division is 0 / 0, so callers that
  // use the variance need n >= 2.
  long double s = 0.0L, s2 = 0.0L;
  for (int32_t i = 0; i < n; ++i) {
    const long double d = x[i] - m;
    s += d;
    s2 += d * d;
  }
  *mean = static_cast<double>(m);
  *variance = static_cast<double>((s2 - s * s / n) / (n - 1));
  return 0;
}

int compare_float(const void* a, const void* b) {
  const float fa = *static_cast<const float*>(a), fb = *static_cast<const float*>(b);
  if (fa < fb) return -1;
  if (fa > fb) return 1;
  return 0;
}

double ks_probability(double lambda) {
  const double a2 = -2.0 * lambda * lambda;
  double fac = 2.0, sum = 0.0, previous = 0.0;
  for (int j = 1; j <= 100; ++j) {
    const double term = fac * std::exp(a2 * j * j);
    sum += term;
    // Stops when a term is tiny beside the one before it or beside the sum. For lambda = 1 the
    // terms are 0.27067, -0.00067 and 3e-8, and the third ends the loop with about 0.27. For
    // lambda = 0 the terms stay at 2 and -2, so the loop runs out and the result is 1.
    if (std::fabs(term) <= 0.001 * previous || std::fabs(term) <= 1e-8 * sum) return sum;
    fac = -fac;
    previous = std::fabs(term);
  }
  return 1.0;
}

double gauss_cdf(double x) { return 0.5 * (1.0 + error_function(x / std::sqrt(2.0))); }

int16_t ttest(const float* x, int32_t nx, const float* y, int32_t ny, int16_t unequal, double* t,
              double* significance) {
  if (nx < 2 || ny < 2) return status::kTooShort;
  double mx, vx, my, vy;
  mean_variance(x, nx, &mx, &vx);
  mean_variance(y, ny, &my, &vy);
  if (unequal == 0) {
    const double df = nx + ny - 2.0;
    const double s2 = ((nx - 1.0) * vx + (ny - 1.0) * vy) / df;
    if (s2 == 0.0) return status::kTooShort;
    *t = (mx - my) / std::sqrt(s2 * (1.0 / nx + 1.0 / ny));
    *significance = t_significance(*t, df);
    return 0;
  }
  // One constant sample is accepted here, since the other variance still keeps the divisor above
  // 0.
  if (vx + vy == 0.0) return status::kTooShort;
  const double a = vx / nx, b = vy / ny;
  *t = (mx - my) / std::sqrt(a + b);
  // Welch's degrees of freedom, usually not a whole number. With 10 values each and both variances
  // 2, a = b = 0.2 and df = 0.16 / (2 * 0.04 / 9) = 18, the same as the pooled test; unequal
  // variances lower it.
  const double df = (a + b) * (a + b) / (a * a / (nx - 1.0) + b * b / (ny - 1.0));
  *significance = t_significance(*t, df);
  return 0;
}

int16_t ttest_mean(const float* x, int32_t n, double mean_tested, int16_t sample_variance,
                   double known_variance, double* t, double* significance) {
  // A single value is enough when the variance is known; its undefined sample variance is
  // overwritten below before it is used.
  if (n < 1 || (sample_variance != 0 && n < 2)) return status::kTooShort;
  double mean, var;
  mean_variance(x, n, &mean, &var);
  if (sample_variance == 0) var = known_variance;
  // Written as a negation so that a NaN variance is rejected as well.
  if (!(var > 0.0)) return status::kTooShort;
  *t = std::sqrt(static_cast<double>(n)) * (mean - mean_tested) / std::sqrt(var);
  if (sample_variance != 0) {
    *significance = t_significance(*t, n - 1.0);
    return 0;
  }
  // Known variance: t is a standard normal deviate.
  *significance = compl_error_function(std::fabs(*t) / std::sqrt(2.0));
  msg_outputf("\n test value: %f\n", *significance);
  return 0;
}

int16_t ftest(const float* x, int32_t nx, const float* y, int32_t ny, double* f,
              double* significance) {
  // The zeros stay in place when a sample is too short, so that case takes the same exit as a
  // constant sample.
  double mx = 0, vx = 0, my = 0, vy = 0;
  if (nx >= 2 && ny >= 2) {
    mean_variance(x, nx, &mx, &vx);
    mean_variance(y, ny, &my, &vy);
  }
  if (vx == 0.0 || vy == 0.0) {
    msg_error("bad statistics in ttest() \n");
    return status::kTooShort;
  }
  double df1, df2;
  // The larger variance goes on top, so f is at least 1, and df1 must follow the numerator's
  // sample.
  if (vx > vy) {
    *f = vx / vy;
    df1 = nx - 1.0;
    df2 = ny - 1.0;
  } else {
    *f = vy / vx;
    df1 = ny - 1.0;
    df2 = nx - 1.0;
  }
  // Doubles the upper tail of F. With unequal sizes that tail can exceed one half even though f >=
  // 1; a tail of 0.6 gives 1.2, which is folded back to 0.8.
  double p = 2.0 * incomplete_beta(0.5 * df2, 0.5 * df1, df2 / (df2 + df1 * *f));
  if (p > 1.0) p = 2.0 - p;
  *significance = p;
  return 0;
}

int16_t chi2_reference(const float* observed, const float* expected, int32_t bins,
                       int32_t constraints, int32_t* df, double* chi2, double* significance) {
  *df = bins - constraints;
  long double sum = 0.0L;
  for (int32_t i = 0; i < bins; ++i) {
    if (expected[i] <= 0.0f) msg_error("Bad expected number in reference distribution");
    const long double d = static_cast<long double>(observed[i]) - expected[i];
    sum += d * d / expected[i];
  }
  *chi2 = static_cast<double>(sum);
  *significance = incomplete_gamma_q(0.5 * *df, 0.5 * *chi2);
  return 0;
}

int16_t chi2_two(const float* bins1, const float* bins2, int32_t bins, int32_t constraints,
                 int32_t* df, double* chi2, double* significance) {
  long double s1 = 0.0L, s2 = 0.0L;
  for (int32_t i = 0; i < bins; ++i) {
    s1 += bins1[i];
    s2 += bins2[i];
  }
  // These factors bring both sets to a common scale. For totals 100 and 400, r12 = 2 and r21 =
  // 0.5, so bins of 10 and 40 give 20 - 20 = 0.
  const long double r12 = std::sqrt(s2 / s1), r21 = std::sqrt(s1 / s2);
  *df = bins - constraints;
  long double sum = 0.0L;
  for (int32_t i = 0; i < bins; ++i) {
    // A bin empty in both sets would divide 0 by 0 and carries no information, so it also gives up
    // its degree of freedom.
    if (bins1[i] == 0.0f && bins2[i] == 0.0f) {
      --*df;
      continue;
    }
    const long double d = r12 * bins1[i] - r21 * bins2[i];
    sum += d * d / (static_cast<long double>(bins1[i]) + bins2[i]);
  }
  *chi2 = static_cast<double>(sum);
  *significance = incomplete_gamma_q(0.5 * *df, 0.5 * *chi2);
  return 0;
}

int16_t chi2_variance(const float* x, int32_t n, double variance_tested, double* chi2,
                      double* probability) {
  if (variance_tested == 0.0 || n < 2) return status::kTooShort;
  double mean, var;
  mean_variance(x, n, &mean, &var);
  *chi2 = (n - 1.0) * var / variance_tested;
  *probability = incomplete_gamma_p(0.5 * (n - 1.0), 0.5 * *chi2);
  return 0;
}

int16_t ksone(const float* x, int32_t n, double (*cdf)(double), double* d, double* significance) {
  if (n < 1) return status::kTooShort;
  std::unique_ptr<float[]> s = sorted_copy(x, n);
  if (!s) {
    msg_error("Memory allocation in ksone() failed!\n");
    return status::kOutOfMemory;
  }
  double dmax = 0.0, fo = 0.0;
  for (int32_t j = 0; j < n; ++j) {
    const double fn = (j + 1.0) / n;
    const double ff = cdf(s[j]);
    // The empirical distribution jumps from fo to fn at this value, so the gap is measured on both
    // sides of the step. With n = 4, the first value and cdf = 0.4, the gaps are 0.4 and 0.15, and
    // 0.4 counts.
    const double dt = std::max(std::fabs(fo - ff), std::fabs(fn - ff));
    if (dt > dmax) dmax = dt;
    fo = fn;
  }
  *d = dmax;
  *significance = ks_significance(n, dmax);
  return 0;
}

int16_t kstwo(const float* x, int32_t nx, const float* y, int32_t ny, double* d,
              double* significance) {
  if (nx < 1 || ny < 1) return status::kTooShort;
  std::unique_ptr<float[]> sx, sy;
  if (!sorted_copies(x, nx, y, ny, &sx, &sy)) return status::kOutOfMemory;
  int32_t j1 = 0, j2 = 0;
  double f1 = 0.0, f2 = 0.0, dmax = 0.0;
  // The walk may end with the shorter run: that sample's fraction is then 1 and the other can only
  // rise towards it, so the gap no longer grows.
  while (j1 < nx && j2 < ny) {
    const float d1 = sx[j1], d2 = sy[j2];
    // Comparing through float_less makes at least one index advance on each pass even for NaN,
    // where a plain <= would be false both ways and the loop would not end.
    if (!float_less(d2, d1)) f1 = static_cast<double>(++j1) / nx;
    if (!float_less(d1, d2)) f2 = static_cast<double>(++j2) / ny;
    dmax = std::max(dmax, std::fabs(f2 - f1));
  }
  *d = dmax;
  *significance = ks_significance(static_cast<double>(nx) * ny / (static_cast<double>(nx) + ny), dmax);
  return 0;
}

int16_t gauss_test(const float* x, int32_t n, double* d, double* significance) {
  // Any failure of ksone becomes kOutOfMemory, including the kTooShort it gives for an empty
  // sample.
  return ksone(x, n, gauss_cdf, d, significance) == 0 ? 0 : status::kOutOfMemory;
}

int16_t wilcoxon(const float* x, int32_t nx, const float* y, int32_t ny, double* u,
                 double* significance) {
  if (nx < 1 || ny < 1) return status::kTooShort;
  std::unique_ptr<float[]> sx, sy;
  if (!sorted_copies(x, nx, y, ny, &sx, &sy)) return status::kOutOfMemory;
  // Walk the two sorted samples by groups of equal values.
  long double big_u = 0.0L;
  int32_t i = 0, j = 0;
  while (i < nx) {
    const float v = sx[i];
    while (j < ny && float_less(sy[j], v)) ++j;
    int32_t cx = 0, cy = 0;
    while (i + cx < nx && !float_less(v, sx[i + cx])) ++cx;
    while (j + cy < ny && !float_less(v, sy[j + cy]) && !float_less(sy[j + cy], v)) ++cy;
    // Each of the cx equal x values has j y values below it and cy ties. For x = {2, 2, 5} and y =
    // {1, 2}, v = 2 adds 2 * 1 + 0.5 * 2 * 1 = 3 and v = 5 adds 2, so U = 5 against an expected 3.
    // The tied y values are not skipped here; the next larger x value moves j past them.
    big_u += static_cast<long double>(cx) * j + 0.5L * cx * cy;
    i += cx;
  }
  const double half = 0.5 * static_cast<double>(nx) * ny;
  *u = std::fabs(static_cast<double>(big_u) - half);
  // The sizes are widened before multiplying, because a product such as 50000 * 50000 does not fit
  // in int32_t.
  const double sigma = std::sqrt(static_cast<double>(nx) * ny * (static_cast<double>(nx) + ny + 1.0) / 12.0);
  *significance = compl_error_function(*u / sigma / std::sqrt(2.0));
  return 0;
}

int16_t ptstat(const float* x, int32_t n, double* q, double* significance) {
  if (n < 2) return status::kTooShort;
  std::unique_ptr<float[]> r(new (std::nothrow) float[static_cast<size_t>(n)]);
  if (!r) {
    msg_error("Memory allocation in ptstat() failed!\n");
    return status::kOutOfMemory;
  }
  const int ac = autocorr(x, n, r.get());
  if (ac != 0) {
    msg_error("calling autocorr in ptstat() failed!\n");
    return ac == status::kTooShort ? status::kTooShort : status::kOutOfMemory;
  }
  // Keeps every lag below n, so n - k is at least 1 in the weights: n = 5 uses 4 lags, n = 11 uses
  // 10.
  const int32_t h = n > 10 ? 10 : n - 1;
  const double nn = n;
  long double sum = 0.0L;
  // Starts at lag 1, leaving out r[0]. With n = 100 and r[1] = 0.2 the first term is 100 * 102 /
  // 99 * 0.04, about 4.12.
  for (int32_t k = 1; k <= h; ++k)
    sum += nn * (nn + 2.0) / (nn - k) * static_cast<long double>(r[k]) * r[k];
  *q = static_cast<double>(sum);
  *significance = incomplete_gamma_q(0.5 * h, 0.5 * *q);
  return 0;
}
