#include "numlib/sp/fft_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#include "numlib/sp/fft_butterflies.h"
#include "numlib/sp/fft_columns.h"
#include "numlib/sp/simd_dispatch.h"
#include "numlib/sp/simd_vector.h"

// The streams of one pass never overlap; the loop pragma lets the compiler
// vectorise along them without run-time alias checks.
#if defined(__clang__)
#define FFT_INDEPENDENT_ITERATIONS _Pragma("clang loop vectorize(assume_safety)")
// Instrumented builds (-fsanitize=undefined) cannot vectorise these loops; the
// hint then has no effect and is no fault.
#pragma clang diagnostic ignored "-Wpass-failed"
#elif defined(__GNUC__)
// The kernels run at -O3 in every optimised build. Under the address or
// thread sanitizer the build's own level holds: instrumenting the unrolled
// kernels at -O3 takes many minutes and checks nothing more.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#pragma GCC optimize("O3")
#endif
// Eight vectors loaded from consecutive addresses into an array of vectors
// look like a block copy to the loop-distribution pass, which then makes
// one of it: a copy through the stack in 16-byte pieces, read back as whole
// vectors (every read waits for two stores). The kernels keep their loads.
#pragma GCC optimize("no-tree-loop-distribute-patterns")
#define FFT_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#else
#define FFT_INDEPENDENT_ITERATIONS
#endif


namespace fft_engine {
namespace {

// Prime radices above this go through Bluestein's chirp-z convolution.
constexpr int kDirectRadixLimit = 64;
// Lengths from which the transform runs in two cache-sized phases.
constexpr int kTwoPhaseFrom = 64;
// Multiples of 64 up to this length run as eight rows (see Plan).
constexpr int kEightRowsUpTo = 4096;
// Complex values of one block of columns in the two-phase transform: 32 KiB
// per array, so that the stages of a block run near the first-level cache.
constexpr int kBlockValues = 4096;
// Output rows (floats) up to which the 256- and 512-point column kernels run.
constexpr size_t kLargeKernelRowsUpTo = 64;
// Columns of a block in the two-phase transforms of lengths that are not
// powers of two from kWideBlocksAbove on. Their rows are no whole number of
// cache lines, so a row of a narrow block shares lines with its neighbours,
// read and written again by the next block once they have left the cache;
// wide blocks measured 30 to 40 % faster at 10^6 to 3 10^6 points.
constexpr int kWideBlock = 64;
constexpr int kWideBlocksAbove = 1 << 18;
// Plans kept per thread.
constexpr size_t kCachedPlans = 4;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::atomic<VectorUnit> widest_allowed{VectorUnit::kAvx512};

// The widest vector unit whose kernels run: the processor's, or less when a
// test asks for it.
VectorUnit vector_unit() {
  static const VectorUnit best = cpu_has_avx512() ? VectorUnit::kAvx512
                                 : cpu_has_avx2() ? VectorUnit::kAvx2
                                                  : VectorUnit::kBaseline;
  return std::min(best, widest_allowed.load(std::memory_order_relaxed));
}

// Three versions of a kernel: name##_baseline, name##_avx2, name##_avx512,
// each the always-inline name##_kernel compiled for its unit...
#define FFT_KERNEL_VERSIONS(ret, name, params, args)                            \
  ret name##_baseline params { return name##_kernel args; }                     \
  HALVARIND_TARGET_AVX2 ret name##_avx2 params { return name##_kernel args; }   \
  HALVARIND_TARGET_AVX512 ret name##_avx512 params { return name##_kernel args; }

// ...and the call of the one for the present unit.
#define FFT_CALL_KERNEL(name, args)                                      \
  switch (vector_unit()) {                                              \
    case VectorUnit::kAvx512: return name##_avx512 args;                \
    case VectorUnit::kAvx2: return name##_avx2 args;                    \
    default: return name##_baseline args;                               \
  }

// e^(-2 pi i j / n) in double precision, j reduced exactly first.
void unit_root(int64_t j, int64_t n, double* c, double* s) {
  j %= n;
  if (j < 0) j += n;
  const double angle = kTwoPi * static_cast<double>(j) / static_cast<double>(n);
  *c = std::cos(angle);
  *s = -std::sin(angle);
}

struct Plan;

// Bluestein: a DFT of prime length p as a cyclic convolution of length M.
struct Chirp {
  int p = 0;
  int M = 0;
  std::vector<float> wr, wi;  // e^(-i pi k^2 / p), k < p
  std::vector<float> br, bi;  // DFT_M of the conjugate chirp, divided by M
  std::shared_ptr<const Plan> inner;
};

// One radix-p step that turns transforms of length l into transforms of
// length l p.
struct Stage {
  int p = 0;
  int l = 0;
  std::vector<float> twr, twi;     // e^(-2 pi i r k1 / (l p)) at (r-1) l + k1
  std::vector<double> cosp, sinp;  // general radix: cos, -sin of 2 pi t / p
  std::unique_ptr<Chirp> chirp;    // Bluestein radix
};

// A transform of length n as its stages.
struct Factors {
  int n = 1;
  std::vector<Stage> stages;
};

// Lengths below kTwoPhaseFrom (or prime) run `first` alone. Longer ones are
// split as n = n1 n2: n2 interleaved transforms of length n1 (`first`), a
// twiddle e^(-2 pi i j2 k1 / n) with a transpose, then n1 interleaved
// transforms of length n2 (`second`), each phase block by block so that a
// block stays in cache while all its stages run.
struct Plan {
  int n = 0;
  Factors first, second;
  std::vector<float> twr, twi;  // two-phase twiddles at j2 n1 + k1 (eight rows: see below)
  // n1 = 8 with n2 a multiple of 8: phase 1 runs in registers, eight columns
  // at a time, and hands its twiddled, transposed results straight to phase 2.
  bool eight_rows = false;
  // n1 = 16 with n2 = 64: both phases run as register kernels in
  // one call, eight columns at a time (twiddles laid out as for eight rows).
  bool square = false;
  // Long lengths that are not powers of two: blocks of kWideBlock columns.
  bool wide_blocks = false;
  bool two_phase() const { return second.n > 1; }
};

int block_width(int length) { return std::clamp(kBlockValues / length, 16, 64); }

// Radices of n: odd factors, largest first, then the powers of two as a 2
// or 4 and 8s.
std::vector<int> radices(int n) {
  std::vector<int> out;
  int twos = 0;
  while (n % 2 == 0) {
    n /= 2;
    ++twos;
  }
  for (int d = 3; static_cast<int64_t>(d) * d <= n; d += 2)
    while (n % d == 0) {
      n /= d;
      out.push_back(d);
    }
  if (n > 1) out.push_back(n);
  std::sort(out.begin(), out.end(), [](int a, int b) { return a > b; });
  // The odd power of two first: at the start a stage needs no twiddles, at
  // the end it would run once per bin of a long transform.
  if (twos % 3 == 1) out.push_back(2);
  if (twos % 3 == 2) out.push_back(4);
  for (int i = 0; i < twos / 3; ++i) out.push_back(8);
  return out;
}

// ---- passes: src (transforms of length l) to dst (length l p) -------------
// With m = n/(l p) sub-sequences, src holds sub-transform r m + q at bin k1 at
// (k1 p + r) m + q, and dst receives transform q, bin k1 + l k2, at
// (k1 + l k2) m + q. Interleaved batches of transforms fold into q and m.

// Loads and stores of one value or of eight consecutive ones.
template <class T>
HALVARIND_INLINE_KERNEL T load_as(const float* p) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return *p;
  } else {
    return simd::load8(p);
  }
}
template <class T>
HALVARIND_INLINE_KERNEL void store_as(float* p, const T& v) {
  if constexpr (sizeof(T) == sizeof(float)) {
    *p = v;
  } else {
    simd::store8(p, v);
  }
}

