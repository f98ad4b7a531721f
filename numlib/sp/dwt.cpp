#include "numlib/sp/dwt.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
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

bool allocate(std::vector<float>& v, size_t n) {
  try {
    v.assign(n, 0.0f);
    return true;
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.\n");
    return false;
  }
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
  const double* filt[2] = {w->lo_ana.data(), w->hi_ana.data()};
  const int len[2] = {w->len_lo_ana, w->len_hi_ana};
  const int off[2] = {w->off_lo_ana, w->off_hi_ana};
  float* out[2] = {approx, detail};
  for (int b = 0; b < 2; ++b) {
    const double* f = filt[b];
    for (int k = A + 1; k <= half - A - 1; ++k) {
      out[b][k] = static_cast<float>(dot(f, 1, in + 2 * k - off[b], 1, len[b]));
    }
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
  const int S = w->syn_start, E = w->syn_end;
  const double* lo = w->lo_syn.data();
  const double* hi = w->hi_syn.data();
  // Odd entries of the upsampled arrays are zero: only the taps of the
  // matching parity contribute. Outputs of one parity share their taps.
  for (int parity = 0; parity < 2; ++parity) {
    const int p0 = S + ((S + parity) & 1);
    const int ja = (p0 + w->off_lo_syn) & 1, jd = (p0 + w->off_hi_syn) & 1;
    const int na = (w->len_lo_syn - ja + 1) / 2, nd = (w->len_hi_syn - jd + 1) / 2;
    const double* la = lo + ja;
    const double* hd = hi + jd;
    for (int p = p0; p <= n - E - 1; p += 2) {
      const float* a = ua + p + w->off_lo_syn - ja;
      const float* d = ud + p + w->off_hi_syn - jd;
      out[p] = static_cast<float>(dot(la, 2, a, -2, na) + dot(hd, 2, d, -2, nd));
    }
  }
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
  std::vector<float> a, t;
  if (!allocate(a, n) || !allocate(t, n / 2)) return;
  std::copy(data, data + n, a.begin());
  size_t q = 0, m = n;
  for (short o = 0; o < L; ++o) {
    down(a.data(), static_cast<int>(m), t.data(), data + q, w);
    m /= 2;
    std::copy(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(m), a.begin());
    q += m;
  }
  std::copy(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(m), data + q);
}

void idwt(float* data, int n, short L) {
  WaveletLock lock;
  const wavelet_record* w = get_wavelet();
  if (!w || !data || n < 0 || !octaves_fit(static_cast<uint32_t>(n), L)) return;
  std::vector<float> r, a, ua, ud;
  if (!allocate(r, n) || !allocate(a, n) || !allocate(ua, n) || !allocate(ud, n)) return;
  size_t m = static_cast<size_t>(n) >> L;
  std::copy(data + n - m, data + n, a.begin());
  size_t d = n - 2 * m;
  for (short o = 0; o < L; ++o) {
    upsample(ua.data(), a.data(), static_cast<int>(m));
    upsample(ud.data(), data + d, static_cast<int>(m));
    up(r.data(), static_cast<int>(2 * m), ua.data(), ud.data(), w);
    std::swap(r, a);
    m *= 2;
    if (o + 1 < L) d -= m;
  }
  std::copy(a.begin(), a.begin() + n, data);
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
