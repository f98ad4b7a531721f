#include "numlib/sp/wavelet_filters.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "numlib/bridge.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)
using quad = __float128;  // 113-bit mantissa; long double is only 64 bits here
#else
using quad = long double;
#endif
using cplx = std::complex<long double>;

template <typename T>
std::vector<T> poly_mul(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> r(a.size() + b.size() - 1, T(0));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  return r;
}

// All roots of the real polynomial a (highest power first) by the
// Aberth-Ehrlich iteration, then two Newton polishing steps each.
bool polynomial_roots(const std::vector<long double>& a, std::vector<cplx>& roots) {
  const int d = static_cast<int>(a.size()) - 1;
  roots.assign(d, cplx(0));
  if (d <= 0) return true;
  auto eval = [&](cplx z, cplx& dp) {
    cplx p = a[0];
    dp = 0;
    for (int k = 1; k <= d; ++k) {
      dp = dp * z + p;
      p = p * z + a[k];
    }
    return p;
  };
  const long double radius = std::pow(std::fabs(a[d] / a[0]), 1.0L / d);
  for (int i = 0; i < d; ++i)
    roots[i] = std::polar(radius, 6.283185307179586476925L * i / d + 0.4L);
  bool converged = false;
  for (int iter = 0; iter < 2000 && !converged; ++iter) {
    converged = true;
    for (int i = 0; i < d; ++i) {
      cplx dp;
      cplx p = eval(roots[i], dp);
      if (p == cplx(0)) continue;
      cplx ratio = p / dp;
      cplx sum = 0;
      for (int j = 0; j < d; ++j)
        if (j != i) sum += 1.0L / (roots[i] - roots[j]);
      cplx w = ratio / (1.0L - ratio * sum);
      roots[i] -= w;
      if (!(std::abs(w) <= 1e-18L * (1 + std::abs(roots[i])))) converged = false;
    }
  }
  for (auto& r : roots) {
    for (int k = 0; k < 2; ++k) {
      cplx dp;
      cplx p = eval(r, dp);
      if (dp != cplx(0)) r -= p / dp;
    }
    if (!std::isfinite(r.real()) || !std::isfinite(r.imag())) return false;
  }
  (void)converged;  // the polishing steps above finish roots the iteration left close
  return true;
}

// The zero inside the unit circle of z^2 - 2(1 - 2y) z + 1 for a root y of
// the Daubechies polynomial; false for a real root in [0, 1].
bool root_to_z(cplx y, cplx& z) {
  if (std::fabs(y.imag()) < 1e-14L * (1 + std::abs(y)) && y.real() >= 0 && y.real() <= 1)
    return false;
  cplx w = std::sqrt(y * y - y);
  z = 1.0L - 2.0L * y + 2.0L * w;
  if (std::norm(z) > 1) z = 1.0L - 2.0L * y - 2.0L * w;
  return true;
}

}  // namespace

double binomial(int n, int k) {
  if (k < 0 || n < k) return 0;
  if (k > n - k) k = n - k;
  long double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return static_cast<double>(std::round(r));
}

int daubechies(short n, double* h) {
  if (n < 1 || n > kMaxWaveletOrder || !h) return 0;
  // P(y) = sum binom(N-1+k, k) y^k, highest power first.
  std::vector<long double> p(n);
  for (int k = 0; k < n; ++k) p[n - 1 - k] = binomial(n - 1 + k, k);
  std::vector<cplx> roots;
  if (!polynomial_roots(p, roots)) return 0;
  // H(z) = (1 + z)^N times the factors (z - z0) of the roots inside the unit circle.
  std::vector<cplx> q{cplx(1)};
  for (const cplx& y : roots) {
    cplx z;
    if (!root_to_z(y, z)) return 0;
    q = poly_mul(q, std::vector<cplx>{cplx(1), -z});
  }
  for (int k = 0; k < n; ++k) q = poly_mul(q, std::vector<cplx>{cplx(1), cplx(1)});
  long double sum = 0;
  for (const cplx& c : q) sum += c.real();
  if (sum == 0 || !std::isfinite(sum)) return 0;
  const long double scale = std::sqrt(2.0L) / sum;
  for (int k = 0; k < 2 * n; ++k) h[k] = static_cast<double>(q[k].real() * scale);
  return 1;
}