// Rows of w values of several interleaved transforms: row i at re + i stride.
// From row `end` on, an input holds zeros, which a pass need not read, and
// an output is not wanted, so a pass may leave it unwritten: Bluestein's
// convolution pads its input with zeros and wants only p bins back.
struct Rows {
  static constexpr size_t kAll = static_cast<size_t>(-1);
  float* re;
  float* im;
  size_t stride;
  size_t end = kAll;
};

// The butterfly of the P values a[r m], r < P, twiddled by w[r] (r >= 1)
// when Twiddled, stored at b[r lm]; T is float or eight lanes side by side.
// Pruned: only the first `loads` values are read (the others are zeros) and
// only the first `stores` results written.
template <int P, class T, bool Twiddled, bool Pruned = false>
HALVARIND_INLINE_KERNEL void butterfly_at(const float* __restrict a_r, const float* __restrict a_i,
                                          size_t m, float* __restrict b_r, float* __restrict b_i,
                                          size_t lm, const T* wr, const T* wi, int loads = P,
                                          int stores = P) {
  T xr[P], xi[P];
#pragma GCC unroll 8
  for (int r = 0; r < P; ++r) {
    if (Pruned && r >= loads) {
      xr[r] = xi[r] = T{};
      continue;
    }
    xr[r] = load_as<T>(a_r + r * m);
    xi[r] = load_as<T>(a_i + r * m);
  }
  if constexpr (Twiddled) {
#pragma GCC unroll 8
    for (int r = 1; r < P; ++r) {
      const T vr = xr[r], vi = xi[r];
      xr[r] = vr * wr[r] - vi * wi[r];
      xi[r] = vr * wi[r] + vi * wr[r];
    }
  }
  Butterfly<P>::template apply<T>(xr, xi);
#pragma GCC unroll 8
  for (int r = 0; r < P; ++r) {
    if (Pruned && r >= stores) break;
    store_as<T>(b_r + r * lm, xr[r]);
    store_as<T>(b_i + r * lm, xi[r]);
  }
}

// The butterflies of one bin k1 over w neighbouring sequences (input values
// in_step apart, outputs out_step apart): eight at a time, then the rest one
// by one.
template <int P, bool Twiddled, bool Pruned = false>
HALVARIND_INLINE_KERNEL void bin_row(const float* __restrict a_r, const float* __restrict a_i,
                                     size_t in_step, float* __restrict b_r, float* __restrict b_i,
                                     size_t out_step, size_t w, const float* wr, const float* wi,
                                     int loads = P, int stores = P) {
  simd::Float8 vr[P] = {}, vi[P] = {};
  if constexpr (Twiddled)
    for (int r = 1; r < P; ++r) {
      vr[r] = simd::splat8(wr[r]);
      vi[r] = simd::splat8(wi[r]);
    }
  size_t q = 0;
  for (; q + 8 <= w; q += 8)
    butterfly_at<P, simd::Float8, Twiddled, Pruned>(a_r + q, a_i + q, in_step, b_r + q, b_i + q,
                                                    out_step, vr, vi, loads, stores);
  for (; q < w; ++q)
    butterfly_at<P, float, Twiddled, Pruned>(a_r + q, a_i + q, in_step, b_r + q, b_i + q,
                                             out_step, wr, wi, loads, stores);
}

// How many of the rows first, first + step, ... (at most P) lie before end.
template <int P>
HALVARIND_INLINE_KERNEL int rows_before(size_t end, size_t first, size_t step) {
  if (end == Rows::kAll) return P;
  if (end <= first) return 0;
  return static_cast<int>(std::min<size_t>(P, (end - first + step - 1) / step));
}

// The butterflies of bin k1 of a stage (see pass_fixed) when rows of its
// input are zeros or rows of its output not wanted: the zero rows are not
// read, the unwanted not written.
template <int P>
HALVARIND_INLINE_KERNEL void pruned_bin_rows(size_t k1, size_t M, size_t l, size_t w, Rows src,
                                             Rows dst, const float* wr, const float* wi) {
  const size_t in_step = M * src.stride, out_step = l * M * dst.stride;
  for (size_t j = 0; j < M; ++j) {
    const int loads = rows_before<P>(src.end, k1 * P * M + j, M);
    const int stores = rows_before<P>(dst.end, k1 * M + j, l * M);
    if (stores == 0) continue;
    const size_t in = (k1 * P * M + j) * src.stride, out = (k1 * M + j) * dst.stride;
    if (k1 == 0)
      bin_row<P, false, true>(src.re + in, src.im + in, in_step, dst.re + out, dst.im + out, out_step,
                              w, wr, wi, loads, stores);
    else
      bin_row<P, true, true>(src.re + in, src.im + in, in_step, dst.re + out, dst.im + out, out_step,
                             w, wr, wi, loads, stores);
  }
}

// One fixed-radix stage over rows: with M = n/(l p) sub-sequences per
// transform, the input holds sub-transform r M + j at bin k1 in row
// (k1 p + r) M + j, and the output receives bin k1 + l k2 of sequence j in
// row (k1 + l k2) M + j; each row holds w interleaved transforms.
template <int P>
HALVARIND_INLINE_KERNEL void pass_fixed(const Stage& st, size_t M, size_t w, Rows src, Rows dst) {
  if (src.stride == w && dst.stride == w && src.end == Rows::kAll && dst.end == Rows::kAll) {
    // Dense rows: M rows of w values are one row of M w values.
    w *= M;
    M = 1;
    src.stride = dst.stride = w;
  }
  const size_t l = st.l;
  const float* twr = st.twr.data();
  const float* twi = st.twi.data();
  const size_t in_step = M * src.stride, out_step = l * M * dst.stride;
  const float* __restrict sr = src.re;
  const float* __restrict si = src.im;
  float* __restrict dr = dst.re;
  float* __restrict di = dst.im;
  if (M == 1 && w < 8 && l >= 8) {
    // Few interleaved sequences but many bins: the butterflies of
    // consecutive bins k1 side by side instead (the twiddles of bin 0 are
    // exactly 1, so it needs no case of its own).
    for (size_t q = 0; q < w; ++q) {
      FFT_INDEPENDENT_ITERATIONS
      for (size_t k1 = 0; k1 < l; ++k1) {
        float wr[P], wi[P];
        for (size_t r = 1; r < P; ++r) {
          wr[r] = twr[(r - 1) * l + k1];
          wi[r] = twi[(r - 1) * l + k1];
        }
        const size_t in = k1 * P * src.stride + q, out = k1 * dst.stride + q;
        butterfly_at<P, float, true>(sr + in, si + in, in_step, dr + out, di + out, out_step, wr, wi);
      }
    }
    return;
  }
  if (M == 1 && w == 8 && l > 1) {
    // One vector per bin (the eight columns of an eight-row plan): the
    // twiddles go straight from the table into the lanes (bin 0's are 1).
    for (size_t k1 = 0; k1 < l; ++k1) {
      simd::Float8 vr[P], vi[P];
#pragma GCC unroll 8
      for (size_t r = 1; r < P; ++r) {
        vr[r] = simd::splat8(twr[(r - 1) * l + k1]);
        vi[r] = simd::splat8(twi[(r - 1) * l + k1]);
      }
      const size_t in = k1 * P * src.stride, out = k1 * dst.stride;
      butterfly_at<P, simd::Float8, true>(sr + in, si + in, in_step, dr + out, di + out, out_step,
                                          vr, vi);
    }
    return;
  }
  const bool pruned = src.end != Rows::kAll || dst.end != Rows::kAll;
  for (size_t k1 = 0; k1 < l; ++k1) {
    float wr[P], wi[P];
    for (size_t r = 1; r < P; ++r) {
      wr[r] = k1 == 0 ? 1.0f : twr[(r - 1) * l + k1];
      wi[r] = k1 == 0 ? 0.0f : twi[(r - 1) * l + k1];
    }
    if (pruned) {
      pruned_bin_rows<P>(k1, M, l, w, src, dst, wr, wi);
      continue;
    }
    for (size_t j = 0; j < M; ++j) {
      const size_t in = (k1 * P * M + j) * src.stride, out = (k1 * M + j) * dst.stride;
      if (k1 == 0)
        bin_row<P, false>(sr + in, si + in, in_step, dr + out, di + out, out_step, w, wr, wi);
      else
        bin_row<P, true>(sr + in, si + in, in_step, dr + out, di + out, out_step, w, wr, wi);
    }
  }
}

