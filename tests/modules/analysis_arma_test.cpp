// The ARMA family through the analysis module: fits recover the coefficients
// of simulated processes within their statistical bounds, order selection
// finds a clear order, simulations equal their recursion, and the momentary
// ARMA measures have the documented shapes and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

#include "analysis_fixture.h"
#include "recording_bridge.h"

namespace {

using namespace analysis_test;

// y_t = sum a_i y_{t-i} + e_t + sum b_k e_{t-k}, zero start.
std::vector<float> Simulate(const std::vector<float>& e, const std::vector<double>& a,
                            const std::vector<double>& b = {}) {
  std::vector<float> y(e.size());
  for (size_t t = 0; t < e.size(); ++t) {
    double v = e[t];
    // Element 0 belongs to lag 1. The bound i <= t leaves out values before the start: at t = 1
    // with two coefficients just a[0] * y[0] is added.
    for (size_t i = 1; i <= a.size() && i <= t; ++i) v += a[i - 1] * y[t - i];
    for (size_t k = 1; k <= b.size() && k <= t; ++k) v += b[k - 1] * e[t - k];
    // Later steps read this rounded value back, not the double.
    y[t] = static_cast<float>(v);
  }
  return y;
}

// Splits at commas. An empty text gives an empty list, not a single zero, so the size checks can
// tell a missing result from a value of 0.
std::vector<double> Numbers(const wxString& text) {
  std::vector<double> v;
  std::stringstream in(text.ToStdString());
  std::string item;
  while (std::getline(in, item, ',')) v.push_back(std::strtod(item.c_str(), nullptr));
  return v;
}

// The value of "name = value" in the Message window's texts.
double Printed(const std::string& messages, const std::string& name) {
  // The " = " belongs to the search, so "a_1" does not find "a_10"; the 3 added below skips it. A
  // missing name gives NAN, which fails every EXPECT_NEAR.
  const size_t at = messages.find(name + " = ");
  return at == std::string::npos ? NAN : std::strtod(messages.c_str() + at + name.size() + 3, nullptr);
}

TEST(AnalysisArma, ArModelRecoversTheCoefficientsAndReturnsThemAsTexts) {
  const int n = 20000;
  auto s = Sig(Simulate(Noise(n, 21), {0.5, -0.3}));
  RecordingBridge bridge;
  Outcome r = RunAnalysis(3301, {s.get()}, {"2", "0"});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  ASSERT_EQ(r.module->ReturnCount, 2);
  const auto ar = Numbers(r.module->Returns[0]);
  ASSERT_EQ(ar.size(), 2u);
  // Standard error of an AR(2) coefficient: sqrt((1 - a2^2) / n) = 0.0067.
  EXPECT_NEAR(ar[0], 0.5, 0.03);
  EXPECT_NEAR(ar[1], -0.3, 0.03);
  // Formatting the parsed numbers again must give the same text, which fixes the form of the
  // result: six decimals, a comma, no space.
  EXPECT_EQ(r.module->Returns[0], wxString::Format("%f,%f", ar[0], ar[1]));
  // With an MA order of 0 the second text is empty, but it still counts as a return.
  EXPECT_EQ(r.module->Returns[1], "");
  EXPECT_EQ(r.samples().size(), static_cast<size_t>(n));
  EXPECT_STREQ(r.out()->Title, "ARMAmodel(a)");
  const std::string msg = bridge.messages();
  EXPECT_NE(msg.find("estimated AR(MA) coefficients: \n"), std::string::npos);
  EXPECT_NEAR(Printed(msg, "a_1"), ar[0], 1e-6);
}

TEST(AnalysisArma, ArmaAndArimaModels) {
  const int n = 20000;
  const auto e = Noise(n, 22);
  auto s = Sig(Simulate(e, {0.5, -0.3}, {0.4}));
  Outcome r = RunAnalysis(3301, {s.get()}, {"2", "1"});
  ASSERT_EQ(r.result, 1);
  const auto ar = Numbers(r.module->Returns[0]), ma = Numbers(r.module->Returns[1]);
  ASSERT_EQ(ar.size(), 2u);
  ASSERT_EQ(ma.size(), 1u);
  EXPECT_NEAR(ar[0], 0.5, 0.05);
  EXPECT_NEAR(ar[1], -0.3, 0.05);
  EXPECT_NEAR(ma[0], 0.4, 0.05);

  // The running sum of an AR(1): ARIMA(1,0) with one difference finds it,
  // and the residuals start with d zeros.
  const auto w = Simulate(Noise(n, 23), {0.6});
  std::vector<float> integrated(w.size());
  // Summed in double and rounded just when stored, so float errors do not pile up over 20000 steps
  // and disturb the differences.
  double sum = 0;
  for (size_t i = 0; i < w.size(); ++i) integrated[i] = static_cast<float>(sum += w[i]);
  auto si = Sig(integrated);
  Outcome ri = RunAnalysis(3303, {si.get()}, {"1", "0", "1"});
  ASSERT_EQ(ri.result, 1);
  EXPECT_NEAR(Numbers(ri.module->Returns[0]).at(0), 0.6, 0.03);
  // One difference uses up one sample, and the residuals keep their length by starting with a
  // zero.
  EXPECT_EQ(ri.samples()[0], 0);
  EXPECT_STREQ(ri.out()->Title, "ARIMAmodel(a)");
}

TEST(AnalysisArma, OrderSelectionFindsAClearAr3) {
  auto s = Sig(Simulate(Noise(5000, 24), {0.6, -0.4, 0.3}));
  RecordingBridge bridge;
  // Orders 1 to 8 are tried at q = 0, which gives the eight values checked below.
  Outcome r = RunAnalysis(3304, {s.get()}, {"1", "8", "0"});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  const auto crit = r.samples();
  ASSERT_EQ(crit.size(), 8u);
  // Index 2 means order 3, because the axis starts at 1 with step 1: 1 + 2 * 1 = 3.
  EXPECT_EQ(std::min_element(crit.begin(), crit.end()) - crit.begin(), 2);  // p = 3
  EXPECT_EQ(r.out()->UnitY, "I(q=0)");
  EXPECT_EQ(r.out()->UnitX, "p");
  EXPECT_FLOAT_EQ(r.out()->Shift, 1);
  EXPECT_FLOAT_EQ(r.out()->Scale, 1);
  EXPECT_STREQ(r.out()->Title, "ARMAorder(a)");
}

TEST(AnalysisArma, SpectrumFollowsTheClosedFormOnItsAxis) {
  // AR(2) with a = (0, -0.9), a sharp peak at 0.25 cycles per sample:
  // S(f) / S(0) = |1 + 0.9|^2 / |1 + 0.9 e^{-4 pi i f}|^2. Each sample must
  // hold the density at the frequency its x names.
  auto s = Sig(Simulate(Noise(50000, 25), {0.0, -0.9}), 0.01f);
  // A step of 0.01 s puts the highest frequency at 50 Hz; 50 values over that range are 1 Hz
  // apart, the Scale checked below.
  Outcome r = RunAnalysis(3302, {s.get()}, {"2", "0", "50"});
  ASSERT_EQ(r.result, 1);
  const auto spec = r.samples();
  ASSERT_EQ(spec.size(), 50u);
  EXPECT_FLOAT_EQ(r.out()->Scale, 1.0f);
  EXPECT_EQ(r.out()->UnitX, "Hz");
  for (size_t k = 0; k < spec.size(); ++k) {
    const double f = r.out()->Scale * static_cast<double>(k) * 0.01;  // cycles per sample
    const double w = 4 * std::numbers::pi * f;
    // 3.61 is 1.9 squared, and the divisor is the squared magnitude written out. At k = 0 it gives
    // 1; at k = 25, f is 0.25 and w is pi, so it gives 3.61 / 0.01 = 361.
    const double want = 3.61 / (1 + 1.8 * std::cos(w) + 0.81);
    // The bound is relative, since the expected values reach from about 1 to 361 and a fixed one
    // would suit just one end.
    EXPECT_NEAR(spec[k] / spec[0], want, 0.15 * want) << k;
  }
}

TEST(AnalysisArma, ArmaxUsesTheStimulusAndTheExtraProcess) {
  // x_t = 0.5 x_{t-1} + 0.8 u_t + 0.3 w_t + e_t: u is input 1 (MA order,
  // c_ lags), w input 2 (extra order, b_ lags).
  const int n = 10000;
  const auto u = Noise(n, 26), w = Noise(n, 27), e = Noise(n, 28);
  std::vector<float> x(n);
  for (int t = 0; t < n; ++t) {
    const size_t i = static_cast<size_t>(t);
    // The first sample has no predecessor. The process's own noise enters at a tenth of its size,
    // which keeps the estimates close enough for bounds of 0.01 at 10000 samples.
    x[i] = static_cast<float>((t > 0 ? 0.5 * x[i - 1] : 0) + 0.8 * u[i] + 0.3 * w[i] + 0.1 * e[i]);
  }
  auto sx = Sig(x, 1, 0, "x"), su = Sig(u, 1, 0, "u"), sw = Sig(w, 1, 0, "w");
  RecordingBridge bridge;
  Outcome r = RunAnalysis(3305, {sx.get(), su.get(), sw.get()}, {"1", "0", "1"});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  const std::string msg = bridge.messages();
  EXPECT_NE(msg.find("\nestimated ARMAX coefficients: \n"), std::string::npos);
  EXPECT_NEAR(Printed(msg, "a_1"), 0.5, 0.01);
  EXPECT_NEAR(Printed(msg, "b_0"), 0.3, 0.01);
  EXPECT_NEAR(Printed(msg, "c_0"), 0.8, 0.01);
  // Order 1 covers lags 0 and 1. The stimulus acts without delay here, so the coefficient of lag 1
  // has to come out near zero.
  EXPECT_NEAR(Printed(msg, "c_1"), 0.0, 0.01);
  EXPECT_EQ(r.samples().size(), static_cast<size_t>(n));
  EXPECT_STREQ(r.out()->Title, "ARMAXmodel(x)");

  RecordingBridge refused;
  // A step of 2 against 1 in the other inputs: the three can't be brought onto one axis, and the
  // run must fail without leaving an output.
  auto coarse = Sig(w, 2, 0, "w");
  Outcome bad = RunAnalysis(3305, {sx.get(), su.get(), coarse.get()}, {"1", "0", "1"});
  EXPECT_EQ(bad.result, kRunFailed);
  EXPECT_EQ(refused.errors(), "Unification of different scales and / or shifts failed!\n");
  EXPECT_EQ(bad.module->GetOutputCount(), 0);
}

TEST(AnalysisArma, NarmaWithoutStimulusOrderIgnoresItsSecondInput) {
  const auto x = Simulate(Noise(2000, 29), {0.4});
  auto s = Sig(x, 1, 0, "x");
  auto other = Sig(Noise(2000, 30), 1, 0, "u");
  Outcome nar = RunAnalysis(3307, {s.get()}, {"2", "1"});
  Outcome narma = RunAnalysis(3308, {s.get(), other.get()}, {"2", "1", "0"});
  ASSERT_EQ(nar.result, 1);
  ASSERT_EQ(narma.result, 1);
  // Compared exactly, not within a bound: with a stimulus order of 0 the second input must not
  // touch a single sample. The title follows suit and changes to NARMAmodel once the order is 2.
  EXPECT_EQ(nar.samples(), narma.samples());
  EXPECT_STREQ(narma.out()->Title, "NARmodel(x)");
  Outcome full = RunAnalysis(3308, {s.get(), other.get()}, {"2", "1", "2"});
  ASSERT_EQ(full.result, 1);
  EXPECT_STREQ(full.out()->Title, "NARMAmodel(x)");
}

TEST(AnalysisArma, SimulationsEqualTheRecursionFromZero) {
  const auto e = Noise(200, 31), u = Noise(200, 32);
  auto se = Sig(e, 0.5f, 0, "e"), su = Sig(u, 0.5f, 0, "u");

  // The last text is a constant added at each step, the 0.1 in the recursion below.
  Outcome ar = RunAnalysis(3401, {se.get()}, {"2", "0.5,-0.3", "0.1"});
  ASSERT_EQ(ar.result, 1);
  // Coefficients may be parted by semicolons as well as commas. The MA list starts at lag 0, so
  // order 1 takes two numbers, here 1 for e[t] and 0.4 for e[t-1].
  Outcome arma = RunAnalysis(3402, {se.get()}, {"2", "0.5;-0.3", "1", "1,0.4", "0"});
  ASSERT_EQ(arma.result, 1);
  // "0,2" gives the stimulus no weight at lag 0 and 2 at lag 1, hence 2 * past(u, 1) below.
  Outcome armax = RunAnalysis(3403, {se.get(), su.get()}, {"1", "0.5", "0", "1", "1", "0,2", "0"});
  ASSERT_EQ(armax.result, 1);
  std::vector<float> yar(200), yarma(200), yx(200);
  for (size_t t = 0; t < 200; ++t) {
    // The value i samples back, or 0 before the start. It reads results of earlier rounds, so the
    // loop has to run forward in t.
    auto past = [t](const std::vector<float>& y, size_t i) { return i <= t ? static_cast<double>(y[t - i]) : 0.0; };
    yar[t] = static_cast<float>(0.5 * past(yar, 1) - 0.3 * past(yar, 2) + e[t] + 0.1);
    yarma[t] = static_cast<float>(0.5 * past(yarma, 1) - 0.3 * past(yarma, 2) + e[t] + 0.4 * past(e, 1));
    yx[t] = static_cast<float>(0.5 * past(yx, 1) + e[t] + 2 * past(u, 1));
  }
  for (size_t t = 0; t < 200; ++t) {
    EXPECT_NEAR(ar.samples()[t], yar[t], 1e-4) << t;
    EXPECT_NEAR(arma.samples()[t], yarma[t], 1e-4) << t;
    EXPECT_NEAR(armax.samples()[t], 0.5 * yx[t], 1e-4) << t;  // ARMAX results are scaled by the step
  }
  EXPECT_STREQ(ar.out()->Title, "ARsim(e)");
  EXPECT_STREQ(arma.out()->Title, "ARMAsim(e)");
  EXPECT_STREQ(armax.out()->Title, "ARMAXsim(e,u)");

  RecordingBridge bridge;
  // Order 2 needs two coefficients and the text holds one; the run fails instead of taking zero
  // for the second.
  Outcome bad = RunAnalysis(3401, {se.get()}, {"2", "0.5", "0"});
  EXPECT_EQ(bad.result, kRunFailed);
  EXPECT_NE(bridge.errors().find("Coefficient is not a number!"), std::string::npos);
  EXPECT_EQ(bad.module->GetOutputCount(), 0);
}

TEST(AnalysisMomentaryArma, SpectrumGridShapeAndStepLimits) {
  auto s = Sig(Simulate(Noise(1000, 33), {0.7}), 0.01f, 2);
  RecordingBridge bridge;
  Outcome r = RunAnalysis(3106, {s.get()}, {"0", "50", "2", "0", "1", "0.01", "50", "20", "0", "0"});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  const CTovSignal* g = r.out();
  ASSERT_EQ(g->Type, kSigGrid);
  // 1000 samples in 50 columns make a step of 20 samples, so the column width is 20 * 0.01 = 0.2.
  // The 20 rows include both 0 and 50 Hz, which leaves 19 gaps of 50 / 19.
  EXPECT_EQ(g->Grid.xsize, 50);  // step 20
  EXPECT_EQ(g->Grid.ysize, 20);
  EXPECT_FLOAT_EQ(g->Scale, 0.2f);
  EXPECT_FLOAT_EQ(g->Shift, 2);
  EXPECT_FLOAT_EQ(g->Grid.yscale, 50.0f / 19);
  EXPECT_STREQ(g->Title, "MomARMAspect(a)");
  for (int c = 0; c < 50; ++c) {
    double sum = 0;
    // Rows are frequencies and columns are times; each column is scaled so that its values add up
    // to 1.
    for (int f = 0; f < 20; ++f) sum += g->Grid.rows[f][c];
    EXPECT_NEAR(sum, 1, 1e-4) << c;
  }

  // The two sides of the length limit for these settings: 5 samples are refused, 6 run. Fifty
  // columns are asked for, but 6 samples give just 6, one for each.
  for (const auto& [n, ok] : {std::pair{5, false}, std::pair{6, true}}) {
    RecordingBridge b;
    auto small = Sig(Noise(n, 34), 0.01f);
    Outcome t = RunAnalysis(3106, {small.get()}, {"0", "50", "1", "0", "1", "0.01", "50", "20", "0", "0"});
    EXPECT_EQ(t.result == 1, ok) << n << b.errors();
    if (ok)
      EXPECT_EQ(t.out()->Grid.xsize, 6);
    else
      EXPECT_EQ(b.errors(), "Time step too large.");
  }
}

TEST(AnalysisMomentaryArma, BandPowerCoherenceAndDependence) {
  auto a = Sig(Simulate(Noise(600, 35), {0.5}), 0.01f, 0, "a");
  auto b = Sig(Simulate(Noise(600, 36), {-0.5}), 0.01f, 0, "b");
  RecordingBridge bridge;
  Outcome p = RunAnalysis(3505, {a.get()}, {"0", "50", "2", "0", "1", "0.01", "4"});
  ASSERT_EQ(p.result, 1) << bridge.errors();
  // A time step of 4 samples leaves 600 / 4 = 150 values, 4 * 0.01 = 0.04 apart.
  EXPECT_EQ(p.samples().size(), 150u);
  EXPECT_FLOAT_EQ(p.out()->Scale, 0.04f);
  EXPECT_STREQ(p.out()->Title, "MomARMABandPow(a)");

  // The MA order keeps its value text 0.0 below its range: adjusted to 1.
  Outcome c = RunAnalysis(3105, {a.get(), b.get()}, {"0", "50", "2"});
  // Two outputs: the coherence of the band as a curve over time, and the grid over time and
  // frequency.
  ASSERT_EQ(c.result, 2) << bridge.errors();
  EXPECT_NE(bridge.errors().find("Adjusted value from 0 to 1."), std::string::npos) << bridge.errors();
  ASSERT_EQ(c.outs.size(), 2u);
  EXPECT_EQ(c.samples().size(), 50u);
  EXPECT_STREQ(c.outs[0]->Title, "Coherence[   0-  50/]s(a)");
  EXPECT_EQ(c.outs[1]->Type, kSigGrid);
  EXPECT_EQ(c.outs[1]->Grid.ysize, 50);
  EXPECT_STREQ(c.outs[1]->Title, "MomARMAcoh(a)");
  // Coherence lies between 0 and 1; the small margin allows for float rounding. A NaN fails as
  // well, since both comparisons are false for it.
  for (float v : c.samples()) EXPECT_TRUE(v >= 0 && v <= 1 + 1e-5) << v;

  // The last text is the time step in samples: 600 / 3 = 200 values, 0.03 apart.
  Outcome d = RunAnalysis(3204, {a.get(), b.get()}, {"2", "1", "1", "0.01", "3"});
  ASSERT_EQ(d.result, 1) << bridge.errors();
  EXPECT_EQ(d.samples().size(), 200u);
  EXPECT_FLOAT_EQ(d.out()->Scale, 0.03f);
  EXPECT_STREQ(d.out()->Title, "MomARMADepend(a)");

  RecordingBridge refused;
  // The same call with a step of 200 samples, a third of the signal, is refused.
  Outcome big = RunAnalysis(3204, {a.get(), b.get()}, {"2", "1", "1", "0.01", "200"});
  EXPECT_EQ(big.result, kRunFailed);
  EXPECT_EQ(refused.errors(), "Time step too large.");
}

}  // namespace
