// The analysis module's signal functions against direct sums, closed forms
// and hand-computed values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis_fixture.h"
#include "recording_bridge.h"

namespace {

using namespace analysis_test;
constexpr double kPi = std::numbers::pi;

// Sample j has the phase 2*pi*cycles*j/n, so with a whole number of cycles the n samples are
// exactly periodic: the sample after the last would equal the first. The circular transforms in
// the Hilbert test need this to give closed forms. Wave(64, 4, 2) starts at 2 + cos 0 = 3, falls
// to 1 at j = 8 and is back at 3 at j = 16.
std::vector<float> Wave(int n, double cycles, double offset = 0, bool sine = false) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const double w = 2 * kPi * cycles * j / n;
    v[static_cast<size_t>(j)] = static_cast<float>(offset + (sine ? std::sin(w) : std::cos(w)));
  }
  return v;
}

// The size assertion keeps the loop from indexing past the shorter vector. As a fatal assertion
// inside a helper it ends this function but not the calling test, which goes on with its next
// check.
void ExpectNear(const std::vector<float>& got, const std::vector<double>& want, double tol, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " at " << i;
}

TEST(AnalysisDerive, InteriorIsTheCentralDifferenceForSteps1And2) {
  RecordingBridge bridge;
  const std::vector<float> x = {0, 1, 4, 9, 16, 20, 21, 19, 12, 3, -5, -8};
  // With the step 0.5 the divisor 2 * 0.5 is 1, so the expected slopes are plain differences: y[1]
  // = 4 - 0 = 4 and y[2] = 9 - 1 = 8.
  auto s = Sig(x, 0.5f);
  for (const char* step : {"1", "2"}) {
    Outcome r = RunAnalysis(3000, {s.get()}, {step});
    ASSERT_EQ(r.result, 1) << bridge.errors();
    const auto y = r.samples();
    ASSERT_EQ(y.size(), x.size());
    for (size_t i = 1; i + 1 < x.size(); ++i)
      EXPECT_NEAR(y[i], (x[i + 1] - x[i - 1]) / (2 * 0.5), 1e-5) << "step " << step << " at " << i;
    // The end samples have a neighbour on one side only, so they are expected on the straight line
    // through the two nearest results. At the start that is 2 * 4 - 8 = 0. At the end y[10] = -8 -
    // 3 = -11 and y[9] = -5 - 12 = -17 give 2 * -11 + 17 = -5.
    EXPECT_NEAR(y[0], 2 * y[1] - y[2], 1e-5);
    EXPECT_NEAR(y.back(), 2 * y[x.size() - 2] - y[x.size() - 3], 1e-5);
    EXPECT_STREQ(r.out()->Title, "Derive(a)");
    EXPECT_EQ(r.out()->UnitY, "V/s");
  }
}

TEST(AnalysisDerive, LongDifferentiatorFollowsTheSlopeOfASlowSine) {
  // Step 50 on 400 samples of a slow sine: the windowed differentiator's
  // interior gives the analytic derivative closely.
  const int n = 400;
  const double dt = 0.01, f = 2.0;  // 8 cycles
  std::vector<float> x(n);
  for (int j = 0; j < n; ++j) x[static_cast<size_t>(j)] = static_cast<float>(std::sin(2 * kPi * f * j * dt));
  auto s = Sig(x, static_cast<float>(dt));
  Outcome r = RunAnalysis(3000, {s.get()}, {"50"});
  ASSERT_EQ(r.result, 1);
  const auto y = r.samples();
  // The 50 samples at either end are left out, since the analytic slope is expected in the
  // interior only. The tolerance is 2 % of the largest slope 2*pi*f = 12.57, about 0.25, and it is
  // absolute, so it also holds where the cosine passes through zero.
  for (int j = 50; j < n - 50; ++j)
    EXPECT_NEAR(y[static_cast<size_t>(j)], 2 * kPi * f * std::cos(2 * kPi * f * j * dt), 0.02 * 2 * kPi * f) << j;
}

