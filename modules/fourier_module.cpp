/*
 * Maps a catalogue ID to one call of a module method. Execute hands the table to RunDispatchEntry,
 * and the chosen entry reads the run's parameters by position, converts them to the argument types
 * and returns the method's result count. The FIR, IIR and time-frequency entries share templates
 * that fix the pass kind or mode at compile time. SpectralOptions computes nothing: it stores the
 * FFT and window types in FuncOptions, where the spectra and filters read them, so it has to run
 * before them to take effect.
 */
#include "modules/fourier_module.h"

#include "modules/module_dispatch.h"
#include "modules/module_factory.h"
#include "numlib/sp/data_window.h"
#include "numlib/sp/fft.h"

HALVARIND_MODULE_CLASS(4, CTovCModulFourier)

namespace {

using M = CTovCModulFourier;

// The FIR and IIR designs of one pass kind: design or prototype, phase or
// order, two design values, the limit f1 and, for a band, f2.
template <short Kind, bool Band>
short Fir(M& m) {
  // Without a band, parameter 5 is not read and f2 goes in as 0; CheckBandLimits replaces it by
  // the Nyquist frequency.
  return m.FIRFilter(m.GetParamLong(0), Kind, m.GetParamLong(1), m.GetParamDouble(2), m.GetParamDouble(3),
                     m.GetParamDouble(4), Band ? m.GetParamDouble(5) : 0.0);
}
template <short Kind, bool Band>
short Iir(M& m) {
  // Parameter 2 is the ripple and 3 the attenuation here, whereas Fir has the attenuation at 2 and
  // the transition at 3.
  return m.IIRFilter(m.GetParamLong(0), Kind, m.GetParamLong(1), m.GetParamDouble(2), m.GetParamDouble(3),
                     m.GetParamDouble(4), Band ? m.GetParamDouble(5) : 0.0);
}
// A time-frequency distribution: 0 multiscale, 1 short-time Fourier transform.
template <short Mode>
short Tfd(M& m) {
  // Mode stands between parameters 4 and 5 in the argument list, so the spectrum type is parameter
  // 5, not 6.
  return m.TimeFrequency(m.GetParamDouble(0), m.GetParamDouble(1), m.GetParamLong(2), m.GetParamLong(3),
                         m.GetParamLong(4), Mode, m.GetParamLong(5), m.GetParamLong(6));
}

// SpectralOptions: the options every later run of this module (and of a macro) takes.
short SpectralOptions(M& m) {
  const short fft = m.GetParamShort(0), window = m.GetParamShort(1);
  // Both values are tested before either is stored, so one bad value leaves both options as they
  // were.
  if (fft < 0 || fft >= fft_algorithm::kCount || window < 0 || window >= window_type::kCount) {
    m.Error(wxString::Format("Invalid spectral options: FFT type %d (0 to %d), window type %d (0 to %d).", fft,
                             fft_algorithm::kCount - 1, window, window_type::kCount - 1));
    return kRunFailed;
  }
  m.FuncOptions.FftType = fft;
  m.FuncOptions.WindowType = window;
  // No output is made, so the result count is 0, which is distinct from kRunFailed.
  return 0;
}

const CTovDispatchEntry<M> kDispatch[] = {
    {4000, [](M& m) { return m.AmplSpect(m.GetParamLong(0), m.GetParamLong(1)); }},
    {4001, [](M& m) { return m.PowerSpect(m.GetParamLong(0), m.GetParamLong(1)); }},
    {4002, [](M& m) { return m.PhaseSpect(); }},
    {4305, [](M& m) { return m.FFT(); }},
    {4306, [](M& m) { return m.InvFFT(); }},
    {4303, [](M& m) { return m.Cepstrum(true); }},
    {4304, [](M& m) { return m.Cepstrum(false); }},
    {4302,
     [](M& m) {
       return m.ChirpZTrafo(m.GetParamLong(0), m.GetParamDouble(1), m.GetParamDouble(2), m.GetParamDouble(3),
                            m.GetParamDouble(4));
     }},
    {4308, [](M& m) { return m.Deconvol(); }},
    {4100, [](M& m) { return m.BandPass(m.GetParamDouble(0), m.GetParamDouble(1)); }},
    {4101, [](M& m) { return m.LowPass(m.GetParamDouble(0)); }},
    {4102, [](M& m) { return m.HighPass(m.GetParamDouble(0)); }},
    {4103, [](M& m) { return m.BandPassRepeated(m.GetParamDouble(0), m.GetParamDouble(1), m.GetParamLong(2)); }},
    {4104, [](M& m) { return m.GaussFilt(m.GetParamDouble(0), m.GetParamDouble(1)); }},
    {4105, [](M& m) { return m.NotchFilt(m.GetParamDouble(0), m.GetParamDouble(1)); }},
    {4500, Fir<fourier_pass::kLow, false>},
    {4501, Fir<fourier_pass::kHigh, false>},
    {4502, Fir<fourier_pass::kBand, true>},
    {4503, Fir<fourier_pass::kReject, true>},
    {4504, Iir<fourier_pass::kLow, false>},
    {4505, Iir<fourier_pass::kHigh, false>},
    {4506, Iir<fourier_pass::kBand, true>},
    {4507, Iir<fourier_pass::kReject, true>},
    {4300, Tfd<0>},
    {4301, Tfd<1>},
    {4200, SpectralOptions},
};

}  // namespace

short CTovCModulFourier::Execute(long id) { return RunDispatchEntry(kDispatch, id, *this); }
