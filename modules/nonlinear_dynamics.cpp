// Lyapunov exponents (spectrum, largest, momentary) and the two nonlinear
// noise reductions.
#include <algorithm>

#include "modules/nonlinear_module.h"
#include "modules/nonlinear_texts.h"
#include "numlib/models/lyapunov.h"
#include "numlib/models/lyapunov_spectrum.h"
#include "numlib/models/noise_reduction.h"

namespace {

// The momentary exponent needs windows of at least this many samples.
constexpr long kLeastWindow = 20;

}  // namespace

// Creates no output signal, so success is 0. The exponents reach the user as text from the routine
// itself, which gets in.Scale to relate them to the x unit. Any non-zero status counts as failure
// here, not just a negative one.
short CTovCModulNonLinear::LyapunovSpect(long emb, long neighbours, long degree) {
  if (!FitsLocalMaps(emb, neighbours)) return kRunFailed;
  const CTovModInput& in = Inputs[0];
  if (lyapunov_exponents(in.Data, static_cast<int32_t>(in.Size), ClampToInt32(emb), ClampToInt32(neighbours),
                         ClampToInt32(degree), in.Scale) != 0)
    return kRunFailed;
  return 0;
}

// Unlike LyapunovSpect, the routine hands the value back and the text is written here; Warning
// serves as plain message output, not as a sign of trouble.
short CTovCModulNonLinear::LLE(long emb, long neighbours, long degree) {
  if (!FitsLocalMaps(emb, neighbours)) return kRunFailed;
  const CTovModInput& in = Inputs[0];
  float lambda = 0;
  if (llexpo(in.Data, static_cast<int32_t>(in.Size), ClampToInt32(emb), ClampToInt32(neighbours),
             ClampToInt32(degree), in.Scale, &lambda) < 0)
    return kRunFailed;
  // The exponent is a natural logarithm per x unit.
  Warning(wxString::Format(nonlinear_text::kLargestExponent, static_cast<double>(lambda)) + ExponentUnit() + "\n");
  return 0;
}

// Slides a window over the signal and gives one exponent for each of `steps` positions. With n =
// 1000, window 100 and 10 steps the stride is 899 / 9 = 99, so the last window covers samples 891
// to 990.
short CTovCModulNonLinear::MomLLE(long emb, long neighbours, long degree, long window, long steps) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  // The lower limit is applied last and wins: for n = 30 the window is 20, not 15.
  window = std::max(std::min(window, n / 2), kLeastWindow);
  const long stride = steps >= 2 ? (n - window - 1) / (steps - 1) : 0;
  // Covers fewer than two steps, more steps than the signal has room for, and a signal no longer
  // than the window.
  if (stride <= 0) {
    Error(nonlinear_text::kTooManySteps);
    return kRunFailed;
  }
  if (!FitsLocalMaps(emb, neighbours)) return kRunFailed;
  float* out = NewBuffer(steps);
  if (!out) return kRunFailed;
  if (windlyap(in.Data, static_cast<int32_t>(n), ClampToInt32(steps), ClampToInt32(window), ClampToInt32(emb),
               ClampToInt32(neighbours), ClampToInt32(degree), in.Scale, out) < 0)
    return kRunFailed;
  Output(out, steps, "WLLE");
  // The stride is not passed to windlyap, so the formula above must agree with the spacing the
  // routine derives from steps and window.
  SetScale(static_cast<float>(static_cast<double>(stride) * in.Scale));
  // The x value of each exponent is the middle of its window.
  SetShift(static_cast<float>(in.Shift + static_cast<double>(window) * in.Scale / 2));
  SetUnitY(ExponentUnit());
  return 1;
}

// The routine filters in place, so it works on a copy and the input keeps its samples; the same
// buffer then becomes the output.
short CTovCModulNonLinear::SchreiberNR(long tau, long emb, double radius) {
  if (!GapFree(1)) return kRunFailed;
  float* copy = nullptr;
  const long n = CopyInputData(0, &copy);
  if (n <= 0) return kRunFailed;
  // 0 is a failure the routine reported, -10 a user abort.
  if (lazy(copy, static_cast<int32_t>(n), ClampToInt32(emb), ClampToInt32(tau), static_cast<float>(radius)) <= 0)
    return kRunFailed;
  Output(copy, n, "SimpleNR");
  return 1;
}

// Here the routine reads the input and writes to a separate buffer, so no copy is needed. It takes
// emb before tau and minNeighbours before projection, the reverse of this method's order; all four
// are 32-bit integers, so the compiler would not notice a swap.
short CTovCModulNonLinear::SVDNR(long tau, long emb, long projection, long minNeighbours, double radius,
                                 short precision) {
  if (!GapFree(1)) return kRunFailed;
  const CTovModInput& in = Inputs[0];
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  if (svd_noise_reduction(static_cast<int32_t>(in.Size), in.Data, out, ClampToInt32(emb), ClampToInt32(tau),
                          ClampToInt32(minNeighbours), ClampToInt32(projection), static_cast<float>(radius),
                          precision) <= 0)
    return kRunFailed;
  Output(out, in.Size, "SVD-NR");
  return 1;
}
