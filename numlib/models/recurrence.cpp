/*
 * Lists the nearest neighbours of every step-th delay vector as (t, j) pairs for a recurrence
 * plot. The samples are first sorted into a box grid, which then serves the neighbour query of
 * each reference; the hits are ordered by distance and written as one row of k pairs. The grid is
 * released on the abort path as well as at the end.
 */
#include "numlib/models/recurrence.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/neighbour_search.h"
#include "numlib/status.h"

int recurrence(const float* x, int32_t n, float range, int32_t k, int32_t step, double eps, int32_t m,
               float* outX, float* outY) {
  if (n < 1 || k < 1 || step < 1 || m < 1) {
    msg_error("recurrence(): invalid parameters.");
    return -1;
  }
  const int64_t rows = n / step;
  const int64_t entries = rows * k;
  // Rows past the last complete vector are not visited by the main loop and keep these zeros.
  std::fill(outX, outX + entries, 0.0f);
  std::fill(outY, outY + entries, 0.0f);
  std::vector<int32_t> list;
  std::vector<box_pair> found;
  try {
    list.resize(n);
    found.resize(n);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.");
    return -1;
  }
  neighbour_box* box = box_alloc(eps);
  if (box == nullptr) {
    msg_error("recurrence(): Box allocation failed!");
    return -1;
  }
  // Cells count from the smallest sample; the radius is eps x range.
  const float lowest = *std::min_element(x, x + n);
  // The second grid coordinate is the following sample; with m = 1 there is none, and the sample
  // itself is used twice.
  const int32_t shift = m >= 2 ? 1 : 0;
  neighbour::fill(
      box, list.data(), lowest, neighbour::cell_width(neighbour::absolute_radius(eps, 0.0, range)), 0, n, shift,
      [&](int32_t t) { return x[t]; }, [&](int32_t t) { return t + shift < n ? x[t + shift] : x[t]; });

  // Keeps t + m - 1 below rows * step, which is at most n. For n = 1000, step = 3 and m = 2, rows
  // is 333 and the limit 998, so the last t is 996 in row 332.
  const int64_t limit = rows * step + 1 - m;
  neighbour::Gauge gauge(6000);
  long short_rows = 0;
  for (int64_t t = 0; t < limit; t += step) {
    if (!gauge.update(static_cast<double>(t) / static_cast<double>(limit))) {
      box_free(box);
      return status::kAborted;
    }
    const auto tt = static_cast<int32_t>(t);
    const int32_t c = box_list(tt, box, list.data(), x, n, 0.0f, range, eps, m, 1, found.data());
    // One of the k places is kept for the point (t, t).
    const int32_t used = std::min(c, k - 1);
    if (used < k - 1) ++short_rows;
    // Only the entries that are written need sorting. Equal distances are ordered by index, so the
    // result does not depend on the order in which the grid delivers them.
    std::partial_sort(found.begin(), found.begin() + used, found.begin() + c, [](const box_pair& a, const box_pair& b) {
      return a.dist2 < b.dist2 || (a.dist2 == b.dist2 && a.j < b.j);
    });
    const int64_t base = (t / step) * k;
    for (int32_t p = 0; p < k; ++p) {
      outX[base + p] = static_cast<float>(t);
      // With k = 3 and a single neighbour 7 of t = 5, the row holds j = 7, 5, 5.
      outY[base + p] = static_cast<float>(p < used ? found[p].j : tt);
    }
  }
  gauge.close();
  box_free(box);
  if (short_rows > 0) {
    char text[96];
    std::snprintf(text, sizeof text, "recurrence(): Too few neighbours found for %ld data points", short_rows);
    msg_error_raw(text);
  }
  return 0;
}
