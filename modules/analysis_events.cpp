// Event analyses (post-event time histogram, post-event scan, synchronicity
// histogram) and the momentary mean, frequency and power.
#include <algorithm>

#include "modules/analysis_module.h"
#include "numlib/models/momentary.h"
#include "numlib/sp/event_average.h"

namespace {

constexpr const char* kNotSynchronised =
    "Triggering signal and averaging signal\nmust be synchronized, i.e. start at the\nsame time.";
constexpr const char* kNoMemory = "Memory allocation failed.";

}  // namespace

// Shared start of PETH and PostEventScan. It reads two inputs without checking the count, so
// callers test InputCount first. Threshold and delay are corrected in place, and the caller must
// pass on the corrected values.
bool CTovCModulAnalyse::PrepareEventAnalysis(float window, double* threshold, double* delay, int* samples) {
  const CTovModInput& t = Inputs[0];
  const CTovModInput& y = Inputs[1];
  // The starts are compared exactly; even a tiny difference is refused with a message.
  if (t.Shift != y.Shift) {
    Error(kNotSynchronised);
    // The window is counted in the trigger's samples, and the cast drops the fraction: 0.6 at a
    // step of 0.25 gives 2.
    return false;
  }
  *samples = static_cast<int>(window / t.Scale);
  *threshold = std::clamp(*threshold, t.MinY, t.MaxY);
  // The delay may reach at most one full duration of the averaged signal either way: 1000 samples
  // at step 0.5 allow -500 to 500.
  const double span = static_cast<double>(y.Size) * y.Scale;
  *delay = std::clamp(*delay, -span, span);
  return true;
}

// Input 0 triggers, input 1 is averaged: the output lies on input 1's grid
// and carries its unit.
short CTovCModulAnalyse::PETH(float window, short peaks, short crossing, double threshold, double delay) {
  if (InputCount < 2) return kRunFailed;
  const CTovModInput& t = Inputs[0];
  const CTovModInput& y = Inputs[1];
  int win = 0;
  if (!PrepareEventAnalysis(window, &threshold, &delay, &win)) return kRunFailed;
  float* out = NewBuffer(y.Size);
  if (!out) {
    Error(kNoMemory);
    return kRunFailed;
  }
  const int count = peth(t.Data, static_cast<int>(t.Size), t.Scale, y.Data, static_cast<int>(y.Size), y.Scale, win,
                         peaks, crossing, threshold, delay, out);
  // Fewer than two points, or an error code below zero, make no output.
  if (count < 2) return kRunFailed;
  SetData(out, count);
  // The axis starts at the delay in whole samples, turned back into x units: -10 samples at step
  // 0.5 give -5.
  SetShift(static_cast<float>(event_delay_samples(delay, y.Scale) * y.Scale));
  SetScale(y.Scale);
  SetUnitY(y.GetUnitY());
  TitleOfTwo("PETH");
  return 1;
}

short CTovCModulAnalyse::PostEventScan(float window, short peaks, short crossing, double threshold, double delay,
                                       long timeRes, long scanRes) {
  if (InputCount < 2 || timeRes < 1 || scanRes < 1) return kRunFailed;
  const CTovModInput& t = Inputs[0];
  const CTovModInput& y = Inputs[1];
  int win = 0;
  if (!PrepareEventAnalysis(window, &threshold, &delay, &win)) return kRunFailed;
  // One row per scan step, each with timeRes values; both sizes were checked to be at least 1.
  float** rows = NewMatrix(timeRes, scanRes);
  if (!rows) return kRunFailed;
  // Cleared first, so cells the scan does not write read as zero.
  for (long r = 0; r < scanRes; ++r) std::fill(rows[r], rows[r] + timeRes, 0.0f);
  const int cols = post_event_scan(t.Data, static_cast<int>(t.Size), t.Scale, y.Data, static_cast<int>(y.Size),
                                   y.Scale, win, peaks, crossing, threshold, delay, rows,
                                   static_cast<int>(timeRes), static_cast<int>(scanRes));
  // The column count is tested first, so a scan with three columns or fewer never reaches
  // NewGridOutput. In both failing cases the matrix still belongs to this method and is freed
  // here; after success it must not be.
  if (cols <= 3 ||
      NewGridOutput(rows, cols, scanRes, 0, static_cast<float>(event_delay_samples(delay, y.Scale) * y.Scale), 1,
                    y.Scale, t.GetTitle().utf8_str()) < 0) {
    DeleteMatrix(rows, scanRes);
    return kRunFailed;
  }
  SetTitle(y.GetTitle(), 2);
  SetUnitX("event");
  // The second axis is time after the event, so it takes the x unit of the averaged signal.
  SetUnitY(y.GetUnitX());
  return 1;
}

