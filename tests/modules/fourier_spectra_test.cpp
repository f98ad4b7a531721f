// Spectra, the complex FFT and its inverse, the cepstra and the spectral
// options of the Fourier module, against directly summed transforms and
// closed forms.
#include <gtest/gtest.h>

#include "modules/fourier_fixture.h"
#include "recording_bridge.h"

namespace {

using namespace fourier_test;

constexpr CTovFuncOptions kHanning{4, 0, 3, 5};
constexpr CTovFuncOptions kBoxcar{2, 0, 3, 5};

TEST(FourierSpectra, PowerSpectrumIsTheWelchDensityAndAmplitudeItsRoot) {
  RecordingBridge bridge;
  const int n = 1000, L = 128, overlap = 48;
  const float dt = 0.01f;
  const std::vector<float> x = Mixture(n);
  auto in = Signal(x, dt);
  Outcome power = RunFourier(4001, {in.get()}, {std::to_string(L), std::to_string(overlap)}, kHanning);
  Outcome ampl = RunFourier(4000, {in.get()}, {std::to_string(L), std::to_string(overlap)}, kHanning);
  ASSERT_EQ(power.valid, 1) << bridge.errors();
  ASSERT_EQ(ampl.valid, 1) << bridge.errors();

  // Welch's one-sided density: 2 |X_k|^2 / (fs sum w^2), averaged over the
  // segments, with the plain (unnormalised) Hann window.
  std::vector<double> w(L), density(L / 2);
  double energy = 0;
  for (int i = 0; i < L; ++i) energy += (w[i] = 0.5 * (1 - std::cos(2 * kPi * i / (L - 1)))) * w[i];
  int segments = 0;
  for (int s = 0; s + L <= n; s += L - overlap, ++segments) {
    std::vector<cd> seg(L);
    for (int i = 0; i < L; ++i) seg[i] = x[static_cast<size_t>(s + i)] * w[i];
    const std::vector<cd> X = Dft(seg);
    for (int k = 0; k < L / 2; ++k) density[k] += 2 * std::norm(X[k]) * dt / energy;
  }
  const std::vector<float> P = ChannelOf(power.out, 1), A = ChannelOf(ampl.out, 1);
  ASSERT_EQ(P.size(), static_cast<size_t>(L / 2));
  ASSERT_EQ(A.size(), P.size());
  for (int k = 1; k < L / 2; ++k) {
    const double want = density[k] / segments;
    EXPECT_NEAR(P[k], want, 1e-4 * want + 1e-9) << "bin " << k;
    EXPECT_NEAR(static_cast<double>(A[k]) * A[k], 2 * dt * L * P[k], 1e-4 * A[k] * A[k]) << "bin " << k;
  }
  EXPECT_FLOAT_EQ(power.out->Scale, 1 / (dt * L));
  EXPECT_EQ(power.out->Shift, 0);
  EXPECT_STREQ(power.out->Title, "PowerSpect(t)");
  EXPECT_EQ(power.out->UnitY, "V\xC2\xB2s");
  EXPECT_EQ(power.out->UnitX, "Hz");
  EXPECT_STREQ(ampl.out->Title, "AmplSpect(t)");
  EXPECT_EQ(ampl.out->UnitY, "Vs");
}

TEST(FourierSpectra, SpectrumAxisAndTheEmptyWindow) {
  RecordingBridge bridge;
  auto in = Signal(Mixture(1000), 0.001f);
  Outcome r = RunFourier(4000, {in.get()}, {"256", "0"});
  ASSERT_EQ(r.valid, 1);
  EXPECT_EQ(r.out->GetSize(), 128);
  EXPECT_FLOAT_EQ(r.out->Scale, 3.90625f);
  // A window of 0 or 1 sample has no bins: the output check refuses it.
  for (const char* window : {"0", "1"}) {
    Outcome empty = RunFourier(4001, {in.get()}, {window, "0"});
    EXPECT_NE(empty.valid, 1) << window;
  }
  EXPECT_NE(bridge.errors().find("Can't create signal with size < 1"), std::string::npos);
}

TEST(FourierSpectra, PhaseSpectrumTakesTheOriginOut) {
  RecordingBridge bridge;
  const int n = 64;
  const float dt = 0.5f, t0 = 3.25f;
  const double f = 5 / (n * dt), phi = 0.7;
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::cos(2 * kPi * f * (t0 + i * dt) + phi));
  auto in = Signal(x, dt, t0);
  Outcome r = RunFourier(4002, {in.get()}, {}, kBoxcar);
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  const std::vector<float> ph = ChannelOf(r.out, 1);
  ASSERT_EQ(ph.size(), static_cast<size_t>(n / 2));
  EXPECT_NEAR(ph[5], phi * 180 / kPi, 1e-3);
  for (float v : ph) EXPECT_LE(std::fabs(v), 180.0f);
  EXPECT_FLOAT_EQ(r.out->Scale, 1 / (dt * n));
  EXPECT_EQ(r.out->UnitY, "deg");
  EXPECT_STREQ(r.out->Title, "PhaseSpect(t)");
}

