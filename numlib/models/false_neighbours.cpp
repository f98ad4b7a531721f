#include "numlib/models/false_neighbours.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/neighbour_search.h"
#include "numlib/models/neighbour_strips.h"
#include "numlib/status.h"

namespace {

// Relative radii: the widest cells, and the largest distance at which a
// nearest neighbour of dimension 2 and more is looked for. The search widens
// from one cell outwards, so small cells keep the usual case cheap; the
// result does not depend on the cell size.
constexpr double kCellEps = 0.01;
constexpr double kSearchEps = 0.21;
// The cells shrink until a point shares its cell with about this many others
// on average (estimated from a sample of the points), so the work per query
// stays the same as the series grows.
constexpr double kPointsPerCell = 8.0;
constexpr int32_t kLoadSample = 4096;
constexpr double kSmallestCellEps = 1e-6;

// Relative cell size for the points' first and last coordinates (see
// kPointsPerCell).
double fitted_cell_eps(const float* x, int32_t vectors, float min, float max, int32_t last) {
  double eps = kCellEps;
  while (eps > kSmallestCellEps &&
         neighbour::Strips::cell_load(x, vectors, last, min, neighbour::absolute_radius(eps, min, max),
                                      kLoadSample) > kPointsPerCell)
    eps /= 2;
  return eps;
}

struct Nearest {
  int32_t j = -1;
  double dist2 = 0.0;
};

// Nearest other sample of every t < vectors by value (dimension 1): the
// neighbours in sorted order, the smallest index winning ties.
void nearest_by_value(const float* x, int32_t vectors, std::vector<Nearest>& out) {
  std::vector<int32_t> idx(vectors);
  std::iota(idx.begin(), idx.end(), 0);
  std::sort(idx.begin(), idx.end(), [&](int32_t a, int32_t b) { return x[a] < x[b] || (x[a] == x[b] && a < b); });
  // First sorted position of the run of equal values that holds position p.
  std::vector<int32_t> run(vectors);
  for (int32_t p = 0; p < vectors; ++p) run[p] = (p > 0 && x[idx[p]] == x[idx[p - 1]]) ? run[p - 1] : p;
  auto run_end = [&](int32_t p) {
    while (p + 1 < vectors && run[p + 1] == run[p]) ++p;
    return p;
  };
  for (int32_t p = 0; p < vectors; ) {
    const int32_t first = p, last = run_end(p);
    for (int32_t q = first; q <= last; ++q) {
      const int32_t t = idx[q];
      Nearest& best = out[t];
      if (last > first) {
        best = {idx[first] != t ? idx[first] : idx[first + 1], 0.0};
        continue;
      }
      const double v = x[t];
      double dl = -1.0, dr = -1.0;
      int32_t jl = -1, jr = -1;
      if (first > 0) jl = idx[run[first - 1]], dl = v - double(x[jl]);
      if (last + 1 < vectors) jr = idx[last + 1], dr = double(x[jr]) - v;
      if (jr < 0 || (jl >= 0 && (dl < dr || (dl == dr && jl < jr))))
        best = {jl, dl * dl};
      else
        best = {jr, dr * dr};
    }
    p = last + 1;
  }
}

bool is_false(const float* x, int32_t t, const Nearest& nb, int32_t m, int32_t d, double sigma,
              double rtol, double atol) {
  const double dist2 = nb.dist2 > 0.0 ? nb.dist2 : 1e-30;
  const int64_t k = static_cast<int64_t>(m) * d;
  const double delta = std::fabs(double(x[t + k]) - double(x[nb.j + k]));
  const double ratio = delta / std::sqrt(dist2);
  const double a = std::sqrt(dist2 + delta * delta) / sigma;
  return ratio > rtol || a > atol;
}

}  // namespace

