// Complex and real cepstra, and the radix-2 helpers of the deconvolution.
#include "numlib/sp/cepstrum.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <new>
#include <numbers>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/fft.h"
#include "numlib/sp/spectra.h"
#include "numlib/status.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<float> work_block(size_t count) {
  try {
    return std::vector<float>(count, 0.0f);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// Rotates c so that index 0 lands at floor(n/2); non-finite values become the
// undefined-sample mark.
void rotate_to_centre(const float* c, int n, float* out) {
  const int h = n / 2;
  for (int k = 0; k < n; ++k) {
    const float v = c[k];
    out[(k + h) % n] = std::isfinite(v) ? v : FLT_MAX;
  }
}

// The winding d of the unwrapped phase ph of a real signal: ph[n - k] =
// 2 pi d - ph[k], so for even n the middle bin holds pi d and for odd n the
// two middle bins add up to 2 pi d. A signal delayed by D samples winds
// d = -D times; removing the slope 2 pi d / n per bin leaves an odd phase.
int winding(const float* ph, int n) {
  if (n < 2) return 0;
  const double turns = n % 2 == 0 ? ph[n / 2] / kPi : (static_cast<double>(ph[n / 2]) + ph[n / 2 + 1]) / (2 * kPi);
  return static_cast<int>(std::lround(turns));
}

// The work block of a cepstrum: zeros, re, im, log modulus and a fifth array
// of n floats. Transforms x and fills the log modulus (and the phase into the
// fifth array when `phase`); a bin of modulus 0 reports `zero_text`.
struct Cepstrum {
  std::vector<float> block;
  float *zeros, *re, *im, *mag, *fifth;
};

int log_spectrum(const float* x, int n, bool phase, const char* zero_text, Cepstrum* c) {
  const size_t N = n;
  c->block = work_block(5 * N);
  if (c->block.empty()) {
    msg_error("Memory allocation for cepstrum failed!\n");
    return status::kOutOfMemory;
  }
  c->zeros = c->block.data();
  c->re = c->zeros + N;
  c->im = c->re + N;
  c->mag = c->im + N;
  c->fifth = c->mag + N;
  if (fft_mixed_radix(x, c->zeros, n, c->re, c->im, -1) != 0) {
    msg_error("Memory allocation for cepstrum failed!\n");
    return status::kOutOfMemory;
  }
  for (int k = 0; k < n; ++k) {
    const double m = std::hypot(static_cast<double>(c->re[k]), static_cast<double>(c->im[k]));
    if (m == 0.0) {
      msg_error(zero_text);
      return status::kTooShort;
    }
    c->mag[k] = static_cast<float>(std::log(m));
    if (phase) c->fifth[k] = static_cast<float>(std::atan2(c->im[k], c->re[k]));
  }
  return 0;
}

}  // namespace

int cceps(const float* x, int n, float* out, int* delay) {
  if (n < 1) {
    msg_error("Division by zero in function cceps()!\n");
    return status::kTooShort;
  }
  Cepstrum w;
  if (const int rc = log_spectrum(x, n, true, "Division by 0 in routine cceps!\n", &w); rc != 0) return rc;
  float* ph = w.fifth;
  unwrap_phase(ph, n, -kPi, kPi);
  // Remove the linear phase of the whole-sample delay.
  const int d = winding(ph, n);
  if (d != 0)
    for (int k = 0; k < n; ++k) ph[k] = static_cast<float>(ph[k] - 2 * kPi * d * k / n);
  if (delay) *delay = d;
  if (fft_mixed_radix(w.mag, ph, n, w.re, w.im, 1) != 0) {
    msg_error("Memory allocation for cepstrum failed!\n");
    return status::kOutOfMemory;
  }
  rotate_to_centre(w.re, n, out);
  return 0;
}

int icceps(const float* c, int n, int delay, float* out) {
  if (n < 1) return status::kTooShort;
  const size_t N = n;
  std::vector<float> w = work_block(5 * N);
  if (w.empty()) return status::kOutOfMemory;
  float* zeros = w.data();
  float* cc = zeros + N;
  float* re = cc + N;
  float* im = re + N;
  float* tmp = im + N;
  const int h = n / 2;
  for (int k = 0; k < n; ++k) cc[k] = c[(k + h) % n] / static_cast<float>(n);
  if (fft_mixed_radix(cc, zeros, n, re, im, -1) != 0) return status::kOutOfMemory;
  for (int k = 0; k < n; ++k) {
    const double phase = im[k] + 2 * kPi * delay * k / n;
    const double m = std::exp(static_cast<double>(re[k]));
    re[k] = static_cast<float>(m * std::cos(phase));
    im[k] = static_cast<float>(m * std::sin(phase));
  }
  if (fft_mixed_radix(re, im, n, out, tmp, 1) != 0) return status::kOutOfMemory;
  for (int k = 0; k < n; ++k) out[k] /= static_cast<float>(n);
  return 0;
}

int rceps(const float* x, int n, float* out) {
  if (n < 1) {
    msg_error("Division by zero in function rceps()!\n");
    return status::kTooShort;
  }
  Cepstrum w;
  if (const int rc = log_spectrum(x, n, false, "Zero in the spectrum ( => log of 0) in routine rceps!\n", &w);
      rc != 0)
    return rc;
  if (fft_mixed_radix(w.mag, w.zeros, n, w.re, w.fifth, 1) != 0) {
    msg_error("Memory allocation for cepstrum failed!\n");
    return status::kOutOfMemory;
  }
  rotate_to_centre(w.re, n, out);
  return 0;
}

int fft(float* re, float* im, int base, int n) {
  if (n < 1 || (n & (n - 1)) != 0) return status::kInvalid;
  const size_t N = n;
  std::vector<float> w = work_block(2 * N);
  if (w.empty()) return status::kOutOfMemory;
  if (fft_pow2(re + base, im + base, n, w.data(), w.data() + N, -1) != 0) return status::kOutOfMemory;
  for (int k = 0; k < n; ++k) {
    re[base + k] = w[k];
    im[base + k] = w[N + k];
  }
  return 0;
}

int amplitude_phase(float* re, float* ph, int n) {
  for (int k = 1; k <= n; ++k) ph[k] = 0.0f;
  const int rc = fft(re, ph, 1, n);
  if (rc != 0) return rc;
  for (int k = 1; k <= n; ++k) {
    const float r = re[k], i = ph[k];
    re[k] = static_cast<float>(std::hypot(static_cast<double>(r), static_cast<double>(i)));
    if (r != 0.0f)
      ph[k] = static_cast<float>(std::atan2(i, r));
    else
      ph[k] = i == 0.0f ? 0.0f : static_cast<float>(i < 0 ? -kPi / 2 : kPi / 2);
  }
  return 0;
}
