/*
 * Checks the matrix allocators, the LU routines, the inverse and the products against small
 * systems with known results. Two index conventions meet here: plain matrices are 0-based, while
 * the LU routines use rows, columns, index and right-hand sides from 1 on, so to_lu copies with a
 * shift. Back substitution needs the factors and the index array that LU_decomposition has filled,
 * and refinement needs the 0-based original as well. RecordingBridge catches the error texts where
 * a refusal is expected.
 */
#include "numlib/matrix_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "recording_bridge.h"

namespace {

using Rows = std::vector<std::vector<double>>;

// One free releases row pointers and values together because malloc2d returns a single block.
// Copying is deleted since two owners would free that block twice; a null m is harmless to free.
struct Block {  // owns a malloc2d matrix
  double** m = nullptr;
  explicit Block(double** p) : m(p) {}
  ~Block() { std::free(m); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
};

double** to_matrix(const Rows& r) {
  int n = static_cast<int>(r.size());
  // The first row sets the width, so the other rows must be at least as long.
  int c = n ? static_cast<int>(r[0].size()) : 0;
  double** m = malloc2d(static_cast<int16_t>(n), static_cast<int16_t>(c));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < c; ++j) m[i][j] = r[i][j];
  return m;
}

// 1-based (n+1) x (n+1) copy for the LU routines.
double** to_lu(const Rows& r) {
  int n = static_cast<int>(r.size());
  double** m = malloc2d(static_cast<int16_t>(n + 1), static_cast<int16_t>(n + 1));
  // r[0][0] lands in m[1][1]; row 0 and column 0 are only set to 0.0.
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) m[i][j] = (i && j) ? r[i - 1][j - 1] : 0.0;
  return m;
}

Rows hilbert(int n) {
  Rows h(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) h[i][j] = 1.0 / (i + j + 1);
  return h;
}

struct SystemCase {
  const char* name;
  Rows a;
  double tol;  // accepted relative error of the solution and of A A^-1 - I
};

// The tolerance has to grow with the condition number, as the relative error can reach roughly
// cond times 2.2e-16: 1.5e7 gives 3.3e-9, below 1e-8, and 1.6e13 gives 3.5e-3, below 1e-2.
std::vector<SystemCase> system_cases() {
  return {
      {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1e-15},
      {"diagonal", {{2, 0, 0}, {0, -4, 0}, {0, 0, 0.5}}, 1e-15},
      {"zero leading pivot", {{0, 1}, {1, 0}}, 1e-15},
      {"general 4x4", {{4, -2, 1, 3}, {3, 6, -4, 2}, {2, 1, 8, -5}, {1, -3, 2, 7}}, 1e-13},
      {"rows of very different scale", {{1e-12, 2e-12}, {3e12, 1e12}}, 1e-13},
      {"hilbert 6 (cond 1.5e7)", hilbert(6), 1e-8},
      {"hilbert 10 (cond 1.6e13)", hilbert(10), 1e-2},
  };
}

}  // namespace

TEST(MatrixHelpers, OneBlockDoubleMatrixIsAlignedAndWholeRowsAreWritable) {
  // The row counts are odd: with 4-byte pointers, tables of 1, 3 or 7 entries take 4, 12 or 28
  // bytes and do not end on an 8-byte boundary by themselves.
  for (int16_t rows : {1, 3, 7}) {
    double** m = malloc2d(rows, 5);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < rows; ++i) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(m[i]) % alignof(double), 0u);
      if (i) {
        EXPECT_EQ(m[i] - m[i - 1], 5);
      }
      for (int j = 0; j < 5; ++j) m[i][j] = i * 10 + j;  // sanitizer build catches an overflow
    }
    EXPECT_EQ(m[rows - 1][4], (rows - 1) * 10 + 4);
    std::free(m);
  }
  double** one = malloc2d(1, 1);
  one[0][0] = 2.5;
  EXPECT_EQ(one[0][0], 2.5);
  std::free(one);
}

TEST(MatrixHelpers, FourByteLayoutsTakeRowLengthFirstOrRowsFirst) {
  float** f = malloc2d_float(5, 3);  // 3 rows of 5
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 5; ++j) f[i][j] = static_cast<float>(i * 5 + j);
  EXPECT_EQ(f[1] - f[0], 5);
  EXPECT_EQ(f[2][4], 14.0f);
  std::free(f);
  int32_t** l = malloc2d_long(2, 4);  // 4 rows of 2
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) l[i][j] = i * 2 + j;
  EXPECT_EQ(l[3][1], 7);
  std::free(l);

  float** rf = malloc2d_rows_float(4, 6);
  int32_t** rl = malloc2d_rows_long(3, 2);
  ASSERT_NE(rf, nullptr);
  ASSERT_NE(rl, nullptr);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 6; ++j) rf[i][j] = 1.0f;
  rl[2][1] = -5;
  EXPECT_EQ(rl[2][1], -5);
  // These two matrices are released through free2d_rows, which needs the row count given at
  // allocation, unlike the single free used for the one-block layouts above.
  free2d_rows(rf, 4);
  free2d_rows(rl, 3);
}

