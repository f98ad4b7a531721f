// Lagrange-polynomial resampling.
#include <algorithm>
#include <cmath>

#include "numlib/sp/resample.h"
#include "numlib/status.h"

// Value at t of the polynomial through count samples, with y[l] lying at t0 + l * h. Dividing by h
// turns the nodes into 0 .. count - 1: y = {2, 4} at u = 0.5 gives 2 * 0.5 + 4 * 0.5 = 3.
float lagrange_value(const float* y, double t, double t0, double h, short count) {
  if (count <= 0) return 0.0f;
  const long double u = (t - t0) / h;
  long double sum = 0.0L;
  for (int j = 0; j < count; ++j) {
    long double term = y[j];
    for (int l = 0; l < count; ++l)
      if (l != j) term *= (u - l) / static_cast<long double>(j - l);
    sum += term;
  }
  return static_cast<float>(sum);
}

int lagrange_resample(const float* in, int n, double start, float* out, int m, double step,
                      short order) {
  if (n < 2) return status::kTooShort;
  // The negated comparison also rejects a NaN step.
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(start)) return status::kInvalid;
  const long long p = std::clamp(static_cast<int>(order), 0, n - 1);
  for (int i = 0; i < m; ++i) {
    // Positions far outside the input extrapolate from the end windows.
    const double pos = std::clamp((i + start) / step, -4.0e18, 4.0e18);
    const long long k = static_cast<long long>(pos);
    long long first = k - p / 2;
    long long q = p;
    if (first < 0) {  // the window shrinks symmetrically toward the start
      // With p = 4 and k = 1, first is -1, so q = 2 and samples 0 to 2 stay centred on 1.
      q = std::max(1LL, p + 2 * first);
      first = 0;
    }
    if (p + first > n - 1) {  // and toward the end; beyond it the last two samples
      first = std::min<long long>(first, n - 1);
      q = std::max(1LL, p + 2 * (n - p - first - 1));
      first = n - (q + 1);
    }
    // Input sample j lies at j * step, output i at i + start.
    out[i] = lagrange_value(&in[first], i + start, static_cast<double>(first) * step, step,
                            static_cast<short>(q + 1));
  }
  return 0;
}
