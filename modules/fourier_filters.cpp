// The filters of the Fourier module: rectangular, Gauss and notch masks of the
// spectrum, FIR filters (equiripple or window designs) and IIR filters
// (Butterworth, Chebyshev, elliptic).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "modules/fourier_module.h"
#include "numlib/sp/carray.h"
#include "numlib/sp/data_window.h"
#include "numlib/sp/fir.h"
#include "numlib/sp/freq_filter.h"
#include "numlib/sp/iir.h"

namespace {

// The small excess over 0.5 lets a limit given as exactly the Nyquist frequency pass the clamp in
// spite of rounding: at dt = 0.001 the cap is 500.005, so 500 stays 500.
constexpr double kNyquist = 0.500005;  // the Nyquist limit of the rectangular filters, times 1 / dt
constexpr long kMaxFirLength = 2000;   // one-sided FIR taps
constexpr const char* kFirFailed = "FIR Filter generation failed. Please check band limits.\n";

double Clamp(double v, double lo, double hi) { return v <= lo ? lo : (v >= hi ? hi : v); }

// Bins of a frequency: frequency * dt * n, truncated toward zero, with a
// margin for the float x step, so that a limit on a bin (5 Hz at 0.5 Hz
// resolution) is that bin and not the one below it.
long Bins(double f, double dt, long n) { return static_cast<long>(f * dt * static_cast<double>(n) * (1 + 1e-6)); }

}  // namespace

// The length is taken from input 0, so `out` must hold as many samples as the input.
short CTovCModulFourier::FilteredOutput(float* out, const char* title) {
  SetData(out, Inputs[0].Size);
  SetTitle(title, 2);
  return 1;
}

// Both limits are bin numbers, already clamped by the callers. With n = 1000, lo = 500 gives an
// all-zero output without calling the library.
short CTovCModulFourier::RectFilter(long lo, long hi, const char* title) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  float* out = NewBuffer(n);
  if (!out) return kRunFailed;
  // A lower limit at or above the highest bin leaves nothing to pass (the
  // library would take it as 0 and pass everything).
  if (lo >= n / 2)
    std::fill(out, out + n, 0.0f);
  else if (fft_filter(in.Data, static_cast<int>(n), static_cast<int>(lo), static_cast<int>(hi), FuncOptions.FftType,
                      out) < 0)
    return kRunFailed;
  return FilteredOutput(out, title);
}

short CTovCModulFourier::BandPass(double lower, double upper) {
  const double dt = Inputs[0].Scale, ny = kNyquist / dt;
  const long n = Inputs[0].Size;
  return RectFilter(Bins(Clamp(lower, 0, ny), dt, n), Bins(Clamp(upper, 0, ny), dt, n), "RectBandpass");
}

short CTovCModulFourier::LowPass(double limit) {
  const double dt = Inputs[0].Scale, ny = kNyquist / dt;
  return RectFilter(0, Bins(Clamp(limit, 0, ny), dt, Inputs[0].Size), "RectLowpass");
}

short CTovCModulFourier::HighPass(double limit) {
  const double dt = Inputs[0].Scale, ny = kNyquist / dt;
  const long n = Inputs[0].Size;
  // The upper edge is the highest bin whatever the limit: n = 1000 gives 500.005, truncated to
  // 500, and n = 1001 gives 500.505, also 500.
  return RectFilter(Bins(Clamp(limit, 0, ny), dt, n), static_cast<long>(kNyquist * static_cast<double>(n)),
                    "RectHighpass");
}

short CTovCModulFourier::BandPassRepeated(double lower, double upper, long repetitions) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  const double dt = in.Scale, ny = kNyquist / dt;
  // With zero repetitions the loop below would not run, and the unfiltered copy would go out under
  // the title of a filtered signal.
  if (repetitions < 1) {
    Error("The number of repetitions must be at least 1.");
    return kRunFailed;
  }
  // The limits stay fractional here, unlike the whole bins of RectFilter: 5.3 at dt = 0.001 and n
  // = 500 is passed on as 2.65.
  const float lo = static_cast<float>(Clamp(lower, 0, ny) * dt * static_cast<double>(n));
  const float hi = static_cast<float>(Clamp(upper, 0, ny) * dt * static_cast<double>(n));
  float* a = nullptr;
  // The passes write alternately into two buffers, so the first one has to be a copy; otherwise
  // the second pass would overwrite the input's samples.
  if (CopyInputData(0, &a) < 1) return kRunFailed;
  float* b = NewBuffer(n);
  if (!b) return kRunFailed;
  for (long r = 0; r < repetitions; ++r) {
    if (fft_bandpass(a, static_cast<int>(n), lo, hi, FuncOptions.FftType, b) < 0) return kRunFailed;
    // After the swap `a` holds the newest result and `b` is free for the next pass, so `a` is the
    // one to output for odd and even counts alike.
    std::swap(a, b);
  }
  return FilteredOutput(a, "Bandpass");
}

