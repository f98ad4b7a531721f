// Nonlinear least-squares fit of a model curve (fit_models.h) to data by the
// Marquardt-Levenberg method: start values and fit flags as text lists, an
// iteration log in the Message window, an optional result line appended to
// a protocol file, and the fitted curve.
//
// Parameter layout: a model is a sum of `order` terms of `nparams`
// parameters; parameter kind j (0-based) of term k (0-based) is element
// k * nparams + j + 1 of the model's 1-based parameter vector. Start values
// and flags come as one text per kind, each a list of `order` numbers
// separated by ',' or ';' (item k belongs to term k). A flag that is not 0
// fits the parameter; 0 holds it at its start value.
//
// Arithmetic: chi-square, the curvature matrix and the linear solution are
// in double precision; the parameters are floats (the models take floats).
// Each call owns its whole state, so fits may run in several threads.
#pragma once

#include <cstdint>

#include "numlib/models/fit_models.h"

// The value of item k (0-based) of a list separated by ',' or ';', or
// 3.4028234663852886e38 when the list has no such item or it is no number.
double list_item_value(const char* text, int32_t k);

// Reads the start values and flags of every kind j and term k into
// start[j][k] and flag[j][k] (caller-provided nparams x order arrays).
// A missing start value writes "Number of coefficients does not match order."
// and gives -3. A missing flag writes "No fitting flag specified - defaulting
// to `fit' parameter %ld of order %ld.\n" (j + 1, k + 1) and fits the
// parameter; a flag value is truncated towards zero (beyond the 32-bit range
// to the nearest end of it), and a flag that is not a number counts as missing.
// Returns 0.
int16_t read_fit_lists(int16_t order, int32_t nparams, const char* const* start_lists,
                       const char* const* flag_lists, float** start, int32_t** flag);

// Fits model to (x, y) with per-point standard deviations weights (each
// squared residual counts with 1 / weight^2) and evaluates the fitted model at
// every x into curve (n floats).
//
// Log (Message window): "Marquardt-Levenberg nonlinear fitting:\n", then per
// iteration "iteration %ld\n", "chi^2 = %g\n", "chi^2 / (sum of y)^2 = %g\n",
// "rel. delta chi^2 = %g\n" and the parameter lines, and at the end the same
// block under "Finally:\n". chi^2 is the value at the parameters reached so
// far (at the start values in iteration 0); the relative change is that of
// the last accepted step (0 when the step was rejected or none was made).
//
// Stops when an accepted step lowers chi-square by a relative 1e-7 or less,
// when chi-square is 0, when no step can lower it any more (the damping
// factor exceeds 1e10), or after 100 iterations (no failure; the log then says
// "The fit did not converge within 100 iterations: the curve holds the
// parameters reached.\n").
//
// With write_protocol != 0 one line is appended to the protocol file:
// "OK\t" (chi^2 is 0 or chi^2 / (sum of y)^2 < 0.005) or "##\t", then the
// title, chi^2, the ratio and every parameter, each followed by a tab, and a
// line end. The file is replaced as a whole (a temporary file beside it,
// renamed over it), so a failed write leaves the old file untouched.
//
// Returns 0; -1 when memory is short; -3 when a start value is missing, a
// weight is 0 or not finite, or the protocol file cannot be written ("Could
// not open file"); otherwise the negative status of the model or of the
// linear solver (then after "Marquardt-Levenberg fitting failed!"). With every
// flag 0 there is no log and no protocol line, and curve is the model at the
// start values.
int16_t marquardt_fit(const float* y, const float* x, const float* weights, int32_t n,
                      int16_t order, int32_t nparams, const char* const* start_lists,
                      const char* const* flag_lists, float* curve, int16_t write_protocol,
                      const char* protocol_file, const char* title, fit_model_fn model);

// Gauss-Jordan elimination with full pivoting of the 1-based n x n matrix a
// with m right-hand sides b (n x m, 1-based): a becomes its inverse and b the
// solutions. -3 after "Gauss-Jordan elimination: singular matrix (1)" or
// "(2)"; -1 after "Memory allocation failed.".
int16_t gauss_jordan(double** a, int32_t n, double** b, int32_t m);