TEST(AnalysisDerive, LongSignalReportsProgressAndStopsOnAbort) {
  RecordingBridge bridge;
  bridge.AbortAfterUpdates(1);
  // The length matters: the test needs a run long enough to report progress, because the abort is
  // tied to the first update.
  auto s = Sig(Noise(300000, 2));
  Outcome r = RunAnalysis(3000, {s.get()}, {"100"});
  EXPECT_EQ(r.result, kRunFailed);
  EXPECT_EQ(bridge.begun(), std::vector<int>{3000});
  // An aborted run must still close the progress display it opened: one begin for function 3000
  // and one end, although the result is a failure.
  EXPECT_EQ(bridge.ended(), 1);
}

TEST(AnalysisDerive, TooShortSignalFailsSilently) {
  RecordingBridge bridge;
  auto s = Sig({1, 2, 3});
  Outcome r = RunAnalysis(3000, {s.get()}, {"1"});
  EXPECT_EQ(r.result, kRunFailed);
  // Three samples are refused without any text, so a caller has only the result code to go by. The
  // partial autocorrelation below differs: it does report a text for a signal that is too small.
  EXPECT_EQ(bridge.errors(), "");
}

TEST(AnalysisIntegrate, RunningSumTimesStepPerChannel) {
  auto single = Sig({1, 2, 3, 4}, 0.5f);
  Outcome r = RunAnalysis(3005, {single.get()});
  ASSERT_EQ(r.result, 1);
  // The first output is 0 and sample i adds x[i] times the step, so x[0] never enters the sum: 0,
  // 2 * 0.5 = 1, 1 + 3 * 0.5 = 2.5, 2.5 + 4 * 0.5 = 4.5. The trapezoidal rule would give 0.75 at
  // the second place, so the expected values tell the two apart.
  ExpectNear(r.samples(), {0, 1, 2.5, 4.5}, 1e-6, "integral");
  EXPECT_STREQ(r.out()->Title, "Integ(a)");
  EXPECT_EQ(r.out()->UnitY, "Vs");

  auto multi = MakeSignal({{1, 1, 1}, {2, 0, -2}}, 2, 0, "m");
  multi->Type = kSigChannel;
  multi->Validate();
  Outcome m = RunAnalysis(3005, {multi.get()});
  ASSERT_EQ(m.result, 1);
  ASSERT_EQ(m.out()->Dim, 2);
  // The sum starts again at 0 in the second channel: with step 2, {2, 0, -2} gives 0, 0, -4, with
  // nothing carried over from the 4 that ends channel 1.
  ExpectNear(ChannelOf(m.out(), 1), {0, 2, 4}, 1e-6, "channel 1");
  ExpectNear(ChannelOf(m.out(), 2), {0, 0, -4}, 1e-6, "channel 2");
}

// Circular autocorrelation of the mean-free signal, normalised to lag 0.
std::vector<double> DirectAutoCorr(const std::vector<float>& x) {
  // The index (j + k) % n wraps at the end, so all lags sum n products. The signal must not be
  // constant, since r[0] would then be zero and the normalisation would divide by it.
  const size_t n = x.size();
  double mean = 0;
  for (float v : x) mean += v;
  mean /= static_cast<double>(n);
  std::vector<double> r(n);
  for (size_t k = 0; k < n; ++k)
    for (size_t j = 0; j < n; ++j) r[k] += (x[j] - mean) * (x[(j + k) % n] - mean);
  // The division runs from the last lag down so that r[0] is changed last. Going upwards would set
  // r[0] to 1 first and leave the other lags unnormalised.
  for (size_t k = n; k-- > 0;) r[k] /= r[0];
  return r;
}

