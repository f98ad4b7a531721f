/*
 * Reduces d channels to their principal components: it forms the channel means and the covariance
 * matrix, gives a copy to the symmetric eigen solver, counts the strongest components needed for
 * the wanted error and projects the samples onto all d eigenvectors. Eigenvalues arrive in
 * ascending order, so column d is the strongest and goes to out[0]. The matrix layer counts from
 * 1, while channels and out count from 0.
 */
#include "numlib/models/pca.h"

#include <memory>
#include <new>

#include "numlib/bridge.h"
#include "numlib/models/matrix_layer.h"
#include "numlib/status.h"

int16_t pca(const float* const* channels, int32_t d, int32_t n, double max_rel_error, float** out,
            int32_t* m) {
  using matrix_layer::Fortran_matrix;
  using matrix_layer::Vector;
  *m = 0;
  if (d < 1 || n < 2) {
    msg_error("Signal size too small");
    return status::kTooShort;
  }
  msg_output("first signal is x=unsplit(x_1, x_2,...), second is y=unsplit(y_1,y_2,...).\n");

  Fortran_matrix<double> K(d, d);
  Vector<double> mean(d), lambda;
  if (!K.ok() || !mean.ok()) {
    msg_error("Memory allocation failed in pca()!\n");
    return status::kOutOfMemory;
  }
  for (int32_t i = 0; i < d; ++i) {
    long double s = 0.0L;
    for (int32_t t = 0; t < n; ++t) s += channels[i][t];
    mean(i + 1) = static_cast<double>(s / n);
  }
  for (int32_t i = 0; i < d; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      long double s = 0.0L;
      for (int32_t t = 0; t < n; ++t)
        s += (static_cast<long double>(channels[i][t]) - mean(i + 1)) * (channels[j][t] - mean(j + 1));
      // Only j <= i is summed; the mirrored assignment fills the other triangle. The divisor n - 1
      // is why at least two samples are required.
      K(i + 1, j + 1) = K(j + 1, i + 1) = static_cast<double>(s / (n - 1));
    }
  Fortran_matrix<double> E(K);  // the solver overwrites it with the eigenvectors
  if (!E.ok()) {
    msg_error("Memory allocation failed in pca()!\n");
    return status::kOutOfMemory;
  }
  const int info = matrix_layer::Upper_symmetric_eigenvalue_solve(E, lambda);
  if (info == status::kOutOfMemory) {
    msg_error("Memory allocation failed in pca()!\n");
    return status::kOutOfMemory;
  }
  if (info != 0) {
    msg_error("Eigenvalue computation failed in pca()!\n");
    return status::kInvalid;
  }

  msg_output("eigenvalues of covariance matrix:\n");
  long double total = 0.0L;
  for (int32_t k = 1; k <= d; ++k) {
    msg_outputf("l_%ld = %f\n", static_cast<long>(k), lambda(k));
    total += lambda(k);
  }
  double rest = 1.0;
  long double part = 0.0L;
  int32_t chosen = 0;
  // Adds eigenvalues from the largest down until the unexplained share is small enough. With
  // eigenvalues 1, 3, 6 and an allowed error of 0.15, rest goes 1, 0.4, 0.1 and chosen ends at 2.
  while (chosen < d && rest > max_rel_error) {
    part += lambda(d - chosen);
    // A zero total (all channels constant) would divide by zero; rest then stays 1.
    if (total != 0.0L) rest = static_cast<double>(1.0L - part / total);
    ++chosen;
  }
  if (max_rel_error >= 1.0) chosen = 0;
  *m = chosen;
  msg_outputf("real error: %8.3g \n", rest);
  msg_output("transformation matrix:\n");
  for (int32_t c = d, row = 1; c >= 1; --c, ++row) {
    for (int32_t j = 1; j <= d; ++j) msg_outputf("%8.3g \t", E(j, c));
    msg_output("\n");
    if (row == chosen) {
      for (int32_t j = 0; j < d; ++j) msg_output("----------");
      msg_output("\n");
    }
  }

  // Projection: one pass over the samples, d^2 products per sample.
  for (int32_t t = 0; t < n; ++t)
    for (int32_t c = 1; c <= d; ++c) {
      long double s = 0.0L;
      for (int32_t j = 1; j <= d; ++j) s += static_cast<long double>(E(j, c)) * channels[j - 1][t];
      out[d - c][t] = static_cast<float>(s);
    }
  return 0;
}
