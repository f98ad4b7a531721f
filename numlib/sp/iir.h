// Recursive (IIR) digital filters: Butterworth, Chebyshev and elliptic
// designs by the bilinear transformation, and the difference equation.
//
// No state: designs and filters may run in several threads at once. Failures
// are reported through msg_error (numlib/bridge.h).
#pragma once

#include "numlib/sp/carray.h"
#include "numlib/sp/complex.h"

// Operations on `cmplx` (numlib/sp/complex.h). Each writes its result through
// the last argument, which may be one of the operands.
void cmplx_add(const cmplx* a, const cmplx* b, cmplx* c);   // c = b + a
void cmplx_sub(const cmplx* a, const cmplx* b, cmplx* c);   // c = b - a
void cmplx_mul(const cmplx* a, const cmplx* b, cmplx* c);   // c = a b
// c = b / a; when |a|^2 < 1 and the quotient would exceed 1.5e38 (or a = 0)
// the result is (1.5e38, 1.5e38), without a message.
void cmplx_div(const cmplx* a, const cmplx* b, cmplx* c);
void cmplx_copy(const cmplx* a, cmplx* b);                  // b = a
void cmplx_sqrt(const cmplx* a, cmplx* b);                  // principal square root
double cmplx_abs(const cmplx* a);

namespace iir_kind {
inline constexpr unsigned short kButterworth = 0;
inline constexpr unsigned short kChebyshev = 1;   // pass-band ripple
inline constexpr unsigned short kElliptic = 2;    // pass-band ripple and stop-band attenuation
}  // namespace iir_kind

namespace iir_type {
inline constexpr unsigned short kLowpass = 0;
inline constexpr unsigned short kHighpass = 1;
inline constexpr unsigned short kBandpass = 2;
inline constexpr unsigned short kBandstop = 3;
}  // namespace iir_type

// Designs H(z) = sum num[k] z^-k / sum den[k] z^-k (den[0] = 1) of the given
// kind, type and order n >= 1 for the sampling rate fs. f1 is the cut-off of
// lowpass and highpass filters and the lower edge of the band types, f2 the
// upper edge of the band types. ripple is the pass-band ripple in dB
// (Chebyshev and elliptic): the gain at the edges is 10^(-ripple/20), and a
// Butterworth filter is 3 dB down there. stop (elliptic only) > 0 is the
// stop-band edge frequency, < 0 minus the stop-band attenuation in dB.
// The pass band has unit gain at its peaks; even-order Chebyshev and elliptic
// filters are 10^(-ripple/20) at zero frequency (lowpass, bandstop), at fs/2
// (highpass) and at the band centre (bandpass).
// num and den are resized to N+1 values, N = n for lowpass and highpass and
// 2n for the band types; *N receives N.
// Returns 0; -1 when memory fails ("Memory allocation failed for filter
// design.\n", or "Array allocation for elliptic filter failed.\n" when num or
// den cannot be resized); -3 when an elliptic stop edge lies on the wrong
// side of the band edges ("Bad band edges. IIR filter generation failed.\n"),
// when the elliptic self-check fails ("Unable to generate consistent filter
// coefficients.\n") or for an invalid kind, type, order, ripple or stop
// ("Invalid parameters for IIR filter design.\n"). On failure num and den
// keep what they held.
int iir_design(unsigned short kind, unsigned short type, int n, double fs, double f1, double f2,
               double ripple, double stop, Carray<double>* num, Carray<double>* den, int* N);

// y[i] = (sum_k num[k] x[i-k] - sum_{k>=1} den[k] y[i-k]) / den[0] (the
// division only when den[0] is not 0), samples before the start counting as 0;
// sums in extended precision. Returns 0; -3 at the first output that is not
// finite ("Overflow due to unstable filter. Check parameters.\n"), with
// y[0..i] written.
int iir_filter(const float* x, int n, const Carray<double>* num, const Carray<double>* den, float* y);