TEST(AnalysisCorrelation, AutoCorrIsTheCircularDirectSum) {
  const auto x = Noise(26, 3);
  auto s = Sig(x, 0.1f, 5);
  Outcome r = RunAnalysis(3001, {s.get()});
  ASSERT_EQ(r.result, 1);
  auto want = DirectAutoCorr(x);
  // A circular autocorrelation is symmetric, r[k] = r[n - k], and the function returns the first n
  // / 2 lags: 13 of 26 here and 500 of 1000 below. The input's origin of 5 must not show up in the
  // result, whose axis is a lag starting at 0.
  want.resize(13);
  ExpectNear(r.samples(), want, 1e-5, "autocorrelation");
  EXPECT_EQ(r.out()->Shift, 0);
  EXPECT_EQ(r.out()->UnitY, "");
  EXPECT_STREQ(r.out()->Title, "AutoCorr(a)");

  auto long1000 = Sig(Noise(1000, 4));
  Outcome l = RunAnalysis(3001, {long1000.get()});
  ASSERT_EQ(l.samples().size(), 500u);
  EXPECT_FLOAT_EQ(l.samples()[0], 1);
}

// The partial autocorrelation at lag j is the last coefficient of the AR(j)
// fit by the Yule-Walker equations, here solved by Gaussian elimination.
double LastYuleWalkerCoefficient(const std::vector<double>& r, size_t j) {
  // Row a holds the coefficients r[|a - b|] and, in the extra column j, the right-hand side r[a +
  // 1]. The lag is chosen by comparison because a - b would wrap for unsigned indices. j must be
  // at least 1; for j = 1 the system is just r[0] * phi = r[1].
  std::vector<std::vector<double>> A(j, std::vector<double>(j + 1));
  for (size_t a = 0; a < j; ++a) {
    for (size_t b = 0; b < j; ++b) A[a][b] = r[a > b ? a - b : b - a];
    A[a][j] = r[a + 1];
  }
  // There is no pivoting, so each diagonal element must stay nonzero during elimination. That
  // holds for the noise used here. It would not for the alternating signal tested further down:
  // with r = 1, -1, 1 the second pivot becomes 1 - 1 = 0, so that test states its expected values
  // directly.
  for (size_t c = 0; c < j; ++c)
    for (size_t a = c + 1; a < j; ++a) {
      const double f = A[a][c] / A[c][c];
      for (size_t b = c; b <= j; ++b) A[a][b] -= f * A[c][b];
    }
  std::vector<double> phi(j);
  // The condition tests c before decrementing it, so the unsigned index runs from j - 1 to 0 and
  // stops without wrapping. Each phi[c] needs the later ones, hence the order.
  for (size_t c = j; c-- > 0;) {
    double v = A[c][j];
    for (size_t b = c + 1; b < j; ++b) v -= A[c][b] * phi[b];
    phi[c] = v / A[c][c];
  }
  return phi[j - 1];
}

TEST(AnalysisCorrelation, PartialAutoCorrSolvesTheYuleWalkerSystems) {
  const auto x = Noise(40, 5);
  auto s = Sig(x);
  Outcome r = RunAnalysis(3002, {s.get()});
  ASSERT_EQ(r.result, 1);
  const auto rho = DirectAutoCorr(x);
  const auto got = r.samples();
  ASSERT_EQ(got.size(), 20u);
  EXPECT_FLOAT_EQ(got[0], 1);
  for (size_t j = 1; j < 20; ++j) EXPECT_NEAR(got[j], LastYuleWalkerCoefficient(rho, j), 1e-4) << j;
  EXPECT_STREQ(r.out()->Title, "PartialACorr(a)");

  // Four samples are accepted while three are refused below, and they give two lags. The
  // deviations from the mean 2.75 are -1.75, 0.25, -0.75 and 2.25, so lag 1 is -6.25 / 8.75 =
  // -0.714. At lag 1 partial and plain autocorrelation agree.
  auto four = Sig({1, 3, 2, 5});
  Outcome f = RunAnalysis(3002, {four.get()});
  ASSERT_EQ(f.result, 1);
  ExpectNear(f.samples(), {1, DirectAutoCorr({1, 3, 2, 5})[1]}, 1e-6, "four samples");
}

