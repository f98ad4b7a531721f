// Runs analysis functions through the module as the runner does: the module
// from the factory, the catalogue's parameters (given texts, else the value
// text, else the default), the parameter check and output validation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalogue_run.h"
#include "modules/analysis_module.h"

namespace analysis_test {

using module_test::Catalogue;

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
  module_test::CatalogueRun run = module_test::RunThroughModule<CTovCModulAnalyse>(
      id, inputs, module_test::TextPointers(params), module_test::Unset::ValueOrDefault,
      [](CTovCModul& m) { m.FuncOptions.InterpolationType = 0; });
  Outcome r;
  r.module = std::move(run.module);
  r.result = run.result;
  if (r.module && r.result >= 1)
    for (short i = 0; i < r.result; ++i)
      if (r.module->ValidateOutput(i) == 1) r.outs.push_back(r.module->GetOutput(i));
  return r;
}

}  // namespace analysis_test
