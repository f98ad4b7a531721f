// CTovCModulFourier: executes the Fourier catalogue functions (IDs 4000-4507):
// amplitude, power and phase spectra, the complex FFT and its inverse, real
// and complex cepstra (fourier_spectra.cpp); rectangular, Gauss and notch
// filters of the spectrum, FIR and IIR filters (fourier_filters.cpp); the
// time-frequency distributions, the chirp Z transform and the deconvolution
// (fourier_transforms.cpp); and the spectral options. Every method makes at
// most one output, which starts as a copy of input 0's header.
#pragma once

#include "catalog/module_range.h"

// Pass kinds of the FIR and IIR filters.
namespace fourier_pass {
inline constexpr short kLow = 0;
inline constexpr short kHigh = 1;
inline constexpr short kBand = 2;
inline constexpr short kReject = 3;
}  // namespace fourier_pass

class CTovCModulFourier : public CTovCModulRangeDef {
 public:
  // The number of results (1; 0 for SpectralOptions), or -120 on failure or
  // for an unknown ID.
  short Execute(long id) override;

  // --- spectra, FFT, cepstra ---
  short AmplSpect(long window, long overlap) { return Spectrum(window, overlap, true); }
  short PowerSpect(long window, long overlap) { return Spectrum(window, overlap, false); }
  short Spectrum(long window, long overlap, bool amplitude);
  short PhaseSpect();
  short FFT();
  short InvFFT();
  short Cepstrum(bool real);

  // --- filters ---
  short BandPass(double lower, double upper);
  short LowPass(double limit);
  short HighPass(double limit);
  short BandPassRepeated(double lower, double upper, long repetitions);
  short GaussFilt(double center, double sigma);
  short NotchFilt(double frequency, double width);
  short FIRFilter(long design, short kind, long phase, double attenuation, double transition, double f1, double f2);
  short IIRFilter(long prototype, short kind, long order, double ripple, double attenuation, double f1, double f2);
  // Orders and clamps the band limits (in the input's frequency units) into
  // tw / dt .. (0.5 - tw) / dt; writes the warning when they had to move.
  void CheckBandLimits(bool single, double dt, const wxString& unit, double tw, double* f1, double* f2);

  // --- time-frequency, chirp Z, deconvolution ---
  short TimeFrequency(double lower, double upper, long frequencies, long times, long window, short mode,
                      long spectrumType, long normalisation);
  short ChirpZTrafo(long points, double magnitude, double angle, double multiplier, double increment);
  short Deconvol();

 private:
  // The rectangular mask lo .. hi (bins) applied to input 0, titled `title`.
  short RectFilter(long lo, long hi, const char* title);
  // Output of the n filtered samples with the title (mode 2).
  short FilteredOutput(float* out, const char* title);
};
