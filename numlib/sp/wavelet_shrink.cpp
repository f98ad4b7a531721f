/*
 * Removes noise by transforming a signal, shrinking its detail coefficients and transforming back
 * in the same output buffer. The soft and hard variants share one routine with a threshold fixed
 * by n and sigma. The SURE variant divides by a noise level, then treats each octave on its own,
 * choosing between the universal threshold and one that minimises an estimated risk over sorted
 * magnitudes. They rely on a transform layout with the finest details first and the last
 * approximation at the end. The wavelet lock spans the forward and inverse transforms, so both use
 * the same wavelet.
 */
#include "numlib/sp/wavelet_shrink.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/progress_gate.h"
#include "numlib/sp/dwt.h"
#include "numlib/sp/noise.h"
#include "numlib/sp/wavelet_record.h"

namespace {

constexpr int16_t kShrinkProgressId = 5012;

float soft(float c, double t) {
  const double a = std::fabs(c);
  return a > t ? static_cast<float>(std::copysign(a - t, c)) : 0.0f;
}

// A magnitude equal to t is kept here but becomes 0 in soft. With t = 2, a coefficient of -3 stays
// -3 here and becomes -1 there.
float hard(float c, double t) { return std::fabs(c) < t ? 0.0f : c; }

bool shape_fits(int n, short octaves) {
  // The bound on octaves comes before the shift, which keeps 1 << octaves inside an int. n = 12
  // fits 2 octaves but not 3, as 12 % 8 is 4.
  return n >= 2 && octaves >= 1 && octaves <= 30 && n % (1 << octaves) == 0;
}

// DWT of in / sqrt(n), threshold rule on the details, inverse, scaled back.
int threshold_shrink(const float* in, int n, float sigma, short octaves, float* out,
                     float (*rule)(float, double)) {
  WaveletLock lock;
  if (!in || !out || !shape_fits(n, octaves) || std::isnan(sigma)) return 0;
  const float r = std::sqrt(static_cast<float>(n));
  for (int k = 0; k < n; ++k) out[k] = in[k] / r;
  dwt(out, static_cast<uint32_t>(n), octaves);
  // The division by n under the root matches the scaling of the input by 1 / sqrt(n), so the
  // effect equals a threshold of sigma * sqrt(2 ln n) on unscaled coefficients.
  const float t = static_cast<float>(std::sqrt(2 * std::log(static_cast<double>(n)) / n) * sigma);
  // For n = 16 and 2 octaves, 16 - 4 = 12 details come first, and the 4 approximation values
  // behind them are skipped.
  const int details = n - (n >> octaves);
  for (int k = 0; k < details; ++k) out[k] = rule(out[k], t);
  idwt(out, n, octaves);
  for (int k = 0; k < n; ++k) out[k] *= r;
  return n;
}

}  // namespace

int descending_order(const void* a, const void* b) {
  const float x = *static_cast<const float*>(a), y = *static_cast<const float*>(b);
  return x > y ? -1 : x < y ? 1 : 0;
}

double sure_threshold(const float* a, int m) {
  if (m < 1 || !a) return 0;
  // suffix[i] = sum of a_j^2 for j >= i.
  std::vector<double> suffix(static_cast<size_t>(m) + 1, 0.0);
  for (int i = m - 1; i >= 0; --i) suffix[i] = suffix[i + 1] + double{a[i]} * a[i];
  double best_t = a[0];
  double best_risk = suffix[0] - m;
  int greater = 0;  // values strictly above the candidate
  for (int i = 0; i < m; ++i) {
    // In a run of equal values greater stays at the start of the run, so ties are not counted as
    // above the candidate.
    if (i > 0 && a[i] < a[i - 1]) greater = i;
    const double t = a[i];
    // Values above t add t^2 each and the rest add their own squares from suffix. For magnitudes
    // 3, 1 the risk is 2 - 4 + 0 + 10 = 8 at t = 3 and 2 - 2 + 1 + 1 = 2 at t = 1, so 1 wins.
    const double risk = m - 2.0 * (m - greater) + greater * t * t + suffix[greater];
    if (risk < best_risk) {
      best_risk = risk;
      best_t = t;
    }
  }
  return best_t;
}

int sure_shrink(float* c, int m) {
  if (m < 1) return m;
  // Every fraction is forwarded; a long sort is polled in between.
  ProgressGate gate(kShrinkProgressId, 0.0);
  msg_report("\n    Compute absolute values");
  std::vector<float> mag(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) mag[k] = std::fabs(c[k]);
  if (!gate.update(0.3333)) return -10;
  msg_report("\n    Sort absolute values");
  if (!sort_polling(mag.begin(), mag.end(), std::greater<float>(), gate)) return -10;
  const double t = sure_threshold(mag.data(), m);
  if (!gate.update(0.6667)) return -10;
  msg_report("\n    Shrink coefficients\n");
  // c is changed only from here on, so an abort above leaves it as it was.
  for (int k = 0; k < m; ++k) c[k] = soft(c[k], t);
  return m;
}