// Gathers the p inputs of group (k1, q), twiddled, into double arrays.
void gather(const Stage& st, int m, const float* sr, const float* si, int k1, int q, double* xr,
            double* xi) {
  const int p = st.p, l = st.l;
  const size_t in0 = static_cast<size_t>(k1) * p * m + q;
  xr[0] = sr[in0];
  xi[0] = si[in0];
  for (int r = 1; r < p; ++r) {
    const size_t at = in0 + static_cast<size_t>(r) * m;
    const double vr = sr[at], vi = si[at];
    if (l == 1) {
      xr[r] = vr;
      xi[r] = vi;
      continue;
    }
    const double w_r = st.twr[(r - 1) * l + k1], w_i = st.twi[(r - 1) * l + k1];
    xr[r] = vr * w_r - vi * w_i;
    xi[r] = vr * w_i + vi * w_r;
  }
}

// A general odd radix p <= kDirectRadixLimit, through the symmetric and
// antisymmetric sums of the pairs r, p - r, accumulated in double.
void pass_general(const Stage& st, int m, const float* sr, const float* si, float* dr, float* di) {
  const int p = st.p, l = st.l, h = (p - 1) / 2;
  const size_t lm = static_cast<size_t>(l) * m;
  double xr[kDirectRadixLimit], xi[kDirectRadixLimit];
  double spr[kDirectRadixLimit], spi[kDirectRadixLimit], smr[kDirectRadixLimit], smi[kDirectRadixLimit];
  for (int k1 = 0; k1 < l; ++k1) {
    for (int q = 0; q < m; ++q) {
      gather(st, m, sr, si, k1, q, xr, xi);
      double sum_r = xr[0], sum_i = xi[0];
      for (int r = 1; r <= h; ++r) {
        spr[r] = xr[r] + xr[p - r];
        spi[r] = xi[r] + xi[p - r];
        smr[r] = xr[r] - xr[p - r];
        smi[r] = xi[r] - xi[p - r];
        sum_r += spr[r];
        sum_i += spi[r];
      }
      const size_t out0 = static_cast<size_t>(k1) * m + q;
      dr[out0] = static_cast<float>(sum_r);
      di[out0] = static_cast<float>(sum_i);
      for (int k2 = 1; k2 <= h; ++k2) {
        double ar = xr[0], ai = xi[0], br = 0.0, bi = 0.0;
        int t = 0;
        for (int r = 1; r <= h; ++r) {
          t += k2;
          if (t >= p) t -= p;
          ar += st.cosp[t] * spr[r];
          ai += st.cosp[t] * spi[r];
          br += st.sinp[t] * smr[r];
          bi += st.sinp[t] * smi[r];
        }
        // sinp holds -sin: X_k2 = a + i b, X_(p-k2) = a - i b
        dr[out0 + k2 * lm] = static_cast<float>(ar - bi);
        di[out0 + k2 * lm] = static_cast<float>(ai + br);
        dr[out0 + (p - k2) * lm] = static_cast<float>(ar + bi);
        di[out0 + (p - k2) * lm] = static_cast<float>(ai - br);
      }
    }
  }
}

int execute(const Plan& plan, const float* re, const float* im, float* ro, float* io);
int execute_pruned(const Plan& plan, const float* re, const float* im, float* ro, float* io,
                   size_t live, size_t wanted);
float* acquire_work(size_t floats);
void release_work();

// y = x w over p values, the products in double (a Bluestein stage's chirp).
HALVARIND_INLINE_KERNEL void chirp_multiply_kernel(const float* __restrict xr,
                                                   const float* __restrict xi,
                                                   const float* __restrict wr,
                                                   const float* __restrict wi, int p,
                                                   float* __restrict yr, float* __restrict yi) {
  FFT_INDEPENDENT_ITERATIONS
  for (int k = 0; k < p; ++k) {
    const double a = xr[k], b = xi[k];
    yr[k] = static_cast<float>(a * wr[k] - b * wi[k]);
    yi[k] = static_cast<float>(a * wi[k] + b * wr[k]);
  }
}

FFT_KERNEL_VERSIONS(void, chirp_multiply,
                    (const float* xr, const float* xi, const float* wr, const float* wi, int p,
                     float* yr, float* yi),
                    (xr, xi, wr, wi, p, yr, yi))

void chirp_multiply(const float* xr, const float* xi, const float* wr, const float* wi, int p,
                    float* yr, float* yi) {
  FFT_CALL_KERNEL(chirp_multiply, (xr, xi, wr, wi, p, yr, yi))
}

// z = z b over M values in float (the convolution's spectra).
HALVARIND_INLINE_KERNEL void spectrum_multiply_kernel(float* __restrict zr, float* __restrict zi,
                                                      const float* __restrict br,
                                                      const float* __restrict bi, int M) {
  FFT_INDEPENDENT_ITERATIONS
  for (int k = 0; k < M; ++k) {
    const float a = zr[k], b = zi[k];
    zr[k] = a * br[k] - b * bi[k];
    zi[k] = a * bi[k] + b * br[k];
  }
}

FFT_KERNEL_VERSIONS(void, spectrum_multiply,
                    (float* zr, float* zi, const float* br, const float* bi, int M),
                    (zr, zi, br, bi, M))

void spectrum_multiply(float* zr, float* zi, const float* br, const float* bi, int M) {
  FFT_CALL_KERNEL(spectrum_multiply, (zr, zi, br, bi, M))
}

