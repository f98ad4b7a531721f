// Runs generic catalogue functions as the runner does: the module from the
// factory, the parameter texts (the catalogue default where a case gives
// none), the parameter check, the record's kind masks and output validation.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_run.h"
#include "modules/generic_module.h"

namespace generic_test {

constexpr float U = kUndefined;

inline std::unique_ptr<CTovSignal> Sig(const std::vector<std::vector<float>>& channels, int32_t kind = kSigSignal,
                                       const char* title = "a", float scale = 1, float shift = 0) {
  auto s = MakeSignal(channels, scale, shift, title);
  s->Type = kind;
  s->UnitX = "s";
  s->UnitY = "V";
  s->Validate();
  return s;
}

using Owned = std::vector<std::unique_ptr<CTovSignal>>;

// The signals of a case, owned by it.
template <class... More>
Owned Signals(std::unique_ptr<CTovSignal> first, More... more) {
  Owned v;
  v.push_back(std::move(first));
  (v.push_back(std::move(more)), ...);
  return v;
}

inline std::vector<CTovSignal*> Pointers(const Owned& owned) {
  std::vector<CTovSignal*> v;
  for (const auto& s : owned) v.push_back(s.get());
  return v;
}

using module_test::Catalogue;

struct Outcome {
  std::unique_ptr<CTovCModul> module;
  short result = 0;
  // The outputs handed over (all valid), when the result equals the result count.
  std::vector<CTovSignal*> outputs;
  CTovSignal* out = nullptr;  // outputs[0]
};

// params[i] == nullptr, or a missing entry, takes the catalogue's default
// text (or its initial value text when it has no default).
inline Outcome RunGeneric(int32_t id, const std::vector<CTovSignal*>& inputs,
                          const std::vector<const char*>& params = {}, CTovFuncOptions options = CTovFuncOptions{}) {
  module_test::CatalogueRun run = module_test::RunThroughModule<CTovCModulGeneric>(
      id, inputs, params, module_test::Unset::Preset, [&options](CTovCModul& m) { m.FuncOptions = options; });
  Outcome r;
  r.module = std::move(run.module);
  r.result = run.result;
  if (r.module && r.result >= 1 && r.result == r.module->ResultCount) {
    for (short i = 0; i < r.module->GetOutputCount(); ++i) {
      EXPECT_EQ(r.module->ValidateOutput(i), 1) << id << " output " << i;
      r.outputs.push_back(r.module->GetOutput(i));
    }
    r.out = r.outputs.empty() ? nullptr : r.outputs[0];
  }
  return r;
}

inline void ExpectSamples(const std::vector<float>& got, const std::vector<float>& want, const std::string& what,
                          float tolerance = 1e-5f) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    if (want[i] == U)
      EXPECT_EQ(got[i], U) << what << " sample " << i;
    else
      EXPECT_NEAR(got[i], want[i], tolerance * std::max(1.0f, std::fabs(want[i]))) << what << " sample " << i;
  }
}

}  // namespace generic_test
