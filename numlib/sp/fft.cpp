/*
 * Runs a transform picked by index over split real and imaginary float arrays. The table's first
 * two entries both end in the same exact engine call; the third does so only for power-of-two
 * lengths and otherwise resamples, transforms the longer sequence and keeps its central bins. The
 * complex-array entry point splits its input into a scratch block, calls through the table and
 * interleaves the results again.
 */
#include "numlib/sp/fft.h"

#include <cstddef>
#include <memory>
#include <new>

#include "numlib/sp/fft_engine.h"
#include "numlib/sp/resample.h"
#include "numlib/status.h"

namespace {

// Tests n itself because the engine reports a bad length as -1, the same code as its memory
// failures. A dir of 0 counts as forward.
int exact_dft(const float* re, const float* im, int n, float* re_out, float* im_out, int dir) {
  if (n < 1) return status::kInvalid;
  return dir > 0 ? fft_engine::inverse(re, im, n, re_out, im_out)
                 : fft_engine::forward(re, im, n, re_out, im_out);
}

bool power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

int fft_mixed_radix(const float* re, const float* im, int n, float* re_out, float* im_out, int dir) {
  return exact_dft(re, im, n, re_out, im_out, dir);
}

int fft_recursive(const float* re, const float* im, int n, float* re_out, float* im_out, int dir) {
  return exact_dft(re, im, n, re_out, im_out, dir);
}

int fft_pow2(const float* re, const float* im, int n, float* re_out, float* im_out, int dir) {
  if (n < 1) return status::kInvalid;
  if (power_of_two(n)) return exact_dft(re, im, n, re_out, im_out, dir);
  if (n > (1 << 30)) return status::kOutOfMemory;  // the next power of two does not fit an int
  // 3 is the smallest length that gets here, so the search can start at 4; n = 5 gives n2 = 8.
  int n2 = 4;
  while (n2 < n) n2 *= 2;
  const size_t N2 = static_cast<size_t>(n2);
  std::unique_ptr<float[]> block(new (std::nothrow) float[4 * N2]);
  if (!block) return status::kOutOfMemory;
  float* rr = block.get();
  float* ri = rr + N2;
  float* fr = ri + N2;
  float* fi = fr + N2;
  sinc_resample(re, n, rr, n2);
  sinc_resample(im, n, ri, n2);
  const int rc = exact_dft(rr, ri, n2, fr, fi, dir);
  if (rc != 0) return rc;
  // The n bins nearest frequency 0, in natural order.
  const double scale = dir > 0 ? 1.0 : static_cast<double>(n) / n2;
  // Negative k wraps to the top of both arrays. For n = 6, n2 = 8, k runs from -3 to 2: bins 5, 6,
  // 7, 0, 1, 2 of the long transform land in 3, 4, 5, 0, 1, 2, scaled by 0.75 when forward.
  for (int k = -(n / 2); k <= (n + 1) / 2 - 1; ++k) {
    const int src = (k + n2) % n2;
    const int dst = (k + n) % n;
    re_out[dst] = static_cast<float>(fr[src] * scale);
    im_out[dst] = static_cast<float>(fi[src] * scale);
  }
  return 0;
}

const fft_function fft_table[fft_algorithm::kCount] = {fft_mixed_radix, fft_recursive, fft_pow2};

const char* fft_algorithm_name(short fft_algorithm) {
  static constexpr const char* kNames[fft_algorithm::kCount] = {"Mixed Radix", "Cooley-Tukey",
                                                                "Radix 2"};
  return (fft_algorithm >= 0 && fft_algorithm < fft_algorithm::kCount) ? kNames[fft_algorithm]
                                                                      : nullptr;
}

int fft_run(short fft_algorithm, const float* re, const float* im, int n, float* re_out,
            float* im_out, int dir) {
  // The parameter does not hide the namespace of the same name, since lookup before :: ignores
  // variables.
  if (fft_algorithm < 0 || fft_algorithm >= fft_algorithm::kCount) return status::kInvalid;
  return fft_table[fft_algorithm](re, im, n, re_out, im_out, dir);
}

int complex_fft(const Carray<float_complex>& in, Carray<float_complex>& out, int dir,
                short fft_algorithm) {
  const int n = in.size;
  if (n < 1 || in.data == nullptr || out.size > n) return status::kInvalid;
  if (fft_algorithm < 0 || fft_algorithm >= fft_algorithm::kCount) return status::kInvalid;
  const size_t N = static_cast<size_t>(n);
  std::unique_ptr<float[]> block(new (std::nothrow) float[4 * N]);
  if (!block) return status::kOutOfMemory;
  float* re = block.get();
  float* im = re + N;
  float* ro = im + N;
  float* io = ro + N;
  for (int i = 0; i < n; ++i) {
    re[i] = in.data[i].re;
    im[i] = in.data[i].im;
  }
  const int rc = fft_table[fft_algorithm](re, im, n, ro, io, dir);
  if (rc != 0) return rc;
  // Written only after success, so a failed call leaves out untouched; a shorter out receives just
  // the leading bins.
  for (int i = 0; i < out.size; ++i) out.data[i] = float_complex(ro[i], io[i]);
  return 0;
}
