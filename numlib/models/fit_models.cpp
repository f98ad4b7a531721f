/*
 * Evaluates model curves at one x together with the derivatives by every parameter, as a
 * least-squares fit needs them. Each formula is a term function that sees its own parameters
 * 0-based; the public functions bind it to sum_terms, which adds up repeated terms, or to one_set,
 * which takes a single set, and both map to the caller's 1-based vectors. The two polynomial
 * models run their own loops instead. Terms work in long double or double, and results are
 * narrowed to float at the end. A term that refuses its input writes a message and returns a
 * negative status, which ends the evaluation before y is written. Nothing is kept between calls.
 */
#include "numlib/models/fit_models.h"

#include <cmath>

#include "numlib/bridge.h"
#include "numlib/models/special_functions.h"

namespace {

using R = long double;

constexpr R kPi = 3.141592653589793238462643383279502884L;
// Below this size a divisor counts as zero; some terms use 1e-5 or an exact test instead.
constexpr R kTiny = 1e-7L;

constexpr const char* kDivisionByZero = "Division by zero!";
constexpr const char* kBadLog = "Cannot calculate logarithm for values <= 0!";
constexpr const char* kZeroTau = "Time constant (tau) mustn't be zero!";
constexpr const char* kZeroSigma = "Gauss width (sigma) mustn't be zero!";
constexpr const char* kZeroTheta = "Parameter theta mustn't be zero!";
constexpr const char* kZeroK = "Function fitting: parameter k mustn't be zero!";

// Writes the message and gives the status, for `return fail(...)`.
int16_t fail(const char* message, int16_t status) {
  msg_error(message);
  return status;
}

// One term: value and the derivatives by its P parameters p[0..P-1].
using TermFn = int16_t (*)(R x, const float* p, R* value, R* d);

// Sums whole terms of P parameters over a[1..ma].
template <int P, TermFn Term>
int16_t sum_terms(float x, const float* a, float* y, float* dyda, int32_t ma) {
  // Cleared first because parameters behind the last whole term get no derivative: with P = 3 and
  // ma = 7, terms start at 1 and 4, and dyda[7] stays 0.
  for (int32_t i = 1; i <= ma; ++i) dyda[i] = 0.0f;
  R sum = 0.0L;
  for (int32_t i = 1; i + P - 1 <= ma; i += P) {
    R v = 0.0L, d[P] = {};
    // Passing a + i makes a[i] the term's p[0]. On failure, derivatives of earlier terms are
    // already in dyda while y is unchanged.
    if (int16_t s = Term(x, a + i, &v, d); s != 0) return s;
    sum += v;
    // The model is a plain sum, so the derivative by a parameter comes from its own term alone and
    // needs no adding up.
    for (int j = 0; j < P; ++j) dyda[i + j] = static_cast<float>(d[j]);
  }
  *y = static_cast<float>(sum);
  return 0;
}

// One fixed set of P parameters a[1..P]; a larger ma is ignored, a smaller
// one refused (the vector would not hold the set).
template <int P, TermFn Term>
int16_t one_set(float x, const float* a, float* y, float* dyda, int32_t ma) {
  if (ma < P) return fail("Number of coefficients does not match order.", -3);
  R v = 0.0L, d[P] = {};
  // Parameters start at a[1], hence the offset here and in the loop below.
  if (int16_t s = Term(x, a + 1, &v, d); s != 0) return s;
  *y = static_cast<float>(v);
  for (int j = 0; j < P; ++j) dyda[j + 1] = static_cast<float>(d[j]);
  return 0;
}

int16_t gauss_term(R x, const float* p, R* v, R* d) {
  const R A = p[0], mu = p[1], sigma = p[2];
  if (std::fabs(sigma) < kTiny) return fail(kZeroSigma, -3);
  const R u = (x - mu) / sigma;
  const R shape = std::exp(-u * u) / (std::sqrt(kPi) * sigma);
  *v = A * shape;
  // Taken from the shape rather than as value / A, so it also holds for A = 0.
  d[0] = shape;
  d[1] = *v * 2.0L * u / sigma;
  d[2] = *v * (2.0L * u * u - 1.0L) / sigma;
  return 0;
}

// One exponentially modified Gauss peak G Phi(z) with G = t exp(t d + s^2 t^2/4),
// z = -sqrt2 (d/s + s t/2), and its derivatives by d, s and t.
struct EmgPart {
  double value, by_d, by_s, by_t;
};
// With positive s and t the exponential tail lies at x below the centre. The caller must rule out
// s = 0 and t = 0, since both are divisors here.
EmgPart emg_part(double dd, double s, double t) {
  const double sqrt2 = std::sqrt(2.0);
  const double g = t * std::exp(t * dd + s * s * t * t / 4.0);
  const double z = -sqrt2 * (dd / s + s * t / 2.0);
  const double phi = normal_cdf(z), dens = normal_density(z);
  EmgPart r;
  r.value = g * phi;
  // Product rule in all three: the first part is the derivative of G times Phi, the second G times
  // the density at z times the derivative of z.
  r.by_d = t * g * phi + g * dens * (-sqrt2 / s);
  r.by_s = g * (s * t * t / 2.0) * phi + g * dens * (-sqrt2 * (-dd / (s * s) + t / 2.0));
  r.by_t = g * (1.0 / t + dd + s * s * t / 2.0) * phi + g * dens * (-sqrt2 * s / 2.0);
  return r;
}

// Difference of two peaks that share centre and t but have their own amplitudes and widths.
int16_t expgauss_term(R x, const float* p, R* v, R* d) {
  const double A1 = p[0], A2 = p[1], mu = p[2], s1 = p[3], s2 = p[4], t = p[5];
  if (std::fabs(s1) < 1e-7 || std::fabs(s2) < 1e-7) return fail(kZeroSigma, -3);
  if (std::fabs(t) < 1e-7) return fail(kZeroTau, -3);
  const double dd = static_cast<double>(x) - mu;
  const EmgPart e1 = emg_part(dd, s1, t), e2 = emg_part(dd, s2, t);
  *v = A1 * e1.value - A2 * e2.value;
  d[0] = e1.value;
  d[1] = -e2.value;
  // Negated because dd = x - mu falls as mu grows.
  d[2] = -(A1 * e1.by_d - A2 * e2.by_d);
  d[3] = A1 * e1.by_s;
  d[4] = -A2 * e2.by_s;
  d[5] = A1 * e1.by_t - A2 * e2.by_t;
  return 0;
}

// A Lorentz peak A / (pi theta) / (1 + u^2) and its derivatives by A, mu, theta.
void lorentz_peak(R x, R A, R mu, R theta, R* v, R* dA, R* dmu, R* dtheta) {
  const R u = (x - mu) / theta, q = 1.0L + u * u;
  *dA = 1.0L / (kPi * theta * q);
  *v = A * *dA;
  *dmu = *v * 2.0L * u / (theta * q);
  *dtheta = *v / theta * (u * u - 1.0L) / q;
}

int16_t lorentz_term(R x, const float* p, R* v, R* d) {
  if (std::fabs(static_cast<R>(p[2])) < kTiny) return fail(kZeroTheta, -3);
  lorentz_peak(x, p[0], p[1], p[2], v, &d[0], &d[1], &d[2]);
  return 0;
}

// Parameters are grouped by kind, not by peak: amplitudes 0 and 1, centres 2 and 3, widths 4 and
// 5.
int16_t lorentz_difference_term(R x, const float* p, R* v, R* d) {
  if (std::fabs(static_cast<R>(p[4])) < kTiny || std::fabs(static_cast<R>(p[5])) < kTiny)
    return fail(kZeroTheta, -3);
  R v1, v2;
  lorentz_peak(x, p[0], p[2], p[4], &v1, &d[0], &d[2], &d[4]);
  lorentz_peak(x, p[1], p[3], p[5], &v2, &d[1], &d[3], &d[5]);
  *v = v1 - v2;
  // The second peak is subtracted, so its three derivatives change sign; lorentz_peak gave them
  // for a positive peak.
  d[1] = -d[1];
  d[3] = -d[3];
  d[5] = -d[5];
  return 0;
}

// f multiplies x without a factor 2 pi, so it is an angular frequency, and the phase is in
// radians.
int16_t sine_term(R x, const float* p, R* v, R* d) {
  const R A = p[0], f = p[1], phase = p[2];
  const R s = std::sin(f * x + phase), c = std::cos(f * x + phase);
  *v = A * s;
  d[0] = s;
  d[1] = A * x * c;
  d[2] = A * c;
  return 0;
}

int16_t dampsine_term(R x, const float* p, R* v, R* d) {
  const R A = p[0], f = p[1], phase = p[2], tau = p[3];
  if (std::fabs(tau) < 1e-5L) return fail(kZeroTau, -3);
  const R e = std::exp(-x / tau), s = std::sin(f * x + phase), c = std::cos(f * x + phase);
  *v = A * e * s;
  d[0] = e * s;
  d[1] = A * e * x * c;
  d[2] = A * e * c;
  // From the derivative of exp(-x / tau) by tau, which is the exponential times x / tau^2.
  d[3] = *v * x / (tau * tau);
  return 0;
}

// Passes through A / 2 at x = x0, where e is 1.
int16_t logistic_term(R x, const float* p, R* v, R* d) {
  const R A = p[0], k = p[1], x0 = p[2];
  const R e = std::exp(-k * (x - x0)), den = 1.0L + e;
  if (std::fabs(den) < kTiny) return fail(kDivisionByZero, -2);
  *v = A / den;
  d[0] = 1.0L / den;
  d[1] = A * e * (x - x0) / (den * den);
  d[2] = -A * e * k / (den * den);
  return 0;
}

// A constant plus two exponentials, each with its own amplitude and time constant.
int16_t expdecay_term(R x, const float* p, R* v, R* d) {
  const R a2 = p[1], a3 = p[2], a4 = p[3], a5 = p[4];
  if (std::fabs(a4) < 1e-5L || std::fabs(a5) < 1e-5L) return fail(kZeroTau, -3);
  const R e4 = std::exp(-x / a4), e5 = std::exp(-x / a5);
  *v = p[0] + a2 * e4 + a3 * e5;
  d[0] = 1.0L;
  d[1] = e4;
  d[2] = e5;
  d[3] = a2 * e4 * x / (a4 * a4);
  d[4] = a3 * e5 * x / (a5 * a5);
  return 0;
}

int16_t log_term(R x, const float* p, R* v, R* d) {
  const R arg = x - p[2];
  if (arg <= 0.0L) return fail(kBadLog, -3);
  *v = p[0] + p[1] * std::log(arg);
  d[0] = 1.0L;
  d[1] = std::log(arg);
  d[2] = -p[1] / arg;
  return 0;
}

// For positive dx the curve runs from A1 at small x to A2 at large x, with their mean at x0.
int16_t boltzmann_term(R x, const float* p, R* v, R* d) {
  const R A1 = p[0], A2 = p[1], x0 = p[2], dx = p[3];
  if (std::fabs(dx) < kTiny) return fail(kZeroTau, -3);
  const R e = std::exp((x - x0) / dx), den = 1.0L + e;
  if (std::fabs(den) < kTiny) return fail(kDivisionByZero, -2);
  *v = A2 + (A1 - A2) / den;
  d[0] = 1.0L / den;
  // The weights of A1 and A2 add up to 1, so this is the remainder of d[0].
  d[1] = 1.0L - 1.0L / den;
  d[2] = (A1 - A2) * e / (dx * den * den);
  d[3] = (A1 - A2) * e * (x - x0) / (dx * dx * den * den);
  return 0;
}

int16_t weibull_term(R x, const float* p, R* v, R* d) {
  const R A = p[0], k = p[1], xc = p[2], dd = p[3];
  if (std::fabs(k) < kTiny) return fail(kZeroK, -2);
  const R w = k * (x - xc);
  // Keeps the logarithm away from 0 and also x - xc, by which d[2] divides.
  if (std::fabs(w) < kTiny) return fail(kBadLog, -2);
  const R W = std::pow(w, dd), e = std::exp(-W);
  *v = A * (1.0L - e);
  d[0] = 1.0L - e;
  d[1] = A * e * dd * W / k;
  d[2] = -A * e * dd * W / (x - xc);
  d[3] = A * e * W * std::log(w);
  return 0;
}

// Reaches a / 2 at x = b.
int16_t hyperbola_term(R x, const float* p, R* v, R* d) {
  const R a = p[0], b = p[1], den = b + x;
  if (den == 0.0L) return fail(kDivisionByZero, -2);
  *v = a * x / den;
  d[0] = x / den;
  d[1] = -a * x / (den * den);
  return 0;
}

int16_t nelder_term(R x, const float* p, R* v, R* d) {
  const R t = x + p[0], a3 = p[2], a4 = p[3];
  const R den = p[1] + a3 * t + a4 * t * t;
  if (std::fabs(den) < kTiny) return fail(kDivisionByZero, -2);
  const R den2 = den * den;
  *v = t / den;
  // Quotient rule: p[0] shifts t, which stands in both numerator and denominator. The other three
  // parameters stand in the denominator only.
  d[0] = (den - t * (a3 + 2.0L * a4 * t)) / den2;
  d[1] = -t / den2;
  d[2] = -t * t / den2;
  d[3] = -t * t * t / den2;
  return 0;
}

int16_t richards_term(R x, const float* p, R* v, R* d) {
  const R A = p[0], b = p[1], k = p[2], dd = p[3];
  if (std::fabs(dd) < kTiny) return fail("Richards fitting: parameter d mustn't be zero!", -3);
  const R e = std::exp(-(b + k * x) / dd), B = 1.0L + e;
  if (std::fabs(B) < kTiny) return fail(kDivisionByZero, -3);
  const R Bd = std::pow(B, dd), Bd1 = std::pow(B, dd - 1.0L);
  *v = A * Bd;
  d[0] = Bd;
  // The outer power brings down a factor dd and the exponent a factor 1 / dd; they cancel, so
  // neither appears here or in d[2].
  d[1] = -A * Bd1 * e;
  d[2] = -A * Bd1 * e * x;
  // dd is both the outer power and a divisor in the exponent: the logarithm comes from the first,
  // the second summand from the other.
  d[3] = *v * (std::log(B) + e * (b + k * x) / (dd * B));
  return 0;
}

int16_t monomol_term(R x, const float* p, R* v, R* d) {
  const R A1 = p[0], A2 = p[1], k = p[2];
  if (A1 < 0.0L || A2 < 0.0L)
    return fail("Monomolecular growth model fitting: parameters A1 and A2 must be > 0!", -3);
  const R e = std::exp(-k * x);
  *v = A1 - A2 * e;
  d[0] = 1.0L;
  d[1] = -e;
  d[2] = A2 * x * e;
  return 0;
}

int16_t bradley_term(R x, const float* p, R* v, R* d) {
  const R a = p[0], b = p[1];
  // The product must be positive, so x between 0 and 1 needs a positive b and x above 1 a negative
  // one.
  const R u = -b * std::log(x);
  if (!(u > kTiny)) {  // also refuses x <= 0, whose logarithm is undefined
    msg_errorf("Bradley fitting: - b * ln(x) must be > 0! (b=%g, x=%g)", static_cast<double>(b),
               static_cast<double>(x));
    return -3;
  }
  if (std::fabs(b) < kTiny) return fail("Bradley fitting: parameter b mustn't be zero!", -2);
  *v = a * std::log(u);
  d[0] = std::log(u);
  // b only scales u, so the derivative of ln(u) by b is 1 / b, whatever x is.
  d[1] = a / b;
  return 0;
}

int16_t chapman_term(R x, const float* p, R* v, R* d) {
  const R a = p[0], b = p[1], c = p[2];
  const R e = std::exp(-b * x), B = 1.0L - e;
  // Refuses b * x of about 1e-7 or less, which includes x = 0, before the powers and the logarithm
  // of B are taken.
  if (B <= kTiny) return fail(kBadLog, -3);
  const R Bc = std::pow(B, c);
  *v = a * Bc;
  d[0] = Bc;
  d[1] = a * c * std::pow(B, c - 1.0L) * x * e;
  d[2] = *v * std::log(B);
  return 0;
}

int16_t gunary_term(R x, const float* p, R* v, R* d) {
  const R sx = std::sqrt(x), den = p[0] + p[1] * x + p[2] * sx, den2 = den * den;
  *v = x / den;
  // Each derivative is -x / den^2 times the factor that the parameter has in the denominator: 1, x
  // or sqrt(x).
  d[0] = -x / den2;
  d[1] = -x * x / den2;
  d[2] = -x * sx / den2;
  return 0;
}

int16_t harris_term(R x, const float* p, R* v, R* d) {
  const R b = p[1], xc = std::pow(x, static_cast<R>(p[2]));
  const R den = p[0] + b * xc, den2 = den * den;
  *v = 1.0L / den;
  d[0] = -1.0L / den2;
  d[1] = -xc / den2;
  d[2] = xc == 0.0L ? 0.0L : -b * xc * std::log(x) / den2;  // x^c ln x -> 0 as x -> 0
  return 0;
}

int16_t hill_term(R x, const float* p, R* v, R* d) {
  const R V = p[0], k = p[1], n = p[2];
  // Tested before the sign so that a k near 0 of either sign gets the message about zero, and a
  // clearly negative one the message about powers.
  if (std::fabs(k) < kTiny) return fail(kZeroK, -3);
  if (k < 0.0L) return fail("Cannot calculate rational power of values < 0!", -3);
  const R X = std::pow(x, n), K = std::pow(k, n), den = K + X;
  if (std::fabs(den) < kTiny) return fail(kDivisionByZero, -2);
  const R den2 = den * den;
  *v = V * X / den;
  d[0] = X / den;
  // K = k^n depends on k through n * K / k.
  d[1] = -V * X * n * K / (k * den2);
  // At X = 0 the logarithm of x may be infinite and the product NaN; the limit 0 is used instead.
  d[2] = X == 0.0L ? 0.0L : V * X * K * (std::log(x) - std::log(k)) / den2;
  return 0;
}

int16_t pareto_term(R x, const float* p, R* v, R* d) {
  if (std::fabs(x) < kTiny) {
    msg_error(kDivisionByZero);
    return fail(kBadLog, -3);
  }
  const R xp = std::pow(x, -static_cast<R>(p[0]));
  *v = 1.0L - xp;
  // The exponent is -p[0], and the minus sign before the power turns the derivative positive.
  d[0] = xp * std::log(x);
  return 0;
}

}  // namespace

