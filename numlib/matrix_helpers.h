// Small dense-matrix services: two-dimensional arrays in three layouts, an
// LU decomposition with implicit partial pivoting, its forward and back
// substitution, one step of iterative refinement, the inverse of a square
// matrix, and matrix-matrix and matrix-vector products.
//
// Layouts (every one is reached through a table of row pointers, so element
// (i, j) is m[i][j]):
//   * one block of doubles (`malloc2d`): row-pointer table, then the rows;
//     released with one std::free;
//   * row-allocated 4-byte elements (`malloc2d_rows_float`,
//     `malloc2d_rows_long`): the table and one allocation per row; released
//     with `free2d_rows`;
//   * one block of 4-byte elements (`malloc2d_float`, `malloc2d_long`): note
//     that the ROW LENGTH comes first and the row count second; released
//     with one std::free.
// The allocators set only the row pointers, never the elements.
//
// Indexing: the allocators, `inverse_matrix` and the products index from 0.
// The LU routines index from 1: an LU matrix is a `malloc2d` matrix of
// (n+1) x (n+1) using rows and columns 1..n; pivot indices are n+1 int32_t,
// entries 1..n; right-hand sides and solutions are n+1 doubles, entries 1..n.
// `LU_improve` and `lu_solve_refined` take the undecomposed matrix A0
// 0-based (A0[i-1][j-1] is element (i, j) of the 1-based system).
//
// Failures are reported through msg_error and a return value. No state is
// shared between calls: every routine may run in any thread.
#pragma once

#include <cstdint>

// One-block double matrix of rows x cols. Null (after "malloc2d failed !")
// when rows or cols is negative or memory is short. Free with std::free.
double** malloc2d(int16_t rows, int16_t cols);

// Row-allocated matrices; null (after "malloc2d failed !") when a size is
// negative or any row cannot be allocated (nothing is leaked then).
float** malloc2d_rows_float(int32_t rows, int32_t cols);
int32_t** malloc2d_rows_long(int32_t rows, int32_t cols);
// Releases rows 0..rows-1 and the table of a row-allocated matrix; null is ignored.
void free2d_rows(float** m, int32_t rows);
void free2d_rows(int32_t** m, int32_t rows);

// One-block 4-byte matrices: row_count rows of row_length elements.
// Null (after "malloc2d failed !") on a negative size or short memory.
float** malloc2d_float(int32_t row_length, int32_t row_count);
int32_t** malloc2d_long(int32_t row_length, int32_t row_count);

// Crout LU decomposition with implicit partial pivoting of the 1-based n x n
// matrix a, in place: L (unit diagonal, not stored) below, U on and above
// the diagonal, for the row-permuted input. index[j] is the row exchanged
// with row j; d is +1 or -1 for an even or odd number of exchanges.
// Returns 0; -2 after "LU decomposition: singular matrix" when a row is
// entirely zero (a is then unchanged, index not set); -1 when its work
// vector cannot be allocated. A pivot that becomes exactly 0 otherwise is
// replaced by 1e-20 and the decomposition completes with 0 (singularity
// without a zero row is not detected here; `inverse_matrix` detects it).
int16_t LU_decomposition(double** a, int32_t n, int32_t* index, double* d);

// Solves A x = b with a and index from LU_decomposition; b (1-based) holds
// the right-hand side on entry and the solution on return. Returns 0.
int16_t LU_backsubstitution(double** a, const int32_t* index, int32_t n, double* b);

// One step of iterative refinement of the solution x of A0 x = b (residual
// in extended precision). Returns 0; -1 (x unchanged) when its work vector
// cannot be allocated.
int16_t LU_improve(double** A0, double** a, int32_t n, const int32_t* index, const double* b,
                   double* x);

// x = A^-1 b by back substitution plus one refinement step. Returns 1; 0 when
// the refinement could not run (x then holds the unrefined solution).
int16_t lu_solve_refined(double** A0, double** a, int32_t n, const int32_t* index,
                         const double* b, double* x);

// Copies the 0-based n x n matrix a into a new 1-based LU matrix and pivot
// index and decomposes it. Returns 1 with *lu and *index set (each released
// with std::free by the caller). Returns 0 with *lu and *index set to null
// when memory is short or the matrix has a zero row.
int16_t lu_factor_copy(double** a, int32_t n, double*** lu, int32_t** index);

// The inverse of the 0-based n x n matrix a as a new `malloc2d` matrix, or
// null when memory is short or a is singular (a zero row, or a pivot that is
// zero or negligible against the matrix' scale).
double** inverse_matrix(double** a, int16_t n);

// P = A B as a new `malloc2d` matrix of rows_a x cols_b; null when cols_a !=
// rows_b, a shape does not fit 16 bits, or memory is short.
double** matrix_product(double** A, int32_t rows_a, int32_t cols_a, double** B, int32_t rows_b,
                        int32_t cols_b);

// y = A x for the 0-based rows x cols matrix A; returns rows (0 when rows is
// not positive, y untouched).
int16_t matrix_vector_product(double** A, int16_t rows, int16_t cols, const double* x, double* y);
