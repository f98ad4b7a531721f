/*
 * A design places the roots of an analog prototype, moves them to the z-plane and multiplies them
 * out into coefficients. iir_design fills a Design with the band constants, lets the elliptic step
 * add its modulus and argument, then runs placement, mapping, expansion and gain scaling. The
 * constants must be set before the roots are placed, and poles are mapped before zeros, because
 * the pole count fixes the filter order and the point where the root array is split.
 */
#include "numlib/sp/iir.h"

#include <algorithm>
#include <cmath>

#include "numlib/bridge.h"
#include "numlib/sp/elliptic.h"

void cmplx_add(const cmplx* a, const cmplx* b, cmplx* c) { *c = {b->re + a->re, b->im + a->im}; }

void cmplx_sub(const cmplx* a, const cmplx* b, cmplx* c) { *c = {b->re - a->re, b->im - a->im}; }

// The braced value is complete before *c is assigned, so c may point to a or b.
void cmplx_mul(const cmplx* a, const cmplx* b, cmplx* c) {
  *c = {a->re * b->re - a->im * b->im, a->re * b->im + a->im * b->re};
}

void cmplx_div(const cmplx* a, const cmplx* b, cmplx* c) {
  constexpr double kHuge = 1.5e38;
  const double y = a->re * a->re + a->im * a->im;
  const double p = b->re * a->re + b->im * a->im;
  const double q = b->im * a->re - b->re * a->im;
  // Comparing with products avoids the division itself. y == 0 needs its own test: with p = q = 0
  // both comparisons are false and 0 / 0 would follow.
  if (y < 1.0 && (std::fabs(p) > kHuge * y || std::fabs(q) > kHuge * y || y == 0.0)) {
    *c = {kHuge, kHuge};
    return;
  }
  *c = {p / y, q / y};
}

void cmplx_copy(const cmplx* a, cmplx* b) { *b = *a; }

void cmplx_sqrt(const cmplx* a, cmplx* b) {
  const double_complex r = sqrt(double_complex(a->re, a->im));
  *b = {r.re, r.im};
}

double cmplx_abs(const cmplx* a) { return std::sqrt(a->re * a->re + a->im * a->im); }

