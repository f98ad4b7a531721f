// What the module tests share: the whole catalogue, built once, and a run of
// one catalogue function through its module as the function runner makes it
// (the module from the factory, its ID and name, the inputs, the parameter
// texts, the parameter check, the record's kind masks). Each module's test
// helpers add their own signals and their view of the outputs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "catalog/func_catalog.h"
#include "catalog/module_fixture.h"
#include "catalog/module_registry.h"

namespace module_test {

inline const CTovFuncCatalog& Catalogue() {
  static const CTovFuncCatalog catalog(nullptr);
  return catalog;
}

// Where the text of a parameter that a test leaves out comes from.
enum class Unset {
  Default,         // the registered default text
  ValueOrDefault,  // the registered value text, else the default text
  // As the parameter check presets an empty number: the default by its rule
  // (computed from the inputs for the rules from 100), else the value text.
  Preset,
};

inline wxString UnsetText(const CTovParamRecord& p, Unset unset, const CTovCModul& module) {
  switch (unset) {
    case Unset::Default: return p.Default;
    case Unset::ValueOrDefault: return p.Value.value_or(p.Default);
    case Unset::Preset: break;
  }
  wxString text = p.DefaultRule >= 0 ? p.Default : p.Value.value_or(wxString());
  if (p.DefaultRule >= 100) static_cast<const CTovCModulRangeDef&>(module).GetDefault(p.DefaultRule, &text);
  return text;
}

// Pointers to the texts (valid while `texts` lives), for RunThroughModule.
inline std::vector<const char*> TextPointers(const std::vector<std::string>& texts) {
  std::vector<const char*> v;
  for (const std::string& t : texts) v.push_back(t.c_str());
  return v;
}

struct CatalogueRun {
  const CTovFuncRecord* record = nullptr;
  std::unique_ptr<CTovCModul> module;  // null when the ID has no record or module
  short result = kRunFailed;
};

// Runs function id with the given parameter texts (UTF-8; a null or missing
// entry takes the text `unset` says). `beforeRun`, when set, adjusts the
// module after the parameter check (the processing options). Module names the
// class the factory must create for the ID.
template <class Module = CTovCModul>
CatalogueRun RunThroughModule(int32_t id, const std::vector<CTovSignal*>& inputs,
                              const std::vector<const char*>& params, Unset unset,
                              const std::function<void(CTovCModul&)>& beforeRun = {}) {
  CatalogueRun r;
  r.record = Catalogue().Find(id);
  EXPECT_NE(r.record, nullptr) << "no record " << id;
  if (!r.record) return r;
  r.module = CreateModuleFor(id);
  EXPECT_NE(r.module, nullptr) << id;
  if (!r.module) return r;
  if constexpr (!std::is_same_v<Module, CTovCModul>) {
    EXPECT_NE(dynamic_cast<Module*>(r.module.get()), nullptr) << id;
  }
  r.module->FunctionId = id;
  r.module->FunctionName = r.record->Name;
  r.module->Gaps = r.record->Gaps;
  for (CTovSignal* s : inputs) r.module->AddInput(s);
  for (size_t i = 0; i < static_cast<size_t>(r.record->ParamCount); ++i)
    r.module->AddParam(i < params.size() && params[i] ? wxString::FromUTF8(params[i])
                                                       : UnsetText(r.record->Params[i], unset, *r.module));
  r.module->CheckParameters(const_cast<CTovFuncRecord*>(r.record));
  if (beforeRun) beforeRun(*r.module);
  r.result = r.module->RunFunction(id, r.record->InKind.data());
  return r;
}

}  // namespace module_test
