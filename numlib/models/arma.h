// AR and ARMA estimation of one signal, with optional differencing (ARIMA).
//
// Model of the mean-corrected (and, for ARIMA, differenced) series w:
//   w_t = a_1 w_{t-1} + ... + a_p w_{t-p} + e_t + b_1 e_{t-1} + ... + b_q e_{t-q}.
// Inside the estimation the MA part is held as beta_k = -b_k (durbin,
// model_residues, arma_spectral_density); arma prints and hands out b_k.
// AR models by the Yule-Walker equations, ARMA models by Durbin's two-stage
// least squares. Arrays are 0-based; no state outside a call.
#pragma once

#include <cstdint>

// Estimates an AR(MA) model of x (n samples) after d-fold differencing
// (d = 0: none). The d-th difference is defined from sample d on, so an
// ARIMA model is fitted to the n - d differenced values; res (n values, or
// null) holds zeros at 0..d-1 and the residues of the differenced series
// from d on. p and q above 30 are lowered to 30 (written back). coef (p+q
// values, or null) receives a_1..a_p, b_1..b_q; spec (or null) the model
// spectrum on M points from f0 to f1. Prints "estimated AR(MA)
// coefficients: \n" and one "a_%ld = %f\n" / "b_%ld = %f\n" line each.
// Returns 0; -1 out of memory; -3 for a negative order ("Model order(s)
// must be >= 0\n"), a refused difference order, a failed estimate (after the
// estimator's message; nothing printed) or failed residues.
int arma(const float* x, int n, int* p, int* q, int d, float* res, float* spec, double f0,
         double f1, int M, double* coef);

// AR(p) by the Yule-Walker equations of the unnormalised sample
// autocorrelation r_k = sum x_i x_{i+k}. Returns 0; -1 after "Memory
// allocation failed in routine yulewalk()!"; -3 after "Could not calculate
// ARMA coefficients in routine yule_walker()!" (singular system).
int yule_walker(const float* x, int n, double* a, int p);

// ARMA(p, q) by Durbin's method: a long AR(max(floor(sqrt n), m)) fit gives
// innovations, then x_t is regressed on p past values and q past
// innovations (m = max(p, q)). Returns 0; -3 after "Signal size too small"
// (n < m) or "Could not calculate AR coefficients in routine durbin()!";
// -1 after "Memory allocation failed in routine durbin()!".
int durbin(const float* x, int n, double* a, int p, double* beta, int q);

// Residues res_t = x_t - sum a_i x_{t-i} + sum beta_k res_{t-k} from t = m =
// max(p, q) on (zeros before) and their variance over all n (divided by n).
// Returns 0; -2 after "Division by zero in model order residues!" (n = 0);
// -3 after "Result is infinite or not-a-number in model_residues()!".
int16_t model_residues(const float* x, int n, const double* a, int p, const double* beta, int q,
                       double* var, float* res);

// |1 + sign * sum_{j=1..count} c[j-1] e^{i j w}|^2: the squared magnitude of a
// lag polynomial on the unit circle (c may be null when count is 0).
double lag_polynomial_power(const double* c, int count, double sign, double w);

// Subtracts the mean of x[start .. start+n-1] and returns it; -2.0 after
// "Division by zero in meancorrect()!" when n = 0.
double meancorrect(float* x, int n, int start);

// spec[k] = var |1 - sum beta_k e^{ik w}|^2 / |1 - sum a_j e^{ij w}|^2 at
// f_k = f0 + k (f1 - f0) / (M - 1), w = 2 pi f_k (cycles per sample). For M
// < 2, min(512, trunc(512 p / 30)) points are written. Returns the mean of
// the values; -2.0 after "Division by zero in arma_spectral_density()!"
// when no point is asked for or the AR factor vanishes.
float arma_spectral_density(const double* a, int p, const double* beta, int q, double var,
                            float* spec, int M, double f0, double f1);
