// The dense linear algebra of the estimators: one-based column-major
// matrices and vectors (over the arrays of TNT), transpose and product, LU
// factorisation and solution, Householder QR factorisation, the symmetric
// eigen-solver (LAPACK DSYEV) and linear least squares (LAPACK DGELS).
//
// Memory. Construction never throws and never aborts: a matrix or vector
// whose memory could not be had is empty and answers ok() == false. Check
// ok() after creating or copying large objects and return the out-of-memory
// status (status::kOutOfMemory) when it is false. Every operation below
// checks the shapes it is given and reports a refused shape by its return
// code, so an empty object is refused too. Nothing here writes a message:
// the caller words its own.
//
// Indices are 1-based: m(i, j) with 1 <= i <= num_rows(), 1 <= j <= num_cols();
// v(i) with 1 <= i <= size(). Elements start as zero. Storage is by columns
// (data() is LAPACK's column-major layout with leading dimension num_rows()).
//
// Return codes (int):
//   LU_factor      0 ok; 1 singular; -1 out of memory; -3 not square
//   LU_solve       0 ok; -3 shapes do not fit
//   QR_factor      0 ok; 1 a column is zero from the diagonal down;
//                  2 refused shape (fewer rows than columns, or empty);
//                  3 out of memory
//   Upper_symmetric_eigenvalue_solve
//                  0 ok; > 0 DSYEV did not converge; -1 out of memory;
//                  -3 not square
//   Lapack_LLS_QR_linear_solve
//                  0 ok; 1 R has an exactly zero diagonal element (DGELS
//                  info > 0, e.g. a zero column; nearly dependent columns
//                  are not detected); -1 out of
//                  memory; -3 shapes do not fit
//   multiply       0 ok; -1 out of memory; -3 shapes do not fit
//
// Objects are independent values (copies are deep); no state is shared, so
// every function may run in any thread.
#pragma once

#include <tnt/tnt_fortran_array1d.h>
#include <tnt/tnt_fortran_array2d.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace matrix_layer {

namespace detail {
// Zeroed storage for count elements, or null (also when count is negative or
// too large for TNT's int indexing).
template <class T>
std::unique_ptr<T[]> zeroed(long long count) {
  if (count < 0 || count > INT32_MAX) return nullptr;
  if (count == 0) count = 1;  // keep a non-null block for empty objects
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(count)]());
}
}  // namespace detail

// m x n matrix, element (i, j) from 1, stored by columns.
template <class T>
class Fortran_matrix {
 public:
  Fortran_matrix() { allocate(0, 0); }
  Fortran_matrix(int rows, int cols) { allocate(rows, cols); }
  Fortran_matrix(const Fortran_matrix& o) { copy_from(o); }
  Fortran_matrix(Fortran_matrix&& o) noexcept { take(std::move(o)); }
  Fortran_matrix& operator=(const Fortran_matrix& o) {
    if (this != &o) copy_from(o);
    return *this;
  }
  Fortran_matrix& operator=(Fortran_matrix&& o) noexcept {
    if (this != &o) take(std::move(o));
    return *this;
  }

  // False when the memory for this matrix could not be allocated (it is then 0 x 0).
  bool ok() const { return ok_; }
  int num_rows() const { return rows_; }
  int num_cols() const { return cols_; }
  T& operator()(int i, int j) { return view_(i, j); }
  const T& operator()(int i, int j) const { return view_(i, j); }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  void fill(const T& v) {
    for (long long k = 0; k < static_cast<long long>(rows_) * cols_; ++k) data_[k] = v;
  }
  // The same memory as a TNT array (valid while this matrix lives unchanged).
  TNT::Fortran_Array2D<T>& tnt() { return view_; }

 private:
  void allocate(int rows, int cols) {
    data_.reset();
    if (rows >= 0 && cols >= 0) data_ = detail::zeroed<T>(static_cast<long long>(rows) * cols);
    ok_ = static_cast<bool>(data_);
    if (!ok_) {
      rows = cols = 0;
      data_ = detail::zeroed<T>(0);
    }
    rows_ = rows;
    cols_ = cols;
    view_ = TNT::Fortran_Array2D<T>(rows_, cols_, data_.get());
  }
  void copy_from(const Fortran_matrix& o) {
    allocate(o.rows_, o.cols_);
    if (!ok_) return;
    for (long long k = 0; k < static_cast<long long>(rows_) * cols_; ++k) data_[k] = o.data_[k];
    ok_ = o.ok_;
  }
  void take(Fortran_matrix&& o) {
    data_ = std::move(o.data_);
    rows_ = o.rows_;
    cols_ = o.cols_;
    ok_ = o.ok_;
    view_ = TNT::Fortran_Array2D<T>(rows_, cols_, data_.get());
    o.allocate(0, 0);
  }

  std::unique_ptr<T[]> data_;
  int rows_ = 0, cols_ = 0;
  bool ok_ = false;
  TNT::Fortran_Array2D<T> view_;
};

