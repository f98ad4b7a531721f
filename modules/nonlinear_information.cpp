// Transinformation, mutual (cross) information and the conditional coupling
// divergence of one or two signals.
#include <algorithm>
#include <cmath>

#include "modules/nonlinear_module.h"
#include "modules/nonlinear_texts.h"
#include "numlib/models/mutual_information.h"

namespace {

// Measures how much two signals, or one signal and its delayed self, tell about each other, as a
// function of radius, time or lag. Each method checks its inputs, takes a scratch buffer, lets a
// numlib routine fill it and then describes the axes. Measures of two signals work over the
// shorter one's length and use SetData with TitleOfTwo, so that the title names both inputs. The
// pointwise measures get length, count and buffer together from PointwiseBuffer, while the
// lag-based ones take their axis from LagsOf, which needs at least two samples.
long SmallerSize(const CTovModInput& a, const CTovModInput& b) { return std::min(a.Size, b.Size); }

}  // namespace

// Evaluates the measure at steps + 1 radii spaced evenly in log r. For r1 = 0.1, r2 = 10 and 20
// steps the scale is 2 / 20 = 0.1 and the shift -1, so the last sample lies at log10(10) = 1.
short CTovCModulNonLinear::Transinfo(long tau, long emb, long shift, double r1, double r2, long steps) {
  if (!RadiiInOrder(steps, r1, r2) || !GapFree(2)) return kRunFailed;
  const CTovModInput& x = Inputs[0];
  const CTovModInput& y = Inputs[1];
  float* out = NewBuffer(steps + 1);
  if (!out) return kRunFailed;
  // The routine takes both minima first and then both maxima, whereas cross_information takes the
  // limits signal by signal.
  if (transinformation(x.Data, y.Data, static_cast<float>(x.MinY), static_cast<float>(y.MinY),
                       static_cast<float>(x.MaxY), static_cast<float>(y.MaxY),
                       static_cast<int32_t>(SmallerSize(x, y)), ClampToInt32(steps), LimitedShift(shift),
                       ClampToInt32(emb), ClampToInt32(tau), r1, r2, out) < 0)
    return kRunFailed;
  SetData(out, steps + 1);
  TitleOfTwo("Transinf");
  SetScale(static_cast<float>(std::log(r2 / r1) / static_cast<double>(steps) / std::log(10.0)));
  SetShift(static_cast<float>(std::log10(r1)));
  SetUnitX("log(r)");
  SetUnitY("bits");
  return 1;
}

// Gives one value per delay vector of the common length, for a single radius.
short CTovCModulNonLinear::PointTransinfo(long tau, long emb, long shift, double radius) {
  long n = 0;
  int32_t count = 0;
  // Fills n and count as well; null means that a check failed or no buffer was available, so both
  // are used only after the test below.
  float* out = PointwiseBuffer(tau, emb, &n, &count);
  if (!out) return kRunFailed;
  const CTovModInput& x = Inputs[0];
  const CTovModInput& y = Inputs[1];
  if (pointwise_transinformation(x.Data, y.Data, static_cast<float>(x.MinY), static_cast<float>(y.MinY),
                                 static_cast<float>(x.MaxY), static_cast<float>(y.MaxY), static_cast<int32_t>(n),
                                 ClampToInt32(emb), ClampToInt32(tau), LimitedShift(shift), radius, out) < 0)
    return kRunFailed;
  SetData(out, count);
  TitleOfTwo("PntTransInf");
  SetUnitY("bits");
  return 1;
}

