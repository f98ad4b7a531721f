// Test helpers for the generic module: signals with units, and a run of one
// function ID on a module made directly (parameters and inputs set, Execute
// called, the first output validated as the runner does).
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalog/module_fixture.h"
#include "modules/generic_module.h"

inline std::unique_ptr<CTovSignal> GSig(const std::vector<std::vector<float>>& channels, int32_t kind = kSigSignal,
                                        float scale = 1, float shift = 0, const char* title = "t",
                                        const char* unitX = "s", const char* unitY = "V") {
  auto s = MakeSignal(channels, scale, shift, title);
  s->Type = kind;
  s->UnitX = unitX;
  s->UnitY = unitY;
  s->Validate();
  return s;
}

struct GenericRun {
  std::unique_ptr<CTovCModulGeneric> module = std::make_unique<CTovCModulGeneric>();
  short result = 0;
  short valid = 0;
  CTovSignal* out = nullptr;

  std::vector<float> Channel(int16_t c = 1) const { return out ? ChannelOf(out, c) : std::vector<float>{}; }
  std::vector<std::string> Returns() const {
    std::vector<std::string> v;
    for (short i = 0; i < module->ReturnCount; ++i) v.push_back(module->Returns[static_cast<size_t>(i)].ToStdString());
    return v;
  }
  double Return(int i) const { return std::stod(module->Returns[static_cast<size_t>(i)].ToStdString()); }
};

inline GenericRun RunGeneric(long id, const std::vector<CTovSignal*>& inputs,
                             const std::vector<std::string>& params = {}) {
  GenericRun r;
  r.module->FunctionId = id;
  for (CTovSignal* s : inputs) r.module->AddInput(s);
  for (const std::string& p : params) r.module->AddParam(wxString::FromUTF8(p));
  r.result = r.module->Execute(id);
  if (r.result >= 1 && r.module->GetOutput(0)) {
    r.valid = r.module->ValidateOutput(0);
    r.out = r.module->GetOutput(0);
  }
  return r;
}

// Least-squares slope of log(y) over log(x) for the curve values whose x
// (origin + i * step) lies in [lo, hi].
inline double LogLogSlope(const CTovSignal* s, double lo, double hi) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  const std::vector<float> y = ChannelOf(s, 1);
  for (size_t i = 0; i < y.size(); ++i) {
    const double x = s->Shift + s->Scale * static_cast<double>(i);
    if (x < lo || x > hi || !(y[i] > 0)) continue;
    const double lx = std::log(x), ly = std::log(static_cast<double>(y[i]));
    n += 1;
    sx += lx;
    sy += ly;
    sxx += lx * lx;
    sxy += lx * ly;
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}