TEST(AnalysisCorrelation, PartialAutoCorrErrorsAndAbort) {
  {
    RecordingBridge bridge;
    auto three = Sig({1, 2, 4});
    Outcome r = RunAnalysis(3002, {three.get()});
    EXPECT_EQ(r.result, kRunFailed);
    EXPECT_EQ(bridge.errors(), "Signal size too small");
    EXPECT_EQ(r.module->GetOutputCount(), 0);
  }
  {
    // A period-2 signal is predicted exactly from lag 1 on: later lags are undefined.
    auto alternating = Sig({1, -1, 1, -1, 1, -1, 1, -1});
    Outcome r = RunAnalysis(3002, {alternating.get()});
    ASSERT_EQ(r.result, 1);
    const auto got = r.samples();
    // With a lag 1 correlation of -1 the remaining prediction error 1 - r1 * r1 is zero, and the
    // next lag would be divided by it. The result carries the undefined marker from there on, and
    // the run still counts as successful.
    EXPECT_FLOAT_EQ(got[1], -1);
    for (size_t j = 2; j < got.size(); ++j) EXPECT_EQ(got[j], kUndefined) << j;
  }
  {
    RecordingBridge bridge;
    bridge.AbortAfterUpdates(1);
    auto big = Sig(Noise(10000, 6));
    Outcome r = RunAnalysis(3002, {big.get()});
    EXPECT_EQ(r.result, kRunFailed);
    EXPECT_EQ(bridge.begun(), std::vector<int>{3002});
    EXPECT_EQ(bridge.ended(), 1);
  }
}

TEST(AnalysisCorrelation, ConvolutionIsTheLinearDirectSum) {
  const auto a = Noise(100, 7), b = Noise(50, 8);
  auto sa = Sig(a, 0.5f, 1, "a");
  auto sb = Sig(b, 0.5f, 2, "b");
  Outcome r = RunAnalysis(3003, {sa.get(), sb.get()});
  ASSERT_EQ(r.result, 1);
  // Full linear convolution gives 100 + 50 - 1 = 149 samples. The factor 0.5 is the step, which
  // makes the sum approximate the integral. The inner loop stops at j = i, so i - j cannot wrap
  // below zero.
  std::vector<double> want(149);
  for (size_t i = 0; i < 149; ++i)
    for (size_t j = 0; j <= i; ++j)
      if (j < a.size() && i - j < b.size()) want[i] += 0.5 * a[j] * b[i - j];
  ExpectNear(r.samples(), want, 1e-4, "convolution");
  EXPECT_FLOAT_EQ(r.out()->Scale, 0.5f);
  // The origins of the two inputs add: 1 + 2 = 3.
  EXPECT_FLOAT_EQ(r.out()->Shift, 3);
  EXPECT_STREQ(r.out()->Title, "Conv(a,b)");
  EXPECT_EQ(r.out()->UnitY, "V V s");
}

TEST(AnalysisCorrelation, CrossCorrShowsEveryOverlappingLag) {
  struct Case {
    int n, m;
  };
  for (const Case c : {Case{5, 5}, Case{7, 4}, Case{3, 9}}) {
    const auto a = Noise(c.n, 9), b = Noise(c.m, 10);
    auto sa = Sig(a, 0.25f, 1, "a");
    auto sb = Sig(b, 0.25f, 3, "b");
    Outcome r = RunAnalysis(3004, {sa.get(), sb.get()});
    ASSERT_EQ(r.result, 1);
    // The sums are normalised by the root of the product of both energies and the means are not
    // removed, unlike in the autocorrelation.
    double ea = 0, eb = 0;
    for (float v : a) ea += v * v;
    for (float v : b) eb += v * v;
    // Output i is lag k = i - (n - 1): sum_j a[j] b[j + k].
    std::vector<double> want;
    // There are n + m - 1 lags at which at least one pair of samples overlaps. For the 7 x 4 case
    // k runs from -6 to 3, ten outputs, and at k = -6 only a[6] * b[0] contributes.
    for (int k = -(c.n - 1); k <= c.m - 1; ++k) {
      double sum = 0;
      for (int j = 0; j < c.n; ++j)
        if (j + k >= 0 && j + k < c.m) sum += a[static_cast<size_t>(j)] * b[static_cast<size_t>(j + k)];
      want.push_back(sum / std::sqrt(ea * eb));
    }
    const std::string what = std::to_string(c.n) + "x" + std::to_string(c.m);
    ExpectNear(r.samples(), want, 1e-5, what);
    // Lag 0 sits at the difference of the origins, 3 - 1 = 2, and the first output lies n - 1
    // steps before it: for n = 7 that is 2 - 6 * 0.25 = 0.5.
    EXPECT_FLOAT_EQ(r.out()->Shift, 2 - (c.n - 1) * 0.25f) << what;
    EXPECT_STREQ(r.out()->Title, "CrossCorr(a,b)");
  }
}

