// Sampling and event series of the generic module: sub-sampling, resampling,
// equidistant sampling of x/y pairs, envelopes, surrogates and the
// conversions between sampled signals and inter-beat-interval series.
#include <wx/string.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "modules/generic_common.h"
#include "modules/generic_module.h"
#include "numlib/sp/correlation.h"
#include "numlib/sp/freq_filter.h"
#include "numlib/sp/peaks.h"
#include "numlib/sp/resample.h"

HALVARIND_GENERIC_METHODS(
    Sampling, {1006, [](CTovCModulGeneric& m) { return m.SubSample(m.GetParamLong(0), m.GetParamLong(1)); }},
    {1011, [](CTovCModulGeneric& m) { return m.Resample(m.GetParamLong(0), m.GetParamLong(1), m.GetParamDouble(2)); }},
    {1104, [](CTovCModulGeneric& m) { return m.InterpolSamp(m.GetParamLong(0)); }},
    {1012, [](CTovCModulGeneric& m) { return m.Envelope(m.GetParamLong(0), m.GetParamLong(1), m.GetParamDouble(2)); }},
    {1306, [](CTovCModulGeneric& m) { return m.Surrogate(m.GetParamLong(0)); }},
    {1111, [](CTovCModulGeneric& m) { return m.IBI2Signal(generic::ParamFloat(m, 0)); }},
    {1112, [](CTovCModulGeneric& m) {
       // The window is read as a float, while the threshold stays a double, matching the parameter
       // types of Signal2IBI.
       const float window = generic::ParamFloat(m, 0);
       const long peaks = m.GetParamLong(1), crossing = m.GetParamLong(2);
       return m.Signal2IBI(window, peaks, crossing, m.GetParamDouble(3));
     }})

namespace {

// The longest event signal IBI2Signal makes (1 GB of samples).
constexpr double kMaxEventSamples = 268435456.0;

// Channel 1 of input 0 when it is not empty, fits the numerical routines and
// (with `name`) holds no gap.
bool LibraryInput(CTovCModulGeneric& m, const float** x, long* n, const char* name = nullptr) {
  // The order matters: InputSamples fills x and n, which the later checks read. Callers narrow n
  // to int only after this has succeeded.
  return generic::InputSamples(m, 0, x, n) && generic::SizeFitsLibrary(m, *n) &&
         (!name || generic::AllDefined(m, *x, *n, name));
}

// A module copy of an array the numerical routines allocated; the array is freed.
float* TakeLibraryArray(CTovCModulGeneric& m, float* array, long n) {
  // Ownership of the array ends here: it is freed even when NewBuffer fails, so callers must not
  // use or free it afterwards.
  float* out = m.NewBuffer(n);
  if (out) std::copy(array, array + n, out);
  std::free(array);
  return out;
}

}  // namespace

// There are two ways to shorten the signal: with averaging the work goes to Resample, otherwise
// every step-th sample is picked unchanged. The picking path does not check for gaps, so an
// undefined sample is copied as it is.
short CTovCModulGeneric::SubSample(long factor, long averaging) {
  const float* x = nullptr;
  long size = 0;
  if (!generic::InputSamples(*this, 0, &x, &size)) return kRunFailed;
  // Method 0 and target 0 ask Resample for a sinc result of a given size: 1000 samples with factor
  // 4 become 250. Raising the factor to at least 1 prevents a division by zero.
  if (averaging != 0) return Resample(0, 0, static_cast<double>(size / std::max(factor, 1L)));
  // The step is held between 1 and half the size, so two or more input samples always leave at
  // least two: size 10 with factor 8 gives step 5 and n = 2. The error below is therefore left for
  // a single sample. A remainder is dropped: size 10 with step 3 keeps samples 0, 3 and 6.
  const long step = std::max(1L, std::min(factor, size / 2));
  const long n = size / step;
  if (n <= 1) {
    Error("New signal size too small");
    return kRunFailed;
  }
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  for (long i = 0; i < n; ++i) out[i] = x[i * step];
  SetData(out, n);
  SetScale(static_cast<float>(static_cast<double>(step) * Inputs[0].Scale));
  SetTitle("Subsample", 2);
  return 1;
}

