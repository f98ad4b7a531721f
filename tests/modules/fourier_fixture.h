// Test helpers of the Fourier module: signals with units, a run through the
// catalogue as the runner makes it, and directly summed transforms to compare
// the module's results with.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "catalogue_run.h"
#include "modules/fourier_module.h"

namespace fourier_test {

using cd = std::complex<double>;
inline constexpr double kPi = std::numbers::pi;

// A single-channel signal (two channels and kind complex when im is given).
inline std::unique_ptr<CTovSignal> Signal(const std::vector<float>& re, float dt = 1, float t0 = 0,
                                          const std::vector<float>& im = {}, const char* title = "t") {
  auto s = im.empty() ? MakeSignal({re}, dt, t0, title) : MakeSignal({re, im}, dt, t0, title);
  if (!im.empty()) s->Type = kSigComplex;
  s->UnitX = "s";
  s->UnitY = "V";
  s->Validate();
  return s;
}

using module_test::Catalogue;

struct Outcome {
  std::unique_ptr<CTovCModul> module;
  short result = 0;
  short valid = 0;
  CTovSignal* out = nullptr;
};

// Runs the function as the runner does: module from the factory, the
// parameter texts (the record's defaults where none is given) and their range
// check, the options, the record's kind masks and the output check.
inline Outcome RunFourier(int32_t id, const std::vector<CTovSignal*>& inputs, const std::vector<std::string>& params = {},
                      CTovFuncOptions options = kStartupFuncOptions) {
  module_test::CatalogueRun run = module_test::RunThroughModule<CTovCModulFourier>(
      id, inputs, module_test::TextPointers(params), module_test::Unset::Preset,
      [&options](CTovCModul& m) { m.FuncOptions = options; });
  Outcome r;
  r.module = std::move(run.module);
  r.result = run.result;
  if (r.module && r.result == r.module->ResultCount && r.result >= 1) {
    r.valid = r.module->ValidateOutput(0);
    r.out = r.module->GetOutput(0);
  }
  return r;
}

// X[k] = sum_j z[j] e^(sign 2 pi i j k / n), summed directly in double.
inline std::vector<cd> Dft(const std::vector<cd>& z, int sign = -1) {
  const size_t n = z.size();
  std::vector<cd> X(n);
  for (size_t k = 0; k < n; ++k)
    for (size_t j = 0; j < n; ++j)
      X[k] += z[j] * std::polar(1.0, sign * 2 * kPi * static_cast<double>((j * k) % n) / static_cast<double>(n));
  return X;
}

inline std::vector<cd> Complex(const std::vector<float>& x) { return std::vector<cd>(x.begin(), x.end()); }

// A test signal without structure: a few incommensurate sines and a ramp.
inline std::vector<float> Mixture(int n) {
  std::vector<float> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    x[static_cast<size_t>(i)] = static_cast<float>(std::sin(0.37 * i) + 0.5 * std::cos(1.91 * i + 0.3) + 0.01 * i);
  return x;
}

inline double MaxAbs(const std::vector<float>& x) {
  double m = 0;
  for (float v : x) m = std::max(m, std::fabs(static_cast<double>(v)));
  return m;
}

}  // namespace fourier_test
