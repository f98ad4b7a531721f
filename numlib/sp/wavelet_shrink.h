// Wavelet shrinkage with the current wavelet: soft and hard thresholding
// with the universal threshold for a given noise level, and SureShrink
// (Stein's unbiased risk estimate per octave, the universal threshold for
// sparse octaves). Only the detail coefficients are thresholded: the
// approximation of the last octave passes unchanged, so the mean and the
// slow content of the signal are kept. Every routine takes the wavelet lock.
#pragma once

#include <cstdint>

// out = the signal rebuilt after soft thresholding (|c| > t: c - sign(c) t,
// else 0) of the details of the DWT over `octaves` of in / sqrt(n), with
// t = sqrt(2 ln n / n) * sigma; the result is scaled back by sqrt(n).
// Returns n; 0 when n is not divisible by 2^octaves, octaves < 1 or sigma is
// NaN.
int SoftShrinking(const float* in, int n, float sigma, short octaves, float* out);

// The same with hard thresholding (|c| < t: 0, else kept).
int HardShrinking(const float* in, int n, float sigma, short octaves, float* out);

// SureShrink. The coefficients are divided by the noise level: sigma when
// it is positive, else the median absolute finest detail / 0.6745 (1 when
// that is 0). Every octave's details get sure_shrink_level with the sparse
// test and the half split; progress under 5012 per octave. Returns n; -10
// on abort (out then holds partly thresholded coefficients); 0 without
// memory ("Error in Function SureShrinking:\n" and "Could not allocate
// memory for absolute values of the DWT!\n") or for a shape that does not
// fit. Reports its steps to the Report window and "\n\nSureShrink finished
// sucessfully!\n\n" to the Message window.
int SureShrinking(const float* in, int n, float sigma, short octaves, float* out);

// Thresholds the m coefficients c (unit noise) in place: with the sparse
// test, an octave with sum(c^2 - 1) / m <= (log2 m)^1.5 / sqrt(m) gets the
// universal threshold sqrt(2 ln m); otherwise the SURE threshold, with the
// half split estimated on a random half of the indices and applied to the
// other half (an odd last index stays untouched). Returns m, -10 on abort,
// 0 without memory.
int sure_shrink_level(float* c, uint32_t m, unsigned short sparse_test, short half_split);

// SURE threshold of all m coefficients, then soft thresholding with it,
// under progress 5012. Returns m, or -10 on abort.
int sure_shrink(float* c, int m);

// The SURE threshold of magnitudes sorted in descending order: the a_i that
// minimises m - 2 #{a_j <= t} + sum min(a_j, t)^2, the larger one on equal
// risk. O(m) over the sorted values; 0 for m < 1.
double sure_threshold(const float* a, int m);

// qsort comparison that puts larger values first.
int descending_order(const void* a, const void* b);