// The target says how to read value: 0 a new size, 1 a new step, 2 a factor on the size. All three
// are turned into a sample count first, and the rest of the method works from that count.
short CTovCModulGeneric::Resample(long method, long target, double value) {
  const float* x = nullptr;
  long size = 0;
  if (method < 0 || method > 2 || !LibraryInput(*this, &x, &size, "Resample")) return kRunFailed;
  const double scale = Inputs[0].Scale;
  double wanted = 0;
  switch (target) {
    case 0:
      wanted = std::trunc(value);
      break;
    case 1:
      // The 1 added counts the first sample as well as the steps after it: 11 samples at step 1
      // with a wanted step of 2 give 5 + 1 = 6.
      wanted = std::trunc(static_cast<double>(size - 1) * scale / value) + 1;
      break;
    case 2:
      wanted = std::trunc(value * static_cast<double>(size));
      break;
    default:
      return kRunFailed;
  }
  // The negated comparison also refuses NaN, and it has to come before the conversion to long. A
  // wanted step of 0 is caught here too, since the division then gives infinity or NaN.
  if (!(wanted <= static_cast<double>(generic::kLibraryLimit))) {
    Error(wxString::Format("Resample : the new size is too large (%g samples).", wanted));
    return kRunFailed;
  }
  const long n = std::max(2L, static_cast<long>(wanted));
  // The step is derived from the final count so that n steps span what size steps did: 1000
  // samples at 0.01 resampled to 400 get 0.025. With target 1 the stored step can thus differ from
  // the one asked for.
  const double newScale = static_cast<double>(size) * scale / static_cast<double>(n);
  const int in = static_cast<int>(size), m = static_cast<int>(n);

  // Shrinking first removes what the new step cannot carry.
  const float* work = x;
  // Going from 1000 to 400 samples passes 200 as the limit, the highest number of cycles over the
  // record that 400 samples can represent. The result goes to its own buffer of the old size, so
  // the input stays untouched and the branches below can treat both cases alike.
  if (n < size) {
    float* filtered = NewBuffer(size);
    if (!filtered || fft_filter(x, in, 0, static_cast<int>(static_cast<double>(n) * 0.5), 0, filtered) < 0)
      return kRunFailed;
    work = filtered;
  }
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  int status = 0;
  // The sinc branch resamples the signal without its mean and adds the mean back to each output
  // sample. The status is tested only after the branches, so the output of a failed call is
  // shifted too and then dropped.
  if (method == 0) {
    double mean = 0;
    const float* centred = CopyWithoutMean(work, size, &mean);
    if (!centred) return kRunFailed;
    status = sinc_resample(centred, in, out, m);
    for (long i = 0; i < n; ++i) out[i] = static_cast<float>(out[i] + mean);
  } else if (method == 1) {
    status = spline_resample(work, in, out, m);
  } else {
    // The ratio scale / newScale equals n / size, for example 0.4 when 1000 samples become 400.
    status = lagrange_resample(work, in, 0.0, out, m, scale / newScale, FuncOptions.InterpolationOrder);
  }
  if (status < 0) return kRunFailed;
  SetData(out, n);
  SetScale(static_cast<float>(newScale));
  SetTitle("Resample", 2);
  return 1;
}

// The x/y pairs come either from the two channels of one input or from two separate signals. Both
// routes end in the same x, y and n, and everything after them is shared.
short CTovCModulGeneric::InterpolSamp(long newSize) {
  const char* const kName = "Create_Sampling";
  const float *x = nullptr, *y = nullptr;
  long n = 0;
  if (InputCount == 1) {
    const CTovModInput& in = Inputs[0];
    if (in.Dim != 2) {
      Error("Create_Sampling : Only two-channel input allowed.");
      return kRunFailed;
    }
    if (in.Type != kSigChannel && in.Type != kSigPlot && in.Type != kSigComplex) {
      Error("Create_Sampling: Only complex, 2-channel or 2-dim-plot signal allowed as input.");
      return kRunFailed;
    }
    x = in.ChannelData[0];
    y = in.ChannelData[1];
    // The shortest of the three lengths counts, so neither channel is read past its end.
    n = std::min({in.Size, in.ChannelSize[0], in.ChannelSize[1]});
  } else if (InputCount == 2) {
    if (Inputs[0].Type != kSigSignal || Inputs[1].Type != kSigSignal) {
      Error("Create_Sampling : Only normal (one-dimensional/single-channel) signals allowed as input.");
      return kRunFailed;
    }
    x = Inputs[0].Data;
    y = Inputs[1].Data;
    n = std::min(Inputs[0].Size, Inputs[1].Size);
  } else {
    Error("Create_Sampling needs ONE 2-channel, complex, or plot signal or TWO normal signals.");
    return kRunFailed;
  }
  // The null tests must stay first, since the gap checks are given these pointers.
  if (!x || !y || !generic::SizeFitsLibrary(*this, n) || !generic::SizeFitsLibrary(*this, newSize) ||
      !generic::AllDefined(*this, x, n, kName) || !generic::AllDefined(*this, y, n, kName))
    return kRunFailed;
  float* out = NewBuffer(std::max(newSize, 0L));
  if (!out) return kRunFailed;
  float origin = 0.0f, step = 1.0f;
  // The routine returns the origin and step of the new equidistant axis, which replace those of
  // the input. The type is set as well, because the input may have been a plot or a complex
  // signal.
  if (create_sampling(x, y, static_cast<int>(n), out, static_cast<int>(newSize), &origin, &step) < 0) return kRunFailed;
  SetData(out, newSize);
  SetType(kSigSignal);
  SetShift(origin);
  SetScale(step);
  SetTitle("Sampledata from x/y-signal", 2);
  return 1;
}

