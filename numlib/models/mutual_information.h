// Mutual information and transinformation from neighbour counts.
//
// Delay vectors are (x[t], x[t+d], ..., x[t+(m-1)d]), t = 0..N-1 with
// N = n - (m-1)d; no index wraps. For a lag s the points are those t whose
// x-vector at t and y-vector at t+s both exist (N - |s| points, N_s). For each
// such t, with candidates j from the same points (j != t):
//   cx  = x-vectors within the radius of the x-vector of t,
//   cy  = y-vectors at j+s within the radius of the y-vector at t+s,
//   cxy = candidates that are both (the product of the two neighbourhoods).
// The information of t is ln(N_s cxy / (cx cy)); a point with a count below 2
// is badly defined and left out of means. Results are in bits.
//
// Radii are relative to the data range. Where the Parts' callers pass both
// series' extremes, the transinformation routines map both series to [0, 1]
// when both ranges are non-zero, else keep them and use each series' own
// range for its radius.
//
// Every routine reports progress, returns -10 when the user aborts and -1 when
// memory is short ("Memory allocation failed.").
#pragma once

#include <cstdint>

// Auto mutual information: out[k] for the lag k*lagstep, k = 0..rows-1 while
// the lag is at most maxlag (rows = maxlag/lagstep + 1). Progress ID 6010.
// Returns 0, -1 (memory, invalid parameters) or -10.
int mutual_information(const float* x, int32_t n, float min, float max, int32_t m, int32_t d,
                       int32_t maxlag, int32_t lagstep, double eps, float* out, int32_t rows);

// Mutual information of x and y lagged by k*lagstep, both mapped to [0, 1].
// -2 with "Mutual cross information: Inadequate signals for processing!" when
// a range is not positive or N <= 9. Progress ID 6012.
int cross_information(const float* x, int32_t n, float minx, float maxx, const float* y, float miny,
                      float maxy, int32_t m, int32_t d, int32_t maxlag, int32_t lagstep, double eps,
                      float* out, int32_t rows);

// Information of x and y lagged by `lag` at the radii rmin*factor^k,
// factor = (rmax/rmin)^(1/steps), k = 0..steps (out has steps+1 entries).
// -2 with "Signal size too small" when N <= 9. Progress ID 6005.
int transinformation(const float* x, const float* y, float minx, float miny, float maxx, float maxy,
                     int32_t n, int32_t steps, int32_t lag, int32_t m, int32_t d, double rmin, double rmax,
                     float* out);

// Information of every point t = 0..N-1 at one lag and radius; badly defined
// points (and points whose lagged vector does not exist) get the mean of the
// others, and "Pointw. Transinf.: %3.1f%% badly defined values.\n" goes to the
// Message window. -2 with "Signal size too small" when N <= 9. Progress ID
// 6006 when N > 400.
int pointwise_transinformation(const float* x, const float* y, float minx, float miny, float maxx,
                               float maxy, int32_t n, int32_t m, int32_t d, int32_t lag, double eps,
                               float* out);

// Pointwise conditional coupling: out[t] = box_forward_share (direction 0) or
// box_backward_share (other directions) of t with lag s and horizon h, on the
// series mapped as above; ratio != 0 gives shares, else counts. -2 when
// N <= 9. Progress ID 6014.
int pccd(const float* x, const float* y, float minx, float miny, float maxx, float maxy, int32_t n,
         double eps, int32_t m, int32_t d, int32_t s, int32_t h, int ratio, int direction, float* out);
