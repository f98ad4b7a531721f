// Test helpers for module tests: signals built from sample lists and a module
// whose Execute is a function the test sets.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "catalog/module_range.h"
#include "signal/listed_signal.h"

// A validated signal of one channel per sample list (more lists: multi-channel).
inline std::unique_ptr<CTovSignal> MakeSignal(const std::vector<std::vector<float>>& channels, float scale = 1,
                                              float shift = 0, const char* title = "t") {
  auto s = std::make_unique<CTovSignal>();
  std::vector<float*> arrays;
  std::vector<int32_t> sizes;
  for (const auto& c : channels) {
    float* a = new float[c.size() + 2];
    std::copy(c.begin(), c.end(), a);
    arrays.push_back(a);
    sizes.push_back(static_cast<int32_t>(c.size()));
  }
  if (arrays.size() == 1)
    s->SetData(arrays[0], sizes[0]);
  else
    s->SetMultiData(arrays.data(), sizes.data(), static_cast<int16_t>(arrays.size()));
  s->Scale = scale;
  s->Shift = shift;
  s->SetTitle(title, 0);
  s->Validate();
  return s;
}

inline std::vector<float> Ramp(int n, float start = 0, float step = 1) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = start + step * static_cast<float>(i);
  return v;
}

// A module whose Execute calls `run` with the module.
class ProbeModule : public CTovCModulRangeDef {
 public:
  std::function<short(ProbeModule&, long)> run;
  short Execute(long id) override { return run ? run(*this, id) : kRunFailed; }
};

// The samples of channel c (from 1) of a signal.
inline std::vector<float> ChannelOf(const CTovSignal* s, int16_t c) {
  const CTovChannel* ch = s->GetChannel(c);
  if (!ch || !ch->Data) return {};
  return std::vector<float>(ch->Data, ch->Data + ch->Size);
}
