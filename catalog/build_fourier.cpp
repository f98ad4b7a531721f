// The Fourier functions of the catalogue (IDs 4000-4507): spectra, the complex
// FFT and its inverse, cepstra, chirp Z, deconvolution, frequency-domain, FIR
// and IIR filters, time-frequency distributions and the spectral options,
// executed by the Fourier module.
#include "catalog/func_catalog.h"

namespace {

constexpr uint32_t kChannels = 0x4000081;  // single- or multi-channel, run channel by channel
constexpr uint32_t kRealOrComplex = 0x101;
constexpr uint32_t kComplex = 0x100;
constexpr uint32_t kGrid = 0x400;
constexpr double kTurn = 6.283185307179586;

// One FIR or IIR filter after the first of its family: its record, and the
// leading parameters it copies from an earlier filter.
struct Filter {
  int32_t id;
  const char* name;
  const char* label;
  const char* dialog;
  int32_t params;
  int32_t copyFrom;
  int32_t copyCount;
};

constexpr Filter kFirFilters[] = {
    {4501, "FIRHighPass", "&High pass FIR filter", "FIR High Pass Filter", 5, 4500, 5},
    {4502, "FIRBandPass", "&Band pass FIR filter", "FIR Band Pass Filter", 6, 4500, 4},
    {4503, "FIRBandReject", "Band re&ject FIR filter", "FIR Band Reject Filter", 6, 4502, 6},
};
constexpr Filter kIirFilters[] = {
    {4505, "IIRHighPass", "&High pass IIR filter", "IIR High Pass Filter", 5, 4504, 5},
    {4506, "IIRBandPass", "&Band pass IIR filter", "IIR Band Pass Filter", 6, 4504, 5},
    {4507, "IIRBandReject", "Band re&ject IIR filter", "IIR Band Reject Filter", 6, 4506, 6},
};

}  // namespace

