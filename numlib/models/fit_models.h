// Model functions of the curve fit (curve_fit.h). A model gives, for one x,
// its value and the exact partial derivative of that value with respect to
// every parameter.
//
// Common interface: a and dyda are 1-based (a[1..ma], dyda[1..ma]); the
// return is 0, or a negative status after a message through msg_error when
// the parameters are outside the model's domain at this x.
//
// Term models hold their terms one after another (term k, 0-based, uses
// a[kP+1] .. a[kP+P], P parameters per term) and sum their values; only whole
// terms are evaluated, and the derivatives of trailing parameters that make
// no whole term are 0. model_expdecay, model_log and model_monomol have one
// fixed parameter set (a larger ma is ignored; a smaller one gives -3 after
// "Number of coefficients does not match order."); model_polynom,
// model_polynom_ratio and model_pareto run over the whole vector.
//
// Arithmetic is in extended precision (model_expgauss in double); results are
// stored as floats. The models keep no state and may run in any thread.
#pragma once

#include <cstdint>

using fit_model_fn = int16_t (*)(float x, const float* a, float* y, float* dyda, int32_t ma);

// Standard normal distribution function and density.
double normal_cdf(double x);
double normal_density(double x);

// Per term (parameters in index order) and failure checks:
//  gauss (A, mu, sigma): A / (sqrt(pi) sigma) exp(-((x - mu)/sigma)^2); |sigma| < 1e-7: -3
int16_t model_gauss(float x, const float* a, float* y, float* dyda, int32_t ma);
//  expgauss (A1, A2, mu, s1, s2, t): difference of two exponentially modified
//  Gauss peaks; |s1| or |s2| < 1e-7: -3; |t| < 1e-7: -3
int16_t model_expgauss(float x, const float* a, float* y, float* dyda, int32_t ma);
//  lorentz (A, mu, theta): A / (pi theta) / (1 + ((x - mu)/theta)^2); |theta| < 1e-7: -3
int16_t model_lorentz(float x, const float* a, float* y, float* dyda, int32_t ma);
//  sine (A, f, phase): A sin(f x + phase)
int16_t model_sine(float x, const float* a, float* y, float* dyda, int32_t ma);
//  dampsine (A, f, phase, tau): A exp(-x/tau) sin(f x + phase); |tau| < 1e-5: -3
int16_t model_dampsine(float x, const float* a, float* y, float* dyda, int32_t ma);
//  polynom (whole vector): sum_k a_k x^(k-1)
int16_t model_polynom(float x, const float* a, float* y, float* dyda, int32_t ma);
//  polynom_ratio (whole vector, p_k = a[2k-1], q_k = a[2k]): sum p_k x^(k-1) /
//  sum q_k x^(k-1); a zero denominator writes "WARNING: Division by zero.
//  Result contains NaN value(s)." to the Message window, gives the value
//  3.4028235e38 (derivatives 0) and returns 0
int16_t model_polynom_ratio(float x, const float* a, float* y, float* dyda, int32_t ma);
//  logistic (A, k, x0): A / (1 + exp(-k (x - x0))); denominator below 1e-7: -2
int16_t model_logistic(float x, const float* a, float* y, float* dyda, int32_t ma);
//  expdecay (a1..a5, one set): a1 + a2 exp(-x/a4) + a3 exp(-x/a5); |a4| or |a5| < 1e-5: -3
int16_t model_expdecay(float x, const float* a, float* y, float* dyda, int32_t ma);
//  log (a1..a3, one set): a1 + a2 ln(x - a3); x - a3 <= 0: -3
int16_t model_log(float x, const float* a, float* y, float* dyda, int32_t ma);
//  pareto (whole vector): sum_k (1 - x^(-a_k)); |x| < 1e-7: -3
int16_t model_pareto(float x, const float* a, float* y, float* dyda, int32_t ma);
//  boltzmann (A1, A2, x0, dx): A2 + (A1 - A2) / (1 + exp((x - x0)/dx));
//  |dx| < 1e-7: -3; denominator below 1e-7: -2
int16_t model_boltzmann(float x, const float* a, float* y, float* dyda, int32_t ma);
//  weibull (A, k, xc, d): A (1 - exp(-(k (x - xc))^d)); |k| < 1e-7: -2; |k (x - xc)| < 1e-7: -2
int16_t model_weibull(float x, const float* a, float* y, float* dyda, int32_t ma);
//  hyperbola (a, b): a x / (b + x); b + x == 0: -2
int16_t model_hyperbola(float x, const float* a, float* y, float* dyda, int32_t ma);
//  nelder (a1..a4): t / (a2 + a3 t + a4 t^2), t = x + a1; denominator below 1e-7: -2
int16_t model_nelder(float x, const float* a, float* y, float* dyda, int32_t ma);
//  richards (A, b, k, d): A (1 + exp(-(b + k x)/d))^d; |d| < 1e-7: -3; 1 + exp(..) below 1e-7: -3
int16_t model_richards(float x, const float* a, float* y, float* dyda, int32_t ma);
//  monomol (A1, A2, k, one set): A1 - A2 exp(-k x); A1 < 0 or A2 < 0: -3
int16_t model_monomol(float x, const float* a, float* y, float* dyda, int32_t ma);
//  bradley (a, b): a ln(-b ln x); -b ln x not above 1e-7: -3; |b| < 1e-7: -2
int16_t model_bradley(float x, const float* a, float* y, float* dyda, int32_t ma);
//  chapman (a, b, c): a (1 - exp(-b x))^c; 1 - exp(-b x) <= 1e-7: -3
int16_t model_chapman(float x, const float* a, float* y, float* dyda, int32_t ma);
//  gunary (a, b, c): x / (a + b x + c sqrt(x))
int16_t model_gunary(float x, const float* a, float* y, float* dyda, int32_t ma);
//  harris (a, b, c): 1 / (a + b x^c)
int16_t model_harris(float x, const float* a, float* y, float* dyda, int32_t ma);
//  hill (V, k, n): V x^n / (k^n + x^n); |k| < 1e-7: -3; k < 0: -3; denominator below 1e-7: -2
int16_t model_hill(float x, const float* a, float* y, float* dyda, int32_t ma);
//  lorentz_difference (A1, A2, x1, x2, theta1, theta2): difference of two
//  Lorentz peaks; either |theta| < 1e-7: -3
int16_t model_lorentz_difference(float x, const float* a, float* y, float* dyda, int32_t ma);
