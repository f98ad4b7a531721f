/*
 * Hands out matrices reached through row pointers and solves linear systems with them by LU
 * decomposition. A solve has a fixed order: LU_decomposition overwrites the matrix with its
 * factors and fills the pivot index, and LU_backsubstitution then reads both, unchanged, for each
 * right-hand side. Refinement also reads the undecomposed matrix, so the caller has to keep a copy
 * of it. inverse_matrix scales the rows, decomposes a copy, checks the pivots and then solves once
 * per column. Sums of products are built in long double and rounded to double when stored.
 */
#include "numlib/matrix_helpers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "numlib/bridge.h"

namespace {

constexpr const char* kAllocFailed = "malloc2d failed !\n";

// Multiplies with an overflow check; false when the product does not fit size_t.
bool checked_mul(size_t a, size_t b, size_t* out) {
  // Dividing first avoids the very overflow being tested for; a zero factor passes, as its product
  // fits.
  if (a != 0 && b > SIZE_MAX / a) return false;
  *out = a * b;
  return true;
}

// One block: the row-pointer table, padded to the element alignment, then
// rows x cols elements row after row.
template <typename T>
T** alloc_block(long rows, long cols) {
  if (rows < 0 || cols < 0) {
    msg_error(kAllocFailed);
    return nullptr;
  }
  size_t table = 0, data = 0;
  size_t count = 0;
  if (!checked_mul(static_cast<size_t>(rows), sizeof(T*), &table) ||
      !checked_mul(static_cast<size_t>(rows), static_cast<size_t>(cols), &count) ||
      !checked_mul(count, sizeof(T), &data)) {
    msg_error(kAllocFailed);
    return nullptr;
  }
  // Rounds the table up so that the first element is aligned: with 4-byte pointers, 8-byte
  // alignment and 3 rows, 12 bytes become 16.
  table = (table + alignof(T) - 1) / alignof(T) * alignof(T);
  // No object may exceed PTRDIFF_MAX bytes.
  if (data > static_cast<size_t>(PTRDIFF_MAX) - table - 1) {
    msg_error(kAllocFailed);
    return nullptr;
  }
  // One spare byte so that an empty matrix is still a non-null block.
  void* block = std::malloc(table + data + 1);
  if (!block) {
    msg_error(kAllocFailed);
    return nullptr;
  }
  T** m = static_cast<T**>(block);
  T* first = reinterpret_cast<T*>(static_cast<char*>(block) + table);
  // Rows lie end to end: with 4 columns, row 2 starts at element 8.
  for (long i = 0; i < rows; ++i) m[i] = first + static_cast<size_t>(i) * static_cast<size_t>(cols);
  return m;
}

template <typename T>
void free_rows(T** m, int32_t rows) {
  if (!m) return;
  for (int32_t i = 0; i < rows; ++i) std::free(m[i]);
  std::free(m);
}

template <typename T>
T** alloc_rows(int32_t rows, int32_t cols) {
  if (rows < 0 || cols < 0) {
    msg_error(kAllocFailed);
    return nullptr;
  }
  // The extra entry keeps the request above zero bytes when rows is 0, so null can only mean a
  // failed allocation.
  T** m = static_cast<T**>(std::calloc(static_cast<size_t>(rows) + 1, sizeof(T*)));
  if (!m) {
    msg_error(kAllocFailed);
    return nullptr;
  }
  for (int32_t i = 0; i < rows; ++i) {
    m[i] = static_cast<T*>(std::malloc(static_cast<size_t>(cols) * sizeof(T) + 1));
    if (!m[i]) {
      // Rows 0..i-1 were obtained and row i was not, so i is the number of rows to release.
      free_rows(m, i);
      msg_error(kAllocFailed);
      return nullptr;
    }
  }
  return m;
}

// A vector of n+1 doubles for the 1-based routines, or null.
std::unique_ptr<double[]> work_vector(int32_t n) {
  return std::unique_ptr<double[]>(new (std::nothrow) double[static_cast<size_t>(n) + 1]);
}

}  // namespace

double** malloc2d(int16_t rows, int16_t cols) { return alloc_block<double>(rows, cols); }

float** malloc2d_rows_float(int32_t rows, int32_t cols) { return alloc_rows<float>(rows, cols); }
int32_t** malloc2d_rows_long(int32_t rows, int32_t cols) { return alloc_rows<int32_t>(rows, cols); }
void free2d_rows(float** m, int32_t rows) { free_rows(m, rows); }
void free2d_rows(int32_t** m, int32_t rows) { free_rows(m, rows); }

