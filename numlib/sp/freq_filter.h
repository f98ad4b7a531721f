// Frequency-domain filters of whole float signals: the spectrum of x is
// multiplied by a response H(k) and transformed back.
//
// Frequencies are in bins (cycles per record). Bin k runs over
// -floor(n/2) .. floor((n+1)/2) - 1 and is stored at (k + n) mod n, so the
// negative frequencies see H(-k) = conj(H(k)) and a real input stays real.
// Every routine transforms with the FFT `fft_algorithm` (numlib/sp/fft.h),
// writes the filtered signal into out (n floats; undefined after a failure)
// and returns 0; -1 when memory or a transform fails ("Memory allocation for
// filtering failed\n"); -3 for an invalid parameter (texts below, without a
// line feed) or n < 0. Work memory belongs to the call.
#pragma once

// Rectangular band: H = 1 for lo' <= |k| <= hi', else 0, where hi' =
// max(lo, hi); lo' = lo when 0 <= lo < floor(n/2), else 0; a hi' below 0 or
// from floor(n/2) on becomes floor(n/2) - 1 (so the Nyquist bin of an even n
// is always removed).
int fft_filter(const float* x, int n, int lo, int hi, short fft_algorithm, float* out);

// First-order low pass fc/(fc + ik) and high pass ik/(fc + ik); fc <= 0 or
// not finite: "Invalid limit frequency for this filter."
int fft_lowpass1(const float* x, int n, float fc, short fft_algorithm, float* out);
int fft_highpass1(const float* x, int n, float fc, short fft_algorithm, float* out);

// Band pass: the high pass at f1 times the low pass at f2,
// [ik/(f1 + ik)] [f2/(f2 + ik)]; removes the mean. f1 or f2 <= 0 or not
// finite: "Invalid limit frequency for this filter."
int fft_bandpass(const float* x, int n, float f1, float f2, short fft_algorithm, float* out);

// Notch at f0 of relative width b: H = (F - k^2) / (F + B - k^2 + 2i|b| f0 k)
// with F = f0^2 and B = b^2 F, the response of (s^2 + F)/(s^2 + 2|b| f0 s +
// F + B) at s = ik: 0 at |k| = f0, 1/(1 + b^2) at k = 0, towards 1 far from
// f0. f0 <= 0, or f0 or b not finite: "Invalid limit frequency for this
// filter."; -2 (no message)
// when the denominator is 0 (b = 0 and f0 exactly a bin).
int fft_notch(const float* x, int n, float f0, float b, short fft_algorithm, float* out);

// Gaussian band: the real gain exp(-(|k| - f0)^2 / (2 sigma^2)); f0 = 0 is a
// Gaussian low pass. sigma <= 0 or not finite: "Invalid sigma for Gauss
// filter."; f0 not finite: "Invalid limit frequency for this filter."
int fft_gauss(const float* x, int n, float f0, float sigma, short fft_algorithm, float* out);
