// Least-squares regressions over float signals: the straight line
// y = a + b t and the exponential y = A exp(b t) over the sample index
// t = 0, 1, 2, ..., the power law |y| = A |x|^b, and the multiple linear
// regression y = a_1 x_1 + ... + a_k x_k + b with its residual.
//
// The exponential and power laws are straight lines through logarithms:
// ln|y| = a + b t, and ln|y| = a + b ln|x|; A = sign(y) exp(a), the sign taken
// from the first value. Every value must have that sign (zero has none).
//
// Standard errors are the textbook ones of the intercept a and the slope b of
// the (transformed) straight line: s^2 = sum of squared residuals / (n - 2),
// sigma_b = s / sqrt(Sxx), sigma_a = s sqrt(1/n + mean(x')^2 / Sxx); they are
// not a number for n = 2 (an exact line through two points). r is Pearson's
// correlation of the transformed values, or -2 when either spread is 0.
//
// No state is kept between calls: every function may run in any thread.
#pragma once

#include <cstdint>

// Returns 0; -2 after "Regression needs at least two distinct x values.\n"
// (n < 2 or all x equal; the results are then not a number).
int16_t linear_regression(const float* y, int32_t n, double* a, double* b, double* r,
                          double* sigma_a, double* sigma_b);

// Also -3 after "Entire signal must be \npositive or negative.\n" when a value
// is zero or has the other sign than the first one (results not set).
int16_t exp_regression(const float* y, int32_t n, double* A, double* b, double* r,
                       double* sigma_a, double* sigma_b);

// As exp_regression; an x value that is zero or of the other sign than the
// first one gives -3 after "All x-values must be either\npositive or negative.\n".
int16_t power_regression(const float* x, const float* y, int32_t n, double* A, double* b,
                         double* r, double* sigma_a, double* sigma_b);

// Multiple linear regression of y on the k regressors x[0..k-1] (n samples
// each) by the normal equations (LU with partial pivoting). Writes "first
// signal is unsplit(x_1, x_2,...), second is y.\nestimated coefficients of
// y = a_1*x_1 +a_2*x_2 + ... + b,: \n", "a_%ld = %f\n" (i = 1..k) and
// "b = %f\n" to the Message window and residual[s] = y[s] - fit(s).
// Returns 0; -1 after "LU_factor() in multlinreg() failed.\n" (Error) and
// "signals are linearly dependent.\nchoose linearly independent signals!!\n"
// (Message) when the regressors are linearly dependent, after
// "LU_Solve() in multlinreg() failed.\n" when the solution fails, or after
// "Memory allocation failed in multlinreg()!\n" when memory is short.
int16_t multlinreg(const float* const* x, int32_t k, const float* y, int32_t n, float* residual);