int false_nearest_neighbours(const float* x, int32_t n, float min, float max, int32_t d, int32_t mmax,
                             double rtol, double atol, float* out) {
  if (d < 1 || mmax < 1) {
    msg_error("False nearest neighbours: invalid delay or embedding dimension.");
    return -1;
  }
  const int64_t vectors64 = static_cast<int64_t>(n) - static_cast<int64_t>(mmax) * d;
  if (vectors64 <= 9) return -1;
  const auto vectors = static_cast<int32_t>(vectors64);
  long double mean = 0.0L, var = 0.0L;
  for (int32_t t = 0; t < vectors; ++t) mean += x[t];
  mean /= vectors;
  for (int32_t t = 0; t < vectors; ++t) var += (x[t] - mean) * (x[t] - mean);
  const double sigma = std::sqrt(static_cast<double>(var / vectors));
  if (!(sigma > 0.0)) return -1;

  std::vector<Nearest> nearest;
  try {
    nearest.resize(vectors);
  } catch (const std::bad_alloc&) {
    msg_error("Calloc failed !\n");
    return -1;
  }
  neighbour::Gauge gauge(6011);

  nearest_by_value(x, vectors, nearest);
  int64_t wrong = 0;
  for (int32_t t = 0; t < vectors; ++t) wrong += is_false(x, t, nearest[t], 1, d, sigma, rtol, atol);
  out[0] = static_cast<float>(100.0 * static_cast<double>(wrong) / vectors);
  if (!gauge.force(0.02)) return status::kAborted;

  neighbour::Strips strips;
  if (!gauge.force(0.04)) return status::kAborted;
  const double search_r = neighbour::absolute_radius(kSearchEps, min, max);
  for (int32_t m = 2; m <= mmax; ++m) {
    // The points sort by the first and the last coordinate of the vectors of
    // dimension m: the two lie furthest apart in time, so for dynamics that
    // spread neighbours out they sort out the most candidates.
    const int32_t last = (m - 1) * d;
    const double cell_r =
        neighbour::absolute_radius(fitted_cell_eps(x, vectors, min, max, last), min, max);
    try {
      strips.build(x, vectors, last, min, max, cell_r);
    } catch (const std::bad_alloc&) {
      msg_error("Calloc failed !\n");
      return -1;
    }
    int64_t counted = 0;
    wrong = 0;
    // The queries in the order of the strips: neighbouring queries share
    // their candidates, which then come from cache.
    const std::vector<neighbour::Strips::Entry>& order = strips.entries();
    for (int32_t i = 0; i < vectors; ++i) {
      const double f = 0.04 + 0.96 * ((m - 2) + double(i) / vectors) / (mmax - 1);
      if (!gauge.update(f)) return status::kAborted;
      const neighbour::Strips::Entry& query = order[i];
      const int32_t t = query.t;
      // Every point within the reach lies in the strips and the v interval
      // that the search scans, so the nearest one found within that radius
      // is the nearest overall; without one the search widens.
      Nearest best;
      for (double reach = cell_r;; reach = std::min(2.0 * reach, search_r)) {
        const double r = reach;
        double bound2 = r * r;
        strips.visit(query.u, query.v, r, [&](const neighbour::Strips::Entry& e) {
          // The first and the last coordinate alone may already put the
          // point beyond the best distance, without a read of the series
          // (the margin covers the rounding of the full sum).
          const double du = double(e.u) - query.u, dv = double(e.v) - query.v;
          if (du * du + dv * dv > bound2 * (1.0 + 1e-12)) return;
          const int32_t j = e.t;
          if (j == t) return;
          const double dist2 = neighbour::within(x, t, j, m, d, r, bound2);
          if (dist2 < 0.0 || (dist2 == bound2 && best.j >= 0 && j > best.j)) return;
          best = {j, dist2};
          bound2 = dist2;
        });
        if (best.j >= 0 || reach >= search_r) break;
      }
      if (best.j < 0) continue;
      ++counted;
      wrong += is_false(x, t, best, m, d, sigma, rtol, atol);
    }
    out[m - 1] = counted > 0 ? static_cast<float>(100.0 * static_cast<double>(wrong) / counted) : 0.0f;
  }
  return 0;
}