TEST(AnalysisCorrelation, CrossCorrOfACoarserSecondInputUsesItsResampledLength) {
  // Input 1 has twice input 0's step: it is interpolated (linearly) onto the
  // finer grid, 2m - 1 samples, and every lag of the two is shown.
  const auto a = Noise(6, 17), b = Noise(4, 18);
  // The loop adds each sample and the midpoint to the next one, and the last sample follows on its
  // own, so 4 samples become 7. Both the number of lags and the energy in the normalisation must
  // come from these 7 values, not from the 4 given ones.
  std::vector<double> fine;
  for (size_t i = 0; i + 1 < b.size(); ++i) {
    fine.push_back(b[i]);
    fine.push_back(0.5 * (b[i] + b[i + 1]));
  }
  fine.push_back(b.back());
  auto sa = Sig(a, 0.25f, 0, "a");
  auto sb = Sig(b, 0.5f, 0, "b");
  Outcome r = RunAnalysis(3004, {sa.get(), sb.get()});
  ASSERT_EQ(r.result, 1);
  const int n = 6, m = static_cast<int>(fine.size());
  double ea = 0, eb = 0;
  for (float v : a) ea += v * v;
  for (double v : fine) eb += v * v;
  std::vector<double> want;
  for (int k = -(n - 1); k <= m - 1; ++k) {
    double sum = 0;
    for (int j = 0; j < n; ++j)
      if (j + k >= 0 && j + k < m) sum += a[static_cast<size_t>(j)] * fine[static_cast<size_t>(j + k)];
    want.push_back(sum / std::sqrt(ea * eb));
  }
  ExpectNear(r.samples(), want, 1e-5, "resampled");
  EXPECT_FLOAT_EQ(r.out()->Scale, 0.25f);
  EXPECT_FLOAT_EQ(r.out()->Shift, -(n - 1) * 0.25f);
}

TEST(AnalysisSpectra, CrossSpectSizesAndAxis) {
  auto a = Sig(Noise(1000, 11), 0.01f, 0, "a");
  auto b = Sig(Noise(1000, 12), 0.01f, 0, "b");
  Outcome r = RunAnalysis(3100, {a.get(), b.get()}, {"256", "128"});
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.samples().size(), 128u);
  // The frequency step follows from the 256 given as the first parameter, not from the signal
  // length of 1000: 1 / (256 * 0.01) = 0.390625 Hz, with 256 / 2 = 128 values.
  EXPECT_FLOAT_EQ(r.out()->Scale, 1 / (256 * 0.01f));
  EXPECT_EQ(r.out()->UnitX, "Hz");
  EXPECT_EQ(r.out()->UnitY, "V V s");
  EXPECT_STREQ(r.out()->Title, "CrossSpect(a,b)");
}