// Uses Phi(x) = (1 + erf(x / sqrt(2))) / 2, so x = 0 gives 0.5.
double normal_cdf(double x) { return 0.5 + 0.5 * error_function(x / std::sqrt(2.0)); }
double normal_density(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI); }

// The number in the template is the count of parameters in one term and must match what the term
// function reads and writes; a smaller one would let the term write past its derivative array.
int16_t model_gauss(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<3, gauss_term>(x, a, y, dyda, ma);
}
int16_t model_expgauss(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<6, expgauss_term>(x, a, y, dyda, ma);
}
int16_t model_lorentz(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<3, lorentz_term>(x, a, y, dyda, ma);
}
int16_t model_lorentz_difference(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<6, lorentz_difference_term>(x, a, y, dyda, ma);
}
int16_t model_sine(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<3, sine_term>(x, a, y, dyda, ma);
}
int16_t model_dampsine(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<4, dampsine_term>(x, a, y, dyda, ma);
}
int16_t model_logistic(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<3, logistic_term>(x, a, y, dyda, ma);
}
int16_t model_expdecay(float x, const float* a, float* y, float* dyda, int32_t ma) {
  // A single set, because the model has a constant offset: offsets of several terms would have
  // identical derivatives, and a fit could not tell them apart. The same holds for model_log and
  // model_monomol.
  return one_set<5, expdecay_term>(x, a, y, dyda, ma);
}
int16_t model_log(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return one_set<3, log_term>(x, a, y, dyda, ma);
}
int16_t model_pareto(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<1, pareto_term>(x, a, y, dyda, ma);
}
int16_t model_boltzmann(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<4, boltzmann_term>(x, a, y, dyda, ma);
}
int16_t model_weibull(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<4, weibull_term>(x, a, y, dyda, ma);
}
int16_t model_hyperbola(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<2, hyperbola_term>(x, a, y, dyda, ma);
}
int16_t model_nelder(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<4, nelder_term>(x, a, y, dyda, ma);
}
int16_t model_richards(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<4, richards_term>(x, a, y, dyda, ma);
}
int16_t model_monomol(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return one_set<3, monomol_term>(x, a, y, dyda, ma);
}
int16_t model_bradley(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<2, bradley_term>(x, a, y, dyda, ma);
}
int16_t model_chapman(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<3, chapman_term>(x, a, y, dyda, ma);
}
int16_t model_gunary(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<3, gunary_term>(x, a, y, dyda, ma);
}
int16_t model_harris(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<3, harris_term>(x, a, y, dyda, ma);
}
int16_t model_hill(float x, const float* a, float* y, float* dyda, int32_t ma) {
  return sum_terms<3, hill_term>(x, a, y, dyda, ma);
}

