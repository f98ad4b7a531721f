// The exact discrete Fourier transform behind the FFT entries of fft.h.
//
// A self-sorting (Stockham) mixed-radix transform over split real and
// imaginary arrays: radix 8, 4 and 2 for the powers of two, dedicated
// butterflies for 3 and 5, a general butterfly for other odd factors up to
// 64 and Bluestein's chirp-z convolution for larger prime factors, so every
// length costs O(n log n). The fixed radices run eight sequences per vector
// step (AVX-512 or AVX2 where the processor has it, SSE2 otherwise).
// Lengths from 64 on are split as n1 n2 and run in two phases, block by
// block in cache; the multiples of 64 up to 4096 start with a radix-8 step
// in registers, and where the rest has a column kernel the whole transform
// runs in one call (1024 points as 16 x 64, both phases in registers).
// Phases of 16, 32 or 64 points run in registers, phases of 256 or 512
// points as one radix step through a scratch block in cache and 64-point
// register transforms. Plans (twiddle tables) and work arrays are
// built once and kept per thread.
#pragma once

namespace fft_engine {

// out[k] = sum_j in[j] e^(-2 pi i j k / n), k = 0 .. n-1 (n >= 1). The output
// arrays must not overlap the inputs. Returns 0, or -1 when memory for the
// tables or the work arrays cannot be had (outputs then undefined).
int forward(const float* re, const float* im, int n, float* re_out, float* im_out);

// The same with e^(+2 pi i j k / n), unnormalised.
int inverse(const float* re, const float* im, int n, float* re_out, float* im_out);

// The vector units the kernels are compiled for, narrowest first.
enum class VectorUnit { kBaseline, kAvx2, kAvx512 };

// Later transforms on every thread run the versions of the vector kernels
// for the widest unit the processor has, but at most `widest` (SSE2 for
// kBaseline), so that tests reach every version; kAvx512 (the default)
// chooses by processor alone.
void limit_vector_unit(VectorUnit widest);

}  // namespace fft_engine
