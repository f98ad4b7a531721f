/*
 * Estimates how much one embedded series tells about another by comparing, around each point, the
 * number of joint neighbours with the numbers in the single series. The entry points check their
 * arguments, rescale pairs of series where needed, and hand the two sides to a counter that must
 * be prepared once before lags are asked of it. The counter sends scalar series to a sorting
 * method and longer vectors to box searches; both pass each well-defined value to a sink in nats.
 * The callers average or store these values and convert them to bits. One entry point is separate:
 * it fills a box from the first series and writes a neighbour share per vector.
 */
#include "numlib/models/mutual_information.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/neighbour_search.h"
#include "numlib/status.h"

namespace {

using neighbour::Gauge;
using neighbour::within;

// Stands for a point without a value. Logarithms of ratios of 32-bit counts stay within some tens,
// so no computed value can equal it.
constexpr float kMarker = -1234.0f;

// Lets unique_ptr release boxes through box_free, so the early returns on errors and aborts leak
// nothing.
struct BoxDeleter {
  void operator()(neighbour_box* b) const { box_free(b); }
};
using BoxPtr = std::unique_ptr<neighbour_box, BoxDeleter>;

// Returns true when the caller must stop, with the message already written. The delay is checked
// even for m = 1, where it has no effect.
bool report_bad_embedding(int32_t m, int32_t d) {
  if (m >= 1 && d >= 1) return false;
  msg_error("Invalid embedding dimension or delay.");
  return true;
}

// Number of complete delay vectors: n = 100, m = 3, d = 10 gives 80. The product is taken in 64
// bits, and the result may be zero or negative, which callers must test.
int64_t vector_count(int32_t n, int32_t m, int32_t d) {
  return static_cast<int64_t>(n) - static_cast<int64_t>(m - 1) * d;
}

// One series as the counter sees it: samples, the lower edge of its cells and
// its absolute radius.
struct Side {
  const float* v;
  double origin;
  double r;
};

// Exact counts for scalar series (m = 1) by sorting: the neighbours of a
// value are a run of the sorted values, found with the same difference test as
// the box queries, and the joint neighbours are the points of a rectangle,
// counted offline with a Fenwick tree. O(N log N) per lag.
class ScalarCounts {
 public:
  // Sized once for the lag with the most points; shorter lags use the front part. range_ holds
  // four bounds per point (x run, then y run), and event_ holds two entries per point.
  bool allocate(int32_t vectors) {
    try {
      xv_.resize(vectors), yv_.resize(vectors), xpos_.resize(vectors),
          ypos_.resize(vectors), by_x_.resize(vectors), by_y_.resize(vectors), keys_.resize(vectors), tree_.resize(static_cast<size_t>(vectors) + 1),
          range_.resize(static_cast<size_t>(vectors) * 4), joint_.resize(vectors), start_.resize(static_cast<size_t>(vectors) + 2),
          event_.resize(static_cast<size_t>(vectors) * 2);
    } catch (const std::bad_alloc&) {
      msg_error("Memory allocation failed.");
      return false;
    }
    return true;
  }

