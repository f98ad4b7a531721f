// Pointwise correlation dimension (PD2) and the helpers it is built from.
#pragma once

#include <cstdint>

// For the reference vectors i = 0, step, 2 step, ... < N (N = *count on entry,
// at most n - (mmax-1)d; delay vectors of dimension m and delay d, maximum
// norm): the distances to all N-1 other vectors are sorted per dimension, the
// distance at the ranks k*K (K = (N-1)/256, k = 1..256) is read, and the slope
// of the longest linear region of log rank against log distance
// (scaling_slope) is the dimension estimate. out[e] is the mean estimate of the
// (up to) four highest dimensions of mmin..mmax that have a linear region;
// without any it is the largest float (an undefined sample). On return *count
// is one less than the number of estimates written.
// Returns 0; -1 when memory is short; -3 with "Illegal argument in logarithm
// in pd2()!" when N < 257 or with a message when a parameter is invalid; -10
// when aborted. Progress ID 6018.
int pd2(const float* x, int32_t n, int32_t mmin, int32_t mmax, int32_t d, int32_t step, int32_t* count,
        float* out);

// Slope of the longest linear region of the points (xs[k], ys[k]),
// k = first..first+len-1: from every start s, the region runs while the chord
// slopes from s stay within 15 % of the slope over the first 64 points; the
// region with the largest extent (x span plus y span) wins, the earliest on
// ties. -1000 with fewer than 65 points or no region.
double scaling_slope(const double* xs, const double* ys, int32_t first, int32_t len);

// Mean and variance (divisor n-1) of data[1..n]; -1 with "nothing to be done
// for avevar()" (Message window) and both 0 when n < 2.
int avevar(const double* data, int32_t n, double* mean, double* variance);

// Distances of two m-vectors: maximum norm, sum norm, Euclidean.
double dist_max(const double* a, const double* b, int32_t m);
double dist_sum(const double* a, const double* b, int32_t m);
double dist_euclid(const double* a, const double* b, int32_t m);
