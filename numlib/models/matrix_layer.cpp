/*
 * Implements dense factorisations, solvers and products on the one-based matrices of the header.
 * LU and QR are written out here, while the symmetric eigenproblem and least squares go to LAPACK
 * through the column-major storage. LU_factor and LU_solve form a pair: the solver relies on the
 * packed factors and row exchanges exactly as the factorisation leaves them. Functions that must
 * keep their inputs work on copies and hand over the result only once it is complete.
 */
#include "numlib/models/matrix_layer.h"

#include <lapacke.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "numlib/status.h"

namespace matrix_layer {

namespace {

// The QR failures are positive, unlike the negative status values used elsewhere, so a caller
// testing for < 0 would miss them.
constexpr int kQrZeroColumn = 1;
constexpr int kQrBadShape = 2;
constexpr int kQrNoMemory = 3;

// LAPACKE's status for its own work memory; any other negative info is a refused argument.
int lapack_failure(lapack_int info) {
  return info == LAPACK_WORK_MEMORY_ERROR ? status::kOutOfMemory : status::kInvalid;
}

}  // namespace

Fortran_matrix<double> transpose(const Fortran_matrix<double>& A) {
  Fortran_matrix<double> T(A.num_cols(), A.num_rows());
  // Negative dimensions make the allocation fail on purpose, which yields an empty matrix with
  // ok() == false.
  if (!T.ok() || !A.ok()) return Fortran_matrix<double>(-1, -1);
  for (int j = 1; j <= A.num_cols(); ++j)
    for (int i = 1; i <= A.num_rows(); ++i) T(j, i) = A(i, j);
  return T;
}

int multiply(const Fortran_matrix<double>& A, const Fortran_matrix<double>& B,
             Fortran_matrix<double>& C) {
  if (!A.ok() || !B.ok() || A.num_cols() != B.num_rows()) return status::kInvalid;
  // The product is built apart and moved into C at the end, so C may be the same object as A or B
  // and stays untouched on failure.
  Fortran_matrix<double> P(A.num_rows(), B.num_cols());
  if (!P.ok()) return status::kOutOfMemory;
  for (int j = 1; j <= B.num_cols(); ++j)
    for (int i = 1; i <= A.num_rows(); ++i) {
      long double s = 0.0L;
      for (int k = 1; k <= A.num_cols(); ++k) s += static_cast<long double>(A(i, k)) * B(k, j);
      P(i, j) = static_cast<double>(s);
    }
  C = std::move(P);
  return 0;
}

int LU_factor(Fortran_matrix<double>& A, Vector<int>& index) {
  const int n = A.num_rows();
  if (!A.ok() || n != A.num_cols()) return status::kInvalid;
  if (!index.resize(n)) return status::kOutOfMemory;
  Vector<double> tol(n);
  if (!tol.ok()) return status::kOutOfMemory;
  for (int j = 1; j <= n; ++j) {
    double big = 0.0;
    for (int i = 1; i <= n; ++i) big = std::max(big, std::fabs(A(i, j)));
    // The tolerance is fixed before elimination, so a pivot is judged against the scale of its
    // input column. With n = 3 and a largest magnitude of 1000 it is about 6.7e-13.
    tol(j) = n * DBL_EPSILON * big;
  }
  for (int k = 1; k <= n; ++k) {
    int p = k;
    for (int i = k + 1; i <= n; ++i)
      if (std::fabs(A(i, k)) > std::fabs(A(p, k))) p = i;
    index(k) = p;
    if (A(p, k) == 0.0 || std::fabs(A(p, k)) <= tol(k)) return 1;
    // The whole row is exchanged, including the multipliers already stored left of column k. L
    // therefore belongs to the fully permuted matrix, which lets LU_solve apply the exchanges
    // before substituting.
    if (p != k)
      for (int j = 1; j <= n; ++j) std::swap(A(p, j), A(k, j));
    const double inv = 1.0 / A(k, k);
    for (int i = k + 1; i <= n; ++i) A(i, k) *= inv;
    for (int j = k + 1; j <= n; ++j) {
      const double akj = A(k, j);
      if (akj == 0.0) continue;
      for (int i = k + 1; i <= n; ++i) A(i, j) -= A(i, k) * akj;
    }
  }
  return 0;
}

int LU_solve(const Fortran_matrix<double>& A, const Vector<int>& index, Vector<double>& b) {
  const int n = A.num_rows();
  if (!A.ok() || n != A.num_cols() || index.size() != n || b.size() != n) return status::kInvalid;
  // The exchanges must run in the order of factorisation. A valid index(k) is never above row k;
  // on a bad one b may already be partly permuted.
  for (int k = 1; k <= n; ++k) {
    int p = index(k);
    if (p < k || p > n) return status::kInvalid;
    std::swap(b(k), b(p));
  }
  // Forward substitution needs no division because L's unit diagonal is implied; A's diagonal
  // belongs to U.
  for (int i = 2; i <= n; ++i) {
    long double s = b(i);
    for (int j = 1; j < i; ++j) s -= static_cast<long double>(A(i, j)) * b(j);
    b(i) = static_cast<double>(s);
  }
  for (int i = n; i >= 1; --i) {
    long double s = b(i);
    for (int j = i + 1; j <= n; ++j) s -= static_cast<long double>(A(i, j)) * b(j);
    // Divides by the pivot, so the factors must come from an LU_factor call that returned 0.
    b(i) = static_cast<double>(s / A(i, i));
  }
  return 0;
}

int QR_factor(Fortran_matrix<double>& A, Vector<double>& C, Vector<double>& D) {
  const int m = A.num_rows(), n = A.num_cols();
  if (!A.ok() || n < 1 || m < n) return kQrBadShape;
  if (!C.resize(n) || !D.resize(n)) return kQrNoMemory;
  // A square matrix needs no reflection for its last single element: 3 x 3 takes 2 reflections, 5
  // x 3 takes 3.
  const int reflections = std::min(m - 1, n);
  for (int k = 1; k <= reflections; ++k) {
    double eta = 0.0;
    // Scaling the column by its largest magnitude keeps the squares below from overflowing or
    // vanishing; D(k) multiplies the scale back in.
    for (int i = k; i <= m; ++i) eta = std::max(eta, std::fabs(A(i, k)));
    if (eta == 0.0) return kQrZeroColumn;
    long double sum = 0.0L;
    for (int i = k; i <= m; ++i) {
      A(i, k) /= eta;
      sum += static_cast<long double>(A(i, k)) * A(i, k);
    }
    // sigma takes the sign of the diagonal element, so the addition below cannot cancel. For the
    // column (3, 4), eta = 4 gives (0.75, 1) and sigma = 1.25, hence v = (2, 1), C = 2.5 and D =
    // -5. C is half of v'v, which is why the update divides by C without a factor 2.
    const double sigma = (A(k, k) >= 0.0 ? 1.0 : -1.0) * std::sqrt(static_cast<double>(sum));
    A(k, k) += sigma;
    C(k) = sigma * A(k, k);
    D(k) = -eta * sigma;
    for (int j = k + 1; j <= n; ++j) {
      long double s = 0.0L;
      for (int i = k; i <= m; ++i) s += static_cast<long double>(A(i, k)) * A(i, j);
      const double f = static_cast<double>(s / C(k));
      for (int i = k; i <= m; ++i) A(i, j) -= f * A(i, k);
    }
  }
  if (reflections < n) D(n) = A(n, n);
  return 0;
}

int Upper_symmetric_eigenvalue_solve(Fortran_matrix<double>& A, Vector<double>& eigenvalues) {
  const int n = A.num_rows();
  if (!A.ok() || n != A.num_cols()) return status::kInvalid;
  if (!eigenvalues.resize(n)) return status::kOutOfMemory;
  // An empty matrix is done before LAPACK sees a leading dimension of 0.
  if (n == 0) return 0;
  lapack_int info = LAPACKE_dsyev(LAPACK_COL_MAJOR, 'V', 'U', n, A.data(), n, eigenvalues.data());
  return info < 0 ? lapack_failure(info) : static_cast<int>(info);
}

int Lapack_LLS_QR_linear_solve(const Fortran_matrix<double>& A, const Vector<double>& b,
                               Vector<double>& x) {
  const int m = A.num_rows(), n = A.num_cols();
  if (!A.ok() || m < 1 || n < 1 || b.size() != m) return status::kInvalid;
  Fortran_matrix<double> work(A);
  // DGELS returns the solution in the right-hand side, so the buffer must hold n values even when
  // m < n. The matrix is copied too because DGELS overwrites it.
  Vector<double> rhs(std::max(m, n));
  if (!work.ok() || !rhs.ok()) return status::kOutOfMemory;
  for (int i = 1; i <= m; ++i) rhs(i) = b(i);
  lapack_int info = LAPACKE_dgels(LAPACK_COL_MAJOR, 'N', m, n, 1, work.data(), m, rhs.data(),
                                  std::max(m, n));
  if (info < 0) return lapack_failure(info);
  if (info > 0) return 1;
  // b was copied before this resize, so x may be the same object as b; until here x is unchanged.
  if (!x.resize(n)) return status::kOutOfMemory;
  for (int i = 1; i <= n; ++i) x(i) = rhs(i);
  return 0;
}

}  // namespace matrix_layer
