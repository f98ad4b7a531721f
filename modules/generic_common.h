// What every method of the generic module shares.
//
// - A method works on channel 1 of its inputs; a multi-channel (or complex)
//   input reaches it one channel at a time where the record's input mask asks
//   for the per-channel run.
// - Its output starts as a copy of input 0's header (CTovCModul::SetData); the
//   method changes only what it names. A title "T" in mode 2 reads T(<old title>).
// - Undefined samples (kUndefined) stay undefined: a method never turns a gap
//   into a number, and sums are taken over the defined samples. Which methods
//   see gaps at all is settled before they run (catalog/gap_policy.h): fits,
//   filters and the like are refused an input with gaps there.
// - A failure writes its text through CTovCModul::Error, makes no output and
//   returns -120; scratch arrays come from CTovCModul::NewBuffer, which reports
//   a failed allocation itself.
// - The numerical routines count samples in int: a longer channel is refused
//   with a clear text (SizeFitsLibrary), never truncated.
#pragma once

#include <algorithm>

#include "catalog/module.h"

namespace generic {

// The longest channel the numerical routines take (module buffers carry two
// elements more than asked).
inline constexpr long kLibraryLimit = 2147483645L;

inline bool IsUndefined(float x) { return x == kUndefined; }

// Parameter i read as a double and narrowed to single precision.
float ParamFloat(CTovCModul& m, short i);

// True when n samples fit the numerical routines; else writes
// "Signal too long for this function (%ld samples)." and answers false.
bool SizeFitsLibrary(CTovCModul& m, long n);

// True when none of x[0 .. n-1] is a gap; else writes
// "<function>: the signal has undefined samples." (the running function's
// name, else `name`) and answers false. For the routines whose every output
// sample depends on all input samples.
bool AllDefined(CTovCModul& m, const float* x, long n, const char* name);

// The samples of channel 1 of input i and their count; false (with no text)
// when the slot is empty or holds no sample.
bool InputSamples(const CTovCModul& m, short i, const float** data, long* n);

// Hands data (n samples, from NewBuffer) to the next output and titles it
// `title` in mode 2. Returns 1.
short TitledOutput(CTovCModul& m, float* data, long n, const char* title);

// Runs `routine(samples, count)` (an int status) on the defined samples of
// x[0 .. n-1] only, moved together in a scratch array and put back in their
// places after it, so gaps keep their positions; without gaps on x itself.
// The routine's status, or -1 when the scratch array cannot be had.
template <class Routine>
int ForDefinedSamples(CTovCModul& m, float* x, long n, Routine routine) {
  const long defined = static_cast<long>(std::count_if(x, x + n, [](float v) { return !IsUndefined(v); }));
  if (defined == n) return routine(x, n);
  float* packed = m.NewBuffer(defined);
  if (!packed) return -1;
  std::copy_if(x, x + n, packed, [](float v) { return !IsUndefined(v); });
  const int status = routine(packed, defined);
  for (long i = 0, k = 0; i < n; ++i)
    if (!IsUndefined(x[i])) x[i] = packed[k++];
  return status;
}

}  // namespace generic
