// Boundary treatment of the one-level wavelet steps.
//
// The steps of dwt.h compute inner coefficients and inner samples with plain
// filter sums; this part computes the values near both ends under one of
// three extensions of the signal:
//   1 mirror   (whole-sample symmetric: x[-r] = x[r], x[n-1+r] = x[n-1-r])
//   2 zero     (zeros outside 0..n-1)
//   4 periodic (x[k] = x[k mod n])
// Analysis applies the filters to the extended signal. Synthesis recovers
// the edge samples exactly: periodic by the circular synthesis sum, mirror
// and zero by solving the small linear system that links the edge samples
// to the available coefficients and the inner samples. All three modes are
// invertible: idwt(dwt(x)) = x to float rounding. A mirror or zero
// treatment whose measured float round trip misses kBoundaryTolerance is
// refused when the mode is set, and periodic treatment is used instead.
//
// The state is process-wide and belongs to the current wavelet; every
// routine takes the wavelet lock.
#pragma once

#include "numlib/sp/wavelet_record.h"

inline constexpr unsigned short kBoundaryMirror = 1;
inline constexpr unsigned short kBoundaryZero = 2;
inline constexpr unsigned short kBoundaryPeriodic = 4;
inline constexpr unsigned short kBoundaryKeep = 5;
inline constexpr unsigned short kAnalysisCode = 888;
inline constexpr unsigned short kSynthesisCode = 111;

// Largest error, relative to the signal's largest sample, of a float round
// trip of a test signal with which a mirror or zero treatment is accepted:
// kBoundaryTestLevels levels of a long signal when the mode is set, and one
// step at each signal length the transform meets (a length whose step
// misses it is periodized, analysis and synthesis alike, with a message).
// Float itself gives about 1e-7; the edge systems of long filters amplify
// it, and amplify the errors of deeper levels again at every level. An
// error up to twice the periodic treatment's on the same test is accepted
// too: biorthogonal pairs of large rounding gain lose that much anyway.
inline constexpr double kBoundaryTolerance = 1e-4;
inline constexpr int kBoundaryTestLevels = 5;

// Stores mode 1, 2 or 4 (5 keeps the mode, or stores 4 when none is set)
// and installs the handlers for the current wavelet. Returns 1 when both
// handlers are installed. A mirror or zero system that cannot be built or
// misses the tolerance gives three messages and periodic treatment (mode
// 4, result 1). Another mode: "\nUnknown boundary treatment for wavelet
// transform!\n" and "Boundary treatment was not changed!\n", 0. Without a
// wavelet: "\nCould change boundary treatment for wavelet transform!\n", 0.
int set_boundary_treatment(unsigned short mode);

// The current mode; -1 before the first set_boundary_treatment.
short get_boundary_treatment();

// Runs the installed handler. Code 888 (analysis): a = input samples (n),
// b = detail output (n/2), c = approximation output (n/2); fills the
// coefficients 0..ana_margin and n/2-ana_margin..n/2-1. Code 111
// (synthesis): a = output (n, inner samples already computed), b =
// upsampled details (n), c = upsampled approximation (n); fills the samples
// 0..syn_start-1 and n-syn_end..n-1. Returns n; n for another code; 0 and
// "Function for handling the boundaries is undefined!\n" when no handler is
// installed; 0 when a synthesis edge system cannot be solved.
int boundary_handler(unsigned short code, float* a, float* b, float* c, int n,
                     const wavelet_record* w);

// Checks that the mirror (1) or zero (2) edge systems of `w` are regular
// and reconstruct a test signal within kBoundaryTolerance. 1 ready, 0
// failed (after the three messages).
int compute_boundary_matrices(const wavelet_record* w, short mode);

// Releases the cached edge systems.
void free_boundary_matrices();

// The mirror index of k in 0..n-1 (period 2n - 2); 0 when n < 2.
int reflect_index(int k, int n);
