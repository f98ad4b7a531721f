// Time-frequency grids, the chirp Z transform and the deconvolution of the
// Fourier module, against directly summed transforms and known convolutions.
#include <gtest/gtest.h>

#include "modules/fourier_fixture.h"
#include "recording_bridge.h"

namespace {

using namespace fourier_test;

// The frequency f is in cycles per sample, so the time step given to Signal later decides the
// frequency per second: 0.1 at dt = 0.5 is 0.2 per second.
std::vector<float> Sine(int n, double f) {
  std::vector<float> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * kPi * f * i));
  return x;
}

TEST(FourierTimeFrequency, GridAxesNameTheRowsAndColumnsComputed) {
  const float dt = 0.5f, t0 = 2;
  const int n = 1000;
  auto in = Signal(Sine(n, 0.1), dt, t0);
  for (int32_t id : {4300, 4301}) {
    // The two sizes of 50 are what the checks below expect back as columns and rows. The fifth
    // value differs because the two functions are run with different settings there; the axes must
    // come out the same for both.
    RecordingBridge bridge;
    // Lower limit 0: the rows start at 2 / n cycles per sample, above 0.001 / dt.
    Outcome r = RunFourier(id, {in.get()}, {"0", "0.4", "50", "50", id == 4300 ? "7" : "100", "0", "0"});
    ASSERT_EQ(r.valid, 1) << id << bridge.errors();
    const CTovSignal* g = r.out;
    EXPECT_EQ(g->Type, kSigGrid);
    EXPECT_EQ(g->Grid.xsize, 50);  // time step 1000 / 50 = 20 samples
    EXPECT_EQ(g->Grid.ysize, 50);
    EXPECT_FLOAT_EQ(g->Scale, 20 * dt);
    EXPECT_FLOAT_EQ(g->Shift, t0);
    // Both limits are in cycles per sample: 2 / 1000 = 0.002 and 0.4 * 0.5 = 0.2. Dividing by dt
    // gives the labels per second, 0.004 for the first row and 0.4 for the last.
    const double first = 2.0 / n, last = 0.4 * dt;
    EXPECT_FLOAT_EQ(g->Grid.yshift, static_cast<float>(first / dt));
    // Fifty rows have 49 gaps, so the row step is 0.198 / 49 / 0.5, about 0.0081 per second.
    // Dividing by 50 would leave the last row short of the upper limit.
    EXPECT_FLOAT_EQ(g->Grid.yscale, static_cast<float>((last - first) / 49 / dt));
    // The sine at 0.1 cycles per sample (0.2 / s) peaks in the row labelled nearest to it.
    int best = 0;
    // Column 25 lies in the middle of the signal, away from both ends. The nearest label to 0.2 is
    // row 24, at about 0.198, so a tolerance of one row step is enough.
    for (int row = 1; row < 50; ++row)
      if (g->Grid.rows[row][25] > g->Grid.rows[best][25]) best = row;
    EXPECT_NEAR(g->Grid.yshift + best * g->Grid.yscale, 0.2, g->Grid.yscale) << id;
    EXPECT_STREQ(g->Title, id == 4300 ? "MultiScaleTFD(t)" : "STFT(t)");
    EXPECT_EQ(g->UnitX, "s");
    EXPECT_EQ(g->UnitY, "1/s");
  }
}

