// Complex value types of the signal-processing library.
//
// `double_complex` (two doubles) and `float_complex` (two floats) share one
// set of operations. Both are plain pairs (re, im) in this order with no
// virtual members, so an array of n `float_complex` is also an array of 2n
// floats re0, im0, re1, im1, ...
//
// Semantics:
// - Two-operand operators take their operands by value and return a new value.
// - Compound assignments change the left operand and return a copy of its new
//   value (not a reference).
// - Comparisons with a real r compare (r, 0).
// - Elementary functions return principal values, exactly as std::complex
//   does (branch cuts and signs included); float results are computed in
//   double precision and rounded once.
// - No operation reports errors: division by zero, log(0) and the like follow
//   IEEE arithmetic.
//
// `cmplx` is a plain record of two doubles with no operations of its own
// (poles and zeros of the IIR designs).
#pragma once

#include <concepts>

struct float_complex;

struct double_complex {
  using value_type = double;
  double re = 0.0;
  double im = 0.0;

  constexpr double_complex() = default;
  constexpr double_complex(double r, double i) : re(r), im(i) {}
  constexpr double_complex(const float_complex& z);
  constexpr double_complex& operator=(const float_complex& z);

  constexpr double real() const { return re; }
  constexpr double imag() const { return im; }
};

struct float_complex {
  using value_type = float;
  float re = 0.0f;
  float im = 0.0f;

  constexpr float_complex() = default;
  constexpr float_complex(float r, float i) : re(r), im(i) {}
  constexpr float_complex(const double_complex& z)
      : re(static_cast<float>(z.re)), im(static_cast<float>(z.im)) {}
  constexpr float_complex& operator=(const double_complex& z) {
    re = static_cast<float>(z.re);
    im = static_cast<float>(z.im);
    return *this;
  }

  constexpr float real() const { return re; }
  constexpr float imag() const { return im; }
};

constexpr double_complex::double_complex(const float_complex& z) : re(z.re), im(z.im) {}
constexpr double_complex& double_complex::operator=(const float_complex& z) {
  re = z.re;
  im = z.im;
  return *this;
}

struct cmplx {
  double re;
  double im;
};

// The two complex value types (not `cmplx`).
template <class C>
concept complex_value = std::same_as<C, double_complex> || std::same_as<C, float_complex>;

template <complex_value C>
using real_of = typename C::value_type;

// ---- arithmetic ----------------------------------------------------------

template <complex_value C> constexpr C operator+(C a, C b) { return C(a.re + b.re, a.im + b.im); }
template <complex_value C> constexpr C operator-(C a, C b) { return C(a.re - b.re, a.im - b.im); }
template <complex_value C> constexpr C operator+(C a, real_of<C> r) { return C(a.re + r, a.im); }
template <complex_value C> constexpr C operator+(real_of<C> r, C a) { return C(a.re + r, a.im); }
template <complex_value C> constexpr C operator-(C a, real_of<C> r) { return C(a.re - r, a.im); }
template <complex_value C> constexpr C operator-(real_of<C> r, C a) { return C(r - a.re, -a.im); }
template <complex_value C> constexpr C operator-(C a) { return C(-a.re, -a.im); }

template <complex_value C> constexpr C operator*(C a, C b) {
  return C(a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im);
}
template <complex_value C> constexpr C operator*(C a, real_of<C> r) { return C(a.re * r, a.im * r); }
template <complex_value C> constexpr C operator*(real_of<C> r, C a) { return C(a.re * r, a.im * r); }

// Division by the plain formula (no scaling against overflow).
template <complex_value C> constexpr C operator/(C a, C b) {
  const real_of<C> d = b.re * b.re + b.im * b.im;
  return C((a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d);
}
template <complex_value C> constexpr C operator/(C a, real_of<C> r) { return C(a.re / r, a.im / r); }
template <complex_value C> constexpr C operator/(real_of<C> r, C a) {
  const real_of<C> d = a.re * a.re + a.im * a.im;
  return C(r * a.re / d, -r * a.im / d);
}

template <complex_value C> constexpr C operator+=(C& a, C b) { return a = a + b; }
template <complex_value C> constexpr C operator-=(C& a, C b) { return a = a - b; }
template <complex_value C> constexpr C operator*=(C& a, C b) { return a = a * b; }
template <complex_value C> constexpr C operator/=(C& a, C b) { return a = a / b; }
template <complex_value C> constexpr C operator+=(C& a, real_of<C> r) { return a = a + r; }
template <complex_value C> constexpr C operator-=(C& a, real_of<C> r) { return a = a - r; }
template <complex_value C> constexpr C operator*=(C& a, real_of<C> r) { return a = a * r; }
template <complex_value C> constexpr C operator/=(C& a, real_of<C> r) { return a = a / r; }

// ---- comparison ----------------------------------------------------------

template <complex_value C> constexpr bool operator==(C a, C b) { return a.re == b.re && a.im == b.im; }
template <complex_value C> constexpr bool operator!=(C a, C b) { return !(a == b); }
template <complex_value C> constexpr bool operator==(C a, real_of<C> r) { return a.re == r && a.im == 0; }
template <complex_value C> constexpr bool operator==(real_of<C> r, C a) { return a.re == r && a.im == 0; }
template <complex_value C> constexpr bool operator!=(C a, real_of<C> r) { return !(a == r); }
template <complex_value C> constexpr bool operator!=(real_of<C> r, C a) { return !(a == r); }

// ---- modulus and argument ------------------------------------------------

template <complex_value C> constexpr real_of<C> real(C a) { return a.re; }
template <complex_value C> constexpr real_of<C> imag(C a) { return a.im; }
template <complex_value C> constexpr C conj(C a) { return C(a.re, -a.im); }

// sqrt(re^2 + im^2), computed directly.
double abs(double_complex a);
float abs(float_complex a);
// atan2(im, re): range [-pi, pi], as std::arg (0 for 0).
double arg(double_complex a);
float arg(float_complex a);
// sqrt(a^2 + b^2) without building a complex value.
double complex_hypot(double a, double b);
float complex_hypotf(float a, float b);

// ---- elementary functions (principal values) -----------------------------

// The elementary functions, listed once for the declarations and definitions.
#define HALVARIND_COMPLEX_FUNCTIONS(X) \
  X(exp) X(log) X(sqrt) X(sin) X(cos) X(tan) X(sinh) X(cosh) X(tanh) \
  X(asin) X(acos) X(atan) X(asinh) X(acosh) X(atanh)

#define HALVARIND_DECLARE_COMPLEX_FUNCTION(name) \
  double_complex name(double_complex z);         \
  float_complex name(float_complex z);
HALVARIND_COMPLEX_FUNCTIONS(HALVARIND_DECLARE_COMPLEX_FUNCTION)
#undef HALVARIND_DECLARE_COMPLEX_FUNCTION
