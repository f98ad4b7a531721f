// The difference equation of iir.h.
//
// The sums run in double with a rigorous bound on their rounding error: for
// K terms t_k, in any order, |double sum - exact sum| <= K u sum |t_k|
// (u = 2^-53; the width used is twice that, plus a margin for underflow),
// and sum |t_k| <= sum |b| max |x| + sum |a| max |y| over the samples a block
// reads. When every number within that width of the double sum rounds to the
// same float, that float is the rounding of the exact sum, and so what the
// extended-precision sum gives too (or better, where that one misrounds).
// Otherwise (rarely: the sum then lies within about 1e-4 float units of a
// rounding boundary) the sample is computed again in extended precision,
// term by term as the definition orders them, and where that changes it the
// rest of the block is run again. The widths are checked after each block's
// recursion, vectorised, so the recursion itself carries nothing but the
// sums. Outputs are finite-checked once per block and copied out only up to
// the first one that is not.
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <cmath>

#include "numlib/bridge.h"
#include "numlib/sp/iir.h"
#include "numlib/sp/simd_dispatch.h"
#include "numlib/sp/simd_vector.h"

// The feed-forward loops over the block vectorise only with the full optimiser.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace {

// Samples per block; the feed-forward loops always run the full block.
constexpr int kBlock = 1024;
constexpr double kUnderflow = 0x1p-1000;

// Output i as the extended-precision recursion computes it: every term up to
// min(nb, i) and min(na, i), in that order; xh[-k] is x[i - k], yh[-k] y[i - k].
template <class X, class Y>
float extended_output(int i, const double* b, int nb, const double* a, int na, const X* xh,
                      const Y* yh) {
  long double acc = 0.0L;
  for (int k = 0, kmax = std::min(nb, i); k <= kmax; ++k) acc += static_cast<long double>(b[k]) * xh[-k];
  for (int k = 1, kmax = std::min(na, i); k <= kmax; ++k) acc -= static_cast<long double>(a[k]) * yh[-k];
  return static_cast<float>(acc);
}

int report_overflow() {
  msg_error("Overflow due to unstable filter. Check parameters.\n");
  return -3;
}

// The recursion sample by sample in extended precision: the way taken when
// the block buffers cannot be had.
int extended_recursion(const float* x, int n, const double* b, int nb, const double* a, int na,
                       bool divide, float* y) {
  for (int i = 0; i < n; ++i) {
    float out = extended_output(i, b, nb, a, na, x + i, y + i);
    if (divide) out = static_cast<float>(out / a[0]);
    y[i] = out;
    if (!std::isfinite(out)) return report_overflow();
  }
  return 0;
}

// The coefficients and the block buffers of one filtering.
struct Recursion {
  const double* b;
  const double* a;
  int nb, na;             // >= 0 (a negative order counts as no terms)
  bool divide;            // by a[0]
  double margin;          // 2 K u
  double sum_abs_b;       // sum |b[k]|, k <= nb
  double sum_abs_a;       // sum |a[k]|, 1 <= k <= na
  double* xb;             // x: nb samples before the block, then the block
  double* yd;             // y: na outputs before the block, then the block
  double* fir;            // sum b[k] x[i-k] per block sample
  double* sums;           // the double sum behind each block output
};

// Denominator orders up to this get a recursion compiled for their order.
constexpr int kFixedOrders = 16;
// Samples handled together by the vectorised loops: two vectors of four.
constexpr int kLanes = 8;

using simd::Double4;
using simd::Float4;
using simd::load4;
using simd::store4;

HALVARIND_INLINE_KERNEL void feed_forward(const Recursion& r) {
  for (int j0 = 0; j0 < kBlock; j0 += kLanes) {
    Double4 s0 = {}, s1 = {};
    for (int k = 0; k <= r.nb; ++k) {
      const double* xs = r.xb + r.nb - k + j0;
      const double bk = r.b[k];
      s0 += bk * load4(xs);
      s1 += bk * load4(xs + 4);
    }
    store4(r.fir + j0, s0);
    store4(r.fir + j0 + 4, s1);
  }
}

// Block outputs from..to-1 in double sums, each rounded to float.
template <int NA>
HALVARIND_INLINE_KERNEL void recurse(const Recursion& r, int from, int to) {
  const int na = NA > 0 ? NA : r.na;
  const double* a = r.a;
  double* yo = r.yd + na;
  const double a1 = na >= 1 ? a[1] : 0.0;
  double prev = na >= 1 ? yo[from - 1] : 0.0;
  for (int j = from; j < to; ++j) {
    // Older outputs first: the output k steps back then feeds k multiply-adds
    // before this one, and the newest (kept in a register) only the last.
    double acc = r.fir[j];
    for (int k = na; k >= 2; --k) acc -= a[k] * yo[j - k];
    acc -= a1 * prev;
    r.sums[j] = acc;
    float out = static_cast<float>(acc);
    if (r.divide) out = static_cast<float>(out / a[0]);
    prev = out;
    yo[j] = prev;
  }
}

// The largest magnitude of p[0..count-1] (NaN ignored).
HALVARIND_INLINE_KERNEL double largest(const double* p, int count) {
  double m = 0.0;
  for (int i = 0; i < count; ++i) m = std::max(m, std::fabs(p[i]));
  return m;
}

// The error width shared by the whole block: every sum of a block output has
// |terms| <= sum |b| max |x| + sum |a| max |y| over the samples the block
// reads.
template <int NA>
HALVARIND_INLINE_KERNEL double block_width(const Recursion& r, int len) {
  const int na = NA > 0 ? NA : r.na;
  const double bound = r.sum_abs_b * largest(r.xb, r.nb + len) + r.sum_abs_a * largest(r.yd, na + len);
  return r.margin * bound + kUnderflow;
}

