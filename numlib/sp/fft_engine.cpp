#include "numlib/sp/fft_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#include "numlib/sp/simd_dispatch.h"

// The streams of one pass never overlap; the loop pragma lets the compiler
// vectorise along them without run-time alias checks.
#if defined(__clang__)
#define FFT_INDEPENDENT_ITERATIONS _Pragma("clang loop vectorize(assume_safety)")
// Instrumented builds (-fsanitize=undefined) cannot vectorise these loops; the
// hint then has no effect and is no fault.
#pragma clang diagnostic ignored "-Wpass-failed"
#elif defined(__GNUC__)
#pragma GCC optimize("O3")
#define FFT_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#else
#define FFT_INDEPENDENT_ITERATIONS
#endif


namespace fft_engine {
namespace {

// Prime radices above this go through Bluestein's chirp-z convolution.
constexpr int kDirectRadixLimit = 64;
// Lengths from which the transform runs in two cache-sized phases.
constexpr int kTwoPhaseFrom = 128;
// Complex values of one block of columns in the two-phase transform.
constexpr int kBlockValues = 16384;
// Plans kept per thread.
constexpr size_t kCachedPlans = 4;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kSqrtHalf = 0.70710678118654752f;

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
  std::vector<float> twr, twi;  // two-phase twiddles at j2 n1 + k1
  bool two_phase() const { return second.n > 1; }
};

int block_width(int length) { return std::clamp(kBlockValues / length, 8, 64); }

// Radices of n: odd factors, largest first, then the powers of two as 8s
// with a 4, 4 4 or 2 to complete them.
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
  int eights = twos / 3;
  const int rest = twos % 3;
  if (rest == 1 && eights > 0) --eights;
  for (int i = 0; i < eights; ++i) out.push_back(8);
  if (rest == 1) {
    if (twos > 1) {
      out.push_back(4);
      out.push_back(4);
    } else {
      out.push_back(2);
    }
  } else if (rest == 2) {
    out.push_back(4);
  }
  return out;
}

// ---- butterflies: in-place DFTs of P values, forward sign -----------------

template <int P>
struct Butterfly;

template <>
struct Butterfly<2> {
  static inline void apply(float* xr, float* xi) {
    const float r = xr[0] - xr[1], i = xi[0] - xi[1];
    xr[0] += xr[1];
    xi[0] += xi[1];
    xr[1] = r;
    xi[1] = i;
  }
};

template <>
struct Butterfly<3> {
  static inline void apply(float* xr, float* xi) {
    constexpr float kHalf = 0.5f;
    constexpr float kSin = 0.86602540378443865f;  // sin(2 pi / 3)
    const float tr = xr[1] + xr[2], ti = xi[1] + xi[2];
    const float dr = xr[1] - xr[2], di = xi[1] - xi[2];
    const float mr = xr[0] - kHalf * tr, mi = xi[0] - kHalf * ti;
    xr[0] += tr;
    xi[0] += ti;
    // -i sin * d
    xr[1] = mr + kSin * di;
    xi[1] = mi - kSin * dr;
    xr[2] = mr - kSin * di;
    xi[2] = mi + kSin * dr;
  }
};

template <>
struct Butterfly<4> {
  static inline void apply(float* xr, float* xi) {
    const float t0r = xr[0] + xr[2], t0i = xi[0] + xi[2];
    const float t1r = xr[0] - xr[2], t1i = xi[0] - xi[2];
    const float t2r = xr[1] + xr[3], t2i = xi[1] + xi[3];
    const float t3r = xi[1] - xi[3], t3i = xr[3] - xr[1];  // -i (x1 - x3)
    xr[0] = t0r + t2r;
    xi[0] = t0i + t2i;
    xr[2] = t0r - t2r;
    xi[2] = t0i - t2i;
    xr[1] = t1r + t3r;
    xi[1] = t1i + t3i;
    xr[3] = t1r - t3r;
    xi[3] = t1i - t3i;
  }
};

