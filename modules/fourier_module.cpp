#include "modules/fourier_module.h"

#include "modules/module_factory.h"
#include "numlib/sp/data_window.h"
#include "numlib/sp/fft.h"

HALVARIND_MODULE_CLASS(4, CTovCModulFourier)

short CTovCModulFourier::Execute(long id) {
  auto fir = [this](short kind, bool band) {
    return FIRFilter(GetParamLong(0), kind, GetParamLong(1), GetParamDouble(2), GetParamDouble(3), GetParamDouble(4),
                     band ? GetParamDouble(5) : 0.0);
  };
  auto iir = [this](short kind, bool band) {
    return IIRFilter(GetParamLong(0), kind, GetParamLong(1), GetParamDouble(2), GetParamDouble(3), GetParamDouble(4),
                     band ? GetParamDouble(5) : 0.0);
  };
  auto tfd = [this](short mode) {
    return TimeFrequency(GetParamDouble(0), GetParamDouble(1), GetParamLong(2), GetParamLong(3), GetParamLong(4), mode,
                         GetParamLong(5), GetParamLong(6));
  };
  switch (id) {
    case 4000: return AmplSpect(GetParamLong(0), GetParamLong(1));
    case 4001: return PowerSpect(GetParamLong(0), GetParamLong(1));
    case 4002: return PhaseSpect();
    case 4305: return FFT();
    case 4306: return InvFFT();
    case 4303: return Cepstrum(true);
    case 4304: return Cepstrum(false);
    case 4302:
      return ChirpZTrafo(GetParamLong(0), GetParamDouble(1), GetParamDouble(2), GetParamDouble(3), GetParamDouble(4));
    case 4308: return Deconvol();
    case 4100: return BandPass(GetParamDouble(0), GetParamDouble(1));
    case 4101: return LowPass(GetParamDouble(0));
    case 4102: return HighPass(GetParamDouble(0));
    case 4103: return BandPassRepeated(GetParamDouble(0), GetParamDouble(1), GetParamLong(2));
    case 4104: return GaussFilt(GetParamDouble(0), GetParamDouble(1));
    case 4105: return NotchFilt(GetParamDouble(0), GetParamDouble(1));
    case 4500: return fir(fourier_pass::kLow, false);
    case 4501: return fir(fourier_pass::kHigh, false);
    case 4502: return fir(fourier_pass::kBand, true);
    case 4503: return fir(fourier_pass::kReject, true);
    case 4504: return iir(fourier_pass::kLow, false);
    case 4505: return iir(fourier_pass::kHigh, false);
    case 4506: return iir(fourier_pass::kBand, true);
    case 4507: return iir(fourier_pass::kReject, true);
    case 4300: return tfd(0);
    case 4301: return tfd(1);
    case 4200: {
      // The options every later run of this module (and of a macro) takes.
      const short fft = GetParamShort(0), window = GetParamShort(1);
      if (fft < 0 || fft >= fft_algorithm::kCount || window < 0 || window >= window_type::kCount) {
        Error(wxString::Format("Invalid spectral options: FFT type %d (0 to %d), window type %d (0 to %d).", fft,
                               fft_algorithm::kCount - 1, window, window_type::kCount - 1));
        return kRunFailed;
      }
      FuncOptions.FftType = fft;
      FuncOptions.WindowType = window;
      return 0;
    }
    default: return kRunFailed;
  }
}