// A prime radix by Bluestein's method: each group is a cyclic convolution of
// length M with the chirp, through the inner plan of that smooth length.
int pass_chirp(const Stage& st, int m, const float* sr, const float* si, float* dr, float* di) {
  const Chirp& ch = *st.chirp;
  const int p = ch.p, M = ch.M, l = st.l;
  const size_t lm = static_cast<size_t>(l) * m;
  // Work memory kept between calls (fresh megabytes cost page faults on
  // every call); every value is written before it is read.
  float* const buf = acquire_work(4 * static_cast<size_t>(M));
  if (!buf) return -1;
  struct Release {
    ~Release() { release_work(); }
  } release;
  float* yr = buf;
  float* yi = yr + M;
  float* zr = yi + M;
  float* zi = zr + M;
  for (int k1 = 0; k1 < l; ++k1) {
    for (int q = 0; q < m; ++q) {
      // The p inputs of the group, twiddled in double (as gather does), times
      // the chirp.
      const size_t in0 = static_cast<size_t>(k1) * p * m + q;
      if (l == 1 && m == 1) {
        chirp_multiply(sr, si, ch.wr.data(), ch.wi.data(), p, yr, yi);
      } else {
        for (int k = 0; k < p; ++k) {
          const size_t at = in0 + static_cast<size_t>(k) * m;
          double xr = sr[at], xi = si[at];
          if (k > 0 && l > 1) {
            const double w_r = st.twr[(k - 1) * l + k1], w_i = st.twi[(k - 1) * l + k1];
            const double vr = xr, vi = xi;
            xr = vr * w_r - vi * w_i;
            xi = vr * w_i + vi * w_r;
          }
          yr[k] = static_cast<float>(xr * ch.wr[k] - xi * ch.wi[k]);
          yi[k] = static_cast<float>(xr * ch.wi[k] + xi * ch.wr[k]);
        }
      }
      std::fill(yr + p, yr + M, 0.0f);
      std::fill(yi + p, yi + M, 0.0f);
      if (execute_pruned(*ch.inner, yr, yi, zr, zi, p, Rows::kAll) != 0) return -1;
      spectrum_multiply(zr, zi, ch.br.data(), ch.bi.data(), M);
      // The inverse is the forward transform with real and imaginary
      // exchanged; only its first p bins are read.
      if (execute_pruned(*ch.inner, zi, zr, yi, yr, Rows::kAll, p) != 0) return -1;
      const size_t out0 = static_cast<size_t>(k1) * m + q;
      if (lm == 1) {
        chirp_multiply(yr, yi, ch.wr.data(), ch.wi.data(), p, dr + out0, di + out0);
        continue;
      }
      for (int k = 0; k < p; ++k) {
        const double a = yr[k], b = yi[k];
        dr[out0 + k * lm] = static_cast<float>(a * ch.wr[k] - b * ch.wi[k]);
        di[out0 + k * lm] = static_cast<float>(a * ch.wi[k] + b * ch.wr[k]);
      }
    }
  }
  return 0;
}

// The fixed-radix passes, one version per vector unit.
template <int P>
void pass_baseline(const Stage& st, size_t M, size_t w, Rows src, Rows dst) {
  pass_fixed<P>(st, M, w, src, dst);
}
template <int P>
HALVARIND_TARGET_AVX2 void pass_avx2(const Stage& st, size_t M, size_t w, Rows src, Rows dst) {
  pass_fixed<P>(st, M, w, src, dst);
}
template <int P>
HALVARIND_TARGET_AVX512 void pass_avx512(const Stage& st, size_t M, size_t w, Rows src, Rows dst) {
  pass_fixed<P>(st, M, w, src, dst);
}

template <int P>
void fixed_pass(const Stage& st, size_t M, size_t w, Rows src, Rows dst) {
  FFT_CALL_KERNEL(pass, <P>(st, M, w, src, dst))
}

bool fixed_radix(int p) { return p == 2 || p == 3 || p == 4 || p == 5 || p == 8; }

// One stage; the general and Bluestein radices take dense rows only.
int run_stage(const Stage& st, size_t M, size_t w, Rows src, Rows dst) {
  switch (st.p) {
    case 2: fixed_pass<2>(st, M, w, src, dst); return 0;
    case 3: fixed_pass<3>(st, M, w, src, dst); return 0;
    case 4: fixed_pass<4>(st, M, w, src, dst); return 0;
    case 5: fixed_pass<5>(st, M, w, src, dst); return 0;
    case 8: fixed_pass<8>(st, M, w, src, dst); return 0;
    default: break;
  }
  const int m = static_cast<int>(M * w);
  if (st.chirp) return pass_chirp(st, m, src.re, src.im, dst.re, dst.im);
  pass_general(st, m, src.re, src.im, dst.re, dst.im);
  return 0;
}

// Copies `count` rows of w values.
void copy_rows(Rows from, size_t count, size_t w, Rows to) {
  for (size_t i = 0; i < count; ++i) {
    std::memcpy(to.re + i * to.stride, from.re + i * from.stride, w * sizeof(float));
    std::memcpy(to.im + i * to.stride, from.im + i * from.stride, w * sizeof(float));
  }
}

// Transforms of N = 16, 32 or 64 points of w interleaved columns (w a
// multiple of 8) in registers, eight columns at a time: element j of column
// c at in row j, bin k into out row k.
template <int N>
HALVARIND_INLINE_KERNEL void columns_kernel(Rows in, size_t w, Rows out) {
  for (size_t c = 0; c < w; c += 8) {
    simd::Float8 xr[N], xi[N];
    ColumnDft<N>::apply(in.re + c, in.im + c, static_cast<int>(in.stride), xr, xi);
    for (int k = 0; k < N; ++k) {
      simd::store8(out.re + k * out.stride + c, xr[k]);
      simd::store8(out.im + k * out.stride + c, xi[k]);
    }
  }
}

// The same for N = 256 or 512, through a scratch block in cache (a
// 128-point one measured slower than the passes inside blocked plans, and
// slower than 16 x 64 points in registers for 1024 points).
template <int N>
HALVARIND_INLINE_KERNEL void large_columns_kernel(Rows in, size_t w, Rows out) {
  alignas(64) float scratch[2 * N * 8];
  for (size_t c = 0; c < w; c += 8)
    ColumnDftLarge<N>::apply(in.re + c, in.im + c, static_cast<int>(in.stride), scratch,
                             [&](int k, const simd::Float8& r, const simd::Float8& i) {
                               simd::store8(out.re + k * out.stride + c, r);
                               simd::store8(out.im + k * out.stride + c, i);
                             });
}

// False when n has no column kernel.
HALVARIND_INLINE_KERNEL bool columns_any(size_t n, Rows in, size_t w, Rows out) {
  switch (n) {
    case 16: columns_kernel<16>(in, w, out); return true;
    case 32: columns_kernel<32>(in, w, out); return true;
    case 64: columns_kernel<64>(in, w, out); return true;
    case 256: large_columns_kernel<256>(in, w, out); return true;
    case 512: large_columns_kernel<512>(in, w, out); return true;
    default: return false;
  }
}

HALVARIND_INLINE_KERNEL bool columns_any_kernel(size_t n, Rows in, size_t w, Rows out) {
  return columns_any(n, in, w, out);
}

FFT_KERNEL_VERSIONS(bool, columns_any, (size_t n, Rows in, size_t w, Rows out), (n, in, w, out))

