#include "numlib/sp/dwt.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/simd_dispatch.h"
#include "numlib/sp/simd_vector.h"
#include "numlib/sp/wavelet_boundary.h"

namespace {

bool& steps_installed() {
  static bool installed = false;
  return installed;
}

// n divisible by 2^L with at least one value left, L >= 1.
bool octaves_fit(uint32_t n, short L) {
  if (L < 1 || L > 31 || n == 0) return false;
  const uint32_t d = uint32_t{1} << L;
  return n % d == 0;
}

// sum of f[i * fs] * x[i * xs] for i < count, with four partial sums so the
// additions do not wait for each other.
inline double dot(const double* f, int fs, const float* x, int xs, int count) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    s0 += f[i * fs] * x[i * xs];
    s1 += f[(i + 1) * fs] * x[(i + 1) * xs];
    s2 += f[(i + 2) * fs] * x[(i + 2) * xs];
    s3 += f[(i + 3) * fs] * x[(i + 3) * xs];
  }
  for (; i < count; ++i) s0 += f[i * fs] * x[i * xs];
  return (s0 + s1) + (s2 + s3);
}

// The work array of the transforms, count floats (contents undefined), kept
// per thread so that repeated transforms of long signals neither clear nor
// fault in fresh memory every time. Null after the message.
float* work_floats(size_t count) {
  thread_local std::vector<float> work;
  if (work.size() < count) {
    try {
      work.resize(count);
    } catch (const std::bad_alloc&) {
      msg_error("Memory allocation failed.\n");
      return nullptr;
    }
  }
  return work.data();
}

// Analysis outputs first..last with both filters, four at a time; returns
// the first output left to the scalar loop. A group reads one input past its
// last one, which the following output still uses, so the last group stays
// scalar.
HALVARIND_INLINE_KERNEL int analysis_kernel(const float* in_lo, const float* in_hi, const double* lo,
                                            int len_lo, const double* hi, int len_hi, int first,
                                            int last, float* approx, float* detail) {
  int k = first;
  for (; k + 4 <= last; k += 4) {
    simd::Double4 sl = {}, sh = {};
    for (int t = 0; t < len_lo; ++t) sl += lo[t] * simd::load4_even(in_lo + 2 * k + t);
    for (int t = 0; t < len_hi; ++t) sh += hi[t] * simd::load4_even(in_hi + 2 * k + t);
    simd::store4(approx + k, 1, sl);
    simd::store4(detail + k, 1, sh);
  }
  return k;
}

// Synthesis outputs p0, p0 + 2, ... <= last of one parity, four at a time
// from consecutive coefficients (a and d at output p0); returns the first
// output left to the scalar loop.
HALVARIND_INLINE_KERNEL int synthesis_kernel(float* out, int p0, int last, const float* a,
                                             const double* la, int na, const float* d,
                                             const double* hd, int nd) {
  int p = p0;
  for (; p + 6 <= last; p += 8) {
    const float* ap = a + (p - p0) / 2;
    const float* dp = d + (p - p0) / 2;
    simd::Double4 s = {};
    for (int t = 0; t < na; ++t) s += la[2 * t] * simd::load4(ap - t);
    for (int t = 0; t < nd; ++t) s += hd[2 * t] * simd::load4(dp - t);
    simd::store4(out + p, 2, s);
  }
  return p;
}

// The kernels compiled for AVX2 (the vector helpers inline into them there).
HALVARIND_TARGET_AVX2 int analysis_avx2(const float* in_lo, const float* in_hi, const double* lo,
                                        int len_lo, const double* hi, int len_hi, int first,
                                        int last, float* approx, float* detail) {
  return analysis_kernel(in_lo, in_hi, lo, len_lo, hi, len_hi, first, last, approx, detail);
}

HALVARIND_TARGET_AVX2 int synthesis_avx2(float* out, int p0, int last, const float* a,
                                         const double* la, int na, const float* d,
                                         const double* hd, int nd) {
  return synthesis_kernel(out, p0, last, a, la, na, d, hd, nd);
}