// Output element i of FFT is bin k = i - n/2 of the DFT times e^(-i k w), w = 2 pi t0 / (dt n).
TEST(FourierSpectra, FftIsTheDftWithTheOriginFactorFromTheMostNegativeFrequency) {
  RecordingBridge bridge;
  const float dt = 0.1f, t0 = 0.3f;
  for (int n : {8, 7}) {
    for (bool complex : {false, true}) {
      const std::vector<float> re = Mixture(n);
      std::vector<float> im;
      if (complex)
        for (int i = 0; i < n; ++i) im.push_back(static_cast<float>(std::cos(0.8 * i * i)));
      auto in = Signal(re, dt, t0, im);
      Outcome r = RunFourier(4305, {in.get()}, {});
      const std::string what = std::to_string(n) + (complex ? " complex" : " real");
      ASSERT_EQ(r.valid, 1) << what << bridge.errors();
      std::vector<cd> z(n);
      for (int i = 0; i < n; ++i) z[i] = cd(re[i], complex ? im[i] : 0.0);
      const std::vector<cd> X = Dft(z);
      const std::vector<float> outRe = ChannelOf(r.out, 1), outIm = ChannelOf(r.out, 2);
      ASSERT_EQ(outRe.size(), static_cast<size_t>(n)) << what;
      const int h = n / 2;
      const double w = t0 * 2 * kPi / dt / n;
      for (int i = 0; i < n; ++i) {
        const int k = i - h;
        const cd want = X[static_cast<size_t>((k + n) % n)] * std::polar(1.0, -k * w);
        EXPECT_NEAR(outRe[i], want.real(), 1e-4) << what << " element " << i;
        EXPECT_NEAR(outIm[i], want.imag(), 1e-4) << what << " element " << i;
      }
      EXPECT_EQ(r.out->Type, kSigComplex);
      EXPECT_FLOAT_EQ(r.out->Shift, -static_cast<float>(h) / (dt * n)) << what;
      EXPECT_FLOAT_EQ(r.out->Scale, 1 / (dt * n));
      EXPECT_EQ(r.out->UnitX, "Hz");
      EXPECT_STREQ(r.out->Title, "ComplexFFT(t)");
    }
  }
}

TEST(FourierSpectra, InverseOfTheFftReturnsTheSignalAtEvenOddAndPrimeLengths) {
  RecordingBridge bridge;
  const float dt = 0.1f;  // neither the step nor the frequency step is a power of two
  for (int n : {64, 45, 97, 1009, 1000000}) {
    for (int shift : {0, 3}) {
      const std::vector<float> x = Mixture(n);
      auto in = Signal(x, dt, static_cast<float>(shift) * dt);
      Outcome fwd = RunFourier(4305, {in.get()}, {});
      ASSERT_EQ(fwd.valid, 1) << n << bridge.errors();
      Outcome inv = RunFourier(4306, {fwd.out}, {});
      ASSERT_EQ(inv.valid, 1) << n << bridge.errors();
      const std::vector<float> re = ChannelOf(inv.out, 1), im = ChannelOf(inv.out, 2);
      ASSERT_EQ(re.size(), static_cast<size_t>(n));
      // An origin t0 stays in the spectrum's phase: the result is the signal
      // shifted circularly by t0 / dt samples. Float transforms, whose error
      // grows with the length at a prime one.
      const bool prime = n == 97 || n == 1009;
      const double tol = (prime ? 3e-7 * n : 2e-6) * MaxAbs(x) + 1e-5;
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(re[i], x[static_cast<size_t>((i - shift + n) % n)], tol) << n << " sample " << i;
        EXPECT_NEAR(im[i], 0, tol) << n << " sample " << i;
      }
      EXPECT_EQ(inv.out->Shift, 0);
      EXPECT_NEAR(inv.out->Scale, dt, 1e-6);
      EXPECT_STREQ(inv.out->Title, "InverseComplexFFT(ComplexFFT(t))");
      EXPECT_EQ(inv.out->UnitX, "s");
    }
  }
}

