// Principal component analysis of a multi-channel signal: the covariance
// matrix of the d channels, its eigenvalues and eigenvectors (LAPACK DSYEV
// through the matrix layer), the number of components that explain the
// variance up to a relative error, and the signal projected onto the
// eigenvectors, strongest component first.
#pragma once

#include <cstdint>

// channels: d arrays of n samples; out: d caller-provided arrays of n floats.
// out[c] (c = 0..d-1) is the uncentred sample vector projected onto the
// eigenvector of the (c+1)-th largest eigenvalue (the eigenvector's sign is
// LAPACK's). *m is the smallest number of strongest components whose
// eigenvalues leave a relative rest of the total variance not above
// max_rel_error (0 when max_rel_error >= 1: the caller's "Error by dimension").
//
// Message window: "first signal is x=unsplit(x_1, x_2,...), second is
// y=unsplit(y_1,y_2,...).\n", "eigenvalues of covariance matrix:\n",
// "l_%ld = %f\n" per eigenvalue in ascending order, "real error: %8.3g \n",
// "transformation matrix:\n" and the eigenvectors as rows, strongest first,
// each number as "%8.3g \t", a separator row of d times "----------" after the
// m-th row.
//
// Returns 0; -1 when memory is short ("Memory allocation failed in pca()!\n");
// -2 for fewer than 2 samples or no channel ("Signal size too small");
// -3 when the eigen solver fails ("Eigenvalue computation failed in pca()!\n").
// No state is kept between calls.
int16_t pca(const float* const* channels, int32_t d, int32_t n, double max_rel_error, float** out,
            int32_t* m);
