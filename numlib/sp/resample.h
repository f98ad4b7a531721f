// Resampling and interpolation of sampled curves onto new positions:
// Kaiser-windowed sinc resampling, cubic splines and Lagrange polynomials.
// Every output array is the caller's; no state survives a call.
#pragma once

// Resamples in[0 .. n-1] to out[0 .. m-1] over the same x range (output step
// = input step * n/m) by Kaiser-windowed sinc interpolation of half-width up
// to 20 samples. The window is centred on each interpolation position; near
// both ends, where fewer samples are available, the kernel is normalised to
// unit sum so constants are kept. out[0] == in[0]; m == n reproduces the
// input. The cut-off stays at the input's Nyquist frequency (no anti-alias
// filtering when m < n). m <= 0 writes nothing. Returns 0.
int sinc_resample(const float* in, int n, float* out, int m);