TEST(AnalysisSpectra, CrossPhaseOfAShiftedCopyIsZeroAfterCorrection) {
  // b is a advanced by 3 samples, and starts 3 steps later: the same signal.
  const int n = 64;
  const auto a = Noise(n, 13);
  std::vector<float> b(n);
  // The advance wraps around the end, so for the 64-point transform it is an exact rotation with a
  // phase linear in frequency. The origin of b, 1.5 = 3 * 0.5, stands for the same delay and has
  // to cancel that phase at every frequency.
  for (int j = 0; j < n; ++j) b[static_cast<size_t>(j)] = a[static_cast<size_t>((j + 3) % n)];
  auto sa = Sig(a, 0.5f, 0, "a");
  auto sb = Sig(b, 0.5f, 1.5f, "b");
  Outcome r = RunAnalysis(3101, {sa.get(), sb.get()});
  ASSERT_EQ(r.result, 1);
  const auto ph = r.samples();
  ASSERT_EQ(ph.size(), 32u);
  // The remainder maps whole turns to 0, so a phase of 2*pi counts as equal to none.
  for (size_t k = 0; k < ph.size(); ++k) EXPECT_NEAR(std::remainder(ph[k], 2 * kPi), 0, 1e-3) << k;
  EXPECT_FLOAT_EQ(r.out()->Scale, 1 / (64 * 0.5f));
  EXPECT_EQ(r.out()->UnitY, "rad");

  // 100 samples use transforms of 128: the axis says so and reaches Nyquist.
  auto c = Sig(Noise(100, 14), 0.5f);
  auto d = Sig(Noise(100, 15), 0.5f);
  Outcome p = RunAnalysis(3101, {c.get(), d.get()});
  ASSERT_EQ(p.result, 1);
  EXPECT_EQ(p.samples().size(), 64u);
  EXPECT_FLOAT_EQ(p.out()->Scale, 1 / (128 * 0.5f));
}

TEST(AnalysisHilbert, CosineGivesSineUnitAmplitudeAndLinearPhase) {
  const int n = 64;
  // A mean of 2: the real part of the analytic signal stays the input itself.
  auto s = Sig(Wave(n, 4, 2));
  Outcome t = RunAnalysis(3102, {s.get()});
  Outcome amp = RunAnalysis(3103, {s.get()});
  Outcome ph = RunAnalysis(3104, {s.get()});
  ASSERT_EQ(t.result, 1);
  ASSERT_EQ(amp.result, 1);
  ASSERT_EQ(ph.result, 1);
  std::vector<double> sine, modulus;
  for (int j = 0; j < n; ++j) {
    const double w = 2 * kPi * 4 * j / n;
    sine.push_back(std::sin(w));
    // The mean stays in the real part but is absent from the transform, so the modulus swings
    // between 3 at j = 0 and 1 at j = 8 instead of being constant.
    modulus.push_back(std::hypot(2 + std::cos(w), std::sin(w)));
  }
  ExpectNear(t.samples(), sine, 1e-5, "transform");
  ExpectNear(amp.samples(), modulus, 1e-5, "amplitude");
  EXPECT_STREQ(t.out()->Title, "HilbertTrafo(a)");
  EXPECT_STREQ(amp.out()->Title, "HilbertAmpl(a)");
  EXPECT_STREQ(ph.out()->Title, "HilbertPhase(a)");
  EXPECT_EQ(ph.out()->UnitY, "rad");

  // The linear phase is checked on a wave without the offset. With a mean of 2 the analytic signal
  // never circles the origin and its phase would only swing to and fro. Here the phase climbs by
  // pi / 8 per sample to about 24.7, so the result has to be unwrapped. Comparing with p[0] leaves
  // the starting angle open.
  auto c = Sig(Wave(n, 4));
  Outcome phase = RunAnalysis(3104, {c.get()});
  const auto p = phase.samples();
  for (int j = 1; j < n; ++j) EXPECT_NEAR(p[static_cast<size_t>(j)] - p[0], 2 * kPi * 4 * j / n, 1e-4) << j;
}

TEST(AnalysisMomentary, MeanIsExponentialSmoothing) {
  const auto x = Noise(50, 16);
  auto s = Sig(x, 0.1f);
  Outcome r = RunAnalysis(3504, {s.get()}, {"0.4"});
  ASSERT_EQ(r.result, 1);
  std::vector<double> want;
  double m = x[0];
  // The weight 0.25 is the step 0.1 divided by the parameter 0.4. The assignment updates m before
  // it is stored, and since m starts at x[0] the first output is x[0] itself.
  for (float v : x) want.push_back(m += (v - m) * 0.25);
  ExpectNear(r.samples(), want, 1e-5, "momentary mean");
  EXPECT_STREQ(r.out()->Title, "MomMean(a)");
}

