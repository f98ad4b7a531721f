// Whether an inverse DWT in the present boundary treatment can be trusted:
// the boundary guard plans the transform of that length and depth (the
// treatment at every octave its float round trip allows, the periodic one at
// the octaves that need it, as the forward transform of the same shape got).
#include <cmath>

#include "modules/wavelet_module.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"

bool CTovCModulWavelet::SynthesisIsExact(long n, short levels) {
  WaveletLock lock;
  const short mode = get_boundary_treatment();
  const wavelet_record* w = get_wavelet();
  if (!w || mode == kBoundaryPeriodic || n < 2 || n > 0x7fffffffL) return true;
  const boundary_plan plan = plan_boundary_transform(static_cast<int>(n), levels);
  if (std::isfinite(plan.error)) return true;
  Error(wxString::Format("The %s boundary treatment of %s cannot invert %d octaves of %ld samples. Use the periodic "
                         "treatment.\n",
                         mode == kBoundaryMirror ? "mirror" : "zero", w->name, static_cast<int>(levels), n));
  return false;
}
