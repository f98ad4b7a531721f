/*
 * Evaluates the log-gamma, incomplete gamma, error, incomplete beta and inverse hyperbolic
 * functions. The gamma functions choose between a power series and a continued fraction by the
 * size of x and form the complement where needed; the error functions are the gamma functions with
 * shape 1/2. The beta function uses its own continued fraction and a symmetry relation.
 * Calculations run in long double and are rounded to double on return. The only state shared
 * between calls is the time of the last error message, which limits how often messages appear.
 */
#include "numlib/models/special_functions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>

#include "numlib/bridge.h"

namespace {

constexpr double kFloatMax = 3.4028234663852886e38;
constexpr long double kFpMin = 1e-300L;
// Relative size of the last term or factor at which a series or fraction stops.
constexpr long double kEps = 1e-17L;

// Time in seconds of the last message shown by msg_error_limited. It is atomic because several
// threads may report at once.
std::atomic<long long> last_report{0};

// Enough terms for the series and fractions to converge: they need O(sqrt(a))
// terms for a large shape parameter a. A run that still does not converge is
// reported, never silently cut.
long iteration_limit(double shape) {
  // A negative, infinite or NaN shape counts as 0, so the square root and the conversion to long
  // stay defined.
  const double s = std::isfinite(shape) ? std::max(shape, 0.0) : 0.0;
  // A shape of 100 gives 10000 + 1000 = 11000 terms. The cap keeps the value within the range of
  // long.
  return 10000 + static_cast<long>(std::min(100.0 * std::sqrt(s), 1e8));
}

long double ln_gamma_ext(long double x) {
  int sign = 0;
  // The reentrant variant stores the sign in a local variable instead of the global signgam, so
  // threads do not disturb each other. The sign is dropped; the result is the logarithm of the
  // absolute value.
  return lgammal_r(x, &sign);
}

// exp(-x + a ln x - ln Gamma(a)), formed in extended precision.
long double gamma_prefactor(long double a, long double x, long double lng) {
  // The power and the gamma function can each overflow although their quotient is moderate, so
  // they are combined as logarithms.
  return std::exp(-x + a * std::log(x) - lng);
}

long double gamma_series(long double a, long double x) {
  long double ap = a, del = 1.0L / a, sum = del;
  const long limit = iteration_limit(static_cast<double>(a));
  for (long n = 1; n <= limit; ++n) {
    ap += 1.0L;
    // Each term is the previous one times x / (a + n). For a = 1 and x = 1 the terms are 1, 1/2,
    // 1/6, ..., whose sum e - 1 times the prefactor 1/e gives about 0.632.
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * kEps) return sum * gamma_prefactor(a, x, ln_gamma_ext(a));
    if (!std::isfinite(sum)) break;
  }
  msg_error_limited("Incomplete gamma function: series did not converge!");
  return sum * gamma_prefactor(a, x, ln_gamma_ext(a));
}

long double gamma_cfrac(long double a, long double x) {
  // Lentz's method: c and d carry the ratios of successive numerators and denominators, and h is
  // the running product. For a = 1 the first an is 0, so h stays 1/x and the result is exp(-x).
  long double b = x + 1.0L - a, c = 1.0L / kFpMin, d = 1.0L / b, h = d;
  const long limit = iteration_limit(static_cast<double>(a));
  for (long i = 1; i <= limit; ++i) {
    const long double an = -i * (i - a);
    b += 2.0L;
    d = an * d + b;
    // A vanishing denominator would stop the recurrence with a division by zero; the tiny value
    // lets it continue.
    if (std::fabs(d) < kFpMin) d = kFpMin;
    c = b + an / c;
    if (std::fabs(c) < kFpMin) c = kFpMin;
    d = 1.0L / d;
    const long double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0L) < kEps) return gamma_prefactor(a, x, ln_gamma_ext(a)) * h;
    if (!std::isfinite(h)) break;
  }
  msg_error_limited("Incomplete gamma function: continued fraction did not converge!");
  return gamma_prefactor(a, x, ln_gamma_ext(a)) * h;
}

long double floored(long double v) { return std::fabs(v) < kFpMin ? kFpMin : v; }

long double beta_cfrac(long double a, long double b, long double x) {
  const long double qab = a + b, qap = a + 1.0L, qam = a - 1.0L;
  long double c = 1.0L, d = 1.0L / floored(1.0L - qab * x / qap), h = d;
  const long limit = iteration_limit(static_cast<double>(std::max(a, b)));
  // Each pass applies two coefficients of the fraction, the even and then the odd one. Convergence
  // is judged by the factor of the second.
  for (long m = 1; m <= limit; ++m) {
    const long double m2 = 2.0L * m;
    long double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1.0L / floored(1.0L + aa * d);
    c = floored(1.0L + aa / c);
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1.0L / floored(1.0L + aa * d);
    c = floored(1.0L + aa / c);
    const long double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0L) < kEps) return h;
    if (!std::isfinite(h)) break;
  }
  msg_error_limited("Incomplete beta function: continued fraction did not converge!");
  return h;
}

