/*
 * Counts pairs of delay vectors that lie within given radii and derives correlation integrals,
 * dimension slopes and per-point densities from the counts. correlation_sums does the pair work
 * for the first two: it sorts samples into cells sized for the largest radius, bins each close
 * pair once per dimension and accumulates the bins into counts. correlation_integral and
 * correlation_dimension only prepare radii and convert counts, while
 * pointwise_correlation_integral queries the cells separately for each vector. The box must be
 * filled before it is searched and is freed on each way out, abort included.
 */
#include "numlib/models/correlation_integral.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/neighbour_search.h"
#include "numlib/status.h"

namespace {

// Can be zero or negative when the series is too short, which callers test; n = 10, m = 3, d = 2
// gives 6 vectors.
int64_t vector_count(int32_t n, int32_t m, int32_t d) {
  return static_cast<int64_t>(n) - static_cast<int64_t>(m - 1) * d;
}

// Ordered pairs, matching the doubled counts of correlation_sums: 6 vectors give 30. Fewer than
// two give 0, which callers check before dividing.
double pair_count(int64_t vectors) {
  return vectors > 1 ? static_cast<double>(vectors) * static_cast<double>(vectors - 1) : 0.0;
}

}  // namespace

int correlation_sums(const float* x, int32_t n, float min, float max, int32_t d, int32_t mmin,
                     int32_t mmax, const double* eps, int32_t radii, double* counts,
                     ProgressGate& gauge, double f0, double f1) {
  if (mmin < 1 || mmax < mmin || d < 1 || radii < 1 || n < 1) return status::kInvalid;
  const int32_t dims = mmax - mmin + 1;
  // Cleared before the early return below, so a series too short for any pair reports zeros as a
  // success.
  std::fill(counts, counts + static_cast<size_t>(dims) * radii, 0.0);
  const int64_t first_vectors = vector_count(n, mmin, d);
  if (first_vectors < 2) return 0;

  // Squared absolute radii, ascending, with the caller's position of each.
  std::vector<double> r2;
  std::vector<int32_t> order;
  std::vector<int64_t> hist;
  std::vector<int32_t> list;
  try {
    r2.resize(radii);
    order.resize(radii);
    hist.assign(static_cast<size_t>(dims) * (radii + 1), 0);
    list.resize(n);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.");
    return status::kOutOfMemory;
  }
  for (int32_t k = 0; k < radii; ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return eps[a] < eps[b]; });
  for (int32_t k = 0; k < radii; ++k) {
    const double r = neighbour::absolute_radius(eps[order[k]], min, max);
    r2[k] = r * r;
  }
  const double rmax = std::sqrt(r2[radii - 1]);
  const double rmax2 = r2[radii - 1];

  // Cells built for the largest radius hold the candidates for the smaller ones too, so one pass
  // serves all radii.
  neighbour_box* box = box_alloc(eps[order[radii - 1]]);
  if (box == nullptr) return status::kOutOfMemory;
  // The second cell coordinate x[t+d] belongs to every vector of dimension 2
  // and more; with dimension 1 in the range the cells use x[t] alone.
  const int32_t shift = mmin >= 2 ? d : 0;
  // All n samples are filed, so the last ones have no x[t+shift] and fall back to x[t]. No vector
  // of dimension mmin starts there, and the visitor drops them by index.
  neighbour::fill(
      box, list.data(), min, neighbour::cell_width(rmax), 0, n, shift, [&](int32_t t) { return x[t]; },
      [&](int32_t t) { return t + int64_t{shift} < n ? x[t + shift] : x[t]; });

  // Each unordered pair is visited once (j > t) and binned by its distance in
  // every dimension until it leaves the largest radius.
  for (int32_t t = 0; t < first_vectors; ++t) {
    if (!gauge.update(f0 + (f1 - f0) * static_cast<double>(t) / static_cast<double>(first_vectors))) {
      box_free(box);
      return status::kAborted;
    }
    const double v = shift > 0 && t + int64_t{shift} < n ? x[t + shift] : x[t];
    neighbour::visit_cells(box, list.data(), x[t], v, rmax, false, [&](int32_t j) {
      if (j <= t || j >= first_vectors) return;
      double acc = 0.0;
      // The distance grows with the dimension, so its radius bin only moves up.
      int32_t bin = 0;
      for (int32_t m = 1; m <= mmax; ++m) {
        // Longer vectors have fewer valid starts. As j > t, checking j covers both vectors, and a
        // failure here rules out all higher dimensions as well.
        if (j >= vector_count(n, m, d)) return;
        const int64_t k = static_cast<int64_t>(m - 1) * d;
        const double diff = static_cast<double>(x[t + k]) - static_cast<double>(x[j + k]);
        acc += diff * diff;
        if (acc > rmax2) return;
        // With squared radii 1 and 4 and coordinate differences 1 and 1, dimension 1 has acc = 1
        // and lands in bin 0, dimension 2 has acc = 2 and moves to bin 1. The search cannot run
        // past the end because acc is at most the last entry, rmax2.
        if (m >= mmin) {
          while (r2[bin] < acc) ++bin;
          ++hist[static_cast<size_t>(m - mmin) * (radii + 1) + bin];
        }
      }
    });
  }
  box_free(box);

  // A pair within a small radius is also within the larger ones, hence the running sum; the factor
  // 2 turns unordered pairs into ordered ones. For eps = {0.2, 0.1} with 3 pairs in the first bin
  // and 4 in the second, counts becomes {14, 6}.
  for (int32_t m = 0; m < dims; ++m) {
    int64_t running = 0;
    for (int32_t k = 0; k < radii; ++k) {
      running += hist[static_cast<size_t>(m) * (radii + 1) + k];
      counts[static_cast<size_t>(m) * radii + order[k]] = 2.0 * static_cast<double>(running);
    }
  }
  return 0;
}

