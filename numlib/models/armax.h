// ARMAX and ARIMAX estimation: least squares of the response on its own
// past and on two input series, after mean correction of all three (and
// d-fold differencing of the response for ARIMAX):
//   x_t = sum_{i=1..p} a_i x_{t-i} + sum_{k=0..r} b_k w_{t-k}
//         + sum_{l=0..q} c_l u_{t-l} + g + e_t
// x: response; w: first input ("extra process", lags 0..r); u: second
// input (the stimulus, lags 0..q).
#pragma once

// n = min(nx, nu, nw). Orders above 30 are lowered to 30 (not written back).
// Only the N = n' - max(p, q, r) complete rows enter the fit (n' = n - d).
// res (n values) receives the errors of the fitted model run on its own
// output (zeros for the first d samples and the first p - 1 positions).
// Prints "Mean of residues: %g\n", "Residual variance: %g\n", "Normalized
// residual variance: %g\n", then "\nestimated ARMAX coefficients: \n" (or
// ARIMAX) and the a_, b_ and c_ lines. Returns 0; -1 out of memory; -3 with
// "Negative signal size!", "Model order too small!" (p < 1, q < 0, r < 0),
// "Incorrect order of difference filter!" (d outside 0..30), "Signal size
// too small", "Division by zero while inverting matrix!" and "Could not
// invert matrix!" (singular normal equations) or "Sum is infinite or
// not-a-number!".
int armax(const float* x, int nx, const float* u, int nu, const float* w, int nw, int p, int q,
          int r, int d, float* res);