// Mode goes to the routine unchanged and also selects the title: 1 gives PCCC, every other value
// PCCD.
short CTovCModulNonLinear::PCCD(long tau, long emb, long shift, long horizon, double radius, long mode,
                                long normalise) {
  long n = 0;
  int32_t count = 0;
  float* out = PointwiseBuffer(tau, emb, &n, &count);
  if (!out) return kRunFailed;
  const CTovModInput& x = Inputs[0];
  const CTovModInput& y = Inputs[1];
  // normalise comes before mode in this call, the reverse of the method's parameters; both are
  // plain ints, so a swap would compile.
  if (pccd(x.Data, y.Data, static_cast<float>(x.MinY), static_cast<float>(y.MinY), static_cast<float>(x.MaxY),
           static_cast<float>(y.MaxY), static_cast<int32_t>(n), radius, ClampToInt32(emb), ClampToInt32(tau),
           LimitedShift(shift), ClampToInt32(horizon), static_cast<int>(normalise), static_cast<int>(mode), out) < 0)
    return kRunFailed;
  SetData(out, count);
  TitleOfTwo(mode == 1 ? "PCCC" : "PCCD");
  SetUnitY("");
  return 1;
}

namespace {

// Lag step, largest lag and number of lags of a mutual information over n
// samples: the step within 1 .. n/2, the largest lag within 0 .. n/2.
struct Lags {
  // Lag 0 is included in count, which is therefore at least 1.
  int32_t step, largest, count;
};

// n must be at least 2: otherwise half is 0 and std::clamp gets a lower limit above its upper one,
// which is undefined. With n = 1000, maxShift 100 and step 30 the count is 100 / 30 + 1 = 4, for
// lags 0, 30, 60 and 90; largest stays 100.
Lags LagsOf(long n, long maxShift, long step) {
  const long half = n / 2;
  Lags l{};
  l.step = ClampToInt32(std::clamp(step, 1L, half));
  l.largest = ClampToInt32(std::clamp(maxShift, 0L, half));
  l.count = l.largest / l.step + 1;
  return l;
}

}  // namespace

short CTovCModulNonLinear::MutualInfo(long tau, long emb, double radius, long maxShift, long step) {
  const CTovModInput& x = Inputs[0];
  // Guards LagsOf, which relies on two samples.
  if (x.Size < 2) {
    Error(nonlinear_text::kTooShortForEmbedding);
    return kRunFailed;
  }
  if (!GapFree(1)) return kRunFailed;
  const Lags lags = LagsOf(x.Size, maxShift, step);
  float* out = NewBuffer(lags.count);
  if (!out) return kRunFailed;
  if (mutual_information(x.Data, static_cast<int32_t>(x.Size), static_cast<float>(x.MinY),
                         static_cast<float>(x.MaxY), ClampToInt32(emb), ClampToInt32(tau), lags.largest, lags.step,
                         radius, out, lags.count) < 0)
    return kRunFailed;
  Output(out, lags.count, "MutualInf");
  // The axis counts lags in samples: sample i is lag i * step, whatever the x scale of the input.
  SetScale(static_cast<float>(lags.step));
  SetShift(0);
  SetUnitX("lag (phi)");
  SetUnitY("bits");
  return 1;
}

// As MutualInfo, but between inputs 0 and 1. The length test and the lag limits use the shorter
// signal, so the largest lag is at most half of it.
short CTovCModulNonLinear::MutualCrossInfo(long tau, long emb, double radius, long maxShift, long step) {
  const CTovModInput& x = Inputs[0];
  const CTovModInput& y = Inputs[1];
  const long n = SmallerSize(x, y);
  if (n < 2) {
    Error(nonlinear_text::kTooShortForEmbedding);
    return kRunFailed;
  }
  if (!GapFree(2)) return kRunFailed;
  const Lags lags = LagsOf(n, maxShift, step);
  float* out = NewBuffer(lags.count);
  if (!out) return kRunFailed;
  if (cross_information(x.Data, static_cast<int32_t>(n), static_cast<float>(x.MinY), static_cast<float>(x.MaxY),
                        y.Data, static_cast<float>(y.MinY), static_cast<float>(y.MaxY), ClampToInt32(emb),
                        ClampToInt32(tau), lags.largest, lags.step, radius, out, lags.count) < 0)
    return kRunFailed;
  SetData(out, lags.count);
  TitleOfTwo("CrossInf");
  SetScale(static_cast<float>(lags.step));
  SetShift(0);
  SetUnitX("lag (phi)");
  SetUnitY("bits");
  return 1;
}
