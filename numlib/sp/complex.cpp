/*
 * Implements the modulus, argument and elementary functions of both complex types. The elementary
 * functions convert to std::complex<double>, call the std function of the same name and convert
 * back, while the moduli use the plain formula.
 */
#include "numlib/sp/complex.h"

#include <cmath>
#include <complex>

namespace {

std::complex<double> to_std(double_complex z) { return {z.re, z.im}; }
std::complex<double> to_std(float_complex z) { return {z.re, z.im}; }
double_complex from_std(std::complex<double> z) { return {z.real(), z.imag()}; }

}  // namespace

double abs(double_complex a) { return std::sqrt(a.re * a.re + a.im * a.im); }
float abs(float_complex a) {
  // Widened first, because float squares could overflow: 1e30f squared is 1e60, which a double
  // holds.
  const double re = a.re, im = a.im;
  return static_cast<float>(std::sqrt(re * re + im * im));
}
double arg(double_complex a) { return std::atan2(a.im, a.re); }
float arg(float_complex a) { return static_cast<float>(arg(double_complex(a))); }
double complex_hypot(double a, double b) { return std::sqrt(a * a + b * b); }
float complex_hypotf(float a, float b) { return abs(float_complex(a, b)); }

// Both types go through std::complex<double>; the float forms round once.
#define HALVARIND_COMPLEX_FUNCTION(name)                                                  \
  double_complex name(double_complex z) { return from_std(std::name(to_std(z))); }      \
  float_complex name(float_complex z) { return float_complex(from_std(std::name(to_std(z)))); }
// Expands the header's function list, so a name added there gets its declaration and both
// definitions together.
HALVARIND_COMPLEX_FUNCTIONS(HALVARIND_COMPLEX_FUNCTION)
#undef HALVARIND_COMPLEX_FUNCTION
