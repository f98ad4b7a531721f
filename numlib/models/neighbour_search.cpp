/*
 * Finds neighbours of delay vectors without comparing every pair: points are sorted into the cells
 * of a two-dimensional grid, a query visits cells around its point, and an exact distance test
 * decides. Grid100 holds its own grid and looks backwards in time from a point; it needs reserve,
 * then fill, then find. The box functions work on a caller-held box and list, filled by box_fill
 * before any query, and look forwards. The joint and share queries also test a second series at a
 * lag, although the grid is built from the first one only.
 */
#include "numlib/models/neighbour_search.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using neighbour::within;

// Number of complete delay vectors of a series of length n.
int64_t vector_count(int32_t n, int32_t m, int32_t d) {
  // n=10, m=3, d=2 gives 10 - 4 = 6 vectors, starting at 0..5. A series too short gives zero or
  // less, and the queries then reject every point.
  return static_cast<int64_t>(n) - static_cast<int64_t>(m - 1) * d;
}

bool valid_embedding(int32_t m, int32_t d) { return m >= 1 && d >= 1; }

// Point t has an x-vector at t and a y-vector at t+s.
bool joint_point(int64_t t, int64_t s, int64_t vectors) {
  // s may be negative, so both ends are tested: with 6 vectors, s=2 allows t = 0..3 and s=-2
  // allows t = 2..5.
  return t >= 0 && t < vectors && t + s >= 0 && t + s < vectors;
}

// Joint neighbours: the x-vectors at a and b and the y-vectors at a+s and b+s
// are both within the radius (the product of the two neighbourhoods, so that
// independent series share no information and a series with itself shares its
// entropy). Returns the squared joint distance, or negative.
double joint_within(const float* x, const float* y, int32_t a, int32_t b, int32_t m, int32_t d,
                    int32_t s, double r, double r2) {
  const double dx = within(x, a, b, m, d, r, r2);
  if (dx < 0.0) return dx;
  const double dy = within(y, a + s, b + s, m, d, r, r2);
  return dy < 0.0 ? dy : dx + dy;
}

// Cell coordinates of the x-vector of point q for a box query.
struct QueryCells {
  double u;
  double v;
  bool free_second;
};

QueryCells query_cells(const neighbour_box* box, const float* x, int32_t q, int32_t m, int32_t d,
                       int32_t n) {
  // v stays 0 when the second coordinate is not usable, and x[q + shift] is then not read.
  QueryCells c{x[q], 0.0, !neighbour::second_coordinate_usable(box, m, d, n)};
  if (!c.free_second) c.v = x[q + box->shift];
  return c;
}

// Shared body of the two share queries: present joint neighbours of `centre`
// among candidates j with `other(j)` a joint point, then the follow-up test.
template <class Candidate, class Follow>
long double share(const neighbour_box* box, const int32_t* list, const float* x, const float* y,
                  int32_t n, double r, int32_t m, int32_t d, int32_t s, int32_t centre, int ratio,
                  Candidate candidate, Follow follows) {
  const double r2 = r * r;
  const QueryCells c = query_cells(box, x, centre, m, d, n);
  long double cond = 0.0L, hit = 0.0L;
  neighbour::visit_cells(box, list, c.u, c.v, r, c.free_second, [&](int32_t j) {
    // The centre is at distance 0 from itself and would otherwise count as its own neighbour.
    if (j == centre || !candidate(j)) return;
    if (joint_within(x, y, centre, j, m, d, s, r, r2) < 0.0) return;
    cond += 1.0L;
    if (follows(j, r2)) hit += 1.0L;
  });
  // With ratio 0 the result is the raw number of hits; otherwise a centre without neighbours gives
  // 0 instead of dividing by zero.
  if (ratio == 0) return hit;
  return cond > 0.0L ? hit / cond : 0.0L;
}

}  // namespace

