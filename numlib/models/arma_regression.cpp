/*
 * Turns accumulated normal equations into regression coefficients, and the solver's status into
 * messages and a return code. The long double sums are checked, narrowed to double, factorised and
 * solved in place.
 */
#include "numlib/models/arma_regression.h"

#include <cmath>

#include "numlib/bridge.h"
#include "numlib/models/matrix_layer.h"

int report_normal_equations(NormalEquations s, const char* memory_message) {
  switch (s) {
    case NormalEquations::kOk: return 0;
    case NormalEquations::kOutOfMemory: msg_error(memory_message); return -1;
    case NormalEquations::kSingular:
      msg_error("Division by zero while inverting matrix!");
      msg_error("Could not invert matrix!");
      return -3;
    case NormalEquations::kNotFinite: msg_error("Sum is infinite or not-a-number!"); return -3;
  }
  return -3;
}

NormalEquations solve_normal_equations(const std::vector<long double>& G,
                                       const std::vector<long double>& h, int K,
                                       std::vector<double>& coef) {
  // The test looks at the value as a double, so a sum that only a long double can hold is refused
  // before the factorisation.
  for (long double v : G)
    if (!std::isfinite(static_cast<double>(v))) return NormalEquations::kNotFinite;
  for (long double v : h)
    if (!std::isfinite(static_cast<double>(v))) return NormalEquations::kNotFinite;
  matrix_layer::Fortran_matrix<double> A(K, K);
  matrix_layer::Vector<double> b(K);
  matrix_layer::Vector<int> index;
  if (!A.ok() || !b.ok()) return NormalEquations::kOutOfMemory;
  for (int i = 1; i <= K; ++i) {
    // Maps one-based (i, j) to the row-major G: with K = 3, A(2, 3) takes G[5].
    for (int j = 1; j <= K; ++j) A(i, j) = static_cast<double>(G[static_cast<std::size_t>(i - 1) * K + j - 1]);
    b(i) = static_cast<double>(h[i - 1]);
  }
  const int f = matrix_layer::LU_factor(A, index);
  if (f == -1) return NormalEquations::kOutOfMemory;
  if (f != 0) return NormalEquations::kSingular;
  if (matrix_layer::LU_solve(A, index, b) != 0) return NormalEquations::kSingular;
  coef.assign(K, 0.0);
  for (int i = 1; i <= K; ++i) {
    // Overflow can still appear in the solution, so each value is checked as it is copied; coef
    // may be partly filled on this return.
    if (!std::isfinite(b(i))) return NormalEquations::kNotFinite;
    coef[i - 1] = b(i);
  }
  return NormalEquations::kOk;
}
