// Points of a delay embedding sorted for nearest-neighbour queries in the
// plane of two of their coordinates, u(t) = x[t] and v(t) = x[t + lag].
//
// The plane is cut into strips of one width over u, counted from an origin
// and not wrapped (values beyond the last strip share it), and each strip is
// sorted by v. Every entry carries both coordinates beside its point, so a
// query scans a few contiguous runs of memory: the points whose u and v both
// lie within r of the query's are exactly those of the strips that the
// interval u +- r touches, between two bounds on v found by bisection.
// Walking the entries in their stored order visits neighbouring points one
// after the other, so consecutive queries find their candidates in cache.
#pragma once

#include <cstdint>
#include <vector>

namespace neighbour {

class Strips {
 public:
  struct Entry {
    float u;
    float v;
    int32_t t;
  };

  // Sorts points 0..count-1 into strips of width `width` (> 0) from
  // `origin`; strips beyond `top` are merged into the last one. Throws
  // std::bad_alloc when memory is short.
  void build(const float* x, int32_t count, int32_t lag, double origin, double top, double width);

  // Mean over the points of the number of points that share their square
  // cell of side `width` (strip and the same cell of v), estimated from an
  // evenly spread sample of at most `sample` points.
  static double cell_load(const float* x, int32_t count, int32_t lag, double origin,
                          double width, int32_t sample);

  const std::vector<Entry>& entries() const { return entries_; }

  // Calls visit(entry) for every point whose u and v each differ from
  // (uq, vq) by at most r, and for a few more of the strips' edges.
  template <class Visit>
  void visit(double uq, double vq, double r, Visit visit) const {
    const double slack = 1e-9 * (r + (uq < 0.0 ? -uq : uq));
    const int32_t first = strip_of(uq - r - slack), last = strip_of(uq + r + slack);
    const Entry* base = entries_.data();
    for (int32_t s = first; s <= last; ++s) {
      const Entry* lo = base + start_[s];
      const Entry* hi = base + start_[s + 1];
      // First entry with v - vq >= -r (a NaN v sorts last and is never in
      // range).
      while (lo < hi) {
        const Entry* mid = lo + (hi - lo) / 2;
        if (double(mid->v) - vq < -r)
          lo = mid + 1;
        else
          hi = mid;
      }
      for (const Entry* e = lo; e < base + start_[s + 1] && double(e->v) - vq <= r; ++e) visit(*e);
    }
  }

 private:
  int32_t strip_of(double u) const;

  std::vector<Entry> entries_;
  std::vector<int32_t> start_;  // strip s holds entries start_[s] .. start_[s+1]-1
  double origin_ = 0.0;
  double scale_ = 1.0;
  int32_t strips_ = 1;
};

}  // namespace neighbour
