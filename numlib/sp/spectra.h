// Spectral estimates of float signals through the selectable FFT (fft.h):
// averaged power and cross spectra of windowed segments, the phase spectrum,
// band-averaged coherence, the phase difference of two signals, and the
// wrapping and unwrapping of phase sequences.
//
// Outputs are two-sided, in FFT bin order (bin 0 first). `window` is a data
// window type of data_window.h (Kaiser with beta 6), `fft_algorithm` an
// index into fft_table. Errors go to the Error window. Work memory belongs to
// the call; nothing shows progress.
#pragma once

// Mean periodogram of the segments x[s .. s+L-1], s = 0, L - ov, ..., each
// windowed to unit mean square (L = min(n, seglen), at least 2;
// ov = clamp(overlap, 0, L - 1)): out[k] = mean |X_k|^2, L values, no
// further scaling. Returns 0, -1 ("Memory allocation for power spectrum
// failed\n"), -2 when no segment fits (n < 2) or -3 for an invalid algorithm.
int power_spectrum(const float* x, int n, int seglen, int overlap, short window,
                   short fft_algorithm, float* out);

// The averaged cross spectrum of x and y over the same segments:
// out[k] = |sum_s X_k conj(Y_k)| / count, L values. Statuses as above.
int cross_spectrum(const float* x, const float* y, int n, int seglen, int overlap, short window,
                   short fft_algorithm, float* out);

// Phase of each bin of the whole signal's transform in degrees, (-180, 180],
// not unwrapped; out holds n values. Returns 0, -1 ("Memory allocation for
// phase spectrum failed\n"), -2 for n < 1, -3 for an invalid algorithm.
int phase_spectrum(const float* x, int n, short fft_algorithm, float* out);

// Band-averaged magnitude-squared coherence of the whole-signal transforms of
// x and y (each scaled to unit energy), bands of w bins: floor(n/w) values,
// each in [0, 1]; out must hold n values. Returns 0; -1 ("Memory allocation
// for coherence failed\n"); -2 when a signal has zero energy ("Signal has
// zero power ( => division by zero).\n", out[0 .. n-1] zeroed); -3 for w
// outside 1 .. n or an invalid algorithm.
int coherence(const float* x, const float* y, int n, int w, float* out, short fft_algorithm);

// atan2(X) - atan2(Y) per bin, unwrapped over [-pi, pi]; out holds n values.
// Returns 0, -1 ("Memory allocation for phase difference failed\n"), -2 for
// n < 1, -3 for an invalid algorithm.
int cross_phase(const float* x, const float* y, int n, short fft_algorithm, float* out);

// Folds every value outside [lo, hi] into it (values at either end stay).
// Returns 0, or -3 ("Error: Invalid interval for wrapping.\n") for hi <= lo.
int wrap_phase(float* x, int n, double lo, double hi);

// Removes jumps larger than half the width hi - lo between neighbours (a jump
// of exactly half the width stays). Returns 0, or -3 ("Error: Invalid
// interval for unwrapping.\n") for hi <= lo.
int unwrap_phase(float* x, int n, double lo, double hi);

// atan2(im, re).
double phase_of(double re, double im);

// qsort comparators of float pairs: -1, 0 or 1 by the first or the second
// float, ascending (unordered values compare equal).
int compare_first_float(const void* a, const void* b);
int compare_second_float(const void* a, const void* b);
