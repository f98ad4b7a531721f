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
// invertible in exact arithmetic; in float the edge systems of long filters
// amplify rounding, the more the shorter the steps and the more octaves lie
// below a step. So the treatment is chosen for each transform asked for (its
// length and octaves, see BoundaryTransformScope): a transform whose
// measured float round trip stays within kBoundaryTolerance keeps the mode
// at every octave, and its coefficients are those of the extended signal;
// one that misses it gets the periodic treatment at the octaves that need
// it, with a message saying which, analysis and synthesis alike.
//
// The state is process-wide and belongs to the current wavelet; every
// routine takes the wavelet lock.
#pragma once

#include <cstdint>

#include "numlib/sp/wavelet_record.h"

inline constexpr unsigned short kBoundaryMirror = 1;
inline constexpr unsigned short kBoundaryZero = 2;
inline constexpr unsigned short kBoundaryPeriodic = 4;
inline constexpr unsigned short kBoundaryKeep = 5;
inline constexpr unsigned short kAnalysisCode = 888;
inline constexpr unsigned short kSynthesisCode = 111;

// Largest error, relative to the signal's largest sample, of a float round
// trip of the guard's test signals (a trend with a tone and white noise, a
// constant, a ramp, offset noise) through a transform with which a mirror
// or zero treatment is kept. Float itself
// gives about 1e-7. An error up to twice the periodic treatment's on the
// same test is accepted too: biorthogonal pairs of large rounding gain lose
// that much anyway.
inline constexpr double kBoundaryTolerance = 1e-4;

// Stores mode 1, 2 or 4 (5 keeps the mode, or stores 4 when none is set)
// and installs the handlers for the current wavelet. Returns 1 when both
// handlers are installed. A mirror or zero system that cannot be built or
// is singular gives its messages and periodic treatment (mode 4, result 1). Another mode: "\nUnknown boundary treatment for wavelet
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

// Checks that the mirror (1) or zero (2) edge systems of `w` can be built
// and solved. 1 ready, 0 failed (after the messages).
int compute_boundary_matrices(const wavelet_record* w, short mode);

// The transform a thread runs from construction to destruction: n samples
// over `octaves` octaves (dwt, idwt and the packet routines open one). Each
// step of n >> l samples (l < octaves) gets the treatment the transform's
// plan gives octave l + 1; a step outside every transform is planned as a
// transform of one octave. Scopes nest; the inner one holds.
class BoundaryTransformScope {
 public:
  BoundaryTransformScope(int n, int octaves);
  ~BoundaryTransformScope();
  BoundaryTransformScope(const BoundaryTransformScope&) = delete;
  BoundaryTransformScope& operator=(const BoundaryTransformScope&) = delete;

 private:
  int saved_n_ = 0, saved_octaves_ = 0;
};

// The plan of a transform of n samples over `octaves` octaves in the
// present mirror or zero treatment: the measured round trip error of the
// transform as it will run, and the octaves given the periodic treatment
// (bit l: octave l + 1). Planning writes the message of a plan that
// periodizes, once. The periodic treatment, no wavelet or a shape that does
// not fit give error 0 and no octaves.
struct boundary_plan {
  double error = 0;
  uint32_t periodized = 0;
};
boundary_plan plan_boundary_transform(int n, short octaves);

// Releases the cached edge systems and plans.
void free_boundary_matrices();

// The mirror index of k in 0..n-1 (period 2n - 2); 0 when n < 2.
int reflect_index(int k, int n);
