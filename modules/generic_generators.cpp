// Signal generators of the generic module: a constant signal and five kinds
// of noise. Every generator makes one output of n samples from x origin 0
// with empty units; the noise draws come from the program's one random
// generator (numlib/sp/noise.h), so a run of the program repeats its noise.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "modules/generic_module.h"
#include "numlib/sp/noise.h"

namespace {

// The size parameter of every generator: at most 2^20 samples.
constexpr long kMaxGenerated = 1048576;

// A parameter must be a finite number to describe a distribution.
bool finite_parameters(CTovCModulGeneric& m, const char* function,
                       std::initializer_list<std::pair<const char*, double>> values) {
  // The loop stops at the first value that is not finite, so a call shows one message even when
  // both parameters are bad.
  for (const auto& [name, value] : values)
    if (!std::isfinite(value)) {
      m.Error(wxString::Format("%s: %s must be a finite number!", function, name));
      return false;
    }
  return true;
}

}  // namespace

// The noise methods start with this call too: it checks n, creates the output and sets its axes,
// and they then replace the samples and the title. It returns 1 on success, which is what they
// compare with.
short CTovCModulGeneric::ConstSignal(long n, float step, float value) {
  // Both ends are allowed: 1048576 passes, 0 and 1048577 do not. The noise methods rely on this
  // check when they narrow n to int.
  if (n < 1 || n > kMaxGenerated) {
    Error(wxString::Format("Signal size must be between 1 and %ld samples!", kMaxGenerated));
    return kRunFailed;
  }
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  std::fill(out, out + n, value);
  SetData(out, n);
  SetScale(step);
  SetShift(0.0f);
  SetUnitX("");
  SetUnitY("");
  SetTitleText(wxString::Format("Constant(%4.4g)", value), 0);
  return 1;
}

short CTovCModulGeneric::GaussNoise(long n, double mean, double deviation) {
  // This must come before the sign test, because a NaN deviation compares false with < 0 and would
  // pass it.
  if (!finite_parameters(*this, "GaussNoise", {{"Mean value", mean}, {"Standard deviation", deviation}}))
    return kRunFailed;
  if (deviation < 0) {
    Error(wxString::Format("GaussNoise: Standard deviation must not be negative (%g)!", deviation));
    return kRunFailed;
  }
  if (ConstSignal(n, 1.0f, static_cast<float>(mean)) != 1) return kRunFailed;
  float* out = Outputs[static_cast<size_t>(CurrentOutput)].GetData();
  // gauss_random takes the variance, so a deviation of 2 is passed as 4, and the title shows the
  // root, 2. With variance 0 nothing is drawn: the output keeps the constant mean from ConstSignal
  // and the shared random sequence does not advance.
  const double variance = deviation * deviation;
  if (variance > 0)
    for (long i = 0; i < n; ++i) out[i] = static_cast<float>(gauss_random(mean, variance));
  SetTitleText(wxString::Format("GaussNoise(%g,%g)", mean, std::sqrt(variance)), 0);
  return 1;
}

short CTovCModulGeneric::UniformNoise(long n, double lower, double upper) {
  if (!finite_parameters(*this, "UniformNoise", {{"Lower bound", lower}, {"Upper bound", upper}}))
    return kRunFailed;
  // Equal bounds are accepted; only a reversed pair is refused.
  if (lower > upper) {
    Error(wxString::Format("UniformNoise: Lower bound (%g) must not be greater than Upper bound (%g)!", lower, upper));
    return kRunFailed;
  }
  if (ConstSignal(n, 1.0f, 0.0f) != 1) return kRunFailed;
  // The noise is written over the zeros of the current output, so the pointer is fetched after
  // ConstSignal has set that output.
  uniform_noise(lower, upper, Outputs[static_cast<size_t>(CurrentOutput)].GetData(), static_cast<int>(n));
  SetTitleText(wxString::Format("UniformNoise(%g,%g)", lower, upper), 0);
  return 1;
}

short CTovCModulGeneric::PoissonNoise(long n, double expectation) {
  if (ConstSignal(n, 1.0f, 0.0f) != 1) return kRunFailed;
  poisson_noise(expectation, Outputs[static_cast<size_t>(CurrentOutput)].GetData(), static_cast<int>(n));
  SetTitleText(wxString::Format("PoissonNoise(%g)", expectation), 0);
  return 1;
}

short CTovCModulGeneric::FractalNoise(long n, double hurst) {
  if (ConstSignal(n, 1.0f, 0.0f) != 1) return kRunFailed;
  // m becomes the smallest power of two that is not below n: n = 1000 gives m = 1024 and levels =
  // 10, n = 1 gives m = 1 and levels = 0. ConstSignal has already limited n, so levels is at most
  // 20.
  long m = 1;
  int levels = 0;
  while (m < n) {
    m *= 2;
    ++levels;
  }
  // The routine gets a work buffer of m + 1 samples, 1025 for n = 1000, because its length goes by
  // levels and not by n. Only the first n samples reach the output.
  float* work = NewBuffer(m + 1);
  if (!work || fractal_noise(hurst, 1.0, levels, work) < 0) return kRunFailed;
  std::copy(work, work + n, Outputs[static_cast<size_t>(CurrentOutput)].GetData());
  SetTitleText(wxString::Format("FractalNoise(%g)", hurst), 0);
  return 1;
}

short CTovCModulGeneric::GreyNoise(long n, double correlationTime) {
  if (ConstSignal(n, 1.0f, 0.0f) != 1) return kRunFailed;
  // A negative status ends the run before the title is set; the output made by ConstSignal exists
  // by then.
  if (grey_noise(correlationTime, Outputs[static_cast<size_t>(CurrentOutput)].GetData(), static_cast<int>(n)) < 0)
    return kRunFailed;
  SetTitleText(wxString::Format("GreyNoise(%g)", correlationTime), 0);
  return 1;
}

HALVARIND_GENERIC_METHODS(
    Generators,
    {1300, [](CTovCModulGeneric& m) {
       // Parameters are read by position: length, step, value. The last two are read as double and
       // narrowed to float, the type ConstSignal stores.
       return m.ConstSignal(m.GetParamLong(0), static_cast<float>(m.GetParamDouble(1)),
                            static_cast<float>(m.GetParamDouble(2)));
     }},
    {1301, [](CTovCModulGeneric& m) { return m.GaussNoise(m.GetParamLong(0), m.GetParamDouble(1), m.GetParamDouble(2)); }},
    {1302, [](CTovCModulGeneric& m) { return m.UniformNoise(m.GetParamLong(0), m.GetParamDouble(1), m.GetParamDouble(2)); }},
    {1303, [](CTovCModulGeneric& m) { return m.PoissonNoise(m.GetParamLong(0), m.GetParamDouble(1)); }},
    {1304, [](CTovCModulGeneric& m) { return m.FractalNoise(m.GetParamLong(0), m.GetParamDouble(1)); }},
    {1305, [](CTovCModulGeneric& m) { return m.GreyNoise(m.GetParamLong(0), m.GetParamDouble(1)); }})
