// The time-frequency distributions, the chirp Z transform and the
// deconvolution of the Fourier module.
#include <algorithm>
#include <cmath>

#include "modules/fourier_module.h"
#include "numlib/sp/carray.h"
#include "numlib/sp/cepstrum.h"
#include "numlib/sp/chirp_z.h"
#include "numlib/sp/complex.h"
#include "numlib/sp/time_frequency.h"

namespace {

constexpr const char* kNoMemory = "Memory allocation failed.";

// Divides every value of one grid column by `norm` when it is not 0.
void DivideColumn(float* const* rows, long nf, long t, double norm) {
  if (norm == 0) return;
  for (long r = 0; r < nf; ++r) rows[r][t] = static_cast<float>(rows[r][t] / norm);
}

}  // namespace

short CTovCModulFourier::TimeFrequency(double lower, double upper, long frequencies, long times, long window,
                                       short mode, long spectrumType, long normalisation) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  const double dt = in.Scale;
  const long s = std::max(times > 0 ? n / times : n, 1L);
  if (s >= n / 3) {
    Error("Time step too large.");
    return kRunFailed;
  }
  if (frequencies < 1 || !(dt > 0)) return kRunFailed;
  if (upper < lower) std::swap(lower, upper);
  const double lo = lower > 0.001 / dt ? lower : 0.001 / dt;
  const double hi = upper < 0.45 / dt ? upper : 0.45 / dt;
  const long nt = (n - 1) / s + 1;
  float** rows = NewMatrix(nt, frequencies);
  if (!rows) return kRunFailed;
  if (tfd(in.Data, static_cast<int>(n), lo * dt, hi * dt, static_cast<int>(frequencies), static_cast<int>(s),
          static_cast<int>(window), static_cast<unsigned>(mode), rows) < 0) {
    DeleteMatrix(rows, frequencies);
    Error("Computation of Time-Frequency Distribution failed.");
    return kRunFailed;
  }
  if (spectrumType == 1)
    for (long r = 0; r < frequencies; ++r)
      for (long t = 0; t < nt; ++t) rows[r][t] = std::sqrt(std::max(rows[r][t], 0.0f));
  if (normalisation == 1 || normalisation == 2) {
    for (long t = 0; t < nt; ++t) {
      double norm = 0;
      for (long r = 0; r < frequencies; ++r)
        norm = normalisation == 1 ? norm + rows[r][t] : std::max(norm, static_cast<double>(rows[r][t]));
      DivideColumn(rows, frequencies, t, norm);
    }
  }
  // The rows the library computes: from max(lo, 2 / n) in normalised frequency.
  const double first = std::max(lo * dt, 2.0 / static_cast<double>(n));
  const double step = frequencies > 1 ? (hi * dt - first) / static_cast<double>(frequencies - 1) : 0.0;
  const wxString title = in.GetTitle();
  if (NewGridOutput(rows, nt, frequencies, in.Shift, static_cast<float>(first / dt),
                    static_cast<float>(static_cast<double>(s) * dt), static_cast<float>(step / dt),
                    title.utf8_str()) < 0) {
    DeleteMatrix(rows, frequencies);
    return kRunFailed;
  }
  SetTitle(mode == 0 ? "MultiScaleTFD" : "STFT", 2);
  SetUnitX(in.GetUnitX());
  SetUnitY("1/" + in.GetUnitX());
  return 1;
}

