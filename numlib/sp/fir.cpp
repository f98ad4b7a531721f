#include "numlib/sp/fir.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "numlib/sp/correlation.h"
#include "numlib/sp/data_window.h"

namespace {

// From this many taps of the full filter on, the FFT overlap-add is faster
// than the direct sum.
constexpr int kFftTaps = 33;

// The full filter of 2L-1 taps in causal order (tap(t) weighs x[i-t]).
void full_taps(const float* h, int L, bool antisymmetric, float* taps) {
  const int K = L - 1;
  const float s = antisymmetric ? -1.0f : 1.0f;
  for (int t = 0; t < K; ++t) taps[t] = h[K - t];
  taps[K] = antisymmetric ? 0.0f : h[0];
  for (int t = L; t <= 2 * K; ++t) taps[t] = s * h[t - K];
}

// c[i] = sum_t taps[t] x[i-t] for i = first .. last (all terms present:
// first >= T-1, last <= n-1), summed in double. Eight outputs at a time keep
// eight independent sums in registers.
void direct_full(const float* x, const float* taps, int T, int first, int last, float* c) {
  int i = first;
  for (; i + 7 <= last; i += 8) {
    double a0 = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, a6 = 0, a7 = 0;
    for (int t = 0; t < T; ++t) {
      const double tap = taps[t];
      const float* p = x + i - t;
      a0 += tap * p[0];
      a1 += tap * p[1];
      a2 += tap * p[2];
      a3 += tap * p[3];
      a4 += tap * p[4];
      a5 += tap * p[5];
      a6 += tap * p[6];
      a7 += tap * p[7];
    }
    float* out = c + (i - first);
    out[0] = static_cast<float>(a0);
    out[1] = static_cast<float>(a1);
    out[2] = static_cast<float>(a2);
    out[3] = static_cast<float>(a3);
    out[4] = static_cast<float>(a4);
    out[5] = static_cast<float>(a5);
    out[6] = static_cast<float>(a6);
    out[7] = static_cast<float>(a7);
  }
  for (; i <= last; ++i) {
    double a = 0;
    for (int t = 0; t < T; ++t) a += static_cast<double>(taps[t]) * x[i - t];
    c[i - first] = static_cast<float>(a);
  }
}

// The truncated sums of the centred mode at sample i.
float centred_at(const float* x, int n, const float* h, int L, bool antisymmetric, int i) {
  const int m = std::min({i, n - 1 - i, L - 1});
  double acc = antisymmetric ? 0.0 : static_cast<double>(h[0]) * x[i];
  for (int j = 1; j <= m; ++j)
    acc += antisymmetric ? static_cast<double>(h[j]) * (static_cast<double>(x[i + j]) - x[i - j])
                         : static_cast<double>(h[j]) * (static_cast<double>(x[i + j]) + x[i - j]);
  return static_cast<float>(acc);
}

// The causal sum at sample i < T-1, where the earliest terms are absent.
float causal_start(const float* x, const float* taps, int i) {
  double acc = 0.0;
  for (int t = 0; t <= i; ++t) acc += static_cast<double>(taps[t]) * x[i - t];
  return static_cast<float>(acc);
}

// Full-filter outputs c[i] for i = first .. last (first >= T-1, last <= n-1).
int full_outputs(const float* x, int n, const float* taps, int T, int first, int last, float* c) {
  if (last < first) return 0;
  if (T < kFftTaps) {
    direct_full(x, taps, T, first, last, c);
    return 0;
  }
  // Overlap-add over the samples that reach these outputs.
  const int start = first - (T - 1), count = last - start + 1;
  std::unique_ptr<float[]> conv(new (std::nothrow) float[static_cast<size_t>(count) + T - 1]);
  if (!conv) return -1;
  if (linear_convolution(x + start, std::min(count, n - start), taps, T, conv.get()) != 0) return -1;
  std::copy(conv.get() + (T - 1), conv.get() + (T - 1) + (last - first + 1), c);
  return 0;
}

}  // namespace

int fir_filter(const float* x, int n, const float* h, int L, short mode, short antisymmetric, float* y) {
  if (L <= 0 || n < 0) return -3;
  if (mode != fir_mode::kCentred && mode != fir_mode::kCausal) return 0;
  if (n == 0) return 0;
  const bool anti = antisymmetric == 1;
  const int K = L - 1, T = 2 * K + 1;
  std::unique_ptr<float[]> taps(new (std::nothrow) float[T]);
  if (!taps) return -1;
  full_taps(h, L, anti, taps.get());
  if (mode == fir_mode::kCausal) {
    const int head = std::min(n, T - 1);
    for (int i = 0; i < head; ++i) y[i] = causal_start(x, taps.get(), i);
    return full_outputs(x, n, taps.get(), T, T - 1, n - 1, y + head);
  }
  // Centred: the full filter where it fits (output i is causal output i+K),
  // the truncated sums within K samples of either end.
  const int first = K, last = n - 1 - K;
  if (last >= first) {
    const int status = full_outputs(x, n, taps.get(), T, first + K, last + K, y + first);
    if (status != 0) return status;
  }
  for (int i = 0; i < n; ++i) {
    if (i >= first && i <= last) {
      i = last;
      continue;
    }
    y[i] = centred_at(x, n, h, L, anti, i);
  }
  return 0;
}

int fir_lowpass(int L, double fc, short window_type, double window_parameter, float* h) {
  if (L <= 0) return -3;
  double gain = 0.0;
  for (int j = 0; j < L; ++j) {
    double tap = j == 0 ? 2.0 * fc : std::sin(2.0 * M_PI * fc * j) / (M_PI * j);
    if (j == L - 1) tap *= 0.5;
    h[j] = static_cast<float>(window_value(2 * L - 1, window_type, window_parameter, L - 1 + j) * tap);
    gain += (j == 0 ? 1.0 : 2.0) * h[j];
  }
  if (gain == 0.0 || !std::isfinite(gain)) return -3;
  for (int j = 0; j < L; ++j) h[j] = static_cast<float>(h[j] / gain);
  return 0;
}

int fir_highpass(int L, double fc, short window_type, double window_parameter, float* h) {
  const int status = fir_lowpass(L, fc, window_type, window_parameter, h);
  if (status != 0) return status;
  for (int j = 0; j < L; ++j) h[j] = -h[j];
  h[0] += 1.0f;
  return 0;
}

int fir_bandpass(int L, double f1, double f2, unsigned short band_stop, short window_type,
                 double window_parameter, float* h) {
  if (L <= 0) return -3;
  std::unique_ptr<float[]> upper(new (std::nothrow) float[L]);
  if (!upper) return -1;
  int status = fir_lowpass(L, f1, window_type, window_parameter, h);
  if (status == 0) status = fir_lowpass(L, f2, window_type, window_parameter, upper.get());
  if (status != 0) return status;
  for (int j = 0; j < L; ++j) h[j] = band_stop ? h[j] - upper[j] : upper[j] - h[j];
  if (band_stop) h[0] += 1.0f;
  return 0;
}

int fir_differentiator(int L, short window_type, double window_parameter, float* h) {
  if (L <= 0) return -3;
  h[0] = 0.0f;
  for (int j = 1; j < L; ++j) {
    double tap = -std::cos(M_PI * j) / j;
    if (j == L - 1) tap *= 0.5;
    if (L >= 3) tap *= window_value(2 * L - 1, window_type, window_parameter, L - 1 + j);
    h[j] = static_cast<float>(tap);
  }
  return 0;
}
