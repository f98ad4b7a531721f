// Recurrence plots, correlation integrals and dimensions, PD2 and false
// nearest neighbours.
#include <algorithm>
#include <cmath>

#include "modules/nonlinear_module.h"
#include "modules/nonlinear_texts.h"
#include "numlib/models/correlation_integral.h"
#include "numlib/models/false_neighbours.h"
#include "numlib/models/pointwise_dimension.h"
#include "numlib/models/recurrence.h"

namespace {

// The recurrence plot refuses inputs whose tenth reaches this (16-bit step limit).
constexpr long kRecurrenceTenthLimit = 32769;

}  // namespace

// The routine delivers pairs of sample indices, one pair for each of `neighbours` neighbours at
// every step-th sample; the method turns them into x values and plots channel against channel.
// With n = 1000, step 50 and 5 neighbours the buffer holds 20 * 5 = 100 points.
short CTovCModulNonLinear::RecurrPlot(short neighbours, short step, short emb, float radius) {
  if (!GapFree(1)) return kRunFailed;
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  // Integer division makes 327690 the first refused size. The test comes before DelayVectors,
  // which narrows its count to 32 bits.
  if (n / 10 >= kRecurrenceTenthLimit) {
    Error(nonlinear_text::kTooLarge);
    return kRunFailed;
  }
  int32_t vectors = 0;
  if (!DelayVectors(n, 1, emb, 2, &vectors)) return kRunFailed;
  // At most a tenth of the signal, so at least ten reference points remain once n reaches 10. For
  // n < 10 the tenth is 0, and the outer max keeps the later division by step valid.
  step = static_cast<short>(std::max<long>(1, std::min<long>(step, n / 10)));
  const long points = (n / step) * neighbours;
  // Catches a zero or negative neighbour count, before it can become a buffer size.
  if (points <= 0) {
    Error(nonlinear_text::kTooManySteps);
    return kRunFailed;
  }
  float** xy = NewBufferArray(points, 2);
  if (!xy) return kRunFailed;
  if (recurrence(in.Data, static_cast<int32_t>(n), static_cast<float>(in.MaxY - in.MinY), neighbours, step, radius,
                 emb, xy[0], xy[1]) != 0)
    return kRunFailed;
  // Sample indices become x values of the input.
  for (short c = 0; c < 2; ++c)
    for (long i = 0; i < points; ++i) xy[c][i] = xy[c][i] * in.Scale + in.Shift;
  SetDataChannelsEqual(xy, points, 2);
  SetType(kSigPlot);
  SetShift(0);
  SetTitle("Recurrence", 2);
  // Both axes show x values of the input, so the y unit is its x unit too.
  SetUnitY(in.GetUnitX());
  return 1;
}

// Computes log C(r) at steps + 1 radii spaced evenly in log r. For r1 = 0.01, r2 = 1 and 10 steps,
// g is ln(100) / 10 = 0.46, each radius is exp(g) = 1.58 times the one before, and the x axis runs
// from -2 in steps of 0.2 to 0.
short CTovCModulNonLinear::CorrIntegral(long tau, long emb, double r1, double r2, long steps) {
  // Must come first: it guarantees a non-zero divisor and a positive ratio for the logarithm.
  if (!RadiiInOrder(steps, r1, r2) || !GapFree(1)) return kRunFailed;
  const CTovModInput& in = Inputs[0];
  const double g = static_cast<double>(static_cast<float>(std::log(r2 / r1))) / static_cast<double>(steps);
  float* out = NewBuffer(steps + 1);
  if (!out) return kRunFailed;
  if (correlation_integral(in.Data, static_cast<int32_t>(in.Size), static_cast<float>(in.MinY),
                           static_cast<float>(in.MaxY), ClampToInt32(tau), ClampToInt32(emb), r1,
                           ClampToInt32(steps), out, std::exp(g)) < 0)
    return kRunFailed;
  // The routine writes 0 for a radius without any close pair. The integral
  // never falls as the radius grows, so a 0 before a negative logarithm is
  // such a radius: it becomes a gap, not log C = 0 (C = 1).
  for (long k = steps - 1; k >= 0; --k)
    if (out[k] == 0.0f && (out[k + 1] < 0.0f || out[k + 1] == kUndefined)) out[k] = kUndefined;
  Output(out, steps + 1, "CorrInt");
  // The routine steps in natural logarithms but the axis is decimal, hence the division by ln 10.
  SetScale(static_cast<float>(g / std::log(10.0)));
  SetShift(static_cast<float>(std::log10(r1)));
  SetUnitX("log(r)");
  SetUnitY("log(C)");
  return 1;
}

