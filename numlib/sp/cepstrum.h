// Cepstra and deconvolution.
//
// Cepstra are returned as the real part of the unnormalised inverse
// transform (n times the cepstrum) rotated by floor(n/2), so that quefrency 0
// lies at index floor(n/2): the caller sets the x origin to -floor(n/2) times
// the step. Non-finite values become the undefined-sample mark (the largest
// float). Errors go to the Error window; deconvolution messages carry no line
// feed.
#pragma once

// Complex cepstrum of x[0 .. n-1]: log modulus and unwrapped phase of the
// DFT, the linear phase of a whole-sample delay removed first (the delay, in
// samples, into *delay when not null; it is what icceps needs back).
// Returns 0, -1 ("Memory allocation for cepstrum failed!\n"), -2 for n < 1
// ("Division by zero in function cceps()!\n") or for a spectral bin of
// modulus 0 ("Division by 0 in routine cceps!\n").
int cceps(const float* x, int n, float* out, int* delay = nullptr);

// Inverse of cceps: the signal whose complex cepstrum (in cceps' layout and
// scaling) is c, delayed by `delay` samples. Returns 0, -1 (memory), -2 for n < 1.
int icceps(const float* c, int n, int delay, float* out);

// Real cepstrum: the inverse transform of the log modulus. Returns 0, -1
// (memory), -2 for n < 1 or when a bin has modulus 0 ("Zero in the spectrum
// ( => log of 0) in routine rceps!\n") instead of returning infinities.
int rceps(const float* x, int n, float* out);

// Deconvolution in the frequency domain: the kernel k of length N (a power
// of two) with b = a * k circularly, by spectral division of the N-point
// transforms (a and b cut to N samples when longer, zero-padded when
// shorter). Bins where a's spectrum is 0 contribute nothing. Shows progress
// (function 4308). Returns 0, -1 ("Memory allocation failed in routine
// deconvolution()!"), -3 when N is not a power of two ("Transform length of
// deconvolution() must be a power of two!"), -10 on abort.
int deconvolution(const float* a, int na, const float* b, int nb, float* out, int N);

// Least-squares FIR kernel k[0 .. L] with b ~ a * k over n samples (b cut or
// zero-padded to n), from the normal equations G k = A^T b. G is formed from
// the correlations of a (O(n L) time, O(L^2) memory) and solved by a
// Cholesky factorisation. Returns 0; -3 for L outside 0 .. 2500 ("Maximal lag
// is out of range in routine deconvolution()!") or a singular system
// ("Division by zero in routine invertMatrix()!" then "Matrix inversion was
// not succesful in routine deconvolution()!"); -1 for memory.
int time_deconvolution(const float* a, int n, const float* b, int nb, int L, float* out);

// In-place forward DFT (unnormalised, e^-) of re + i im at base .. base+n-1.
// Returns 0, -1 (memory), -3 when n is not a power of two.
int fft(float* re, float* im, int base, int n);

// re[1 .. n] (1-based) becomes |X| and ph[1 .. n] the phase of X, X the DFT of
// re; phase 0 for X = 0, +-pi/2 when the real part is 0. Returns 0 or -1/-3 as fft.
int amplitude_phase(float* re, float* ph, int n);

// Ginv = G^-1 for m x m matrices stored by rows (G is destroyed), by
// Gauss-Jordan elimination without pivoting. Returns 0, or -3 on a zero
// pivot ("Division by zero in routine invertMatrix()!").
int invertMatrix(double* G, double* Ginv, int m);