TEST(AnalysisMomentary, FrequencyAndPowerOfASine) {
  // 0.05 cycles per sample at step 0.01: 5 Hz, amplitude 2 (power 2).
  const int n = 4000;
  std::vector<float> x(n);
  for (int j = 0; j < n; ++j) x[static_cast<size_t>(j)] = static_cast<float>(2 * std::sin(2 * kPi * 0.05 * j));
  auto s = Sig(x, 0.01f, 1);
  Outcome f = RunAnalysis(3501, {s.get()}, {"1", "2"});
  ASSERT_EQ(f.result, 1);
  // The frequency is two samples shorter than the input and the power one, and each origin moves
  // by as many steps: 1 + 2 * 0.01 = 1.02 and 1 + 0.01 = 1.01. Of the values only the last is
  // compared, within 5 % for the frequency and 10 % for the power 2 * 2 / 2 = 2.
  ASSERT_EQ(f.samples().size(), static_cast<size_t>(n - 2));
  EXPECT_NEAR(f.samples().back(), 5, 0.25);
  EXPECT_FLOAT_EQ(f.out()->Shift, 1.02f);
  EXPECT_EQ(f.out()->UnitY, "Hz");
  EXPECT_STREQ(f.out()->Title, "MomFreq(a)");

  Outcome p = RunAnalysis(3502, {s.get()}, {"1", "2"});
  ASSERT_EQ(p.result, 1);
  ASSERT_EQ(p.samples().size(), static_cast<size_t>(n - 1));
  EXPECT_NEAR(p.samples().back(), 2, 0.2);
  EXPECT_FLOAT_EQ(p.out()->Shift, 1.01f);
  EXPECT_STREQ(p.out()->Title, "MomPow(a)");
}

TEST(AnalysisEvents, TriggeredAnalysesNeedTheSameOrigin) {
  const std::string text =
      "Triggering signal and averaging signal\nmust be synchronized, i.e. start at the\nsame time.";
  auto t = Sig(Wave(200, 10), 1, 0, "t");
  // The origins differ by a thousandth of a step, and even that is refused.
  auto y = Sig(Wave(200, 10), 1, 0.001f, "y");
  for (int32_t id : {3200, 3201}) {
    RecordingBridge bridge;
    Outcome r = RunAnalysis(id, {t.get(), y.get()});
    EXPECT_EQ(r.result, kRunFailed) << id;
    EXPECT_EQ(bridge.errors(), text) << id;
    EXPECT_EQ(r.module->GetOutputCount(), 0) << id;
  }
}

TEST(AnalysisEvents, PethAveragesTheIntervalsBetweenTriggers) {
  // Trigger maxima every 20 samples; y is a sawtooth locked to them, on a
  // grid twice as fine and in another unit.
  std::vector<float> trigger(400), y(800);
  for (int j = 0; j < 400; ++j) trigger[static_cast<size_t>(j)] = j % 20 == 5 ? 1.0f : 0.0f;
  // The first trigger, at index 5 and time 5, falls on y[10], where the sawtooth is 0. It then
  // climbs to 39 over the 40 fine samples up to the next trigger, so average i must be i. Adding
  // 800 keeps the left side of % from going negative for j < 10.
  for (int j = 0; j < 800; ++j) y[static_cast<size_t>(j)] = static_cast<float>((j - 10 + 800) % 40);
  auto st = Sig(trigger, 1, 0, "t");
  auto sy = Sig(y, 0.5f, 0, "y");
  sy->UnitY = "A";
  RecordingBridge bridge;
  Outcome r = RunAnalysis(3200, {st.get(), sy.get()}, {"0", "0", "0", "0.5", "0"});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  const auto avg = r.samples();
  ASSERT_GE(avg.size(), 40u);
  for (size_t i = 0; i < 40; ++i) EXPECT_NEAR(avg[i], static_cast<float>(i), 1e-4) << i;
  EXPECT_FLOAT_EQ(r.out()->Scale, 0.5f);
  EXPECT_EQ(r.out()->UnitY, "A");
  EXPECT_STREQ(r.out()->Title, "PETH(t,y)");
  EXPECT_NE(bridge.messages().find("intervals averaged"), std::string::npos);

  Outcome scan = RunAnalysis(3201, {st.get(), sy.get()}, {"0", "0", "0", "0.5", "0", "10", "40"});
  ASSERT_EQ(scan.result, 1) << bridge.errors();
  ASSERT_EQ(scan.out()->Type, kSigGrid);
  EXPECT_STREQ(scan.out()->Title, "y(t)");
  EXPECT_EQ(scan.out()->UnitX, "event");
  EXPECT_FLOAT_EQ(scan.out()->Grid.yscale, 0.5f);
}

