// Time-frequency energy distribution with Gaussian-windowed complex
// sinusoids: a short-time Fourier transform (one window length) or a
// multi-scale distribution (the window scales with the period).
#pragma once

// Rows r = 0 .. nf-1 at f = f0 + r (f_hi - f0)/(nf - 1), f0 = max(f_lo, 2/n)
// (cycles per sample, f_hi in (0, 0.5]); columns t = 0 .. T-1 at samples
// t * step, T = floor((n - 1)/step) + 1. out[r] holds T floats: the energy
// re^2 + im^2 of the windowed sinusoid correlation; every d-th column is
// computed and the others interpolated, the ends held. Window half-length:
// max(width, 16) when `fixed`, else floor(width/(2 f)) (width 0 means 5),
// at most n/3. Returns 0; -1 when n < 4; -2 when the kernels cannot be
// allocated; -3 when a row's window is too long for the signal or a
// parameter is invalid (nf < 1, step < 1, width < 0, f_hi outside (0, 0.5]).
int tfd(const float* x, int n, double f_lo, double f_hi, int nf, int step, int width,
        unsigned fixed, float* const* out);