TEST(FourierTimeFrequency, AmplitudeAndNormalisations) {
  RecordingBridge bridge;
  auto in = Signal(Mixture(600));
  // The lambda returns the whole Outcome, which owns the module. It checks with EXPECT because
  // gtest's ASSERT macros return without a value and so cannot stand in a function that returns
  // one.
  auto grid = [&](const char* type, const char* norm) {
    Outcome r = RunFourier(4301, {in.get()}, {"0.05", "0.4", "20", "20", "64", type, norm});
    EXPECT_EQ(r.valid, 1) << bridge.errors();
    return r;
  };
  Outcome power = grid("0", "0"), ampl = grid("1", "0"), density = grid("0", "1"), peak = grid("0", "2");
  // These references point into the modules' outputs, so the four Outcome objects above must live
  // as long as they are used.
  const CTovSigGrid &P = power.out->Grid, &A = ampl.out->Grid, &S = density.out->Grid, &M = peak.out->Grid;
  // Normalisation works on one time column at a time, so sums and maxima start afresh for each t:
  // with norm 1 the column adds up to 1, with norm 2 its largest value is 1.
  for (int t = 0; t < P.xsize; ++t) {
    double sum = 0, top = 0, sumS = 0, topM = 0;
    for (int f = 0; f < P.ysize; ++f) {
      sum += P.rows[f][t];
      top = std::max(top, static_cast<double>(P.rows[f][t]));
      sumS += S.rows[f][t];
      topM = std::max(topM, static_cast<double>(M.rows[f][t]));
      EXPECT_NEAR(A.rows[f][t], std::sqrt(P.rows[f][t]), 1e-5 * std::max(1.0f, A.rows[f][t]));
    }
    EXPECT_NEAR(sumS, 1, 1e-5) << t;
    EXPECT_NEAR(topM, 1, 1e-6) << t;
    // This needs a second pass over the column, since the sum to divide by is known only after the
    // first.
    for (int f = 0; f < P.ysize; ++f) EXPECT_NEAR(S.rows[f][t], P.rows[f][t] / sum, 1e-6);
  }
}

TEST(FourierTimeFrequency, ATimeStepOfAThirdOfTheSignalIsRefused) {
  RecordingBridge bridge;
  auto in = Signal({1, 2, 3, 4, 5});
  Outcome r = RunFourier(4301, {in.get()}, {"0", "0.4", "5", "5", "10", "0", "0"});
  // RunFourier sets out only after a successful run, so a failure has to be checked on the result
  // and on the module itself.
  EXPECT_EQ(r.result, kRunFailed);
  EXPECT_EQ(r.module->GetOutputCount(), 0);
  EXPECT_NE(bridge.errors().find("Time step too large."), std::string::npos);
}

// X(z) = sum_j x[j] z^-j at z_k = r0 R^k e^(i (theta0 + k phi)).
std::vector<double> ZTransform(const std::vector<float>& x, int M, double r0, double theta0, double R, double phi) {
  std::vector<double> out(static_cast<size_t>(M));
  for (int k = 0; k < M; ++k) {
    // The radius changes geometrically and the angle linearly with k. With R = 1 the points stay
    // on a circle of radius r0, with any other R they form a spiral.
    const cd z = std::polar(r0 * std::pow(R, k), theta0 + k * phi);
    cd s;
    // The cast comes before the minus sign because j is unsigned: negating it as size_t would wrap
    // to a huge exponent.
    for (size_t j = 0; j < x.size(); ++j) s += static_cast<double>(x[j]) * std::pow(z, -static_cast<int>(j));
    out[static_cast<size_t>(k)] = std::abs(s);
  }
  return out;
}

TEST(FourierChirpZ, MagnitudesOfTheZTransformAtTheAskedPoints) {
  struct Case {
    const char* what;
    int n, M;
    double r0, theta0, R, phi;
  };
  const std::vector<Case> cases = {
      {"catalogue defaults: half a turn of the unit circle", 256, 100, 1, 0, 1, 0.0314159},
      {"the DFT bins", 64, 32, 1, 0, 1, 2 * kPi / 64},
      {"few points of a long signal", 300, 10, 1, 0.4, 1, 0.01},
      {"a spiral", 40, 20, 1.1, 0.3, 0.99, 0.05},
  };
  for (const Case& c : cases) {
    RecordingBridge bridge;
    const std::vector<float> x = Mixture(c.n);
    auto in = Signal(x);
    // std::to_string writes six decimals, so the module does not see the exact double: 2 pi / 64 =
    // 0.09817477 arrives as 0.098175.
    Outcome r = RunFourier(4302, {in.get()}, {std::to_string(c.M), std::to_string(c.r0), std::to_string(c.theta0),
                                              std::to_string(c.R), std::to_string(c.phi)});
    ASSERT_EQ(r.valid, 1) << c.what << bridge.errors();
    const std::vector<float> got = ChannelOf(r.out, 1);
    // The expected angles and ratio take the same way through text, so that rounding does not
    // count as an error of the transform. The radii 1 and 1.1 lose nothing in six decimals and are
    // passed as they are.
    const std::vector<double> want = ZTransform(x, c.M, c.r0, std::stod(std::to_string(c.theta0)),
                                                std::stod(std::to_string(c.R)), std::stod(std::to_string(c.phi)));
    ASSERT_EQ(got.size(), want.size()) << c.what;
    // The relative part covers large magnitudes; the fixed 1e-3 keeps the comparison usable where
    // the transform is close to 0.
    for (int k = 0; k < c.M; ++k) EXPECT_NEAR(got[k], want[k], 1e-4 * want[k] + 1e-3) << c.what << " point " << k;
    EXPECT_FLOAT_EQ(r.out->Shift, static_cast<float>(std::stod(std::to_string(c.theta0)))) << c.what;
    EXPECT_FLOAT_EQ(r.out->Scale, static_cast<float>(std::stod(std::to_string(c.phi)))) << c.what;
    EXPECT_EQ(r.out->UnitX, "phi");
    EXPECT_EQ(r.out->UnitY, "V");
    EXPECT_STREQ(r.out->Title, "ChirpZ(t)");
  }
}

