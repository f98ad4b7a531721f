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

// Circular cross correlation (correlate non-zero) or convolution (0) of x and
// y over n lags, by fft_mixed_radix:
//   correlation  out[k] = sum_j x[j] y[(j+k) mod n] / sqrt(Ex Ey), in [-1, 1],
//                Ex, Ey the energies sum x^2 and sum y^2;
//   convolution  out[k] = sum_j x[j] y[(k-j) mod n].
// Shows progress under function ID 3004 (correlation) or 3003 (convolution).
// Returns 0; -1 when memory fails ("Memory allocation for cross correlation
// failed\n"), a transform fails ("Memory allocation for convolution
// failed\n") or the user aborts (no message); -2 when a correlated signal has
// no energy ("Signal has zero power ( => division by zero).\n", out zeroed)
// and for n < 1.
int crosscorr(const float* x, const float* y, int n, unsigned short correlate, float* out);

// Surrogate methods.
namespace surrogate_method {
inline constexpr short kRandomPhase = 0;   // "Random phase"
inline constexpr short kPhaseShuffle = 1;  // "Phase shuffle"
inline constexpr short kDataShuffle = 2;   // "Data shuffle"
}  // namespace surrogate_method

// One surrogate series of x with the amplitude spectrum of x:
//   0 the phases of the ordinary bins drawn uniformly from (-pi, pi);
//   1 the phases of the ordinary bins put in random order;
//   2 the values of x in the rank order of a method-0 surrogate.
// Bin 0 keeps its phase, so methods 0 and 1 keep the mean; for even n the
// Nyquist bin stays real (phase 0 for method 0, its own for method 1).
// Transforms with the FFT `fft_algorithm` (numlib/sp/fft.h); progress under
// function ID 1306. Returns 0; -1 when memory or a transform fails ("Memory
// allocation for surrogate data failed\n") or for n < 1 or an unknown method
// or FFT (no message); -10 when the user aborts.
int surrogate(const float* x, int n, short method, float* out, short fft_algorithm);

// Convolution of x[0..n-1] with h[0..m-1] without wrap-around:
// out[i] = sum_j h[j] x[i-j] for i = 0 .. n+m-2 (x taken as 0 outside),
// computed by FFT overlap-add (fft_mixed_radix) in blocks. out holds n+m-1
// values and must not overlap x or h. Returns 0; -1 when memory or a transform
// fails (no message); -3 for n < 1 or m < 1.
int linear_convolution(const float* x, int n, const float* h, int m, float* out);

// Hilbert modes.
namespace hilbert_mode {
inline constexpr short kPhase = 0;      // instantaneous phase, unwrapped, radians
inline constexpr short kAmplitude = 1;  // instantaneous amplitude
inline constexpr short kTransform = 2;  // the Hilbert transform
}  // namespace hilbert_mode

// The analytic signal z = x + i H(x) by FFT (`fft_algorithm`): bin 0 and, for
// even n, the Nyquist bin kept once, bins 1 .. (n-1)/2 doubled, the rest
// zeroed, so that Re z = x. Mode 2 gives H(x) (the sine for a cosine of a
// whole number of cycles), mode 1 |z|, mode 0 atan2(Im z, Re z) unwrapped
// (unwrap_phase of numlib/sp/spectra.h over -pi .. pi).
// Returns 0; -1 when memory or the forward transform fails ("Memory
// allocation for filtering failed\n") or the inverse fails ("Memory
// allocation for Hilbert transformation failed\n"); -3 for another mode or
// n < 1 ("Invalid parameters for Hilbert transformation.\n").
int hilbert(const float* x, int n, short mode, short fft_algorithm, float* out);
