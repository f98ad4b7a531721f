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
      const float* x = in + 2 * k - off[b];
      double s = 0;
      for (int j = 0; j < len[b]; ++j) s += f[j] * x[j];
      out[b][k] = static_cast<float>(s);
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
  for (int p = S; p <= n - E - 1; ++p) {
    const float* a = ua + p + w->off_lo_syn;
    const float* d = ud + p + w->off_hi_syn;
    double s = 0;
    for (int j = 0; j < w->len_lo_syn; ++j) s += lo[j] * a[-j];
    for (int j = 0; j < w->len_hi_syn; ++j) s += hi[j] * d[-j];
    out[p] = static_cast<float>(s);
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
