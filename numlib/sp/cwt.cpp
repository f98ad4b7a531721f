/*
 * Builds the transform one octave at a time: each pass of the loop in cwt filters A with the
 * hi_ana taps into a row of out, smooths A with the lo_ana taps into B, swaps the two and doubles
 * the tap spacing. filter_span does both filterings, reading the buffer directly in the middle and
 * through a fetch callback near the ends. The boundary mode therefore acts through the buffer
 * layout and the callback alone. cwt_magnitude runs cwt and then rectifies its rows in place.
 */
#include "numlib/sp/cwt.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/dwt.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"

namespace {

constexpr int16_t kCwtProgressId = 5011;
constexpr int kMaxCwtOctaves = 24;

// The threshold is absolute, not relative to the signal: a sum of 5e-10 becomes exactly 0, so
// input of very small magnitude can vanish altogether.
float small_to_zero(double s) { return std::fabs(s) < 1e-9 ? 0.0f : static_cast<float>(s); }

// One a-trous filter pass: out[k] = sum_j f[j] v(k + step (j - c)) for k in
// [k0, k1). `base[i]` is addressable for i in [lo, hi); other indices go
// through `fetch` (the extension of the mode).
template <class Fetch>
void filter_span(const float* base, int64_t lo, int64_t hi, Fetch fetch, const double* f, int L,
                 int c, int64_t step, float* out, int64_t k0, int64_t k1) {
  // From first to last every tap falls inside [lo, hi), so no fetch is needed there. With L = 4, c
  // = 1, step = 2 and [0, 10), first = 2 (reads 0, 2, 4, 6) and last = 5 (reads 3, 5, 7, 9).
  const int64_t first = std::max(k0, lo + c * step);
  const int64_t last = std::min(k1 - 1, hi - 1 - (L - 1 - c) * step);
  auto edge = [&](int64_t k) {
    double s = 0;
    for (int j = 0; j < L; ++j) s += f[j] * fetch(k + step * (j - c));
    out[k] = small_to_zero(s);
  };
  // The spread filter is wider than the buffer. Without this branch the two edge loops below could
  // run outside [k0, k1), because first may exceed k1.
  if (first > last) {
    for (int64_t k = k0; k < k1; ++k) edge(k);
    return;
  }
  for (int64_t k = k0; k < first; ++k) edge(k);
  for (int64_t k = first; k <= last; ++k) {
    const float* x = base + k - c * step;
    double s = 0;
    for (int j = 0; j < L; ++j) s += f[j] * x[j * step];
    out[k] = small_to_zero(s);
  }
  for (int64_t k = last + 1; k < k1; ++k) edge(k);
}

// C++ remainders take the sign of the dividend, hence the second modulo: for period 6, index -1
// gives -1, then 5.
int64_t wrap(int64_t i, int64_t period) { return ((i % period) + period) % period; }

}  // namespace

