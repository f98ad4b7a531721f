/*
 * The public filters check or clamp their parameters and hand a lambda for H(k) to one shared
 * routine, which transforms the signal, multiplies the bins and transforms back. Each lambda gives
 * its gain as separate real and imaginary parts. No state survives a call, and the shared
 * routine's status goes straight back to the caller.
 */
#include "numlib/sp/freq_filter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "numlib/bridge.h"
#include "numlib/sp/fft.h"

namespace {

struct Gain {
  double re, im;
};

const char kFailed[] = "Memory allocation for filtering failed\n";
const char kBadLimit[] = "Invalid limit frequency for this filter.";

// Forward transform, H(k) on every bin, inverse transform divided by n.
// response(k, gain) returns false to stop with -2.
template <class Response>
int filter_spectrum(const float* x, int n, short fft_algorithm, float* out, Response response) {
  if (n < 0) return -3;
  if (n == 0) return 0;
  // One zeroed block holds three arrays: the imaginary input, then both parts of the spectrum.
  // Casting n first forms the product in size_t, so 3 n cannot overflow an int.
  std::unique_ptr<float[]> block(new (std::nothrow) float[3 * static_cast<size_t>(n)]());
  if (!block) {
    msg_error(kFailed);
    return -1;
  }
  float* zeros = block.get();
  float* re = zeros + n;
  float* im = re + n;
  if (fft_run(fft_algorithm, x, zeros, n, re, im, -1) != 0) {
    msg_error(kFailed);
    return -1;
  }
  // For n = 4, k = -2, -1, 0, 1 lands in bins 2, 3, 0, 1. Adding n first keeps the remainder
  // non-negative.
  for (int k = -(n / 2); k <= (n + 1) / 2 - 1; ++k) {
    Gain h;
    if (!response(static_cast<double>(k), h)) return -2;
    const int bin = (k + n) % n;
    const double a = re[bin], b = im[bin];
    re[bin] = static_cast<float>(h.re * a - h.im * b);
    im[bin] = static_cast<float>(h.re * b + h.im * a);
  }
  // zeros is no longer needed as input: it takes the imaginary result.
  if (fft_run(fft_algorithm, re, im, n, out, zeros, 1) != 0) {
    msg_error(kFailed);
    return -1;
  }
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(out[i] / static_cast<double>(n));
  return 0;
}

int invalid(const char* text) {
  msg_error(text);
  return -3;
}

// A corner or centre frequency in bins: positive and finite (an infinite one
// makes every response value inf/inf).
bool valid_limit(float f) { return f > 0.0f && std::isfinite(f); }

}  // namespace

int fft_filter(const float* x, int n, int lo, int hi, short fft_algorithm, float* out) {
  const int half = n / 2;
  int top = std::max(lo, hi);
  const int bottom = (lo >= 0 && lo < half) ? lo : 0;
  // lo and hi are not swapped: with n = 16, lo = 4, hi = 2 both ends become 4. For n = 1 top is -1
  // and even the mean is removed.
  if (top < 0 || top >= half) top = half - 1;
  return filter_spectrum(x, n, fft_algorithm, out, [&](double k, Gain& h) {
    const double a = std::fabs(k);
    h = {(a >= bottom && a <= top) ? 1.0 : 0.0, 0.0};
    return true;
  });
}

int fft_lowpass1(const float* x, int n, float fc, short fft_algorithm, float* out) {
  if (!valid_limit(fc)) return invalid(kBadLimit);
  const double c = fc;
  return filter_spectrum(x, n, fft_algorithm, out, [&](double k, Gain& h) {
    // fc / (fc + ik) is extended by fc - ik to make the denominator real. At k = fc the result is
    // 0.5 - 0.5i, a gain of 0.707.
    const double d = k * k + c * c;
    h = {c * c / d, -k * c / d};
    return true;
  });
}

int fft_highpass1(const float* x, int n, float fc, short fft_algorithm, float* out) {
  if (!valid_limit(fc)) return invalid(kBadLimit);
  const double c = fc;
  return filter_spectrum(x, n, fft_algorithm, out, [&](double k, Gain& h) {
    const double d = k * k + c * c;
    h = {k * k / d, k * c / d};
    return true;
  });
}

int fft_bandpass(const float* x, int n, float f1, float f2, short fft_algorithm, float* out) {
  if (!valid_limit(f1) || !valid_limit(f2)) return invalid(kBadLimit);
  const double a = f1, b = f2;
  return filter_spectrum(x, n, fft_algorithm, out, [&](double k, Gain& h) {
    const double k2 = k * k, d = (k2 + b * b) * (k2 + a * a);
    // The imaginary part vanishes at k^2 = f1 f2, where the gain is f2 / (f1 + f2): 0.8 at k = 20
    // for f1 = 10, f2 = 40.
    h = {k2 * (a * b + b * b) / d, k * (a * b * b - k2 * b) / d};
    return true;
  });
}

int fft_notch(const float* x, int n, float f0, float b, short fft_algorithm, float* out) {
  if (!valid_limit(f0) || !std::isfinite(b)) return invalid(kBadLimit);
  // q is the width |b| itself (not clamped), so that numerator and
  // denominator stay one rational response for every width.
  const double q = std::fabs(static_cast<double>(b)), F = static_cast<double>(f0) * f0, B = q * q * F;
  return filter_spectrum(x, n, fft_algorithm, out, [&](double k, Gain& h) {
    const double k2 = k * k;
    // Squared magnitude of the complex denominator. With f0 = 10, b = 0.5 and k = 0 it is 15625,
    // and the gain 12500 / 15625 = 0.8.
    const double den = (k2 + B) * (k2 + B) + F * F - 2.0 * F * (k2 - B);
    if (den == 0.0) return false;
    h = {(k2 - B - F) * (k2 - F) / den, (k2 - F) * 2.0 * q * k * f0 / den};
    return true;
  });
}

int fft_gauss(const float* x, int n, float f0, float sigma, short fft_algorithm, float* out) {
  // The negated comparison also rejects a NaN sigma.
  if (!(sigma > 0.0f) || !std::isfinite(sigma)) return invalid("Invalid sigma for Gauss filter.");
  if (!std::isfinite(f0)) return invalid(kBadLimit);
  const double s2 = 2.0 * static_cast<double>(sigma) * sigma;
  return filter_spectrum(x, n, fft_algorithm, out, [&](double k, Gain& h) {
    const double d = std::fabs(k) - f0;
    h = {std::exp(-d * d / s2), 0.0};
    return true;
  });
}
