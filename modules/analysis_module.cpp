// The dispatch table of the analysis module and the helpers its methods share.
#include "modules/analysis_module.h"

#include "modules/module_dispatch.h"
#include "modules/module_factory.h"

HALVARIND_MODULE_CLASS(3, CTovCModulAnalyse)

namespace {

using M = CTovCModulAnalyse;

// Each entry ties a function ID to a call that fetches the parameters by position, so the indexes
// and getter types must follow the function's registered parameter list. The entries are not in ID
// order: 3005 stands before 3001. The three Hilbert entries differ only in the mode they pass, 2,
// 1 and 0.
const CTovDispatchEntry<M> kDispatch[] = {
    {3000, [](M& m) { return m.Derive(m.GetParamLong(0)); }},
    {3005, [](M& m) { return m.Integrate(); }},
    {3001, [](M& m) { return m.AutoCorr(); }},
    {3002, [](M& m) { return m.PartialAutoCorr(); }},
    {3003, [](M& m) { return m.Convol(); }},
    {3004, [](M& m) { return m.CrossCorr(); }},
    {3100, [](M& m) { return m.CrossSpect(m.GetParamLong(0), m.GetParamLong(1)); }},
    {3101, [](M& m) { return m.CrossPhase(); }},
    {3102, [](M& m) { return m.Hilbert(2); }},
    {3103, [](M& m) { return m.Hilbert(1); }},
    {3104, [](M& m) { return m.Hilbert(0); }},
    {3200,
     [](M& m) {
       // The window is read as a double and narrowed to the float that PETH takes.
       return m.PETH(static_cast<float>(m.GetParamDouble(0)), m.GetParamShort(1), m.GetParamShort(2),
                     m.GetParamDouble(3), m.GetParamDouble(4));
     }},
    {3201,
     [](M& m) {
       // The first five parameters match those of PETH; the last two set the size of the grid.
       return m.PostEventScan(static_cast<float>(m.GetParamDouble(0)), m.GetParamShort(1), m.GetParamShort(2),
                              m.GetParamDouble(3), m.GetParamDouble(4), m.GetParamLong(5), m.GetParamLong(6));
     }},
    {3203,
     [](M& m) {
       return m.SynchroHistogram(m.GetParamShort(0), m.GetParamDouble(1), m.GetParamLong(2), m.GetParamShort(3));
     }},
    {3504, [](M& m) { return m.MomMean(m.GetParamDouble(0)); }},
    {3501, [](M& m) { return m.MomFreq(m.GetParamDouble(0), m.GetParamDouble(1)); }},
    {3502, [](M& m) { return m.MomPower(m.GetParamDouble(0), m.GetParamDouble(1)); }},
    {3304, [](M& m) { return m.ARMAorder(m.GetParamShort(0), m.GetParamLong(1), m.GetParamLong(2)); }},
    {3301,
     [](M& m) {
       // ARMA takes the orders by pointer and, after the fit, uses them as the lengths of the
       // coefficient lists it returns, so they need variables here. The points argument is ignored
       // without a spectrum.
       int p = static_cast<int>(m.GetParamLong(0)), q = static_cast<int>(m.GetParamLong(1));
       return m.ARMA(&p, &q, 0, 0, false);
     }},
    {3303,
     [](M& m) {
       // Parameter 2 is the d of the fit; a value other than 0 changes the output's title to
       // "ARIMAmodel".
       int p = static_cast<int>(m.GetParamLong(0)), q = static_cast<int>(m.GetParamLong(1));
       return m.ARMA(&p, &q, static_cast<int>(m.GetParamLong(2)), 0, false);
     }},
    {3302,
     [](M& m) {
       // Here parameter 2 is the number of spectral points, not d, which stays 0. ARMA raises a
       // value below 2 to 2.
       int p = static_cast<int>(m.GetParamLong(0)), q = static_cast<int>(m.GetParamLong(1));
       return m.ARMA(&p, &q, 0, m.GetParamLong(2), true);
     }},
    {3305,
     [](M& m) {
       // The second argument is r, the lags of input 2, and the third is q, the lags of input 1.
       // Swapping them would still compile.
       return m.ARMAX(static_cast<int>(m.GetParamLong(0)), static_cast<int>(m.GetParamLong(1)),
                      static_cast<int>(m.GetParamLong(2)), 0);
     }},
    {3306,
     [](M& m) {
       // Same order p, r, q as above, with d as a fourth parameter.
       return m.ARMAX(static_cast<int>(m.GetParamLong(0)), static_cast<int>(m.GetParamLong(1)),
                      static_cast<int>(m.GetParamLong(2)), static_cast<int>(m.GetParamLong(3)));
     }},
    {3307,
     [](M& m) { return m.NARMA(static_cast<int>(m.GetParamLong(0)), static_cast<int>(m.GetParamLong(1)), 0); }},
    {3308,
     [](M& m) {
       // With r at 0 this takes the same single-input path as 3307; any other r needs a second
       // input.
       return m.NARMA(static_cast<int>(m.GetParamLong(0)), static_cast<int>(m.GetParamLong(1)),
                      static_cast<int>(m.GetParamLong(2)));
     }},
    {3401,
     [](M& m) {
       // Kind 1 has only the autoregressive part, so q and r are -1 and the constant is parameter
       // 2.
       return m.ARsimulation(1, static_cast<int>(m.GetParamLong(0)), m.GetParamText(1), -1, wxString(), -1,
                             wxString(), m.GetParamText(2));
     }},
    {3402,
     [](M& m) {
       // The order and coefficients of the second part push the constant to parameter 4.
       return m.ARsimulation(2, static_cast<int>(m.GetParamLong(0)), m.GetParamText(1),
                             static_cast<int>(m.GetParamLong(2)), m.GetParamText(3), -1, wxString(),
                             m.GetParamText(4));
     }},
    {3403,
     [](M& m) {
       // Kind 3 also reads the second input, and its extra order and coefficients move the
       // constant to parameter 6.
       return m.ARsimulation(3, static_cast<int>(m.GetParamLong(0)), m.GetParamText(1),
                             static_cast<int>(m.GetParamLong(2)), m.GetParamText(3),
                             static_cast<int>(m.GetParamLong(4)), m.GetParamText(5), m.GetParamText(6));
     }},
    {3505,
     [](M& m) {
       return m.MomARMApower(m.GetParamDouble(0), m.GetParamDouble(1), static_cast<int>(m.GetParamLong(2)),
                             static_cast<int>(m.GetParamLong(3)), m.GetParamDouble(4), m.GetParamDouble(5),
                             m.GetParamLong(6));
     }},
    {3106,
     [](M& m) {
       return m.MomARMAspect(m.GetParamDouble(0), m.GetParamDouble(1), static_cast<int>(m.GetParamLong(2)),
                             static_cast<int>(m.GetParamLong(3)), m.GetParamDouble(4), m.GetParamDouble(5),
                             m.GetParamLong(6), m.GetParamLong(7), m.GetParamShort(8), m.GetParamShort(9));
     }},
    {3105,
     [](M& m) {
       return m.MomARMAcoherence(m.GetParamDouble(0), m.GetParamDouble(1), static_cast<int>(m.GetParamLong(2)),
                                 static_cast<int>(m.GetParamLong(3)), m.GetParamDouble(4), m.GetParamDouble(5),
                                 m.GetParamLong(6), m.GetParamLong(7));
     }},
    {3204,
     [](M& m) {
       // The orders come first here, while the three entries above start with two doubles, so
       // their indexes do not carry over.
       return m.MomARMAdependence(static_cast<int>(m.GetParamLong(0)), static_cast<int>(m.GetParamLong(1)),
                                  m.GetParamDouble(2), m.GetParamDouble(3), m.GetParamLong(4));
     }},
};

}  // namespace

