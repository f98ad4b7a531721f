// Special functions behind the significances of the statistical tests and a
// curve-fit model: the error function and its complement, the regularised
// incomplete gamma functions P and Q, ln Gamma, the regularised incomplete
// beta function and the inverse hyperbolic functions.
//
// Accuracy: about 1e-13 relative over the whole domain (also for the large
// shape parameters of tests on 10^5..10^8 samples): the series and continued
// fractions run to double precision, never to a fixed term count, and the
// prefactors are formed in extended precision.
//
// Invalid arguments are reported through the rate-limited error report and
// still produce a value (see each function). All functions are thread-safe.
#pragma once

// Passes text to msg_error unless a report went out less than 10 s ago
// (the first report of a run always goes out). Dropped texts are lost.
void msg_error_limited(const char* text);

double error_function(double x);       // erf(x)
double compl_error_function(double x);  // erfc(x), accurate also where it is tiny

// P(a, x) and Q(a, x) = 1 - P(a, x). x < 0 or a <= 0 writes "Invalid arguments
// for incomplete gamma function!" (rate-limited) and goes on with the values.
double incomplete_gamma_p(double a, double x);
double incomplete_gamma_q(double a, double x);

// ln Gamma(x) for x > 0.
double ln_gamma(double x);

// The two evaluation branches: the series of P (best for x < a + 1) and the
// continued fraction of Q (best for x >= a + 1); each also gives ln Gamma(a).
void incomplete_gamma_series(double* p, double a, double x, double* ln_gamma_a);
void incomplete_gamma_cfrac(double* q, double a, double x, double* ln_gamma_a);

// I_x(a, b). x outside [0, 1] writes "Bad x value for incomplete beta
// function!" (rate-limited) and gives not a number.
double incomplete_beta(double a, double b, double x);
// The continued fraction of I_x(a, b) (converges fast for x < (a+1)/(a+b+2)).
double incomplete_beta_cfrac(double a, double b, double x);

// Inverse hyperbolic functions. Outside their domain arcosh (x < 1) and
// artanh (|x| >= 1) write "arcosh(): x is less than one" or "artanh(): abs(x)
// is bigger than 1!" (rate-limited) and return 3.4028234663852886e38.
double arcosh(double x);
double arsinh(double x);
double artanh(double x);
