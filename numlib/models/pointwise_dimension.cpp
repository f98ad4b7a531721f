/*
 * Estimates a local correlation dimension around selected reference vectors of a delay embedding.
 * For each reference, pd2 collects the distances to the other vectors in all dimensions in one
 * pass, sorts them per dimension, reads 256 evenly spaced ranks and lets scaling_slope find the
 * longest straight stretch of log rank over log distance. The slopes of the highest dimensions are
 * averaged into one output value. The work buffers are reused from one reference to the next, and
 * the gauge is polled throughout so that a user can abort.
 */
#include "numlib/models/pointwise_dimension.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/neighbour_search.h"
#include "numlib/status.h"

namespace {

constexpr int32_t kRanks = 256;
constexpr int32_t kFirstRegion = 64;
// Marks a missing slope. Callers must compare with it before averaging, as pd2 does.
constexpr double kNoRegion = -1000.0;
// Log distance of a zero distance.
constexpr double kZeroDistanceLog = -3.4028234663852886e38;

}  // namespace

double dist_max(const double* a, const double* b, int32_t m) {
  double r = 0.0;
  for (int32_t k = 0; k < m; ++k) r = std::max(r, std::fabs(a[k] - b[k]));
  return r;
}

double dist_sum(const double* a, const double* b, int32_t m) {
  double r = 0.0;
  for (int32_t k = 0; k < m; ++k) r += std::fabs(a[k] - b[k]);
  return r;
}

double dist_euclid(const double* a, const double* b, int32_t m) {
  double r = 0.0;
  for (int32_t k = 0; k < m; ++k) r += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(r);
}

int avevar(const double* data, int32_t n, double* mean, double* variance) {
  *mean = 0.0;
  *variance = 0.0;
  if (n < 2) {
    msg_output("nothing to be done for avevar()");
    return -1;
  }
  long double sum = 0.0L;
  // The data counts from 1, so data[0] is not read.
  for (int32_t k = 1; k <= n; ++k) sum += data[k];
  const long double mu = sum / n;
  long double sq = 0.0L, err = 0.0L;
  for (int32_t k = 1; k <= n; ++k) {
    const long double dev = data[k] - mu;
    sq += dev * dev;
    // In exact arithmetic the deviations add up to 0. Their actual sum measures the rounding error
    // of mu, and the variance below is corrected by it.
    err += dev;
  }
  *mean = static_cast<double>(mu);
  *variance = static_cast<double>((sq - err * err / n) / (n - 1));
  return 0;
}

double scaling_slope(const double* xs, const double* ys, int32_t first, int32_t len) {
  const double* x = xs + first;
  const double* y = ys + first;
  double best = 0.0, result = kNoRegion;
  if (len <= kFirstRegion) return result;
  // A start needs the 64 points of its reference slope and at least one more, hence the strict
  // comparison. With len = 256 the last start is s = 191.
  for (int32_t s = 0; s + kFirstRegion < len; ++s) {
    const double g = (y[s + kFirstRegion - 1] - y[s]) / (x[s + kFirstRegion - 1] - x[s]);
    const double tol = 0.15 * std::fabs(g);
    // A start without a usable reference slope never extends and never wins.
    if (!std::isfinite(g) || !(tol > 0.0)) continue;
    double accepted = g;
    int32_t end = s + kFirstRegion;
    for (; end < len; ++end) {
      const double chord = (y[end] - y[s]) / (x[end] - x[s]);
      // The last point ends the scan without a slope test, so accepted keeps the chord of the
      // point before it.
      if (end == len - 1) break;
      if (!(std::fabs(chord - g) < tol)) break;
      accepted = chord;
    }
    // end is the point where the scan stopped, so the extent reaches up to it, while accepted is
    // the last chord that passed the tolerance test.
    const double extent = (x[end] - x[s]) + (y[end] - y[s]);
    if (extent > best) {
      best = extent;
      result = accepted;
    }
  }
  return result;
}

