// Construction of the four filters of a wavelet: the orthogonal Daubechies
// wavelets with N vanishing moments (length 2N, minimum phase) and the
// biorthogonal spline wavelets N-M (N zeros at z=-1 in the analysis lowpass'
// spline factor, M in the synthesis lowpass).
//
// Filters are computed to double precision: the Daubechies roots are found
// and polished in extended precision, the spline filters come from the
// closed-form solution of their halfband equation evaluated in quadruple
// precision. Filter value k is the coefficient of the highest power minus k.
#pragma once

#include "numlib/sp/wavelet_record.h"

// Largest order either family accepts.
inline constexpr int kMaxWaveletOrder = 25;

// Fills name, type, orders, the four lengths and the four filters of `w`.
// type 0: Daubechies order1 (order2 stored, unused); type 1: spline
// order1-order2, whose sum must be even. Returns 1, or 0 after a message
// through msg_error (the record then holds no filters).
int make_wavelet_filters(short type, short order1, short order2, wavelet_record& w);

// The Daubechies lowpass of order n (1..25) into h (2n values): sum sqrt(2),
// unit energy, largest values first. Returns 1, or 0 for an order outside
// 1..25 or when the root search fails.
int daubechies(short n, double* h);

// The two spline lowpass filters N-M: lo_ana (len = 2N + M - 1 values) and
// lo_syn (M + 1 values), scaled by 1/sqrt(2) and sqrt(2). Returns 1, or 0
// when N + M is odd, an order lies outside 1..25 or len does not fit.
int spline(short n, short m, short len, double* lo_ana, double* lo_syn);

// The two spline highpass filters from the lowpass pair: hi_syn has the
// length of lo_ana, hi_ana that of lo_syn (lo_syn reversed with alternating
// signs). The sign phase is chosen so that analysis and synthesis branches
// reconstruct perfectly with the offsets of derive_wavelet_fields.
void spline_highpass(const double* lo_ana, const double* lo_syn, short len_ana, short len_syn,
                     double* hi_ana, double* hi_syn);

// Binomial coefficient; 0 when k < 0 or n < k.
double binomial(int n, int k);