  // Let F(q) be the number of points among the first q in x order whose y position lies in a
  // point's y run. Its joint count is then F(end of x run) - F(start of x run). Sweeping q once
  // while adding points to the tree answers both terms for each point. The sink is called only
  // after the sweep, so an aborted lag delivers nothing.
  template <class Sink>
  int64_t lag(const Side& x, const Side& y, int32_t lo, int32_t hi, int32_t s, Sink&& sink, Gauge* gauge,
              double f0, double f1) {
    const int32_t count = hi - lo;
    sorted(x.v, lo, count, xv_, xpos_);
    sorted(y.v, lo + s, count, yv_, ypos_);
    // Inverts the permutations, giving the point at each sorted position. runs() reads these
    // arrays, so they must be filled first.
    for (int32_t p = 0; p < count; ++p) by_x_[xpos_[p]] = p, by_y_[ypos_[p]] = p;
    // Runs of neighbours in both sorted orders; events for the rectangle count.
    runs(xv_, count, x.r, 0);
    runs(yv_, count, y.r, 2);
    // A counting sort groups the events by sweep position. Counts go one slot ahead so that the
    // running sum turns start_[q] into the first event index of position q.
    std::fill(start_.begin(), start_.begin() + count + 2, 0);
    for (int32_t p = 0; p < count; ++p) {
      const int32_t* r = &range_[static_cast<size_t>(p) * 4];
      ++start_[r[0] + 1];
      ++start_[r[1] + 1];
    }
    for (int32_t q = 1; q <= count + 1; ++q) start_[q] += start_[q - 1];
    for (int32_t p = 0; p < count; ++p) {
      const int32_t* r = &range_[static_cast<size_t>(p) * 4];
      // The sign tells whether the count is subtracted (run start) or added (run end). The point
      // number is shifted by one because 0 could not carry a sign.
      event_[start_[r[0]]++] = -(p + 1);
      event_[start_[r[1]]++] = p + 1;
    }
    // Placing the events advanced each start to the end of its group, which is the start of the
    // next one. Shifting by one slot restores the offsets.
    for (int32_t q = count; q > 0; --q) start_[q] = start_[q - 1];
    start_[0] = 0;
    tree_size_ = static_cast<size_t>(count) + 1;
    std::fill(tree_.begin(), tree_.begin() + count + 1, 0);
    std::fill(joint_.begin(), joint_.begin() + count, 0);
    // Position count is included because a run may end there. Events at q are answered before the
    // point at q is added, so the tree then holds exactly positions 0 to q - 1.
    for (int32_t q = 0; q <= count; ++q) {
      if (gauge && !gauge->update(f0 + (f1 - f0) * q / (count + 1.0))) return status::kAborted;
      for (int32_t e = start_[q]; e < start_[q + 1]; ++e) {
        const int32_t p = std::abs(event_[e]) - 1;
        const int32_t* r = &range_[static_cast<size_t>(p) * 4];
        const int32_t inside = prefix(r[3]) - prefix(r[2]);
        joint_[p] += event_[e] > 0 ? inside : -inside;
      }
      if (q < count) add(ypos_[by_x_[q]]);
    }
    for (int32_t p = 0; p < count; ++p) {
      const int32_t* r = &range_[static_cast<size_t>(p) * 4];
      // A point lies in its own runs and its own rectangle, so one is taken off each count.
      const int32_t cx = r[1] - r[0] - 1, cy = r[3] - r[2] - 1, cxy = joint_[p] - 1;
      // With count = 100, cx = cy = 10 and cxy = 5 the value is ln(500 / 100) = 1.61. A joint
      // count of 1, as expected from independence, would mean 0 but is dropped along with other
      // counts below 2.
      if (cx >= 2 && cy >= 2 && cxy >= 2) sink(lo + p, std::log(double(count) * cxy / (double(cx) * cy)));
    }
    return count;
  }

 private:
  // Sorted values of v[first..first+count) and the sorted position of each
  // (equal values in index order), sorting keys that hold value and index.
  void sorted(const float* v, int32_t first, int32_t count, std::vector<float>& values, std::vector<int32_t>& pos) {
    for (int32_t p = 0; p < count; ++p) {
      uint32_t bits;
      const float f = v[first + p] == 0.0f ? 0.0f : v[first + p];  // -0 sorts as +0
      std::memcpy(&bits, &f, sizeof bits);
      // Makes unsigned order equal numeric order: negatives are inverted, the others get the top
      // bit. So -1.0 (BF800000) becomes 407FFFFF and 1.0 (3F800000) becomes BF800000.
      bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
      // The index in the low half breaks ties between equal values and leads back to the sample
      // after sorting.
      keys_[p] = (static_cast<uint64_t>(bits) << 32) | static_cast<uint32_t>(p);
    }
    std::sort(keys_.begin(), keys_.begin() + count);
    for (int32_t q = 0; q < count; ++q) {
      const auto p = static_cast<int32_t>(keys_[q] & 0xffffffffu);
      values[q] = v[first + p];
      pos[p] = q;
    }
  }
  // For the value at every sorted position q, the sorted positions [a, b) of
  // the values within r of it (|value - c| <= r, as the box queries test),
  // stored at range_[4p + slot] for the point p there. Both ends move only
  // forwards as q grows.
  void runs(const std::vector<float>& values, int32_t count, double r, int slot) {
    // The slot selects both the order and the place of the result: 0 writes the x run, 2 the y run
    // of the same point.
    const std::vector<int32_t>& pos_to_point = slot == 0 ? by_x_ : by_y_;
    // For the values 1, 2, 4, 5 and r = 1, the first two get [0, 2) and the last two [2, 4). Since
    // neither end moves back, the pass is linear after sorting.
    int32_t a = 0, b = 0;
    for (int32_t q = 0; q < count; ++q) {
      const double c = values[q];
      while (double(values[a]) - c < -r) ++a;
      if (b < q) b = q;
      while (b < count && double(values[b]) - c <= r) ++b;
      int32_t* out = &range_[static_cast<size_t>(pos_to_point[q]) * 4 + slot];
      out[0] = a;
      out[1] = b;
    }
  }
  // k & (~k + 1) is the lowest set bit of k, so position 4 updates nodes 5, 6, 8 and so on up to
  // the size in use. Nodes are one-based because node 0 would never advance.
  void add(int32_t pos) {
    for (size_t k = static_cast<size_t>(pos) + 1; k < tree_size_; k += k & (~k + 1)) ++tree_[k];
  }
  // Counts the added positions below end: end = 6 sums nodes 6 and 4, and end = 0 gives 0.
  int32_t prefix(int32_t end) const {
    int32_t sum = 0;
    for (size_t k = static_cast<size_t>(end); k > 0; k -= k & (~k + 1)) sum += tree_[k];
    return sum;
  }

