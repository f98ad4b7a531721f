/*
 * Computes an energy map of a signal, one row for each frequency. tfd checks the parameters,
 * allocates room for two kernels of the largest half-length and picks the frequency and window of
 * each row. tfd_row refills those shared kernels, correlates them with the signal and fills the
 * row. The first row that fails ends the run, with earlier rows already written.
 */
#include "numlib/sp/time_frequency.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <numbers>
#include <vector>


namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kDefaultWidth = 5;
constexpr int kMinFixedHalfLength = 16;
// The statuses of tfd.
constexpr int kSignalTooShort = -1;
constexpr int kNoKernelMemory = -2;
constexpr int kWindowTooLong = -3;

// One row: kernels of half-length h at frequency f, then the columns.
int tfd_row(const float* x, int n, double f, int h, int step, int T, double* cosk, double* sink,
            float* row) {
  double nc = 0.0, ns = 0.0;
  for (int j = 0; j <= h; ++j) {
    const double u = static_cast<double>(j) / h;
    const double g = std::exp(-2.0 * u * u);
    const double c = std::cos(kTwoPi * f * j), s = std::sin(kTwoPi * f * j);
    cosk[j] = g * c;
    sink[j] = g * s;
    nc += 2.0 * g * c * c;
    ns += 2.0 * g * s * s;
  }
  // Doubling counted both sides of the window, but j = 0 occurs once, so one share is taken back.
  // A unit cosine centred on a column then gives re = 1.
  nc -= cosk[0];
  // At (or within rounding of) half the sampling rate the sine kernel
  // vanishes; its normaliser would only amplify rounding noise.
  const bool sine = ns > 1e-9 * nc;
  for (int j = 0; j <= h; ++j) {
    cosk[j] /= nc;
    sink[j] = sine ? sink[j] / ns : 0.0;
  }
  // Both divisions round up. With h = 10 and step = 4, first is 3, as sample 12 is the earliest
  // column with 10 samples before it, and d is 2.
  const int first = (h - 1) / step + 1;
  const int d = (h - 1) / (2 * step) + 1;
  const long long room = static_cast<long long>(n) - h - 1 - static_cast<long long>(first) * step;
  if (room < 0) return kWindowTooLong;
  // With n = 100 as well, room is 77 and last is 3 + 2 * 9 = 21: its window ends at sample 94,
  // while column 23 would need sample 102.
  const int last = first + d * static_cast<int>(room / (static_cast<long long>(d) * step));
  if (last < d) return kWindowTooLong;
  for (int t = first; t <= last; t += d) {
    const float* xm = x + static_cast<size_t>(t) * step;
    double re = xm[0] * cosk[0], im = 0.0;
    for (int j = 1; j <= h; ++j) {
      re += (static_cast<double>(xm[j]) + xm[-j]) * cosk[j];
      im += (static_cast<double>(xm[j]) - xm[-j]) * sink[j];
    }
    row[t] = static_cast<float>(re * re + im * im);
    if (t > first && d > 1) {
      const int a = t - d;
      for (int u = a + 1; u < t; ++u)
        row[u] = static_cast<float>((static_cast<double>(u - a) * row[t] + static_cast<double>(t - u) * row[a]) / d);
    }
  }
  std::fill(row, row + first, row[first]);
  std::fill(row + last + 1, row + T, row[last]);
  return 0;
}

}  // namespace

int tfd(const float* x, int n, double f_lo, double f_hi, int nf, int step, int width,
        unsigned fixed, float* const* out) {
  if (n < 4) return kSignalTooShort;
  if (nf < 1 || step < 1 || width < 0 || !(f_hi > 0.0 && f_hi <= 0.5) || !std::isfinite(f_lo))
    return kWindowTooLong;
  const double f0 = std::max(f_lo, 2.0 / n);
  const int w = width == 0 ? kDefaultWidth : width;
  const int T = (n - 1) / step + 1;
  const int max_h = n / 3;
  std::vector<double> kernels;
  try {
    kernels.resize(2 * (static_cast<size_t>(max_h) + 1));
  } catch (const std::bad_alloc&) {
    return kNoKernelMemory;
  }
  double* cosk = kernels.data();
  double* sink = cosk + max_h + 1;
  for (int r = 0; r < nf; ++r) {
    const double f = nf > 1 ? f0 + r * (f_hi - f0) / (nf - 1) : f0;
    if (!(f > 0.0)) return kWindowTooLong;
    // A scaled window spans about w periods: w = 5 and f = 0.1 give h = 25. The n / 3 limit comes
    // last, so it can push even a fixed window below 16.
    const double periods = fixed ? std::max(w, kMinFixedHalfLength) : std::floor(w * 0.5 / f);
    const int h = static_cast<int>(std::clamp(periods, 1.0, static_cast<double>(max_h)));
    if (const int rc = tfd_row(x, n, f, h, step, T, cosk, sink, out[r]); rc != 0) return rc;
  }
  return 0;
}