// The interior outputs S .. n-E-1 of a synthesis step, through the taps of
// each output's parity. `spacing` 2: a and d are the upsampled arrays (n
// values, odd entries 0); 1: the plain coefficients (n/2 values), so that
// ua[i] = a[i / 2] for even i.
void synthesis_interior(float* out, int n, const float* a, const float* d, int spacing,
                        const wavelet_record* w) {
  const int S = w->syn_start, E = w->syn_end;
  for (int parity = 0; parity < 2; ++parity) {
    const int p0 = S + ((S + parity) & 1);
    const int ja = (p0 + w->off_lo_syn) & 1, jd = (p0 + w->off_hi_syn) & 1;
    const int na = (w->len_lo_syn - ja + 1) / 2, nd = (w->len_hi_syn - jd + 1) / 2;
    const double* la = w->lo_syn.data() + ja;
    const double* hd = w->hi_syn.data() + jd;
    int p = p0;
    if (spacing == 1 && cpu_has_avx2())
      p = synthesis_avx2(out, p0, n - E - 1, a + (p0 + w->off_lo_syn - ja) / 2, la, na,
                         d + (p0 + w->off_hi_syn - jd) / 2, hd, nd);
    for (; p <= n - E - 1; p += 2) {
      const float* ap = a + (p + w->off_lo_syn - ja) / 2 * spacing;
      const float* dp = d + (p + w->off_hi_syn - jd) / 2 * spacing;
      out[p] = static_cast<float>(dot(la, 2, ap, -spacing, na) + dot(hd, 2, dp, -spacing, nd));
    }
  }
}

// Upsampled approximation and details, filled only where the synthesis
// boundary handler reads them: everywhere for short steps, else the first
// and last `edge` entries or so (the interior comes straight from a and d).
void upsample_edges(const float* a, const float* d, int m, int edge, float* ua, float* ud) {
  const int n = 2 * m;
  auto fill = [&](int from, int to) {
    for (int p = from; p < to; p += 2) {
      ua[p] = a[p / 2];
      ud[p] = d[p / 2];
      ua[p + 1] = ud[p + 1] = 0.0f;
    }
  };
  if (4 * edge >= n) {
    fill(0, n);
    return;
  }
  fill(0, (edge + 1) & ~1);
  fill((n - edge) & ~1, n);
}

// One synthesis step from a and d (m values each) into out (2 m values), ua
// and ud being work arrays of 2 m values. Returns 2 m, or 0.
int synthesize(float* out, int m, const float* a, const float* d, float* ua, float* ud,
               const wavelet_record* w) {
  if (!steps_installed()) {
    msg_error("Failed to call function up\n");
    return 0;
  }
  const int n = 2 * m;
  synthesis_interior(out, n, a, d, 1, w);
  upsample_edges(a, d, m, w->syn_start + w->syn_end + 2 * w->len_max + 4, ua, ud);
  return boundary_handler(kSynthesisCode, out, ud, ua, n, w) ? n : 0;
}

}  // namespace

void select_dwt_steps(const wavelet_record* w) {
  WaveletLock lock;
  steps_installed() = w != nullptr;
}

int down(const float* in, int n, float* approx, float* detail, const wavelet_record* w) {
  WaveletLock lock;
  if (!steps_installed() || !w) {
    msg_error("Failed to call function down\n");
    return 0;
  }
  const int half = n / 2;
  const int A = w->ana_margin;
  const double* lo = w->lo_ana.data();
  const double* hi = w->hi_ana.data();
  const int len_lo = w->len_lo_ana, len_hi = w->len_hi_ana;
  // Both filters in one pass over the input.
  const float* in_lo = in - w->off_lo_ana;
  const float* in_hi = in - w->off_hi_ana;
  const int last = half - A - 1;
  const int k = cpu_has_avx2() ? analysis_avx2(in_lo, in_hi, lo, len_lo, hi, len_hi, A + 1, last, approx, detail)
                               : A + 1;
  for (int j = k; j <= last; ++j) {
    approx[j] = static_cast<float>(dot(lo, 1, in_lo + 2 * j, 1, len_lo));
    detail[j] = static_cast<float>(dot(hi, 1, in_hi + 2 * j, 1, len_hi));
  }
  boundary_handler(kAnalysisCode, const_cast<float*>(in), detail, approx, n, w);
  return n;
}

