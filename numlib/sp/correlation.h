// Correlation, convolution, surrogate data and the analytic signal, all by
// FFT (numlib/sp/fft.h) and circular: the signals are not padded.
//
// Work memory belongs to each call, so the routines may run in several
// threads at once (the surrogates draw from the shared random generator of
// numlib/sp/noise.h). Failures are reported through msg_error.
#pragma once

// Circular autocorrelation coefficients of the mean-removed signal:
// out[k] = sum_j d[j] d[(j+k) mod n] / sum_j d[j]^2 with d = x - mean(x), so
// out[0] = 1 and out[k] = out[n-k]. Uses fft_mixed_radix.
// Returns 0; -1 when memory or a transform fails ("Memory allocation for
// autocorrelation failed\n"); -2 for a constant signal (no variance: "Signal
// has zero variance ( => division by zero).\n", out zeroed) and for n < 1.
int autocorr(const float* x, int n, float* out);
