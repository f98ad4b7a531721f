/*
 * Computes correlations, convolutions, surrogate series and Hilbert transforms of real signals by
 * going to the frequency domain, changing the bins and transforming back. The inverse transform is
 * unnormalised, so results are divided by the length unless a ratio or a ranking cancels the
 * factor. Each function takes one zeroed block, cuts it into equal arrays and reuses them once
 * their contents are spent, so the order of steps matters. Autocorrelation and crosscorr wrap
 * around circularly; linear_convolution pads with zeros to avoid that.
 */
#include "numlib/sp/correlation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>
#include <memory>
#include <new>

#include "numlib/bridge.h"
#include "numlib/sp/fft.h"
#include "numlib/sp/noise.h"
#include "numlib/sp/spectra.h"

namespace {

// A zero-initialised block of count floats, or null.
std::unique_ptr<float[]> work_block(int n, int count) {
  // The product is formed in size_t so that it cannot overflow int. The trailing () zeroes the
  // block, which callers rely on for their imaginary input.
  return std::unique_ptr<float[]>(new (std::nothrow) float[static_cast<size_t>(n) * count]());
}

// A strict weak order on floats with NaN after every number, so sorting data
// that hold NaN stays well defined.
bool nan_last_less(float a, float b) {
  if (std::isnan(a)) return false;
  return std::isnan(b) || a < b;
}

int next_power_of_two(int64_t n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

}  // namespace

int autocorr(const float* x, int n, float* out) {
  if (n < 1) {
    msg_error("Signal has zero variance ( => division by zero).\n");
    return -2;
  }
  // Tested exactly and before the transform, whose rounding could leave a constant signal with a
  // tiny nonzero variance. One finite sample counts as constant too.
  if (std::all_of(x, x + n, [&](float v) { return v == x[0]; })) {
    msg_error("Signal has zero variance ( => division by zero).\n");
    std::fill(out, out + n, 0.0f);
    return -2;
  }
  auto block = work_block(n, 3);
  if (!block) {
    msg_error("Memory allocation for autocorrelation failed\n");
    return -1;
  }
  float* zeros = block.get();
  float* im = zeros + n;
  float* power = im + n;
  if (fft_mixed_radix(x, zeros, n, out, im, -1) != 0) {
    msg_error("Memory allocation for autocorrelation failed\n");
    return -1;
  }
  out[0] = im[0] = 0.0f;  // removes the mean
  // The inverse transform of the power spectrum is the circular autocorrelation, so lags k and n -
  // k hold the same value.
  for (int k = 0; k < n; ++k) power[k] = out[k] * out[k] + im[k] * im[k];
  if (fft_mixed_radix(power, zeros, n, out, im, 1) != 0) {
    msg_error("Memory allocation for autocorrelation failed\n");
    return -1;
  }
  // A variance too small for float squares (it underflowed to 0).
  if (!(out[0] > 0.0f)) {
    // The negated comparison also brings a NaN in out[0] here.
    msg_error("Signal has zero variance ( => division by zero).\n");
    std::fill(out, out + n, 0.0f);
    return -2;
  }
  // Runs downwards so that out[0], the divisor, is itself divided last and becomes 1. The factor n
  // of the inverse transform cancels here.
  for (int k = n - 1; k >= 0; --k) out[k] /= out[0];
  return 0;
}

// For correlation, out[k] is the sum of x[i] y[(i + k) mod n] over the root of both energies: x =
// {1, 0, 0} and y = {0, 1, 0} peak at out[1] = 1. For convolution the inputs stay unscaled.
int crosscorr(const float* x, const float* y, int n, unsigned short correlate, float* out) {
  if (n < 1) {
    msg_error("Signal has zero power ( => division by zero).\n");
    return -2;
  }
  auto block = work_block(n, 6);
  if (!block) {
    msg_error("Memory allocation for cross correlation failed\n");
    return -1;
  }
  float* zeros = block.get();
  float* input = zeros + n;
  float* xr = input + n;
  float* xi = xr + n;
  float* yr = xi + n;
  float* yi = yr + n;
  const int16_t bar = gauge_begin(correlate ? 3004 : 3003);
  // Once the gauge is open, every error exit goes through here so that the bar is closed.
  auto fail = [&](int status, const char* text) {
    if (text) msg_error(text);
    gauge_end(bar);
    return status;
  };
  double sx = 1.0, sy = 1.0;
  if (correlate) {
    double ex = 0.0, ey = 0.0;
    for (int i = 0; i < n; ++i) {
      ex += static_cast<double>(x[i]) * x[i];
      ey += static_cast<double>(y[i]) * y[i];
    }
    if (ex * ey == 0.0) {
      std::fill(out, out + n, 0.0f);
      return fail(-2, "Signal has zero power ( => division by zero).\n");
    }
    sx = std::sqrt(ex);
    sy = std::sqrt(ey);
  }
  if (gauge_update(bar, 0.1) < 0) return fail(-1, nullptr);
  const char* kFftFailed = "Memory allocation for convolution failed\n";
  for (int i = 0; i < n; ++i) input[i] = static_cast<float>(x[i] / sx);
  if (fft_mixed_radix(input, zeros, n, xr, xi, -1) != 0) return fail(-1, kFftFailed);
  if (gauge_update(bar, 0.4) < 0) return fail(-1, nullptr);
  for (int i = 0; i < n; ++i) input[i] = static_cast<float>(y[i] / sy);
  if (fft_mixed_radix(input, zeros, n, yr, yi, -1) != 0) return fail(-1, kFftFailed);
  if (gauge_update(bar, 0.7) < 0) return fail(-1, nullptr);
  // Convolution X Y, correlation conj(X) Y, into x's arrays.
  for (int k = 0; k < n; ++k) {
    // a and b keep the old bin, since xr[k] is overwritten before xi[k] is computed.
    const double a = xr[k], b = correlate ? -xi[k] : xi[k];
    xr[k] = static_cast<float>(a * yr[k] - b * yi[k]);
    xi[k] = static_cast<float>(b * yr[k] + a * yi[k]);
  }
  // The spectrum of y is spent by now, so yr takes the imaginary output, which is not used.
  if (fft_mixed_radix(xr, xi, n, out, yr, 1) != 0) return fail(-1, kFftFailed);
  for (int k = 0; k < n; ++k) out[k] = static_cast<float>(out[k] / static_cast<double>(n));
  gauge_end(bar);
  return 0;
}

// Builds a random series that keeps the moduli of x's spectrum, and so its circular
// autocorrelation, while the phases are drawn anew or permuted. kDataShuffle goes on to put the
// original values of x in the rank order of that series, which keeps the value distribution
// exactly.
int surrogate(const float* x, int n, short method, float* out, short fft_algorithm) {
  using namespace surrogate_method;
  // The algorithm number indexes fft_table directly, so it must be in range before use.
  if (n < 1 || method < kRandomPhase || method > kDataShuffle || fft_algorithm < 0 ||
      fft_algorithm >= fft_algorithm::kCount)
    return -1;
  const char* kFailed = "Memory allocation for surrogate data failed\n";
  auto block = work_block(n, 4);
  if (!block) {
    msg_error(kFailed);
    return -1;
  }
  float* xr = block.get();
  float* xi = xr + n;
  float* sr = xi + n;
  float* si = sr + n;
  const int16_t bar = gauge_begin(1306);
  auto finish = [&](int status, const char* text) {
    if (text) msg_error(text);
    gauge_end(bar);
    return status;
  };
  // si is still zero: the imaginary input.
  if (fft_table[fft_algorithm](x, si, n, xr, xi, -1) != 0) return finish(-1, kFailed);
  if (gauge_update(bar, 0.1) < 0) return finish(-10, nullptr);

  // Phases of bins 0 .. h. The ordinary bins 1 .. (n-1)/2 get new phases; bin
  // 0 (the mean) keeps its own, and so does the Nyquist bin h = n/2 of an even
  // n under shuffling (it is 0 under random phases).
  const int h = n / 2, ordinary = (n - 1) / 2;
  std::vector<float> phase(static_cast<size_t>(h) + 1);
  for (int k = 0; k <= h; ++k) phase[k] = std::atan2(xi[k], xr[k]);
  if (method == kPhaseShuffle) {
    if (shuffle_samples(phase.data() + 1, ordinary) != 0) return finish(-1, nullptr);
  } else {
    for (int k = 1; k <= ordinary; ++k) phase[k] = static_cast<float>(uniform_random(-M_PI, M_PI));
    if (n % 2 == 0) phase[h] = 0.0f;
  }
  for (int k = 0; k <= h; ++k) {
    const double a = std::hypot(static_cast<double>(xr[k]), static_cast<double>(xi[k]));
    xr[k] = static_cast<float>(a * std::cos(phase[k]));
    xi[k] = static_cast<float>(a * std::sin(phase[k]));
  }
  // Bins 0 and h of a real signal are real. A phase of pi rounded to float leaves a small sine,
  // which is cleared here.
  xi[0] = 0.0f;
  if (n % 2 == 0 && h > 0) xi[h] = 0.0f;
  for (int k = 1; k <= h; ++k) {
    // Conjugate symmetry makes the inverse transform real. For even n the step k = h maps onto
    // itself, harmlessly, as xi[h] is already 0.
    xr[n - k] = xr[k];
    xi[n - k] = -xi[k];
  }
  if (fft_table[fft_algorithm](xr, xi, n, sr, si, 1) != 0) return finish(-1, kFailed);
  if (gauge_update(bar, 0.5) < 0) return finish(-10, nullptr);

  if (method != kDataShuffle) {
    for (int i = 0; i < n; ++i) out[i] = static_cast<float>(sr[i] / static_cast<double>(n));
    return finish(0, nullptr);
  }
  // The values of x, ordered by the ranks of the phase-randomised series.
  std::vector<std::pair<float, int>> ranks;
  std::vector<float> sorted;
  try {
    ranks.resize(n);
    sorted.assign(x, x + n);
  } catch (const std::bad_alloc&) {
    return finish(-1, kFailed);
  }
  // Only the order of sr matters, so it is not divided by n. With x = {5, 1, 3} and sr = {0.2,
  // 0.9, -0.4}, the ascending positions are 2, 0, 1 and out becomes {3, 5, 1}.
  for (int i = 0; i < n; ++i) ranks[i] = {sr[i], i};
  std::sort(ranks.begin(), ranks.end(),
            [](const auto& a, const auto& b) { return nan_last_less(a.first, b.first); });
  std::sort(sorted.begin(), sorted.end(), nan_last_less);
  for (int i = 0; i < n; ++i) out[ranks[i].second] = sorted[i];
  return finish(0, nullptr);
}

// Overlap-add: each block of x is convolved with h separately and the results are summed in out,
// which must hold n + m - 1 floats.
int linear_convolution(const float* x, int n, const float* h, int m, float* out) {
  if (n < 1 || m < 1) return -3;
  const int64_t total = static_cast<int64_t>(n) + m - 1;
  // Blocks of N - m + 1 input samples; N about 8 m keeps the transform cost
  // per output sample low, and one block suffices for short signals.
  const int N = static_cast<int>(std::min<int64_t>(next_power_of_two(total), next_power_of_two(8 * static_cast<int64_t>(m))));
  // A full block yields B + m - 1 = N samples, so the circular convolution never wraps.
  const int B = N - m + 1;
  auto block = work_block(N, 7);
  if (!block) return -1;
  float* zeros = block.get();
  float* hr = zeros + N;
  float* hi = hr + N;
  float* in = hi + N;
  float* fr = in + N;
  float* fi = fr + N;
  float* part = fi + N;
  std::copy(h, h + m, in);
  if (fft_mixed_radix(in, zeros, N, hr, hi, -1) != 0) return -1;
  std::fill(out, out + total, 0.0f);
  const double scale = 1.0 / N;
  for (int start = 0; start < n; start += B) {
    const int len = std::min(B, n - start);
    std::copy(x + start, x + start + len, in);
    // Clears the padding each time, because the inverse transform below leaves its imaginary
    // output in this array.
    std::fill(in + len, in + N, 0.0f);
    if (fft_mixed_radix(in, zeros, N, fr, fi, -1) != 0) return -1;
    for (int k = 0; k < N; ++k) {
      const double a = fr[k], b = fi[k];
      fr[k] = static_cast<float>((a * hr[k] - b * hi[k]) * scale);
      fi[k] = static_cast<float>((a * hi[k] + b * hr[k]) * scale);
    }
    if (fft_mixed_radix(fr, fi, N, part, in, 1) != 0) return -1;
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(len) + m - 1, total - start);
    // The last m - 1 samples of a block overlap the next one, hence the addition into a zeroed
    // out.
    for (int64_t i = 0; i < count; ++i) out[start + i] += part[i];
  }
  return 0;
}