// Vector of n elements: v(i) with i from 1; v[i] with i from 0 (the same
// elements, v[i] == v(i + 1)).
template <class T>
class Vector {
 public:
  Vector() { resize(0); }
  explicit Vector(int n) { resize(n); }
  Vector(const Vector& o) { copy_from(o); }
  Vector(Vector&& o) noexcept { take(std::move(o)); }
  Vector& operator=(const Vector& o) {
    if (this != &o) copy_from(o);
    return *this;
  }
  Vector& operator=(Vector&& o) noexcept {
    if (this != &o) take(std::move(o));
    return *this;
  }

  bool ok() const { return ok_; }
  int size() const { return n_; }
  T& operator()(int i) { return view_(i); }
  const T& operator()(int i) const { return view_(i); }
  T& operator[](int i) { return data_[i]; }
  const T& operator[](int i) const { return data_[i]; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  // New size, all elements zero; false (size 0) when memory is short.
  bool resize(int n) {
    data_.reset();
    if (n >= 0) data_ = detail::zeroed<T>(n);
    ok_ = static_cast<bool>(data_);
    if (!ok_) {
      n = 0;
      data_ = detail::zeroed<T>(0);
    }
    n_ = n;
    view_ = TNT::Fortran_Array1D<T>(n_, data_.get());
    return ok_;
  }
  TNT::Fortran_Array1D<T>& tnt() { return view_; }

 private:
  void copy_from(const Vector& o) {
    if (!resize(o.n_)) return;
    for (int k = 0; k < n_; ++k) data_[k] = o.data_[k];
    ok_ = o.ok_;
  }
  void take(Vector&& o) {
    data_ = std::move(o.data_);
    n_ = o.n_;
    ok_ = o.ok_;
    view_ = TNT::Fortran_Array1D<T>(n_, data_.get());
    o.resize(0);
  }

  std::unique_ptr<T[]> data_;
  int n_ = 0;
  bool ok_ = false;
  TNT::Fortran_Array1D<T> view_;
};

// The transpose of A (n x m); ok() is false when memory is short.
Fortran_matrix<double> transpose(const Fortran_matrix<double>& A);

// C = A B, sums in extended precision; C is resized to rows(A) x cols(B).
int multiply(const Fortran_matrix<double>& A, const Fortran_matrix<double>& B,
             Fortran_matrix<double>& C);

// LU factorisation with partial pivoting, in place: L (unit diagonal, not
// stored) below the diagonal, U on and above it, of the row-permuted A;
// index(j) is the row exchanged with row j at step j (index is resized to n).
// Returns 1 (singular) when a pivot is zero or no larger than n * DBL_EPSILON
// times the largest magnitude of its column in the input; A then holds a
// partial factorisation that must not be used.
int LU_factor(Fortran_matrix<double>& A, Vector<int>& index);

// Solves A x = b with A and index from LU_factor; b holds the solution on return.
int LU_solve(const Fortran_matrix<double>& A, const Vector<int>& index, Vector<double>& b);

// Householder QR factorisation of the m x n matrix A (m >= n), in place,
// with r = min(m - 1, n) reflections (n - 1 for a square matrix). For
// k = 1..r the reflection H_k = I - v_k v_k^T / C(k) is stored as v_k in
// A(k..m, k); the strict upper triangle of R is in A above the diagonal and
// R's diagonal in D (for a square matrix D(n) = A(n, n) after the
// reflections). Q = H_1 ... H_r, so Q is built from the identity by applying
// H_r first and H_1 last: for k = r down to 1 and each column j of Q:
//   s = sum over l = k..m of A(l, k) Q(l, j) / C(k);  Q(l, j) -= s A(l, k).
// Then A = Q R. R's diagonal may have either sign.
// A 1 x 1 matrix has no reflection: A is left alone, D(1) = A(1, 1), 0.
// C and D are resized to n. Returns 1, leaving A partly transformed, when a
// column k <= r is zero from the diagonal down; C(k) of a completed step is
// never 0. A zero last column of a square matrix is no failure: D(n) is 0.
int QR_factor(Fortran_matrix<double>& A, Vector<double>& C, Vector<double>& D);

// Eigenvalues and eigenvectors of the symmetric matrix A (its upper triangle is
// read): eigenvalues ascending in eigenvalues (resized to n), the orthonormal
// eigenvector of eigenvalues(c) in column c of A (A is overwritten).
int Upper_symmetric_eigenvalue_solve(Fortran_matrix<double>& A, Vector<double>& eigenvalues);

// Least-squares solution x (resized to n) of the m x n system A x = b
// (m >= n; minimum-norm solution when m < n) by QR (DGELS); A and b unchanged.
int Lapack_LLS_QR_linear_solve(const Fortran_matrix<double>& A, const Vector<double>& b,
                               Vector<double>& x);

}  // namespace matrix_layer
