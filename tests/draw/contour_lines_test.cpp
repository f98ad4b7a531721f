// Contour lines: hand-traced small grids, the levels, pieces of long
// contours, closed contours around peaks, refused grids, and a property test
// that every point lies on its level of the triangle mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "draw/contour_lines.h"

namespace {

// A grid of ny rows of nx values, value(c, r) at column c of row r.
struct Grid {
  int32_t nx, ny;
  std::vector<std::vector<float>> cells;
  std::vector<const float*> rows;
  template <typename F>
  Grid(int32_t x, int32_t y, F value) : nx(x), ny(y), cells(static_cast<size_t>(y)) {
    for (int32_t r = 0; r < ny; ++r) {
      for (int32_t c = 0; c < nx; ++c) cells[r].push_back(static_cast<float>(value(c, r)));
      cells[r].push_back(0.0f);
      rows.push_back(cells[r].data());
    }
  }
  contour_list* Contours(int32_t n, std::string* error = nullptr, float x0 = 0, float y0 = 0, float dx = 1,
                         float dy = 1) const {
    return contour_lines(rows.data(), nx, ny, x0, y0, dx, dy, n, error);
  }
};

// Frees the chain at the end of a test.
struct Chain {
  contour_list* head;
  ~Chain() { free_contours(head); }
  std::vector<const contour_list*> Pieces() const {
    std::vector<const contour_list*> out;
    for (const contour_list* p = head; p; p = p->next) out.push_back(p);
    return out;
  }
};

constexpr double kShift = 0.00030106;

TEST(ContourLines, TwoByTwoGridGivesOneOpenContourAcrossTheRaisedCorner) {
  const Grid g(2, 2, [](int c, int r) { return c == 1 && r == 1 ? 1.0 : 0.0; });
  std::string error = "x";
  Chain ch{g.Contours(1, &error)};
  EXPECT_EQ(error, "");
  auto pieces = ch.Pieces();
  ASSERT_EQ(pieces.size(), 1u);
  const contour_list& p = *pieces[0];
  ASSERT_EQ(p.num_pts, 2);
  EXPECT_EQ(p.new_level, 1);
  EXPECT_STREQ(p.label, "     0.5");
  // Traced at 0.5 + (1 / 2) * 0.00030106: first across the top row edge,
  // then down the right column.
  const float t = static_cast<float>(0.5 + 0.5 * kShift);
  EXPECT_FLOAT_EQ(p.coords[0].x, t);
  EXPECT_FLOAT_EQ(p.coords[0].y, 1.0f);
  EXPECT_FLOAT_EQ(p.coords[1].x, 1.0f);
  EXPECT_FLOAT_EQ(p.coords[1].y, t);
  EXPECT_FLOAT_EQ(p.coords[0].z, 0.5f);
  EXPECT_FLOAT_EQ(p.coords[1].z, 0.5f);
}

TEST(ContourLines, LevelsAreTheMiddlesOfEqualBandsLastLevelFirst) {
  const Grid g(11, 3, [](int c, int) { return c; });  // 0 .. 10 along x
  Chain ch{g.Contours(5)};
  std::vector<float> levels;
  std::vector<std::string> labels;
  for (const contour_list* p : ch.Pieces()) {
    if (p->new_level) {
      levels.push_back(p->coords[0].z);
      labels.emplace_back(p->label);
    } else {
      EXPECT_STREQ(p->label, "");
    }
  }
  EXPECT_EQ(levels, (std::vector<float>{9, 7, 5, 3, 1}));
  EXPECT_EQ(labels, (std::vector<std::string>{"       9", "       7", "       5", "       3", "       1"}));
  // Each level is one straight contour at x = level (+ its tiny shift).
  for (const contour_list* p : ch.Pieces())
    for (int i = 0; i < p->num_pts; ++i) EXPECT_NEAR(p->coords[i].x, p->coords[i].z, 1e-3);
}

TEST(ContourLines, ALongContourIsCutIntoPiecesOf99SharingTheirEnds) {
  // Two rows: the upper all 1, the lower 0 except its last value. The level
  // 0.5 crosses 125 vertical edges, 124 diagonals and the last lower edge.
  const Grid g(126, 2, [](int c, int r) { return r == 1 || c == 125 ? 1.0 : 0.0; });
  Chain ch{g.Contours(1)};
  auto pieces = ch.Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  // The chain holds the last piece first.
  EXPECT_EQ(pieces[2]->num_pts, 99);
  EXPECT_EQ(pieces[1]->num_pts, 99);
  EXPECT_EQ(pieces[0]->num_pts, 54);
  EXPECT_EQ(contour_point_count(ch.head) - 2, 250);
  for (int k : {2, 1}) {
    const contour_coord& end = pieces[k]->coords[pieces[k]->num_pts - 1];
    const contour_coord& start = pieces[k - 1]->coords[0];
    EXPECT_EQ(end.x, start.x);
    EXPECT_EQ(end.y, start.y);
  }
  EXPECT_EQ(pieces[0]->new_level, 1);
  EXPECT_EQ(pieces[1]->new_level, 0);
  EXPECT_EQ(pieces[2]->new_level, 0);
}

TEST(ContourLines, EverySeparatedPeakGetsItsClosedContour) {
  // One peak: six crossed edges around it, closed on the start point.
  const Grid one(3, 3, [](int c, int r) { return c == 1 && r == 1 ? 1.0 : 0.0; });
  Chain a{one.Contours(1)};
  ASSERT_EQ(a.Pieces().size(), 1u);
  const contour_list& p = *a.head;
  ASSERT_EQ(p.num_pts, 7);
  EXPECT_EQ(p.coords[0].x, p.coords[6].x);
  EXPECT_EQ(p.coords[0].y, p.coords[6].y);
  // Seven peaks in a row, each two columns from the next.
  const Grid seven(17, 5, [](int c, int r) { return r == 2 && c % 2 == 0 && c >= 2 && c <= 14 ? 1.0 : 0.0; });
  Chain b{seven.Contours(1)};
  auto pieces = b.Pieces();
  ASSERT_EQ(pieces.size(), 7u);
  std::vector<int> centres;
  for (const contour_list* q : pieces) {
    EXPECT_EQ(q->num_pts, 7);
    EXPECT_EQ(q->coords[0].x, q->coords[q->num_pts - 1].x);
    double sx = 0;
    for (int i = 0; i + 1 < q->num_pts; ++i) sx += q->coords[i].x;
    centres.push_back(static_cast<int>(std::lround(sx / (q->num_pts - 1))));
  }
  std::sort(centres.begin(), centres.end());
  EXPECT_EQ(centres, (std::vector<int>{2, 4, 6, 8, 10, 12, 14}));
}

TEST(ContourLines, SmallGridsAndNoLevelsAreRefusedFlatGridsHaveNone) {
  const struct {
    int32_t nx, ny, n;
    bool refused;
  } cases[] = {{1, 5, 3, true}, {5, 1, 3, true}, {0, 0, 3, true}, {3, 3, 0, true}, {3, 3, -2, true}};
  for (const auto& c : cases) {
    const Grid g(std::max(c.nx, 1), std::max(c.ny, 1), [](int x, int y) { return x + y; });
    std::string error;
    contour_list* l = contour_lines(g.rows.data(), c.nx, c.ny, 0, 0, 1, 1, c.n, &error);
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(error.empty(), !c.refused) << c.nx << " " << c.ny << " " << c.n;
  }
  const Grid flat(4, 4, [](int, int) { return 2.5; });
  std::string error = "x";
  EXPECT_EQ(flat.Contours(10, &error), nullptr);
  EXPECT_EQ(error, "");
  free_contours(nullptr);
}

// The value of the triangle mesh at a point: each cell is split by the
// diagonal from its upper-left to its lower-right corner.
double mesh_value(const Grid& g, double x, double y, double x0, double y0, double dx, double dy) {
  const double fu = (x - x0) / dx, fv = (y - y0) / dy;
  const int c = std::clamp(static_cast<int>(std::floor(fu)), 0, g.nx - 2);
  const int r = std::clamp(static_cast<int>(std::floor(fv)), 0, g.ny - 2);
  const double u = fu - c, v = fv - r;
  const double z00 = g.cells[r][c], z10 = g.cells[r][c + 1], z01 = g.cells[r + 1][c], z11 = g.cells[r + 1][c + 1];
  if (u + v >= 1) return z11 + (1 - u) * (z01 - z11) + (1 - v) * (z10 - z11);
  return z00 + u * (z10 - z00) + v * (z01 - z00);
}

TEST(ContourLines, EveryPointLiesOnItsLevelOfTheMesh) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> noise(-0.3, 0.3);
  for (int round = 0; round < 4; ++round) {
    const int nx = 20 + 9 * round, ny = 15 + 7 * round;
    const Grid g(nx, ny, [&](int c, int r) { return std::sin(c * 0.4) * std::cos(r * 0.3) + noise(rng); });
    const float x0 = -3.5f, y0 = 2.0f, dx = 0.25f, dy = 0.5f;
    const int n = 3 + 4 * round;
    Chain ch{g.Contours(n, nullptr, x0, y0, dx, dy)};
    double lo = 1e9, hi = -1e9;
    for (const auto& row : g.cells)
      for (int c = 0; c < nx; ++c) lo = std::min<double>(lo, row[c]), hi = std::max<double>(hi, row[c]);
    const double shift = (hi - lo) / (n + 1) * kShift;
    int64_t points = 0;
    std::vector<bool> seen(static_cast<size_t>(n));
    for (const contour_list* p : ch.Pieces()) {
      const double level = p->coords[0].z;
      const double k = (level - lo) / ((hi - lo) / n) - 0.5;
      ASSERT_NEAR(k, std::round(k), 1e-4);
      seen[static_cast<size_t>(std::lround(k))] = true;
      for (int i = 0; i < p->num_pts; ++i, ++points) {
        const double f = mesh_value(g, p->coords[i].x, p->coords[i].y, x0, y0, dx, dy);
        ASSERT_NEAR(f, level + shift, 2e-5 * (hi - lo) + 1e-5) << "level " << level << " point " << i;
      }
    }
    EXPECT_GT(points, 100);
    for (int k = 0; k < n; ++k) EXPECT_TRUE(seen[static_cast<size_t>(k)]) << k;
  }
}

}  // namespace

namespace {

TEST(ContourLines, UndefinedCellsAreGapsTheLinesEndAt) {
  // v = c on 11 x 11 values, one level (5): the line x = 5 up the grid. An
  // undefined value at (5, 5) takes no part in the levels and cuts the
  // line where the triangles at it lie (y between 4 and 6).
  const Grid g(11, 11, [](int32_t c, int32_t r) { return c == 5 && r == 5 ? 3.40282347e38 : double(c); });
  const Chain chain{g.Contours(1)};
  const auto pieces = chain.Pieces();
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_STREQ(pieces.front()->label, "       5");
  double below = 10, above = 0;
  for (const contour_list* p : pieces)
    for (int32_t k = 0; k < p->num_pts; ++k) {
      const contour_coord& q = p->coords[k];
      EXPECT_NEAR(q.x, 5, 0.01);
      EXPECT_EQ(q.z, 5.0f);
      EXPECT_FALSE(q.y > 4.01 && q.y < 5.99) << q.y;
      below = std::min<double>(below, q.y);
      above = std::max<double>(above, q.y);
    }
  // Both ends of the grid are reached: the gap does not drop the line.
  EXPECT_EQ(below, 0);
  EXPECT_EQ(above, 10);
}

}  // namespace
