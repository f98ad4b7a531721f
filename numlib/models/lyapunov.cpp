/*
 * Estimates the largest Lyapunov exponent of a scalar series from local maps fitted along its
 * path. For each reference point, LocalMaps::step finds neighbours among the delay vectors, fits a
 * polynomial from their displacements to those one sample later, and takes its linear part as the
 * Jacobian. The Jacobian is applied to an orthonormal frame, which a QR step then renews, and
 * llexpo averages the logarithm of the first growth factor. The frame carries over between calls,
 * so reference points must be visited in time order. windlyap repeats the estimate over evenly
 * shifted windows.
 */
#include "numlib/models/lyapunov.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "numlib/bridge.h"
#include "numlib/models/neighbour_search.h"
#include "numlib/status.h"

using matrix_layer::Fortran_matrix;
using matrix_layer::Vector;

namespace {

// Divides displacements and images alike, so the linear coefficients, the only ones read, are
// unchanged by it; those of higher degree are not.
constexpr double kRowScale = 1e7;
constexpr double kUsed = 1e50;

// Appends to `design` row r every product of `left` more coordinates with
// indices from `first` on (lexicographic), times `factor`.
void products(const Fortran_matrix<double>& nb, Fortran_matrix<double>& design, int32_t r, int32_t m,
              int32_t first, int32_t left, double factor, int32_t& column) {
  if (left == 0) {
    design(r, ++column) = factor;
    return;
  }
  // Starting at j instead of 1 yields each monomial once: m = 2 and left = 2 give x1 x1, x1 x2, x2
  // x2. column is shared by the whole recursion and keeps counting across degrees.
  for (int32_t j = first; j <= m; ++j) products(nb, design, r, m, j, left - 1, factor * nb(r, j), column);
}

}  // namespace

// product must be a different matrix from a and b, as its elements are written while theirs are
// still being read.
int square_matrix_product(const Fortran_matrix<double>& a, const Fortran_matrix<double>& b,
                          Fortran_matrix<double>& product, int32_t m) {
  for (int32_t i = 1; i <= m; ++i)
    for (int32_t j = 1; j <= m; ++j) {
      long double s = 0.0L;
      for (int32_t k = 1; k <= m; ++k) s += static_cast<long double>(a(i, k)) * b(k, j);
      product(i, j) = static_cast<double>(s);
    }
  return 0;
}

