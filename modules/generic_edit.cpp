// Signal editing of the generic module: clipping, the peak region, the data
// window, mirroring, appending, removing the mean and the linear trend,
// wrapping and unwrapping.
#include <algorithm>
#include <cmath>

#include "modules/generic_common.h"
#include "modules/generic_module.h"
#include "numlib/sp/data_window.h"
#include "numlib/sp/spectra.h"

using generic::IsUndefined;

HALVARIND_GENERIC_METHODS(
    Edit, {1008, [](CTovCModulGeneric& m) { return m.Clip(generic::ParamFloat(m, 0), generic::ParamFloat(m, 1)); }},
    {1022,
     [](CTovCModulGeneric& m) {
       return m.CutPeak(generic::ParamFloat(m, 0), m.GetParamShort(1), generic::ParamFloat(m, 2));
     }},
    {1015, [](CTovCModulGeneric& m) { return m.ApplyWindow(); }},
    {1009, [](CTovCModulGeneric& m) { return m.Mirror(); }}, {1010, [](CTovCModulGeneric& m) { return m.Append(); }},
    {1002, [](CTovCModulGeneric& m) { return m.RemoveDC(); }},
    {1003, [](CTovCModulGeneric& m) { return m.RemoveTrend(); }},
    {1013, [](CTovCModulGeneric& m) { return m.WrapUnwrap(m.GetParamDouble(0), m.GetParamDouble(1), 0); }},
    {1014, [](CTovCModulGeneric& m) { return m.WrapUnwrap(m.GetParamDouble(0), m.GetParamDouble(1), 1); }})

namespace {

// A copy of channel 1 of input 0 in a module buffer; null (with no text for
// an empty input) on failure.
float* CopyOfInput(CTovCModulGeneric& m, long* n) {
  const float* x = nullptr;
  if (!generic::InputSamples(m, 0, &x, n)) return nullptr;
  float* out = m.NewBuffer(*n);
  if (out) std::copy(x, x + *n, out);
  return out;
}

}  // namespace

short CTovCModulGeneric::Clip(float lower, float upper) {
  const float* x = nullptr;
  long n = 0;
  if (!generic::InputSamples(*this, 0, &x, &n)) return kRunFailed;
  float lo = std::min(lower, upper), hi = std::max(lower, upper);
  lo = std::max(lo, static_cast<float>(Inputs[0].MinY));
  hi = std::min(hi, static_cast<float>(Inputs[0].MaxY));
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  // A gap is no value above the upper bound: it stays a gap.
  for (long i = 0; i < n; ++i) out[i] = IsUndefined(x[i]) ? x[i] : x[i] > hi ? hi : x[i] < lo ? lo : x[i];
  return generic::TitledOutput(*this, out, n, "Clip");
}

short CTovCModulGeneric::CutPeak(float centre, short mode, float threshold) {
  const float* x = nullptr;
  long n = 0;
  if (!generic::InputSamples(*this, 0, &x, &n)) return kRunFailed;
  const double shift = Inputs[0].Shift, scale = Inputs[0].Scale;
  const double start = (std::max<double>(centre, shift) - shift) / scale + 0.5;
  if (!(start < static_cast<double>(n))) {  // also a step of 0 or a non-finite centre
    Error("Parameter exceeds signal size!");
    return kRunFailed;
  }
  // A gap is never climbed onto: it counts as no larger than its neighbour.
  auto larger = [x](long a, long b) { return !IsUndefined(x[a]) && x[a] > x[b]; };
  long p = static_cast<long>(start);
  // A centre on a gap starts the climb at the next defined sample.
  while (p < n && IsUndefined(x[p])) ++p;
  if (p == n) {
    Error("Parameter exceeds signal size!");
    return kRunFailed;
  }
  while (p + 1 < n && larger(p + 1, p)) ++p;
  if (p > 0 && larger(p - 1, p))
    while (p > 0 && larger(p - 1, p)) --p;
  const float peak = x[p];
  const double level = mode == 1 ? threshold : threshold / 100.0 * peak;
  if (peak < level) {
    Error("Threshold mustn't be greater than maximum!");
    return kRunFailed;
  }
  // The region ends at the first sample at or below the level on each side,
  // or at the signal's end when there is none.
  long r = p, l = p;
  while (r < n && !(x[r] <= level)) ++r;
  while (l >= 0 && !(x[l] <= level)) --l;
  const long count = r - l - 1;
  if (count < 1) return kRunFailed;
  float* out = NewBuffer(count);
  if (!out) return kRunFailed;
  std::copy(x + l + 1, x + r, out);
  SetData(out, count);
  SetShift(static_cast<float>(static_cast<double>(l + 1) * scale + shift));
  SetTitle("CutPeak", 2);
  return 1;
}