  std::vector<float> xv_, yv_;
  std::vector<uint64_t> keys_;
  std::vector<int32_t> xpos_, ypos_, by_x_, by_y_, tree_, range_, joint_, start_, event_;
  // Nodes used by the current lag, which may be fewer than allocated; add() must not go past them
  // because only this part is cleared.
  size_t tree_size_ = 0;
};

// Neighbour counts of the x-vectors, the y-vectors and the joint points of
// two embedded series (y may be x itself) at one radius, for any lag.
//
// The counts over all vectors are computed once; for a lag s the vectors that
// have no partner are subtracted again, which costs only |s| neighbour lists,
// and the joint counts come from a box over (x[t], y[t+s]).
class LagCounter {
 public:
  // The two sides count as one series only if samples, origin and radius agree. One box and one
  // set of full counts then serve both. Sides hold pointers, so the samples must outlive the
  // counter.
  LagCounter(Side x, Side y, int32_t n, int32_t m, int32_t d, double eps)
      : x_(x), y_(y), m_(m), d_(d), eps_(eps), vectors_(static_cast<int32_t>(vector_count(n, m, d))),
        same_(x.v == y.v && x.origin == y.origin && x.r == y.r) {}

  // Allocates the work memory and counts over all vectors. 0, -1 or -10.
  int prepare(Gauge* gauge, double f0, double f1) {
    // Scalar series need only work memory here; their counting is done afresh for each lag.
    if (m_ == 1) return scalar_.allocate(vectors_) ? 0 : status::kOutOfMemory;
    try {
      list_x_.resize(vectors_);
      list_j_.resize(vectors_);
      full_x_.resize(vectors_);
      cut_x_.resize(vectors_);
      cut_y_.resize(vectors_);
      if (!same_) {
        list_y_.resize(vectors_);
        full_y_.resize(vectors_);
      }
    } catch (const std::bad_alloc&) {
      msg_error("Memory allocation failed.");
      return status::kOutOfMemory;
    }
    box_x_.reset(box_alloc(eps_));
    box_j_.reset(box_alloc(eps_));
    if (!same_) box_y_.reset(box_alloc(eps_));
    if (!box_x_ || !box_j_ || (!same_ && !box_y_)) return status::kOutOfMemory;
    // With one series its counting takes the whole progress span, otherwise each series takes
    // half.
    const double half = same_ ? 1.0 : 0.5;
    if (!count_all(x_, box_x_.get(), list_x_, full_x_, gauge, f0, f0 + half * (f1 - f0))) return status::kAborted;
    if (!same_ && !count_all(y_, box_y_.get(), list_y_, full_y_, gauge, f0 + half * (f1 - f0), f1))
      return status::kAborted;
    return 0;
  }

  int32_t vectors() const { return vectors_; }