short CTovCModulFourier::ChirpZTrafo(long points, double magnitude, double angle, double multiplier,
                                     double increment) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  if (points < 1 || !(multiplier > 0)) return kRunFailed;
  Carray<float_complex> x(static_cast<int>(n)), z(static_cast<int>(points));
  float* out = NewBuffer(points);
  if (!out) return kRunFailed;
  if (!x.data || !z.data) {
    Error(kNoMemory);
    return kRunFailed;
  }
  for (long i = 0; i < n; ++i) x.data[i] = float_complex(in.Data[i], 0.0f);
  // The library steps the magnitude by 1 / R per point; the multiplier multiplies it.
  if (chirp_z(x, z, 1.0 / multiplier, magnitude, increment, angle) < 0) return kRunFailed;
  // The library's values carry the factor L / N of its convolution length:
  // taken out, so that the magnitudes are those of the z-transform itself.
  const double scale = static_cast<double>(n) / chirp_z_length(static_cast<int>(n), static_cast<int>(points));
  // Points at falling angles are shown from the last one, so that the x step is positive.
  const bool falling = increment < 0;
  for (long k = 0; k < points; ++k) {
    const float_complex& v = z.data[falling ? points - 1 - k : k];
    out[k] = static_cast<float>(std::hypot(static_cast<double>(v.real()), v.imag()) * scale);
  }
  SetData(out, points);
  SetShift(static_cast<float>(falling ? angle + static_cast<double>(points - 1) * increment : angle));
  SetScale(static_cast<float>(std::fabs(increment)));
  SetUnitX("phi");
  SetTitle("ChirpZ", 2);
  return 1;
}

short CTovCModulFourier::Deconvol() {
  long N = 0;
  float scale = 0, start = 0;
  float* d[2] = {nullptr, nullptr};
  short sel = 0;
  if (InputCount < 2 || AlignInputs(&N, &scale, &start, d, &sel, 0, FuncOptions.InterpolationType, 0) < 0 ||
      !(scale != 0))
    return kRunFailed;
  const CTovModInput& a = Inputs[0];
  const CTovModInput& b = Inputs[1];

  // The x unit of the result: that of the input on the common step.
  wxString X;
  bool missing = false;
  if (RelativeDifference(a.Scale, scale) <= 1e-5)
    X = a.IsUnitXEmpty() ? b.GetUnitX() : a.GetUnitX();
  else if (RelativeDifference(b.Scale, scale) <= 1e-5)
    X = b.IsUnitXEmpty() ? a.GetUnitX() : b.GetUnitX();
  else
    return kRunFailed;
  missing = X.empty();

  // Effective lengths: trailing zeros that the alignment added do not count.
  auto effective = [N](long size, const float* v) {
    if (N <= size) return N;
    long len = N;
    while (len > 0 && v[len - 1] == 0.0f) --len;
    return len;
  };
  const long len0 = effective(a.Size, d[0]), len1 = effective(b.Size, d[1]);
  const long L = std::max(len0, len1);
  if (L < 1) return kRunFailed;
  // A power of two at least as long as both inputs, so that nothing is cut.
  long M = 1;
  while (M < L) M *= 2;
  float* out = NewBuffer(M);
  if (!out) return kRunFailed;
  if (deconvolution(d[0], static_cast<int>(len0), d[1], static_cast<int>(len1), out, static_cast<int>(M)) < 0)
    return kRunFailed;

  double mean = 0;
  for (long i = 0; i < M; ++i) mean += std::fabs(out[i]);
  mean /= static_cast<double>(M);
  long keep = M;
  while (keep > 0 && std::fabs(out[keep - 1]) <= 0.001 * mean) --keep;

  SetData(out, keep);
  SetScale(scale);
  SetShift(b.Shift - a.Shift);
  SetUnitX(X);
  SetTitle(",", 1);
  SetTitle(b.GetTitle(), 1);
  SetTitle("Deconv", 2);
  const wxString U0 = a.GetUnitY(), U1 = b.GetUnitY();
  wxString unitY;
  if (missing && U0.empty())
    unitY = U1;
  else if (U1.empty() && !missing && U0.empty())
    unitY = "1 / " + X;
  else if (U1.empty() && missing)
    unitY = "1 / " + U0;
  else if (U1.empty())
    unitY = "1 / (" + X + " " + U0 + ")";
  else
    unitY = U1 + " / (" + X + " " + U0 + ")";
  SetUnitY(unitY);
  return 1;
}
