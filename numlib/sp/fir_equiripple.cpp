// The Parks-McClellan equiripple design of fir.h: the Remez exchange over a
// dense frequency grid, after the published reference program (one-based
// arrays as there). The work arrays belong to the call.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/sp/fir.h"

namespace {

// 2 pi and the end-search factor, as single-precision values.
constexpr double kTwoPi = 6.2831854820251465;
constexpr double kEndFactor = 1.0000100135803223;
constexpr int kMaxIterations = 25;

struct Equiripple {
  int nfcns = 0;  // basis functions r
  int ngrid = 0;  // grid points
  std::vector<double> grid, des, wt;  // 1 .. ngrid
  std::vector<int> iext;              // extremal indices 1 .. r+2
  std::vector<double> ad, x, y, alpha;  // 1 .. r+2
  double dev = 0.0;
  bool spans_half_band = false;  // the bands cover 0 .. 0.5 from edge to edge

  // Lagrange weight of extremal point k among n, the factors in strides of m.
  double lagrange_weight(int k, int n, int m) const {
    double d = 1.0;
    const double q = x[k];
    for (int l = 1; l <= m; ++l)
      for (int j = l; j <= n; j += m)
        if (j != k) d = 2.0 * d * (q - x[j]);
    return 1.0 / d;
  }

  // The current approximation at grid point k (barycentric form).
  double interpolate(int k, int n) const {
    const double xf = std::cos(kTwoPi * grid[k]);
    double p = 0.0, d = 0.0;
    for (int j = 1; j <= n; ++j) {
      double c = xf - x[j];
      if (c == 0.0) return y[j];
      c = ad[j] / c;
      d += c;
      p += c * y[j];
    }
    return p / d;
  }

  double weighted_error(int l, int nz) const { return (interpolate(l, nz) - des[l]) * wt[l]; }