// The first block output from `from` on (< len) whose double sum is not
// certain to round like the exact sum, or len.
HALVARIND_INLINE_KERNEL int first_uncertain(const Recursion& r, int from, int len, double w) {
  const Double4 width = {w, w, w, w};
  for (int j0 = from; j0 < len; j0 += 4) {
    const Double4 acc = load4(r.sums + j0);
    const Float4 low = __builtin_convertvector(acc - width, Float4);
    const Float4 high = __builtin_convertvector(acc + width, Float4);
    for (int q = 0; q < 4 && j0 + q < len; ++q)
      if (low[q] != high[q]) return j0 + q;
  }
  return len;
}

// One block of len <= kBlock outputs into r.yd + r.na (the input already in
// r.xb, zero past len); the first sample is number `start`. NA is the
// denominator order, or 0 for an order known only at run time.
template <int NA>
HALVARIND_INLINE_KERNEL void block_kernel(const Recursion& r, int start, int len) {
  const int na = NA > 0 ? NA : r.na;
  double* yo = r.yd + na;
  feed_forward(r);
  recurse<NA>(r, 0, len);
  for (int j = len; j < kBlock + kLanes; ++j) r.sums[j] = 0.0;
  double width = block_width<NA>(r, len);
  for (int j = first_uncertain(r, 0, len, width); j < len; j = first_uncertain(r, j + 1, len, width)) {
    float out = extended_output(start + j, r.b, r.nb, r.a, na, r.xb + r.nb + j, yo + j);
    if (r.divide) out = static_cast<float>(out / r.a[0]);
    if (out == yo[j] || (std::isnan(out) && std::isnan(yo[j]))) continue;
    yo[j] = out;
    recurse<NA>(r, j + 1, len);
    width = block_width<NA>(r, len);
  }
}

using BlockFunction = void (*)(const Recursion&, int, int);

template <int NA>
void block_baseline(const Recursion& r, int start, int len) {
  block_kernel<NA>(r, start, len);
}

#if HALVARIND_HAS_AVX2_VERSION
template <int NA>
HALVARIND_TARGET_AVX2 void block_avx2(const Recursion& r, int start, int len) {
  block_kernel<NA>(r, start, len);
}
#endif

// Entry NA: the version for denominator order NA (0: any order).
template <size_t... NA>
constexpr std::array<BlockFunction, sizeof...(NA)> block_table(bool avx2, std::index_sequence<NA...>) {
#if HALVARIND_HAS_AVX2_VERSION
  if (avx2) return {block_avx2<static_cast<int>(NA)>...};
#endif
  (void)avx2;
  return {block_baseline<static_cast<int>(NA)>...};
}

BlockFunction block_for(int na) {
  static const std::array<BlockFunction, kFixedOrders + 1> table =
      block_table(cpu_has_avx2(), std::make_index_sequence<kFixedOrders + 1>{});
  return table[na <= kFixedOrders ? na : 0];
}

}  // namespace

int iir_filter(const float* x, int n, const Carray<double>* num, const Carray<double>* den, float* y) {
  const int nb = std::max(num->size - 1, 0), na = std::max(den->size - 1, 0);
  const double* b = num->data;
  const double* a = den->data;
  // Dividing by a[0] = 1 changes nothing and would lengthen every step.
  const bool divide = den->size > 0 && a[0] != 0.0 && a[0] != 1.0;
  if (num->size < 1) return extended_recursion(x, n, b, num->size - 1, a, den->size - 1, divide, y);
  // The block arrays have kLanes values of padding, read by the last lanes.
  const int history = nb + kBlock, outputs = na + kBlock + kLanes, per_block = kBlock + kLanes;
  Carray<double> work(history + outputs + 2 * per_block);
  if (!work.data) return extended_recursion(x, n, b, nb, a, na, divide, y);
  std::fill(work.data, work.data + work.size, 0.0);
  double* xb = work.data;
  double* yd = xb + history;
  double* fir = yd + outputs;
  double sum_abs_b = 0.0, sum_abs_a = 0.0;
  for (int k = 0; k <= nb; ++k) sum_abs_b += std::fabs(b[k]);
  for (int k = 1; k <= na; ++k) sum_abs_a += std::fabs(a[k]);
  const Recursion r{b,  a,  nb,  na,  divide, 2.0 * (nb + na + 2) * 0x1p-53, sum_abs_b, sum_abs_a,
                    xb, yd, fir, fir + per_block};
  const BlockFunction block = block_for(na);
  for (int start = 0; start < n; start += kBlock) {
    const int len = std::min(kBlock, n - start);
    for (int j = 0; j < len; ++j) xb[nb + j] = x[start + j];
    if (len < kBlock) std::fill(xb + nb + len, xb + history, 0.0);
    block(r, start, len);
    const double* out = yd + na;
    // v - v is 0 for every finite float and NaN otherwise; an integer flag
    // keeps the test a vectorised pass.
    int not_finite = 0;
    for (int j = 0; j < len; ++j) {
      const float v = static_cast<float>(out[j]);
      not_finite |= (v - v) != 0.0f;
    }
    const int count = !not_finite ? len : static_cast<int>(std::find_if(out, out + len, [](double v) {
                                                            return !std::isfinite(v);
                                                          }) - out) + 1;
    for (int j = 0; j < count; ++j) y[start + j] = static_cast<float>(out[j]);
    if (not_finite) return report_overflow();
    // The last nb inputs and na outputs are the history of the next block.
    std::copy(xb + len, xb + len + nb, xb);
    std::copy(yd + len, yd + len + na, yd);
  }
  return 0;
}
