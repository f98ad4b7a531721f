// Box-assisted neighbour search in delay-embedding space.
//
// The delay vector of point t of a series x (dimension m, delay d) is
// (x[t], x[t+d], ..., x[t+(m-1)d]); its span is (m-1)d. A vector exists only
// when it lies wholly inside the series: indices never wrap from the end of
// the series to its start.
//
// A box sorts points into a square grid of side g (4..256, a power of two) by
// two cell coordinates, (x[t], x[t+shift]); the grid wraps, so far-apart points
// may share a cell and the distance test rejects them. A query compares the
// query vector with the points of the cells around its own cell and returns
// exactly the points within the radius (Euclidean distance, boundary
// included). The box remembers the radius, extremes and shift it was filled
// with; a query with a larger radius looks at more cells, and a query whose
// vectors do not contain the shifted coordinate (m = 1, or another delay)
// looks at every column of its row, so no neighbour is ever missed.
//
// Radii are relative: eps is a fraction of the data range max - min. When the
// absolute radius eps x (max - min) is not positive it is taken as 1.
//
// Only the query point itself is excluded; points close in time count like any
// other. The box and the list belong to the caller, so the routines are
// re-entrant.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/progress_gate.h"

// One neighbour found by box_list: query index, neighbour index, squared distance.
struct box_pair {
  int32_t i;
  int32_t j;
  double dist2;
};

// A box: header and g x g cell heads in one allocation (release with free or
// box_free). A cell holds the most recently inserted point, or -1 when empty.
struct neighbour_box {
  int32_t side;     // g
  int32_t shift;    // lag of the second cell coordinate (set by the fill)
  int32_t filled;   // points 0..filled-1 may be in the box
  double origin;    // sample value at the lower edge of cell 0
  double width;     // cell width in sample units
  int32_t* cell;    // g*g heads, row a starts at a*g
};

// Grid side for a relative radius: the smallest power of two not below
// trunc(1/eps), at least 4 and at most 256.
int32_t box_side(double eps);

// New box for box_side(eps); null after "malloc for box failed !\n" (msg_error).
neighbour_box* box_alloc(double eps);
void box_free(neighbour_box* box);

// Clears the box and inserts points 0..n-1 by (x[t], x[t+shift]) with cells of
// width eps x (max - min) counted from min. list needs n entries; list[t]
// chains to the point inserted into the same cell before t (-1 ends a chain).
void box_fill(neighbour_box* box, int32_t* list, const float* x, int32_t n, float min, float max,
              double eps, int32_t shift);

// The queries below take the series length n that bounds the vectors (a
// vector of point t exists when t >= 0 and t + span < n) and the box filled
// from at least those n samples. Results are 0 when the query vector does not
// exist.

// Neighbours of the vector of point i+off among all other vectors.
int32_t box_count(int32_t i, const neighbour_box* box, const int32_t* list, const float* x, int32_t n,
                  float min, float max, double eps, int32_t m, int32_t d, int32_t off);

// Joint neighbours of point i in the combined space of the x-vector of i and
// the y-vector of i+s: points j whose x-vector is within the radius of the
// x-vector of i and whose y-vector at j+s is within the radius of the y-vector
// at i+s. A candidate needs both vectors. The box is filled from x.
int32_t box_count_joint(int32_t i, const neighbour_box* box, const int32_t* list, const float* x,
                        const float* y, int32_t n, float min, float max, double eps, int32_t m,
                        int32_t d, int32_t s);

// Of the joint neighbours j of i, the share (ratio != 0) or count of those
// whose points j+h are joint neighbours of i+h.
long double box_forward_share(int32_t i, const neighbour_box* box, const int32_t* list, const float* x,
                              const float* y, int32_t n, float min, float max, double eps, int32_t m,
                              int32_t d, int32_t s, int32_t h, int ratio);

// Of the joint neighbours j of i+h, the share (ratio != 0) or count of those
// whose points j-h are not joint neighbours of i.
long double box_backward_share(int32_t i, const neighbour_box* box, const int32_t* list,
                               const float* x, const float* y, int32_t n, float min, float max,
                               double eps, int32_t m, int32_t d, int32_t s, int32_t h, int ratio);

// Writes {i, j, squared distance} for every neighbour j of the vector of i
// (out needs room for n records); returns the number written.
int32_t box_list(int32_t i, const neighbour_box* box, const int32_t* list, const float* x, int32_t n,
                 float min, float max, double eps, int32_t m, int32_t d, box_pair* out);

