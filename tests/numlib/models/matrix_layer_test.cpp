/*
 * Exercises a small dense matrix layer: one-based column storage, products, and the LU, QR,
 * symmetric eigenvalue and least-squares routines. Test matrices are written as nested row lists,
 * converted by the helpers, and kept, because factorisations overwrite their argument and the
 * results are then checked against the untouched rows. Status codes separate outcomes: 0 for
 * success, 1 for a singular or rank-deficient matrix, and a further code for shapes that do not
 * fit.
 */
#include "numlib/models/matrix_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numlib/status.h"

using matrix_layer::Fortran_matrix;
using matrix_layer::Vector;

namespace {

using Rows = std::vector<std::vector<double>>;

// Shifts from the zero-based row lists to the one-based element access. The column count is taken
// from the first row, so r must hold at least one row and the other rows must be no shorter than
// the first.
Fortran_matrix<double> make(const Rows& r) {
  Fortran_matrix<double> m(static_cast<int>(r.size()), static_cast<int>(r[0].size()));
  for (int i = 1; i <= m.num_rows(); ++i)
    for (int j = 1; j <= m.num_cols(); ++j) m(i, j) = r[i - 1][j - 1];
  return m;
}

Vector<double> vec(const std::vector<double>& v) {
  Vector<double> out(static_cast<int>(v.size()));
  for (int i = 1; i <= out.size(); ++i) out(i) = v[i - 1];
  return out;
}

}  // namespace

TEST(MatrixLayer, StorageIsOneBasedByColumnsZeroedAndDeepCopied) {
  Fortran_matrix<double> m(2, 3);
  ASSERT_TRUE(m.ok());
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(m(i, j), 0.0);
  m(2, 1) = 5;
  m(1, 3) = 7;
  // With two rows, element (i, j) sits at (j - 1) * 2 + (i - 1): (2, 1) lands at 1 and (1, 3) at
  // 4.
  EXPECT_EQ(m.data()[1], 5.0);  // column 1, row 2
  EXPECT_EQ(m.data()[4], 7.0);  // column 3, row 1
  EXPECT_EQ(m.tnt()(2, 1), 5.0);
  Fortran_matrix<double> c = m;
  c(2, 1) = -1;
  // A copy sharing storage with m would show -1 here.
  EXPECT_EQ(m(2, 1), 5.0);

  Vector<int> v(3);
  v(1) = 4;
  // Square brackets count from 0 and parentheses from 1, so v[0] and v(1) are the same element.
  EXPECT_EQ(v[0], 4);
  EXPECT_EQ(v(3), 0);
}

TEST(MatrixLayer, ImpossibleSizesGiveEmptyObjectsThatOperationsRefuse) {
  Fortran_matrix<double> huge(100000, 100000);  // 10^10 elements: refused, not thrown
  EXPECT_FALSE(huge.ok());
  // A refused size leaves the dimensions at 0 as well, so loops over num_rows() never touch absent
  // storage.
  EXPECT_EQ(huge.num_rows(), 0);
  Fortran_matrix<double> neg(-1, 2);
  EXPECT_FALSE(neg.ok());
  Vector<double> v;
  EXPECT_FALSE(v.resize(-3));
  EXPECT_EQ(v.size(), 0);

  Vector<int> index;
  Vector<double> ev;
  // The empty object left by the refused allocation goes straight into the operations, which must
  // answer with a status instead of touching its elements.
  EXPECT_EQ(matrix_layer::LU_factor(huge, index), status::kInvalid);
  EXPECT_EQ(matrix_layer::Upper_symmetric_eigenvalue_solve(huge, ev), status::kInvalid);
  EXPECT_FALSE(matrix_layer::transpose(huge).ok());
}

TEST(MatrixLayer, TransposeAndProduct) {
  Fortran_matrix<double> a = make({{1, 2, 3}, {4, 5, 6}});
  Fortran_matrix<double> t = matrix_layer::transpose(a);
  ASSERT_EQ(t.num_rows(), 3);
  ASSERT_EQ(t.num_cols(), 2);
  EXPECT_EQ(t(3, 1), 3.0);
  EXPECT_EQ(t(1, 2), 4.0);
  Fortran_matrix<double> g;
  ASSERT_EQ(matrix_layer::multiply(a, t, g), 0);  // A A^T = [[14, 32], [32, 77]]
  EXPECT_EQ(g(1, 1), 14.0);
  EXPECT_EQ(g(1, 2), 32.0);
  EXPECT_EQ(g(2, 2), 77.0);
  // A 2x3 matrix times a 2x3 matrix has inner dimensions 3 and 2, so there is no product.
  EXPECT_EQ(matrix_layer::multiply(a, a, g), status::kInvalid);
}

