// Correlation integral and correlation dimension (Grassberger-Procaccia)
// over the delay vectors (x[t], x[t+d], ..., x[t+(m-1)d]), t = 0..N-1 with
// N = n - (m-1)d. Radii are relative to the data range max - min. Pairs are
// ordered pairs of different vectors; their number is P = N(N-1).
//
// All routines report progress and return -10 when the user aborts; other
// failures return a negative status of numlib/status.h with a message.
#pragma once

#include <cstdint>

class ProgressGate;

// out[k] = log10 of the correlation integral at the radius eps0 x factor^k,
// k = 0..steps (0 where no pair is that close). Needs 2 <= m <= n/2
// ("Wrong embedding dimension: %ld\n" and -1 otherwise). Progress ID 6002.
int correlation_integral(const float* x, int32_t n, float min, float max, int32_t d, int32_t m,
                         double eps0, int32_t steps, float* out, double factor);

// out[m - mmin] = slope of ln C between the radii r1 and r2 for m = mmin..mmax
// (0 when a count is zero or r2 <= r1). Progress ID 6007.
int correlation_dimension(const float* x, int32_t n, float min, float max, int32_t d, int32_t mmin,
                          int32_t mmax, double r1, double r2, float* out);

// out[t] = number of other vectors within eps of vector t, divided by N,
// t = 0..N-1. Progress ID 6013.
int pointwise_correlation_integral(const float* x, int32_t n, float min, float max, int32_t d, int32_t m,
                                   double eps, float* out);

// The counting engine behind the above, for many dimensions and radii in one
// pass: counts[(m - mmin) * radii + k] = the number of ordered pairs of
// different m-dimensional vectors within the relative radius eps[k] (eps in
// any order, each radius counted with its boundary). Progress goes to `gauge`
// from fraction f0 to f1. Returns 0, -1 (no memory) or -10 (aborted).
int correlation_sums(const float* x, int32_t n, float min, float max, int32_t d, int32_t mmin,
                     int32_t mmax, const double* eps, int32_t radii, double* counts,
                     ProgressGate& gauge, double f0, double f1);
