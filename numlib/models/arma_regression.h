// Linear least squares by normal equations accumulated row by row (no
// design matrix is stored: memory O(K^2) for K regressors), solved by the
// pivoting LU factorisation of the matrix layer. Shared by the ARMAX and
// NAR/NARMA estimators.
#pragma once

#include <cstddef>
#include <vector>

// Status of solve_normal_equations.
enum class NormalEquations { kOk, kOutOfMemory, kSingular, kNotFinite };

// Writes the message of a failed solve and gives its status: 0 for kOk;
// -1 after memory_message; -3 after "Division by zero while inverting
// matrix!" and "Could not invert matrix!" (singular) or "Sum is infinite or
// not-a-number!".
int report_normal_equations(NormalEquations s, const char* memory_message);

// fill(row, r, y) writes the K regressors of row `row` (0-based) into r and
// its response into y. On kOk, coef holds the K coefficients.
template <class Fill>
NormalEquations least_squares_rows(int rows, int K, Fill fill, std::vector<double>& coef);

// Solves G c = h for the symmetric K x K matrix G (row-major) with partial
// pivoting; kSingular when a pivot is negligible against its column.
NormalEquations solve_normal_equations(const std::vector<long double>& G,
                                       const std::vector<long double>& h, int K,
                                       std::vector<double>& coef);

template <class Fill>
NormalEquations least_squares_rows(int rows, int K, Fill fill, std::vector<double>& coef) {
  std::vector<long double> G, h;
  std::vector<double> r;
  try {
    G.assign(static_cast<std::size_t>(K) * K, 0.0L);
    h.assign(K, 0.0L);
    r.assign(K, 0.0);
  } catch (...) {
    return NormalEquations::kOutOfMemory;
  }
  for (int row = 0; row < rows; ++row) {
    double y = 0;
    fill(row, r.data(), y);
    for (int i = 0; i < K; ++i) {
      const long double ri = r[i];
      if (ri == 0) continue;
      for (int j = 0; j <= i; ++j) G[static_cast<std::size_t>(i) * K + j] += ri * r[j];
      h[i] += ri * y;
    }
  }
  for (int i = 0; i < K; ++i)
    for (int j = 0; j < i; ++j) G[static_cast<std::size_t>(j) * K + i] = G[static_cast<std::size_t>(i) * K + j];
  return solve_normal_equations(G, h, K, coef);
}