// Whole transforms of length n through a column kernel where one exists;
// false (nothing written) otherwise. In and out must not overlap.
bool columns(size_t n, Rows in, size_t w, Rows out) {
  if (w % 8 != 0) return false;
  // The 256- and 512-point kernels store bin k1 + R k2 for one k1 after
  // the other: with long output rows those stores crowd into a few cache
  // sets, and the passes do better.
  if (n > 64 && out.stride > kLargeKernelRowsUpTo) return false;
  FFT_CALL_KERNEL(columns_any, (n, in, w, out))
}

// w interleaved transforms of length f.n, element j of transform c at
// src row j, column c, through the dense scratch buffers s1 and s2 (s1
// distinct from src); the last stage writes into dst when dst.re is set. Lengths
// with a register kernel run as one step when w allows it.
// *result holds the outputs: bin k of transform c in row k, column c.
int run_factors(const Factors& f, size_t w, Rows src, float* const s1[2], float* const s2[2],
                Rows dst, Rows* result) {
  const size_t n = f.n;
  const Rows a{s1[0], s1[1], w}, b{s2[0], s2[1], w};
  const Rows whole = dst.re ? dst : a;
  if (columns(n, src, w, whole)) {
    *result = whole;
    return 0;
  }
  Rows in = src;
  if (!fixed_radix(f.stages.front().p) && src.stride != w) {
    copy_rows(src, n, w, b);
    in = b;
  }
  Rows next = a;
  for (size_t s = 0; s < f.stages.size(); ++s) {
    const Stage& st = f.stages[s];
    const bool last = s + 1 == f.stages.size();
    const bool direct = last && dst.re && (fixed_radix(st.p) || dst.stride == w);
    const Rows out = direct ? dst : next;
    if (run_stage(st, n / (static_cast<size_t>(st.l) * st.p), w, in, out) != 0) return -1;
    next = out.re == a.re ? b : a;
    in = out;
  }
  if (dst.re && in.re != dst.re) {
    copy_rows(in, n, w, dst);
    in = dst;
  }
  *result = in;
  return 0;
}

// Work memory of the transforms, kept per thread beside its plans and
// reused (a fresh array of megabytes costs page faults on every call). A
// Bluestein stage holds an array of its own while it runs its inner
// transform, and the outer transform still holds its array, so each nesting
// level has one of its own.
class WorkArrays {
 public:
  // At least `floats` floats for the running transform, or nullptr.
  float* acquire(size_t floats) {
    if (depth_ >= kLevels) return nullptr;
    Level& level = levels_[depth_];
    if (level.size < floats) {
      level.data.reset(new (std::nothrow) float[floats]);
      level.size = level.data ? floats : 0;
      if (!level.data) return nullptr;
    }
    ++depth_;
    return level.data.get();
  }
  void release() { --depth_; }

 private:
  static constexpr int kLevels = 4;
  struct Level {
    std::unique_ptr<float[]> data;
    size_t size = 0;
  };
  Level levels_[kLevels];
  int depth_ = 0;
};

thread_local WorkArrays work_arrays;

float* acquire_work(size_t floats) { return work_arrays.acquire(floats); }
void release_work() { work_arrays.release(); }

// The work array of one transform, handed back at the end of its scope.
class Work {
 public:
  explicit Work(size_t floats) : data_(work_arrays.acquire(floats)) {}
  ~Work() {
    if (data_) work_arrays.release();
  }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  float* get() const { return data_; }

 private:
  float* data_;
};

// Consecutive arrays of `length` floats in one work block, each start moved
// on by a further 96 bytes: arrays whose lengths are powers of two would
// otherwise sit a multiple of 4 KiB apart, and every load of a pass would
// wait on the store to the same address bits in the other array.
constexpr size_t kArrayPad = 24;
size_t padded_block(size_t length, int arrays) { return arrays * (length + kArrayPad); }
float* array_at(float* block, size_t length, int i) { return block + i * (length + kArrayPad); }

int execute_single(const Plan& plan, const float* re, const float* im, float* ro, float* io) {
  const size_t n = plan.n;
  const Work work_array(padded_block(n, 2));
  float* work = work_array.get();
  if (!work) return -1;
  if (plan.first.stages.empty()) {  // n = 1
    *ro = *re;
    *io = *im;
    return 0;
  }
  // The first stage reads the input; the stages then alternate between the
  // work array and the outputs so that the last one writes the outputs.
  float* const out[2] = {ro, io};
  float* const tmp[2] = {work, array_at(work, n, 1)};
  const bool odd = plan.first.stages.size() % 2 == 1;
  const Rows input{const_cast<float*>(re), const_cast<float*>(im), 1};  // only read
  Rows result{};
  return run_factors(plan.first, 1, input, odd ? out : tmp, odd ? tmp : out, Rows{ro, io, 1},
                     &result);
}

// Phase 1's results of one block of w columns (bin k of column c in row k
// of y), times the twiddles tw[c n1 + k], into the rows c of t (stride
// apart): a transpose, eight by eight as far as the sizes allow, the
// remaining bins and columns one by one.
HALVARIND_INLINE_KERNEL void twiddle_transpose_kernel(Rows y, size_t w, size_t n1,
                                                      const float* __restrict twr,
                                                      const float* __restrict twi, Rows t) {
  const size_t n8 = n1 - n1 % 8;
  // One bin k of column c.
  const auto one = [&](size_t c, size_t k) HALVARIND_INLINE_LAMBDA {
    const float vr = y.re[k * y.stride + c], vi = y.im[k * y.stride + c];
    const float a = twr[c * n1 + k], b = twi[c * n1 + k];
    t.re[c * t.stride + k] = vr * a - vi * b;
    t.im[c * t.stride + k] = vr * b + vi * a;
  };
  size_t c = 0;
  for (; c + 8 <= w; c += 8) {
    for (size_t k = 0; k < n8; k += 8) {
      simd::Float8 vr[8], vi[8];
      for (int i = 0; i < 8; ++i) {
        vr[i] = simd::load8(y.re + (k + i) * y.stride + c);
        vi[i] = simd::load8(y.im + (k + i) * y.stride + c);
      }
      simd::transpose8(vr);
      simd::transpose8(vi);
      for (int i = 0; i < 8; ++i) {
        const size_t row = c + i;
        const simd::Float8 a = simd::load8(twr + row * n1 + k), b = simd::load8(twi + row * n1 + k);
        simd::store8(t.re + row * t.stride + k, vr[i] * a - vi[i] * b);
        simd::store8(t.im + row * t.stride + k, vr[i] * b + vi[i] * a);
      }
    }
    for (size_t i = 0; i < 8; ++i)
      for (size_t k = n8; k < n1; ++k) one(c + i, k);
  }
  for (; c < w; ++c)
    for (size_t k = 0; k < n1; ++k) one(c, k);
}

FFT_KERNEL_VERSIONS(void, twiddle_transpose,
                    (Rows y, size_t w, size_t n1, const float* twr, const float* twi, Rows t),
                    (y, w, n1, twr, twi, t))

void twiddle_transpose(Rows y, size_t w, size_t n1, const float* twr, const float* twi, Rows t) {
  FFT_CALL_KERNEL(twiddle_transpose, (y, w, n1, twr, twi, t))
}