  // Calls sink(t, information in nats) for every well-defined point of lag s.
  // Returns the number of points of the lag (N_s), or -10 when aborted.
  template <class Sink>
  int64_t lag(int32_t s, Sink&& sink, Gauge* gauge, double f0, double f1) {
    // Keeps the t for which t + s is also a vector. With 100 vectors, s = 3 gives t = 0..96 and s
    // = -3 gives t = 3..99. The 64-bit arithmetic keeps extreme lags from overflowing.
    const int64_t lo = std::max<int64_t>(0, -int64_t{s});
    const int64_t hi = std::min<int64_t>(vectors_, int64_t{vectors_} - s);
    if (hi - lo < 1) return 0;
    if (m_ == 1)
      return scalar_.lag(x_, y_, static_cast<int32_t>(lo), static_cast<int32_t>(hi), s, sink, gauge, f0, f1);
    const double points = static_cast<double>(hi - lo);
    // Neighbours among the vectors without a partner at this lag.
    subtract(x_, box_x_.get(), list_x_, cut_x_, lo, hi);
    const Side& ys = same_ ? x_ : y_;
    // The partner of t is t + s, so the surviving y range is the x range moved by s.
    subtract(ys, same_ ? box_x_.get() : box_y_.get(), same_ ? list_x_ : list_y_, cut_y_, lo + s, hi + s);
    const std::vector<int32_t>& full_y = same_ ? full_x_ : full_y_;

    // The box search takes one radius for both axes, so the larger one is used to miss no
    // candidate; each side's own radius is applied in the exact test.
    const double rj = std::max(x_.r, y_.r);
    // Refilled for each lag because the second coordinate depends on s. Only points with a partner
    // enter, so the joint counts need no later subtraction. The origins are already removed from
    // the coordinates, hence the origin 0.
    neighbour::fill(
        box_j_.get(), list_j_.data(), 0.0, neighbour::cell_width(rj), static_cast<int32_t>(lo),
        static_cast<int32_t>(hi), 0, [&](int32_t j) { return x_.v[j] - x_.origin; },
        [&](int32_t j) { return y_.v[j + s] - y_.origin; });
    const double rx2 = x_.r * x_.r, ry2 = y_.r * y_.r;
    for (int64_t t64 = lo; t64 < hi; ++t64) {
      const auto t = static_cast<int32_t>(t64);
      if (gauge && !gauge->update(f0 + (f1 - f0) * static_cast<double>(t - lo) / points)) return status::kAborted;
      // Neighbours within the overlap are those among all vectors minus those cut off by the lag.
      const int32_t cx = full_x_[t] - cut_x_[t];
      const int32_t cy = full_y[t + s] - cut_y_[t + s];
      // Skipping here saves the joint search, the costly part, for points whose value would be
      // dropped anyway.
      if (cx < 2 || cy < 2) continue;
      int32_t cxy = 0;
      // The cells compare only the first coordinate of each vector; within() then checks the full
      // vectors in both series.
      neighbour::visit_cells(box_j_.get(), list_j_.data(), x_.v[t] - x_.origin, y_.v[t + s] - y_.origin, rj,
                             false, [&](int32_t j) {
                               if (j != t && within(x_.v, t, j, m_, d_, x_.r, rx2) >= 0.0 &&
                                   within(y_.v, t + s, j + s, m_, d_, y_.r, ry2) >= 0.0)
                                 ++cxy;
                             });
      if (cxy < 2) continue;
      sink(t, std::log(points * cxy / (static_cast<double>(cx) * cy)));
    }
    return hi - lo;
  }

 private:
  // Second box coordinate: the first delayed sample, which narrows the candidates better than the
  // first sample alone.
  double second(const Side& s, int32_t t) const { return m_ >= 2 ? s.v[t + d_] : s.v[t]; }

  // Cells yield candidates, within() confirms them and the vector itself is left out. Both the
  // full counts and the subtraction go through here, so their neighbour tests agree; otherwise the
  // differences would be wrong.
  template <class Visit>
  void neighbours(const Side& s, const neighbour_box* box, const std::vector<int32_t>& list, int32_t t,
                  Visit visit) const {
    const double r2 = s.r * s.r;
    neighbour::visit_cells(box, list.data(), s.v[t], second(s, t), s.r, false, [&](int32_t j) {
      if (j != t && within(s.v, t, j, m_, d_, s.r, r2) >= 0.0) visit(j);
    });
  }

  // The box must be filled before the queries and is kept afterwards, since subtract() searches it
  // again for each lag. False means aborted.
  bool count_all(const Side& s, neighbour_box* box, std::vector<int32_t>& list, std::vector<int32_t>& full,
                 Gauge* gauge, double f0, double f1) {
    neighbour::fill(
        box, list.data(), s.origin, neighbour::cell_width(s.r), 0, vectors_, m_ >= 2 ? d_ : 0,
        [&](int32_t t) { return s.v[t]; }, [&](int32_t t) { return second(s, t); });
    for (int32_t t = 0; t < vectors_; ++t) {
      if (gauge && !gauge->update(f0 + (f1 - f0) * t / static_cast<double>(vectors_))) return false;
      int32_t c = 0;
      neighbours(s, box, list, t, [&](int32_t) { ++c; });
      full[t] = c;
    }
    return true;
  }