TEST(MatrixHelpers, ImpossibleSizesFailWithTheMessage) {
  RecordingBridge rec;
  EXPECT_EQ(malloc2d(-1, 3), nullptr);
  EXPECT_EQ(malloc2d_float(3, -2), nullptr);
  EXPECT_EQ(malloc2d_rows_long(-4, 1), nullptr);
  // This request fails on size alone, about 1.8e19 bytes, while the other three have a negative
  // argument.
  EXPECT_EQ(malloc2d_long(INT32_MAX, INT32_MAX), nullptr);
  EXPECT_EQ(rec.texts(MessageKind::Error).size(), 4u);
  EXPECT_EQ(rec.texts(MessageKind::Error)[0], "malloc2d failed !\n");
}

TEST(MatrixHelpers, DecompositionRefusesAZeroRowAndLeavesTheMatrix) {
  RecordingBridge rec;
  Rows a = {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}};
  Block lu(to_lu(a));
  // The -7 entries are markers: index[1] must still hold one after the refusal.
  int32_t index[4] = {-7, -7, -7, -7};
  double d = 0;
  EXPECT_EQ(LU_decomposition(lu.m, 3, index, &d), -2);
  EXPECT_EQ(rec.errors(), "LU decomposition: singular matrix\n");
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(lu.m[i + 1][j + 1], a[i][j]);
  EXPECT_EQ(index[1], -7);
}

TEST(MatrixHelpers, DecompositionPivotRulesAndSign) {
  double d = 0;
  int32_t index[3] = {0, 0, 0};
  {  // (1,2),(1,2): the second pivot is exactly 0 and becomes 1e-20
    Block lu(to_lu({{1, 2}, {1, 2}}));
    // Elimination leaves 2 - 1 * 2 = 0 as the last pivot. The status is still 0, so a caller
    // cannot rely on it to learn that a matrix is singular.
    EXPECT_EQ(LU_decomposition(lu.m, 2, index, &d), 0);
    EXPECT_EQ(lu.m[2][2], 1e-20);
  }
  {  // equal scaled candidates: the lower row wins, one exchange makes d = -1
    // After the exchange the rows are (1,1),(1,0), which leaves the diagonal 1 and 0 - 1 * 1 = -1;
    // the sign d = -1 turns their product back into the determinant 1.
    Block lu(to_lu({{1, 0}, {1, 1}}));
    EXPECT_EQ(LU_decomposition(lu.m, 2, index, &d), 0);
    EXPECT_EQ(index[1], 2);
    EXPECT_EQ(d, -1.0);
    // determinant = d * product of the diagonal = 1
    EXPECT_DOUBLE_EQ(d * lu.m[1][1] * lu.m[2][2], 1.0);
  }
  d = 0;
  // Order 0 accepts null pointers, and d becomes 1, the sign for no exchanges.
  EXPECT_EQ(LU_decomposition(nullptr, 0, nullptr, &d), 0);
  EXPECT_EQ(d, 1.0);
}

TEST(MatrixHelpers, SolveAndInverseReproduceTheSystem) {
  for (const SystemCase& c : system_cases()) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.a.size());
    std::vector<double> x_true(n + 1), b(n + 1);
    // Gives 1.25, 0.5, 1.75, 0, 2.25 and so on: multiples of 0.25, which double holds exactly.
    for (int i = 1; i <= n; ++i) x_true[i] = 1.0 + 0.25 * i * (i % 2 ? 1 : -1);
    for (int i = 1; i <= n; ++i) {
      long double s = 0;
      // Summing in long double keeps the rounding error of b small where that type is wider than
      // double, so the checks measure the solver and not the test data.
      for (int j = 1; j <= n; ++j) s += static_cast<long double>(c.a[i - 1][j - 1]) * x_true[j];
      b[i] = static_cast<double>(s);
    }
    // The decomposition overwrites lu with its factors, so a0 keeps the original for
    // lu_solve_refined and inverse_matrix.
    Block a0(to_matrix(c.a));
    Block lu(to_lu(c.a));
    std::vector<int32_t> index(n + 1);
    double d = 0;
    ASSERT_EQ(LU_decomposition(lu.m, n, index.data(), &d), 0);

    // Back substitution replaces its argument by the solution; b must survive for the refined
    // solve.
    std::vector<double> x = b;
    EXPECT_EQ(LU_backsubstitution(lu.m, index.data(), n, x.data()), 0);
    std::vector<double> xr(n + 1);
    EXPECT_EQ(lu_solve_refined(a0.m, lu.m, n, index.data(), b.data(), xr.data()), 1);
    for (int i = 1; i <= n; ++i) {
      EXPECT_NEAR(x[i], x_true[i], c.tol * n);
      EXPECT_NEAR(xr[i], x_true[i], c.tol * n);
    }

    Block inv(inverse_matrix(a0.m, static_cast<int16_t>(n)));
    ASSERT_NE(inv.m, nullptr);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        long double s = 0;
        for (int k = 0; k < n; ++k) s += static_cast<long double>(c.a[i][k]) * inv.m[k][j];
        EXPECT_NEAR(static_cast<double>(s), i == j ? 1.0 : 0.0, c.tol) << i << "," << j;
      }
  }
}