template <>
struct Butterfly<5> {
  static inline void apply(float* xr, float* xi) {
    constexpr float c1 = 0.30901699437494742f;   // cos(2 pi / 5)
    constexpr float c2 = -0.80901699437494742f;  // cos(4 pi / 5)
    constexpr float s1 = 0.95105651629515357f;   // sin(2 pi / 5)
    constexpr float s2 = 0.58778525229247313f;   // sin(4 pi / 5)
    const float ar = xr[1] + xr[4], ai = xi[1] + xi[4];
    const float br = xr[2] + xr[3], bi = xi[2] + xi[3];
    const float dar = xr[1] - xr[4], dai = xi[1] - xi[4];
    const float dbr = xr[2] - xr[3], dbi = xi[2] - xi[3];
    const float p1r = xr[0] + c1 * ar + c2 * br, p1i = xi[0] + c1 * ai + c2 * bi;
    const float p2r = xr[0] + c2 * ar + c1 * br, p2i = xi[0] + c2 * ai + c1 * bi;
    const float q1r = s1 * dar + s2 * dbr, q1i = s1 * dai + s2 * dbi;
    const float q2r = s2 * dar - s1 * dbr, q2i = s2 * dai - s1 * dbi;
    xr[0] += ar + br;
    xi[0] += ai + bi;
    // X1 = p1 - i q1, X4 = p1 + i q1, X2 = p2 - i q2, X3 = p2 + i q2
    xr[1] = p1r + q1i;
    xi[1] = p1i - q1r;
    xr[4] = p1r - q1i;
    xi[4] = p1i + q1r;
    xr[2] = p2r + q2i;
    xi[2] = p2i - q2r;
    xr[3] = p2r - q2i;
    xi[3] = p2i + q2r;
  }
};

template <>
struct Butterfly<8> {
  static inline void apply(float* xr, float* xi) {
    float er[4] = {xr[0], xr[2], xr[4], xr[6]}, ei[4] = {xi[0], xi[2], xi[4], xi[6]};
    float orr[4] = {xr[1], xr[3], xr[5], xr[7]}, oi[4] = {xi[1], xi[3], xi[5], xi[7]};
    Butterfly<4>::apply(er, ei);
    Butterfly<4>::apply(orr, oi);
    // o1 *= (1 - i)/sqrt2, o2 *= -i, o3 *= (-1 - i)/sqrt2
    const float o1r = kSqrtHalf * (orr[1] + oi[1]), o1i = kSqrtHalf * (oi[1] - orr[1]);
    const float o2r = oi[2], o2i = -orr[2];
    const float o3r = kSqrtHalf * (oi[3] - orr[3]), o3i = -kSqrtHalf * (orr[3] + oi[3]);
    xr[0] = er[0] + orr[0];
    xi[0] = ei[0] + oi[0];
    xr[4] = er[0] - orr[0];
    xi[4] = ei[0] - oi[0];
    xr[1] = er[1] + o1r;
    xi[1] = ei[1] + o1i;
    xr[5] = er[1] - o1r;
    xi[5] = ei[1] - o1i;
    xr[2] = er[2] + o2r;
    xi[2] = ei[2] + o2i;
    xr[6] = er[2] - o2r;
    xi[6] = ei[2] - o2i;
    xr[3] = er[3] + o3r;
    xi[3] = ei[3] + o3i;
    xr[7] = er[3] - o3r;
    xi[7] = ei[3] - o3i;
  }
};

// ---- passes: src (transforms of length l) to dst (length l p) -------------
// With m = n/(l p) sub-sequences, src holds sub-transform r m + q at bin k1 at
// (k1 p + r) m + q, and dst receives transform q, bin k1 + l k2, at
// (k1 + l k2) m + q. Interleaved batches of transforms fold into q and m.

