// Resampling and interpolation of sampled curves onto new positions:
// Kaiser-windowed sinc resampling, cubic splines and Lagrange polynomials.
// Every output array is the caller's; no state survives a call.
#pragma once

// Resamples in[0 .. n-1] to out[0 .. m-1] over the same x range (output step
// = input step * n/m) by Kaiser-windowed sinc interpolation of half-width up
// to 20 samples. The window is centred on each interpolation position; near
// both ends, where fewer samples are available, the kernel is normalised to
// unit sum so constants are kept. out[0] == in[0]; m == n reproduces the
// input. The cut-off stays at the input's Nyquist frequency (no anti-alias
// filtering when m < n). m <= 0 writes nothing. Returns 0.
int sinc_resample(const float* in, int n, float* out, int m);

// The end slope value above which a spline end is natural (y'' = 0).
inline constexpr float kNaturalSplineSlope = 9.9e29f;

// Second derivatives y2[0 .. n-1] of the cubic spline through (x[i], y[i]),
// x strictly increasing, n >= 2. An end slope greater than 9.9e29 makes that
// end natural; any other value is the first derivative at that end.
// Returns 0, -2 for n < 2, or -1 after "Couldn't allocate memory!\n" (y2
// then not written).
int spline_coefficients(const double* x, const float* y, int n, float slope_start,
                        float slope_end, float* y2);

// Value of the spline at `position` into *value; outside [x0, x[n-1]] the end
// interval's cubic is extended. Returns 0, or -3 with "Bad input to spline
// routine." when the knots of the interval coincide (value not written).
int spline_value(const double* x, const float* y, const float* y2, int n, double position,
                 float* value);

// Spline resampling of in[0 .. n-1] (n >= 2) to out[0 .. m-1] over the same
// x range, clamped ends with the first and last difference as slopes; the
// last outputs (positions beyond n - 1) extrapolate. Returns 0, -1 (memory)
// or -2 (n < 2).
int spline_resample(const float* in, int n, float* out, int m);

// Equidistant sampling out[0 .. m-1] (m >= 2) of the spline through the
// scattered pairs (x[i], y[i]) (any order, n >= 2, distinct x); writes the
// x origin and step of the result. Returns 0, -1 (memory), -2 (n or m below
// 2) or -3 (two equal abscissae or a non-finite abscissa, or a spline failure).
int create_sampling(const float* x, const float* y, int n, float* out, int m, float* x_origin,
                    float* x_step);

// Lagrange resampling: input sample j lies at j*step, output sample i at
// start + i (units of the output spacing); polynomials of `order` (at most
// n - 1) through the nearest samples, windows shrinking symmetrically at the
// ends, the last two samples extrapolated beyond the end. Returns 0, -2 for
// n < 2, -3 for a step that is not positive or a start that is not finite.
int lagrange_resample(const float* in, int n, double start, float* out, int m, double step,
                      short order);

// Value at t of the polynomial through the `count` points (t0 + j h, y[j]);
// 0 for count <= 0.
float lagrange_value(const float* y, double t, double t0, double h, short count);
