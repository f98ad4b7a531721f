// False nearest neighbours over the embedding dimensions 1..mmax.
#pragma once

#include <cstdint>

// out[m-1] = percentage of the points t < N = n - mmax*d whose nearest
// neighbour j (j < N, j != t; the smallest j among equally near ones) in
// dimension m is false: with D the squared distance (1e-30 when zero) and
// delta = |x[t+m*d] - x[j+m*d]|, false when delta/sqrt(D) > rtol or
// sqrt(D + delta^2)/sigma > atol, sigma the standard deviation of x[0..N-1]
// (divisor N). Dimension 1 searches all points; higher dimensions find the
// nearest neighbour within 0.21 of the data range, and a point without one is
// left out of that dimension's share (0 when no point has one).
// Returns 0; -1 when N <= 9, sigma is 0, a parameter is invalid or memory is
// short ("Calloc failed !\n"); -10 when aborted. Progress ID 6011.
int false_nearest_neighbours(const float* x, int32_t n, float min, float max, int32_t d, int32_t mmax,
                             double rtol, double atol, float* out);
