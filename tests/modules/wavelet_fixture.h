// What the wavelet module tests share: the catalogue, a run of one wavelet
// function as the runner does it, and a scoped current wavelet.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/func_catalog.h"
#include "catalog/module_fixture.h"
#include "catalog/module_registry.h"
#include "modules/wavelet_module.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"

inline const CTovFuncCatalog& WaveletCatalogue() {
  static const CTovFuncCatalog catalog(nullptr);
  return catalog;
}

struct WaveletRun {
  std::unique_ptr<CTovCModul> module;
  short result = 0;
  CTovSignal* out = nullptr;  // the validated output, null on failure

  std::vector<float> Samples() const { return out ? ChannelOf(out, 1) : std::vector<float>{}; }
};

// Module from the factory, the parameter texts (the record's default where
// none is given), the parameter check, the record's kind masks and the
// validation of the output.
inline WaveletRun RunWavelet(int32_t id, const std::vector<CTovSignal*>& inputs,
                             const std::vector<std::string>& params = {}) {
  const CTovFuncRecord* rec = WaveletCatalogue().Find(id);
  WaveletRun r;
  if (!rec) {
    ADD_FAILURE() << "no record " << id;
    return r;
  }
  r.module = CreateModuleFor(id);
  EXPECT_NE(dynamic_cast<CTovCModulWavelet*>(r.module.get()), nullptr);
  r.module->FunctionId = id;
  r.module->FunctionName = rec->Name;
  for (CTovSignal* s : inputs) r.module->AddInput(s);
  for (size_t i = 0; i < static_cast<size_t>(rec->ParamCount); ++i)
    r.module->AddParam(i < params.size() ? wxString::FromUTF8(params[i]) : rec->Params[i].Default);
  r.module->CheckParameters(const_cast<CTovFuncRecord*>(rec));
  r.result = r.module->RunFunction(id, rec->InKind.data());
  if (r.result >= 1 && r.result == r.module->ResultCount && r.module->ValidateOutput(0) == 1)
    r.out = r.module->GetOutput(0);
  return r;
}

// Makes a wavelet current for the scope of a test and restores Daubechies 4
// with periodic treatment (the start-up wavelet) afterwards.
class ScopedWavelet {
 public:
  ScopedWavelet(short type, short order1, short order2, unsigned short mode) {
    EXPECT_EQ(create_wavelet(type, order1, order2, nullptr), 1) << type << " " << order1 << "-" << order2;
    set_boundary_treatment(mode);
  }
  ~ScopedWavelet() {
    create_wavelet(0, 4, 0, nullptr);
    set_boundary_treatment(kBoundaryPeriodic);
  }
  ScopedWavelet(const ScopedWavelet&) = delete;
  ScopedWavelet& operator=(const ScopedWavelet&) = delete;
};

// A smooth test signal with some structure at every scale.
inline std::vector<float> TestWave(int n) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    v[static_cast<size_t>(i)] = static_cast<float>(std::sin(0.05 * i) + 0.4 * std::cos(0.9 * i + 0.3) +
                                                   0.01 * i + (i % 7 == 3 ? 0.5 : 0.0));
  return v;
}
