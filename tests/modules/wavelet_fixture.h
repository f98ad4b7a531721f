// What the wavelet module tests share: the catalogue, a run of one wavelet
// function as the runner does it, and a scoped current wavelet.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue_run.h"
#include "modules/wavelet_module.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_record.h"

inline const CTovFuncCatalog& WaveletCatalogue() { return module_test::Catalogue(); }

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
  module_test::CatalogueRun run = module_test::RunThroughModule<CTovCModulWavelet>(
      id, inputs, module_test::TextPointers(params), module_test::Unset::Default);
  WaveletRun r;
  r.module = std::move(run.module);
  r.result = run.result;
  if (r.module && r.result >= 1 && r.result == r.module->ResultCount && r.module->ValidateOutput(0) == 1)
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
