// Momentary coupling measures of two signals from a bivariate ARMA model
// adapted sample by sample:
//   e_t = z_t + A_1 z_{t-1} + ... + A_p z_{t-p} + B_1 e_{t-1} + ... + B_q e_{t-q}
// with z_t = (x_t, y_t) and real 2 x 2 matrices A_k, B_k (p, q lowered to
// 30). The coherence spectrum of the model and a degree of dependence (the
// share of cross-channel coefficients) are evaluated at t = 0, step, ...
// (row t / step). All work state belongs to the call.
#pragma once

// band[row] = 2 O / T with T the sum of the squares of all coefficients and O
// that of the cross-channel ones (0 for an all-zero model). Returns 0; -1
// after "Out of memory for ARMA dependence.\n"; -3 for step < 1.
int mom_arma_dependence(const float* x, const float* y, int n, int p, int q, double lambda,
                        double lambda2, double mu, int step, float* band);

// out[k][row]: the coherence |S12|^2 / (S11 S22) of the model spectrum
// S = T R T^H (T = A(w)^-1 B(w), R the smoothed innovation covariance) on M
// (at most 512; M < 2: min(512, trunc(512 p / 30))) frequencies from f0 to
// f1; band[row] its mean over the grid. Returns 0; -1 after "Out of memory
// for ARMA coherence.\n"; -3 for step < 1.
int mom_arma_coherence(const float* x, const float* y, int n, int p, int q, double f0, double f1,
                       double lambda, double lambda2, double mu, int step, int M, float** out,
                       float* band);