// out[j] = (1/N) sum_m X_m e^(2 pi i (f0/df + m) j / N) for the spectrum's own frequencies.
TEST(FourierSpectra, InverseOfAOneSidedSpectrumCompletesTheFrequencyRange) {
  RecordingBridge bridge;
  struct Case {
    float f0;
    int n;
    int N;
  };
  for (const Case& c : {Case{0, 5, 8}, Case{-4, 3, 8}, Case{2, 4, 10}}) {
    std::vector<float> re, im;
    for (int m = 0; m < c.n; ++m) {
      re.push_back(static_cast<float>(1 + m));
      im.push_back(static_cast<float>(0.5 * m - 1));
    }
    auto in = Signal(re, 1, c.f0, im);
    Outcome r = RunFourier(4306, {in.get()}, {});
    ASSERT_EQ(r.valid, 1) << c.f0 << bridge.errors();
    const std::vector<float> outRe = ChannelOf(r.out, 1), outIm = ChannelOf(r.out, 2);
    ASSERT_EQ(outRe.size(), static_cast<size_t>(c.N)) << c.f0;
    for (int j = 0; j < c.N; ++j) {
      cd want;
      for (int m = 0; m < c.n; ++m) want += cd(re[m], im[m]) * std::polar(1.0, 2 * kPi * (c.f0 + m) * j / c.N);
      want /= c.N;
      EXPECT_NEAR(outRe[j], want.real(), 1e-5) << c.f0 << " sample " << j;
      EXPECT_NEAR(outIm[j], want.imag(), 1e-5) << c.f0 << " sample " << j;
    }
    EXPECT_FLOAT_EQ(r.out->Scale, 1.0f / c.N);
  }
}

// x = delta + a delta_D has the cepstra of log(1 + a e^(-i w D)) = sum (-1)^(m+1) a^m / m e^(-i w m D):
// the complex cepstrum (-1)^(m+1) a^m / m at m D, the real one half of it at +-m D, both aliased modulo n.
TEST(FourierSpectra, CepstraOfAnEchoAtEvenAndOddLengths) {
  RecordingBridge bridge;
  const double a = 0.5;
  const int D = 5;
  const float dt = 0.1f;
  for (int n : {64, 63}) {
    std::vector<float> x(n, 0.0f);
    x[0] = 1;
    x[D] = static_cast<float>(a);
    std::vector<double> real(n), complex(n);
    for (int m = 1; m < 60; ++m) {
      const double c = (m % 2 ? 1 : -1) * std::pow(a, m) / m;
      complex[static_cast<size_t>((m * D) % n)] += c;
      real[static_cast<size_t>((m * D) % n)] += c / 2;
      real[static_cast<size_t>(((n - m * D) % n + n) % n)] += c / 2;
    }
    auto in = Signal(x, dt);
    for (bool isReal : {true, false}) {
      Outcome r = RunFourier(isReal ? 4303 : 4304, {in.get()}, {});
      ASSERT_EQ(r.valid, 1) << n << bridge.errors();
      const std::vector<float> c = ChannelOf(r.out, 1);
      ASSERT_EQ(c.size(), static_cast<size_t>(n));
      // Element i is labelled with quefrency (i - n/2) dt.
      EXPECT_FLOAT_EQ(r.out->Shift, -static_cast<float>(n / 2) * dt);
      EXPECT_FLOAT_EQ(r.out->Scale, dt);
      for (int i = 0; i < n; ++i) {
        const int q = ((i - n / 2) % n + n) % n;
        EXPECT_NEAR(c[i], (isReal ? real : complex)[static_cast<size_t>(q)], 1e-5) << n << " index " << i;
      }
      EXPECT_EQ(r.out->UnitY, "");
      EXPECT_STREQ(r.out->Title, isReal ? "RCepstrum(t)" : "CCepstrum(t)");
    }
  }
}

// {1, 2, 1, 0.5} has the bin X_1 = -1.5i: real part 0, modulus not; only a bin of modulus 0 has no logarithm.
TEST(FourierSpectra, ComplexCepstrumOfABinWithRealPartZero) {
  RecordingBridge bridge;
  auto in = Signal({1, 2, 1, 0.5f});
  EXPECT_EQ(RunFourier(4304, {in.get()}).valid, 1) << bridge.errors();
  auto zero = Signal({1, 2, 1, 0});  // X_2 = 0
  EXPECT_EQ(RunFourier(4304, {zero.get()}).result, kRunFailed);
  EXPECT_NE(bridge.errors().find("Division by 0 in routine cceps!"), std::string::npos);
}

TEST(FourierSpectra, SpectralOptionsSetTheModuleOptionsOrRefuseUnknownIndices) {
  RecordingBridge bridge;
  Outcome r = RunFourier(4200, {}, {"2", "3"});
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.module->FuncOptions.FftType, 2);
  EXPECT_EQ(r.module->FuncOptions.WindowType, 3);
  EXPECT_EQ(bridge.errors(), "");
  for (std::vector<std::string> bad : {std::vector<std::string>{"3", "0"}, {"0", "9"}, {"-1", "8"}}) {
    Outcome refused = RunFourier(4200, {}, bad);
    EXPECT_EQ(refused.result, kRunFailed) << bad[0] << "," << bad[1];
    EXPECT_EQ(refused.module->FuncOptions, kStartupFuncOptions);
  }
  EXPECT_NE(bridge.errors().find("Invalid spectral options"), std::string::npos);
}

}  // namespace
