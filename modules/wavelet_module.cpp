/*
 * Maps function IDs to member calls and manages the library's current wavelet: building it from
 * numbers, loading, saving, drawing it and choosing its boundary treatment. Execute looks the ID
 * up in kDispatch, whose entries read the parameters by position and pass them on. The wavelet is
 * global library state, so what is defined or loaded here is what later transforms use. After a
 * wavelet is created, the boundary treatment has to be set again for it. Functions that change
 * this state return 0 because they make no signal, while drawing returns 1.
 */
#include "modules/wavelet_module.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "modules/module_dispatch.h"
#include "modules/module_factory.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_file.h"
#include "numlib/sp/wavelet_record.h"
#include "numlib/sp/wavelet_scaling.h"

HALVARIND_MODULE_CLASS(5, CTovCModulWavelet)

namespace {

// A parameter narrowed to the 16 bits the library takes, saturating so that
// a huge value stays out of range instead of wrapping into it.
short Narrow(long v) {
  // 70000 becomes 32767, where a bare cast would give 4464, a value that might pass as a valid
  // order.
  return static_cast<short>(std::clamp<long>(v, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

}  // namespace

namespace {

using M = CTovCModulWavelet;
using Shrinking = M::Shrinking;

// The lambdas capture nothing and get the module as an argument, so one constant table serves all
// instances. An index passed to a getter is the parameter's position in the catalogue function, so
// it must change together with that function's parameter list. Pairs such as 5000 and 5001 share
// one method and differ in a fixed argument.
const CTovDispatchEntry<M> kDispatch[] = {
    {5000, [](M& m) { return m.DWTTransform(m.GetParamLong(0), false); }},
    {5001, [](M& m) { return m.DWTTransform(m.GetParamLong(0), true); }},
    {5002, [](M& m) { return m.DWTDetailApprox(m.GetParamLong(0), false); }},
    {5003, [](M& m) { return m.DWTDetailApprox(m.GetParamLong(0), true); }},
    {5004, [](M& m) { return m.Shrink(m.GetParamLong(0), m.GetParamDouble(1), Shrinking::kSoft); }},
    {5005, [](M& m) { return m.Shrink(m.GetParamLong(0), m.GetParamDouble(1), Shrinking::kHard); }},
    {5006, [](M& m) { return m.DefineWavelet(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2)); }},
    {5007, [](M& m) { return m.LoadWavelet(m.GetParamText(0)); }},
    {5008, [](M& m) { return m.SaveWavelet(m.GetParamText(0)); }},
    {5009, [](M& m) { return m.WPD(m.GetParamLong(0)); }},
    {5010, [](M& m) { return m.ShowWavelet(m.GetParamLong(0), m.GetParamLong(1), m.GetParamLong(2)); }},
    {5011, [](M& m) { return m.ContWaveletTrafo(m.GetParamLong(0)); }},
    {5012, [](M& m) { return m.Shrink(m.GetParamLong(0), 0.0, Shrinking::kSure); }},
    {5013, [](M& m) { return m.SetBoundary(m.GetParamLong(0)); }},
    {5014, [](M& m) { return m.WTT(m.GetParamLong(0), m.GetParamDouble(1), m.GetParamLong(2), m.GetParamLong(3)); }},
    {5015, [](M& m) { return m.WaveletExtract(m.GetParamLong(0), m.GetParamLong(1)); }},
    {5016, [](M& m) { return m.WPDExtract(m.GetParamLong(0), m.GetParamLong(1)); }},
    {5017,
     [](M& m) {
       // Named locals read the parameters in order, which an argument list would not guarantee,
       // since C++ leaves the evaluation order of arguments open.
       const short type = m.GetParamShort(0);
       const short quadrature = m.GetParamShort(1);
       const double lo = m.GetParamDouble(2);
       const double hi = m.GetParamDouble(3);
       const long scales = m.GetParamLong(4);
       return m.FullContWaveletTrafo(type, quadrature, lo, hi, scales, m.GetParamLong(5));
     }},
    {5018,
     [](M& m) {
       const short norm = m.GetParamShort(0);
       return m.Indicator(norm, m.GetParamShort(1));
     }},
};

}  // namespace

short CTovCModulWavelet::Execute(long id) { return RunDispatchEntry(kDispatch, id, *this); }

// ---------------------------------------------------------------- the current wavelet

short CTovCModulWavelet::DefineWavelet(long type, long order1, long order2) {
  // The library reports a refusal itself and keeps the previous wavelet.
  WaveletLock lock;
  // The null file name selects building from the three numbers. The return value is not used, so
  // the function reports 0 after a refusal too, and the treatment is then renewed for the wavelet
  // that was kept.
  create_wavelet(Narrow(type), Narrow(order1), Narrow(order2), nullptr);
  set_boundary_treatment(kBoundaryKeep);
  return 0;
}

short CTovCModulWavelet::SetBoundary(long choice) {
  // The order of this table is the meaning of the choice: 0 zero, 1 mirror, 2 periodic. Another
  // number leaves the treatment as it is and still returns 0.
  constexpr unsigned short kModes[] = {kBoundaryZero, kBoundaryMirror, kBoundaryPeriodic};
  if (choice >= 0 && choice < 3) set_boundary_treatment(kModes[choice]);
  return 0;
}

short CTovCModulWavelet::LoadWavelet(const wxString& file) {
  WaveletLock lock;
  // The three zeros are placeholders beside a file name. The temporary UTF-8 buffer lives until
  // the end of the full expression, so the pointer stays valid during the call.
  if (!create_wavelet(0, 0, 0, file.utf8_str().data())) return kRunFailed;
  // The edge systems belong to a wavelet: the loaded one gets the present treatment.
  set_boundary_treatment(kBoundaryKeep);
  return 0;
}

short CTovCModulWavelet::SaveWavelet(const wxString& file) {
  return save_wavelet(file.utf8_str().data()) ? 0 : kRunFailed;
}

short CTovCModulWavelet::ShowWavelet(long function, long transform, long octaves) {
  // function 0 scaling function, 1 mother wavelet; transform 0 analysis, 1
  // synthesis. The library numbers its kinds synthesis first (0 scaling, 1
  // mother) and analysis after (2, 3), and its drawing modes likewise.
  if (function < 0 || function > 1 || transform < 0 || transform > 1) {
    Error("Wrong wavelet type (system error, please report)\n");
    return kRunFailed;
  }
  // The lock taken below spans both the length query and the drawing, so the buffer is sized for
  // the same wavelet that fills it.
  const bool analysis = transform == 0;
  const short k = Narrow(octaves);
  WaveletLock lock;
  // The analysis mother wavelet is kind 2 + 1 = 3 and the synthesis scaling function kind 0 + 0 =
  // 0.
  const int length = wavelet_support(static_cast<short>((analysis ? 2 : 0) + function), k);
  if (length < 1) {
    Error("Wrong wavelet type (system error, please report)\n");
    return kRunFailed;
  }
  float* values = NewZeroBuffer(length);
  if (!values) return kRunFailed;
  // The two drawing routines number their modes differently: 1 and 0 for the scaling function, 3
  // and 2 for the mother wavelet, analysis first in both pairs.
  const int made = function == 0 ? scaling_function(analysis ? 1 : 0, values, length, k)
                                 : mother_wavelet(analysis ? 3 : 2, values, length, k);
  if (made < 1) return kRunFailed;
  SetData(values, length);
  // One unit of the abscissa holds 2^k samples, so the step is 2^-k: k = 3 gives 0.125.
  SetScale(static_cast<float>(std::ldexp(1.0, -k)));
  SetTitle(analysis ? " for Analysis" : " for Synthesis", 0);
  SetTitle(function == 0 ? "Scaling Function" : "Mother Wavelet", 0);
  return 1;
}