// Picks the entry for the ID and runs it on this object; the entry's result is handed back as the
// status.
short CTovCModulAnalyse::Execute(long id) { return RunDispatchEntry(kDispatch, id, *this); }

// Brings the first two inputs onto one grid, using the interpolation type from the function
// options. The fields of out may be used only when this returns true: fewer than two inputs, a
// failed alignment or an empty common grid all give false.
bool CTovCModulAnalyse::AlignTwo(short mode, Aligned* out) {
  float* bufs[2] = {nullptr, nullptr};
  if (InputCount < 2 ||
      AlignInputs(&out->n, &out->step, &out->start, bufs, &out->resampled, 0, FuncOptions.InterpolationType,
                  mode) != 0)
    return false;
  out->a = bufs[0];
  out->b = bufs[1];
  // The pointers are already set here even when the grid is empty, so the result counts, not the
  // pointers.
  return out->n >= 1;
}

// Adds a comma and the title of input 1, then the text, so the order of the calls matters. It
// reads input 1 unchecked; callers make sure that two inputs exist.
void CTovCModulAnalyse::TitleOfTwo(const char* text) {
  SetTitle(",", 1);
  SetTitle(Inputs[1].GetTitle(), 1);
  SetTitle(text, 2);
}

// Sets only data and title; callers then set shift, scale and units where these differ from the
// input's. The length may be smaller than the buffer, as in MomFreq, which hands over two values
// fewer than it allocated.
void CTovCModulAnalyse::OutputOne(float* buf, long n, const char* title) {
  SetData(buf, n);
  SetTitle(title, 2);
}