short CTovCModulGeneric::ApplyWindow() {
  long n = 0;
  float* out = CopyOfInput(*this, &n);
  if (!out || !generic::SizeFitsLibrary(*this, n)) return kRunFailed;
  apply_window(out, static_cast<int>(n), FuncOptions.WindowType, 6.0, 0);
  const float* x = Inputs[0].Data;
  for (long i = 0; i < n; ++i)
    if (IsUndefined(x[i])) out[i] = x[i];
  return generic::TitledOutput(*this, out, n, "Window");
}

short CTovCModulGeneric::Mirror() {
  const float* x = nullptr;
  long n = 0;
  if (!generic::InputSamples(*this, 0, &x, &n)) return kRunFailed;
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  std::reverse_copy(x, x + n, out);
  return generic::TitledOutput(*this, out, n, "Mirror");
}

short CTovCModulGeneric::Append() {
  const float *a = nullptr, *b = nullptr;
  long na = 0, nb = 0;
  if (!generic::InputSamples(*this, 0, &a, &na) || !generic::InputSamples(*this, 1, &b, &nb)) return kRunFailed;
  if (Inputs[0].Scale != Inputs[1].Scale) {
    Error("Can't append signals with different scales!");
    return kRunFailed;
  }
  if (!generic::SizeFitsLibrary(*this, na + nb)) return kRunFailed;
  float* out = NewBuffer(na + nb);
  if (!out) return kRunFailed;
  std::copy(b, b + nb, std::copy(a, a + na, out));
  SetData(out, na + nb);
  SetTitle(",", 1);
  SetTitle(Inputs[1].GetTitle(), 1);
  SetTitle("Append", 2);
  return 1;
}

short CTovCModulGeneric::RemoveDC() {
  long n = 0;
  float* out = CopyOfInput(*this, &n);
  if (!out) return kRunFailed;
  long double sum = 0;
  long defined = 0;
  for (long i = 0; i < n; ++i)
    if (!IsUndefined(out[i])) {
      sum += out[i];
      ++defined;
    }
  if (defined > 0) {
    const long double mean = sum / defined;
    for (long i = 0; i < n; ++i)
      if (!IsUndefined(out[i])) out[i] = static_cast<float>(out[i] - mean);
  }
  return generic::TitledOutput(*this, out, n, "RemoveDC");
}

short CTovCModulGeneric::RemoveTrend() {
  long n = 0;
  float* out = CopyOfInput(*this, &n);
  if (!out) return kRunFailed;
  // The least-squares line over x = origin + i step, fitted on the defined
  // samples in the centred index: y = a' + b' (i - mean index) is the same line
  // as a + b x, without the cancellation of the raw sums for a large origin.
  long double si = 0, sy = 0;
  long defined = 0;
  for (long i = 0; i < n; ++i)
    if (!IsUndefined(out[i])) {
      si += i;
      sy += out[i];
      ++defined;
    }
  if (defined > 1 && Inputs[0].Scale != 0) {
    const long double ci = si / defined, cy = sy / defined;
    long double sii = 0, siy = 0;
    for (long i = 0; i < n; ++i)
      if (!IsUndefined(out[i])) {
        sii += (i - ci) * (i - ci);
        siy += (i - ci) * (out[i] - cy);
      }
    const long double slope = sii > 0 ? siy / sii : 0;
    for (long i = 0; i < n; ++i)
      if (!IsUndefined(out[i])) out[i] = static_cast<float>(out[i] - cy - slope * (i - ci));
  }
  return generic::TitledOutput(*this, out, n, "LinCompens");
}

short CTovCModulGeneric::WrapUnwrap(double lower, double upper, short mode) {
  long n = 0;
  float* out = CopyOfInput(*this, &n);
  if (!out) return kRunFailed;
  // Wrapping folds each value, unwrapping follows neighbours: both run on the
  // defined samples only, so a gap neither moves nor breaks the phase.
  auto run = [&](float* x, long count) {
    if (!generic::SizeFitsLibrary(*this, count)) return -1;
    const int c = static_cast<int>(count);
    return mode == 0 ? wrap_phase(x, c, lower, upper) : unwrap_phase(x, c, lower, upper);
  };
  if (generic::ForDefinedSamples(*this, out, n, run) < 0) return kRunFailed;
  return generic::TitledOutput(*this, out, n, mode == 0 ? "Wrap" : "Unwrap");
}
