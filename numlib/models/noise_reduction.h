// Nonlinear noise reduction in delay space: the simple method (neighbourhood
// means) and the local projective method. Neighbourhoods are found with the
// fixed 100 x 100 grid (neighbour::Grid100, one per call) in the maximum norm
// over the backward vectors (x[p], x[p-d], ..., x[p-(m-1)d]); frac is the
// neighbourhood size as a fraction of the data range. Both report their course
// in the Report window and return n on success, 0 on failure (with an error
// text) and -10 when the user aborts (only "User abort!" in the Report
// window). All work memory is sized from the parameters and belongs to the
// call.
#pragma once

#include <cstdint>

// Simple noise reduction of x in place: every pass replaces the middle
// coordinate x[p - h d] (h = (m-1)/2) of each vector by its mean over the
// vector's neighbours; the next pass uses the RMS correction as size; at most
// 20 passes, ending when the RMS correction falls to a hundredth of the first
// size. Progress ID 6008.
int lazy(float* x, int32_t n, int32_t m, int32_t d, float frac);

// Local projective noise reduction of x into out (x unchanged): for every
// point p the window x[p - m d], ..., x[p - d] is moved towards its
// neighbourhood's centre along the q directions of smallest weighted
// variance. Points with fewer than kmin neighbours wait for a later sweep with
// the size grown by sqrt(2); a sweep that corrects no point when its size
// already spans the data range ends the iteration. variant 0 uses the
// neighbourhood centres, 1 the corrected centres. At most 5 iterations.
// Needs 0 <= q <= m, m >= 1, d >= 1, kmin >= 1. Progress ID 6009.
int svd_noise_reduction(int32_t n, const float* x, float* out, int32_t m, int32_t d, int32_t kmin, int32_t q,
                        float frac, int32_t variant);
