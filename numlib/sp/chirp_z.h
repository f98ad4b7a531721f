// The chirp Z transform: the z-transform of a complex sequence at M points
// of a spiral, by FFT convolution.
#pragma once

#include "numlib/sp/carray.h"
#include "numlib/sp/complex.h"

// With N = in.size, M = out.size, A = r0 e^(i theta0) and W = R e^(-i phi),
// out[k] = (L/N) sum_n in[n] A^-n W^(nk), k = 0 .. M-1: the z-transform at
// z_k = r0 R^-k e^(i (theta0 + k phi)) multiplied by L/N, where L is the
// power of two >= 2 max(N, M) used for the convolution (the L/N factor is
// kept because the chirp Z function shows these magnitudes). R^(-i^2/2) and
// r0^-n over- or underflow for R != 1 or r0 != 1 on long inputs; a factor
// that becomes 0 gives -2. Shows progress (function 4302) when L > 16000.
// Returns 0; -1 ("Could not allocate memory for temporary data.", "Memory
// allocation for chirp Z transform failed!", "FFT of convolved signals
// failed!"); -2 ("Division by zero!"); -3 for an empty input or output or
// non-finite parameters; -10 on abort.
int chirp_z(const Carray<float_complex>& in, Carray<float_complex>& out, double R, double r0,
            double phi, double theta0);

// L of chirp_z: the power of two >= 2 max(N, M) (at least 2) over which it
// convolves, so that a caller can divide its results by L/N.
int chirp_z_length(int N, int M);