namespace {

using namespace iir_type;

// What the steps of one design share.
struct Design {
  unsigned short kind, type;
  int n;
  // A lowpass has lower = 0 and upper = f1, a highpass f1 in both, the band types f1 and f2.
  double fs, lower, upper;
  double c = 0, cgam = 0, cbp = 0;  // prewarped bandwidth, band centre term, Chebyshev band scale
  double g = 1;                     // Chebyshev ripple as a gain ratio
  // Elliptic: modulus k of the selectivity, m = k^2, K(m), and the argument u.
  double k = 0, m = 0, K = 0, u = 0;
  bool lowpass_like() const { return type == kLowpass || type == kHighpass; }
  bool inverted() const { return type == kHighpass || type == kBandstop; }
};

// Gives the conjugate of 1/s, which makes no difference because a complex entry stands for its
// whole pair. An entry must not be 0, since r divides.
void invert(double* s, int first, int count) {
  for (int i = first; i < first + count; ++i) {
    const double x = s[2 * i], y = s[2 * i + 1], r = x * x + y * y;
    s[2 * i] = x / r;
    s[2 * i + 1] = y / r;
  }
}

// Fills s with the s-plane roots as (re, im) pairs, the poles first; an entry
// with a non-zero imaginary part stands for a conjugate pair. Returns the
// numbers of pole and zero entries.
void iir_prototype_roots(const Design& d, double* s, int& poles, int& zeros) {
  const int n = d.n, np = (n + 1) / 2;
  // n = 4 gives the angles pi/8 and 3 pi/8, two pairs; n = 5 gives 0, pi/5 and 2 pi/5, where the
  // sine of exactly 0 marks the real pole.
  const double start = (n % 2 == 0) ? M_PI / (2.0 * n) : 0.0;
  poles = np;
  zeros = 0;
  if (d.kind != iir_kind::kElliptic) {
    double a = 1.0, b = 1.0;
    if (d.kind == iir_kind::kChebyshev) {
      // With eps^2 = g^2 - 1, a and b become sinh and cosh of asinh(1/eps) / n, the half axes of
      // the pole ellipse. Butterworth keeps the unit circle, a = b = 1.
      const double rho = std::pow((d.g + 1.0) / std::sqrt(d.g * d.g - 1.0), 1.0 / n);
      a = 0.5 * (rho - 1.0 / rho);
      b = 0.5 * (rho + 1.0 / rho);
    }
    for (int i = 0; i < np; ++i) {
      const double angle = start + i * M_PI / n;
      s[2 * i] = -a * std::cos(angle);
      s[2 * i + 1] = b * std::sin(angle);
    }
    if (d.inverted()) {
      invert(s, 0, np);
      // Inversion brings the zeros at infinity to s = 0. A bandstop needs all n entries, each
      // mapping to two z-plane roots; a highpass gets np, and iir_design adds the rest at z = +1.
      zeros = d.type == kHighpass ? np : np + n / 2;
      std::fill(s + 2 * np, s + 2 * (np + zeros), 0.0);
    }
    return;
  }
  const int nz = n / 2;
  double snp, cnp, dnp, phi;
  jacobi_elliptic(d.u, 1.0 - d.m, snp, cnp, dnp, phi);
  for (int i = 0; i < np; ++i) {
    double sn, cn, dn;
    jacobi_elliptic((n - 1 - 2 * i) * d.K / n, d.m, sn, cn, dn, phi);
    const double den = (d.k * sn * snp) * (d.k * sn * snp) + cnp * cnp;
    s[2 * i] = -cn * dn * snp * cnp / den;
    s[2 * i + 1] = sn * dnp / den;
    // For odd n the last entry has argument 0 and sn = 0: its zero lies at infinity, and 1 / (k
    // sn) would divide by 0.
    if (i < nz) {
      s[2 * (np + i)] = 0.0;
      s[2 * (np + i) + 1] = 1.0 / (d.k * sn);
    }
  }
  zeros = nz;
  if (d.inverted()) {
    invert(s, 0, np + nz);
    // For odd n the zero at infinity had no entry to invert, so its image s = 0 is appended.
    for (; zeros < np; ++zeros) s[2 * (np + zeros)] = s[2 * (np + zeros) + 1] = 0.0;
  }
}

// Maps the s-plane entry r to z-plane roots appended at out[count].
void map_root(const Design& d, cmplx r, cmplx* out, int& count) {
  auto push = [&](cmplx z, bool with_conjugate) {
    out[count++] = z;
    if (with_conjugate) out[count++] = {z.re, -z.im};
  };
  if (d.lowpass_like()) {
    // Bilinear map z = (1 + c r) / (1 - c r). With fs = 4 and f1 = 1, c is about 1, and the pole r
    // = -1 goes to about z = 0.
    const cmplx num = {1.0 + d.c * r.re, d.c * r.im}, den = {1.0 - d.c * r.re, -d.c * r.im};
    cmplx z;
    cmplx_div(&den, &num, &z);
    push(z, r.im != 0.0);
    return;
  }
  // Roots of (1 - t) z^2 - 2 cgam z + (1 + t) = 0 with t = w r.
  const double w = d.kind == iir_kind::kChebyshev ? d.cbp : d.c;
  const cmplx t = {w * r.re, w * r.im};
  cmplx t2;
  cmplx_mul(&t, &t, &t2);
  const cmplx disc = {4.0 * d.cgam * d.cgam - 4.0 * (1.0 - t2.re), 4.0 * t2.im};
  cmplx root;
  cmplx_sqrt(&disc, &root);
  const cmplx den = {2.0 * (1.0 - t.re), -2.0 * t.im};
  const cmplx plus = {2.0 * d.cgam + root.re, root.im}, minus = {2.0 * d.cgam - root.re, -root.im};
  cmplx z;
  cmplx_div(&den, &plus, &z);
  push(z, z.im != 0.0);
  // A real r with a complex z has the conjugate as its second root, already pushed. Going on would
  // add the pair twice and spoil the root count.
  if (r.im == 0.0 && z.im != 0.0) return;
  cmplx_div(&den, &minus, &z);
  push(z, z.im != 0.0);
}

// coefficients[0..count] of prod (1 - root_j z^-1); imag is work of count+1.
void expand(const cmplx* roots, int count, double* coefficients, double* imag) {
  std::fill(coefficients, coefficients + count + 1, 0.0);
  std::fill(imag, imag + count + 1, 0.0);
  coefficients[0] = 1.0;
  for (int j = 0; j < count; ++j) {
    const double a = roots[j].re, b = roots[j].im;
    // Multiplies by (1 - root z^-1) in place. i runs downwards so that entry i is still the old
    // one when i + 1 is updated. Two roots at -1 turn 1, 0, 0 into 1, 1, 0 and then 1, 2, 1.
    for (int i = j; i >= 0; --i) {
      coefficients[i + 1] += -a * coefficients[i] + b * imag[i];
      imag[i + 1] += -b * coefficients[i] - a * imag[i];
    }
  }
}

bool valid_parameters(unsigned short kind, unsigned short type, int n, double fs, double f1,
                      double f2, double ripple, double stop) {
  if (kind > iir_kind::kElliptic || type > kBandstop || n < 1 || n > 1000) return false;
  // Negated comparisons make a NaN fail too.
  if (!(fs > 0.0) || !std::isfinite(fs) || !(f1 > 0.0) || !(f1 < fs / 2.0)) return false;
  if (type >= kBandpass && !(f2 > f1 && f2 < fs / 2.0)) return false;
  if (kind != iir_kind::kButterworth && !(ripple > 0.0 && std::isfinite(ripple))) return false;
  // A negative stop must ask for more attenuation than the ripple, which keeps k1sq below 1;
  // ripple = 1 with stop = -0.5 is refused, and so is stop = 0.
  if (kind == iir_kind::kElliptic && !(stop > 0.0 || -stop > ripple)) return false;
  return true;
}

// Elliptic selectivity and argument u (steps that can fail): 0 or -3.
int elliptic_parameters(Design& d, double eps, double stop) {
  const double fs = d.fs;
  double f3;
  if (stop > 0.0) {
    f3 = stop;
  } else {
    // Ripple 1 dB and stop = -40 give 0.2589 / 9999, about 2.6e-5. The order n then turns this
    // discrimination into the selectivity modulus k through the nome.
    const double k1sq = eps * eps / (std::pow(10.0, -stop / 10.0) - 1.0);
    const double q = std::exp(-M_PI * elliptic_k(k1sq) / (d.n * elliptic_k(1.0 - k1sq)));
    const double k = modulus_from_nome(q);
    const double w = (d.type == kLowpass || d.type == kBandpass) ? 1.0 / k : k;
    if (d.lowpass_like()) {
      f3 = std::atan(d.c * w) * fs / M_PI;
    } else {
      const double a = (d.c * w) * (d.c * w);
      // beta is the cosine of 2 pi f3 / fs. The larger root of the quadratic is taken, hence the
      // lower of the two stop edges; the other follows from the band mapping.
      const double beta = (d.cgam + std::sqrt(a * (1.0 - d.cgam * d.cgam) + a * a)) / (1.0 + a);
      f3 = (M_PI / 2.0 - std::asin(beta)) * fs / (2.0 * M_PI);
    }
  }
  bool edges_ok = false;
  switch (d.type) {
    case kLowpass: edges_ok = f3 > d.upper; break;
    case kHighpass: edges_ok = f3 < d.lower; break;
    case kBandpass: edges_ok = f3 > d.upper || f3 < d.lower; break;
    default: edges_ok = d.lower < f3 && f3 < d.upper; break;
  }
  if (!edges_ok) {
    msg_error("Bad band edges. IIR filter generation failed.\n");
    return -3;
  }
  const double phi3 = M_PI * f3 / fs;
  // Takes f3 back to the prototype, where the pass band ends at 1. Lowpass with fs = 8, f1 = 1, f3
  // = 2: tan(pi/4) / tan(pi/8) = 2.414, so k = 0.414.
  double w = d.lowpass_like() ? std::tan(phi3) / d.c
                              : (d.cgam - std::cos(2.0 * phi3)) / (d.c * std::sin(2.0 * phi3));
  if (d.inverted()) w = 1.0 / w;
  // A stop edge below the band centre gives a negative w; the prototype needs its magnitude.
  w = std::fabs(w);
  d.k = 1.0 / w;
  d.m = d.k * d.k;
  d.K = elliptic_k(1.0 - d.m);
  const double Kp = elliptic_k(d.m);
  // Order and stop edge together fix the discrimination actually reached, so k1 is computed afresh
  // from k, even when stop was an attenuation.
  const double k1 = modulus_from_nome(std::exp(-M_PI * d.n * Kp / d.K));
  const double m1 = k1 * k1;
  const double K1 = elliptic_k(1.0 - m1);
  const double u0 = elliptic_f(std::atan(1.0 / eps), 1.0 - m1);
  double sn, cn, dn, phi;
  jacobi_elliptic(u0, 1.0 - m1, sn, cn, dn, phi);
  // u0 was chosen so that sn / cn = 1 / eps; this checks it. The negated form also catches NaN.
  if (!(std::fabs(sn / cn * eps - 1.0) < 1e-8)) {
    msg_error("Unable to generate consistent filter coefficients.\n");
    return -3;
  }
  d.u = u0 * d.K / (d.n * K1);
  return 0;
}

}  // namespace

