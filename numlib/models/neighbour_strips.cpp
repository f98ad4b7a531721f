/*
 * Builds the strip index by a counting sort over u followed by a sort by v inside each strip, and
 * separately estimates how crowded square cells would be. Both build and the later queries place
 * values through strip_of, so build sets origin, scale and strip count before it sorts any point.
 * cell_load works without that state.
 */
#include "numlib/models/neighbour_strips.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numlib/models/neighbour_search.h"

namespace neighbour {

int32_t Strips::strip_of(double u) const {
  const int64_t s = cell_number(u, origin_, scale_);
  return static_cast<int32_t>(std::min<int64_t>(s, strips_ - 1));
}

void Strips::build(const float* x, int32_t count, int32_t lag, double origin, double top,
                   double width) {
  if (count < 0) count = 0;
  origin_ = origin;
  scale_ = 1.0 / width;
  // More strips than points would only add empty ones.
  const int64_t natural = cell_number(top, origin, scale_) + 1;
  // The cap bounds start_ when width is tiny: 100 points get at most 201 strips. Origin 0, top 10
  // and width 0.5 ask for 21.
  strips_ = static_cast<int32_t>(std::clamp<int64_t>(natural, 1, 2 * static_cast<int64_t>(count) + 1));
  start_.assign(static_cast<size_t>(strips_) + 1, 0);
  std::vector<int32_t> strip(static_cast<size_t>(count));
  for (int32_t t = 0; t < count; ++t) {
    strip[t] = strip_of(x[t]);
    // Counting one slot up lets the running sum produce first entries: strip sizes 2, 0, 3 become
    // starts 0, 2, 2, 5.
    ++start_[strip[t] + 1];
  }
  for (int32_t s = 0; s < strips_; ++s) start_[s + 1] += start_[s];
  entries_.resize(static_cast<size_t>(count));
  {
    std::vector<int32_t> fill(start_.begin(), start_.end() - 1);
    for (int32_t t = 0; t < count; ++t) entries_[fill[strip[t]]++] = Entry{x[t], x[t + lag], t};
  }
  // By v, NaN last; equal v keep time order (the queries do not depend on it).
  const auto by_v = [](const Entry& a, const Entry& b) {
    // std::sort needs a strict weak ordering, which a bare less-than breaks once a NaN occurs.
    if (a.v < b.v) return true;
    if (std::isnan(a.v) != std::isnan(b.v)) return std::isnan(b.v);
    return !(b.v < a.v) && a.t < b.t;
  };
  for (int32_t s = 0; s < strips_; ++s)
    std::sort(entries_.begin() + start_[s], entries_.begin() + start_[s + 1], by_v);
}

double Strips::cell_load(const float* x, int32_t count, int32_t lag, double origin, double width,
                         int32_t sample) {
  if (count < 2) return count;
  const int32_t s = std::clamp(sample, 2, count);
  const double scale = 1.0 / width;
  std::vector<std::pair<int64_t, int64_t>> cells(static_cast<size_t>(s));
  for (int32_t i = 0; i < s; ++i) {
    const int32_t t = static_cast<int32_t>(static_cast<int64_t>(i) * count / s);
    cells[i] = {cell_number(x[t], origin, scale), cell_number(x[t + lag], origin, scale)};
  }
  std::sort(cells.begin(), cells.end());
  // Pairs of sampled points in one cell, scaled up to all pairs.
  double pairs = 0.0;
  for (int32_t i = 0; i < s;) {
    int32_t j = i + 1;
    while (j < s && cells[j] == cells[i]) ++j;
    const double c = j - i;
    pairs += c * (c - 1.0);
    i = j;
  }
  // Four points, all sampled, in cells of 2, 1 and 1 give pairs = 2 and 1 + 2 * 3 / 12 = 1.5, the
  // mean of 2, 2, 1, 1.
  return 1.0 + pairs * (count - 1.0) / (static_cast<double>(s) * (s - 1.0));
}

}  // namespace neighbour
