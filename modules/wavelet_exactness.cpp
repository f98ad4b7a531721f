// Whether an inverse DWT in the present boundary treatment can be trusted:
// a round trip of a fixed test signal over the same length and depth.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "modules/wavelet_module.h"
#include "numlib/sp/dwt.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"

namespace {

// Round-trip error allowed per unit of signal scale, times the wavelet's
// rounding gain per octave (1 for orthogonal wavelets).
constexpr double kRoundTripTolerance = 2e-6;

struct Verdict {
  uint64_t serial;
  short mode;
  long n;
  short levels;
  double error;  // of a signal of scale 1
};

// Verdicts measured so far (guarded by the wavelet lock).
std::vector<Verdict>& Verdicts() {
  static std::vector<Verdict> v;
  return v;
}

// Max |idwt(dwt(t)) - t| / max |t| of a test signal t: pseudo-random
// values on a rising line, since measured data seldom end at 0 and a treatment
// that extends the edges by zeros amplifies rounding most where they do not.
double RoundTripError(long n, short levels) {
  std::vector<float> t(static_cast<size_t>(n));
  uint32_t state = 12345;
  double scale = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const double noise = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    t[i] = static_cast<float>(0.5 * noise + static_cast<double>(i) / static_cast<double>(n));
    scale = std::max(scale, std::fabs(static_cast<double>(t[i])));
  }
  std::vector<float> c = t;
  dwt(c.data(), static_cast<uint32_t>(n), levels);
  idwt(c.data(), static_cast<int>(n), levels);
  double err = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const double d = std::fabs(static_cast<double>(c[i]) - t[i]);
    err = std::isfinite(d) ? std::max(err, d) : INFINITY;
  }
  return err / scale;
}

double MeasuredError(const wavelet_record& w, short mode, long n, short levels) {
  for (const Verdict& v : Verdicts())
    if (v.serial == w.serial && v.mode == mode && v.n == n && v.levels == levels) return v.error;
  const double err = RoundTripError(n, levels);
  if (Verdicts().size() >= 256) Verdicts().clear();
  Verdicts().push_back({w.serial, mode, n, levels, err});
  return err;
}

}  // namespace

bool CTovCModulWavelet::SynthesisIsExact(long n, short levels) {
  WaveletLock lock;
  const short mode = get_boundary_treatment();
  const wavelet_record* w = get_wavelet();
  if (!w || mode == kBoundaryPeriodic) return true;
  const double gain = wavelet_gain(*w);
  auto exact = [&](short l) { return MeasuredError(*w, mode, n, l) <= kRoundTripTolerance * std::pow(gain, l); };
  if (exact(levels)) return true;
  short usable = static_cast<short>(levels - 1);
  while (usable >= 1 && !exact(usable)) --usable;
  const char* name = mode == kBoundaryMirror ? "mirror" : "zero";
  wxString text = wxString::Format(
      "The %s boundary treatment of %s does not invert over %d octaves in single precision (round-trip error "
      "%.2g of the signal's scale).\n",
      name, w->name, static_cast<int>(levels), MeasuredError(*w, mode, n, levels));
  if (usable >= 1)
    text += wxString::Format("Use at most %d octaves, or the periodic treatment.\n", static_cast<int>(usable));
  else
    text += "Use the periodic treatment.\n";
  Error(text);
  return false;
}