int correlation_integral(const float* x, int32_t n, float min, float max, int32_t d, int32_t m,
                         double eps0, int32_t steps, float* out, double factor) {
  if (m < 2 || m > n / 2) {
    msg_errorf("Wrong embedding dimension: %ld\n", static_cast<long>(m));
    return -1;
  }
  if (d < 1 || steps < 0 || !(eps0 > 0.0) || !(factor > 0.0)) {
    msg_error("Invalid parameters for the correlation integral.");
    return -1;
  }
  std::vector<double> eps, counts;
  try {
    eps.resize(static_cast<size_t>(steps) + 1);
    counts.resize(eps.size());
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.");
    return -1;
  }
  // A factor below 1 gives falling radii, which is fine because correlation_sums sorts them and
  // writes the counts back in this order.
  for (int32_t k = 0; k <= steps; ++k) eps[k] = std::pow(factor, k) * eps0;

  neighbour::Gauge gauge(6002);
  const int rc = correlation_sums(x, n, min, max, d, m, m, eps.data(), steps + 1, counts.data(), gauge,
                                  0.0, 1.0);
  // An abort keeps its own code so callers can tell it from a failure; other errors become -1.
  if (rc < 0) return rc == status::kAborted ? rc : -1;
  const double pairs = pair_count(vector_count(n, m, d));
  for (int32_t k = 0; k <= steps; ++k)
    out[k] = (counts[k] > 0.0 && pairs > 0.0) ? static_cast<float>(std::log10(counts[k] / pairs)) : 0.0f;
  return 0;
}

int correlation_dimension(const float* x, int32_t n, float min, float max, int32_t d, int32_t mmin,
                          int32_t mmax, double r1, double r2, float* out) {
  if (mmin > mmax) return 0;
  if (mmin < 1 || d < 1) {
    msg_errorf("Wrong embedding dimension: %ld\n", static_cast<long>(mmin));
    return -1;
  }
  const int32_t dims = mmax - mmin + 1;
  std::vector<double> counts;
  try {
    counts.resize(static_cast<size_t>(dims) * 2);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.");
    return -1;
  }
  // r1 > 0 keeps the logarithm defined and r2 > r1 keeps the divisor positive. Otherwise no
  // counting takes place and each slope is 0.
  const bool usable = r1 > 0.0 && r2 > r1;
  if (usable) {
    const double eps[2] = {r1, r2};
    neighbour::Gauge gauge(6007);
    const int rc = correlation_sums(x, n, min, max, d, mmin, mmax, eps, 2, counts.data(), gauge, 0.0, 1.0);
    if (rc < 0) return rc == status::kAborted ? rc : -1;
  }
  for (int32_t k = 0; k < dims; ++k) {
    const double pairs = pair_count(vector_count(n, mmin + k, d));
    const double c1 = counts[2 * k], c2 = counts[2 * k + 1];
    // The number of pairs cancels in the slope, so raw counts suffice: radii 0.1 and 0.2 with
    // counts 100 and 400 give ln 4 / ln 2 = 2.
    out[k] = (!usable || c1 <= 0.0 || c2 <= 0.0 || pairs <= 0.0)
                 ? 0.0f
                 : static_cast<float>((std::log(c2) - std::log(c1)) / (std::log(r2) - std::log(r1)));
  }
  return 0;
}

int pointwise_correlation_integral(const float* x, int32_t n, float min, float max, int32_t d, int32_t m,
                                   double eps, float* out) {
  if (m < 1 || d < 1) {
    msg_errorf("Wrong embedding dimension: %ld\n", static_cast<long>(m));
    return -1;
  }
  const int64_t vectors = vector_count(n, m, d);
  // Too short a series is not an error: out stays untouched and no box is allocated.
  if (vectors <= 0) return 0;
  std::vector<int32_t> list;
  try {
    list.resize(n);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.");
    return -1;
  }
  neighbour_box* box = box_alloc(eps);
  if (box == nullptr) return -1;
  neighbour::Gauge gauge(6013);
  box_fill(box, list.data(), x, n, min, max, eps, m >= 2 ? d : 0);
  for (int32_t t = 0; t < vectors; ++t) {
    if (!gauge.update(static_cast<double>(t + 1) / static_cast<double>(vectors))) {
      box_free(box);
      return status::kAborted;
    }
    // The divisor is the number of vectors N, not N - 1, so these values are not normalised like
    // the pair counts above.
    out[t] = static_cast<float>(
        static_cast<double>(box_count(t, box, list.data(), x, n, min, max, eps, m, d, 0)) /
        static_cast<double>(vectors));
  }
  box_free(box);
  return 0;
}