bool gamma_arguments_valid(double a, double x) {
  if (x < 0.0 || a <= 0.0 || std::isnan(a) || std::isnan(x)) {
    msg_error_limited("Invalid arguments for incomplete gamma function!");
    return false;
  }
  return true;
}

}  // namespace

void msg_error_limited(const char* text) {
  const long long now = static_cast<long long>(std::time(nullptr));
  long long last = last_report.load();
  // Messages are at least 10 seconds apart: after one at 100, 109 is silent and 110 reports. The
  // absolute difference also allows a message after the clock was set back by that much.
  while (std::llabs(now - last) > 9) {
    // Of several threads only one succeeds in storing its time and reports. A failed exchange
    // reloads last, so the others test the new time and normally leave the loop silently.
    if (last_report.compare_exchange_weak(last, now)) {
      msg_error(text);
      return;
    }
  }
}

double ln_gamma(double x) { return static_cast<double>(ln_gamma_ext(x)); }

void incomplete_gamma_series(double* p, double a, double x, double* ln_gamma_a) {
  *ln_gamma_a = ln_gamma(a);
  *p = x <= 0.0 ? 0.0 : static_cast<double>(gamma_series(a, x));
}

void incomplete_gamma_cfrac(double* q, double a, double x, double* ln_gamma_a) {
  *ln_gamma_a = ln_gamma(a);
  *q = static_cast<double>(gamma_cfrac(a, x));
}

double incomplete_gamma_p(double a, double x) {
  gamma_arguments_valid(a, x);
  if (x <= 0.0) return 0.0;
  if (std::isinf(x)) return 1.0;
  // The series converges quickly below a + 1 and the fraction above it. The fraction yields the
  // upper part Q, so P is its complement.
  if (x < a + 1.0) return static_cast<double>(gamma_series(a, x));
  return static_cast<double>(1.0L - gamma_cfrac(a, x));
}

double incomplete_gamma_q(double a, double x) {
  gamma_arguments_valid(a, x);
  if (x <= 0.0) return 1.0;
  if (std::isinf(x)) return 0.0;
  if (x < a + 1.0) return static_cast<double>(1.0L - gamma_series(a, x));
  return static_cast<double>(gamma_cfrac(a, x));
}

double error_function(double x) {
  // erf(x) = P(1/2, x^2) holds for x >= 0; the sign is put back because squaring loses it.
  const double y = incomplete_gamma_p(0.5, x * x);
  return x >= 0.0 ? y : -y;
}

double compl_error_function(double x) {
  // For positive x, Q is used directly: 1 - erf(x) would cancel to 0 for large x. For negative x
  // the result is 1 + erf(|x|), where nothing cancels.
  return x >= 0.0 ? incomplete_gamma_q(0.5, x * x) : 1.0 + incomplete_gamma_p(0.5, x * x);
}

double incomplete_beta_cfrac(double a, double b, double x) {
  return static_cast<double>(beta_cfrac(a, b, x));
}

double incomplete_beta(double a, double b, double x) {
  if (x < 0.0 || x > 1.0 || std::isnan(x)) {
    msg_error_limited("Bad x value for incomplete beta function!");
    return std::numeric_limits<double>::quiet_NaN();
  }
  // The end points are answered here because the logarithms below would be infinite.
  if (x == 0.0) return 0.0;
  if (x == 1.0) return 1.0;
  const long double la = a, lb = b, lx = x;
  // The factor x^a (1-x)^b / B(a, b), formed from logarithms against overflow. log1p keeps the
  // digits of 1 - x when x is tiny.
  const long double bt = std::exp(ln_gamma_ext(la + lb) - ln_gamma_ext(la) - ln_gamma_ext(lb) +
                                  la * std::log(lx) + lb * std::log1p(-lx));
  // The fraction converges quickly only below this bound; otherwise I_x(a, b) = 1 - I_(1-x)(b, a)
  // is used. For a = 2, b = 3 the bound is 3/7, so x = 0.5 takes the second way.
  if (x < (a + 1.0) / (a + b + 2.0)) return static_cast<double>(bt * beta_cfrac(la, lb, lx) / la);
  return static_cast<double>(1.0L - bt * beta_cfrac(lb, la, 1.0L - lx) / lb);
}

double arcosh(double x) {
  // NaN fails this comparison too, so it is reported and yields the largest float like an x below
  // 1.
  if (x >= 1.0) return std::acosh(x);
  msg_error_limited("arcosh(): x is less than one");
  return kFloatMax;
}

double arsinh(double x) { return std::asinh(x); }  // odd: arsinh(-x) = -arsinh(x)

double artanh(double x) {
  // The bounds -1 and 1 themselves, where the function is infinite, also end in the message and
  // the largest float, whatever the sign of x.
  if (std::fabs(x) < 1.0) return std::atanh(x);
  msg_error_limited("artanh(): abs(x) is bigger than 1!");
  return kFloatMax;
}