float** malloc2d_float(int32_t row_length, int32_t row_count) {
  // The arguments change places here: alloc_block takes the row count first.
  return alloc_block<float>(row_count, row_length);
}
int32_t** malloc2d_long(int32_t row_length, int32_t row_count) {
  return alloc_block<int32_t>(row_count, row_length);
}

// Goes column by column. In column j the entries above the diagonal become U first; those from the
// diagonal down are reduced next, the pivot is picked among them, and only then are the ones below
// it divided by it to give L.
int16_t LU_decomposition(double** a, int32_t n, int32_t* index, double* d) {
  *d = 1.0;
  if (n <= 0) return 0;
  std::unique_ptr<double[]> scale = work_vector(n);
  if (!scale) {
    msg_error("LU decomposition: out of memory\n");
    return -1;
  }
  for (int32_t i = 1; i <= n; ++i) {
    double big = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
      double v = std::fabs(a[i][j]);
      if (v > big) big = v;
    }
    if (big == 0.0) {
      msg_error("LU decomposition: singular matrix\n");
      return -2;
    }
    // The inverse of the row's largest magnitude lets pivot candidates compete as if each row had
    // maximum 1, while the matrix itself stays unscaled.
    scale[i] = 1.0 / big;
  }
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = 1; i < j; ++i) {
      long double sum = a[i][j];
      for (int32_t k = 1; k < i; ++k) sum -= static_cast<long double>(a[i][k]) * a[k][j];
      a[i][j] = static_cast<double>(sum);
    }
    double big = 0.0;
    int32_t p = j;
    for (int32_t i = j; i <= n; ++i) {
      long double sum = a[i][j];
      for (int32_t k = 1; k < j; ++k) sum -= static_cast<long double>(a[i][k]) * a[k][j];
      a[i][j] = static_cast<double>(sum);
      double cand = scale[i] * std::fabs(a[i][j]);
      // On a tie the later row wins, so a column whose candidates are all 0 picks row n. A NaN
      // candidate fails the comparison and is passed over.
      if (cand >= big) {
        big = cand;
        p = i;
      }
    }
    if (p != j) {
      // Whole rows change places, including the L entries already stored left of column j, so that
      // both factors belong to the same row order.
      for (int32_t k = 1; k <= n; ++k) {
        double t = a[p][k];
        a[p][k] = a[j][k];
        a[j][k] = t;
      }
      *d = -*d;
      // Row j is finished and its factor is not read again, so only the row that moved down to p
      // needs its factor carried along.
      scale[p] = scale[j];
    }
    index[j] = p;
    // Keeps the division below, and the one by a[i][i] in LU_backsubstitution, from dividing by
    // zero.
    if (a[j][j] == 0.0) a[j][j] = 1e-20;
    if (j < n) {
      double inv = 1.0 / a[j][j];
      for (int32_t i = j + 1; i <= n; ++i) a[i][j] *= inv;
    }
  }
  return 0;
}

// The first loop solves with L, needing no division because its diagonal is 1; the second solves
// with U from the last row up. Both overwrite b as they go.
int16_t LU_backsubstitution(double** a, const int32_t* index, int32_t n, double* b) {
  int32_t first = 0;
  for (int32_t i = 1; i <= n; ++i) {
    int32_t p = index[i];
    // Replays the row exchanges in the order the decomposition made them: b[p] is used for row i,
    // and the old b[i] waits at p for a later step.
    long double s = b[p];
    b[p] = b[i];
    if (first != 0) {
      for (int32_t j = first; j < i; ++j) s -= static_cast<long double>(a[i][j]) * b[j];
    } else if (s != 0.0L) {
      // Leading zeros add nothing to the sums. For the right-hand side (0, 0, 5, 1) without
      // exchanges, first becomes 3 and only row 4 subtracts a term, the one for j = 3.
      first = i;
    }
    b[i] = static_cast<double>(s);
  }
  for (int32_t i = n; i >= 1; --i) {
    long double s = b[i];
    for (int32_t j = i + 1; j <= n; ++j) s -= static_cast<long double>(a[i][j]) * b[j];
    b[i] = static_cast<double>(s / a[i][i]);
  }
  return 0;
}

