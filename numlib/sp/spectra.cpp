/*
 * Turns real float signals into spectra, coherence and phase curves. Each spectral function checks
 * the algorithm index first, then takes a single work block that it slices into a zero imaginary
 * input and the transform buffers, and runs real_fft on it. The power and cross spectra share
 * segment_spectra, which hands every segment's transforms to a caller-supplied accumulator and
 * averages at the end; the other estimates transform the whole signal once. cross_phase finishes
 * by passing its result through unwrap_phase. The block is a local vector, so every return path
 * releases it and calls share no state.
 */
#include "numlib/sp/spectra.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <numbers>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/data_window.h"
#include "numlib/sp/fft.h"
#include "numlib/status.h"

namespace {

constexpr double kSpectrumKaiserBeta = 6.0;
constexpr double kPi = std::numbers::pi;

bool valid_algorithm(short fft_algorithm) {
  // The parameter has the same name as the namespace, but a name before :: is looked up only among
  // namespaces and types, so kCount still resolves.
  if (fft_algorithm >= 0 && fft_algorithm < fft_algorithm::kCount) return true;
  msg_errorf("Invalid FFT algorithm %d.\n", fft_algorithm);
  return false;
}

// A zero-initialised block of `count` floats, or empty when it cannot be had.
std::vector<float> work_block(size_t count) {
  // Callers read an empty result as failure, so they must ask for a count above zero.
  try {
    return std::vector<float>(count, 0.0f);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// Forward transform of a real array (zero imaginary part supplied).
int real_fft(short fft_algorithm, const float* x, const float* zeros, int n, float* re, float* im) {
  return fft_run(fft_algorithm, x, zeros, n, re, im, -1);
}

// Layout of the segments: count(n) is how many whole ones fit in n samples, 0 when not even one
// does.
struct Segments {
  int length = 0;  // L
  int step = 0;
  int count(int n) const { return n < length ? 0 : (n - length) / step + 1; }
};

// With n = 1000, seglen = 256 and overlap = 128 the step is 128 and count gives (1000 - 256) / 128
// + 1 = 6; the last segment ends at sample 895 and the remaining samples are not used. For n = 1
// the length is still 2, so count is 0 and the caller reports a signal that is too short.
Segments segments(int n, int seglen, int overlap) {
  Segments s;
  s.length = std::max(2, std::min(n, seglen));
  // Keeping the overlap below the length makes the step at least 1, which the division in count
  // and the advance of the segment loop rely on.
  const int ov = std::clamp(overlap, 0, s.length - 1);
  s.step = s.length - ov;
  return s;
}

// Shared loop of the power and the cross spectrum: per segment the windowed
// transforms of x (and y when given) go to `accumulate`.
template <class Accumulate>
int segment_spectra(const float* x, const float* y, int n, int seglen, int overlap, short window,
                    short fft_algorithm, float* out, Accumulate accumulate) {
  if (!valid_algorithm(fft_algorithm)) return status::kInvalid;
  const Segments seg = segments(n, seglen, overlap);
  const int L = seg.length;
  const int count = seg.count(n);
  if (count == 0) {
    msg_error("Signal too short for a spectrum.\n");
    return status::kTooShort;
  }
  const size_t Ls = L;
  // Four slices of L floats serve the power spectrum: zeros, xr, xi and the segment buffer. The
  // cross spectrum adds yr, yi and the imaginary sums, which start at zero because the block does.
  std::vector<float> block = work_block((y ? 7 : 4) * Ls);
  if (block.empty()) {
    msg_error("Memory allocation for power spectrum failed\n");
    return status::kOutOfMemory;
  }
  float* zeros = block.data();
  float* xr = zeros + Ls;
  float* xi = xr + Ls;
  float* seg_buf = xi + Ls;
  float* yr = y ? seg_buf + Ls : nullptr;
  float* yi = y ? yr + Ls : nullptr;
  float* acc_im = y ? yi + Ls : nullptr;  // imaginary sums of the cross spectrum
  // out doubles as the accumulator, so it must not overlap x or y, which are still being read in
  // the loop. After a failed transform it holds unfinished sums.
  std::fill(out, out + L, 0.0f);
  for (int s = 0, done = 0; done < count; s += seg.step, ++done) {
    // Windowing happens in place, so it works on a copy and the input stays intact; the same
    // buffer is reused for y once x has been transformed.
    std::copy(x + s, x + s + L, seg_buf);
    apply_window(seg_buf, L, window, kSpectrumKaiserBeta, 1);
    if (real_fft(fft_algorithm, seg_buf, zeros, L, xr, xi) != 0) {
      msg_error("Memory allocation for power spectrum failed\n");
      return status::kOutOfMemory;
    }
    if (y) {
      std::copy(y + s, y + s + L, seg_buf);
      apply_window(seg_buf, L, window, kSpectrumKaiserBeta, 1);
      if (real_fft(fft_algorithm, seg_buf, zeros, L, yr, yi) != 0) {
        msg_error("Memory allocation for power spectrum failed\n");
        return status::kOutOfMemory;
      }
    }
    accumulate(L, xr, xi, yr, yi, out, acc_im);
  }
  if (y) {
    // The magnitude is taken after summing the complex products, so contributions whose phase
    // varies from segment to segment cancel; taking it per segment would lose that.
    for (int k = 0; k < L; ++k) out[k] = static_cast<float>(std::hypot(out[k], acc_im[k]) / count);
  } else {
    for (int k = 0; k < L; ++k) out[k] /= static_cast<float>(count);
  }
  return 0;
}

}  // namespace

int power_spectrum(const float* x, int n, int seglen, int overlap, short window,
                   short fft_algorithm, float* out) {
  return segment_spectra(x, nullptr, n, seglen, overlap, window, fft_algorithm, out,
                         [](int L, const float* xr, const float* xi, const float*, const float*,
                            float* acc, float*) {
                           for (int k = 0; k < L; ++k) acc[k] += xr[k] * xr[k] + xi[k] * xi[k];
                         });
}

int cross_spectrum(const float* x, const float* y, int n, int seglen, int overlap, short window,
                   short fft_algorithm, float* out) {
  return segment_spectra(x, y, n, seglen, overlap, window, fft_algorithm, out,
                         [](int L, const float* xr, const float* xi, const float* yr,
                            const float* yi, float* acc_re, float* acc_im) {
                           for (int k = 0; k < L; ++k) {
                             acc_re[k] += xr[k] * yr[k] + xi[k] * yi[k];
                             // This is the imaginary part of conj(X) Y, the negative of that of X
                             // conj(Y); the sign disappears in the final magnitude.
                             acc_im[k] += xr[k] * yi[k] - xi[k] * yr[k];
                           }
                         });
}

int phase_spectrum(const float* x, int n, short fft_algorithm, float* out) {
  if (!valid_algorithm(fft_algorithm)) return status::kInvalid;
  if (n < 1) return status::kTooShort;
  const size_t N = n;
  std::vector<float> block = work_block(3 * N);
  // The block is tested first, so the transform never gets pointers into an empty vector. Its
  // slices are zeros, real part and imaginary part.
  if (block.empty() || real_fft(fft_algorithm, x, block.data(), n, block.data() + N,
                                block.data() + 2 * N) != 0) {
    msg_error("Memory allocation for phase spectrum failed\n");
    return status::kOutOfMemory;
  }
  const float* re = block.data() + N;
  const float* im = re + N;
  for (int k = 0; k < n; ++k) out[k] = static_cast<float>(std::atan2(im[k], re[k]) * 180.0 / kPi);
  return 0;
}

int coherence(const float* x, const float* y, int n, int w, float* out, short fft_algorithm) {
  if (!valid_algorithm(fft_algorithm)) return status::kInvalid;
  if (n < 1 || w < 1 || w > n) {
    msg_errorf("Invalid band width %d for coherence of %d samples.\n", w, n);
    return status::kInvalid;
  }
  double ex = 0, ey = 0;
  for (int i = 0; i < n; ++i) {
    ex += static_cast<double>(x[i]) * x[i];
    ey += static_cast<double>(y[i]) * y[i];
  }
  // The product is also zero when two tiny energies underflow, and such signals are rejected too.
  if (ex * ey == 0) {
    msg_error("Signal has zero power ( => division by zero).\n");
    std::fill(out, out + n, 0.0f);
    return status::kTooShort;
  }
  const size_t N = n;
  std::vector<float> block = work_block(7 * N);
  if (block.empty()) {
    msg_error("Memory allocation for coherence failed\n");
    return status::kOutOfMemory;
  }
  float* zeros = block.data();
  float* sx = zeros + N;
  float* sy = sx + N;
  float* xr = sy + N;
  float* xi = xr + N;
  float* yr = xi + N;
  float* yi = yr + N;
  // A common scale factor cancels in the coherence ratio; unit energy just keeps the float
  // transforms in a moderate range whatever the input's amplitude.
  const double gx = 1 / std::sqrt(ex), gy = 1 / std::sqrt(ey);
  for (int i = 0; i < n; ++i) {
    sx[i] = static_cast<float>(x[i] * gx);
    sy[i] = static_cast<float>(y[i] * gy);
  }
  if (real_fft(fft_algorithm, sx, zeros, n, xr, xi) != 0 ||
      real_fft(fft_algorithm, sy, zeros, n, yr, yi) != 0) {
    msg_error("Memory allocation for coherence failed\n");
    return status::kOutOfMemory;
  }
  // Only whole bands are formed: n = 10 and w = 3 give bands starting at 0, 3 and 6, bin 9 is left
  // out, and out[3] onwards is not written.
  for (int s = 0; s < n - w + 1; s += w) {
    double qr = 0, qi = 0, pxx = 0, pyy = 0;
    for (int k = s; k < s + w; ++k) {
      qr += static_cast<double>(xr[k]) * yr[k] + static_cast<double>(xi[k]) * yi[k];
      qi += static_cast<double>(xr[k]) * yi[k] - static_cast<double>(xi[k]) * yr[k];
      pxx += static_cast<double>(xr[k]) * xr[k] + static_cast<double>(xi[k]) * xi[k];
      pyy += static_cast<double>(yr[k]) * yr[k] + static_cast<double>(yi[k]) * yi[k];
    }
    const double num = qr * qr + qi * qi, den = pxx * pyy;
    // A band without power in one of the signals has den = 0 and yields 0 instead of a division by
    // zero. With w = 1 the ratio is 1 wherever both bins have power, so averaging over several
    // bins is what makes the value informative.
    const double c = den > 0 ? num / den : (num > 0 ? 1.0 : 0.0);
    // By the Cauchy-Schwarz inequality num cannot exceed den, but rounding can push the quotient
    // slightly above 1.
    out[s / w] = static_cast<float>(std::min(c, 1.0));
  }
  return 0;
}

int cross_phase(const float* x, const float* y, int n, short fft_algorithm, float* out) {
  if (!valid_algorithm(fft_algorithm)) return status::kInvalid;
  if (n < 1) return status::kTooShort;
  const size_t N = n;
  std::vector<float> block = work_block(5 * N);
  float* zeros = block.data();
  if (block.empty() || real_fft(fft_algorithm, x, zeros, n, zeros + N, zeros + 2 * N) != 0 ||
      real_fft(fft_algorithm, y, zeros, n, zeros + 3 * N, zeros + 4 * N) != 0) {
    msg_error("Memory allocation for phase difference failed\n");
    return status::kOutOfMemory;
  }
  const float* xr = zeros + N;
  const float* xi = xr + N;
  const float* yr = xi + N;
  const float* yi = yr + N;
  for (int k = 0; k < n; ++k)
    out[k] = static_cast<float>(std::atan2(xi[k], xr[k]) - std::atan2(yi[k], yr[k]));
  // The difference of two angles can reach almost 2 pi either way, and unwrapping removes the
  // jumps this causes between neighbouring bins. The first bin is left as it is.
  return unwrap_phase(out, n, -kPi, kPi);
}

int wrap_phase(float* x, int n, double lo, double hi) {
  const double width = hi - lo;
  if (!(width > 0) || !std::isfinite(width)) {
    msg_error("Error: Invalid interval for wrapping.\n");
    return status::kInvalid;
  }
  // The ends as the float data hold them: a float pi counts as pi.
  const float lo_f = static_cast<float>(lo), hi_f = static_cast<float>(hi);
  // Over [-pi, pi] the value 7 has floor((7 + pi) / 2 pi) = 1, so one width is subtracted and
  // 0.717 remains; -4 gains one width and becomes 2.283. A NaN fails both comparisons and stays.
  for (int i = 0; i < n; ++i) {
    const double v = x[i];
    if (x[i] > hi_f)
      x[i] = static_cast<float>(v - std::floor((v - lo) / width) * width);
    else if (x[i] < lo_f)
      x[i] = static_cast<float>(v + std::floor((hi - v) / width) * width);
  }
  return 0;
}

int unwrap_phase(float* x, int n, double lo, double hi) {
  const double width = hi - lo, h = width / 2;
  if (!(h > 0) || !std::isfinite(width)) {
    msg_error("Error: Invalid interval for unwrapping.\n");
    return status::kInvalid;
  }
  // Runs forward in place, so x[i - 1] is already corrected and a shift carries on to the later
  // samples.
  for (int i = 1; i < n; ++i) {
    const double d = static_cast<double>(x[i - 1]) - x[i];
    // Adds the whole number of widths nearest to the jump: for 3 followed by -3 over [-pi, pi], d
    // = 6 gives floor(0.955 + 0.5) = 1, and -3 becomes 3.283.
    if (std::fabs(d) > h) x[i] = static_cast<float>(x[i] + std::floor(d / width + 0.5) * width);
  }
  return 0;
}

double phase_of(double re, double im) { return std::atan2(im, re); }

namespace {
// Comparing instead of returning a - b matters because a difference such as 0.25 would be
// truncated to 0 as an int and count as equal.
int compare_floats(float a, float b) { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

int compare_first_float(const void* a, const void* b) {
  return compare_floats(static_cast<const float*>(a)[0], static_cast<const float*>(b)[0]);
}

int compare_second_float(const void* a, const void* b) {
  return compare_floats(static_cast<const float*>(a)[1], static_cast<const float*>(b)[1]);
}