// Centre and sigma are both frequencies and are scaled to bins by dt * n: at dt = 0.001 and n =
// 2000, a centre of 50 with sigma 5 becomes 100 and 10 bins. The lower clamp keeps sigma above
// zero.
short CTovCModulFourier::GaussFilt(double center, double sigma) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  const double dt = in.Scale, bins = dt * static_cast<double>(n);
  const double c = Clamp(center, 0, kNyquist / dt), s = Clamp(sigma, 1e-8, 5.000005 / dt);
  float* out = NewBuffer(n);
  if (!out || fft_gauss(in.Data, static_cast<int>(n), static_cast<float>(c * bins), static_cast<float>(s * bins),
                        FuncOptions.FftType, out) < 0)
    return kRunFailed;
  return FilteredOutput(out, "Gauss");
}

// Only the frequency is converted to bins. The width is a dimensionless number kept strictly
// between 0 and 1, so it does not change with dt or n.
short CTovCModulFourier::NotchFilt(double frequency, double width) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  const double dt = in.Scale;
  const double f = Clamp(frequency, 0, 1.000005 / dt), w = Clamp(width, 0.001, 0.999);
  float* out = NewBuffer(n);
  if (!out || fft_notch(in.Data, static_cast<int>(n), static_cast<float>(f * dt * static_cast<double>(n)),
                        static_cast<float>(w), FuncOptions.FftType, out) < 0)
    return kRunFailed;
  return FilteredOutput(out, "Notch");
}

// Works in place on f1 and f2 and never stops the caller, which goes on with the corrected limits.
// With tw = 0.0004 and dt = 0.001 the allowed range is 0.4 to 499.6, so a lower limit of 0 becomes
// 0.4 and is reported.
void CTovCModulFourier::CheckBandLimits(bool single, double dt, const wxString& unit, double tw, double* f1,
                                        double* f2) {
  // Limits in reverse order are exchanged silently; the exchange alone gives no warning.
  if (!single && *f2 < *f1) std::swap(*f1, *f2);
  bool bad = *f1 < tw / dt || *f1 * dt > 0.5 - tw;
  // `bad` must be settled before the clamps below, which remove the evidence. f1 is fixed first,
  // because f2 is then placed relative to it. The final cap on f2 wins over the gap: with f1 at
  // the top of the range both limits end up equal.
  if (!single) bad = bad || *f2 * dt > 0.5 - tw || *f1 + tw / dt > *f2;
  *f1 = std::max(*f1, tw / dt);
  *f1 = std::min(*f1, (0.5 - tw) / dt);
  *f2 = std::max(*f2, *f1 + tw / dt);
  *f2 = std::min(*f2, (0.5 - tw) / dt);
  // A single limit gets the Nyquist frequency as its partner, so that f2 - f1 in FIRFilter is the
  // width of the band above the limit.
  if (single) *f2 = 0.5 / dt;
  if (!bad) return;
  if (single)
    Error(wxString::Format("Warning: Bad band limit. Automatic correction: limit=%4.3g/%s.", *f1, unit));
  else
    Error(wxString::Format("Warning: Bad band limits. Automatic correction: lower=%4.3g/%s, upper=%4.3g/%s.", *f1,
                           unit, *f2, unit));
}