  // cut[u] = neighbours of vector u outside [lo, hi).
  void subtract(const Side& s, const neighbour_box* box, const std::vector<int32_t>& list,
                std::vector<int32_t>& cut, int64_t lo, int64_t hi) const {
    std::fill(cut.begin(), cut.end(), 0);
    // Neighbourhood is symmetric, so listing the neighbours of a removed vector p shows whose
    // counts lose one. With 100 vectors and s = 3, the x side drops 97..99 and the y side 0..2; at
    // lag 0 nothing is dropped.
    auto drop = [&](int64_t p) { neighbours(s, box, list, static_cast<int32_t>(p), [&](int32_t u) { ++cut[u]; }); };
    for (int64_t p = 0; p < std::min<int64_t>(lo, vectors_); ++p) drop(p);
    for (int64_t p = std::max<int64_t>(hi, 0); p < vectors_; ++p) drop(p);
  }

  Side x_, y_;
  int32_t m_, d_;
  // Goes only to box_alloc; the distance tests use the absolute radii held in the two sides.
  double eps_;
  int32_t vectors_;
  bool same_;
  ScalarCounts scalar_;
  // box_y_ stays null when both sides are the same series; lag() must then use box_x_.
  BoxPtr box_x_, box_y_, box_j_;
  // The full counts last for the life of the counter, while list_j_ and the cut counts are
  // rewritten for each lag.
  std::vector<int32_t> list_x_, list_y_, list_j_, full_x_, full_y_, cut_x_, cut_y_;
};

// Mean information in bits of one lag (0 when no point is well defined).
struct Mean {
  double sum = 0.0;
  int64_t count = 0;
  // Makes the accumulator itself usable as a sink. It is passed by reference down to the counting
  // loops, so the sums arrive in the caller's object.
  void operator()(int32_t, double v) {
    sum += v;
    ++count;
  }
  // The values arrive in nats; dividing by ln 2 turns their mean into bits.
  float bits() const { return count > 0 ? static_cast<float>(sum / count / std::log(2.0)) : 0.0f; }
};

// Copies of two series, mapped to [0, 1] when both ranges are positive.
struct Pair {
  std::vector<float> x, y;
  float minx, maxx, miny, maxy, min, max;
};

bool normalise_pair(const float* x, const float* y, int32_t n, float minx, float maxx, float miny, float maxy,
                    Pair& p) {
  try {
    p.x.assign(x, x + n);
    p.y.assign(y, y + n);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.");
    return false;
  }
  const double rx = double(maxx) - minx, ry = double(maxy) - miny;
  // Both series are scaled or neither is. With minimum 2 and maximum 6 a sample of 3 becomes 0.25.
  // If one range is zero, the raw values and limits are kept and min and max span both series.
  if (rx > 0.0 && ry > 0.0) {
    for (auto& v : p.x) v = static_cast<float>((v - double(minx)) / rx);
    for (auto& v : p.y) v = static_cast<float>((v - double(miny)) / ry);
    p.minx = p.miny = p.min = 0.0f;
    p.maxx = p.maxy = p.max = 1.0f;
  } else {
    p.minx = minx, p.maxx = maxx, p.miny = miny, p.maxy = maxy;
    p.min = std::min(minx, miny);
    p.max = std::max(maxx, maxy);
  }
  return true;
}

Side side(const float* v, float min, float max, double eps) {
  return Side{v, min, neighbour::absolute_radius(eps, min, max)};
}

// The lag sweep shared by the auto and the cross information.
int lag_sweep(Side x, Side y, int32_t n, int32_t m, int32_t d, int32_t maxlag, int32_t lagstep, double eps,
              float* out, int32_t rows, int16_t gauge_id) {
  // Clearing first gives zeros to rows beyond maxlag, and to the whole output when there are fewer
  // than two vectors or maxlag is negative.
  for (int32_t k = 0; k < rows; ++k) out[k] = 0.0f;
  if (maxlag < 0 || rows < 1 || vector_count(n, m, d) < 2) return 0;
  // With maxlag = 10 and lagstep = 3 four rows are used, for lags 0, 3, 6 and 9, unless the output
  // has fewer. lagstep must be at least 1, which the callers check.
  const auto used = static_cast<int32_t>(std::min<int64_t>(rows, int64_t{maxlag} / lagstep + 1));
  Gauge gauge(gauge_id);
  // One counter serves the whole sweep, so for m > 1 the full counts are made once and each lag
  // only corrects them.
  LagCounter counter(x, y, n, m, d, eps);
  const double share = 0.1;
  int rc = counter.prepare(&gauge, 0.0, share);
  if (rc < 0) return rc;
  for (int32_t k = 0; k < used; ++k) {
    Mean mean;
    const double f0 = share + (1.0 - share) * k / used, f1 = share + (1.0 - share) * (k + 1) / used;
    if (counter.lag(k * lagstep, mean, &gauge, f0, f1) < 0) return status::kAborted;
    out[k] = mean.bits();
  }
  return 0;
}

}  // namespace

