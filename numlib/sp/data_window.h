// Data windows: nine window types chosen by number, as the Fourier options
// number them, the Kaiser window with its design beta, and the Bessel I0.
//
// Types (w(i), i = 0 .. n-1, x = 2*pi*i/(n-1), u = (2i - n + 1)/(n - 1)):
//   0 "Barlett"  triangle, 0 at both ends and 1 in the middle
//   1 "Blackman" 0.42 - 0.5 cos x + 0.08 cos 2x
//   2 "Boxcar"   1
//   3 "Hamming"  0.54 - 0.46 cos x (0.46 as the float 0.46000000834465027)
//   4 "Hanning"  0.5 (1 - cos x)
//   5 "Kaiser"   I0(beta sqrt(1 - t^2)) / I0(beta), t = (i - m)/m, m = (n-1)/2
//   6 "Parzen"   1 - |u| (a triangle), rounded to float
//   7 "Potter"   0.35577019 - 0.4873966 cos x + 0.14422994 cos 2x - 0.0126033 cos 3x
//   8 "Welch"    1 - u^2  (the default window)
// For n <= 1, for a type outside 0 .. 8 and for Kaiser with beta <= 0 every
// value is 1. None of these routines reports errors; all are thread-safe.
#pragma once

namespace window_type {
inline constexpr short kBartlett = 0;
inline constexpr short kBlackman = 1;
inline constexpr short kBoxcar = 2;
inline constexpr short kHamming = 3;
inline constexpr short kHanning = 4;
inline constexpr short kKaiser = 5;
inline constexpr short kParzen = 6;
inline constexpr short kPotter = 7;
inline constexpr short kWelch = 8;
inline constexpr short kDefault = kWelch;
inline constexpr int kCount = 9;
}  // namespace window_type

// The user-visible name of a window type ("Barlett", "Blackman", ...), or
// nullptr for a type outside 0 .. 8.
const char* window_name(short type);

// w(i) of the window of n points (beta used by Kaiser only).
double window_value(int n, short type, double beta, int i);

// Mean square (1/n) sum w(i)^2 of the window; exactly 1 for Boxcar.
double window_energy(int n, short type, double beta);

// x[i] *= w(i); with normalise non-zero the result is then divided by
// sqrt(window_energy), so the applied window has unit mean square.
void apply_window(float* x, int n, short type, double beta, unsigned short normalise);

// x[i] *= I0(beta sqrt(max(0, 1 - t^2))) / I0(beta); nothing when beta <= 0
// or n <= 0.
void kaiser_window(float* x, int n, double beta);

// Kaiser's design beta for n taps and a transition width dw (fraction of the
// sampling rate): A = (n-1) dw 2.285 2pi + 8; 0 below A = 21,
// 0.5842 (A-21)^0.4 + 0.07886 up to 50, 0.1102 (A - 8.7) above.
double kaiser_beta(int n, double dw);

// Modified Bessel function I0 by its power series (relative 2e-12).
double bessel_i0(double x);
// I0 by the classical polynomial approximations (about 1e-7 relative).
double bessel_i0_poly(double x);
