// The Box-Cox power transform and three scaling curves whose growth with the
// window size estimates a Hurst exponent: rescaled range (R/S), long-term
// correlation analysis (LTCA) and detrended fluctuation analysis (DFA).
//
// All take the signal itself (for instance white noise, not its running sum)
// and write one value per window size into caller-provided arrays. Sums run
// in double over one window or box at a time (boxes relative to their first
// value), curve totals in extended precision; no state is kept between calls.
//
// Cost: each R/S and LTCA value visits the whole signal, so their curves of m
// values cost O(n m) (the callers ask for m of the order of n); DFA takes each
// box from prefix sums held to about 32 digits, O(n + n log m) in all. With a progress_id
// other than 0 the three curves report their progress under that function ID
// and return -10 when the user aborts (out is then incomplete).
#pragma once

#include <cstdint>

// out[i] = (x[i]^lambda - 1) / lambda, or ln x[i] for lambda exactly 0. With
// lambda 0, the first sample that is not above 0 writes "Error by logarithm --
// signal data must be > 0\n" and gives -3 (the samples before it are written).
int16_t box_cox(const float* x, int32_t n, double lambda, float* out);

// Rescaled range: out[t-1], t = 1..min(m, n-2), is the mean R/S of the
// non-overlapping windows of t + 1 samples (window b holds samples
// b(t+1) .. b(t+1)+t): R is the range of the running sums of the window's
// deviations from its mean (0 included), S the window's standard deviation
// (population form). Windows with S = 0 do not count; out is 0 when none
// counts. A value above 0 that follows a value 0 writes "bad statistics for
// R/S,nearly constant or linear signal \n" to the Message window. Returns 0.
int16_t rs_statistics(const float* x, int32_t n, float* out, int32_t m, int16_t progress_id = 0);

// out[tau-1], tau = 1..m: the standard deviation (population form) of the
// absolute differences |x[k + tau] - x[k]| over the n - tau pairs (0 when
// tau >= n). Returns 0.
int16_t ltca(const float* x, int32_t n, float* out, int32_t m, int16_t progress_id = 0);

// Detrended fluctuation analysis: with the profile Y(i) = sum_{j<=i} (x[j] -
// mean x), out[k-2], k = 2..m+1, is F(k) = sqrt(mean squared residual of
// least-squares lines fitted to Y in each of the floor(n/k) non-overlapping
// boxes of k samples) (0 when k > n). F grows as k^alpha: alpha = 0.5 for
// white noise, 1.5 for a random walk. Memory: 56 bytes a sample. Returns 0
// (-1 when memory is short).
int16_t dfa(const float* x, int32_t n, float* out, int32_t m, int16_t progress_id = 0);