// Rows of `length` values holding the first `values` values.
size_t rows_holding(size_t values, size_t length) {
  return values == Rows::kAll ? Rows::kAll : (values + length - 1) / length;
}

// Only the first `live` inputs may be nonzero and only the first `wanted`
// bins are needed (the others may be left unwritten).
int execute_two_phase(const Plan& plan, const float* re, const float* im, float* ro, float* io,
                      size_t live = Rows::kAll, size_t wanted = Rows::kAll) {
  const size_t n1 = plan.first.n, n2 = plan.second.n;
  const size_t w1 = std::min<size_t>(plan.wide_blocks ? kWideBlock : block_width(n1), n2);
  const size_t w2 = std::min<size_t>(plan.wide_blocks ? kWideBlock : block_width(n2), n1);
  const size_t block = std::max(n1 * w1, n2 * w2);
  // Rows of the intermediate array t, padded when phase 2 reads it column
  // block by column block, so that a power-of-two row length does not send
  // every row of a block into the same cache sets.
  const size_t stride = w2 < n1 && n1 % 64 == 0 ? n1 + 16 : n1;
  const size_t t_size = stride * n2;
  const Work work(padded_block(t_size, 2) + padded_block(block, 4));
  if (!work.get()) return -1;
  const Rows t{work.get(), array_at(work.get(), t_size, 1), stride};
  float* const blocks = array_at(work.get(), t_size, 2);
  float* const a[2] = {blocks, array_at(blocks, block, 1)};
  float* const b[2] = {array_at(blocks, block, 2), array_at(blocks, block, 3)};
  Rows y{};
  // Phase 1: columns j2 of x[j1 n2 + j2], a block of w columns at a time.
  for (size_t c0 = 0; c0 < n2; c0 += w1) {
    const size_t w = std::min(w1, n2 - c0);
    const Rows input{const_cast<float*>(re) + c0, const_cast<float*>(im) + c0, n2,
                     rows_holding(live, n2)};  // only read
    if (run_factors(plan.first, w, input, a, b, Rows{}, &y) != 0) return -1;
    twiddle_transpose(y, w, n1, plan.twr.data() + c0 * n1, plan.twi.data() + c0 * n1,
                      Rows{t.re + c0 * stride, t.im + c0 * stride, stride});
  }
  // Phase 2: columns k1 of t[j2 n1 + k1]; bin k2 lands at k1 + n1 k2.
  for (size_t c0 = 0; c0 < n1; c0 += w2) {
    const size_t w = std::min(w2, n1 - c0);
    if (run_factors(plan.second, w, Rows{t.re + c0, t.im + c0, stride}, a, b,
                    Rows{ro + c0, io + c0, n1, rows_holding(wanted, n1)}, &y) != 0)
      return -1;
  }
  return 0;
}

// Phase 1 of an eight-row plan: the radix-8 butterflies of eight columns
// j2 side by side, their twiddles (64 per block of columns), and an 8 x 8
// transpose into the rows j2 of t (eight values k1 each). For n2 = 8 the
// whole transform goes to or_, oi instead.
HALVARIND_INLINE_KERNEL void eight_rows_kernel(const float* __restrict re, const float* __restrict im,
                                               size_t n2, const float* __restrict twr,
                                               const float* __restrict twi, float* __restrict tr,
                                               float* __restrict ti, float* __restrict or_,
                                               float* __restrict oi) {
  for (size_t c = 0; c < n2; c += 8) {
    simd::Float8 xr[8], xi[8];
    for (int j = 0; j < 8; ++j) {
      xr[j] = simd::load8(re + j * n2 + c);
      xi[j] = simd::load8(im + j * n2 + c);
    }
    Butterfly<8>::apply<simd::Float8>(xr, xi);
    for (int k = 1; k < 8; ++k) {
      const simd::Float8 a = simd::load8(twr + c * 8 + k * 8), b = simd::load8(twi + c * 8 + k * 8);
      const simd::Float8 vr = xr[k], vi = xi[k];
      xr[k] = vr * a - vi * b;
      xi[k] = vr * b + vi * a;
    }
    simd::transpose8(xr);
    simd::transpose8(xi);
    if (n2 == 8) {
      // n = 64: the eight-point transforms of phase 2 in the same registers,
      // bin k1 + 8 k2 in row k2 of the outputs.
      Butterfly<8>::apply<simd::Float8>(xr, xi);
      for (int i = 0; i < 8; ++i) {
        simd::store8(or_ + i * 8, xr[i]);
        simd::store8(oi + i * 8, xi[i]);
      }
      return;
    }
    for (int i = 0; i < 8; ++i) {
      simd::store8(tr + (c + i) * 8, xr[i]);
      simd::store8(ti + (c + i) * 8, xi[i]);
    }
  }
}

FFT_KERNEL_VERSIONS(void, eight_rows,
                    (const float* re, const float* im, size_t n2, const float* twr,
                     const float* twi, float* tr, float* ti, float* or_, float* oi),
                    (re, im, n2, twr, twi, tr, ti, or_, oi))

void eight_rows(const float* re, const float* im, size_t n2, const float* twr, const float* twi,
                float* tr, float* ti, float* or_, float* oi) {
  FFT_CALL_KERNEL(eight_rows, (re, im, n2, twr, twi, tr, ti, or_, oi))
}

// A whole eight-row transform of 8 N2 points in one call, the intermediate
// rows on the stack, for the N2 with a column kernel.
template <size_t N2>
HALVARIND_INLINE_KERNEL void eight_rows_then_columns(const float* re, const float* im,
                                                     const float* twr, const float* twi,
                                                     float* ro, float* io) {
  alignas(64) float t[2 * 8 * N2];
  eight_rows_kernel(re, im, N2, twr, twi, t, t + 8 * N2, ro, io);
  if constexpr (N2 > 8) columns_any(N2, Rows{t, t + 8 * N2, 8}, 8, Rows{ro, io, 8});
}

// A whole transform of one length as one function per vector unit:
// name##_baseline, name##_avx2 and name##_avx512, each running `kernel`.
#define FFT_WHOLE_TRANSFORM(name, kernel)                                                     \
  HALVARIND_INLINE_KERNEL void name##_kernel(const float* re, const float* im,               \
                                             const float* twr, const float* twi, float* ro,  \
                                             float* io) {                                    \
    kernel(re, im, twr, twi, ro, io);                                                         \
  }                                                                                           \
  FFT_KERNEL_VERSIONS(void, name,                                                             \
                      (const float* re, const float* im, const float* twr, const float* twi, \
                       float* ro, float* io),                                                 \
                      (re, im, twr, twi, ro, io))

// One function per length and vector unit: in one function for all lengths
// the large stack frame of the longest kept the short ones from holding
// their values in registers.
#define FFT_EIGHT_ROWS_WHOLE(N2) FFT_WHOLE_TRANSFORM(eight_rows_##N2, eight_rows_then_columns<N2>)
FFT_EIGHT_ROWS_WHOLE(8)
FFT_EIGHT_ROWS_WHOLE(16)
FFT_EIGHT_ROWS_WHOLE(32)
FFT_EIGHT_ROWS_WHOLE(64)
FFT_EIGHT_ROWS_WHOLE(256)
FFT_EIGHT_ROWS_WHOLE(512)
#undef FFT_EIGHT_ROWS_WHOLE