int mutual_information(const float* x, int32_t n, float min, float max, int32_t m, int32_t d,
                       int32_t maxlag, int32_t lagstep, double eps, float* out, int32_t rows) {
  if (report_bad_embedding(m, d)) return -1;
  if (lagstep < 1) {
    msg_error("Invalid lag step.");
    return -1;
  }
  // Passing one side twice makes the counter treat x and y as the same series. At lag 0 the joint
  // neighbours equal the single ones, so each value is ln(points / cx).
  const Side s = side(x, min, max, eps);
  const int rc = lag_sweep(s, s, n, m, d, maxlag, lagstep, eps, out, rows, 6010);
  return rc == status::kAborted ? rc : (rc < 0 ? -1 : 0);
}

int cross_information(const float* x, int32_t n, float minx, float maxx, const float* y, float miny,
                      float maxy, int32_t m, int32_t d, int32_t maxlag, int32_t lagstep, double eps,
                      float* out, int32_t rows) {
  if (report_bad_embedding(m, d)) return -1;
  if (lagstep < 1) {
    msg_error("Invalid lag step.");
    return -1;
  }
  // Written as negated comparisons so that NaN limits are refused too.
  if (!(maxx > minx) || !(maxy > miny) || vector_count(n, m, d) <= 9) {
    msg_error("Mutual cross information: Inadequate signals for processing!");
    return -2;
  }
  Pair p;
  if (!normalise_pair(x, y, n, minx, maxx, miny, maxy, p)) return -1;
  // Both ranges were found positive above, so the copies are scaled and the limits are 0 and 1.
  const int rc = lag_sweep(side(p.x.data(), 0.0f, 1.0f, eps), side(p.y.data(), 0.0f, 1.0f, eps), n, m, d,
                           maxlag, lagstep, eps, out, rows, 6012);
  return rc == status::kAborted ? rc : (rc < 0 ? -1 : 0);
}

int transinformation(const float* x, const float* y, float minx, float miny, float maxx, float maxy,
                     int32_t n, int32_t steps, int32_t lag, int32_t m, int32_t d, double rmin, double rmax,
                     float* out) {
  if (report_bad_embedding(m, d)) return status::kInvalid;
  if (vector_count(n, m, d) <= 9) {
    msg_error("Signal size too small");
    return status::kTooShort;
  }
  // The radii enter a logarithm and a quotient, so zero, negative and NaN values are refused.
  if (!(rmin > 0.0) || !(rmax > 0.0) || steps < 0) {
    msg_error("Invalid radii for the transinformation.");
    return status::kInvalid;
  }
  Pair p;
  if (!normalise_pair(x, y, n, minx, maxx, miny, maxy, p)) return status::kOutOfMemory;
  // The radii form a geometric series with steps + 1 members: rmin = 0.01, rmax = 1 and steps = 2
  // give the factor 10 and the radii 0.01, 0.1 and 1.
  const double factor = steps > 0 ? std::exp(std::log(rmax / rmin) / steps) : 1.0;
  Gauge gauge(6005);
  for (int32_t k = 0; k <= steps; ++k) {
    const double r = rmin * std::pow(factor, k);
    // Cell width and counts depend on the radius, so nothing can be carried over and each radius
    // gets a new counter.
    LagCounter counter(side(p.x.data(), p.minx, p.maxx, r), side(p.y.data(), p.miny, p.maxy, r), n, m, d, r);
    const double f0 = double(k) / (steps + 1), f1 = double(k + 1) / (steps + 1);
    const int rc = counter.prepare(&gauge, f0, f0 + 0.5 * (f1 - f0));
    if (rc < 0) return rc;
    Mean mean;
    if (counter.lag(lag, mean, &gauge, f0 + 0.5 * (f1 - f0), f1) < 0) return status::kAborted;
    out[k] = mean.bits();
  }
  return 0;
}