namespace neighbour {

bool Grid100::reserve(int32_t n) {
  try {
    // One extra entry because fill uses positions from 1. fill does not resize the list, so n here
    // must cover the n given there.
    list_.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.");
    return false;
  }
  return true;
}

int32_t Grid100::coordinate(double v) const {
  // The modulo folds distant values into the same cell, so sharing a cell does not prove nearness;
  // find compares the values themselves.
  return static_cast<int32_t>(cell_number(v, origin_, scale_) % kSide);
}

int32_t Grid100::cell_of(const float* x, int32_t t) const {
  return kSide * coordinate(x[t]) + coordinate(x[t - lag_]);
}

void Grid100::fill(const float* x, int32_t n, int32_t lag, int32_t start, double eps) {
  lag_ = std::max(lag, 0);
  // cell_of reads x[t - lag_], so points before lag_ cannot be filed.
  start = std::max(start, lag_);
  eps_ = eps;
  origin_ = n > 0 ? *std::min_element(x, x + n) : 0.0;
  // A non-positive eps gets a usable cell width, but eps_ keeps it, so the strict test in find
  // then accepts nothing.
  scale_ = 1.0 / cell_width(eps > 0.0 ? eps : 1.0);
  std::fill(counter_.begin(), counter_.end(), 0);
  for (int32_t t = start; t < n; ++t) ++counter_[cell_of(x, t)];
  // Counting sort: after the running sum each counter is the last position of its cell, and
  // placing points lowers it to just before the first. Cells 0 and 1 with 2 and 3 points go from
  // 2, 5 to 0, 2, so cell c ends up at positions counter_[c] + 1 to counter_[c + 1].
  for (int32_t k = 1; k <= kSide * kSide; ++k) counter_[k] += counter_[k - 1];
  // Positions start at 1; within a cell the earliest point takes the highest.
  for (int32_t t = start; t < n; ++t) list_[counter_[cell_of(x, t)]--] = t;
}

// Writes to out the points j < limit whose backward vector x[j - k*d] differs from that of i by
// less than eps_ in every component, and returns their number. i must be at least lag_ and
// (m-1)*d, and is itself reported if below limit.
int32_t Grid100::find(const float* x, int32_t i, int32_t limit, int32_t d, int32_t m, int32_t* out) const {
  const int64_t a = cell_number(x[i], origin_, scale_);
  const int64_t b = cell_number(x[i - lag_], origin_, scale_);
  const int64_t span = static_cast<int64_t>(m - 1) * d;
  int32_t found = 0;
  constexpr int32_t kBatch = 4096;  // visits handed to the gate at once
  ProgressGate* gate = ProgressGate::current();
  int32_t visits = 0;
  for (int64_t p = a - 1; p <= a + 1; ++p)
    for (int64_t q = b - 1; q <= b + 1; ++q) {
      // Neighbouring cells wrap as the stored ones do: p = -1 becomes kSide - 1 and p = kSide
      // becomes 0.
      const int64_t c = kSide * ((p + kSide) % kSide) + (q + kSide) % kSide;
      for (int32_t pos = counter_[c + 1]; pos > counter_[c]; --pos) {
        if (++visits == kBatch) {
          visits = 0;
          // On a stop the count so far is returned, which looks like a complete result to the
          // caller.
          if (gate && !gate->ticks(kBatch)) return found;
        }
        const int32_t j = list_[pos];
        // Positions are read downwards, so j rises within a cell and all the rest would also be
        // past limit.
        if (j >= limit) break;
        // j has no complete backward vector, but later points in this cell may, hence no break.
        if (j < span) continue;
        bool near = true;
        for (int32_t k = 0; k < m && near; ++k)
          near = std::fabs(double(x[i - k * d]) - double(x[j - k * d])) < eps_;
        if (near) out[found++] = j;
      }
    }
  return found;
}

double absolute_radius(double eps, double min, double max) {
  const double r = eps * (max - min);
  // eps=0.1 on a range of 2 to 7 gives 0.5. A constant series or a non-finite product falls back
  // to 1.
  return (r > 0.0 && std::isfinite(r)) ? r : 1.0;
}

}  // namespace neighbour

// Returns a power of two from 4 to 256, at least 1/eps unless capped: eps=0.03 gives target 33 and
// side 64, eps=0.5 gives 4. Capping before the cast keeps a huge 1/eps out of the integer
// conversion.
int32_t box_side(double eps) {
  if (!(eps > 0.0)) return 256;
  const double inv = 1.0 / eps;
  const int64_t target = inv >= 256.0 ? 256 : static_cast<int64_t>(inv);
  int32_t g = 4;
  while (g < target) g *= 2;
  return g;
}

neighbour_box* box_alloc(double eps) {
  const int32_t g = box_side(eps);
  const size_t cells = static_cast<size_t>(g) * static_cast<size_t>(g);
  // Header and cells share one block, so box_free releases both with a single call. The cell
  // entries are not set here.
  void* block = std::malloc(sizeof(neighbour_box) + cells * sizeof(int32_t));
  if (block == nullptr) {
    msg_error("malloc for box failed !\n");
    return nullptr;
  }
  auto* box = static_cast<neighbour_box*>(block);
  box->side = g;
  box->shift = 0;
  box->filled = 0;
  box->origin = 0.0;
  box->width = 1.0;
  box->cell = reinterpret_cast<int32_t*>(static_cast<char*>(block) + sizeof(neighbour_box));
  return box;
}

void box_free(neighbour_box* box) { std::free(box); }

void box_fill(neighbour_box* box, int32_t* list, const float* x, int32_t n, float min, float max,
              double eps, int32_t shift) {
  if (n < 0) n = 0;
  const double width = neighbour::cell_width(neighbour::absolute_radius(eps, min, max));
  neighbour::fill(
      box, list, min, width, 0, n, shift, [&](int32_t t) { return x[t]; },
      [&](int32_t t) {
        // Near the end x[t + shift] does not exist and x[t] stands in, so all n points are filed;
        // queries drop those without a complete vector.
        const int64_t k = static_cast<int64_t>(t) + shift;
        return (k >= 0 && k < n) ? x[k] : x[t];
      });
}