// False (nothing written) when n2 has no column kernel.
bool eight_rows_whole(const float* re, const float* im, size_t n2, const float* twr,
                      const float* twi, float* ro, float* io) {
  const auto run = [&](auto kernel) {
    kernel(re, im, twr, twi, ro, io);
    return true;
  };
#define FFT_EIGHT_ROWS_CASE(N2)                                           \
  case N2:                                                                \
    switch (vector_unit()) {                                              \
      case VectorUnit::kAvx512: return run(eight_rows_##N2##_avx512);     \
      case VectorUnit::kAvx2: return run(eight_rows_##N2##_avx2);         \
      default: return run(eight_rows_##N2##_baseline);                    \
    }
  switch (n2) {
    FFT_EIGHT_ROWS_CASE(8)
    FFT_EIGHT_ROWS_CASE(16)
    FFT_EIGHT_ROWS_CASE(32)
    FFT_EIGHT_ROWS_CASE(64)
    FFT_EIGHT_ROWS_CASE(256)
    FFT_EIGHT_ROWS_CASE(512)
    default: return false;
  }
#undef FFT_EIGHT_ROWS_CASE
}

int execute_eight_rows(const Plan& plan, const float* re, const float* im, float* ro, float* io) {
  const size_t n = plan.n, n2 = plan.second.n;
  if (eight_rows_whole(re, im, n2, plan.twr.data(), plan.twi.data(), ro, io)) return 0;
  const Work work(padded_block(n, 6));
  if (!work.get()) return -1;
  float* const t = work.get();
  float* const ti = array_at(t, n, 1);
  float* const a[2] = {array_at(t, n, 2), array_at(t, n, 3)};
  float* const b[2] = {array_at(t, n, 4), array_at(t, n, 5)};
  eight_rows(re, im, n2, plan.twr.data(), plan.twi.data(), t, ti, ro, io);
  Rows y{};
  return run_factors(plan.second, 8, Rows{t, ti, 8}, a, b, Rows{ro, io, 8}, &y);
}

// A whole transform of N1 64 points (plans use N1 = 16) in one call: phase 1
// the N1-point register transforms of eight columns j2 at a time, their
// twiddles (8 N1 per block of columns) and 8 x 8 transposes into the rows j2
// of t on the stack; phase 2 the 64-point register transforms of eight
// columns k1 at a time, bin k1 + N1 k2 into row k2 of the outputs.
template <int N1>
HALVARIND_INLINE_KERNEL void square_kernel(const float* __restrict re, const float* __restrict im,
                                           const float* __restrict twr,
                                           const float* __restrict twi, float* __restrict ro,
                                           float* __restrict io) {
  constexpr int N2 = 64;
  alignas(64) float t[2 * N1 * N2];
  float* const tr = t;
  float* const ti = t + N1 * N2;
  for (int c = 0; c < N2; c += 8) {
    simd::Float8 xr[N1], xi[N1];
    ColumnDft<N1>::apply(re + c, im + c, N2, xr, xi);
    const float* wr = twr + c * N1;
    const float* wi = twi + c * N1;
    for (int k = 1; k < N1; ++k) {
      const simd::Float8 a = simd::load8(wr + k * 8), b = simd::load8(wi + k * 8);
      const simd::Float8 vr = xr[k], vi = xi[k];
      xr[k] = vr * a - vi * b;
      xi[k] = vr * b + vi * a;
    }
    for (int k = 0; k < N1; k += 8) {
      simd::transpose8(xr + k);
      simd::transpose8(xi + k);
      for (int i = 0; i < 8; ++i) {
        simd::store8(tr + (c + i) * N1 + k, xr[k + i]);
        simd::store8(ti + (c + i) * N1 + k, xi[k + i]);
      }
    }
  }
  for (int c = 0; c < N1; c += 8) {
    simd::Float8 zr[N2], zi[N2];
    ColumnDft<N2>::apply(tr + c, ti + c, N1, zr, zi);
    for (int k = 0; k < N2; ++k) {
      simd::store8(ro + k * N1 + c, zr[k]);
      simd::store8(io + k * N1 + c, zi[k]);
    }
  }
}

#define FFT_SQUARE(N1) FFT_WHOLE_TRANSFORM(square_##N1, square_kernel<N1>)
FFT_SQUARE(16)
#undef FFT_SQUARE
#undef FFT_WHOLE_TRANSFORM

int execute_square(const Plan& plan, const float* re, const float* im, float* ro, float* io) {
  const float* twr = plan.twr.data();
  const float* twi = plan.twi.data();
  const auto run = [&](auto kernel) {
    kernel(re, im, twr, twi, ro, io);
    return 0;
  };
#define FFT_SQUARE_CASE(N1)                                          \
  case N1:                                                           \
    switch (vector_unit()) {                                         \
      case VectorUnit::kAvx512: return run(square_##N1##_avx512);    \
      case VectorUnit::kAvx2: return run(square_##N1##_avx2);        \
      default: return run(square_##N1##_baseline);                   \
    }
  switch (plan.first.n) {
    FFT_SQUARE_CASE(16)
    default: return -1;
  }
#undef FFT_SQUARE_CASE
}

int execute(const Plan& plan, const float* re, const float* im, float* ro, float* io) {
  if (plan.square) return execute_square(plan, re, im, ro, io);
  if (plan.eight_rows) return execute_eight_rows(plan, re, im, ro, io);
  return plan.two_phase() ? execute_two_phase(plan, re, im, ro, io)
                          : execute_single(plan, re, im, ro, io);
}

// The same where the inputs from `live` on are zeros and only the first
// `wanted` bins are needed: two-phase plans skip work on both ends.
int execute_pruned(const Plan& plan, const float* re, const float* im, float* ro, float* io,
                   size_t live, size_t wanted) {
  if (plan.square || plan.eight_rows || !plan.two_phase()) return execute(plan, re, im, ro, io);
  return execute_two_phase(plan, re, im, ro, io, live, wanted);
}

// ---- plans -----------------------------------------------------------------

std::shared_ptr<const Plan> build_plan(int n);

// The smallest length >= n whose only prime factors are 2, 3 and 5 (the
// radices with dedicated butterflies), for Bluestein's convolution: often
// well below the next power of two, and no slower per point.
int smooth_length_from(int n) {
  int64_t best = 1;
  while (best < n) best *= 2;
  for (int64_t f5 = 1; f5 < best; f5 *= 5)
    for (int64_t f35 = f5; f35 < best; f35 *= 3) {
      int64_t m = f35;
      while (m < n) m *= 2;
      best = std::min(best, m);
    }
  return static_cast<int>(best);
}

std::unique_ptr<Chirp> build_chirp(int p) {
  if (p > (1 << 29)) return nullptr;  // the convolution length would not fit an int
  auto ch = std::make_unique<Chirp>();
  ch->p = p;
  const int M = smooth_length_from(2 * p - 1);
  ch->M = M;
  ch->wr.resize(p);
  ch->wi.resize(p);
  std::vector<float> br(M, 0.0f), bi(M, 0.0f);
  const int64_t two_p = 2 * static_cast<int64_t>(p);
  for (int k = 0; k < p; ++k) {
    double c, s;
    unit_root((static_cast<int64_t>(k) * k) % two_p, two_p, &c, &s);  // e^(-i pi k^2 / p)
    ch->wr[k] = static_cast<float>(c);
    ch->wi[k] = static_cast<float>(s);
    br[k] = static_cast<float>(c / M);
    bi[k] = static_cast<float>(-s / M);
    if (k > 0) {
      br[M - k] = br[k];
      bi[M - k] = bi[k];
    }
  }
  ch->inner = build_plan(M);
  if (!ch->inner) return nullptr;
  ch->br.resize(M);
  ch->bi.resize(M);
  if (execute(*ch->inner, br.data(), bi.data(), ch->br.data(), ch->bi.data()) != 0) return nullptr;
  return ch;
}

// Stages for the radices, in order; throws std::bad_alloc.
bool build_factors(const std::vector<int>& radix, Factors* f) {
  f->n = 1;
  for (int p : radix) f->n *= p;
  int l = 1;
  for (int p : radix) {
    Stage st;
    st.p = p;
    st.l = l;
    if (l > 1) {
      const int64_t L = static_cast<int64_t>(l) * p;
      st.twr.resize(static_cast<size_t>(p - 1) * l);
      st.twi.resize(static_cast<size_t>(p - 1) * l);
      for (int r = 1; r < p; ++r)
        for (int k1 = 0; k1 < l; ++k1) {
          double c, s;
          unit_root(static_cast<int64_t>(r) * k1, L, &c, &s);
          st.twr[static_cast<size_t>(r - 1) * l + k1] = static_cast<float>(c);
          st.twi[static_cast<size_t>(r - 1) * l + k1] = static_cast<float>(s);
        }
    }
    const bool fixed = fixed_radix(p);
    if (!fixed && p > kDirectRadixLimit) {
      st.chirp = build_chirp(p);
      if (!st.chirp) return false;
    } else if (!fixed) {
      st.cosp.resize(p);
      st.sinp.resize(p);
      for (int t = 0; t < p; ++t) unit_root(t, p, &st.cosp[t], &st.sinp[t]);
    }
    f->stages.push_back(std::move(st));
    l *= p;
  }
  return true;
}

// e^(-2 pi i j2 k1 / n) at j2 n1 + k1: a recurrence in double along k1,
// restarted from the exact root every 32 steps.
void build_phase_twiddles(Plan* plan) {
  const int n1 = plan->first.n, n2 = plan->second.n;
  plan->twr.resize(static_cast<size_t>(plan->n));
  plan->twi.resize(static_cast<size_t>(plan->n));
  for (int j2 = 0; j2 < n2; ++j2) {
    double sc, ss;
    unit_root(j2, plan->n, &sc, &ss);
    double c = 1.0, s = 0.0;
    for (int k1 = 0; k1 < n1; ++k1) {
      if (k1 % 32 == 0) unit_root(static_cast<int64_t>(j2) * k1, plan->n, &c, &s);
      // Eight rows read the roots of eight columns j2 side by side, bin by
      // bin: 64 consecutive values per block of columns.
      const size_t at = plan->eight_rows || plan->square
                            ? static_cast<size_t>(j2 / 8) * 8 * n1 + k1 * 8 + j2 % 8
                                         : static_cast<size_t>(j2) * n1 + k1;
      plan->twr[at] = static_cast<float>(c);
      plan->twi[at] = static_cast<float>(s);
      const double nc = c * sc - s * ss;
      s = c * ss + s * sc;
      c = nc;
    }
  }
}

std::shared_ptr<const Plan> build_plan_or_throw(int n) {
  auto plan = std::make_shared<Plan>();
  plan->n = n;
  const std::vector<int> radix = radices(n);
  size_t split = radix.size();
  if (n >= kTwoPhaseFrom && radix.size() >= 2) {
    // The prefix whose product is nearest sqrt(n).
    double best = 1e300;
    int64_t prod = 1;
    for (size_t s = 1; s < radix.size(); ++s) {
      prod *= radix[s - 1];
      const double d = std::fabs(std::log(static_cast<double>(prod)) - 0.5 * std::log(n));
      if (d < best) {
        best = d;
        split = s;
      }
    }
  }
  std::vector<int> first(radix.begin(), radix.begin() + split);
  std::vector<int> second(radix.begin() + split, radix.end());
  if ((n & (n - 1)) == 0 && n > kEightRowsUpTo) {
    // Powers of two: a first phase of 512 points (256 below 2^15) runs as
    // one column kernel into short block rows, which measured faster than
    // the most even split.
    const int n1 = n >= (1 << 15) ? 512 : 256;
    first = radices(n1);
    second = radices(n / n1);
  }
  if (n % 64 == 0 && n <= kEightRowsUpTo) {
    plan->eight_rows = true;
    first = {8};
    second = radices(n / 8);
  }
  if (n == 1024) {
    // 16 x 64 in registers measured faster than eight rows with the
    // 128-point column kernel (at 2048 and 4096 eight rows stay faster).
    plan->eight_rows = false;
    plan->square = true;
    first = radices(n / 64);
    second = radices(64);
  }
  plan->wide_blocks = (n & (n - 1)) != 0 && n > kWideBlocksAbove;
  if (!build_factors(first, &plan->first) || !build_factors(second, &plan->second)) return nullptr;
  if (plan->two_phase()) build_phase_twiddles(plan.get());
  return plan;
}

std::shared_ptr<const Plan> build_plan(int n) {
  try {
    return build_plan_or_throw(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The plans of the last few lengths, per thread (plans are read-only).
// The cache hands out the plan itself, not a counted reference: a transform
// runs to its end before the next lookup on its thread can evict the plan,
// and the count's atomic updates would cost more than a short transform.
// `keep` holds a plan that did not fit into the cache for the one call.
const Plan* cached_plan(int n, std::shared_ptr<const Plan>& keep) {
  thread_local std::vector<std::shared_ptr<const Plan>> cache;
  if (!cache.empty() && cache.front()->n == n) return cache.front().get();
  for (size_t i = 1; i < cache.size(); ++i) {
    if (cache[i]->n == n) {
      std::rotate(cache.begin(), cache.begin() + i, cache.begin() + i + 1);
      return cache.front().get();
    }
  }
  keep = build_plan(n);
  if (!keep) return nullptr;
  try {
    if (cache.size() >= kCachedPlans) cache.pop_back();
    cache.insert(cache.begin(), keep);
  } catch (const std::bad_alloc&) {
  }
  return keep.get();
}

int transform(const float* re, const float* im, int n, float* ro, float* io) {
  if (n < 1) return -1;
  std::shared_ptr<const Plan> keep;
  const Plan* plan = cached_plan(n, keep);
  if (!plan) return -1;
  return execute(*plan, re, im, ro, io);
}

}  // namespace

int forward(const float* re, const float* im, int n, float* re_out, float* im_out) {
  return transform(re, im, n, re_out, im_out);
}

void limit_vector_unit(VectorUnit widest) {
  widest_allowed.store(widest, std::memory_order_relaxed);
}

int inverse(const float* re, const float* im, int n, float* re_out, float* im_out) {
  // conj(F(conj x)) is F(x) with real and imaginary parts exchanged.
  return transform(im, re, n, im_out, re_out);
}

}  // namespace fft_engine