// Puts the residual A0 x - b through the existing factors, which gives the approximate error of x,
// and subtracts that. A0 must be the matrix the factors came from.
int16_t LU_improve(double** A0, double** a, int32_t n, const int32_t* index, const double* b,
                   double* x) {
  if (n <= 0) return 0;
  std::unique_ptr<double[]> r = work_vector(n);
  if (!r) {
    msg_error("LU refinement: out of memory\n");
    return -1;
  }
  for (int32_t i = 1; i <= n; ++i) {
    // The residual is a small difference of nearly equal numbers, so summing it in plain double
    // would lose the digits the refinement depends on.
    long double s = -static_cast<long double>(b[i]);
    for (int32_t j = 1; j <= n; ++j) s += static_cast<long double>(A0[i - 1][j - 1]) * x[j];
    r[i] = static_cast<double>(s);
  }
  LU_backsubstitution(a, index, n, r.get());
  for (int32_t i = 1; i <= n; ++i) x[i] -= r[i];
  return 0;
}

// b and x must be separate arrays: x is overwritten first, and the refinement reads b again.
int16_t lu_solve_refined(double** A0, double** a, int32_t n, const int32_t* index,
                         const double* b, double* x) {
  for (int32_t i = 1; i <= n; ++i) x[i] = b[i];
  LU_backsubstitution(a, index, n, x);
  return LU_improve(A0, a, n, index, b, x) == 0 ? 1 : 0;
}

int16_t lu_factor_copy(double** a, int32_t n, double*** lu, int32_t** index) {
  *lu = nullptr;
  *index = nullptr;
  // n + 1 has to fit int16_t for malloc2d, so 32766 is the largest order accepted.
  if (n < 0 || n >= INT16_MAX) {
    msg_error("Could not allocate memory for LU decomposition!\n");
    return 0;
  }
  double** m = malloc2d(static_cast<int16_t>(n + 1), static_cast<int16_t>(n + 1));
  if (!m) {
    msg_error("Could not allocate memory for LU decomposition!\n");
    return 0;
  }
  int32_t* idx = static_cast<int32_t*>(std::malloc((static_cast<size_t>(n) + 1) * sizeof(int32_t)));
  if (!idx) {
    msg_error("Error in function inverse_matrix:\nCould not allocata memory for auxiliar pointer index!\n");
    std::free(m);
    return 0;
  }
  // Shifts by one from 0-based to 1-based; row 0 and column 0 of m stay unset.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) m[i + 1][j + 1] = a[i][j];
  double d = 0.0;
  if (LU_decomposition(m, n, idx, &d) != 0) {
    std::free(m);
    std::free(idx);
    return 0;
  }
  *lu = m;
  *index = idx;
  return 1;
}

namespace {

// True when a pivot of the decomposed matrix lu is zero or negligible against
// the size of the (scaled) input row it came from: the matrix is numerically
// singular. scale[i] is the factor row i of a was multiplied by before the
// decomposition.
bool has_negligible_pivot(double** a, double** lu, const int32_t* index, int32_t n, const double* scale) {
  std::unique_ptr<int32_t[]> perm(new (std::nothrow) int32_t[static_cast<size_t>(n) + 1]);
  if (!perm) return true;
  for (int32_t i = 1; i <= n; ++i) perm[i] = i;
  // Replaying the exchanges on 1..n leaves in perm[j] the input row that ended up as row j. With n
  // = 3 and index (3, 3, 3), perm goes from (1, 2, 3) to (3, 2, 1) and then (3, 1, 2).
  for (int32_t j = 1; j <= n; ++j) {
    int32_t t = perm[j];
    perm[j] = perm[index[j]];
    perm[index[j]] = t;
  }
  for (int32_t j = 1; j <= n; ++j) {
    double row_max = 0.0;
    for (int32_t k = 0; k < n; ++k) row_max = std::fmax(row_max, std::fabs(a[perm[j] - 1][k]));
    // For n = 3 and a scaled row maximum of 0.8 the limit is about 5.3e-16, so a pivot replaced by
    // 1e-20 falls below it.
    if (std::fabs(lu[j][j]) <= n * DBL_EPSILON * row_max * scale[perm[j] - 1]) return true;
  }
  return false;
}

// A power of two that brings the largest magnitude of row i into [0.5, 1)
// (1 for a zero or non-finite row; at most 2^1023, so that rows of subnormal
// numbers are scaled up as far as a double allows). Scaling by it is exact, and the
// decomposition's implicit pivoting does not depend on row scales, so the
// inverse is unchanged while an exactly zero pivot (replaced by 1e-20) is
// always negligible against the scaled rows.
double row_scale(double** a, int16_t i, int16_t n) {
  double row_max = 0.0;
  for (int16_t j = 0; j < n; ++j) row_max = std::fmax(row_max, std::fabs(a[i][j]));
  if (!(row_max > 0.0) || !std::isfinite(row_max)) return 1.0;
  int e = 0;
  std::frexp(row_max, &e);
  // For a maximum of 12 = 0.75 * 2^4, e is 4 and the factor 2^-4 turns 12 into 0.75.
  return std::ldexp(1.0, std::min(-e, DBL_MAX_EXP - 1));
}

}  // namespace