// Straight-line loads, twiddles and stores of the P values of one butterfly,
// so that the q loops below vectorise.
template <size_t... R>
inline void load(const float* __restrict a, size_t m, size_t q, float* x, std::index_sequence<R...>) {
  ((x[R] = a[R * m + q]), ...);
}
template <size_t... R>
inline void store(float* __restrict b, size_t lm, size_t q, const float* x, std::index_sequence<R...>) {
  ((b[R * lm + q] = x[R]), ...);
}
template <int P>
HALVARIND_INLINE_KERNEL void pass_fixed(const Stage& st, int m_, const float* __restrict sr,
                                        const float* __restrict si, float* __restrict dr,
                                        float* __restrict di) {
  using all = std::make_index_sequence<P>;
  const size_t l = st.l, m = m_;
  const float* twr = st.twr.data();
  const float* twi = st.twi.data();
  const size_t lm = l * m;
  if (m < 8 && l >= 8) {
    // Few interleaved sequences but many bins: the butterflies of
    // consecutive bins k1 side by side instead (the twiddles of bin 0 are
    // exactly 1, so it needs no case of its own).
    for (size_t q = 0; q < m; ++q) {
      FFT_INDEPENDENT_ITERATIONS
      for (size_t k1 = 0; k1 < l; ++k1) {
        float xr[P], xi[P];
        load(sr + k1 * P * m, m, q, xr, all{});
        load(si + k1 * P * m, m, q, xi, all{});
        for (size_t r = 1; r < P; ++r) {
          const float vr = xr[r], vi = xi[r];
          const float w_r = twr[(r - 1) * l + k1], w_i = twi[(r - 1) * l + k1];
          xr[r] = vr * w_r - vi * w_i;
          xi[r] = vr * w_i + vi * w_r;
        }
        Butterfly<P>::apply(xr, xi);
        store(dr + k1 * m, lm, q, xr, all{});
        store(di + k1 * m, lm, q, xi, all{});
      }
    }
    return;
  }
  for (size_t k1 = 0; k1 < l; ++k1) {
    const float* __restrict a_r = sr + k1 * P * m;
    const float* __restrict a_i = si + k1 * P * m;
    float* __restrict b_r = dr + k1 * m;
    float* __restrict b_i = di + k1 * m;
    if (k1 == 0) {
      FFT_INDEPENDENT_ITERATIONS
      for (size_t q = 0; q < m; ++q) {
        float xr[P], xi[P];
        load(a_r, m, q, xr, all{});
        load(a_i, m, q, xi, all{});
        Butterfly<P>::apply(xr, xi);
        store(b_r, lm, q, xr, all{});
        store(b_i, lm, q, xi, all{});
      }
      continue;
    }
    float wr[P], wi[P];
    for (size_t r = 1; r < P; ++r) {
      wr[r] = twr[(r - 1) * l + k1];
      wi[r] = twi[(r - 1) * l + k1];
    }
    FFT_INDEPENDENT_ITERATIONS
    for (size_t q = 0; q < m; ++q) {
      float xr[P], xi[P];
      load(a_r, m, q, xr, all{});
      load(a_i, m, q, xi, all{});
      for (size_t r = 1; r < P; ++r) {
        const float vr = xr[r], vi = xi[r];
        xr[r] = vr * wr[r] - vi * wi[r];
        xi[r] = vr * wi[r] + vi * wr[r];
      }
      Butterfly<P>::apply(xr, xi);
      store(b_r, lm, q, xr, all{});
      store(b_i, lm, q, xi, all{});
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

// A prime radix by Bluestein's method: each group is a cyclic convolution of
// length M with the chirp, through the inner power-of-two plan.
int pass_chirp(const Stage& st, int m, const float* sr, const float* si, float* dr, float* di) {
  const Chirp& ch = *st.chirp;
  const int p = ch.p, M = ch.M, l = st.l;
  const size_t lm = static_cast<size_t>(l) * m;
  // Uninitialised work memory: every value is written before it is read.
  std::unique_ptr<float[]> buf(new (std::nothrow) float[4 * static_cast<size_t>(M)]);
  std::unique_ptr<double[]> xr(new (std::nothrow) double[2 * static_cast<size_t>(p)]);
  if (!buf || !xr) return -1;
  double* xi = xr.get() + p;
  float* yr = buf.get();
  float* yi = yr + M;
  float* zr = yi + M;
  float* zi = zr + M;
  for (int k1 = 0; k1 < l; ++k1) {
    for (int q = 0; q < m; ++q) {
      gather(st, m, sr, si, k1, q, xr.get(), xi);
      for (int k = 0; k < p; ++k) {
        yr[k] = static_cast<float>(xr[k] * ch.wr[k] - xi[k] * ch.wi[k]);
        yi[k] = static_cast<float>(xr[k] * ch.wi[k] + xi[k] * ch.wr[k]);
      }
      std::fill(yr + p, yr + M, 0.0f);
      std::fill(yi + p, yi + M, 0.0f);
      if (execute(*ch.inner, yr, yi, zr, zi) != 0) return -1;
      for (int k = 0; k < M; ++k) {
        const float a = zr[k], b = zi[k];
        zr[k] = a * ch.br[k] - b * ch.bi[k];
        zi[k] = a * ch.bi[k] + b * ch.br[k];
      }
      // The inverse is the forward transform with real and imaginary exchanged.
      if (execute(*ch.inner, zi, zr, yi, yr) != 0) return -1;
      const size_t out0 = static_cast<size_t>(k1) * m + q;
      for (int k = 0; k < p; ++k) {
        const double a = yr[k], b = yi[k];
        dr[out0 + k * lm] = static_cast<float>(a * ch.wr[k] - b * ch.wi[k]);
        di[out0 + k * lm] = static_cast<float>(a * ch.wi[k] + b * ch.wr[k]);
      }
    }
  }
  return 0;
}

// The fixed-radix passes once for the SSE2 baseline and once for AVX2 (twice
// the floats per instruction), chosen at run time.
template <int P>
void pass_baseline(const Stage& st, int m, const float* sr, const float* si, float* dr, float* di) {
  pass_fixed<P>(st, m, sr, si, dr, di);
}

#if HALVARIND_HAS_AVX2_VERSION
template <int P>
HALVARIND_TARGET_AVX2 void pass_avx2(const Stage& st, int m, const float* sr, const float* si,
                                     float* dr, float* di) {
  pass_fixed<P>(st, m, sr, si, dr, di);
}
#endif

template <int P>
void fixed_pass(const Stage& st, int m, const float* sr, const float* si, float* dr, float* di) {
#if HALVARIND_HAS_AVX2_VERSION
  if (cpu_has_avx2()) return pass_avx2<P>(st, m, sr, si, dr, di);
#endif
  pass_baseline<P>(st, m, sr, si, dr, di);
}

int run_stage(const Stage& st, int m, const float* sr, const float* si, float* dr, float* di) {
  switch (st.p) {
    case 2: fixed_pass<2>(st, m, sr, si, dr, di); return 0;
    case 3: fixed_pass<3>(st, m, sr, si, dr, di); return 0;
    case 4: fixed_pass<4>(st, m, sr, si, dr, di); return 0;
    case 5: fixed_pass<5>(st, m, sr, si, dr, di); return 0;
    case 8: fixed_pass<8>(st, m, sr, si, dr, di); return 0;
    default: break;
  }
  if (st.chirp) return pass_chirp(st, m, sr, si, dr, di);
  pass_general(st, m, sr, si, dr, di);
  return 0;
}

// `batch` interleaved transforms (element j of transform b at j batch + b)
// of src, through the scratch buffers s1 and s2 (s1 distinct from src); the
// last stage writes into dst when one is given. *result is the buffer that
// holds the outputs (bin k of transform b at k batch + b).
struct Buffer {
  float* re;
  float* im;
};
int run_factors(const Factors& f, int batch, Buffer src, Buffer s1, Buffer s2, const Buffer* dst,
                Buffer* result) {
  Buffer in = src, next = s1;
  for (size_t s = 0; s < f.stages.size(); ++s) {
    const Stage& st = f.stages[s];
    const int m = f.n / (st.l * st.p) * batch;
    const Buffer out = (dst && s + 1 == f.stages.size()) ? *dst : next;
    if (run_stage(st, m, in.re, in.im, out.re, out.im) != 0) return -1;
    next = out.re == s1.re ? s2 : s1;
    in = out;
  }
  *result = in;
  return 0;
}

// Lengths whose work array lives on the stack (two arrays of this many floats).
constexpr size_t kStackWork = 1024;

int execute_single(const Plan& plan, const float* re, const float* im, float* ro, float* io) {
  const size_t n = plan.n;
  float stack_work[2 * kStackWork];
  std::unique_ptr<float[]> heap_work(n > kStackWork ? new (std::nothrow) float[2 * n] : nullptr);
  float* work = n > kStackWork ? heap_work.get() : stack_work;
  if (!work) return -1;
  // Stages alternate between the outputs and the work array, starting with
  // the input copied to whichever makes the last stage end in the outputs.
  const bool start_in_out = plan.first.stages.size() % 2 == 0;
  Buffer out{ro, io}, tmp{work, work + n};
  Buffer a = start_in_out ? out : tmp, b = start_in_out ? tmp : out, result{};
  std::copy(re, re + n, a.re);
  std::copy(im, im + n, a.im);
  return run_factors(plan.first, 1, a, b, a, nullptr, &result);
}

// Copies w floats (a call to memcpy only pays for longer rows).
inline void copy_short(const float* __restrict from, int w, float* __restrict to) {
  if (w >= 32) {
    std::memcpy(to, from, static_cast<size_t>(w) * sizeof(float));
    return;
  }
  for (int i = 0; i < w; ++i) to[i] = from[i];
}

int execute_two_phase(const Plan& plan, const float* re, const float* im, float* ro, float* io) {
  const int n1 = plan.first.n, n2 = plan.second.n;
  const int w1 = std::min(block_width(n1), n2), w2 = std::min(block_width(n2), n1);
  const size_t block = std::max(static_cast<size_t>(n1) * w1, static_cast<size_t>(n2) * w2);
  // Rows of the intermediate array t, padded when phase 2 reads it column
  // block by column block, so that a power-of-two row length does not send
  // every row of a block into the same cache sets.
  const size_t stride = w2 < n1 && n1 % 64 == 0 ? static_cast<size_t>(n1) + 16 : n1;
  const size_t t_size = stride * n2;
  std::unique_ptr<float[]> work(new (std::nothrow) float[2 * t_size + 4 * block]);
  if (!work) return -1;
  float* tr = work.get();
  float* ti = tr + t_size;
  Buffer a{ti + t_size, ti + t_size + block}, b{ti + t_size + 2 * block, ti + t_size + 3 * block}, y{};
  // Phase 1: columns j2 of x[j1 n2 + j2], a block of w columns at a time;
  // when one block holds them all, the stages read the input directly.
  for (int c0 = 0; c0 < n2; c0 += w1) {
    const int w = std::min(w1, n2 - c0);
    if (w == n2) {
      const Buffer input{const_cast<float*>(re), const_cast<float*>(im)};  // only read
      if (run_factors(plan.first, w, input, a, b, nullptr, &y) != 0) return -1;
    } else {
      for (int j = 0; j < n1; ++j) {
        const size_t from = static_cast<size_t>(j) * n2 + c0;
        copy_short(re + from, w, a.re + static_cast<size_t>(j) * w);
        copy_short(im + from, w, a.im + static_cast<size_t>(j) * w);
      }
      if (run_factors(plan.first, w, a, b, a, nullptr, &y) != 0) return -1;
    }
    for (int c = 0; c < w; ++c) {
      const size_t row = static_cast<size_t>(c0 + c) * n1;
      const float* __restrict wr = plan.twr.data() + row;
      const float* __restrict wi = plan.twi.data() + row;
      float* __restrict outr = tr + (c0 + c) * stride;
      float* __restrict outi = ti + (c0 + c) * stride;
      for (int k = 0; k < n1; ++k) {
        const float vr = y.re[static_cast<size_t>(k) * w + c], vi = y.im[static_cast<size_t>(k) * w + c];
        outr[k] = vr * wr[k] - vi * wi[k];
        outi[k] = vr * wi[k] + vi * wr[k];
      }
    }
  }
  // Phase 2: columns k1 of t[j2 n1 + k1]; bin k2 lands at k1 + n1 k2. When
  // one block holds all columns, t is the block and the last stage writes
  // the outputs directly.
  const Buffer out{ro, io};
  for (int c0 = 0; c0 < n1; c0 += w2) {
    const int w = std::min(w2, n1 - c0);
    if (w == n1) {
      if (run_factors(plan.second, w, Buffer{tr, ti}, a, b, &out, &y) != 0) return -1;
      continue;
    }
    for (int j = 0; j < n2; ++j) {
      const size_t from = static_cast<size_t>(j) * stride + c0;
      copy_short(tr + from, w, a.re + static_cast<size_t>(j) * w);
      copy_short(ti + from, w, a.im + static_cast<size_t>(j) * w);
    }
    if (run_factors(plan.second, w, a, b, a, nullptr, &y) != 0) return -1;
    for (int k = 0; k < n2; ++k) {
      const size_t to = static_cast<size_t>(k) * n1 + c0;
      copy_short(y.re + static_cast<size_t>(k) * w, w, ro + to);
      copy_short(y.im + static_cast<size_t>(k) * w, w, io + to);
    }
  }
  return 0;
}

int execute(const Plan& plan, const float* re, const float* im, float* ro, float* io) {
  return plan.two_phase() ? execute_two_phase(plan, re, im, ro, io)
                          : execute_single(plan, re, im, ro, io);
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
    const bool fixed = p == 2 || p == 3 || p == 4 || p == 5 || p == 8;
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
      const size_t at = static_cast<size_t>(j2) * n1 + k1;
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
  const std::vector<int> first(radix.begin(), radix.begin() + split);
  const std::vector<int> second(radix.begin() + split, radix.end());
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

int inverse(const float* re, const float* im, int n, float* re_out, float* im_out) {
  // conj(F(conj x)) is F(x) with real and imaginary parts exchanged.
  return transform(im, re, n, im_out, re_out);
}

}  // namespace fft_engine