  void exchange();
  void coefficients();
};

// The exchange iteration; on return x, y and ad describe the best
// approximation found.
void Equiripple::exchange() {
  const int nz = nfcns + 1, nzz = nfcns + 2;
  double devl = -1.0, comp = 0.0, y1 = 0.0, ynz = 0.0, err = 0.0;
  int niter = 0, nu, nut = 0, nut1 = 0, j, l, k1, knz, klow, kup, jchnge, luck = 0;
  // The signed weighted error at grid point at (kept in err) beats comp.
  auto larger = [&](int at) {
    err = weighted_error(at, nz);
    return nut * err - comp > 0.0;
  };
  for (;;) {
    iext[nzz] = ngrid + 1;
    if (++niter > kMaxIterations) return;
    for (j = 1; j <= nz; ++j) x[j] = std::cos(kTwoPi * grid[iext[j]]);
    const int jet = (nfcns - 1) / 15 + 1;
    for (j = 1; j <= nz; ++j) ad[j] = lagrange_weight(j, nz, jet);
    double dnum = 0.0, dden = 0.0;
    int k = 1;
    for (j = 1; j <= nz; ++j, k = -k) {
      l = iext[j];
      dnum += ad[j] * des[l];
      dden += k * ad[j] / wt[l];
    }
    dev = dnum / dden;
    nu = dev > 0.0 ? -1 : 1;
    dev = -nu * dev;
    k = nu;
    for (j = 1; j <= nz; ++j, k = -k) {
      l = iext[j];
      y[j] = des[l] + k * dev / wt[l];
    }
    if (!(dev >= devl)) return;  // smaller (or not a number): no progress
    devl = dev;
    jchnge = 0;
    k1 = iext[1];
    knz = iext[nz];
    klow = 0;
    nut = -nu;
    j = 1;

    // Search for the extremal frequencies of the best approximation.
  L200:
    if (j == nzz) ynz = comp;
    if (j >= nzz) goto L300;
    kup = iext[j + 1];
    l = iext[j] + 1;
    nut = -nut;
    if (j == 2) y1 = comp;
    comp = dev;
    if (l >= kup) goto L220;
    if (!larger(l)) goto L220;
    comp = nut * err;
  L210:
    if (++l >= kup) goto L215;
    if (!larger(l)) goto L215;
    comp = nut * err;
    goto L210;
  L215:
    iext[j++] = l - 1;
    klow = l - 1;
    ++jchnge;
    goto L200;
  L220:
    --l;
  L225:
    if (--l <= klow) goto L250;
    if (larger(l)) goto L230;
    if (jchnge <= 0) goto L225;
    goto L260;
  L230:
    comp = nut * err;
  L235:
    if (--l <= klow) goto L240;
    if (!larger(l)) goto L240;
    comp = nut * err;
    goto L235;
  L240:
    klow = iext[j];
    iext[j++] = l + 1;
    ++jchnge;
    goto L200;
  L250:
    l = iext[j] + 1;
    if (jchnge > 0) goto L215;
  L255:
    if (++l >= kup) goto L260;
    if (!larger(l)) goto L255;
    comp = nut * err;
    goto L210;
  L260:
    klow = iext[j++];
    goto L200;

    // Beyond the first and the last extremal point.
  L300:
    if (j > nzz) goto L320;
    if (k1 > iext[1]) k1 = iext[1];
    if (knz < iext[nz]) knz = iext[nz];
    nut1 = nut;
    nut = -nu;
    l = 0;
    kup = k1;
    comp = ynz * kEndFactor;
    luck = 1;
  L310:
    if (++l >= kup) goto L315;
    if (!larger(l)) goto L310;
    comp = nut * err;
    j = nzz;
    goto L210;
  L315:
    luck = 6;
    goto L325;
  L320:
    if (luck > 9) goto L350;
    if (comp > y1) y1 = comp;
    k1 = iext[nzz];
  L325:
    l = ngrid + 1;
    klow = knz;
    nut = -nut1;
    comp = y1 * kEndFactor;
  L330:
    if (--l <= klow) goto L340;
    if (!larger(l)) goto L330;
    j = nzz;
    comp = nut * err;
    luck += 10;
    goto L235;
  L340:
    if (luck == 6) goto L370;
    for (j = 1; j <= nfcns; ++j) iext[nzz - j] = iext[nz - j];
    iext[1] = k1;
    continue;
  L350: {
    const int kn = iext[nzz];
    for (j = 1; j <= nfcns; ++j) iext[j] = iext[j + 1];
    iext[nz] = kn;
    continue;
  }
  L370:
    if (jchnge > 0) continue;
    return;
  }
}

// The cosine coefficients alpha(1 .. r) of the best approximation, from its
// values at r equally spaced points by the inverse cosine transform.
void Equiripple::coefficients() {
  const int nz = nfcns + 1, nzz = nfcns + 2, nm1 = nfcns - 1;
  constexpr double kSame = 9.99999997475242708e-07;  // 1e-6 in single precision
  const double gtemp = grid[1];
  x[nzz] = -2.0;
  const double cn = 2 * nfcns - 1;
  const double delf = 1.0 / cn;
  const bool mapped = !spans_half_band && nfcns > 3;
  double aa = 0.0, bb = 0.0;
  if (mapped) {
    const double dtemp = std::cos(kTwoPi * grid[1]), dnum = std::cos(kTwoPi * grid[ngrid]);
    aa = 2.0 / (dtemp - dnum);
    bb = -(dtemp + dnum) / (dtemp - dnum);
  }
  std::vector<double> a(nfcns + 2), p(nfcns + 2), q(nfcns + 2);
  int l = 1;
  for (int j = 1; j <= nfcns; ++j) {
    double ft = (j - 1) * delf;
    double xt = std::cos(kTwoPi * ft);
    if (mapped) {
      xt = (xt - bb) / aa;
      ft = std::acos(std::fmax(-1.0, std::fmin(1.0, xt))) / kTwoPi;
    }
    for (;;) {
      const double xe = x[l];
      if (xt > xe) {
        if (xt - xe < kSame) {
          a[j] = y[l];
        } else {
          grid[1] = ft;
          a[j] = interpolate(1, nz);
        }
        break;
      }
      if (xe - xt < kSame) {
        a[j] = y[l];
        break;
      }
      ++l;
    }
    if (l > 1) --l;
  }
  grid[1] = gtemp;
  const double dden = kTwoPi / cn;
  for (int j = 1; j <= nfcns; ++j) {
    double dtemp = 0.0;
    const double dnum = (j - 1) * dden;
    for (int k = 1; k <= nm1; ++k) dtemp += a[k + 1] * std::cos(dnum * k);
    alpha[j] = 2.0 * dtemp + a[1];
  }
  for (int j = 2; j <= nfcns; ++j) alpha[j] = 2.0 * alpha[j] / cn;
  alpha[1] /= cn;
  if (mapped) {
    p[1] = 2.0 * alpha[nfcns] * bb + alpha[nm1];
    p[2] = 2.0 * aa * alpha[nfcns];
    q[1] = alpha[nfcns - 2] - alpha[nfcns];
    for (int j = 2; j <= nm1; ++j) {
      if (j >= nm1) {
        aa *= 0.5;
        bb *= 0.5;
      }
      p[j + 1] = 0.0;
      for (int k = 1; k <= j; ++k) {
        a[k] = p[k];
        p[k] = 2.0 * bb * a[k];
      }
      p[2] += a[1] * 2.0 * aa;
      for (int k = 1; k <= j - 1; ++k) p[k] += q[k] + aa * a[k + 1];
      for (int k = 3; k <= j + 1; ++k) p[k] += aa * a[k - 1];
      if (j == nm1) break;
      for (int k = 1; k <= j; ++k) q[k] = -a[k];
      q[1] += alpha[nfcns - 1 - j];
    }
    for (int j = 1; j <= nfcns; ++j) alpha[j] = p[j];
  }
  if (nfcns <= 3) alpha[nfcns + 1] = alpha[nfcns + 2] = 0.0;
}

}  // namespace

