// Cubic splines: coefficients, evaluation, equidistant resampling and the
// equidistant sampling of scattered pairs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/resample.h"
#include "numlib/status.h"

namespace {

// Gives null instead of throwing, so callers can test the pointer and return a status.
template <class T>
std::unique_ptr<T[]> allocate(int n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(n)]);
}

}  // namespace

// Solves the tridiagonal system for the second derivatives at the knots. The forward sweep keeps
// elimination factors in y2 and the reduced right side in u; the backward pass turns y2 into the
// derivatives. x must strictly increase, since its differences are divisors.
int spline_coefficients(const double* x, const float* y, int n, float slope_start,
                        float slope_end, float* y2) {
  if (n < 2) return status::kTooShort;
  auto u = allocate<double>(n);
  if (!u) {
    msg_error("Couldn't allocate memory!\n");
    return status::kOutOfMemory;
  }
  if (slope_start > kNaturalSplineSlope) {
    y2[0] = 0.0f;
    u[0] = 0.0;
  } else {
    const double h = x[1] - x[0];
    y2[0] = -0.5f;
    u[0] = (3.0 / h) * ((y[1] - y[0]) / h - slope_start);
  }
  for (int i = 1; i < n - 1; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    // On even spacing sig is 0.5, so after a natural start the first inner knot gives p = 2 and a
    // factor of -0.25.
    y2[i] = static_cast<float>((sig - 1.0) / p);
    const double d = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6.0 * d / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }
  double qn = 0.0, un = 0.0;
  if (!(slope_end > kNaturalSplineSlope)) {
    const double h = x[n - 1] - x[n - 2];
    qn = 0.5;
    un = (3.0 / h) * (slope_end - (y[n - 1] - y[n - 2]) / h);
  }
  y2[n - 1] = static_cast<float>((un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0));
  // Runs downwards because each knot needs the finished derivative of the knot to its right.
  for (int k = n - 2; k >= 0; --k) y2[k] = static_cast<float>(y2[k] * y2[k + 1] + u[k]);
  return 0;
}

int spline_value(const double* x, const float* y, const float* y2, int n, double position,
                 float* value) {
  if (n < 2) {
    msg_error("Bad input to spline routine.");
    return status::kInvalid;
  }
  // Bisection keeps lo below hi and ends on neighbouring knots. A position outside the knots lands
  // in the first or last interval, whose cubic is then extrapolated.
  int lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (position < x[mid])
      hi = mid;
    else
      lo = mid;
  }
  const double h = x[hi] - x[lo];
  if (h == 0.0) {
    msg_error("Bad input to spline routine.");
    return status::kInvalid;
  }
  // a and b sum to 1. At a knot one is 1 and the other 0, so both cubic terms vanish and the
  // sample itself results.
  const double a = (x[hi] - position) / h, b = (position - x[lo]) / h;
  *value = static_cast<float>(a * y[lo] + b * y[hi] +
                              ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * h * h / 6.0);
  return 0;
}

// Output i is taken at position i * n / m. With n = 4 and m = 8 the last position is 3.5, half a
// sample past the last knot, where the last cubic is extended.
int spline_resample(const float* in, int n, float* out, int m) {
  if (n < 2) return status::kTooShort;
  auto x = allocate<double>(n);
  auto y2 = allocate<float>(n);
  if (!x || !y2) {
    msg_error("Memory allocation for cubic spline interpolation failed.\n");
    return status::kOutOfMemory;
  }
  for (int i = 0; i < n; ++i) x[i] = i;
  // Knots are one apart, so the end differences serve directly as slopes. With n already checked,
  // only an allocation can fail here.
  if (spline_coefficients(x.get(), in, n, in[1] - in[0], in[n - 1] - in[n - 2], y2.get()) != 0)
    return status::kOutOfMemory;
  const double ratio = static_cast<double>(n) / m;
  for (int i = 0; i < m; ++i) {
    if (spline_value(x.get(), in, y2.get(), n, i * ratio, &out[i]) != 0)
      out[i] = in[static_cast<int64_t>(i) * n / m];
  }
  return 0;
}

int create_sampling(const float* x, const float* y, int n, float* out, int m, float* x_origin,
                    float* x_step) {
  if (n < 2 || m < 2) return status::kTooShort;
  struct Key {
    float x;
    int32_t index;
  };
  auto y2 = allocate<float>(n);
  auto xs = allocate<double>(n);
  auto ys = allocate<float>(n);
  auto keys = allocate<Key>(n);
  if (!y2 || !xs || !ys || !keys) {
    msg_error("Memory allocation for create_sampling failed!\n");
    return status::kOutOfMemory;
  }
  for (int i = 0; i < n; ++i) keys[i] = {x[i], i};
  // A strict weak order also for NaN keys (they sort last).
  std::sort(keys.get(), keys.get() + n, [](const Key& a, const Key& b) {
    if (std::isnan(a.x)) return false;
    return std::isnan(b.x) || a.x < b.x;
  });
  // The whole input is checked before any output is written.
  for (int i = 0; i < n; ++i) {
    xs[i] = keys[i].x;
    ys[i] = y[keys[i].index];
    // Equal neighbours, NaN (sorted last) and infinities (an infinite step)
    // are all refused.
    if ((i > 0 && !(xs[i] > xs[i - 1])) || !std::isfinite(xs[i])) {
      msg_errorf("Bad input data !\n(Two sample values at x = %g)\n", xs[i]);
      return status::kInvalid;
    }
  }
  out[0] = ys[0];
  out[m - 1] = ys[n - 1];
  const float step = static_cast<float>((xs[n - 1] - xs[0]) / (m - 1));
  *x_step = step;
  *x_origin = static_cast<float>(xs[0]);
  if (spline_coefficients(xs.get(), ys.get(), n, 0.0f, 0.0f, y2.get()) != 0)
    return status::kOutOfMemory;
  for (int j = 1; j < m - 1; ++j) {
    // Uses the rounded float step handed to the caller, so the samples match the reported grid.
    if (spline_value(xs.get(), ys.get(), y2.get(), n, xs[0] + j * static_cast<double>(step), &out[j]) != 0) {
      msg_error("Spline interpolation failed!\n");
      return status::kInvalid;
    }
  }
  return 0;
}