TEST(MatrixHelpers, RefinementReducesTheErrorOfAnIllConditionedSystem) {
  // Hilbert 10 scaled by lcm(1..19) = 232792560 has integer entries, and with
  // x = 1 the right-hand side is exact in double.
  const int n = 10;
  Rows a = hilbert(n);
  for (auto& r : a)
    for (double& v : r) v = std::round(v * 232792560.0);
  std::vector<double> b(n + 1, 0.0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) b[i] += a[i - 1][j - 1];
  Block a0(to_matrix(a));
  Block lu(to_lu(a));
  std::vector<int32_t> index(n + 1);
  double d = 0;
  ASSERT_EQ(LU_decomposition(lu.m, n, index.data(), &d), 0);
  std::vector<double> x = b, xr(n + 1);
  LU_backsubstitution(lu.m, index.data(), n, x.data());
  lu_solve_refined(a0.m, lu.m, n, index.data(), b.data(), xr.data());
  double err = 0, err_refined = 0;
  for (int i = 1; i <= n; ++i) {
    err = std::fmax(err, std::fabs(x[i] - 1.0));
    err_refined = std::fmax(err_refined, std::fabs(xr[i] - 1.0));
  }
  // With a plain error of exactly 0 the strict comparison below could not hold.
  EXPECT_GT(err, 0.0);
  EXPECT_LT(err_refined, err);
}

TEST(MatrixHelpers, SingularMatricesHaveNoInverse) {
  const Rows singular[] = {
      {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}},  // zero row
      {{1, 2}, {1, 2}},                   // equal rows
      {{1, 2}, {3, 6}},                   // proportional rows
      {{1, 2, 3}, {4, 5, 6}, {5, 7, 9}},  // third row = first + second
  };
  for (const Rows& a : singular) {
    RecordingBridge rec;
    Block m(to_matrix(a));
    // LU_decomposition reports a zero row by itself, but equal rows pass it with a 1e-20 pivot, so
    // the inverse must detect those by another test.
    EXPECT_EQ(inverse_matrix(m.m, static_cast<int16_t>(a.size())), nullptr);
    EXPECT_FALSE(rec.errors().empty());
  }
}

TEST(MatrixHelpers, ZeroRightHandSideGivesZeroSolution) {
  Block lu(to_lu({{2, 1}, {1, 3}}));
  int32_t index[3];
  double d;
  ASSERT_EQ(LU_decomposition(lu.m, 2, index, &d), 0);
  double b[3] = {0, 0, 0};
  LU_backsubstitution(lu.m, index, 2, b);
  EXPECT_EQ(b[1], 0.0);
  EXPECT_EQ(b[2], 0.0);
}

TEST(MatrixHelpers, FactorCopyHandsOutAFactorisationOrNothing) {
  Block a(to_matrix({{0, 2}, {3, 1}}));
  double** lu = nullptr;
  int32_t* index = nullptr;
  // Success is 1 here, whereas LU_decomposition returns 0. The caller receives two separate blocks
  // and frees both.
  ASSERT_EQ(lu_factor_copy(a.m, 2, &lu, &index), 1);
  double x[3] = {0, 4, 7};  // 2 y = 4, 3 x + y = 7 -> x = 5/3, y = 2
  LU_backsubstitution(lu, index, 2, x);
  EXPECT_NEAR(x[1], 5.0 / 3.0, 1e-15);
  EXPECT_NEAR(x[2], 2.0, 1e-15);
  EXPECT_EQ(a.m[0][0], 0.0);  // the input is unchanged
  std::free(lu);
  std::free(index);

  RecordingBridge rec;
  Block z(to_matrix({{0, 0}, {3, 1}}));
  // lu and index still hold the freed addresses at this call, so the null checks show that a
  // failure overwrites them.
  EXPECT_EQ(lu_factor_copy(z.m, 2, &lu, &index), 0);
  EXPECT_EQ(lu, nullptr);
  EXPECT_EQ(index, nullptr);
}

