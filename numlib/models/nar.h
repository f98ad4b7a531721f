// NAR and NARMA estimation: least squares of a response on linear and
// bilinear terms of its past, optionally with linear terms of a stimulus:
//   x_t = sum_{i=1..p} a_i x_{t-i} + sum_{i=1..b, j=1..i} B_ij x_{t-i} x_{t-j}
//         + [NARMA] sum_{l=0..q} c_l u_{t-l} + g + e_t
// over every sample t (lags before the first sample count as 0; no mean
// correction).
#pragma once

#include <cstdint>

// mode 1 NAR (u null, nu 0; q unused), mode 2 NARMA (u given, nu > 0).
// Prints the coefficients ("\nNAR model coefficients:\n" or "\nNARMA model
// coefficients:\n", "Linear coefficients:\n", a_%ld, "\nBilinear
// coefficients:\n", b_%ld_%ld [= b_%ld_%ld], "\nCoefficients of
// stimulus:\n", c_%ld, "\nResidual constant term: %g\n") and the residual
// statistics. res (n values) receives the one-step prediction errors (NAR)
// or the errors of the free run driven by the stimulus (NARMA); nres is the
// divisor of the statistics for NARMA. Returns 0; -1 out of memory; -3 with
// "No such NARMA modelling!", "Negative signal size!", "Sum is infinite or
// not-a-number!" or "Division by zero while inverting matrix!" and "Could
// not invert matrix!".
int narma(const float* x, int n, const float* u, int nu, int16_t mode, int p, int b, int q,
          float* res, int nres);
