#include "numlib/sp/elliptic.h"

#include <algorithm>
#include <cmath>

#include "numlib/bridge.h"

double carlson_rf(double x, double y, double z) {
  constexpr double kTiny = 1.5e-38;
  constexpr double kBig = 3.0e37;
  constexpr double kTolerance = 0.0025;
  if (std::min({x, y, z}) < 0.0 || std::min({x + y, x + z, y + z}) < kTiny ||
      std::max({x, y, z}) > kBig) {
    msg_error("Invalid arguments in function for elliptic integral.\n");
    return 0.0;
  }
  double mu, dx, dy, dz;
  do {
    const double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    const double lambda = sx * (sy + sz) + sy * sz;
    x = 0.25 * (x + lambda);
    y = 0.25 * (y + lambda);
    z = 0.25 * (z + lambda);
    mu = (x + y + z) / 3.0;
    dx = (mu - x) / mu;
    dy = (mu - y) / mu;
    dz = (mu - z) / mu;
  } while (std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)}) > kTolerance);
  const double e2 = dx * dy - dz * dz;
  const double e3 = dx * dy * dz;
  return (1.0 + (e2 / 24.0 - 0.1 - 3.0 * e3 / 44.0) * e2 + e3 / 14.0) / std::sqrt(mu);
}

double elliptic_f(double phi, double m) {
  const double s = std::sin(phi);
  return s * carlson_rf(1.0 - s * s, 1.0 - m * s * s, 1.0);
}

double elliptic_k(double p) { return carlson_rf(0.0, p, 1.0); }

int jacobi_elliptic(double u, double m, double& sn, double& cn, double& dn, double& phi) {
  if (!(m >= 0.0 && m <= 1.0)) {
    msg_error("Value out of range for Jacobian elliptic function.\n");
    sn = cn = dn = phi = 0.0;
    return -1;
  }
  if (m < 1e-9) {
    const double t = std::sin(u), b = std::cos(u);
    const double a = m * (u - t * b) / 4.0;
    sn = t - a * b;
    cn = b + a * t;
    phi = u - a;
    dn = 1.0 - m * t * t / 2.0;
    return 0;
  }
  if (m >= 0.9999999999) {
    double a = (1.0 - m) / 4.0;
    const double b = std::cosh(u), t = std::tanh(u);
    const double w = b * std::sinh(u);
    sn = t + a * (w - u) / (b * b);
    phi = 2.0 * std::atan(std::exp(u)) - M_PI / 2.0 + a * (w - u) / b;
    a *= t / b;
    cn = 1.0 / b - a * (w - u);
    dn = 1.0 / b + a * (w + u);
    return 0;
  }
  // Arithmetic-geometric mean, at most 9 levels, then the descending recurrence.
  double a[9], c[9];
  a[0] = 1.0;
  c[0] = std::sqrt(m);
  double b = std::sqrt(1.0 - m);
  double factor = 1.0;
  int i = 0;
  while (std::fabs(c[i] / a[i]) > 1.1e-16) {
    if (i > 7) {
      msg_error("Overflow in Jacobian elliptic function.\n");
      break;
    }
    const double ai = a[i];
    ++i;
    c[i] = (ai - b) / 2.0;
    a[i] = (ai + b) / 2.0;
    b = std::sqrt(ai * b);
    factor *= 2.0;
  }
  double p = factor * a[i] * u;
  for (; i >= 1; --i) {
    const double t = c[i] * std::sin(p) / a[i];
    p = (std::asin(t) + p) / 2.0;
  }
  sn = std::sin(p);
  cn = std::cos(p);
  // The recurrence form dn = cn / cos(p - p1), p1 the angle one level up, is
  // 0/0 at odd multiples of the quarter period
  // (there p = pi/2 and p1 = pi); dn^2 = (1 - m) + m cn^2
  // has no cancellation and dn is positive for m < 1.
  dn = std::sqrt((1.0 - m) + m * cn * cn);
  phi = p;
  return 0;
}

double modulus_from_nome(double q) {
  // The theta series converge only for |q| < 1; a nome outside [0, 1) has no
  // real modulus (and q = 1 would never meet the tolerance).
  if (!(q >= 0.0 && q < 1.0)) return std::nan("");
  double a = 1.0, b = 1.0, r = 1.0, p = q;
  double t;
  do {
    r *= p;
    a += 2.0 * r;
    const double t1 = std::fabs(r / a);
    r *= p;
    b += r;
    p *= q;
    const double t2 = std::fabs(r / b);
    t = std::max(t1, t2);
  } while (t > 1.1e-16);
  return 4.0 * std::sqrt(q) * (b / a) * (b / a);
}