TEST(MatrixHelpers, InverseOfDiagonalIsTheReciprocals) {
  Block a(to_matrix({{2, 0, 0}, {0, 4, 0}, {0, 0, -8}}));
  Block inv(inverse_matrix(a.m, 3));
  ASSERT_NE(inv.m, nullptr);
  // Reciprocals of powers of two are exact in binary, which allows comparison without a tolerance.
  EXPECT_EQ(inv.m[0][0], 0.5);
  EXPECT_EQ(inv.m[1][1], 0.25);
  EXPECT_EQ(inv.m[2][2], -0.125);
  EXPECT_EQ(inv.m[0][1], 0.0);
}

TEST(MatrixHelpers, Products) {
  Block A(to_matrix({{1, 2, 3}, {4, 5, 6}}));
  Block B(to_matrix({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));
  // B is the identity with a column of ones appended, so P repeats A and adds its row sums, 1 + 2
  // + 3 = 6 and 4 + 5 + 6 = 15.
  Block P(matrix_product(A.m, 2, 3, B.m, 3, 4));
  ASSERT_NE(P.m, nullptr);
  const double expect[2][4] = {{1, 2, 3, 6}, {4, 5, 6, 15}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(P.m[i][j], expect[i][j]);
  {
    RecordingBridge rec;
    // Three columns against two rows do not fit.
    EXPECT_EQ(matrix_product(A.m, 2, 3, A.m, 2, 3), nullptr);
    EXPECT_EQ(rec.errors(), "\nMatrizen nicht multiplizierbarn!\n");
  }
  double x[3] = {1, -1, 2}, y[2] = {0, 0};
  // The return value is the number of rows computed. The first result is 1 - 2 + 6 = 5, the second
  // 4 - 5 + 12 = 11.
  EXPECT_EQ(matrix_vector_product(A.m, 2, 3, x, y), 2);
  EXPECT_EQ(y[0], 5.0);
  EXPECT_EQ(y[1], 11.0);
  EXPECT_EQ(matrix_vector_product(A.m, 0, 3, x, y), 0);
}

// Singularity does not depend on the units of the matrix: a singular matrix
// with small entries has no inverse (its exactly zero pivot, replaced by
// 1e-20, is not small against entries of 1e-6), and a regular one keeps its
// inverse at every scale.
TEST(MatrixHelpers, InverseIsIndependentOfTheMatrixScale) {
  const Rows singular[] = {{{1, 2}, {1, 2}}, {{1, 2, 3}, {4, 5, 6}, {5, 7, 9}}};
  for (double scale : {1e-12, 1e-6, 1.0, 1e8}) {
    SCOPED_TRACE(scale);
    for (const Rows& a : singular) {
      Rows s = a;
      for (auto& row : s)
        for (auto& e : row) e *= scale;
      RecordingBridge rec;
      Block m(to_matrix(s));
      EXPECT_EQ(inverse_matrix(m.m, static_cast<int16_t>(s.size())), nullptr);
      EXPECT_FALSE(rec.errors().empty());
    }
    // (2 1; 1 3)^-1 = (3 -1; -1 2) / 5
    Block m(to_matrix({{2 * scale, scale}, {scale, 3 * scale}}));
    Block inv(inverse_matrix(m.m, 2));
    ASSERT_NE(inv.m, nullptr);
    const double expect[2][2] = {{0.6, -0.2}, {-0.2, 0.4}};
    // The inverse carries a factor 1 / scale; multiplying it away lets one table serve all four
    // scales.
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) EXPECT_NEAR(inv.m[i][j] * scale, expect[i][j], 1e-15);
  }
}

// A row of subnormal numbers: the inverse (2 r)^-1 (1 -r; 1 r) of
// (r r; -1 1) with r = 5e-309 is still representable.
TEST(MatrixHelpers, InverseWithASubnormalRow) {
  // The determinant is 2 r, and 1 / (2 r) = 1e308 still fits in a double, but 1 / r = 2e308 would
  // overflow. An inverse that forms 1 / r on the way therefore fails here.
  const double r = 5e-309;
  Block m(to_matrix({{r, r}, {-1, 1}}));
  Block inv(inverse_matrix(m.m, 2));
  ASSERT_NE(inv.m, nullptr);
  const double expect[2][2] = {{1.0 / (2 * r), -0.5}, {1.0 / (2 * r), 0.5}};
  // The entries range from 0.5 to 1e308, so the ratio is checked; one absolute tolerance could not
  // suit both.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(inv.m[i][j] / expect[i][j], 1.0, 1e-15) << i << " " << j;
}