int sure_shrink_level(float* c, uint32_t m, unsigned short sparse_test, short half_split) {
  if (!c || m < 1 || m > 0x7fffffffu) return 0;
  const int n = static_cast<int>(m);
  if (sparse_test) {
    double s2 = 0;
    for (int k = 0; k < n; ++k) s2 += double{c[k]} * c[k] - 1;
    s2 /= n;
    // For m = 256 the limit is 8^1.5 / 16, about 1.41, and the universal threshold below is about
    // 3.33.
    const double eta = std::pow(std::log2(static_cast<double>(m)), 1.5) / std::sqrt(static_cast<double>(m));
    if (s2 <= eta) {
      const double t = std::sqrt(2 * std::log(static_cast<double>(m)));
      for (int k = 0; k < n; ++k) c[k] = soft(c[k], t);
      return n;
    }
  }
  if (!half_split) return sure_shrink(c, n);
  const int h = n / 2;
  std::vector<float> order, first, second;
  try {
    order.resize(n);
    first.resize(h);
    second.resize(h);
  } catch (const std::bad_alloc&) {
    msg_error("\nError in function SureShrinking:");
    msg_error("\n          Could not allocate memory for auxiliar pointers!");
    return 0;
  }
  for (int k = 0; k < n; ++k) order[k] = static_cast<float>(k);
  if (random_permutation(order.data(), n) != 0) return 0;
  auto index = [&](int k) { return static_cast<int>(order[k]); };
  // Both sets of magnitudes are taken before any coefficient changes, so each threshold comes from
  // untouched values of the half it is not applied to.
  for (int k = 0; k < h; ++k) {
    first[k] = std::fabs(c[index(k)]);
    second[k] = std::fabs(c[index(h + k)]);
  }
  std::sort(first.begin(), first.end(), std::greater<float>());
  std::sort(second.begin(), second.end(), std::greater<float>());
  const double t1 = sure_threshold(first.data(), h);
  const double t2 = sure_threshold(second.data(), h);
  for (int k = 0; k < h; ++k) {
    c[index(k)] = soft(c[index(k)], t2);
    c[index(h + k)] = soft(c[index(h + k)], t1);
  }
  return n;
}

int SoftShrinking(const float* in, int n, float sigma, short octaves, float* out) {
  return threshold_shrink(in, n, sigma, octaves, out, soft);
}

int HardShrinking(const float* in, int n, float sigma, short octaves, float* out) {
  return threshold_shrink(in, n, sigma, octaves, out, hard);
}

int SureShrinking(const float* in, int n, float sigma, short octaves, float* out) {
  WaveletLock lock;
  if (!in || !out || !shape_fits(n, octaves)) return 0;
  std::vector<float> work;
  try {
    work.resize(static_cast<size_t>(n / 2));
  } catch (const std::bad_alloc&) {
    msg_error("Error in Function SureShrinking:\n");
    msg_error("Could not allocate memory for absolute values of the DWT!\n");
    return 0;
  }
  msg_report("\nCompute DWT of the selected signal");
  std::copy(in, in + n, out);
  dwt(out, static_cast<uint32_t>(n), octaves);
  double s = sigma;
  // Written as a negation so that a NaN sigma also leads to the estimate.
  if (!(s > 0)) {
    // Noise level from the finest details: median absolute value / 0.6745.
    for (int k = 0; k < n / 2; ++k) work[k] = std::fabs(out[k]);
    // Only the element at n / 4 has to be in its sorted place: for n = 16 that is index 4 of the 8
    // finest magnitudes, the upper of the two middle ones.
    std::nth_element(work.begin(), work.begin() + n / 4, work.end());
    s = work[n / 4] / 0.6745;
    if (!(s > 0)) s = 1;
  }
  for (int k = 0; k < n; ++k) out[k] = static_cast<float>(out[k] / s);
  msg_report("\nstarting Sure Shrinking procedure!\n");
  const int16_t bar = gauge_begin(kShrinkProgressId);
  for (int i = 0; i < octaves; ++i) {
    const uint32_t m = static_cast<uint32_t>(n) >> (i + 1);
    // The octave's details start at n - 2m: for n = 16 the 8 finest are at 0 and the next 4 at 8.
    // m is at least 1 because 2^octaves divides n, so a result of 0 means failure, not an empty
    // octave.
    const int r = sure_shrink_level(out + (n - 2 * m), m, 1, 1);
    if (r == 0) {
      gauge_end(bar);
      return 0;
    }
    if (r < 0 || gauge_update(bar, (i + 1.0) / octaves) < 0) {
      gauge_end(bar);
      return -10;
    }
  }
  gauge_end(bar);
  idwt(out, n, octaves);
  for (int k = 0; k < n; ++k) out[k] = static_cast<float>(out[k] * s);
  msg_output("\n\nSureShrink finished sucessfully!\n\n");
  return n;
}