TEST(FourierChirpZ, FallingAnglesAreShownFromTheLastPoint) {
  RecordingBridge bridge;
  const std::vector<float> x = Mixture(100);
  auto in = Signal(x);
  Outcome r = RunFourier(4302, {in.get()}, {"30", "1", "1.5", "1", "-0.05"});
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  const std::vector<double> want = ZTransform(x, 30, 1, 1.5, 1, -0.05);
  const std::vector<float> got = ChannelOf(r.out, 1);
  // The angles fall from 1.5 to 0.05, but a signal's axis here rises, so element 0 holds point 29
  // and element 29 holds point 0. The shift is then the last angle and the scale the positive
  // step.
  for (int k = 0; k < 30; ++k) EXPECT_NEAR(got[k], want[29 - k], 1e-4 * want[29 - k] + 1e-3) << k;
  EXPECT_NEAR(r.out->Shift, 1.5 - 29 * 0.05, 1e-6);
  EXPECT_FLOAT_EQ(r.out->Scale, 0.05f);
}

// b = a * k (linear convolution); Deconvol(a, b) gives k back, whatever the
// length of the inputs (also above a power of two) and their origins.
TEST(FourierDeconvolution, KnownConvolutionGivesTheKernel) {
  std::vector<float> kernel(30);
  for (int j = 0; j < 30; ++j) kernel[j] = static_cast<float>(std::exp(-j / 8.0) * std::cos(0.9 * j));
  for (int na : {200, 1000, 1400}) {
    RecordingBridge bridge;
    std::vector<float> a(static_cast<size_t>(na));
    // The first sample is exactly 1, because the sine term is 0 at j = 0; the rest is a decaying
    // sine on top of that impulse.
    for (int j = 0; j < na; ++j) a[j] = static_cast<float>((j == 0) + 0.3 * std::sin(0.7 * j) * std::exp(-j / 50.0));
    // A full linear convolution has na + 30 - 1 values. For na = 1000 that is 1029, so a lies
    // below 1024 and b above it.
    std::vector<float> b(a.size() + kernel.size() - 1, 0.0f);
    for (size_t i = 0; i < a.size(); ++i)
      for (size_t j = 0; j < kernel.size(); ++j) b[i + j] += a[i] * kernel[j];
    // Both signals start at 1. The kernel's origin is the difference of the two, hence the shift
    // of 0 expected below.
    auto A = Signal(a, 0.5f, 1, {}, "t");
    auto B = Signal(b, 0.5f, 1, {}, "t1");
    B->UnitY = "A";
    Outcome r = RunFourier(4308, {A.get(), B.get()});
    ASSERT_EQ(r.valid, 1) << na << bridge.errors();
    const std::vector<float> h = ChannelOf(r.out, 1);
    ASSERT_GE(h.size(), kernel.size()) << na;
    // The result may be longer than the kernel, so the loop runs over all of it and expects zeros
    // after value 29.
    for (size_t j = 0; j < h.size(); ++j)
      EXPECT_NEAR(h[j], j < kernel.size() ? kernel[j] : 0.0f, 2e-4) << na << " value " << j;
    EXPECT_FLOAT_EQ(r.out->Scale, 0.5f);
    EXPECT_FLOAT_EQ(r.out->Shift, 0);
    EXPECT_STREQ(r.out->Title, "Deconv(t,t1)");
    EXPECT_EQ(r.out->UnitX, "s");
    EXPECT_EQ(r.out->UnitY, "A / (s V)");
    EXPECT_EQ(bridge.begun(), std::vector<int>{4308});
  }
}