double** inverse_matrix(double** a, int16_t n) {
  // The limit keeps n + 1 within int16_t, and also lets the 1-based int16_t loops below step past
  // n without overflow.
  if (n < 0 || n == INT16_MAX) return nullptr;
  double** result = malloc2d(n, n);
  if (!result) msg_error("Could not allocate memory for inverse_matrix!\n");
  double** lu = malloc2d(static_cast<int16_t>(n + 1), static_cast<int16_t>(n + 1));
  if (!lu) msg_error("Could not allocate memory for LU_decomposition!\n");
  int32_t* index = static_cast<int32_t*>(std::malloc((static_cast<size_t>(n) + 1) * sizeof(int32_t)));
  if (!index) msg_error("Could not allocate memory for auxiliar pointer index!\n");
  double* v = static_cast<double*>(std::malloc((static_cast<size_t>(n) + 1) * sizeof(double)));
  if (!v) msg_error("Could not allocate memory for vector v in inverse_matrix!\n");
  // Frees the work arrays on each exit after the allocations; result goes too unless it is being
  // returned. Null pointers may be passed, since std::free ignores them.
  auto release = [&](bool with_result) {
    std::free(lu);
    std::free(index);
    std::free(v);
    if (with_result) std::free(result);
  };
  if (!result || !lu || !index || !v) {
    release(true);
    return nullptr;
  }
  std::unique_ptr<double[]> scale(new (std::nothrow) double[static_cast<size_t>(n) + 1]);
  if (!scale) {
    msg_error("Could not allocate memory for inverse_matrix!\n");
    release(true);
    return nullptr;
  }
  // The decomposition works on D a with D the row scales; a^-1 = (D a)^-1 D.
  for (int16_t i = 0; i < n; ++i) {
    scale[i] = row_scale(a, i, n);
    for (int16_t j = 0; j < n; ++j) lu[i + 1][j + 1] = a[i][j] * scale[i];
  }
  double d = 0.0;
  if (LU_decomposition(lu, n, index, &d) != 0) {
    release(true);
    return nullptr;
  }
  if (has_negligible_pivot(a, lu, index, n, scale.get())) {
    msg_error("inverse_matrix: singular matrix\n");
    release(true);
    return nullptr;
  }
  for (int16_t c = 0; c < n; ++c) {
    for (int16_t i = 1; i <= n; ++i) v[i] = 0.0;
    // Column c of the inverse solves (D a) v = D e_c, and D e_c has the single non-zero entry
    // scale[c].
    v[c + 1] = scale[c];
    LU_backsubstitution(lu, index, n, v);
    for (int16_t i = 1; i <= n; ++i) result[i - 1][c] = v[i];
  }
  release(false);
  return result;
}

double** matrix_product(double** A, int32_t rows_a, int32_t cols_a, double** B, int32_t rows_b,
                        int32_t cols_b) {
  if (cols_a != rows_b) {
    msg_error("\nMatrizen nicht multiplizierbarn!\n");
    return nullptr;
  }
  // Checked before the casts below, which would turn 40000 rows into -25536. The inner dimension
  // cols_a is not passed to malloc2d and needs no such limit.
  if (rows_a < 0 || rows_a > INT16_MAX || cols_b < 0 || cols_b > INT16_MAX) {
    msg_error("\nKann keinen Speicher fuer Produkt von A und B reservieren!\n");
    return nullptr;
  }
  double** P = malloc2d(static_cast<int16_t>(rows_a), static_cast<int16_t>(cols_b));
  if (!P) {
    msg_error("\nKann keinen Speicher fuer Produkt von A und B reservieren!\n");
    return nullptr;
  }
  for (int32_t i = 0; i < rows_a; ++i)
    for (int32_t j = 0; j < cols_b; ++j) {
      long double s = 0.0L;
      for (int32_t k = 0; k < cols_a; ++k) s += static_cast<long double>(A[i][k]) * B[k][j];
      P[i][j] = static_cast<double>(s);
    }
  return P;
}

int16_t matrix_vector_product(double** A, int16_t rows, int16_t cols, const double* x, double* y) {
  if (rows <= 0) return 0;
  // y must not overlap x, because y[i] is stored while later rows still read x.
  for (int16_t i = 0; i < rows; ++i) {
    long double s = 0.0L;
    for (int16_t j = 0; j < cols; ++j) s += static_cast<long double>(A[i][j]) * x[j];
    y[i] = static_cast<double>(s);
  }
  return rows;
}