// Forms the analytic signal, whose real part is x and whose imaginary part is the Hilbert
// transform, and derives the chosen output from the two.
int hilbert(const float* x, int n, short mode, short fft_algorithm, float* out) {
  if (n < 1 || mode < hilbert_mode::kPhase || mode > hilbert_mode::kTransform) {
    msg_error("Invalid parameters for Hilbert transformation.\n");
    return -3;
  }
  auto block = work_block(n, 3);
  if (!block || fft_run(fft_algorithm, x, block.get(), n, block.get() + n, block.get() + 2 * n, -1) != 0) {
    msg_error("Memory allocation for filtering failed\n");
    return -1;
  }
  float* zi = block.get();  // the zero input, then the imaginary result
  float* re = zi + n;
  float* im = re + n;
  // Positive frequencies doubled, negative ones removed; bin 0 and the
  // Nyquist bin belong to both sides and stay as they are.
  for (int k = 1; k <= (n - 1) / 2; ++k) {
    re[k] *= 2.0f;
    im[k] *= 2.0f;
  }
  // For n = 8, bins 1 to 3 are doubled, 4 is kept and 5 to 7 are cleared; for n = 7, bins 1 to 3
  // are doubled and 4 to 6 cleared.
  for (int k = n / 2 + 1; k < n; ++k) re[k] = im[k] = 0.0f;
  if (fft_run(fft_algorithm, re, im, n, out, zi, 1) != 0) {
    msg_error("Memory allocation for Hilbert transformation failed\n");
    return -1;
  }
  const double scale = 1.0 / n;
  for (int i = 0; i < n; ++i) {
    switch (mode) {
      case hilbert_mode::kAmplitude: out[i] = static_cast<float>(std::hypot(out[i], zi[i]) * scale); break;
      case hilbert_mode::kTransform: out[i] = static_cast<float>(zi[i] * scale); break;
      // The phase needs no scaling, as the common factor n cancels in atan2.
      default: out[i] = static_cast<float>(std::atan2(zi[i], out[i])); break;
    }
  }
  if (mode == hilbert_mode::kPhase) unwrap_phase(out, n, -M_PI, M_PI);
  return 0;
}