short CTovCModulAnalyse::SynchroHistogram(short peaks, double threshold, long bins, short relative) {
  if (InputCount < 2) return kRunFailed;
  const CTovModInput& t = Inputs[0];
  const CTovModInput& p = Inputs[1];
  // Asks for at least one element even when bins is zero or negative; the library still receives
  // bins as given.
  float* out = NewBuffer(std::max(bins, 1L));
  if (!out) return kRunFailed;
  float width = 0;
  if (synchro_histogram(t.Data, static_cast<int>(t.Size), t.Scale, t.Shift, p.Data, static_cast<int>(p.Size),
                        p.Scale, p.Shift, peaks, threshold, static_cast<unsigned short>(relative), out,
                        static_cast<int>(bins), &width) < 1)
    return kRunFailed;
  OutputOne(out, bins, "Synchronicity Histogram");
  SetShift(0);
  // The bin width is computed by the library and becomes the x step, with the first bin at 0.
  SetScale(width);
  SetUnitY("");
  // Relative times are plain ratios and carry no unit.
  SetUnitX(relative ? wxString() : t.GetUnitX());
  return 1;
}

// ---------------------------------------------------------------- momentary estimators

short CTovCModulAnalyse::MomMean(double time) {
  const CTovModInput& in = Inputs[0];
  // The time constant goes to the library as step over time: a step of 0.01 and a time of 1 give
  // 0.01.
  float* out = NewBuffer(in.Size);
  if (!out || in.Size < 1 || mom_mean(in.Data, static_cast<int>(in.Size), in.Scale / time, out) < 0)
    return kRunFailed;
  OutputOne(out, in.Size, "MomMean");
  return 1;
}

short CTovCModulAnalyse::MomFreq(double meanTime, double freqTime) {
  const CTovModInput& in = Inputs[0];
  // Two samples are lost below, so three are the least that leave a value.
  if (in.Size < 3) return kRunFailed;
  const double c1 = in.Scale / meanTime, c2 = in.Scale / freqTime;
  float* out = NewBuffer(in.Size);
  // The mean time supplies two of the three coefficients, the frequency time the last.
  if (!out || mom_freq(in.Data, static_cast<int>(in.Size), c1, c1, c2, out) < 0) return kRunFailed;
  const long count = in.Size - 2;
  // Turns a frequency per sample into one per x unit: 0.05 at a step of 0.01 becomes 5.
  for (long i = 0; i < count; ++i) out[i] = static_cast<float>(out[i] / in.Scale);
  OutputOne(out, count, "MomFreq");
  // The first value belongs to the third sample: 1000 samples from 0 at step 0.01 give 998 values
  // from 0.02 on.
  SetShift(static_cast<float>(in.Shift + 2.0 * in.Scale));
  SetUnitY(ReciprocalUnitX(0));
  return 1;
}

short CTovCModulAnalyse::MomPower(double meanTime, double varTime) {
  const CTovModInput& in = Inputs[0];
  if (in.Size < 2) return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out || mom_power(in.Data, static_cast<int>(in.Size), in.Scale / meanTime, in.Scale / varTime, out) < 0)
    return kRunFailed;
  // One value fewer than the input has, so the axis starts one step later.
  OutputOne(out, in.Size - 1, "MomPow");
  SetShift(static_cast<float>(in.Shift + in.Scale));
  SetUnitY(SquaredUnitY(0));
  return 1;
}
