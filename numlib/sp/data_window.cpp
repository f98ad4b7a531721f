/*
 * Evaluates window weights point by point and multiplies them into a signal in place. window_value
 * is the central formula table: window_energy squares and averages its values, and apply_window
 * uses both, first weighting and then rescaling on request. Kaiser weights come from kaiser_value
 * on either route, which rests on the series in bessel_i0. kaiser_beta and bessel_i0_poly are not
 * called by the rest and hold no state.
 */
#include "numlib/sp/data_window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The Kaiser window value at i; a slightly negative 1 - t^2 counts as 0.
double kaiser_value(int n, double beta, int i) {
  // n = 1 would make m zero and t undefined. For n = 5, m = 2: the ends have t = -1 or 1 and
  // weight 1 / I0(beta), and the centre has weight 1.
  if (beta <= 0.0 || n <= 1) return 1.0;
  const double m = (n - 1) / 2.0;
  const double t = (i - m) / m;
  const double s = std::max(0.0, 1.0 - t * t);
  return bessel_i0(beta * std::sqrt(s)) / bessel_i0(beta);
}

}  // namespace

const char* window_name(short type) {
  // Indexed by the type number, so the order must match the constants in window_type.
  static constexpr const char* kNames[window_type::kCount] = {
      "Barlett", "Blackman", "Boxcar", "Hamming", "Hanning", "Kaiser", "Parzen", "Potter", "Welch"};
  return (type >= 0 && type < window_type::kCount) ? kNames[type] : nullptr;
}

double window_value(int n, short type, double beta, int i) {
  if (n <= 1) return 1.0;
  const double span = n - 1;
  const double x = 2.0 * kPi * i / span;
  // u runs from -1 to 1 across the window. For n = 5 it is -1, -0.5, 0, 0.5, 1, which gives Welch
  // weights of 0, 0.75, 1, 0.75, 0.
  const double u = (2.0 * i - n + 1) / span;
  switch (type) {
    case window_type::kBartlett:
      return 2.0 * i <= span ? 2.0 * i / span : 2.0 - 2.0 * i / span;
    case window_type::kBlackman:
      return 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x);
    case window_type::kHamming:
      return 0.54 - static_cast<double>(0.46f) * std::cos(x);
    case window_type::kHanning:
      return 0.5 * (1.0 - std::cos(x));
    case window_type::kKaiser:
      return kaiser_value(n, beta, i);
    case window_type::kParzen:
      return static_cast<float>(1.0 - std::fabs(u));
    case window_type::kPotter:
      return 0.35577019 - 0.4873966 * std::cos(x) + 0.14422994 * std::cos(2.0 * x) -
             0.0126033 * std::cos(3.0 * x);
    case window_type::kWelch:
      return 1.0 - u * u;
    default:
      return 1.0;
  }
}

// The five Welch weights above give (0.5625 + 1 + 0.5625) / 5 = 0.425, which apply_window turns
// into a gain of about 1.534.
double window_energy(int n, short type, double beta) {
  if (type == window_type::kBoxcar || n <= 0) return 1.0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double w = window_value(n, type, beta, i);
    sum += w * w;
  }
  return sum / n;
}

void apply_window(float* x, int n, short type, double beta, unsigned short normalise) {
  if (n <= 0 || type == window_type::kBoxcar) return;
  // With beta <= 0 this call changes nothing and the energy below is 1, so the signal passes
  // unaltered. The gain depends on the window alone, never on the data.
  if (type == window_type::kKaiser) {
    kaiser_window(x, n, beta);
  } else {
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(x[i] * window_value(n, type, beta, i));
  }
  // A window that is zero everywhere (two-point triangles, Hanning, Welch)
  // leaves zeros; there is nothing to normalise.
  const double energy = normalise ? window_energy(n, type, beta) : 0.0;
  if (energy > 0.0) {
    const double scale = 1.0 / std::sqrt(energy);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(x[i] * scale);
  }
}

void kaiser_window(float* x, int n, double beta) {
  if (beta <= 0.0 || n <= 0) return;
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(x[i] * kaiser_value(n, beta, i));
}

double kaiser_beta(int n, double dw) {
  const double a = (n - 1) * dw * 14.357078426905355 + 8.0;
  // The middle formula also starts from 0 at a = 21, so beta does not jump there. For n = 101 and
  // dw = 0.02, a = 36.71 and beta is about 3.00; dw = 0.05 gives a = 79.79 and about 7.83.
  if (a < 21.0) return 0.0;
  if (a <= 50.0) return 0.5842 * std::exp(0.4 * std::log(a - 21.0)) + 0.07886 * (a - 21.0);
  return 0.1102 * (a - 8.7);
}

double bessel_i0(double x) {
  double sum = 1.0, term = 1.0, d = 2.0;
  const double x2 = x * x;
  if (x2 == 0.0) return 1.0;
  do {
    // Each term follows from the one before by x^2 / d^2 with d = 2, 4, 6 and so on. For x = 2 the
    // terms are 1, 1, 0.25, 0.0278; all are positive, so nothing cancels and the last term can be
    // compared with the sum.
    term *= x2 / (d * d);
    d += 2.0;
    sum += term;
  } while (term > 2e-12 * sum);
  return sum;
}

double bessel_i0_poly(double x) {
  const double ax = std::fabs(x);
  if (ax < 3.75) {
    const double y = (x / 3.75) * (x / 3.75);
    return 1.0 + y * (3.5156229 + y * (3.0899424 + y * (1.2067492 + y * (0.2659732 +
                 y * (0.0360768 + y * 0.0045813)))));
  }
  // Large arguments use a series in 3.75 / |x|, at most 1 here, with the growth exp(|x|) /
  // sqrt(|x|) factored out. Taking |x| is valid because I0 is even.
  const double s = 3.75 / ax;
  return std::exp(ax) / std::sqrt(ax) *
         (0.39894228 + s * (0.01328592 + s * (0.00225319 + s * (-0.00157565 + s * (0.00916281 +
          s * (-0.02057706 + s * (0.02635537 + s * (-0.01647633 + s * 0.00392377))))))));
}