// A delay that is a whole number of samples moves the averaged intervals by
// exactly that many samples, whichever side of the sample the float step
// times the delay lands on; other delays go to the nearest sample, and the x
// origin says where the result starts.
TEST(AnalysisEvents, DelaysMoveTheIntervalsByWholeSamples) {
  std::vector<float> trigger(1000, 0.0f), ramp(1000);
  for (int j = 100; j <= 900; j += 100) trigger[static_cast<size_t>(j)] = 1.0f;
  for (int j = 0; j < 1000; ++j) ramp[static_cast<size_t>(j)] = static_cast<float>(j);
  auto st = Sig(trigger, 0.01f, 0, "t");
  auto sy = Sig(ramp, 0.01f, 0, "y");
  // The delay divided by the step 0.01 is rounded, not cut off: -0.104 is -10.4 samples and goes
  // to -10, -0.096 is -9.6 and also goes to -10, and 0.0149 is 1.49 and goes to 1.
  const struct {
    const char* delay;
    int samples;  // the delay in whole samples
  } cases[] = {{"-0.1", -10}, {"-0.05", -5}, {"-0.06", -6}, {"0", 0},     {"0.1", 10},
               {"0.03", 3},   {"-0.104", -10}, {"-0.096", -10}, {"0.0149", 1}};
  for (const auto& c : cases) {
    RecordingBridge bridge;
    // Intervals start at 100, 200, .. 800 plus the delay: their mean start is 450.
    Outcome r = RunAnalysis(3200, {st.get(), sy.get()}, {"0", "0", "0", "1", c.delay});
    ASSERT_EQ(r.result, 1) << c.delay << ": " << bridge.errors();
    const auto avg = r.samples();
    ASSERT_GE(avg.size(), 100u) << c.delay;
    // The ramp's value is its own index, so an average directly shows where the intervals were
    // taken. For the delay 0.03 the first value is 450 + 3 = 453.
    EXPECT_FLOAT_EQ(avg[0], 450.0f + static_cast<float>(c.samples)) << c.delay;
    EXPECT_FLOAT_EQ(avg[50], 500.0f + static_cast<float>(c.samples)) << c.delay;
    // The origin is the delay actually applied, not the one asked for: 0.0149 gives 0.01.
    EXPECT_NEAR(r.out()->Shift, 0.01 * c.samples, 1e-6) << c.delay;
    // Ten columns of the scan: one interval each (g = 9/10 + 1), column c
    // starting at 100 (c + 1) plus the delay.
    Outcome scan = RunAnalysis(3201, {st.get(), sy.get()}, {"0", "0", "0", "1", c.delay, "10", "50"});
    ASSERT_EQ(scan.result, 1) << c.delay << ": " << bridge.errors();
    ASSERT_EQ(scan.out()->Type, kSigGrid);
    EXPECT_FLOAT_EQ(scan.out()->Grid.rows[0][0], 100.0f + static_cast<float>(c.samples)) << c.delay;
    // Rows run along time and columns along events. Column 1 starts at trigger 200, and row 20
    // lies 20 samples later, hence 220 before the delay is added.
    EXPECT_FLOAT_EQ(scan.out()->Grid.rows[20][1], 220.0f + static_cast<float>(c.samples)) << c.delay;
    EXPECT_NEAR(scan.out()->Grid.yshift, 0.01 * c.samples, 1e-6) << c.delay;
  }
}

}  // namespace
