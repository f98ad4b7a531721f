// Signals for the macro tests.
#pragma once

#include <algorithm>
#include <vector>

#include "signal/listed_signal.h"

// A validated single-channel signal of the samples, x step and title.
inline CTovSignal* NewTestSignal(const std::vector<float>& samples, float scale = 1, const char* title = "s") {
  auto* s = new CTovSignal;
  float* d = new float[samples.size()];
  std::copy(samples.begin(), samples.end(), d);
  s->SetData(d, static_cast<int32_t>(samples.size()));
  s->Scale = scale;
  s->SetTitle(title, 0);
  s->Validate();
  return s;
}