int fir_equiripple(short type, int L, short bands, short density, const double* edges,
                   const double* desired, const double* weights, float* h) {
  if (L < 2 || L > 2000 || type == 0) return -1;  // N = 2L-1 within 3 .. 3999
  if (bands < 1) bands = 1;
  if (density <= 0) density = 16;
  if (density > 16) return -1;
  for (int b = 0; b < bands; ++b) {
    if (!(std::isfinite(desired[b]) && weights[b] > 0.0 && std::isfinite(weights[b]))) return -1;
    for (int e = 2 * b; e < 2 * b + 2; ++e)
      if (!(edges[e] >= 0.0 && edges[e] <= 0.5) || (e > 0 && edges[e] < edges[e - 1])) return -1;
  }
  const bool differentiator = type == equiripple_type::kDifferentiator;
  const bool antisymmetric = type != equiripple_type::kMultiband;
  Equiripple d;
  d.nfcns = antisymmetric ? L - 1 : L;
  const int r = d.nfcns;
  const double delf = 0.5 / (density * r);
  auto desired_at = [&](double f, int band) { return differentiator ? desired[band] * f : desired[band]; };
  auto weight_at = [&](double f, int band) {
    return differentiator && desired[band] >= 0.0001 ? weights[band] / f : weights[band];
  };

  // The grid: each band from its lower edge in steps of delf, its last point
  // moved onto the upper edge.
  double points = 0.0;
  for (int b = 0; b < bands; ++b) points += (edges[2 * b + 1] - edges[2 * b]) / delf + 3.0;
  const size_t capacity = static_cast<size_t>(points) + 4;
  try {
    d.grid.resize(capacity);
    d.des.resize(capacity);
    d.wt.resize(capacity);
    d.iext.resize(r + 3);
    d.ad.resize(r + 3);
    d.x.resize(r + 3);
    d.y.resize(r + 3);
    d.alpha.assign(r + 3, 0.0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  int j = 1;
  d.grid[1] = edges[0];
  if (antisymmetric && d.grid[1] < delf) d.grid[1] = delf;
  for (int band = 0; band < bands; ++band) {
    const double fup = edges[2 * band + 1];
    for (;;) {
      const double f = d.grid[j];
      d.des[j] = desired_at(f, band);
      d.wt[j] = weight_at(f, band);
      d.grid[++j] = f + delf;
      if (d.grid[j] > fup) break;
    }
    d.grid[j - 1] = fup;
    d.des[j - 1] = desired_at(fup, band);
    d.wt[j - 1] = weight_at(fup, band);
    if (band + 1 < bands) d.grid[j] = edges[2 * band + 2];
  }
  d.ngrid = j - 1;
  if (antisymmetric) {
    if (d.grid[d.ngrid] > 0.5 - delf) --d.ngrid;
    for (j = 1; j <= d.ngrid; ++j) {
      const double change = std::sin(kTwoPi * d.grid[j]);
      d.des[j] /= change;
      d.wt[j] *= change;
    }
  }
  if (d.ngrid < r + 1) return -1;  // fewer grid points than extremal points
  d.spans_half_band = edges[0] == 0.0 && edges[2 * bands - 1] == 0.5;

  const double step = static_cast<double>(d.ngrid - 1) / r;
  for (j = 1; j <= r; ++j) d.iext[j] = static_cast<int>((j - 1) * step + 1.0);
  d.iext[r + 1] = d.ngrid;
  d.exchange();
  d.coefficients();

  // The impulse response hh(1 .. r+1), hh(r) (type 1) or hh(r+1) (otherwise)
  // at the centre, in the order of the reference program.
  const std::vector<double>& a = d.alpha;
  std::vector<double> hh(r + 2, 0.0);
  auto alpha = [&](int i) { return i >= 1 ? a[i] : 0.0; };
  if (!antisymmetric) {
    for (j = 1; j <= r - 1; ++j) hh[j] = 0.5 * alpha(r + 1 - j);
    hh[r] = alpha(1);
    for (int k = 0; k < L; ++k) h[k] = static_cast<float>(hh[r - k]);
  } else {
    hh[1] = 0.25 * alpha(r);
    if (r >= 2) hh[2] = 0.25 * alpha(r - 1);
    for (j = 3; j <= r - 1; ++j) hh[j] = 0.25 * (alpha(r + 1 - j) - alpha(r + 3 - j));
    hh[r] = 0.5 * alpha(1) - 0.25 * alpha(3);
    hh[r + 1] = 0.0;
    for (int k = 0; k < L; ++k) h[k] = static_cast<float>(hh[r + 1 - k]);
  }
  return 0;
}
