// The contour signal of a grid: points on the closed-form level sets, the
// line and level tables, the grid's origins in the coordinates, the ranges
// of a grid without lines, and the line limit of a signal.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "draw/grid_contour_signal.h"
#include "signal/listed_signal.h"

namespace {

// A grid of nx x ny values f(x, y) with column c at x0 + c dx, row r at y0 + r dy.
template <class F>
std::unique_ptr<CTovSignal> grid_of(int32_t nx, int32_t ny, float x0, float dx, double y0, double dy, F f) {
  auto s = std::make_unique<CTovSignal>();
  float** rows = s->Grid.Alloc(nx, ny);
  for (int32_t r = 0; r < ny; ++r)
    for (int32_t c = 0; c < nx; ++c) rows[r][c] = static_cast<float>(f(x0 + c * dx, y0 + r * dy));
  s->Grid.yshift = y0;
  s->Grid.yscale = dy;
  s->Type = kSigGrid;
  s->Shift = x0;
  s->Scale = dx;
  s->SetTitle("bowl", 0);
  return s;
}

TEST(GridContourSignal, PointsOfAParaboloidLieOnItsCircles) {
  // z = x^2 + y^2 on [-1, 1]^2 in steps of h = 0.05: 10 levels over 0..2 are
  // 0.1, 0.3, .., 1.9. Linear interpolation along an edge of the mesh (length
  // h, or h sqrt 2 on a diagonal) misses the quadratic by at most h^2 / 2.
  const double h = 0.05;
  auto g = grid_of(41, 41, -1.0f, static_cast<float>(h), -1.0, h, [](double x, double y) { return x * x + y * y; });
  std::string error = "x";
  auto s = make_contour_signal(*g, 10, &error);
  ASSERT_TRUE(s);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(s->Type, kSigContour);
  EXPECT_EQ(s->Dim, 3);
  EXPECT_EQ(s->Shift, 0.0f);
  EXPECT_EQ(s->GetTitle(), "bowl");
  ASSERT_GT(s->ContourCount, 0);
  const float *x = s->GetData(1), *y = s->GetData(2), *z = s->GetData(3);
  const int32_t n = s->GetChannel(1)->Size;
  EXPECT_EQ(s->ContourStart[0], 0);
  EXPECT_EQ(s->ContourStart[s->ContourCount], n);
  EXPECT_EQ(s->ContourCode[0], 1);
  std::set<float> levels, marked;
  for (int32_t l = 0; l < s->ContourCount; ++l) {
    const int32_t a = s->ContourStart[l], b = s->ContourStart[l + 1];
    ASSERT_LT(a, b) << l;
    ASSERT_GE(b - a, 2) << l;
    if (s->ContourCode[l]) {
      EXPECT_TRUE(marked.insert(z[a]).second) << "one mark per level";
    }
    for (int32_t j = a; j < b; ++j) {
      ASSERT_EQ(z[j], z[a]) << "one level per line";
      EXPECT_NEAR(x[j] * x[j] + y[j] * y[j], z[j], h * h / 2 + 1e-4) << l << " " << j;
      EXPECT_LE(std::fabs(x[j]), 1.0f);
      EXPECT_LE(std::fabs(y[j]), 1.0f);
    }
    levels.insert(z[a]);
  }
  ASSERT_EQ(levels.size(), 10u);
  int k = 0;
  for (float v : levels) EXPECT_NEAR(v, 0.1 + 0.2 * k++, 1e-6);
  EXPECT_EQ(marked, levels);
}

TEST(GridContourSignal, CoordinatesIncludeTheGridsOrigins) {
  // One cell 0, 0 / 0, 1 (the 1 at column 1 of row 1): the level 0.5 crosses
  // the two edges at that corner half way.
  auto g = grid_of(2, 2, 10.0f, 0.5f, 5.0, 2.0, [](double x, double y) { return x > 10.2 && y > 6 ? 1.0 : 0.0; });
  auto s = make_contour_signal(*g, 1);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->ContourCount, 1);
  ASSERT_EQ(s->GetChannel(1)->Size, 2);
  std::set<std::pair<double, double>> got;
  for (int j = 0; j < 2; ++j) {
    got.insert({std::round(s->GetData(1)[j] * 1000) / 1000, std::round(s->GetData(2)[j] * 1000) / 1000});
    EXPECT_FLOAT_EQ(s->GetData(3)[j], 0.5f);
  }
  EXPECT_EQ(got, (std::set<std::pair<double, double>>{{10.25, 7.0}, {10.5, 6.0}}));
}

TEST(GridContourSignal, AGridWithoutLinesSpansItsRanges) {
  const struct {
    const char* name;
    int32_t nx, ny;
    float x0, dx;
    double y0, dy;
    float value;
    double xlo, xhi, ylo, yhi;
  } cases[] = {
      {"constant", 3, 2, 1.0f, 2.0f, -1.0, 3.0, 4.0f, 1, 5, -1, 2},
      {"one row", 3, 1, 0.0f, 1.0f, 2.0, 1.0, 7.0f, 0, 2, 2, 2},
      {"one column", 1, 4, -3.0f, 1.0f, 0.0, 0.5, 1.0f, -3, -3, 0, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = grid_of(c.nx, c.ny, c.x0, c.dx, c.y0, c.dy, [&](double, double) { return c.value; });
    auto s = make_contour_signal(*g, 10);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Type, kSigContour);
    EXPECT_EQ(s->ContourCount, 0);
    ASSERT_TRUE(s->ContourStart && s->ContourCode);
    EXPECT_EQ(s->ContourStart[0], 0);
    EXPECT_EQ(s->ContourCode[0], 1);
    ASSERT_EQ(s->GetChannel(1)->Size, 2);
    const double want[3][2] = {{c.xlo, c.xhi}, {c.ylo, c.yhi}, {c.value, c.value}};
    for (int16_t k = 0; k < 3; ++k)
      for (int j = 0; j < 2; ++j) EXPECT_FLOAT_EQ(s->GetData(static_cast<int16_t>(k + 1))[j], want[k][j]) << k << j;
  }
}

TEST(GridContourSignal, RefusesWhatIsNoGrid) {
  CTovSignal plain;
  float* d = new float[4]{1, 2, 3, 4};
  plain.SetData(d, 2);
  CTovSignal empty;
  empty.Type = kSigGrid;
  for (const CTovSignal* s : {&plain, &empty}) {
    std::string error;
    EXPECT_FALSE(make_contour_signal(*s, 10, &error));
    EXPECT_EQ(error, "Contour lines need a grid with values.");
  }
}

TEST(GridContourSignal, KeepsTheLinesASignalCanHold) {
  // Single-point peaks at every odd row and column of a 200 x 200 grid: with
  // 4 levels some 39000 lines, more than the 32767 a contour signal holds.
  auto g = grid_of(200, 200, 0.0f, 1.0f, 0.0, 1.0,
                   [](double x, double y) { return (int(x) % 2 == 1 && int(y) % 2 == 1) ? 1.0 : 0.0; });
  auto s = make_contour_signal(*g, 4);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->ContourCount, 32767);
  EXPECT_EQ(s->ContourStart[32767], s->GetChannel(1)->Size);
  for (int32_t l = 0; l < s->ContourCount; ++l) ASSERT_LE(s->ContourStart[l] + 2, s->ContourStart[l + 1]) << l;
}

}  // namespace
