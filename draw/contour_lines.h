// Contour lines of a grid of values: polylines along which the linearly
// interpolated value equals one of n levels, the middles of n equal bands
// between the grid's smallest and largest value. Undefined cells (the
// largest float) are gaps: they take no part in the levels, and contours end
// at the edges of the triangles they touch, as at the grid's border.
//
// Every grid cell is split into two triangles; for each level the mesh edges
// whose end values enclose the level are traced from edge to edge through the
// triangles, first the contours that start on the mesh boundary (open), then
// those that close on themselves. Each point is the interpolation of the
// level on its edge. A contour is cut into pieces of at most 99 points;
// consecutive pieces share their end points.
//
// The result is a chain of pieces, the last level first (and within a level
// the last piece first). The first piece of each level in chain order has
// new_level set and the level's label ("%8.3g"). Plain functions over plain
// records; no state outlives a call, so calls on different threads are safe.
#pragma once

#include <cstdint>
#include <string>

// One point of a piece: x and y of the point, z its level.
struct contour_coord {
  float x, y, z;
};

// One piece of a contour line.
struct contour_list {
  contour_list* next;
  contour_coord* coords;  // num_pts points
  uint8_t new_level;      // 1 on the first piece of its level in chain order
  char label[15];         // the level, "%8.3g", on that piece; else empty
  int32_t num_pts;
};

// The contours of a grid of ny rows of nx values: row r holds the values at
// y = y0 + r * dy, column c lies at x = x0 + c * dx. n levels (n >= 1).
// Returns the chain, owned by the caller (free_contours), or null when no
// contour was found. A grid of fewer than 2 rows or columns, n below 1 or a
// failed allocation give null with the reason in *error (when given);
// otherwise *error is emptied. A grid whose values are all equal has no contours.
contour_list* contour_lines(const float* const* rows, int32_t nx, int32_t ny, float x0, float y0, float dx, float dy,
                            int32_t n, std::string* error = nullptr);

// Frees every piece of a chain and its points; null does nothing.
void free_contours(contour_list* list);

// The number of pieces of a chain and their total number of points.
int32_t contour_piece_count(const contour_list* list);
int64_t contour_point_count(const contour_list* list);