TEST(FourierDeconvolution, UnitsOfTheKernelAndTheAbort) {
  struct Case {
    const char* unitX0;
    const char* unitX1;
    const char* unitY0;
    const char* unitY1;
    const char* unitY;
  };
  const std::vector<Case> cases = {
      {"", "", "", "", ""},         {"", "", "", "A", "A"},       {"s", "", "", "", "1 / s"},
      {"", "", "V", "", "1 / V"},   {"", "s", "V", "", "1 / (s V)"}, {"s", "s", "V", "A", "A / (s V)"},
  };
  // b is a times 2 with two zeros added, so the kernel is 2 followed by zeros and its first value
  // can be checked in every unit case.
  const std::vector<float> a = {1, 0.5f, 0.25f}, b = {2, 1, 0.5f, 0, 0};
  for (const Case& c : cases) {
    RecordingBridge bridge;
    auto A = Signal(a), B = Signal(b, 1, 3);
    // Signal has already set s and V, so the units are overwritten afterwards, empty ones
    // included.
    A->UnitX = c.unitX0, A->UnitY = c.unitY0, B->UnitX = c.unitX1, B->UnitY = c.unitY1;
    Outcome r = RunFourier(4308, {A.get(), B.get()});
    ASSERT_EQ(r.valid, 1) << bridge.errors();
    EXPECT_EQ(r.out->UnitY, c.unitY) << c.unitX0 << "|" << c.unitX1 << "|" << c.unitY0 << "|" << c.unitY1;
    // The x unit comes from the first input, and from the second only if the first has none.
    EXPECT_EQ(r.out->UnitX, *c.unitX0 ? c.unitX0 : c.unitX1);
    EXPECT_FLOAT_EQ(r.out->Shift, 3);
    EXPECT_NEAR(ChannelOf(r.out, 1)[0], 2, 1e-5);
  }
  RecordingBridge bridge;
  // The inputs are ones that succeed above, so the failure comes from the abort alone. An aborted
  // run must not leave a partly computed output behind.
  bridge.AbortAfterUpdates(1);
  auto A = Signal(a), B = Signal(b);
  Outcome r = RunFourier(4308, {A.get(), B.get()});
  EXPECT_EQ(r.result, kRunFailed);
  EXPECT_EQ(r.module->GetOutputCount(), 0);
}

}  // namespace

namespace {

TEST(FourierFailures, WriteTheirTextAndLeaveNoOutput) {
  auto in = Signal(Mixture(512));
  CTovFuncOptions badFft = kStartupFuncOptions;
  // The index is put straight into the options that RunFourier hands to the module, because the
  // spectral options function refuses unknown indices.
  badFft.FftType = 7;
  struct Case {
    const char* what;
    int32_t id;
    std::vector<std::string> params;
    CTovFuncOptions options;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"FFT with an unknown routine", 4305, {}, badFft, "Complex FFT failed\n"},
  };
  for (const Case& c : cases) {
    RecordingBridge bridge;
    Outcome r = RunFourier(c.id, {in.get()}, c.params, c.options);
    EXPECT_EQ(r.result, kRunFailed) << c.what;
    EXPECT_EQ(r.module->GetOutputCount(), 0) << c.what;
    EXPECT_NE(bridge.errors().find(c.error), std::string::npos) << c.what << bridge.errors();
  }
  RecordingBridge bridge;
  CTovCModulFourier m;
  m.AddInput(in.get());
  // The method is called directly on a module with an input, so no parameter check of the
  // catalogue stands between these values and the filter design's own refusal.
  EXPECT_EQ(m.IIRFilter(0, fourier_pass::kLow, 0, 0.5, 30, 0.1, 0), kRunFailed);
  EXPECT_NE(bridge.errors().find("Invalid parameters for IIR filter design."), std::string::npos) << bridge.errors();
  EXPECT_EQ(m.GetOutputCount(), 0);
}

}  // namespace
