// Point set of a recurrence plot.
#pragma once

#include <cstdint>

// For every step-th delay vector t = 0, step, 2 step, ... (dimension m, delay 1,
// while t < rows*step + 1 - m with rows = n/step) lists up to k-1 nearest other
// vectors within eps x range, nearest first, as pairs (t, j) in row t/step of
// outX/outY (k entries per row, rows*k in all); the last entry of a row is
// (t, t). Entries a row has no neighbour for repeat (t, t), and rows without a
// vector hold (0, 0), so the plot shows no point that is not a recurrence.
// Rows that could not be filled are counted in "recurrence(): Too few
// neighbours found for %ld data points" (Error window, no prefix).
// Returns 0; -1 when memory is short or a parameter is invalid; -10 when
// aborted. Progress ID 6000.
int recurrence(const float* x, int32_t n, float range, int32_t k, int32_t step, double eps, int32_t m,
               float* outX, float* outY);