int iir_design(unsigned short kind, unsigned short type, int n, double fs, double f1, double f2,
               double ripple, double stop, Carray<double>* num, Carray<double>* den, int* N) {
  if (!valid_parameters(kind, type, n, fs, f1, f2, ripple, stop)) {
    msg_error("Invalid parameters for IIR filter design.\n");
    return -3;
  }
  // The band types need the most room: 2n poles and 2n zeros in z.
  const int work = 4 * n + 2;
  Carray<double> s(work), imag(work);
  Carray<cmplx> z(work);
  if (!s.data || !imag.data || !z.data) {
    msg_error("Memory allocation failed for filter design.\n");
    return -1;
  }
  Design d{kind, type, n, fs, 0.0, f1};
  if (type == kHighpass) d.lower = f1;
  if (type >= kBandpass) {
    d.lower = f1;
    d.upper = f2;
  }
  const double D = 10.0 / std::log(10.0);
  double scale = 1.0, eps = 0.0;
  if (kind == iir_kind::kChebyshev) {
    // Equals 10^(ripple/20), about 1.122 for 1 dB.
    d.g = std::exp(ripple / (2.0 * D));
    if (n % 2 == 0) scale = d.g;
  } else if (kind == iir_kind::kElliptic) {
    const double e = std::pow(10.0, ripple / 10.0);
    eps = std::sqrt(e - 1.0);
    if (n % 2 == 0) scale = std::sqrt(e);
  }
  const double bw = type == kHighpass ? f1 : d.upper - d.lower;
  const double a = type == kHighpass ? fs / 2.0 : d.upper;
  const double theta = M_PI * bw / fs;
  d.c = std::tan(theta);
  // The cosine of the centre frequency. fs = 8, f1 = 1, f2 = 3 gives c = 1 and cgam = 0, a centre
  // at fs/4.
  d.cgam = std::cos(M_PI * (a + d.lower) / fs) / std::cos(theta);
  if (kind == iir_kind::kElliptic) {
    const int status = elliptic_parameters(d, eps, stop);
    if (status < 0) return status;
  }
  // In exact arithmetic cbp equals c, as the angle of the band middle is that of the upper edge
  // minus theta.
  if (kind == iir_kind::kChebyshev)
    d.cbp = (d.cgam - std::cos(2.0 * M_PI * d.upper / fs)) / std::sin(2.0 * M_PI * d.upper / fs);

  int pole_entries, zero_entries;
  iir_prototype_roots(d, s.data, pole_entries, zero_entries);
  int count = 0;
  for (int i = 0; i < pole_entries; ++i) map_root(d, {s.data[2 * i], s.data[2 * i + 1]}, z.data, count);
  const int order = count;
  for (int i = pole_entries; i < pole_entries + zero_entries; ++i)
    map_root(d, {s.data[2 * i], s.data[2 * i + 1]}, z.data, count);

  if (num->resize(order + 1) != order + 1 || den->resize(order + 1) != order + 1) {
    msg_error("Array allocation for elliptic filter failed.\n");
    return -1;
  }
  // Complete the zeros at z = -1 and z = +1.
  const bool minus_one = kind == iir_kind::kElliptic || type != kHighpass;
  const bool plus_one = kind == iir_kind::kElliptic ? type >= kBandpass
                                                    : (type == kHighpass || type == kBandpass);
  // At least one flag is true for each kind and type, so the loop ends. A bandpass without finite
  // zeros gets -1 and +1 in turn, n of each.
  while (count < 2 * order) {
    if (minus_one && count < 2 * order) z.data[count++] = {-1.0, 0.0};
    if (plus_one && count < 2 * order) z.data[count++] = {1.0, 0.0};
  }
  expand(z.data, order, den->data, imag.data);
  expand(z.data + order, order, num->data, imag.data);

  // Gain: 1/scale at zero frequency (lowpass, bandstop), at fs/2 (highpass)
  // and at the band centre (bandpass).
  double B = 0.0, A = 0.0;
  if (type == kBandpass) {
    const double w0 = M_PI / 2.0 - std::asin(d.cgam);
    const int h = order / 2;
    const bool odd = h % 2 != 0;
    // Around the middle coefficient the bandpass numerator is symmetric for even h and
    // antisymmetric for odd h, so the sums use cosines or, through psi, sines. For n = 1, num = 1,
    // 0, -1 gives B = -2 sin(w0).
    const double sigma = odd ? -1.0 : 1.0, psi = odd ? M_PI / 2.0 : 0.0;
    if (!odd) {
      B = num->data[h];
      A = den->data[h];
    }
    for (int j = 1; j <= h; ++j) {
      const double cs = std::cos(j * w0 - psi);
      B += cs * (sigma * num->data[h - j] + num->data[h + j]);
      A += cs * (sigma * den->data[h - j] + den->data[h + j]);
    }
  } else {
    const double z0 = type == kHighpass ? -1.0 : 1.0;
    // Horner's scheme in 1/z0, which equals z0 because z0 is 1 or -1.
    for (int k = order; k >= 0; --k) {
      B = B * z0 + num->data[k];
      A = A * z0 + den->data[k];
    }
  }
  double factor = A / (B * scale);
  // A zero B leaves no usable quotient, so num stays unscaled.
  if (kind != iir_kind::kElliptic && B == 0.0) factor = 1.0;
  // Scaling num alone keeps den[0] at 1.
  for (int k = 0; k <= order; ++k) num->data[k] *= factor;
  *N = order;
  return 0;
}