short CTovCModulFourier::FIRFilter(long design, short kind, long phase, double attenuation, double transition,
                                   double f1, double f2) {
  const CTovModInput& in = Inputs[0];
  const long n = in.Size;
  const double dt = in.Scale, tw = transition;
  const bool single = kind <= fourier_pass::kHigh;
  // Written as !(x > 0) so that NaN is refused along with zero and negative values; both numbers
  // are divisors further down.
  if (!(tw > 0) || !(dt > 0) || (phase != fir_mode::kCentred && phase != fir_mode::kCausal)) {
    Error(kFirFailed);
    return kRunFailed;
  }

  // Length estimate (Kaiser's formulas), one-sided and odd.
  const double full = design == 0 ? (attenuation - 13) / 2.324 / std::numbers::pi / tw
                                  : (attenuation - 8) / 2.285 / std::numbers::pi / tw;
  // The cap of 1e9 keeps the conversion to long in range for a tiny transition, and the minimum of
  // 3 catches attenuations that make the estimate negative. Example: design 0, attenuation 60, tw
  // 0.05 gives full = 128.7, hence m = 64, raised to 65 below and reported as 64 because the
  // centre tap is not counted.
  long m = std::max((static_cast<long>(std::min(full, 1e9)) - 1) / 2 + 1, 3L);
  // Beta belongs to the estimated length, before m is rounded up to odd: 127 full taps for m = 64.
  const double beta = design == 0 ? 0.0 : kaiser_beta(static_cast<int>(2 * m - 1), 0.5 * tw);
  if (m % 2 == 0) ++m;
  Warning(wxString::Format("Required FIR filter length:%ld (one-sided).", m - 1));
  if (m > kMaxFirLength) {
    Error(wxString::Format("Required FIR filter length too large (Max=%d). Please check parameters!",
                           static_cast<int>(kMaxFirLength)));
    return kRunFailed;
  }
  if (n <= 2) return kRunFailed;
  float* h = NewBuffer(m + 2);
  float* out = NewBuffer(n);
  if (!h || !out) return kRunFailed;

  CheckBandLimits(single, dt, in.GetUnitX(), 0.0004, &f1, &f2);
  // A band narrower than a quarter of the transition only brings a warning; the design is still
  // tried.
  const double q = tw / 4;
  if (f1 < q / dt || f2 - f1 < q / dt || (!single && 0.5 - f2 * dt < q))
    Error("Warning: Bad filter performance due to narrow pass or stop band!\n");

  // From here on frequencies are in cycles per sample, 0 to 0.5: a limit of 50 at dt = 0.001 is
  // 0.05.
  const double a = f1 * dt, b = f2 * dt;
  int status = -1;
  if (design == 0) {
    // h3 is half the width of each transition band. The factor 0.99 keeps the outer edges off 0
    // and 0.5. A low pass at a = 0.05 with tw = 0.05 gets the edges 0, 0.0375, 0.0625, 0.5.
    double h3 = std::min({q, 0.99 * a, 0.99 * (b - a)});
    if (!single) h3 = std::min(h3, 0.99 * (0.5 - b));
    std::vector<double> edges = {0, a - h3, a + h3, 0.5};
    if (!single) edges = {0, a - h3, a + h3, b - h3, b + h3, 0.5};
    bool rising = h3 > 0.0004;
    // In a narrow band the two transitions can overlap: a = 0.05 and b = 0.06 with h3 = 0.0099 put
    // a + h3 above b - h3. The design call is then skipped, and status stays -1 and leads to the
    // error below.
    for (size_t i = 1; i < edges.size(); ++i) rising = rising && edges[i] > edges[i - 1];
    // Indexed by pass kind, with one gain per band, so each row has half as many entries as
    // `edges`.
    static const std::vector<double> kGains[] = {{1, 0}, {0, 1}, {0, 1, 0}, {1, 0, 1}};
    const std::vector<double>& gains = kGains[std::clamp<short>(kind, 0, 3)];
    const std::vector<double> weights(gains.size(), 100.0);
    if (rising)
      status = fir_equiripple(equiripple_type::kMultiband, static_cast<int>(m), static_cast<short>(gains.size()), 16,
                              edges.data(), gains.data(), weights.data(), h);
  } else if (design == 1 || design == 2) {
    const short window = design == 1 ? window_type::kKaiser : window_type::kPotter;
    const int L = static_cast<int>(m);
    switch (kind) {
      case fourier_pass::kLow: status = fir_lowpass(L, a, window, beta, h); break;
      case fourier_pass::kHigh: status = fir_highpass(L, a, window, beta, h); break;
      default: status = fir_bandpass(L, a, b, kind == fourier_pass::kReject ? 1 : 0, window, beta, h); break;
    }
  }
  if (status < 0) {
    Error(kFirFailed);
    return kRunFailed;
  }
  if (fir_filter(in.Data, static_cast<int>(n), h, static_cast<int>(m), static_cast<short>(phase), 0, out) < 0) {
    Error("Signal size too small");
    return kRunFailed;
  }
  return FilteredOutput(out, "FIRfilt");
}

// The polynomials need order + 1 coefficients each. They are designed first, and the output buffer
// is requested only once the design has succeeded.
short CTovCModulFourier::IIRFilter(long prototype, short kind, long order, double ripple, double attenuation,
                                   double f1, double f2) {
  const CTovModInput& in = Inputs[0];
  const double dt = in.Scale;
  Carray<double> num(static_cast<int>(order + 1)), den(static_cast<int>(order + 1));
  if (!num.data || !den.data || !(dt > 0)) {
    Error("Error in size or scale");
    return kRunFailed;
  }
  // The margin grows with the order: order 4 gives 0.016, which at dt = 0.001 confines the limits
  // to 16 to 484.
  CheckBandLimits(kind <= fourier_pass::kHigh, dt, in.GetUnitX(), static_cast<double>(order) * 0.004, &f1, &f2);
  int count = 0;
  if (iir_design(static_cast<unsigned short>(prototype), static_cast<unsigned short>(kind), static_cast<int>(order),
                 1 / dt, f1, f2, ripple, -attenuation, &num, &den, &count) < 0)
    return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out || iir_filter(in.Data, static_cast<int>(in.Size), &num, &den, out) < 0) return kRunFailed;
  static const char* const kTitles[] = {"IIRlowpass", "IIRhighpass", "IIRbandpass", "IIRbandreject"};
  return FilteredOutput(out, kTitles[std::clamp<short>(kind, 0, 3)]);
}
