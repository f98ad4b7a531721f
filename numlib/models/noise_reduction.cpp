/*
 * Two noise reducers for a scalar series: lazy replaces a sample by the mean over similar
 * stretches of the series, and svd_noise_reduction subtracts a locally fitted projection. Both
 * repeat whole passes in which neighbours are searched in one buffer while corrections go to
 * another, so the order of points within a pass does not affect the result. After a pass the
 * corrected buffer is copied over the searched one, and the RMS change becomes the next
 * neighbourhood size. The loops end when that size falls to a hundredth of the first or a pass
 * limit is reached. A refused gauge update travels up as status::kAborted.
 */
#include "numlib/models/noise_reduction.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/matrix_layer.h"
#include "numlib/models/neighbour_search.h"
#include "numlib/status.h"

namespace {

using matrix_layer::Fortran_matrix;
using matrix_layer::Vector;
using neighbour::Gauge;
using neighbour::Grid100;

constexpr int32_t kSimplePasses = 20;
// The progress fraction in Projector::sweeps divides by a literal 5.0, which has to change
// together with this constant.
constexpr int32_t kProjectiveIterations = 5;
// Sweeps of one projective iteration: the size grows by sqrt(2) per sweep, so
// 64 sweeps reach 2^32 times the first size.
constexpr int32_t kMaxSweeps = 64;

// Returns max - min in sample units, without any scaling; an empty series gives 0.
double scaled_range(const float* x, int32_t n) {
  if (n < 1) return 0.0;
  const auto [lo, hi] = std::minmax_element(x, x + n);
  return double(*hi) - double(*lo);
}

// Needs n >= 1, which both callers check before they start.
double rms_change(const std::vector<float>& a, const float* b, int32_t n) {
  long double sum = 0.0L;
  for (int32_t i = 0; i < n; ++i) sum += (long double)(a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(static_cast<double>(sum / n));
}

// One simple pass: den[p - h d] = mean of x[j - h d] over the neighbours j of p.
int simple_pass(const float* x, float* den, int32_t n, int32_t m, int32_t d, double eps, Grid100& grid,
                std::vector<int32_t>& nb, Gauge& gauge, double base) {
  grid.fill(x, n, m >= 2 ? d : 0, d, eps);
  msg_report("\n nrlazy : base calculated\nEntering correction loop...");
  // The corrected sample lies near the middle of the delay vector. With m = 5 and d = 2, h is 4
  // and first is 10, so p = 10 compares x[10], x[8], x[6], x[4], x[2] and corrects x[6]. For n =
  // 100, samples 0..5 and 96..99 are never written and keep the values den already holds.
  const int64_t h = static_cast<int64_t>((m - 1) / 2) * d;
  const int64_t first = static_cast<int64_t>(m) * d;
  for (int64_t p = first; p < n; ++p) {
    // One pass covers less than 1/20 of the gauge, so the fraction stays below the base of the
    // next pass.
    if (!gauge.update(base + static_cast<double>(p - first) / (kSimplePasses * static_cast<double>(n))))
      return status::kAborted;
    const int32_t c = grid.find(x, static_cast<int32_t>(p), n, d, m, nb.data());
    if (c < 1) continue;
    long double sum = 0.0L;
    for (int32_t k = 0; k < c; ++k) sum += x[nb[k] - h];
    den[p - h] = static_cast<float>(sum / c);
  }
  msg_report("...correction loop finished\n\n");
  return 0;
}

// The local projective correction of one iteration, for both variants.
class Projector {
 public:
  // Keeps the pointers and references without owning them; the buffers, grid and gauge must
  // outlive the object. x is only read and y only receives results.
  Projector(const float* x, float* y, int32_t n, int32_t m, int32_t d, int32_t kmin, int32_t q, double range,
            Grid100& grid, Gauge& gauge)
      : x_(x), y_(y), n_(n), m_(m), d_(d), kmin_(kmin), q_(q), range_(range), grid_(grid), gauge_(gauge),
        cov_(m, m), values_(m) {}

  // Must succeed before clean or clean_centres runs. The centre table of n * m floats is requested
  // only for variant 1.
  bool allocate(bool centres) {
    try {
      nb_.resize(n_);
      list_.reserve(n_);
      weight_.resize(m_);
      centre_.resize(m_);
      if (centres) {
        stored_.resize(static_cast<size_t>(n_) * m_);
        has_centre_.assign(n_, 0);
      }
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (!cov_.ok() || !values_.ok()) return false;
    // The first and last coordinates weigh 10000 times as much as the inner ones, for m = 5 about
    // 30002 against 3.0002. Their variances in cov_ grow by the square of that, which turns the
    // directions of smallest variance away from the ends of the window.
    for (int32_t k = 0; k < m_; ++k)
      weight_[k] = (k == 0 || k == m_ - 1) ? (m_ - 1.9998) / 0.0001 : m_ - 1.9998;
    return true;
  }

  // Variant 0. Returns 0 or -10.
  int clean(double size, int32_t iteration) {
    std::copy(x_, x_ + n_, y_);
    return sweeps(size, iteration, 0.0, [&](int32_t p, int32_t count) {
      neighbourhood_centre(count);
      project(p, count);
    });
  }

  // Variant 1: centres first, then corrections about 2 c - (mean of the
  // neighbours' centres).
  int clean_centres(double size, int32_t iteration) {
    std::copy(x_, x_ + n_, y_);
    std::fill(has_centre_.begin(), has_centre_.end(), 0);
    msg_output("compute centers of mass\n");
    // Both runs start from the same size and search the same unchanged x_, so a point meets the
    // same neighbours in each. The centres must be complete before the second run, because a
    // point's neighbours may come later in the list.
    int rc = sweeps(size, iteration, 0.0, [&](int32_t p, int32_t count) {
      neighbourhood_centre(count);
      std::copy(centre_.begin(), centre_.end(), stored_.begin() + static_cast<size_t>(p) * m_);
      has_centre_[p] = 1;
    });
    if (rc < 0) return rc;
    msg_output("compute correction of centers of mass\n");
    return sweeps(size, iteration, 0.1, [&](int32_t p, int32_t count) {
      neighbourhood_centre(count);
      std::vector<long double> mean(m_, 0.0L);
      int32_t with = 0;
      for (int32_t e = 0; e < count; ++e) {
        const int32_t j = nb_[e];
        if (!has_centre_[j]) continue;
        ++with;
        for (int32_t k = 0; k < m_; ++k) mean[k] += stored_[static_cast<size_t>(j) * m_ + k];
      }
      if (with > 0)
        for (int32_t k = 0; k < m_; ++k) centre_[k] = 2.0 * centre_[k] - static_cast<double>(mean[k] / with);
      // A centre of 1.0 whose neighbours' centres average 0.8 becomes 1.2. This shifts the
      // reference point away from that average before the projection.
      project(p, count);
    });
  }

 private:
  // Coordinate k of the window belonging to j, from x[j - m d] at k = 0 to x[j - d] at k = m - 1.
  // For m = 3, d = 2 and j = 10 these are x[4], x[6], x[8]; an index j below m d would reach
  // before the series.
  double window(int32_t j, int32_t k) const { return x_[j - static_cast<int64_t>(m_ - k) * d_]; }

  void neighbourhood_centre(int32_t count) {
    for (int32_t k = 0; k < m_; ++k) {
      long double s = 0.0L;
      for (int32_t e = 0; e < count; ++e) s += window(nb_[e], k);
      centre_[k] = static_cast<double>(s / count);
    }
  }

  // Removes the deviation of p's window from the centre along the q
  // directions of smallest weighted variance.
  void project(int32_t p, int32_t count) {
    if (q_ == 0) return;
    for (int32_t i = 0; i < m_; ++i)
      for (int32_t k = i; k < m_; ++k) {
        long double s = 0.0L;
        for (int32_t e = 0; e < count; ++e)
          s += (window(nb_[e], i) - centre_[i]) * (window(nb_[e], k) - centre_[k]);
        // The matrix is indexed from 1. The solver's eigenvectors are read back from the columns
        // of cov_, so the matrix has to be refilled for every point.
        cov_(i + 1, k + 1) = cov_(k + 1, i + 1) = weight_[i] * weight_[k] * static_cast<double>(s / count);
      }
    // When the solver fails, this point contributes no correction and the run continues.
    if (matrix_layer::Upper_symmetric_eigenvalue_solve(cov_, values_) != 0) return;
    for (int32_t k = 0; k < m_; ++k) {
      double corr = 0.0;
      for (int32_t l = 1; l <= q_; ++l) {
        double along = 0.0;
        for (int32_t i = 0; i < m_; ++i) along += (window(p, i) - centre_[i]) * weight_[i] * cov_(i + 1, l);
        corr += along * cov_(k + 1, l);
      }
      // A sample belongs to the windows of up to m points, so their corrections add up here. The
      // deviations are taken from x_ and never from the partly corrected y_.
      y_[p - static_cast<int64_t>(m_ - k) * d_] -= static_cast<float>(corr / weight_[k] / weight_[k]);
    }
  }

  // Sweeps over the points p = m d .. n-1 with growing sizes; `handle` runs
  // for every point with at least kmin neighbours (nb_ holds them).
  int sweeps(double size, int32_t iteration, double pass, const std::function<void(int32_t, int32_t)>& handle) {
    // list_ holds the points still waiting for enough neighbours. Each sweep handles those that
    // reach kmin and leaves the rest for a larger size; points left at the end cause no correction
    // of their own.
    list_.clear();
    for (int64_t p = static_cast<int64_t>(m_) * d_; p < n_; ++p) list_.push_back(static_cast<int32_t>(p));
    for (int32_t sweep = 0; sweep < kMaxSweeps && !list_.empty(); ++sweep) {
      // Starting at m d keeps the windows of all neighbours inside the series.
      grid_.fill(x_, n_, m_ >= 2 ? d_ : 0, m_ * d_, size);
      msg_report("SVD-NR(fclean): next correction loop\n");
      size_t kept = 0;
      int64_t corrected = 0;
      for (size_t t = 0; t < list_.size(); ++t) {
        // Each run spans a tenth of the gauge. Variant 1 uses two tenths per iteration, centres
        // first and corrections from 0.1 on; t restarts with every sweep, so the fraction can step
        // back.
        const double f = iteration / 5.0 + pass + static_cast<double>(t) / (10.0 * n_);
        if (!gauge_.update(f)) return status::kAborted;
        const int32_t p = list_[t];
        const int32_t count = grid_.find(x_, p, n_, d_, m_, nb_.data());
        if (count < kmin_) {
          // Compacts the list in place: kept never exceeds t, so no unread entry is overwritten.
          list_[kept++] = p;
          continue;
        }
        handle(p, count);
        ++corrected;
      }
      list_.resize(kept);
      // Growing the size further cannot give any point more neighbours.
      if (corrected == 0 && size >= range_) break;
      // Only the local copy grows; the next iteration starts from the RMS correction, not from
      // this enlarged size.
      size *= std::sqrt(2.0);
    }
    return 0;
  }

  const float* x_;
  float* y_;
  int32_t n_, m_, d_, kmin_, q_;
  double range_;
  Grid100& grid_;
  Gauge& gauge_;
  Fortran_matrix<double> cov_;
  Vector<double> values_;
  std::vector<int32_t> nb_, list_;
  std::vector<double> weight_, centre_;
  // Row p holds the m centre coordinates of point p and is meaningful only while has_centre_[p] is
  // set.
  std::vector<float> stored_;
  std::vector<char> has_centre_;
};

}  // namespace

// Overwrites x with the cleaned series and returns n, 0 on an error, or status::kAborted. After an
// abort x holds the result of the last complete pass, since the unfinished one exists only in den.
int lazy(float* x, int32_t n, int32_t m, int32_t d, float frac) {
  if (n < 1 || m < 1 || d < 1) {
    msg_error("\nError in simple noise reduction or function aborted!\n\n");
    return 0;
  }
  double eps = frac * scaled_range(x, n);
  std::vector<float> den;
  try {
    den.assign(x, x + n);
  } catch (const std::bad_alloc&) {
    msg_error("Could not allocate memory for denoised data!\n");
    return 0;
  }
  Grid100 grid;
  if (!grid.reserve(n)) return 0;
  std::vector<int32_t> nb;
  try {
    nb.resize(n);
  } catch (const std::bad_alloc&) {
    msg_error("Could not allocate memory for nlist!\n");
    return 0;
  }
  msg_report("\n lazy : Starting simple noise reduction method!\n\n");
  Gauge gauge(6008);
  // With a range of 2 and frac 0.05, eps starts at 0.1 and passes go on while the RMS change
  // exceeds 0.001. A constant series has eps 0, so no pass runs and x comes back unchanged.
  const double threshold = eps / 100.0;
  bool ok = true;
  for (int32_t k = 0; threshold < eps && k < kSimplePasses; ++k) {
    if (simple_pass(x, den.data(), n, m, d, eps, grid, nb, gauge, static_cast<double>(k) / kSimplePasses) < 0) {
      ok = false;
      break;
    }
    // Has to be measured before the copy, after which both buffers are equal and the change would
    // be 0.
    const double rms = rms_change(den, x, n);
    std::copy(den.begin(), den.end(), x);
    eps = rms;
  }
  gauge.close();
  // A pass stops early only when the user aborts: no error to report.
  if (!ok) {
    msg_report("User abort!");
    return status::kAborted;
  }
  msg_report("\nfinished simple noise reduction successfully!\n\n");
  return n;
}

// Writes the cleaned series to out and returns n, 0 on an error, or status::kAborted. After an
// abort out may contain a partly corrected iteration. Requiring kmin >= 1 keeps the neighbour
// count that the averages divide by above zero, and q <= m keeps the eigenvector columns within
// the matrix.
int svd_noise_reduction(int32_t n, const float* x, float* out, int32_t m, int32_t d, int32_t kmin, int32_t q,
                        float frac, int32_t variant) {
  if (n < 1 || m < 1 || d < 1 || kmin < 1 || q < 0 || q > m) {
    msg_error("SVD-NR: the projection dimension must lie between 0 and the embedding dimension, "
              "delay and neighbours at least 1.");
    msg_error("\nError in dynamical noise reduction - aborted !\n");
    return 0;
  }
  const double range = scaled_range(x, n);
  const double eps = frac * range;
  std::vector<float> previous;
  try {
    previous.assign(x, x + n);
  } catch (const std::bad_alloc&) {
    msg_error("\nCould not allocate memory for auxiliar pointer");
    msg_error("\nfor dynamical noise reduction!\n");
    return 0;
  }
  // Gives out the input values even when the size is 0 and no iteration runs.
  std::copy(x, x + n, out);
  msg_report("\nstarting dynamical noise reduction\n");
  Grid100 grid;
  if (!grid.reserve(n)) return 0;
  Gauge gauge(6009);
  Projector projector(previous.data(), out, n, m, d, kmin, q, range, grid, gauge);
  if (!projector.allocate(variant == 1)) {
    msg_error(variant == 1 ? "Could not allocate memory for centers of mass! - aborted !\n"
                           : "Could not allocate memory for nlist! - aborted !\n");
    return 0;
  }
  msg_report("Enter  denoising loop\n\n");
  double size = eps;
  int rc = 0;
  for (int32_t it = 0; eps / 100.0 < size && it < kProjectiveIterations; ++it) {
    msg_reportf("\nIteration %d\ndiameter of neighborhoods: %g\n\n", it, size);
    rc = variant == 1 ? projector.clean_centres(size, it) : projector.clean(size, it);
    if (rc < 0) break;
    const double rms = rms_change(previous, out, n);
    // The projector reads previous through a stored pointer, so the data is copied into the
    // existing storage and the vector must not be reallocated.
    std::copy(out, out + n, previous.begin());
    msg_reportf("RMS correction %f\n", rms);
    size = rms;
  }
  gauge.close();
  if (rc == status::kAborted) {
    msg_report("User abort!");
    return status::kAborted;
  }
  msg_report("\ndynamical noise reduction finished successfully!\n");
  return n;
}
