// Runs of nonlinear catalogue functions through the module, as the runner
// makes them: module from the factory, parameter texts (the record's initial
// values where a test gives none), parameter check, the record's kind masks
// and output validation, with every message recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_run.h"
#include "modules/nonlinear_module.h"
#include "recording_bridge.h"

namespace nonlinear_test {

using module_test::Catalogue;

// A single-channel signal with x step dt, origin t0 and the x unit "s".
inline std::unique_ptr<CTovSignal> Sig(const std::vector<float>& x, float dt = 1, float t0 = 0, const char* title = "a",
                                       const char* unitX = "s") {
  auto s = MakeSignal({x}, dt, t0, title);
  s->UnitX = unitX;
  s->UnitY = "V";
  s->Validate();
  return s;
}

struct Run {
  std::unique_ptr<CTovCModul> module;
  short result = 0;
  CTovSignal* out = nullptr;  // the validated output, when there is one
  std::string errors, messages;
  std::vector<std::string> message_texts;
  std::vector<int> gauges;  // function IDs of the progress bars opened
};

// abortAfter > 0: the progress bridge answers "abort" from that update on.
inline Run RunFunction(int32_t id, const std::vector<CTovSignal*>& inputs, const std::vector<std::string>& params = {},
                       int abortAfter = 0) {
  Run r;
  if (!Catalogue().Find(id)) {
    ADD_FAILURE() << "no record " << id;
    return r;
  }
  RecordingBridge bridge;
  bridge.AbortAfterUpdates(abortAfter);
  module_test::CatalogueRun run = module_test::RunThroughModule<CTovCModulNonLinear>(
      id, inputs, module_test::TextPointers(params), module_test::Unset::ValueOrDefault);
  r.module = std::move(run.module);
  r.result = run.result;
  if (r.module && r.result == 1 && r.module->ResultCount == 1 && r.module->ValidateOutput(0))
    r.out = r.module->GetOutput(0);
  r.errors = bridge.errors();
  r.messages = bridge.messages();
  r.message_texts = bridge.texts(MessageKind::Message);
  r.gauges = bridge.begun();
  return r;
}

inline std::vector<float> Samples(const CTovSignal* s, int16_t channel = 1) { return ChannelOf(s, channel); }

// n samples of a unit sine of the given period (in samples).
inline std::vector<float> Sine(int n, double period) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * M_PI * i / period));
  return v;
}

}  // namespace nonlinear_test
