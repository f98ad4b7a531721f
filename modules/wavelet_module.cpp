#include "modules/wavelet_module.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  return static_cast<short>(std::clamp<long>(v, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

}  // namespace

short CTovCModulWavelet::Execute(long id) {
  switch (id) {
    case 5000: return DWTTransform(GetParamLong(0), false);
    case 5001: return DWTTransform(GetParamLong(0), true);
    case 5002: return DWTDetailApprox(GetParamLong(0), false);
    case 5003: return DWTDetailApprox(GetParamLong(0), true);
    case 5004: return Shrink(GetParamLong(0), GetParamDouble(1), Shrinking::kSoft);
    case 5005: return Shrink(GetParamLong(0), GetParamDouble(1), Shrinking::kHard);
    case 5006: return DefineWavelet(GetParamLong(0), GetParamLong(1), GetParamLong(2));
    case 5007: return LoadWavelet(GetParamText(0));
    case 5008: return SaveWavelet(GetParamText(0));
    case 5009: return WPD(GetParamLong(0));
    case 5010: return ShowWavelet(GetParamLong(0), GetParamLong(1), GetParamLong(2));
    case 5011: return ContWaveletTrafo(GetParamLong(0));
    case 5012: return Shrink(GetParamLong(0), 0.0, Shrinking::kSure);
    case 5013: return SetBoundary(GetParamLong(0));
    case 5014: return WTT(GetParamLong(0), GetParamDouble(1), GetParamLong(2), GetParamLong(3));
    case 5015: return WaveletExtract(GetParamLong(0), GetParamLong(1));
    case 5016: return WPDExtract(GetParamLong(0), GetParamLong(1));
    case 5017: {
      const short type = GetParamShort(0);
      const short quadrature = GetParamShort(1);
      const double lo = GetParamDouble(2);
      const double hi = GetParamDouble(3);
      const long scales = GetParamLong(4);
      return FullContWaveletTrafo(type, quadrature, lo, hi, scales, GetParamLong(5));
    }
    case 5018: {
      const short norm = GetParamShort(0);
      return Indicator(norm, GetParamShort(1));
    }
    default: return kRunFailed;
  }
}

// ---------------------------------------------------------------- the current wavelet

short CTovCModulWavelet::DefineWavelet(long type, long order1, long order2) {
  // The library reports a refusal itself and keeps the previous wavelet.
  WaveletLock lock;
  create_wavelet(Narrow(type), Narrow(order1), Narrow(order2), nullptr);
  set_boundary_treatment(kBoundaryKeep);
  return 0;
}

short CTovCModulWavelet::SetBoundary(long choice) {
  constexpr unsigned short kModes[] = {kBoundaryZero, kBoundaryMirror, kBoundaryPeriodic};
  if (choice >= 0 && choice < 3) set_boundary_treatment(kModes[choice]);
  return 0;
}

short CTovCModulWavelet::LoadWavelet(const wxString& file) {
  WaveletLock lock;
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
  const bool analysis = transform == 0;
  const short k = Narrow(octaves);
  WaveletLock lock;
  const int length = wavelet_support(static_cast<short>((analysis ? 2 : 0) + function), k);
  if (length < 1) {
    Error("Wrong wavelet type (system error, please report)\n");
    return kRunFailed;
  }
  float* values = NewZeroBuffer(length);
  if (!values) return kRunFailed;
  const int made = function == 0 ? scaling_function(analysis ? 1 : 0, values, length, k)
                                 : mother_wavelet(analysis ? 3 : 2, values, length, k);
  if (made < 1) return kRunFailed;
  SetData(values, length);
  SetScale(static_cast<float>(std::ldexp(1.0, -k)));
  SetTitle(analysis ? " for Analysis" : " for Synthesis", 0);
  SetTitle(function == 0 ? "Scaling Function" : "Mother Wavelet", 0);
  return 1;
}
