// Largest Lyapunov exponent by the Jacobian method, and the pieces it shares
// with the Lyapunov spectrum (lyapunov_spectrum.h).
//
// The series is embedded with delay 1: the vector of point t is
// (x[t], ..., x[t+m-1]) and its image the vector of point t+1. At every
// reference point a local polynomial map of the given order is fitted (least
// squares) from the nnb nearest neighbours' vectors to their images, both
// taken relative to the reference; its linear part is the local Jacobian. The
// Jacobian times the current orthonormal frame is re-orthonormalised by QR and
// the logarithms of R's diagonal are averaged over the reference points that
// contributed. Exponents are natural logarithms per step divided by dt, i.e.
// nats per x unit when dt is the x step.
//
// Arrays are 0-based here (x[0..n-1]); the matrices are the 1-based ones of
// the matrix layer.
#pragma once

#include <cstdint>
#include <vector>

#include "numlib/models/matrix_layer.h"

// out = largest Lyapunov exponent of x[0..n-1]; m is clamped to 1..5, order
// to 1..4. Returns 0; -1 no memory; -2 division by zero (dt = 0 or a
// Householder scalar of 0); -3 unsuitable parameters, too few neighbours or a
// failed factorisation; -10 aborted. Messages through msg_error as the
// routine names them ("Number of parameters too large in routine llexpo()!",
// "Not enough neighbours found by getnb()!", ...). Progress ID 6003.
int llexpo(const float* x, int32_t n, int32_t m, int32_t nnb, int32_t order, double dt, float* out);

// llexpo over `windows` windows of wlen samples, shifted by
// (n - wlen - 1)/(windows - 1); out has `windows` values. Returns 0; -1 no
// memory; -2 fewer than 2 windows ("Variable steps too small in routine
// windlyap()!") or a window outside the series; -3 a window failed
// ("Calculation of LLE was Not successful!"); -10 aborted. Progress ID 6004.
int windlyap(const float* x, int32_t n, int32_t windows, int32_t wlen, int32_t m, int32_t nnb, int32_t order,
             double dt, float* out);

// product = a * b for m x m matrices; 0.
int square_matrix_product(const matrix_layer::Fortran_matrix<double>& a,
                          const matrix_layer::Fortran_matrix<double>& b,
                          matrix_layer::Fortran_matrix<double>& product, int32_t m);

namespace lyapunov {

// Number of monomials of degree 0..order in m variables.
int32_t parameter_count(int32_t m, int32_t order);

// Work of one estimate: neighbour and image rows, design matrix, Jacobian,
// frame and factorisation vectors. ok() is false when memory was short.
class LocalMaps {
 public:
  LocalMaps(int32_t m, int32_t nnb, int32_t order);
  bool ok() const { return ok_; }

  // Fills the neighbour rows of reference t (candidates 0..n-m-1 with a
  // positive distance, nearest first, equal distances taken once); false when
  // fewer than nnb qualify.
  bool neighbours(const float* x, int32_t n, int32_t t);
  // Fills the design matrix from the neighbour rows (the constant, the m
  // coordinates, then the products of 2..order coordinates).
  void design();
  // Fits the local map and stores its linear part as the Jacobian; false when
  // a least-squares solution failed.
  bool fit();

  // Outcome of one step of the frame.
  enum class Step { kDone, kNoNeighbours, kNoFit, kSingular, kFailed, kDivisionByZero };
  // frame := orthogonal factor of Jacobian * frame with R's diagonal made
  // non-negative; r_diagonal(k) holds that diagonal.
  Step advance();
  // neighbours, design, fit and advance for reference t; the frame changes
  // only when the result is kDone.
  Step step(const float* x, int32_t n, int32_t t);
  double r_diagonal(int32_t k) const { return rdiag_(k); }

  matrix_layer::Fortran_matrix<double>& neighbour_rows() { return nb_; }
  matrix_layer::Fortran_matrix<double>& design_matrix() { return design_; }

 private:
  int32_t m_, nnb_, order_, params_;
  bool ok_;
  matrix_layer::Fortran_matrix<double> nb_, im_, design_, jac_, frame_, product_;
  matrix_layer::Vector<double> rhs_, coef_, cvec_, rdiag_;
  std::vector<double> dist_;
  std::vector<int32_t> order_of_;
};

}  // namespace lyapunov