int32_t box_count(int32_t i, const neighbour_box* box, const int32_t* list, const float* x, int32_t n,
                  float min, float max, double eps, int32_t m, int32_t d, int32_t off) {
  if (!valid_embedding(m, d)) return 0;
  const int64_t vectors = vector_count(n, m, d);
  const int64_t q64 = static_cast<int64_t>(i) + off;
  if (q64 < 0 || q64 >= vectors) return 0;
  const auto q = static_cast<int32_t>(q64);
  const double r = neighbour::absolute_radius(eps, min, max);
  const double r2 = r * r;
  const QueryCells c = query_cells(box, x, q, m, d, n);
  int32_t count = 0;
  neighbour::visit_cells(box, list, c.u, c.v, r, c.free_second, [&](int32_t j) {
    // j < vectors must come before within, which would otherwise read past the end of x.
    if (j != q && j < vectors && within(x, q, j, m, d, r, r2) >= 0.0) ++count;
  });
  return count;
}

int32_t box_count_joint(int32_t i, const neighbour_box* box, const int32_t* list, const float* x,
                        const float* y, int32_t n, float min, float max, double eps, int32_t m,
                        int32_t d, int32_t s) {
  if (!valid_embedding(m, d)) return 0;
  const int64_t vectors = vector_count(n, m, d);
  if (!joint_point(i, s, vectors)) return 0;
  const double r = neighbour::absolute_radius(eps, min, max);
  const double r2 = r * r;
  const QueryCells c = query_cells(box, x, i, m, d, n);
  int32_t count = 0;
  neighbour::visit_cells(box, list, c.u, c.v, r, c.free_second, [&](int32_t j) {
    if (j != i && joint_point(j, s, vectors) && joint_within(x, y, i, j, m, d, s, r, r2) >= 0.0)
      ++count;
  });
  return count;
}

long double box_forward_share(int32_t i, const neighbour_box* box, const int32_t* list, const float* x,
                              const float* y, int32_t n, float min, float max, double eps, int32_t m,
                              int32_t d, int32_t s, int32_t h, int ratio) {
  if (!valid_embedding(m, d)) return 0.0L;
  const int64_t vectors = vector_count(n, m, d);
  const int64_t later = static_cast<int64_t>(i) + h;
  if (!joint_point(i, s, vectors) || !joint_point(later, s, vectors)) return 0.0L;
  const double r = neighbour::absolute_radius(eps, min, max);
  // Share of the present joint neighbours of i that are still joint neighbours h steps later.
  // Candidates whose later point does not exist are left out of the denominator too.
  return share(
      box, list, x, y, n, r, m, d, s, i, ratio,
      [&](int32_t j) { return joint_point(j, s, vectors) && joint_point(int64_t{j} + h, s, vectors); },
      [&](int32_t j, double r2) {
        return joint_within(x, y, static_cast<int32_t>(later), j + h, m, d, s, r, r2) >= 0.0;
      });
}

long double box_backward_share(int32_t i, const neighbour_box* box, const int32_t* list,
                               const float* x, const float* y, int32_t n, float min, float max,
                               double eps, int32_t m, int32_t d, int32_t s, int32_t h, int ratio) {
  if (!valid_embedding(m, d)) return 0.0L;
  const int64_t vectors = vector_count(n, m, d);
  const int64_t q = static_cast<int64_t>(i) + h;
  if (!joint_point(i, s, vectors) || !joint_point(q, s, vectors)) return 0.0L;
  const double r = neighbour::absolute_radius(eps, min, max);
  // The centre is the later point i + h, and a hit is a neighbour that was not yet a joint
  // neighbour of i h steps before: 8 neighbours, 6 of them new, give 0.75.
  return share(
      box, list, x, y, n, r, m, d, s, static_cast<int32_t>(q), ratio,
      [&](int32_t j) { return joint_point(j, s, vectors) && joint_point(int64_t{j} - h, s, vectors); },
      [&](int32_t j, double r2) { return joint_within(x, y, i, j - h, m, d, s, r, r2) < 0.0; });
}

int32_t box_list(int32_t i, const neighbour_box* box, const int32_t* list, const float* x, int32_t n,
                 float min, float max, double eps, int32_t m, int32_t d, box_pair* out) {
  if (!valid_embedding(m, d)) return 0;
  const int64_t vectors = vector_count(n, m, d);
  if (i < 0 || i >= vectors) return 0;
  const double r = neighbour::absolute_radius(eps, min, max);
  const double r2 = r * r;
  const QueryCells c = query_cells(box, x, i, m, d, n);
  int32_t count = 0;
  // out needs room for up to vectors - 1 pairs, as nothing here limits count. Pairs come in the
  // order of the cell visits, not by distance.
  neighbour::visit_cells(box, list, c.u, c.v, r, c.free_second, [&](int32_t j) {
    if (j == i || j >= vectors) return;
    const double dist2 = within(x, i, j, m, d, r, r2);
    if (dist2 >= 0.0) out[count++] = box_pair{i, j, dist2};
  });
  return count;
}