namespace neighbour {

// Absolute radius of a relative one (eps x (max - min), or 1 when not positive).
double absolute_radius(double eps, double min, double max);

// Cell width for an absolute radius: a little wider than the radius, so that
// two samples within the radius never lie more than one cell apart even after
// rounding.
inline double cell_width(double r) { return r * (1.0 + 1.0 / 65536.0); }

// Unwrapped cell number of a sample value; clamped to 0..1e9 (values outside
// the filled range, undefined samples), which keeps the search exact.
inline int64_t cell_number(double v, double origin, double scale) {
  double u = (v - origin) * scale;
  if (!(u > 0.0)) return 0;
  if (u > 1e9) u = 1e9;
  return static_cast<int64_t>(u);
}

// Fills the box with the points t in [begin, end) by the cell coordinates
// (u(t), v(t)); cells of width `width` counted from `origin`. list is indexed
// by t and needs `end` entries. `shift` is recorded for the queries.
template <class U, class V>
void fill(neighbour_box* box, int32_t* list, double origin, double width, int32_t begin, int32_t end,
          int32_t shift, U u, V v) {
  const int32_t g = box->side;
  const int32_t mask = g - 1;
  box->origin = origin;
  box->width = width;
  box->shift = shift;
  box->filled = end;
  for (int32_t k = 0; k < g * g; ++k) box->cell[k] = -1;
  const double scale = 1.0 / width;
  for (int32_t t = begin; t < end; ++t) {
    const int64_t a = cell_number(u(t), origin, scale) & mask;
    const int64_t b = cell_number(v(t), origin, scale) & mask;
    int32_t& head = box->cell[a * g + b];
    list[t] = head;
    head = t;
  }
}

// Calls visit(j) for every point in the cells that can hold points within the
// radius r (sample units) of a point with cell coordinates (uq, vq); with
// free_second every column of those rows is visited. Every visited point ticks
// the thread's current progress gate; once the user aborted, the visit stops
// early (the caller's next progress update then reports the abort).
template <class Visit>
void visit_cells(const neighbour_box* box, const int32_t* list, double uq, double vq, double r,
                 bool free_second, Visit visit) {
  const int32_t g = box->side;
  const int32_t mask = g - 1;
  const double scale = 1.0 / box->width;
  double reach = r * scale + 2e-7;
  if (!(reach < 1e6)) reach = 1e6;
  int64_t rings = static_cast<int64_t>(reach);
  if (rings < reach) ++rings;
  if (rings < 1) rings = 1;
  const bool all_rows = 2 * rings + 1 >= g;
  const bool all_cols = free_second || all_rows;
  const int64_t a0 = all_rows ? 0 : cell_number(uq, box->origin, scale) - rings;
  const int64_t b0 = all_cols ? 0 : cell_number(vq, box->origin, scale) - rings;
  const int64_t rows = all_rows ? g : 2 * rings + 1;
  const int64_t cols = all_cols ? g : 2 * rings + 1;
  // The visits are counted here and handed to the gate in batches, which
  // keeps the count in a register.
  constexpr int32_t kBatch = 4096;
  ProgressGate* gate = ProgressGate::current();
  int32_t visits = 0;
  for (int64_t ka = 0; ka < rows; ++ka) {
    const int32_t* row = box->cell + ((a0 + ka) & mask) * g;
    for (int64_t kb = 0; kb < cols; ++kb)
      for (int32_t j = row[(b0 + kb) & mask]; j >= 0; j = list[j]) {
        visit(j);
        if (++visits == kBatch) {
          visits = 0;
          if (gate && !gate->ticks(kBatch)) return;
        }
      }
  }
}

// True when the box's second cell coordinate (x[t+shift]) is a coordinate of
// the delay vectors of dimension m and delay d, so a query may use it.
inline bool second_coordinate_usable(const neighbour_box* box, int32_t m, int32_t d, int32_t n) {
  if (box->shift < 0 || n > box->filled) return false;
  if (box->shift == 0) return true;
  return d > 0 && box->shift % d == 0 && box->shift / d <= m - 1;
}

// Squared distance of two delay vectors of x when every coordinate differs by
// at most r and the sum is at most r2; else a negative value.
inline double within(const float* x, int32_t a, int32_t b, int32_t m, int32_t d, double r, double r2,
                     double acc = 0.0) {
  for (int32_t k = 0; k < m; ++k) {
    const double diff = static_cast<double>(x[a + k * d]) - static_cast<double>(x[b + k * d]);
    if (diff > r || diff < -r) return -1.0;
    acc += diff * diff;
    if (acc > r2) return -1.0;
  }
  return acc;
}

// Progress of one long loop (numlib/progress_gate.h).
using Gauge = ProgressGate;

// The fixed 100 x 100 grid of the noise reductions, as an object per call.
// Points t >= start are sorted into cells by (x[t], x[t-lag]) with cells of
// width eps counted from the smallest sample, taken modulo 100; a query visits
// the 3 x 3 cells around its own and accepts the points j < limit whose
// backward vectors (x[j], x[j-d], ..., x[j-(m-1)d]) differ from the query's
// by less than eps in every coordinate (maximum norm, boundary excluded). The
// query point itself is among its neighbours. The same cell arithmetic serves
// filling and searching.
class Grid100 {
 public:
  static constexpr int32_t kSide = 100;

  // Sizes the point list; false when memory is short.
  bool reserve(int32_t n);
  // Sorts points start..n-1 (start >= lag) for neighbourhoods of size eps.
  // `lag` is the delay d, or 0 for vectors of one coordinate.
  void fill(const float* x, int32_t n, int32_t lag, int32_t start, double eps);
  // Appends the neighbours of point i (in cell order, increasing time within
  // a cell) to out and returns their number; out needs room for limit entries.
  int32_t find(const float* x, int32_t i, int32_t limit, int32_t d, int32_t m, int32_t* out) const;

 private:
  int32_t cell_of(const float* x, int32_t t) const;
  int32_t coordinate(double v) const;

  std::vector<int32_t> counter_ = std::vector<int32_t>(kSide * kSide + 1);
  std::vector<int32_t> list_;
  int32_t lag_ = 0;
  double origin_ = 0.0, scale_ = 1.0, eps_ = 0.0;
};

}  // namespace neighbour
