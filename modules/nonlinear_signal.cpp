// Peak-to-peak intervals, the median filter and the Delta test.
#include <algorithm>
#include <array>
#include <cmath>

#include "modules/nonlinear_module.h"
#include "modules/nonlinear_texts.h"
#include "numlib/models/delta_test.h"
#include "numlib/sp/median.h"
#include "numlib/sp/peaks.h"

// Turns a signal into peak intervals or a median-filtered copy, and rates how strongly several
// signals depend on each other. Each method passes raw sample pointers to a library routine and
// then labels the result. The routines never write into the inputs: peak detection works on a
// copy, the other two fill separate buffers. Peak detection and the Delta test refuse gaps, while
// the median filter passes them on to its routine.
short CTovCModulNonLinear::PeakToPeakIntervals(float window, short peakType, short crossing, double threshold,
                                               short xAxis) {
  if (!GapFree(1)) return kRunFailed;
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  // The window in samples, truncated; no window is longer than the signal.
  const double samples = in.Scale > 0 ? static_cast<double>(window) / in.Scale : 0.0;
  // A window of 1.1 at a scale of 0.25 is 4.4 samples, so 4. Clamping before the cast matters,
  // since converting a double outside the int range is undefined; a scale of 0 or less gives 0.
  const int mindist = static_cast<int>(std::clamp(std::trunc(samples), 0.0, static_cast<double>(n)));
  // A threshold outside the signal's range moves to the nearer limit.
  threshold = std::clamp(threshold, in.MinY, in.MaxY);
  float* copy = nullptr;
  if (CopyInputData(0, &copy) <= 0) return kRunFailed;
  // The intervals overwrite the copied samples.
  const int count =
      peak_intervals(copy, static_cast<int>(n), in.Scale, mindist, peakType, crossing, threshold, xAxis);
  if (count <= 1) {
    Error(nonlinear_text::kSizeTooSmall);
    return kRunFailed;
  }
  // Intervals are distances along x, so their unit is the x unit of the input.
  const wxString unitY = in.GetUnitX();
  // With 1 the output has one sample per interval against the beat number; otherwise it keeps all
  // n samples.
  if (xAxis == 1) {
    Output(copy, count, "Beat2Beat");
    SetScale(1);
    SetUnitX("beat");
  } else {
    Output(copy, n, "Peak2Peak");
  }
  SetUnitY(unitY);
  return 1;
}

short CTovCModulNonLinear::MedianFilt(long halfWindow) {
  const CTovModInput& in = Inputs[0];
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  if (medianfilter(in.Data, static_cast<int>(in.Size), ClampToInt32(halfWindow), out) < 0) return kRunFailed;
  Output(out, in.Size, "Median");
  return 1;
}

// results[0] is the noise estimate, and results[1] to results[k - 1] belong to the signals
// compared with input 0, so k inputs give k - 1 output samples.
short CTovCModulNonLinear::DeltaTest(long algorithm) {
  const short k = InputCount;
  if (k < 2) {
    Error(nonlinear_text::kDeltaInputs);
    return kRunFailed;
  }
  if (!GapFree(k)) return kRunFailed;
  std::array<const float*, kModuleInputs> signals{};
  long size = Inputs[0].Size;
  for (short i = 0; i < k; ++i) {
    signals[static_cast<size_t>(i)] = Inputs[static_cast<size_t>(i)].Data;
    // Inputs of 1000, 800 and 900 samples are compared over the first 800.
    size = std::min(size, Inputs[static_cast<size_t>(i)].Size);
  }
  std::array<float, kModuleInputs> results{};
  std::array<int32_t, kModuleInputs> order{};
  const int32_t n = static_cast<int32_t>(size);
  // Stays -1 for an unknown algorithm, which then fails below after its error text.
  int status = -1;
  switch (algorithm) {
    case 0: status = delta_test_standard(signals.data(), k, n, results.data()); break;
    case 1: status = delta_test_greedy(10, signals.data(), k, n, results.data(), order.data()); break;
    case 2: status = delta_test_threshold(10, signals.data(), k, n, results.data(), order.data()); break;
    default: Error(nonlinear_text::kCheckParameters); break;
  }
  if (status != 0) return kRunFailed;
  float* out = NewBuffer(k - 1);
  if (!out) return kRunFailed;

  Warning(nonlinear_text::kDeltaHeading);
  double total = 0;
  for (short i = 1; i < k; ++i) {
    // The standard test keeps the input order, so i = 1 is signal 2; the other two report the
    // signal through order.
    const long number = algorithm == 0 ? i + 1 : order[static_cast<size_t>(i)];
    Warning(wxString::Format(nonlinear_text::kDeltaSignal, number, static_cast<double>(results[i])));
    // The noise estimate is left out of the total and reported on its own line.
    total += results[i];
    out[i - 1] = results[i];
  }
  Warning(wxString::Format(nonlinear_text::kDeltaTotal, total));
  Warning(wxString::Format(nonlinear_text::kDeltaNoise, static_cast<double>(results[0])));

  Output(out, k - 1, "DeltaTest");
  SetScale(1);
  SetShift(1);
  SetUnitX("channel");
  SetUnitY("Depend.Index");
  return 1;
}