int up(float* out, int n, const float* ua, const float* ud, const wavelet_record* w) {
  WaveletLock lock;
  if (!steps_installed() || !w) {
    msg_error("Failed to call function up\n");
    return 0;
  }
  // Odd entries of the upsampled arrays are zero: only the taps of the
  // matching parity contribute.
  synthesis_interior(out, n, ua, ud, 2, w);
  return boundary_handler(kSynthesisCode, out, const_cast<float*>(ud), const_cast<float*>(ua), n, w)
             ? n
             : 0;
}

float* upsample(float* dst, const float* src, int m) {
  if (!dst || m < 1) return dst;
  for (int i = 0; i < m; ++i) {
    dst[2 * i] = src[i];
    dst[2 * i + 1] = 0.0f;
  }
  return dst;
}

int atrous_filter(const float* in, int n, const double* f, short len, short c, short step,
                  float* out, int first, int last) {
  for (int k = first; k <= last && k < n; ++k) {
    double s = 0;
    for (int j = 0; j < len; ++j) s += f[j] * in[k + step * (j - c)];
    out[k] = std::fabs(s) < 1e-9 ? 0.0f : static_cast<float>(s);
  }
  return n;
}

void dwt(float* data, uint32_t n, short L) {
  WaveletLock lock;
  const wavelet_record* w = get_wavelet();
  if (!w || !data || !octaves_fit(n, L)) return;
  const BoundaryTransformScope scope(static_cast<int>(n), L);
  // Planning measures transforms of this shape: before the work array is taken.
  plan_boundary_transform(static_cast<int>(n), L);
  float* a = work_floats(static_cast<size_t>(n) + n / 2);
  if (!a) return;
  float* t = a + n;
  std::copy(data, data + n, a);
  size_t q = 0, m = n;
  for (short o = 0; o < L; ++o) {
    down(a, static_cast<int>(m), t, data + q, w);
    m /= 2;
    std::copy(t, t + m, a);
    q += m;
  }
  std::copy(a, a + m, data + q);
}

void idwt(float* data, int n, short L) {
  WaveletLock lock;
  const wavelet_record* w = get_wavelet();
  if (!w || !data || n < 0 || !octaves_fit(static_cast<uint32_t>(n), L)) return;
  const BoundaryTransformScope scope(n, L);
  plan_boundary_transform(n, L);  // before the work array is taken
  const size_t N = static_cast<size_t>(n);
  float* r = work_floats(4 * N);
  if (!r) return;
  float* a = r + N;
  float* ua = a + N;
  float* ud = ua + N;
  size_t m = N >> L;
  std::copy(data + n - m, data + n, a);
  size_t d = N - 2 * m;
  for (short o = 0; o < L; ++o) {
    synthesize(r, static_cast<int>(m), a, data + d, ua, ud, w);
    std::swap(r, a);
    m *= 2;
    if (o + 1 < L) d -= m;
  }
  std::copy(a, a + n, data);
}

int wavelet_approximation(const float* in, int n, short L, float* out) {
  WaveletLock lock;
  if (!in || !out || n < 1 || !octaves_fit(static_cast<uint32_t>(n), L)) return 0;
  const size_t m = static_cast<size_t>(n) >> L;
  std::copy(in, in + n, out);
  dwt(out, static_cast<uint32_t>(n), L);
  std::fill(out, out + (n - m), 0.0f);
  idwt(out, n, L);
  return n;
}

int wavelet_detail(const float* in, uint32_t n, short L, float* out) {
  WaveletLock lock;
  if (!in || !out || n > 0x7fffffffu || !octaves_fit(n, L)) return 0;
  const size_t m = n >> L;
  std::copy(in, in + n, out);
  dwt(out, n, L);
  std::fill(out + (n - m), out + n, 0.0f);
  std::fill(out, out + (n - 2 * m), 0.0f);
  idwt(out, static_cast<int>(n), L);
  return static_cast<int>(n);
}