int pointwise_transinformation(const float* x, const float* y, float minx, float miny, float maxx,
                               float maxy, int32_t n, int32_t m, int32_t d, int32_t lag, double eps,
                               float* out) {
  if (report_bad_embedding(m, d)) return status::kInvalid;
  const int64_t vectors = vector_count(n, m, d);
  if (vectors <= 9) {
    msg_error("Signal size too small");
    return status::kTooShort;
  }
  Pair p;
  if (!normalise_pair(x, y, n, minx, maxx, miny, maxy, p)) return status::kOutOfMemory;
  for (int64_t t = 0; t < vectors; ++t) out[t] = kMarker;
  std::optional<Gauge> gauge;
  if (vectors > 400) gauge.emplace(6006);
  // Up to 400 vectors run without a progress display; the counter accepts a null gauge and then
  // cannot be aborted.
  Gauge* g = gauge ? &*gauge : nullptr;
  LagCounter counter(side(p.x.data(), p.minx, p.maxx, eps), side(p.y.data(), p.miny, p.maxy, eps), n, m, d, eps);
  int rc = counter.prepare(g, 0.0, 0.5);
  if (rc < 0) return rc;
  Mean mean;
  // The sink stores the value of its point and adds it to the mean that later fills the gaps.
  const int64_t points = counter.lag(
      lag,
      [&](int32_t t, double v) {
        out[t] = static_cast<float>(v);
        mean(t, v);
      },
      g, 0.5, 1.0);
  if (points < 0) return status::kAborted;
  // Points without a value get the mean of the defined ones, which leaves the overall mean
  // unchanged, or 0 if there are none.
  const double fill = mean.count > 0 ? mean.sum / mean.count : 0.0;
  // The marker test must come before the division, since a scaled marker would no longer be
  // recognised. Out is in nats up to this point and in bits after it.
  const double ln2 = std::log(2.0);
  for (int64_t t = 0; t < vectors; ++t)
    out[t] = static_cast<float>((out[t] == kMarker ? fill : out[t]) / ln2);
  msg_outputf("Pointw. Transinf.: %3.1f%% badly defined values.\n",
              100.0 * static_cast<double>(vectors - mean.count) / static_cast<double>(vectors));
  return 0;
}

int pccd(const float* x, const float* y, float minx, float miny, float maxx, float maxy, int32_t n,
         double eps, int32_t m, int32_t d, int32_t s, int32_t h, int ratio, int direction, float* out) {
  if (report_bad_embedding(m, d)) return status::kInvalid;
  const int64_t vectors = vector_count(n, m, d);
  if (vectors <= 9) return status::kTooShort;
  Pair p;
  std::vector<int32_t> list;
  if (!normalise_pair(x, y, n, minx, maxx, miny, maxy, p)) return status::kOutOfMemory;
  try {
    list.resize(n);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.");
    return status::kOutOfMemory;
  }
  BoxPtr box(box_alloc(eps));
  if (!box) return status::kOutOfMemory;
  // The box is built from x alone, with the delayed sample as second axis when m >= 2; y is only
  // handed to the query.
  box_fill(box.get(), list.data(), p.x.data(), n, p.minx, p.maxx, eps, m >= 2 ? d : 0);
  Gauge gauge(6014, 0.025);
  // The direction is resolved once, outside the loop: 0 takes the forward query and any other
  // value the backward one.
  const auto query = direction == 0 ? box_forward_share : box_backward_share;
  for (int64_t t = 0; t < vectors; ++t) {
    if (!gauge.update(static_cast<double>(t) / static_cast<double>(vectors))) return status::kAborted;
    // The query gets limits common to both series: 0 and 1 after scaling, otherwise the span of
    // the raw values.
    out[t] = static_cast<float>(query(static_cast<int32_t>(t), box.get(), list.data(), p.x.data(), p.y.data(), n,
                                      p.min, p.max, eps, m, d, s, h, ratio));
  }
  return 0;
}