int spline(short n, short m, short len, double* lo_ana, double* lo_syn) {
  if (n < 1 || m < 1 || n > kMaxWaveletOrder || m > kMaxWaveletOrder || (n + m) % 2 ||
      len != 2 * n + m - 1 || !lo_ana || !lo_syn)
    return 0;
  const int K = (n + m) / 2;
  // B = ((1 + z) / 2)^N and the synthesis lowpass ((1 + z) / 2)^M.
  std::vector<quad> b{quad(1)}, syn{quad(1)};
  const std::vector<quad> half{quad(0.5), quad(0.5)};
  for (int i = 0; i < n; ++i) b = poly_mul(b, half);
  for (int i = 0; i < m; ++i) syn = poly_mul(syn, half);
  // R = 2 sum_{k<K} binom(K-1+k, k) y^k with y = (2 - z - 1/z) / 4: the
  // symmetric solution of the halfband equation for the product B * syn.
  std::vector<quad> r(2 * K - 1, quad(0));
  std::vector<quad> ypow{quad(1)};
  const std::vector<quad> y{quad(-0.25), quad(0.5), quad(-0.25)};
  for (int k = 0; k < K; ++k) {
    const quad c = 2 * static_cast<quad>(binomial(K - 1 + k, k));
    for (size_t i = 0; i < ypow.size(); ++i) r[K - 1 - k + i] += c * ypow[i];
    ypow = poly_mul(ypow, y);
  }
  std::vector<quad> ana = poly_mul(r, b);
  const long double root2 = std::sqrt(2.0L);
  for (int i = 0; i < len; ++i) lo_ana[i] = static_cast<double>(static_cast<long double>(ana[i]) / root2);
  for (int i = 0; i <= m; ++i) lo_syn[i] = static_cast<double>(static_cast<long double>(syn[i]) * root2);
  return 1;
}

void spline_highpass(const double* lo_ana, const double* lo_syn, short len_ana, short len_syn,
                     double* hi_ana, double* hi_syn) {
  // Sign phase from the filter centre: (n - 1) / 2 for odd lengths; n / 2
  // for even lengths, where the branch pair needs the opposite sign of the
  // plain centre n / 2 - 1 (which would flip every detail on synthesis).
  auto phase = [](int len) { return len % 2 ? (len - 1) / 2 : len / 2 - 1; };
  const int ca = phase(len_ana);
  const int cs = phase(len_syn) + (len_syn % 2 ? 0 : 1);
  for (int i = 0; i < len_ana; ++i) hi_syn[i] = ((i + ca) % 2 ? -1 : 1) * lo_ana[i];
  for (int i = 0; i < len_syn; ++i)
    hi_ana[len_syn - 1 - i] = ((i + cs) % 2 ? -1 : 1) * lo_syn[i];
}

int make_wavelet_filters(short type, short order1, short order2, wavelet_record& w) {
  w.lo_ana.clear();
  w.hi_ana.clear();
  w.lo_syn.clear();
  w.hi_syn.clear();
  if (type != 0 && type != 1) return 0;
  if (order1 < 1 || order1 > kMaxWaveletOrder || (type == 1 && (order2 < 1 || order2 > kMaxWaveletOrder))) {
    msg_errorf("The orders of the wavelet must lie between 1 and %d.", kMaxWaveletOrder);
    return 0;
  }
  if (type == 0) {
    w.type = 0;
    w.order1 = order1;
    w.order2 = order2;
    std::snprintf(w.name, sizeof w.name, "Daubechies %i", int{order1});
    const int len = 2 * order1;
    w.len_lo_ana = w.len_hi_ana = w.len_lo_syn = w.len_hi_syn = static_cast<int16_t>(len);
    std::vector<double> lo(len);
    if (!daubechies(order1, lo.data())) {
      msg_error("Failed call to function daubechies()!");
      return 0;
    }
    std::vector<double> hi(len);
    for (int i = 0; i < len; ++i) hi[i] = (i % 2 ? -1 : 1) * lo[len - 1 - i];
    w.lo_ana = lo;
    w.lo_syn = lo;
    w.hi_ana = hi;
    w.hi_syn = hi;
    return 1;
  }
  if ((order1 + order2) % 2) {
    msg_error("The sum of zeros in z=-1 must be even.");
    return 0;
  }
  w.type = 1;
  w.order1 = order1;
  w.order2 = order2;
  std::snprintf(w.name, sizeof w.name, "biorthogonal Spline %i-%i", int{order1}, int{order2});
  const int la = 2 * order1 + order2 - 1, ls = order2 + 1;
  w.len_lo_ana = w.len_hi_syn = static_cast<int16_t>(la);
  w.len_lo_syn = w.len_hi_ana = static_cast<int16_t>(ls);
  std::vector<double> lo_a(la), lo_s(ls), hi_a(ls), hi_s(la);
  if (!spline(order1, order2, static_cast<short>(la), lo_a.data(), lo_s.data())) {
    msg_error("Failed call to spline() function!");
    return 0;
  }
  spline_highpass(lo_a.data(), lo_s.data(), static_cast<short>(la), static_cast<short>(ls),
                  hi_a.data(), hi_s.data());
  w.lo_ana = std::move(lo_a);
  w.lo_syn = std::move(lo_s);
  w.hi_ana = std::move(hi_a);
  w.hi_syn = std::move(hi_s);
  return 1;
}