void CTovFuncCatalog::BuildFourier() {
  // Parameter `index` (from 1) of the current function with its fixed or rule
  // range and, when given, its default text and rule.
  auto ranged = [this](int32_t index, int32_t type, const char* label, const char* value, double lo, double hi,
                       int32_t rule, const char* def = nullptr, int32_t defaultRule = 0) {
    AddParameterCur(type, label, value);
    SetRangeCur(index, lo, hi, rule);
    if (def) SetDefaultCur(index, def, defaultRule);
  };
  auto masks = [this](uint32_t in, uint32_t out) {
    SetSignalTypIn(CurrentId(), 1, in);
    SetSignalTypOut(CurrentId(), 1, out);
  };

  // --- spectra, FFT, cepstra ---
  AddFunctionWithDialog(1, 1, 4000, "AmplSpect", "&Amplitude spectrum", " ", "Amplitude spectrum", 2);
  ranged(1, TYPE_INTEGER, "Window size (No. of samples)", "256", 2, 32768, 111);
  ranged(2, TYPE_INTEGER, "Overlap (No. of samples)", "0", 0, 16384, 104);

  AddFunctionWithDialog(1, 1, 4001, "PowerSpect", "&Power spectrum", " ", "Amplitude spectrum", 2);
  CopyParameterCur(4000, 1);
  CopyParameterCur(4000, 2);

  AddFunction(1, 1, 4002, "PhaseSpect", "Phase &spectrum", " ");
  AddFunction(1, 1, 4305, "FFT", "&Fourier transform", "Complex Fast Fourier Transformation");
  masks(kRealOrComplex, kComplex);
  AddFunction(1, 1, 4306, "InvFFT", "I&nverse Fourier transform", "Inverse Complex Fast Fourier Transformation");
  masks(kRealOrComplex, kComplex);
  AddFunction(1, 1, 4303, "RealCepstrum", "Rea&l cepstrum", " ");
  AddFunction(1, 1, 4304, "ComplexCepstrum", "C&omplex cepstrum", " ");

  // --- chirp Z and deconvolution ---
  AddFunctionWithDialog(1, 1, 4302, "ChirpZTrafo", "&ChirpZ transform", "Chirp Z Transform", "Chirp Z Transform", 5);
  ranged(1, TYPE_INTEGER, "No. of points in z-plane", nullptr, 2, 30000, 104, "100.0", 0);
  ranged(2, TYPE_REAL, "Initial magnitude", "1.0", 1e-10, 1e10, 0);
  ranged(3, TYPE_REAL, "Initial phase angle", "0.0", -kTurn, kTurn, 0);
  ranged(4, TYPE_REAL, "Magnitude multiplier", "1.0", 1e-10, 1e10, 0);
  ranged(5, TYPE_REAL, "Phase increment", "0.0314159", -kTurn, kTurn, 0);

  AddFunction(2, 1, 4308, "Deconvol", "&Deconvolution", "Deconvolution");

  // --- frequency-domain filters ---
  AddFunctionWithDialog(1, 1, 4100, "BandPass", "&Band pass filter", "Rect. band pass filter ",
                        "Rectangular Band Pass", 2);
  AddParameterCur(TYPE_REAL, "Lower frequency", nullptr);
  AddParameterCur(TYPE_REAL, "Upper frequency", nullptr);
  SetRangeCur(1, 0, 30000, 106, 2);
  SetDefaultCur(1, "0.0", 0);
  SetDefaultCur(2, "1000", 105);
  masks(kChannels, kChannels);

  AddFunctionWithDialog(1, 1, 4101, "LowPass", "&Low pass filter", "Rect. low pass filter", "Rectangular Low Pass", 1);
  ranged(1, TYPE_REAL, "Limit frequency", nullptr, 0, 30000, 106, "0.5", 106);
  masks(kChannels, kChannels);

  AddFunctionWithDialog(1, 1, 4102, "HighPass", "H&igh pass filter", "Rect. high pass filter",
                        "Rectangular High Pass", 1);
  CopyParameterCur(4101, 1);
  masks(kChannels, kChannels);

  AddFunctionWithDialog(1, 1, 4104, "GaussFilt", "&Gauss filter", " ", "Gauss Filter", 2);
  ranged(1, TYPE_REAL, "Center frequency", nullptr, 0, 30000, 106, "0.0", 106);
  ranged(2, TYPE_REAL, "Window width (sigma)", nullptr, 1e-08, 30000, 108, "5.0", 107);
  masks(kChannels, kChannels);

  AddFunctionWithDialog(1, 1, 4105, "NotchFilt", "&Notch filter", " ", "Notch Filter", 2);
  ranged(1, TYPE_REAL, "Notch frequency", nullptr, 0, 30000, 107, "0.5", 106);
  ranged(2, TYPE_REAL, "Relative notch width", nullptr, 0.001, 0.999, 0, "0.1", 0);
  masks(kChannels, kChannels);

  // One filter of a family with its copied parameters.
  auto copied = [this](const Filter& f) {
    AddFunctionWithDialog(1, 1, f.id, f.name, f.label, " ", f.dialog, f.params);
    for (int32_t p = 1; p <= f.copyCount; ++p) CopyParameterCur(f.copyFrom, p);
  };

  // --- FIR filters: the low pass registers the design parameters, the others copy them ---
  AddFunctionWithDialog(1, 1, 4500, "FIRLowPass", "&Low pass FIR filter", " ", "FIR Low Pass Filter", 5);
  AddParameterCur(TYPE_OPTION, "Filter type", "1.0", 3, {"Parks-McClellan", "Kaiser", "Potter"});
  AddParameterCur(TYPE_OPTION, "Filter type", "0.0", 2, {"Zero Phase", "Linear Phase"});
  ranged(3, TYPE_REAL, "Attenuation (-dB)", "30", 1, 100, 0);
  ranged(4, TYPE_REAL, "Rel. transition width", "0.02", 0.0099999, 1, 0);
  ranged(5, TYPE_REAL, "Limit frequency", nullptr, 0, 30000, 106, "0.0", 106);
  for (const Filter& f : kFirFilters) {
    copied(f);
    if (f.id != 4502) continue;
    AddParameterCur(TYPE_REAL, "Lower frequency", nullptr);
    AddParameterCur(TYPE_REAL, "Upper frequency", nullptr);
    SetRangeCur(5, 0, 30000, 106, 6);
    SetDefaultCur(5, "0.0", 0);
    SetDefaultCur(6, "0.5", 105);
  }

  // --- IIR filters, in the same pattern ---
  AddFunctionWithDialog(1, 1, 4504, "IIRLowPass", "&Low pass IIR filter", " ", "IIR Low Pass Filter", 5);
  AddParameterCur(TYPE_OPTION, "Filter type", "1.0", 3, {"Butterworth", "Chebyshev", "Elliptic"});
  ranged(2, TYPE_INTEGER, "Filter order", "6", 1, 10, 0);
  ranged(3, TYPE_REAL, "Pass band ripple (dB) (Chebyshev/Elliptic only)", "0.5", 0.1, 10, 0);
  ranged(4, TYPE_REAL, "Attenuation (-dB) (Elliptic only)", "30", 1, 100, 0);
  ranged(5, TYPE_REAL, "Pass band edge", nullptr, 0, 30000, 106, "0.25", 106);
  for (const Filter& f : kIirFilters) {
    copied(f);
    if (f.id != 4506) continue;
    SetDefaultCur(5, "0.0", 0);
    ranged(6, TYPE_REAL, "2nd pass band edge", nullptr, 0, 30000, 106, "0.5", 105);
  }

  // --- time-frequency distributions ---
  // The last two parameters and the grid output of both distributions.
  auto spectrumOptions = [&] {
    AddParameterCur(TYPE_OPTION, "Spectrum type", "0", 2, {"Power", "Amplitude"});
    AddParameterCur(TYPE_OPTION, "Normalization", "0", 3,
                    {"Absolute Power/Amplitude", "Spectral Density", "Maximum Norm"});
    masks(0x1, kGrid);
    SetSignalDimensionOut(CurrentId(), 1, 3);
  };
  AddFunctionWithDialog(1, 1, 4300, "MultiScaleTFD", "Multis&cale TFD", " Wavelet based TFD",
                        "Multiscale Time-Frequency Distribution", 7);
  // The frequency band as the momentary ARMA spectrum registers it (added here
  // directly, so the record is the same whether or not that builder ran).
  ranged(1, TYPE_REAL, "Lower frequency", nullptr, 0, 30000, 106, "0.0", 0);
  ranged(2, TYPE_REAL, "Upper frequency", nullptr, 0, 30000, 106, "1000", 105);
  ranged(3, TYPE_INTEGER, "Frequency resolution", "50", 5, 200, 0);
  ranged(4, TYPE_INTEGER, "Time resolution", "50", 5, 200, 0);
  ranged(5, TYPE_INTEGER, "Window size (No. of periods)", "7", 3, 100, 0);
  spectrumOptions();

  AddFunctionWithDialog(1, 1, 4301, "STFT", "&STFT", "Short Time Fourier Transform", "Short Time Fourier Transform", 7);
  for (int32_t p = 1; p <= 4; ++p) CopyParameterCur(4300, p);
  ranged(5, TYPE_INTEGER, "Window size (No. of samples)", "100", 10, 2000, 0);
  spectrumOptions();

  // --- the processing options every later run starts with ---
  AddFunctionWithDialog(0, 0, 4200, "SpectralOptions", "Spectral &Options", " General options for Fourier commands",
                        "General Fourier Options", 2);
  SetGapPolicyCur(GapPolicy::Ignore);
  AddParameterCur(TYPE_OPTION, "Type of Fast Fourier Transform", "0", 3, {"Mixed Radix", "Cooley-Tukey", "Radix 2"});
  AddParameterCur(TYPE_OPTION, "Windowing type", "8", 9,
                  {"Bartlett", "Blackman", "Boxcar", "Hamming", "Hanning", "Kaiser", "Parzen", "Potter", "Welch"});
  SetRunPolicyCur(CTovFuncRunMode::GuiThread);
}