namespace lyapunov {

int32_t parameter_count(int32_t m, int32_t order) {
  // Monomials of degree k in m variables: C(m+k-1, k).
  int64_t total = 0, term = 1;
  for (int32_t k = 0; k <= order; ++k) {
    // The division leaves no remainder, since the numerator is k times the new binomial. m = 2
    // gives terms 1, 2, 3, so order 2 needs 6 parameters.
    if (k > 0) term = term * (m + k - 1) / k;
    total += term;
  }
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

LocalMaps::LocalMaps(int32_t m, int32_t nnb, int32_t order)
    : m_(m), nnb_(nnb), order_(order), params_(parameter_count(m, order)),
      nb_(nnb, m), im_(nnb, m), design_(nnb, params_), jac_(m, m), frame_(m, m), product_(m, m), rhs_(nnb),
      coef_(params_), cvec_(m), rdiag_(m) {
  ok_ = nb_.ok() && im_.ok() && design_.ok() && jac_.ok() && frame_.ok() && product_.ok() && rhs_.ok() &&
        coef_.ok() && cvec_.ok() && rdiag_.ok();
  for (int32_t k = 1; ok_ && k <= m; ++k) frame_(k, k) = 1.0;
}

bool LocalMaps::neighbours(const float* x, int32_t n, int32_t t) {
  // The last candidate, s = n - m - 1, still has its image sample x[s + m] inside the series; t
  // must obey the same limit.
  const int32_t candidates = n - m_;
  try {
    dist_.resize(std::max(candidates, 0));
    order_of_.clear();
    order_of_.reserve(std::max(candidates, 0));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int32_t s = 0; s < candidates; ++s) {
    double d2 = 0.0;
    for (int32_t k = 0; k < m_; ++k) {
      const double diff = double(x[t + k]) - double(x[s + k]);
      d2 += diff * diff;
    }
    dist_[s] = d2;
    // Excludes the reference point itself and exact repeats of it; a NaN distance fails the test
    // too.
    if (d2 > 0.0 && d2 < kUsed) order_of_.push_back(s);
  }
  // Breaking ties by index gives a repeatable order in which the earliest of equally distant
  // points comes first.
  auto nearer = [&](int32_t a, int32_t b) { return dist_[a] < dist_[b] || (dist_[a] == dist_[b] && a < b); };
  // The nearest few suffice unless equal distances thin them out.
  size_t sorted = std::min(order_of_.size(), static_cast<size_t>(4 * nnb_ + 16));
  std::partial_sort(order_of_.begin(), order_of_.begin() + sorted, order_of_.end(), nearer);
  int32_t rows = 0;
  double last = -1.0;
  for (size_t p = 0; p < order_of_.size() && rows < nnb_; ++p) {
    if (p == sorted) {
      // Runs at most once. The tail holds nothing nearer than the sorted head, so sorting it alone
      // completes the order.
      std::sort(order_of_.begin() + sorted, order_of_.end(), nearer);
      sorted = order_of_.size();
    }
    const int32_t s = order_of_[p];
    // Points at equal distance count once: squared distances 1, 1, 2 fill two rows, not three. The
    // start value -1 matches no distance.
    if (dist_[s] == last) continue;
    last = dist_[s];
    ++rows;
    for (int32_t k = 0; k < m_; ++k) {
      nb_(rows, k + 1) = (double(x[s + k]) - double(x[t + k])) / kRowScale;
      im_(rows, k + 1) = (double(x[s + k + 1]) - double(x[t + k + 1])) / kRowScale;
    }
  }
  return rows == nnb_;
}

void LocalMaps::design() {
  for (int32_t r = 1; r <= nnb_; ++r) {
    int32_t column = 0;
    // Ascending degree puts the constant in column 1 and the linear terms in columns 2 to m + 1,
    // the layout fit() relies on when it reads coef_(j + 1).
    for (int32_t degree = 0; degree <= order_; ++degree) products(nb_, design_, r, m_, 1, degree, 1.0, column);
  }
}

bool LocalMaps::fit() {
  // One least-squares solve per image coordinate, all with the same design. For k < m the image
  // equals displacement k + 1, so those Jacobian rows come out as a plain shift, and only the last
  // row holds fitted dynamics.
  for (int32_t k = 1; k <= m_; ++k) {
    for (int32_t r = 1; r <= nnb_; ++r) rhs_(r) = im_(r, k);
    if (matrix_layer::Lapack_LLS_QR_linear_solve(design_, rhs_, coef_) != 0) return false;
    for (int32_t j = 1; j <= m_; ++j) jac_(k, j) = coef_(j + 1);
  }
  return true;
}

LocalMaps::Step LocalMaps::advance() {
  square_matrix_product(jac_, frame_, product_, m_);
  if (m_ == 1) {
    const double a = product_(1, 1);
    // A single direction needs no reflections: the frame keeps the sign and rdiag_ the growth.
    frame_(1, 1) = a > 0.0 ? 1.0 : -1.0;
    rdiag_(1) = std::fabs(a);
    return Step::kDone;
  }
  const int rc = matrix_layer::QR_factor(product_, cvec_, rdiag_);
  // Leaves before frame_ is touched, so a skipped point keeps the frame of the last good one.
  if (rc == 1) return Step::kSingular;
  if (rc != 0) return Step::kFailed;
  // The orthogonal factor from the stored reflections, the last applied first.
  frame_.fill(0.0);
  for (int32_t k = 1; k <= m_; ++k) frame_(k, k) = 1.0;
  // Each reflection subtracts v (v . column) / cvec_(k), with v stored in column k of product_
  // from row k down. Going backwards from the identity, columns before k are still zero in these
  // rows, so j can start at k.
  for (int32_t k = m_ - 1; k >= 1; --k) {
    if (cvec_(k) == 0.0) return Step::kDivisionByZero;
    for (int32_t j = k; j <= m_; ++j) {
      double s = 0.0;
      for (int32_t l = k; l <= m_; ++l) s += product_(l, k) * frame_(l, j);
      s /= cvec_(k);
      for (int32_t l = k; l <= m_; ++l) frame_(l, j) -= s * product_(l, k);
    }
  }
  for (int32_t i = 1; i <= m_; ++i)
    if (rdiag_(i) <= 0.0) {
      // Flipping a frame column along with its diagonal element leaves the factorisation valid and
      // makes the growth factor fit for a logarithm.
      rdiag_(i) = -rdiag_(i);
      for (int32_t l = 1; l <= m_; ++l) frame_(l, i) = -frame_(l, i);
    }
  return Step::kDone;
}

LocalMaps::Step LocalMaps::step(const float* x, int32_t n, int32_t t) {
  if (!neighbours(x, n, t)) return Step::kNoNeighbours;
  design();
  if (!fit()) return Step::kNoFit;
  return advance();
}

}  // namespace lyapunov

int llexpo(const float* x, int32_t n, int32_t m, int32_t nnb, int32_t order, double dt, float* out) {
  order = std::clamp(order, 1, 4);
  m = std::clamp(m, 1, 5);
  const int32_t params = lyapunov::parameter_count(m, order);
  // The fit needs at least as many neighbours as unknowns. With m = 5, order 2 has 21 parameters
  // and passes given enough neighbours, while order 3 has 56 and is refused.
  if (params > nnb || params > 50) {
    msg_error("Number of parameters too large in routine llexpo()!");
    return -3;
  }
  lyapunov::LocalMaps maps(m, nnb, order);
  if (!maps.ok()) {
    msg_error("Memory allocation failed in llexpo()!");
    return -1;
  }
  neighbour::Gauge gauge(6003);
  long skipped = 0;
  int64_t used = 0;
  double mean = 0.0;
  const int32_t references = n - m - 1;
  for (int32_t t = 0; t < references; ++t) {
    if (!gauge.update(static_cast<double>(t + 1) / (n - m))) return status::kAborted;
    switch (maps.step(x, n, t)) {
      case lyapunov::LocalMaps::Step::kNoNeighbours:
        msg_error("Not enough neighbours found by getnb()!");
        return -3;
      case lyapunov::LocalMaps::Step::kNoFit:
      case lyapunov::LocalMaps::Step::kSingular:
        ++skipped;
        continue;
      case lyapunov::LocalMaps::Step::kFailed:
        msg_error("Unsuccessful QR decomposition in routine llexpo()");
        return -3;
      case lyapunov::LocalMaps::Step::kDivisionByZero:
        msg_error("Division by zero in routine llexpo()!");
        return -2;
      case lyapunov::LocalMaps::Step::kDone:
        break;
    }
    // Repeated steps turn the first frame direction towards the fastest growth, so this element
    // alone gives the largest exponent.
    const double g = maps.r_diagonal(1);
    if (g == 0.0) {
      msg_error("Zero diagonal element in llexpo()!");
      return -3;
    }
    if (dt == 0.0) {
      msg_error("Division by zero in routine llexpo()");
      return -2;
    }
    // The mean over the points that contributed.
    ++used;
    // Dividing by used, not by t + 1, keeps skipped points from pulling the mean to 0. Logarithms
    // 1 and 3 give 1, then 1 + 2/2 = 2.
    mean += (std::log(g) - mean) / static_cast<double>(used);
    *out = static_cast<float>(mean / dt);
  }
  if (used == 0) *out = 0.0f;
  if (skipped > 0) msg_errorf("%ld datapoints had to be skipped.\n", skipped);
  return 0;
}

int windlyap(const float* x, int32_t n, int32_t windows, int32_t wlen, int32_t m, int32_t nnb, int32_t order,
             double dt, float* out) {
  // Two windows are the minimum because the shift divides by windows - 1; the length test keeps
  // the shift from going negative.
  if (windows < 2 || wlen < 1 || static_cast<int64_t>(wlen) + 1 > n) {
    msg_error("Variable steps too small in routine windlyap()!");
    return -2;
  }
  std::vector<float> window;
  try {
    window.resize(wlen);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed in routine windlyap()!");
    return -1;
  }
  // n = 1001, wlen = 200 and 5 windows give a shift of 200, with starts 0 to 800. Rounding down
  // keeps the last window inside the series; with few spare samples the shift is 0 and all windows
  // coincide.
  const int64_t shift = (static_cast<int64_t>(n) - wlen - 1) / (windows - 1);
  neighbour::Gauge gauge(6004, 0.05);
  for (int32_t w = 0; w < windows; ++w) {
    std::copy(x + w * shift, x + w * shift + wlen, window.begin());
    float value = 0.0f;
    const int rc = llexpo(window.data(), wlen, m, nnb, order, dt, &value);
    // Tested before the general failure case, so that an abort keeps its own status and writes no
    // message here.
    if (rc == status::kAborted) return rc;
    if (rc < 0) {
      msg_error("Calculation of LLE was Not successful!");
      return -3;
    }
    out[w] = value;
    if (!gauge.update(static_cast<double>(w + 1) / windows)) return status::kAborted;
  }
  return 0;
}
