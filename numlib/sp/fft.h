// The FFT family: three interchangeable transforms of complex float
// sequences with one signature, chosen at run time through `fft_table` by
// the FFT type of the function options (`fft_algorithm`, default 0):
//   0 `fft_mixed_radix` "Mixed Radix"   exact DFT, any n >= 1
//   1 `fft_recursive`   "Cooley-Tukey"  exact DFT, any n >= 1
//   2 `fft_pow2`        "Radix 2"       exact DFT when n is a power of two
//       (1 included);
//       other lengths are first resampled onto the next power of two N2 by
//       sinc_resample, and the n bins nearest frequency 0 of the N2-point
//       transform are returned (divided by N2/n in the forward direction), so
//       the result only approximates the DFT.
//
// Common signature: re, im (n input values, read only), n, re_out, im_out (n
// floats each, distinct from the inputs), dir (-1 forward, +1 inverse).
// X[k] = sum_j x[j] e^(dir 2 pi i j k / n), k = 0 .. n-1, bin 0 first and the
// negative frequencies in the upper half. Neither direction is normalised:
// forward then inverse multiplies by n.
// Result: 0; -1 when work memory cannot be had (outputs undefined); -3 for
// n < 1. No message is written. Thread-safe: twiddle tables and work memory
// are kept per thread (a thread keeps the work array of its longest
// transform, about 8 bytes per point plus at most a megabyte, until it ends).
#pragma once

#include "numlib/sp/carray.h"
#include "numlib/sp/complex.h"

using fft_function = int (*)(const float* re, const float* im, int n, float* re_out,
                             float* im_out, int dir);

int fft_mixed_radix(const float* re, const float* im, int n, float* re_out, float* im_out, int dir);
int fft_recursive(const float* re, const float* im, int n, float* re_out, float* im_out, int dir);
int fft_pow2(const float* re, const float* im, int n, float* re_out, float* im_out, int dir);

namespace fft_algorithm {
inline constexpr short kMixedRadix = 0;
inline constexpr short kCooleyTukey = 1;
inline constexpr short kRadix2 = 2;
inline constexpr short kDefault = kMixedRadix;
inline constexpr int kCount = 3;
}  // namespace fft_algorithm

// Indexed by `fft_algorithm` (0 .. 2).
extern const fft_function fft_table[fft_algorithm::kCount];

// The name the Fourier options show for an algorithm, or nullptr.
const char* fft_algorithm_name(short fft_algorithm);

// fft_table[fft_algorithm](...), or -3 when the index is outside 0 .. 2.
int fft_run(short fft_algorithm, const float* re, const float* im, int n, float* re_out,
            float* im_out, int dir);

// Transforms in (n = in.size) with the selected algorithm and writes the
// first out.size results into out. Result: the transform's status, -1 when
// the work block cannot be allocated, -3 when out is larger than in, in is
// empty or the algorithm index is invalid.
int complex_fft(const Carray<float_complex>& in, Carray<float_complex>& out, int dir,
                short fft_algorithm);