int cwt(const float* in, uint32_t n, unsigned short octaves, short voices, float* out) {
  WaveletLock lock;
  if (voices < 1) {
    msg_error("The number of voices must be larger than zero!\n");
    return 0;
  }
  const wavelet_record* w = get_wavelet();
  if (!w || !in || !out || n == 0 || n > 0x7fffffffu) return 0;
  short mode = get_boundary_treatment();
  if (mode != kBoundaryMirror && mode != kBoundaryZero && mode != kBoundaryPeriodic) {
    msg_error("Function for handling the boundaries is undefined!\n");
    return 0;
  }
  if (octaves > kMaxCwtOctaves) {
    msg_error("Too many octaves for the continuous wavelet transform!\n");
    return 0;
  }
  // A single sample would make the mirror period 2 * 1 - 2 = 0, and wrap would divide by it.
  if (mode == kBoundaryMirror && n < 2) mode = kBoundaryPeriodic;
  const int64_t N = n;
  const int Lh = w->len_hi_ana, ch = w->off_hi_ana, Ll = w->len_lo_ana, cl = w->off_lo_ana;
  // Period (mirror, periodic) or zero margin P of the smoothed signals.
  int64_t period = mode == kBoundaryMirror ? 2 * N - 2 : N;
  int64_t P = 0;
  // One octave needs no margin, since only rows after the first read a smoothed signal. With Ll =
  // 4, cl = 1 and 3 octaves, P = 2 * 3 = 6: 2 samples from step 1 and 4 from step 2.
  if (mode == kBoundaryZero && octaves > 1) {
    // The smoothing of octaves 0..O-2 widens the support by at most
    // (Ll - 1) * (2^(O-1) - 1) samples on either side.
    P = int64_t{std::max(Ll - 1 - cl, cl)} * ((int64_t{1} << (octaves - 1)) - 1);
  }
  const int64_t len = mode == kBoundaryZero ? N + 2 * P : period;
  std::vector<float> bufA, bufB;
  try {
    bufA.assign(static_cast<size_t>(len), 0.0f);
    bufB.assign(static_cast<size_t>(len), 0.0f);
  } catch (const std::bad_alloc&) {
    msg_error("Could not allocate memory for auxiliar pointers in module cwt.c\n");
    return 0;
  }
  // Index 0 is the first signal sample in both buffers, so in zero mode negative indices down to
  // -P are valid.
  float* A = bufA.data() + P;
  float* B = bufB.data() + P;
  std::copy(in, in + N, A);
  // Stores one whole period without repeating the end samples: for N = 4 the buffer holds in[0],
  // in[1], in[2], in[3], in[2], in[1].
  if (mode == kBoundaryMirror)
    for (int64_t k = 1; k <= N - 2; ++k) A[2 * N - 2 - k] = in[k];
  int64_t left = 0, right = N - 1;  // support of the smoothed signal (zero mode)

  msg_output("\nStarting computation of continious wavelet transform\n");
  const int16_t bar = gauge_begin(kCwtProgressId);
  int64_t step = 1;
  int result = static_cast<int>(n);
  for (int o = 0; o < octaves; ++o) {
    // An abort leaves the loop instead of returning, so that gauge_end still runs.
    if (gauge_update(bar, (o + 0.5) / octaves) < 0) {
      result = 0;
      break;
    }
    const float* cur = A;
    auto fetch = [&](int64_t i) -> double {
      if (mode == kBoundaryZero) return i < -P || i >= N + P ? 0.0 : cur[i];
      return cur[wrap(i, period)];
    };
    const int64_t lo = mode == kBoundaryZero ? -P : 0;
    const int64_t hi = mode == kBoundaryZero ? N + P : period;
    filter_span(A, lo, hi, fetch, w->hi_ana.data(), Lh, ch, step, out + o * N, 0, N);
    if (gauge_update(bar, (o + 1.0) / octaves) < 0) {
      result = 0;
      break;
    }
    if (o + 1 < octaves) {
      if (mode == kBoundaryZero) {
        // A tap reaches (Ll - 1 - cl) * step to the right and cl * step to the left, so the
        // support grows by these amounts on the opposite sides. Only this span is computed; the
        // rest of the margin stays zero.
        const int64_t l2 = std::max(-P, left - (Ll - 1 - cl) * step);
        const int64_t r2 = std::min(N + P - 1, right + cl * step);
        filter_span(A, lo, hi, fetch, w->lo_ana.data(), Ll, cl, step, B, l2, r2 + 1);
        left = l2;
        right = r2;
      } else {
        filter_span(A, lo, hi, fetch, w->lo_ana.data(), Ll, cl, step, B, 0, period);
      }
      std::swap(A, B);
    }
    step *= 2;
  }
  if (result) msg_output("Computation finished.\n");
  gauge_end(bar);
  return result;
}

int cwt_magnitude(const float* in, uint32_t n, unsigned short octaves, short voices, float* out) {
  // cwt takes the same lock again on this thread, so the lock has to allow nesting.
  WaveletLock lock;
  if (!cwt(in, n, octaves, voices, out)) return 0;
  const int16_t bar = gauge_begin(kCwtProgressId);
  for (int o = 0; o < octaves; ++o) {
    float* row = out + static_cast<size_t>(o) * n;
    for (uint32_t k = 0; k < n; ++k) row[k] = std::fabs(row[k]);
    if (gauge_update(bar, (o + 1.0) / octaves) < 0) {
      gauge_end(bar);
      return 0;
    }
  }
  gauge_end(bar);
  return static_cast<int>(n);
}
