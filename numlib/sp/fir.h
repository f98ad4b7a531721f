// Linear-phase FIR filters: designs by the window method and by equiripple
// (Parks-McClellan) optimisation, and their application to float signals.
//
// Every design is delivered one-sided: h[0] is the centre tap and h[j] the tap
// at distance j, j = 0 .. L-1; the full filter has 2L-1 taps. A symmetric
// filter has tap(-j) = tap(j); an antisymmetric one (differentiator, Hilbert
// transformer) has tap(-j) = -tap(j) and no centre tap (h[0] = 0). For
// antisymmetric filters h[j] weighs the later sample x[i+j] and -h[j] the
// earlier x[i-j]. Frequencies are fractions of the sampling rate (0.5 is the
// Nyquist frequency). Window types and parameters are those of
// numlib/sp/data_window.h.
//
// No routine keeps state (the equiripple work arrays belong to the call), so
// all may run in several threads at once. None writes a message.
#pragma once

// Filter modes of fir_filter.
namespace fir_mode {
inline constexpr short kCentred = 0;  // zero phase, truncated at both ends
inline constexpr short kCausal = 1;   // the full filter of 2L-1 taps, delay L-1
}  // namespace fir_mode

// Applies the one-sided filter h[0..L-1] to x[0..n-1] into y[0..n-1]
// (antisymmetric = 1: antisymmetric, else symmetric).
// Centred: y[i] = h[0] x[i] + sum_{j=1..m} h[j] (x[i+j] + x[i-j]) (symmetric)
//   or sum_{j=1..m} h[j] (x[i+j] - x[i-j]) (antisymmetric) with
//   m = min(i, n-1-i, L-1): the filter is truncated symmetrically at both ends,
//   without renormalisation, so y[0] = h[0] x[0] and, for an antisymmetric
//   filter, y[0] = y[n-1] = 0.
// Causal: y[i] = sum_{t=0..min(i, 2L-2)} tap(t) x[i-t] with tap(t) = h[L-1-t]
//   for t < L-1, h[0] at t = L-1 (symmetric only) and +-h[t-L+1] for t >= L;
//   samples before the start count as absent and y is not shifted back by the
//   delay.
// Short filters are summed directly in double precision, long ones (33 taps
// and more) by FFT overlap-add; both agree to float rounding.
// Any other mode writes nothing and returns 0. Returns 0; -3 when L <= 0 or
// n < 0; -1 when the work memory of the FFT path cannot be had.
int fir_filter(const float* x, int n, const float* h, int L, short mode, short antisymmetric, float* y);

// Windowed-sinc lowpass with cut-off fc: h[0] = 2 fc, h[j] = sin(2 pi fc j) /
// (pi j), h[L-1] halved, times the right half of the window of 2L-1 points,
// scaled to unit gain at frequency 0 (h[0] + 2 sum h[j] = 1).
// Returns 0; -3 when L <= 0 or the gain at frequency 0 is 0 or not finite
// (h is then undefined).
int fir_lowpass(int L, double fc, short window_type, double window_parameter, float* h);

// The complement of fir_lowpass: every tap negated and 1 added to h[0]
// (gain 0 at frequency 0). Returns as fir_lowpass.
int fir_highpass(int L, double fc, short window_type, double window_parameter, float* h);

// Band pass between f1 and f2 (lowpass(f2) - lowpass(f1)), or with band_stop
// non-zero the band stop (lowpass(f1) - lowpass(f2), 1 added to h[0]).
// Returns 0; -1 when the work array cannot be allocated; -3 as fir_lowpass.
int fir_bandpass(int L, double f1, double f2, unsigned short band_stop, short window_type,
                 double window_parameter, float* h);

// Differentiator (antisymmetric): h[0] = 0, h[j] = (-1)^(j+1) / j, h[L-1]
// halved, and for L >= 3 times the window. No normalisation. Returns 0; -3
// when L <= 0.
int fir_differentiator(int L, short window_type, double window_parameter, float* h);

// Equiripple types.
namespace equiripple_type {
inline constexpr short kMultiband = 1;
inline constexpr short kDifferentiator = 2;
inline constexpr short kHilbert = 3;  // any other non-zero type too
}  // namespace equiripple_type

// Parks-McClellan design of the filter of N = 2L-1 taps (3 <= N <= 3999):
// bands [edges[2b], edges[2b+1]] (ascending, within 0 .. 0.5), desired
// value desired[b] (for the differentiator the slope: desired[b] f) and
// weight weights[b] > 0 per band; grid density 1 .. 16 (0 or less means 16).
// A number of bands below 1 counts as 1. At most 25 exchange iterations; non-
// convergence is not reported. h receives the one-sided filter in the layout
// of this header: symmetric for type 1, antisymmetric (h[0] = 0) otherwise.
// Returns 0; -1 for a length, density, type (0), edge list or weight outside
// these limits, a grid too coarse for the filter, or memory failure.
int fir_equiripple(short type, int L, short bands, short density, const double* edges,
                   const double* desired, const double* weights, float* h);
