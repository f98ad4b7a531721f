// The transform engine on every set of vector kernels (the AVX-512 and AVX2
// versions and the SSE2 baseline), at lengths that reach each way of running
// a transform: one register-resident 64-point step, eight rows followed by
// stages or by 256- and 512-point column kernels through the cache, 16 x 64
// points in registers, the blocked two-phase transform with full and partial
// column blocks, odd radices with scalar tails, and Bluestein stages alone
// and inside a blocked plan.
#include "numlib/sp/fft_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {

using cld = std::complex<long double>;

struct Lengths {
  int n;
  const char* path;
};

const Lengths kPaths[] = {
    {8, "one stage"},
    {64, "64 points in registers"},
    {128, "eight rows, 16-point columns in registers"},
    {192, "eight rows, radix 3 and 8"},
    {256, "eight rows, 32-point columns in registers"},
    {512, "eight rows, 64-point columns in registers"},
    {320, "eight rows, radix 5 and 8"},
    {1024, "16 x 64 points, both phases in registers"},
    {1536, "eight rows, radix 3, 8, 8"},
    {2048, "eight rows, 256-point column kernel"},
    {4096, "longest eight-row plan, 512-point column kernel"},
    {4160, "blocked, general radix 13"},
    {8192, "blocked, 256-point first phase kernel, 32-point second phase in registers"},
    {16384, "blocked, 256-point first phase kernel, 64-point second phase in registers"},
    {32768, "blocked, 512-point first phase kernel, 64-point second phase in registers"},
    {15625, "blocked, radix 5 only, partial blocks"},
    {40000, "blocked, 2^6 5^4"},
    {65536, "blocked, 512-point first phase kernel, 128-point second phase in stages"},
    {2 * 2053, "Bluestein stage in a blocked plan"},
    {4099, "prime: one Bluestein stage"},
};

struct Complex {
  std::vector<float> re, im;
  explicit Complex(int n) : re(n), im(n) {}
};

Complex noise(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<float> g(0.0f, 1.0f);
  Complex x(n);
  for (int i = 0; i < n; ++i) {
    x.re[i] = g(gen);
    x.im[i] = g(gen);
  }
  return x;
}

// Bin k of the forward DFT by direct summation in long double; j k is
// reduced modulo n in integers before the angle is formed.
cld direct_bin(const Complex& x, int k) {
  const int64_t n = static_cast<int64_t>(x.re.size());
  const long double step = -2.0L * std::numbers::pi_v<long double> / n;
  cld sum = 0;
  for (int64_t j = 0; j < n; ++j) {
    const long double a = step * static_cast<long double>((j * k) % n);
    sum += cld(x.re[j], x.im[j]) * cld(std::cos(a), std::sin(a));
  }
  return sum;
}

// Every bin up to 1024 points, else 0, 1, n - 1 and 40 random ones.
std::vector<int> checked_bins(int n) {
  std::vector<int> bins;
  if (n <= 1024) {
    for (int k = 0; k < n; ++k) bins.push_back(k);
    return bins;
  }
  bins = {0, 1, n - 1};
  std::mt19937 gen(n);
  std::uniform_int_distribution<int> pick(0, n - 1);
  for (int i = 0; i < 40; ++i) bins.push_back(pick(gen));
  return bins;
}

// Runs each case once per kernel version (a version the processor lacks
// falls back to the next narrower one).
using fft_engine::VectorUnit;
class FftEngineKernels : public ::testing::TestWithParam<VectorUnit> {
 protected:
  void SetUp() override { fft_engine::limit_vector_unit(GetParam()); }
  void TearDown() override { fft_engine::limit_vector_unit(VectorUnit::kAvx512); }
};

// The RMS error relative to the RMS bin, against the direct sum: a float
// FFT stays within a few units of 2^-24 times log2 n.
TEST_P(FftEngineKernels, MatchTheDirectDft) {
  for (const Lengths& c : kPaths) {
    const Complex x = noise(c.n, 11 * c.n);
    Complex y(c.n);
    ASSERT_EQ(fft_engine::forward(x.re.data(), x.im.data(), c.n, y.re.data(), y.im.data()), 0);
    long double err = 0, norm = 0;
    for (int k : checked_bins(c.n)) {
      const cld want = direct_bin(x, k);
      err += std::norm(cld(y.re[k], y.im[k]) - want);
      norm += std::norm(want);
    }
    EXPECT_LT(std::sqrt(static_cast<double>(err / norm)), 2e-6) << c.n << ": " << c.path;
  }
}

// Inverse after forward gives n x; Parseval: sum |X|^2 = n sum |x|^2.
TEST_P(FftEngineKernels, RoundTripAndParseval) {
  for (const Lengths& c : kPaths) {
    const int n = c.n;
    const double dn = n;
    const Complex x = noise(n, 3 * n + 1);
    Complex y(n), z(n);
    ASSERT_EQ(fft_engine::forward(x.re.data(), x.im.data(), n, y.re.data(), y.im.data()), 0);
    ASSERT_EQ(fft_engine::inverse(y.re.data(), y.im.data(), n, z.re.data(), z.im.data()), 0);
    double err = 0, energy_x = 0, energy_y = 0;
    for (int i = 0; i < n; ++i) {
      err += std::norm(std::complex<double>(z.re[i] - dn * x.re[i], z.im[i] - dn * x.im[i]));
      energy_x += std::norm(std::complex<double>(x.re[i], x.im[i]));
      energy_y += std::norm(std::complex<double>(y.re[i], y.im[i]));
    }
    EXPECT_LT(std::sqrt(err / energy_x) / dn, 4e-6) << n << ": " << c.path;
    EXPECT_NEAR(energy_y / (dn * energy_x), 1.0, 4e-6) << n << ": " << c.path;
  }
}

// A complex exponential of frequency f has the transform n at bin f and 0
// elsewhere; the input is exact in float only up to rounding of cos, sin.
TEST_P(FftEngineKernels, ExponentialLandsInItsBin) {
  for (const Lengths& c : kPaths) {
    const int n = c.n, f = n / 3 + 1;
    Complex x(n), y(n);
    for (int j = 0; j < n; ++j) {
      const double a = 2.0 * std::numbers::pi * static_cast<double>((int64_t{j} * f) % n) / n;
      x.re[j] = static_cast<float>(std::cos(a));
      x.im[j] = static_cast<float>(std::sin(a));
    }
    ASSERT_EQ(fft_engine::forward(x.re.data(), x.im.data(), n, y.re.data(), y.im.data()), 0);
    double leak = 0;
    for (int k = 0; k < n; ++k)
      if (k != f) leak = std::max(leak, std::hypot(double{y.re[k]}, double{y.im[k]}));
    EXPECT_NEAR(y.re[f], n, 2e-5 * n) << n << ": " << c.path;
    EXPECT_NEAR(y.im[f], 0.0, 2e-5 * n) << n << ": " << c.path;
    EXPECT_LT(leak, 1e-5 * n) << n << ": " << c.path;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKernelSet, FftEngineKernels,
                         ::testing::Values(VectorUnit::kAvx512, VectorUnit::kAvx2,
                                           VectorUnit::kBaseline),
                         [](const ::testing::TestParamInfo<VectorUnit>& info) {
                           switch (info.param) {
                             case VectorUnit::kAvx512: return std::string("Avx512");
                             case VectorUnit::kAvx2: return std::string("Avx2");
                             default: return std::string("Baseline");
                           }
                         });

}  // namespace
