// The BDS test of independence: for the embedding dimensions 2 .. M + 1 the
// standardised difference between the correlation integral of the embedded
// series and the power of the one-dimensional one, asymptotically standard
// normal for an independent, identically distributed series.
//
// Counting uses N = n - M points for every dimension (so all dimensions see
// the same vectors x[i], x[i+1], ..., x[i+d-1]). Two samples are close when
// they differ by at most radius * (largest - smallest sample). Pair counts
// are 64-bit and memory is O(n): the pairs are walked lag by lag, with the
// length of the run of close coordinates giving every dimension at once.
// Time is O(n^2).
#pragma once

#include <cstdint>

// Writes the statistics of the dimensions 2 .. M + 1 into out[0 .. M-1] and
// to the Message window ("BDStest values F(1) to F(%ld) \n", then " %f " per
// value). Progress under function ID 1609.
// Returns 0; -1 after "Memory allocation in bds() failed!\n"; -2 after
// "Signal size too small" when n <= M + 2; -3 after "Invalid embedding
// dimension for the BDS test!" when M < 1; -10 when the user aborts (out and
// the Message window untouched).
int16_t bds(const float* x, int32_t n, int32_t M, double radius, float* out);

// x^e by repeated multiplication (1 for e < 1).
double int_power(double x, int32_t e);

// The BDS statistic of dimension d from the correlation integrals c1 and cm,
// the triple-count estimate k and the number of points N:
// (cm - c1^d) / sqrt(4 V / N) with
// V = sum_{j=1}^{d-1} 2 k^(d-j) c1^(2j) + (d-1)^2 c1^(2d) + k^d - d^2 k c1^(2d-2);
// 0 when V is not above 0.
double bds_statistic(double c1, double cm, double k, int32_t d, int32_t N);