int pd2(const float* x, int32_t n, int32_t mmin, int32_t mmax, int32_t d, int32_t step, int32_t* count,
        float* out) {
  if (mmin < 1 || mmax < mmin || d < 1 || step < 1 || count == nullptr) {
    msg_error("pd2(): invalid embedding dimensions, delay or step.");
    return status::kInvalid;
  }
  // Every vector of the highest dimension must lie inside the series.
  const int64_t fits = static_cast<int64_t>(n) - static_cast<int64_t>(mmax - 1) * d;
  // The caller's count is cut to the number of vectors that fit: n = 1000, mmax = 5 and d = 10
  // allow at most 960. The 64-bit product keeps a large delay from overflowing.
  const int32_t vectors = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(*count, fits)));
  const int32_t others = vectors - 1;
  // Integer division spreads the 256 ranks over the neighbours: 1000 others give a step of 3 and
  // the ranks 3, 6, ..., 768. Fewer than 256 others give 0 and are refused below.
  const int32_t rank_step = others > 0 ? others / kRanks : 0;
  if (rank_step < 1) {
    msg_error("Illegal argument in logarithm in pd2()!");
    return status::kInvalid;
  }
  const int32_t dims = mmax - mmin + 1;
  std::vector<double> data, dist, lr(kRanks), ld(kRanks), slopes(dims);
  try {
    data.assign(x, x + n);
    dist.resize(static_cast<size_t>(dims) * others);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation in pd2() failed!\n");
    return status::kOutOfMemory;
  }
  for (int32_t k = 0; k < kRanks; ++k) lr[k] = std::log(static_cast<double>((k + 1) * rank_step));
  // First dimension that enters the mean: mmin = 1 and mmax = 6 average the dimensions 3 to 6.
  const int32_t top = std::max(mmin, mmax - 3);

  neighbour::Gauge gauge(6018, 0.05);
  int32_t written = 0;
  for (int32_t i = 0; i < vectors; i += step) {
    // Maximum-norm distances in every dimension at once.
    for (int32_t j = 0, c = 0; j < vectors; ++j) {
      if (!gauge.tick()) return status::kAborted;
      if (j == i) continue;
      double r = 0.0;
      for (int32_t m = 1; m <= mmax; ++m) {
        // The maximum norm of dimension m is that of m - 1 and one more coordinate, so the running
        // maximum yields a distance for each dimension without starting again.
        r = std::max(r, std::fabs(data[i + (m - 1) * d] - data[j + (m - 1) * d]));
        if (m >= mmin) dist[static_cast<size_t>(m - mmin) * others + c] = r;
      }
      // c skips the reference vector itself, which keeps each row at exactly others entries.
      ++c;
    }
    double sum = 0.0;
    int32_t used = 0;
    for (int32_t m = mmin; m <= mmax; ++m) {
      double* row = dist.data() + static_cast<size_t>(m - mmin) * others;
      if (!sort_polling(row, row + others, std::less<double>(), gauge)) return status::kAborted;
      for (int32_t k = 0; k < kRanks; ++k) {
        // Ranks count from 1 and the row from 0: with a rank step of 3, k = 0 reads row[2], the
        // third smallest distance.
        const double r = row[(k + 1) * rank_step - 1];
        // The finite value keeps the difference of two zero distances at 0 instead of NaN. The
        // reference slope between them is then infinite, and scaling_slope skips that start.
        ld[k] = r > 0.0 ? std::log(r) : kZeroDistanceLog;
      }
      slopes[m - mmin] = scaling_slope(ld.data(), lr.data(), 0, kRanks);
      if (m >= top && slopes[m - mmin] != kNoRegion) sum += slopes[m - mmin], ++used;
    }
    out[written++] = used > 0 ? static_cast<float>(sum / used) : FLT_MAX;
    if (!gauge.update(static_cast<double>(i + 1) / vectors)) return status::kAborted;
  }
  *count = written - 1;
  return 0;
}
