// Spectrum of Lyapunov exponents and the Kaplan-Yorke dimension, by the
// Jacobian method of lyapunov.h (delay 1, local polynomial fits, QR of the
// propagated frame).
#pragma once

#include <cstdint>

// Estimates the m exponents of x[0..n-1] (m clamped to at most 5, p to 1..4)
// into exponents[0..m-1], in the order of R's diagonal, as natural logarithms
// per x unit (dx the x step), each the mean over the reference points where
// its diagonal element was non-zero; *ky = kaplan_yorke of them. Reference
// points without k neighbours or with a failed fit are skipped and counted
// like singular ones. Returns 0; -1 no memory; -2 division by zero (dx = 0);
// -3 invalid parameters ("lyapunov_exponents(): too many parameters!") or a
// failed factorisation; -10 aborted. Progress ID 6017, with "lyapunov
// exponents: %ld %% done\n" in the Report window.
int lyapunov_spectrum(const float* x, int32_t n, int32_t m, int32_t k, int32_t p, double dx, double* exponents,
                      double* ky);

// lyapunov_spectrum, then the Message window gets "Lyapunov exponents:\n",
// one "%g\n" per exponent, "Sum of lyapunov exponents: %g\n" and
// "Kaplan-Yorke dimension: %g\n". Same status.
int lyapunov_exponents(const float* x, int32_t n, int32_t m, int32_t k, int32_t p, double dx);

// Kaplan-Yorke dimension of m exponents taken in decreasing order: j + S_j /
// |lambda_(j+1)| with j the number of leading exponents whose sum S_j is still
// non-negative; 0 when no partial sum turns negative.
double kaplan_yorke(const double* exponents, int32_t m);