// Gives one value per delay vector, so the output is shorter than the input: 1000 samples with tau
// 5 and emb 3 give 1000 - 2 * 5 = 990 values.
short CTovCModulNonLinear::PointCorrIntegral(long tau, long emb, double radius) {
  int32_t count = 0;
  if (!DelayVectors(Inputs[0].Size, tau, emb, 2, &count) || !GapFree(1)) return kRunFailed;
  const CTovModInput& in = Inputs[0];
  float* out = NewBuffer(count);
  if (!out) return kRunFailed;
  if (pointwise_correlation_integral(in.Data, static_cast<int32_t>(in.Size), static_cast<float>(in.MinY),
                                     static_cast<float>(in.MaxY), ClampToInt32(tau), ClampToInt32(emb), radius,
                                     out) < 0)
    return kRunFailed;
  Output(out, count, "PntCorrInt");
  SetUnitY("");
  return 1;
}

// Estimates one dimension value for each embedding from lowest to highest, both included: 2 to 10
// gives 9 samples. At least two embeddings are required.
short CTovCModulNonLinear::CorrDimension(long tau, long lowest, long highest, double r1, double r2) {
  if (highest <= lowest) {
    Error(nonlinear_text::kCheckParameters);
    return kRunFailed;
  }
  int32_t vectors = 0;
  // The length is tested for the highest embedding only, because it needs the most samples. No
  // radius steps are used here, so 1 is passed just to satisfy that part of the check.
  if (!RadiiInOrder(1, r1, r2) || !DelayVectors(Inputs[0].Size, tau, highest, 2, &vectors) || !GapFree(1))
    return kRunFailed;
  const CTovModInput& in = Inputs[0];
  const long dims = highest - lowest + 1;
  float* out = NewBuffer(dims);
  if (!out) return kRunFailed;
  if (correlation_dimension(in.Data, static_cast<int32_t>(in.Size), static_cast<float>(in.MinY),
                            static_cast<float>(in.MaxY), ClampToInt32(tau), ClampToInt32(lowest),
                            ClampToInt32(highest), r1, r2, out) < 0)
    return kRunFailed;
  Output(out, dims, "Corr/Embed");
  // Sample 0 belongs to the lowest embedding and each further sample to the next one, so x reads
  // directly as the dimension.
  SetShift(static_cast<float>(lowest));
  SetScale(1);
  SetUnitX("embed.");
  SetUnitY("cor.dim.");
  return 1;
}

// DelayVectors would refuse tau < 1 as well, but with the text about a short signal; testing it
// here first gives the parameter text.
short CTovCModulNonLinear::PD2(long lowest, long highest, long tau, long skip) {
  if (tau < 1 || skip < 1) {
    Error(nonlinear_text::kCheckParameters);
    return kRunFailed;
  }
  int32_t count = 0;
  if (!DelayVectors(Inputs[0].Size, tau, highest, 1, &count) || !GapFree(1)) return kRunFailed;
  const CTovModInput& in = Inputs[0];
  float* out = NewBuffer(count);
  if (!out) return kRunFailed;
  // count goes in as the number of delay vectors, which is also the buffer size, and comes back
  // changed. Only the returned value may be used for the output length.
  if (pd2(in.Data, static_cast<int32_t>(in.Size), ClampToInt32(lowest), ClampToInt32(highest), ClampToInt32(tau),
          ClampToInt32(skip), &count, out) < 0)
    return kRunFailed;
  // The routine leaves one less than the number of estimates it wrote; every
  // estimate is shown, the last reference point too.
  Output(out, static_cast<long>(count) + 1, "PD2");
  // Neighbouring estimates lie skip samples apart: skip 4 at a scale of 0.01 gives 0.04.
  SetScale(static_cast<float>(static_cast<double>(skip) * in.Scale));
  return 1;
}

// Returns the percentage of false neighbours for dimensions 1 to highest.
short CTovCModulNonLinear::FNN(long tau, long highest, double rtol, double atol) {
  if (highest < 1) {
    Error(nonlinear_text::kCheckParameters);
    return kRunFailed;
  }
  // The routine needs at least 10 points with a follower in the highest dimension.
  int32_t vectors = 0;
  // Deciding whether neighbours are false takes one more coordinate, hence highest + 1. With tau 2
  // and highest 5 the signal needs 5 * 2 + 10 = 20 samples.
  if (!DelayVectors(Inputs[0].Size, tau, highest + 1, 10, &vectors) || !GapFree(1) || !Varies()) return kRunFailed;
  const CTovModInput& in = Inputs[0];
  float* out = NewBuffer(highest);
  if (!out) return kRunFailed;
  if (false_nearest_neighbours(in.Data, static_cast<int32_t>(in.Size), static_cast<float>(in.MinY),
                               static_cast<float>(in.MaxY), ClampToInt32(tau), ClampToInt32(highest), rtol, atol,
                               out) < 0)
    return kRunFailed;
  Output(out, highest, "FalseNN");
  SetScale(1);
  // Sample 0 is dimension 1.
  SetShift(1);
  SetUnitX("embed.");
  SetUnitY("%");
  return 1;
}