TEST(MatrixLayer, LuSolvesRegularSystemsAndReportsSingularOnes) {
  const Rows regular[] = {
      {{2, 1}, {1, 3}},
      {{0, 1, 2}, {1, 0, 3}, {4, -3, 8}},  // needs a row exchange at step 1
      {{1e-8, 1}, {1, 1}},                 // tiny leading pivot
  };
  for (const Rows& r : regular) {
    const int n = static_cast<int>(r.size());
    Fortran_matrix<double> a = make(r);
    Vector<double> b(n);
    // The sum relies on the constructor zeroing b. For {{2, 1}, {1, 3}} it gives b = (2 + 2, 1 +
    // 6) = (4, 7), whose solution is (1, 2).
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) b(i) += r[i - 1][j - 1] * j;  // x = (1, 2, ..., n)
    Vector<int> index;
    ASSERT_EQ(matrix_layer::LU_factor(a, index), 0);
    // The solve needs the factors left in a together with the row exchanges in index from the same
    // factorisation. It works in place: b goes in as the right-hand side and comes out as the
    // solution.
    ASSERT_EQ(matrix_layer::LU_solve(a, index, b), 0);
    // Eliminating with the 1e-8 pivot without a row exchange would lose about eight digits, far
    // outside this tolerance.
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(b(i), i, 1e-12);
  }
  const Rows singular[] = {
      {{1, 2}, {2, 4}},
      {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},  // rank 2; the last pivot is rounding noise
      {{0, 0}, {0, 1}},
  };
  for (const Rows& r : singular) {
    Fortran_matrix<double> a = make(r);
    Vector<int> index;
    // Singularity has its own code, apart from kInvalid for a bad shape. A test for a pivot of
    // exactly 0 could miss the second matrix, so detection has to allow for rounding.
    EXPECT_EQ(matrix_layer::LU_factor(a, index), 1);
  }
  Fortran_matrix<double> rect(2, 3);
  Vector<int> index;
  EXPECT_EQ(matrix_layer::LU_factor(rect, index), status::kInvalid);
  Fortran_matrix<double> a = make({{2, 1}, {1, 3}});
  ASSERT_EQ(matrix_layer::LU_factor(a, index), 0);
  Vector<double> wrong(3);
  // Three right-hand values cannot belong to a 2x2 factorisation.
  EXPECT_EQ(matrix_layer::LU_solve(a, index, wrong), status::kInvalid);
}

TEST(MatrixLayer, QrReflectionsRebuildAnOrthogonalFactor) {
  const Rows cases[] = {
      {{4, 1, -2}, {2, 3, 0}, {-1, 5, 6}},
      {{0, 2}, {3, 1}},                    // zero leading element
      {{1, 2}, {3, 4}, {5, 6}, {7, 9}},    // more rows than columns
  };
  for (const Rows& r : cases) {
    const int m = static_cast<int>(r.size()), n = static_cast<int>(r[0].size());
    Fortran_matrix<double> a = make(r);
    Vector<double> c, d;
    ASSERT_EQ(matrix_layer::QR_factor(a, c, d), 0);
    ASSERT_EQ(c.size(), n);
    // Q = H_1 ... H_{n-1}, applied to the identity as documented.
    Fortran_matrix<double> q(m, m);
    for (int i = 1; i <= m; ++i) q(i, i) = 1;
    // Applying the last reflection first builds H_1 H_2 ... from the right. A square matrix has n
    // - 1 reflections, while the 4x2 case has one for both columns, which is why the start is
    // min(m - 1, n).
    for (int k = std::min(m - 1, n); k >= 1; --k) {
      ASSERT_NE(c(k), 0.0);
      for (int j = 1; j <= m; ++j) {
        double s = 0;
        // Column k of a, from row k down, holds the reflection vector v, and H_k = I - v v^T /
        // c(k). A zero c(k) would therefore break the division, hence the assertion above.
        for (int l = k; l <= m; ++l) s += a(l, k) * q(l, j);
        s /= c(k);
        for (int l = k; l <= m; ++l) q(l, j) -= s * a(l, k);
      }
    }
    // Q R reproduces the input, R from D (diagonal) and A (above it).
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) {
        double s = 0;
        // The diagonal of a is taken up by the reflection vectors, so the diagonal of R comes from
        // d. Stopping at k = j uses the fact that R is zero below its diagonal.
        for (int k = 1; k <= j; ++k) s += q(i, k) * (k == j ? d(j) : a(k, j));
        EXPECT_NEAR(s, r[i - 1][j - 1], 1e-12) << i << "," << j;
      }
    // Q^T Q must be the identity. The product test alone would not show this, since a wrong Q and
    // a wrong R could still multiply to the input.
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= m; ++j) {
        double s = 0;
        for (int l = 1; l <= m; ++l) s += q(l, i) * q(l, j);
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13);
      }
  }
}