// a[k] belongs to x^(k - 1), and that power is also its derivative. With a = 2, 3, 1 and x = 2 the
// powers are 1, 2, 4 and y = 2 + 6 + 4 = 12.
int16_t model_polynom(float x, const float* a, float* y, float* dyda, int32_t ma) {
  R sum = 0.0L, power = 1.0L;
  for (int32_t k = 1; k <= ma; ++k) {
    dyda[k] = static_cast<float>(power);
    sum += a[k] * power;
    power *= x;
  }
  *y = static_cast<float>(sum);
  return 0;
}

int16_t model_polynom_ratio(float x, const float* a, float* y, float* dyda, int32_t ma) {
  R num = 0.0L, den = 0.0L, power = 1.0L;
  // Coefficients alternate: odd places belong to the numerator, even ones to the denominator. With
  // an odd ma the last one is unused and its derivative stays 0.
  const int32_t pairs = ma / 2;
  for (int32_t k = 1; k <= pairs; ++k) {
    num += a[2 * k - 1] * power;
    den += a[2 * k] * power;
    power *= x;
  }
  for (int32_t i = 1; i <= ma; ++i) dyda[i] = 0.0f;
  // A pole is no failure here: the status is 0, y is the largest float and the derivatives are 0,
  // so the caller goes on with the next point.
  if (den == 0.0L) {
    msg_output("WARNING: Division by zero. Result contains NaN value(s).");
    *y = 3.4028235e38f;
    return 0;
  }
  // A second pass, since the derivatives need the finished sums. With a = 1, 2, 3, 4 and x = 1 the
  // sums are 4 and 6, so y = 0.667, dyda[1] = 1 / 6 and dyda[2] = -4 / 36.
  power = 1.0L;
  for (int32_t k = 1; k <= pairs; ++k) {
    dyda[2 * k - 1] = static_cast<float>(power / den);
    dyda[2 * k] = static_cast<float>(-num * power / (den * den));
    power *= x;
  }
  *y = static_cast<float>(num / den);
  return 0;
}
