// Continuous wavelet transform of (x, y) pairs that need not be equidistant,
// on a linear grid of scales and times, with one of eight analytic mother
// wavelets: the signal is interpolated by a natural cubic spline and each
// value is sqrt(s / c) times the integral over u in [-5, 5] of
// psi(u) S(s u + t), with 100 intervals of the chosen rule. The indicators
// summarise the resulting matrix along either axis. No state outside a call.
#pragma once

#include <cstdint>

// Mother wavelets (u in [-5, 5], 0 outside): 0 (and any other) Haar, 1 Sine,
// 2 Real Morlet, 3 Imaginary Morlet, 4 Mexican hat, 5 Real Cauchy,
// 6 Imaginary Cauchy, 7 Poisson. c = ln 4 for Haar, 1 for the others.
double mother_wavelet_value(short type, double u);

// rows[i][j] for scale s_i = smin + (i + 1)(smax - smin) / scales and time
// t_j = x[0] + j (x[n-1] - x[0]) / times; 0 where t_j -/+ 5 s_i leaves the
// data. integrator 0 trapezoid, otherwise Simpson. Returns 0; -12 after
// "Out of memory"; -5 after "I/O error" (no scales or no times, n < 2) or
// after "The x values must increase strictly!\n" (also for an infinite x);
// -33 after "Math argument out of domain of function" when a scale is not
// positive. Rows are not written on failure.
int full_cwt(const float* x, const float* y, int32_t n, short type, unsigned short integrator,
             double smin, double smax, int scales, int times, float** rows);

// Axis 1 (energy and entropy: any non-zero axis) gives one value per row,
// axis 0 one per column.
// norm * sum of squares.
int indicator_energy(float** rows, int nrows, int ncols, unsigned short axis, double norm,
                     float* out);
// -norm * sum p ln p with p = |v| / sum |v| (0 for an all-zero line).
int indicator_entropy(float** rows, int nrows, int ncols, unsigned short axis, double norm,
                      float* out);
// The largest magnitude (per row only for axis 1).
int indicator_maximum(float** rows, int nrows, int ncols, unsigned short axis, float* out);
// histogram_entropy of the curve (k * step, |v_k|) of every row (axis
// non-zero) or column; the first non-zero status ends the loop and is
// returned.
int indicator_density_entropy(float** rows, int nrows, int ncols, unsigned short axis,
                              double step, float* out);

// Entropy of the area distribution of the curve (x[k], y[k]), x increasing,
// over 98 equal bins. Needs m >= 100 ("I/O error", -5, out not written);
// a curve without area gives 0. Returns 0.
int histogram_entropy(const float* x, const float* y, int m, float* out);