TEST(MatrixLayer, QrStatusCodes) {
  Vector<double> c, d;
  Fortran_matrix<double> zero_col = make({{0, 1}, {0, 2}});
  // Column 1 has nothing to reflect, which is reported as 1, whereas 2 stands for an empty matrix
  // or one with more columns than rows.
  EXPECT_EQ(matrix_layer::QR_factor(zero_col, c, d), 1);
  Fortran_matrix<double> wide(2, 3);
  EXPECT_EQ(matrix_layer::QR_factor(wide, c, d), 2);
  Fortran_matrix<double> empty;
  EXPECT_EQ(matrix_layer::QR_factor(empty, c, d), 2);
  Fortran_matrix<double> one = make(Rows{{-3}});
  EXPECT_EQ(matrix_layer::QR_factor(one, c, d), 0);
  // A 1x1 matrix needs no reflection: the element stays as it is and is also the diagonal of R,
  // sign included.
  EXPECT_EQ(one(1, 1), -3.0);
  EXPECT_EQ(d(1), -3.0);
  // A zero last column is no failure: it shows as a zero diagonal element.
  Fortran_matrix<double> last = make({{1, 0}, {0, 0}});
  EXPECT_EQ(matrix_layer::QR_factor(last, c, d), 0);
  EXPECT_EQ(d(2), 0.0);
}

TEST(MatrixLayer, SymmetricEigenSolveAscendingWithVectorsInColumns) {
  Fortran_matrix<double> a = make({{2, 1}, {1, 2}});  // eigenvalues 1 and 3
  Vector<double> w;
  ASSERT_EQ(matrix_layer::Upper_symmetric_eigenvalue_solve(a, w), 0);
  EXPECT_NEAR(w(1), 1.0, 1e-14);
  EXPECT_NEAR(w(2), 3.0, 1e-14);
  // An eigenvector is fixed only up to its sign, so the size of one component is tested and then
  // the relation between the two, which holds for either sign.
  EXPECT_NEAR(std::fabs(a(1, 1)), M_SQRT1_2, 1e-14);
  EXPECT_NEAR(a(1, 1), -a(2, 1), 1e-14);  // (1, -1)/sqrt 2 for 1
  EXPECT_NEAR(a(1, 2), a(2, 2), 1e-14);   // (1, 1)/sqrt 2 for 3

  // Only the upper triangle is read: the lower holds rubbish here.
  const Rows s = {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}};
  Fortran_matrix<double> b = make(s);
  b(2, 1) = b(3, 1) = b(3, 2) = 99;
  ASSERT_EQ(matrix_layer::Upper_symmetric_eigenvalue_solve(b, w), 0);
  EXPECT_NEAR(w(1) + w(2) + w(3), 12.0, 1e-12);  // the trace
  for (int c = 1; c <= 3; ++c) {
    if (c > 1) {
      EXPECT_LE(w(c - 1), w(c));
    }
    for (int i = 1; i <= 3; ++i) {
      double av = 0;
      // The product uses s because b now holds the eigenvectors. S v = w v is checked row by row
      // for the vector in column c, which also ties the order of the columns to the order of the
      // values.
      for (int j = 1; j <= 3; ++j) av += s[i - 1][j - 1] * b(j, c);
      EXPECT_NEAR(av, w(c) * b(i, c), 1e-12);
    }
  }
  Fortran_matrix<double> rect(2, 3);
  EXPECT_EQ(matrix_layer::Upper_symmetric_eigenvalue_solve(rect, w), status::kInvalid);
}

TEST(MatrixLayer, LeastSquaresSolve) {
  // y = 1 + 2 t exactly at t = 0..3.
  Fortran_matrix<double> a = make({{1, 0}, {1, 1}, {1, 2}, {1, 3}});
  Vector<double> b = vec(std::vector<double>{1, 3, 5, 7});
  Vector<double> x;
  ASSERT_EQ(matrix_layer::Lapack_LLS_QR_linear_solve(a, b, x), 0);
  ASSERT_EQ(x.size(), 2);
  EXPECT_NEAR(x(1), 1.0, 1e-14);
  EXPECT_NEAR(x(2), 2.0, 1e-14);
  EXPECT_EQ(a(2, 2), 1.0);  // input unchanged
  // The best constant for 1, 2, 3, 6 is their mean.
  Fortran_matrix<double> ones = make(Rows{{1}, {1}, {1}, {1}});
  ASSERT_EQ(matrix_layer::Lapack_LLS_QR_linear_solve(ones, vec(std::vector<double>{1, 2, 3, 6}), x), 0);
  EXPECT_NEAR(x(1), 3.0, 1e-14);
  // A zero column: no full rank.
  Fortran_matrix<double> dep = make({{1, 0}, {2, 0}, {3, 0}});
  EXPECT_EQ(matrix_layer::Lapack_LLS_QR_linear_solve(dep, vec(std::vector<double>{1, 2, 3}), x), 1);
  // a has four rows but only two right-hand values are given, which is a shape error and not a
  // rank failure.
  EXPECT_EQ(matrix_layer::Lapack_LLS_QR_linear_solve(a, vec(std::vector<double>{1, 2}), x),
            status::kInvalid);
}