short CTovCModulGeneric::Envelope(long type, long interpolation, double threshold) {
  const float* x = nullptr;
  long n = 0;
  if (!LibraryInput(*this, &x, &n, "Envelope")) return kRunFailed;
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  // Any type other than 0 counts as 1, and any interpolation other than 0 is passed as 3.
  if (envelope(x, static_cast<int>(n), type == 0 ? 0 : 1, threshold, interpolation == 0 ? 0 : 3, out) < 0)
    return kRunFailed;
  return generic::TitledOutput(*this, out, n, "Envelope");
}

short CTovCModulGeneric::Surrogate(long method) {
  static const char* const kTitles[] = {"RandomPhase", "PhaseShuffle", "DataShuffle"};
  const float* x = nullptr;
  long n = 0;
  if (!LibraryInput(*this, &x, &n, "Surrogate")) return kRunFailed;
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  // Clamping before the narrowing keeps a wrong method wrong: 65536 cut to a short would become 0,
  // a valid method, but here it becomes 3. The title lookup below has its own range test for the
  // same reason.
  if (surrogate(x, static_cast<int>(n), static_cast<short>(std::clamp(method, -1L, 3L)), out, FuncOptions.FftType) < 0)
    return kRunFailed;
  SetData(out, n);
  if (method >= 0 && method <= 2) SetTitle(kTitles[method], 2);
  return 1;
}

short CTovCModulGeneric::IBI2Signal(float step) {
  const float* x = nullptr;
  long n = 0;
  if (!LibraryInput(*this, &x, &n)) return kRunFailed;
  // The length the series asks for, refused before anything is allocated
  // when it is out of all proportion (the library checks the intervals).
  if (step > 0) {
    // The first value is left out of the sum. Intervals 800, 810 and 790 with step 10 give 1600 /
    // 10 + 1 = 161 samples.
    double sum = 0;
    for (long i = 1; i < n; ++i) sum += x[i];
    const double samples = std::ceil(std::fabs(sum) / step) + 1;
    if (samples > kMaxEventSamples) {
      Error(
          wxString::Format("IBItoSignal : the signal would have %.0f samples (at most %.0f), please use another scale",
                           samples, kMaxEventSamples));
      return kRunFailed;
    }
  }
  float* events = nullptr;
  int count = 0;
  float origin = 0;
  // The pointer starts as null, so freeing it after a failure is valid even if the library
  // allocated nothing. On success TakeLibraryArray frees it instead.
  if (ibi_to_signal(x, static_cast<int>(n), step, &events, &count, &origin) < 0) {
    std::free(events);
    Error("Error in function IBItoSignal, please use another scale");
    return kRunFailed;
  }
  float* out = TakeLibraryArray(*this, events, count);
  if (!out) return kRunFailed;
  SetData(out, count);
  SetType(kSigSignal);
  SetScale(step);
  SetShift(origin);
  SetTitle("Signal from IBI Data", 2);
  return 1;
}

short CTovCModulGeneric::Signal2IBI(float window, long peaks, long crossing, double threshold) {
  const float* x = nullptr;
  long n = 0;
  if (!LibraryInput(*this, &x, &n, "Signal2IBI")) return kRunFailed;
  const float scale = Inputs[0].Scale;
  // The window is converted from x units to whole samples, rounded down: 0.3 at a scale of 0.125
  // gives 2. A scale that is not positive gives 0.
  const double samples = scale > 0 ? std::trunc(static_cast<double>(window) / scale) : 0;
  // NaN is replaced first because clamp would return it unchanged, and converting it to int is
  // undefined. The upper bound is the largest int.
  const int w = static_cast<int>(std::clamp(std::isnan(samples) ? 0.0 : samples, 0.0, 2147483647.0));
  int count = 0;
  float* ibi = signal_to_ibi(x, static_cast<int>(n), scale, Inputs[0].Shift, w, peaks == 0 ? 0 : 1,
                             crossing == 0 ? 0 : 1, threshold, &count);
  // Null is the routine's failure signal; otherwise the array belongs to this method until
  // TakeLibraryArray copies and frees it.
  if (!ibi) return kRunFailed;
  float* out = TakeLibraryArray(*this, ibi, count);
  if (!out) return kRunFailed;
  SetData(out, count);
  SetType(kSigIbi);
  SetShift(0.0f);
  SetTitle("IBI Data", 2);
  return 1;
}
