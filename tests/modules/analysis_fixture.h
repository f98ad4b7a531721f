// Runs analysis functions through the module as the runner does: the module
// from the factory, the catalogue's parameters (given texts, else the value
// text, else the default), the parameter check and output validation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalog/func_catalog.h"
#include "catalog/module_fixture.h"
#include "catalog/module_registry.h"
#include "modules/analysis_module.h"

namespace analysis_test {

inline const CTovFuncCatalog& Catalogue() {
  static const CTovFuncCatalog catalog(nullptr);
  return catalog;
}

// A validated single-channel signal with units s and V.
inline std::unique_ptr<CTovSignal> Sig(const std::vector<float>& x, float scale = 1, float shift = 0,
                                       const char* title = "a") {
  auto s = MakeSignal({x}, scale, shift, title);
  s->UnitX = "s";
  s->UnitY = "V";
  s->Validate();
  return s;
}

// Gaussian white noise of unit variance, the same for every run of a seed.
inline std::vector<float> Noise(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::vector<float> v(static_cast<size_t>(n));
  for (float& x : v) x = static_cast<float>(normal(gen));
  return v;
}

struct Outcome {
  std::unique_ptr<CTovCModul> module;
  short result = 0;
  // The validated outputs (empty when the run failed).
  std::vector<CTovSignal*> outs;
  CTovSignal* out() const { return outs.empty() ? nullptr : outs[0]; }
  std::vector<float> samples(size_t i = 0) const { return i < outs.size() ? ChannelOf(outs[i], 1) : std::vector<float>{}; }
};

inline Outcome RunAnalysis(int32_t id, const std::vector<CTovSignal*>& inputs, const std::vector<std::string>& params = {}) {
  const CTovFuncRecord* rec = Catalogue().Find(id);
  EXPECT_NE(rec, nullptr) << id;
  Outcome r;
  if (!rec) return r;
  r.module = CreateModuleFor(id);
  EXPECT_NE(dynamic_cast<CTovCModulAnalyse*>(r.module.get()), nullptr) << id;
  r.module->FunctionId = id;
  r.module->FunctionName = rec->Name;
  for (CTovSignal* s : inputs) r.module->AddInput(s);
  for (size_t i = 0; i < static_cast<size_t>(rec->ParamCount); ++i) {
    const CTovParamRecord& p = rec->Params[i];
    r.module->AddParam(i < params.size() ? wxString::FromUTF8(params[i]) : p.Value ? *p.Value : p.Default);
  }
  r.module->CheckParameters(const_cast<CTovFuncRecord*>(rec));
  r.module->FuncOptions.InterpolationType = 0;
  r.result = r.module->RunFunction(id, rec->InKind.data());
  if (r.result >= 1)
    for (short i = 0; i < r.result; ++i)
      if (r.module->ValidateOutput(i) == 1) r.outs.push_back(r.module->GetOutput(i));
  return r;
}

}  // namespace analysis_test
