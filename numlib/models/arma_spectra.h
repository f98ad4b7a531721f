// Momentary ARMA spectra: an AR or ARMA model adapted sample by sample by a
// stochastic-gradient rule, its normalised spectral density evaluated at
// every step-th sample. Estimator convention:
//   e_t = x_t + a_1 x_{t-1} + ... + a_p x_{t-p} + b_1 e_{t-1} + ... + b_q e_{t-q},
// so A(z) = 1 + sum a_j z^j and B(z) = 1 - sum b_k z^k. Frequencies are in
// cycles per sample. All work state belongs to the call.
#pragma once

// Time-frequency array: out[k][t / step] for the M (at most 512) grid
// frequencies from f0 to f1 and t = 0, step, ... < n; every column sums to 1.
// q = 0 adapts an AR model by LMS with step size lambda1 (mu unused); q > 0
// an ARMA model by the normalised gradient with factor mu and the power
// smoothing lambda1, coefficients bounded by binomial(p, j) and 1/(2q).
// lambda2 has no effect. p and q above 30 are lowered to 30. Returns 0; -1
// after "Memory allocation failed in routine armamemory!\n" and "Memory
// allocation failed in routine armaspec!\n"; -3 for step < 1 ("The step of
// the momentary spectrum must be at least 1!\n").
int armaspec(const float* x, int n, int p, int q, double f0, double f1, double lambda1,
             double lambda2, double mu, int step, int M, float** out);

// The mean density over the band f0..f1 (min(512, trunc(512 p / 30))
// points) at t = 0, step, ... into out[t / step]; -2.0 where the AR factor
// vanishes, 0 for an empty grid. Returns 0, -1 or -3 as armaspec.
int mom_arma_bandpower(const float* x, int n, int p, int q, double f0, double f1, double lambda1,
                       double lambda2, double mu, int step, float* out);

// Normalised density |B|^2 / (2 pi |A|^2) of the model on M grid points
// (M < 2: trunc(512 p / 30) points and nothing written; at most 512);
// out[k][row] = S_k / sum S when out is given. Returns the mean of S_k
// (0 for an empty grid), or -2.0 after "Warning: division(s) by zero in
// routine spectral_density()!" (nothing written).
float spectral_density(const double* a, const double* b, int p, int q, double f0, double f1, int M,
                       float** out, int row);
