// The dyadic transforms through the wavelet module: perfect reconstruction,
// the periodized layout of a reference implementation, approximation plus
// details, the textbook thresholds of shrinking, levels and padding, and the
// layouts of packets and the CWT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "numlib/sp/dwt.h"
#include "recording_bridge.h"
#include "wavelet_fixture.h"

namespace {

// Runs the transforms forward and back and compares the result with the input, with a separately
// written periodized transform, or with thresholds applied by hand. Every run works with the
// library's current wavelet and treatment, so a ScopedWavelet comes before it and must cover the
// inverse as well as the decomposition. Direct calls of dwt replace a buffer by its coefficients,
// finest details first and the approximation last, and serve as a second view of the module's
// results. The last tests check refusals and aborts, where a failed run must leave no output.
constexpr int32_t kDecomp = 5000, kReconst = 5001, kApprox = 5002, kDetail = 5003, kSoft = 5004, kHard = 5005,
                  kSure = 5012, kWpd = 5009, kCwt = 5011;

// The largest magnitude, 0 for an empty vector. It turns the relative tolerances below into
// absolute ones.
double MaxAbs(const std::vector<float>& v) {
  double m = 0;
  for (float x : v) m = std::max(m, static_cast<double>(std::fabs(x)));
  return m;
}

// Type 0 is the Daubechies family with its order first and a 0 second; type 1 is a spline pair
// whose two orders must add up to an even number.
struct WaveletCase {
  short type, order1, order2;
};

TEST(WaveletTransforms, DecomposeThenReconstructGivesTheInputForEveryWaveletAndBoundary) {
  std::vector<WaveletCase> cases;
  // 25 Daubechies orders and 18 spline pairs, each under three treatments, make 129 round trips.
  for (short n = 1; n <= 25; ++n) cases.push_back({0, n, 0});
  const WaveletCase splines[] = {{1, 1, 1}, {1, 1, 3},  {1, 1, 5},   {1, 2, 2},   {1, 2, 4},   {1, 2, 8},
                                 {1, 3, 1}, {1, 3, 3},  {1, 3, 9},   {1, 4, 2},   {1, 4, 4},   {1, 5, 5},
                                 {1, 6, 8}, {1, 1, 11}, {1, 11, 13}, {1, 24, 2},  {1, 25, 25}, {1, 9, 7}};
  cases.insert(cases.end(), std::begin(splines), std::end(splines));
  const std::vector<float> x = TestWave(1024);
  auto input = MakeSignal({x}, 0.5f, 3.0f, "w");
  RecordingBridge bridge;
  int refused = 0;
  for (const WaveletCase& c : cases) {
    for (unsigned short mode : {kBoundaryMirror, kBoundaryZero, kBoundaryPeriodic}) {
      SCOPED_TRACE(testing::Message() << c.type << " " << c.order1 << "-" << c.order2 << " mode " << mode);
      ScopedWavelet w(c.type, c.order1, c.order2, mode);
      // Without a parameter text the record's default of 30 octaves applies, which is cut to what
      // the wavelet and 1024 samples allow.
      WaveletRun dwt = RunWavelet(kDecomp, {input.get()});
      ASSERT_NE(dwt.out, nullptr);
      EXPECT_EQ(dwt.out->Type, kSigDwt);
      const short L = dwt.out->Noct;
      EXPECT_EQ(L, wavelet_octaves(1024));
      // Counted after the decomposition, since that may have reported something itself; the
      // refusal must add a text of its own.
      const size_t errorsBefore = bridge.texts(MessageKind::Error).size();
      WaveletRun back = RunWavelet(kReconst, {dwt.out});
      if (!back.out) {
        // Only an edge system that cannot invert this deep says so and makes nothing.
        EXPECT_NE(mode, kBoundaryPeriodic);
        // Also ensures that the list is not empty before its last text is read.
        ASSERT_GT(bridge.texts(MessageKind::Error).size(), errorsBefore);
        EXPECT_NE(bridge.texts(MessageKind::Error).back().find("does not invert over"), std::string::npos);
        ++refused;
        continue;
      }
      EXPECT_EQ(back.out->Type, kSigSignal);
      const std::vector<float> y = back.Samples();
      ASSERT_EQ(y.size(), x.size());
      double err = 0;
      for (size_t i = 0; i < x.size(); ++i) err = std::max(err, std::fabs(static_cast<double>(y[i]) - x[i]));
      // Float rounding times the gain per octave; with edge systems the
      // boundary guard's tolerance, a few times over for a signal other than
      // its own test signals.
      const double tolerance =
          std::max(2e-6 * std::pow(wavelet_gain(*get_wavelet()), L), mode == kBoundaryPeriodic ? 0.0 : 3 * kBoundaryTolerance) *
          MaxAbs(x);
      // With periodic treatment the limit is the float rounding grown by the wavelet's gain once
      // per octave. Otherwise it is the larger of that and three times the boundary tolerance,
      // both scaled by the signal's peak.
      EXPECT_LE(err, tolerance);
    }
  }
  // Refusals are accepted one at a time above, so this bound keeps the test from passing when many
  // of the 86 runs with edge systems are refused.
  EXPECT_LT(refused, 10);
}

// A transform whose edge systems float cannot invert at every octave: the
// decomposition says which octaves it periodizes, and every inverse of the
// same shape (reconstruction, approximation, shrinking) follows it and
// returns the signal.
TEST(WaveletTransforms, ADeepTransformPeriodizesTheOctavesItMustAndInverts) {
  RecordingBridge bridge;
  ScopedWavelet w(0, 4, 0, kBoundaryMirror);
  ASSERT_EQ(get_boundary_treatment(), kBoundaryMirror);
  const std::vector<float> x = TestWave(1024);
  auto input = MakeSignal({x});
  WaveletRun deep = RunWavelet(kDecomp, {input.get()}, {"7"});
  ASSERT_NE(deep.out, nullptr);
  EXPECT_EQ(deep.out->Noct, 7);
  // The run succeeds and still leaves a text on the error channel: periodizing some octaves is
  // reported but is not a failure.
  ASSERT_FALSE(bridge.texts(MessageKind::Error).empty());
  const std::string text = bridge.texts(MessageKind::Error).back();
  EXPECT_NE(text.find("The mirror boundary treatment of Daubechies 4 reconstructs a 7-octave transform of 1024 "
                      "samples"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(": octaves 4 to 7 are periodized"), std::string::npos) << text;
  // Taken after the report of the decomposition, so that a repeat by a later transform shows as a
  // larger count at the end.
  const size_t said = bridge.texts(MessageKind::Error).size();
  WaveletRun back = RunWavelet(kReconst, {deep.out}, {"7"});
  ASSERT_NE(back.out, nullptr);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(back.Samples()[i], x[i], 3 * kBoundaryTolerance * MaxAbs(x)) << i;
  for (int32_t id : {kApprox, kSoft}) {
    // The second text is the noise level of the soft shrinking; the approximation has the octave
    // count as its one parameter.
    WaveletRun r = RunWavelet(id, {input.get()}, {"7", "0.01"});
    ASSERT_NE(r.out, nullptr) << id;
    EXPECT_EQ(r.Samples().size(), x.size()) << id;
  }
  // Every later transform of that shape follows the plan without saying it again.
  EXPECT_EQ(bridge.texts(MessageKind::Error).size(), said);
}

// db4 of PyWavelets (its rec_lo; dec_lo is the reverse, dec_hi[k] = (-1)^(k+1) rec_lo[k]).
constexpr double kDb4[8] = {0.2303778133088964,  0.7148465705529154,  0.6308807679298587,  -0.02798376941685985,
                            -0.18703481171909309, 0.030841381835560764, 0.0328830116668852, -0.010597401785069032};

// pywt.wavedec(x, 'db4', mode='periodization', level=L), written in our order
// (finest details first, the approximation last): one level filters with
// out[o] = sum_j dec[j] x[(2o + 4 - j) mod n].
std::vector<double> PeriodizedDb4(std::vector<double> a, int levels) {
  double decLo[8], decHi[8];
  for (int k = 0; k < 8; ++k) {
    // The decomposition low-pass is the reconstruction low-pass read backwards. The high-pass
    // keeps the forward order and alternates in sign, starting with minus at k = 0.
    decLo[k] = kDb4[7 - k];
    decHi[k] = (k % 2 ? 1.0 : -1.0) * kDb4[k];
  }
  std::vector<double> out;
  for (int l = 0; l < levels; ++l) {
    // The length has to be even at every level. 1024 samples over 7 levels go down to 8 and leave
    // an approximation of 8 values.
    const int n = static_cast<int>(a.size()), h = n / 2;
    std::vector<double> lo(static_cast<size_t>(h)), hi(static_cast<size_t>(h));
    for (int o = 0; o < h; ++o)
      for (int j = 0; j < 8; ++j) {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // one. For o = 0 and j = 7 the index is -3, which wraps to n - 3.
        const double v = a[static_cast<size_t>(((2 * o + 4 - j) % n + n) % n)];
        lo[static_cast<size_t>(o)] += decLo[j] * v;
        hi[static_cast<size_t>(o)] += decHi[j] * v;
      }
    out.insert(out.end(), hi.begin(), hi.end());
    // Only the low-pass half goes on to the next level. The details are already in the output, so
    // the finest come first and the total length stays that of the input.
    a = lo;
  }
  out.insert(out.end(), a.begin(), a.end());
  return out;
}

TEST(WaveletTransforms, PeriodicDb4EqualsThePeriodizedReferenceLayout) {
  ScopedWavelet w(0, 4, 0, kBoundaryPeriodic);
  const std::vector<float> x = TestWave(1024);
  auto input = MakeSignal({x});
  for (int levels : {1, 3, 7}) {
    SCOPED_TRACE(levels);
    WaveletRun dwt = RunWavelet(kDecomp, {input.get()}, {std::to_string(levels)});
    ASSERT_NE(dwt.out, nullptr);
    // The reference is computed in double, so the small tolerance below covers the float rounding
    // of the module alone.
    const std::vector<double> want = PeriodizedDb4(std::vector<double>(x.begin(), x.end()), levels);
    const std::vector<float> got = dwt.Samples();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 2e-5) << i;
  }
}

TEST(WaveletTransforms, ApproximationPlusDetailsIsTheInput) {
  const WaveletCase cases[] = {{0, 4, 0}, {0, 12, 0}, {1, 2, 2}, {1, 3, 5}};
  const std::vector<float> x = TestWave(512);
  auto input = MakeSignal({x}, 0.25f, -1.0f, "s");
  for (const WaveletCase& c : cases) {
    for (unsigned short mode : {kBoundaryMirror, kBoundaryPeriodic}) {
      SCOPED_TRACE(testing::Message() << c.order1 << "-" << c.order2 << " mode " << mode);
      ScopedWavelet w(c.type, c.order1, c.order2, mode);
      WaveletRun approx = RunWavelet(kApprox, {input.get()}, {"3"});
      ASSERT_NE(approx.out, nullptr);
      EXPECT_EQ(approx.out->GetTitle(), "Approx3(s)");
      EXPECT_FLOAT_EQ(approx.out->Shift, -1.0f);  // the header stays the input's
      const std::vector<float> a = approx.Samples();
      // Summed in double, so that adding four parts does not bring in a rounding error of its own.
      std::vector<double> sum(a.begin(), a.end());
      // The detail function returns the part of the single octave it is given, so octaves 1 to 3
      // are added one by one to the approximation of depth 3.
      for (int l = 1; l <= 3; ++l) {
        WaveletRun d = RunWavelet(kDetail, {input.get()}, {std::to_string(l)});
        ASSERT_NE(d.out, nullptr);
        const std::vector<float> v = d.Samples();
        ASSERT_EQ(v.size(), sum.size());
        for (size_t i = 0; i < v.size(); ++i) sum[i] += v[i];
      }
      for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(sum[i], x[i], 2e-5) << i;
    }
  }
}

// The DWT of the shrunk signal holds the input's details thresholded at the
// universal threshold sigma sqrt(2 ln n) and its approximation unchanged.
TEST(WaveletTransforms, SoftAndHardShrinkingApplyTheUniversalThresholdToTheDetails) {
  ScopedWavelet w(0, 4, 0, kBoundaryPeriodic);
  const int n = 1024, levels = 5;
  const std::vector<float> x = TestWave(n);
  auto input = MakeSignal({x});
  // For n = 1024 and sigma 0.05 the threshold is 0.05 * sqrt(13.86), about 0.186.
  const double sigma = 0.05, t = sigma * std::sqrt(2 * std::log(static_cast<double>(n)));
  std::vector<float> c = x;
  // Transforms in place with the current wavelet, so it has to follow the ScopedWavelet above.
  dwt(c.data(), n, levels);
  // 1024 >> 5 = 32 values at the end are the approximation, which leaves 992 details in front.
  const int details = n - (n >> levels);
  struct Case {
    int32_t id;
    const char* title;
    double (*rule)(double c, double t);
  };
  // For a coefficient of 0.3 and the threshold 0.186, soft shrinking gives about 0.114 and hard
  // shrinking keeps 0.3. A coefficient of 0.1 becomes 0 under both.
  const Case cases[] = {
      {kSoft, "SoftShrink5(t)", [](double v, double th) { return std::fabs(v) > th ? v - std::copysign(th, v) : 0.0; }},
      {kHard, "HardShrink5(t)", [](double v, double th) { return std::fabs(v) < th ? 0.0 : v; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    WaveletRun r = RunWavelet(k.id, {input.get()}, {"5", "0.05"});
    ASSERT_NE(r.out, nullptr);
    EXPECT_EQ(r.out->GetTitle(), k.title);
    std::vector<float> got = r.Samples();
    ASSERT_EQ(got.size(), x.size());
    // The module returns a signal, not coefficients. Transforming it again with the same wavelet
    // and depth recovers the shrunk coefficients, because the periodic transform has as many
    // values as samples and inverts.
    dwt(got.data(), n, levels);
    int zeroed = 0;
    for (int i = 0; i < n; ++i) {
      const double want = i < details ? k.rule(c[static_cast<size_t>(i)], t) : c[static_cast<size_t>(i)];
      if (i < details && want == 0) ++zeroed;
      EXPECT_NEAR(got[static_cast<size_t>(i)], want, 2e-5) << i;
    }
    // More than 248 of the 992 details must vanish; with hardly any below the threshold, a run
    // that did nothing could come close to passing.
    EXPECT_GT(zeroed, details / 4);  // the threshold really acts
  }
}

TEST(WaveletTransforms, SureShrinkingEstimatesTheNoiseAndRemovesMostOfIt) {
  ScopedWavelet w(0, 8, 0, kBoundaryPeriodic);
  const int n = 4096;
  // A fixed seed makes the generator's sequence repeat from run to run.
  std::mt19937 gen(7);
  std::normal_distribution<float> noise(0.0f, 0.2f);
  std::vector<float> clean(static_cast<size_t>(n)), noisy(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Eight sine periods plus a step of 1 after sample 2000, so the signal has both a smooth part
    // and a jump that the shrinking has to keep.
    clean[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * M_PI * i / 512.0) + (i > 2000 ? 1.0 : 0.0));
    noisy[static_cast<size_t>(i)] = clean[static_cast<size_t>(i)] + noise(gen);
  }
  auto input = MakeSignal({noisy});
  RecordingBridge bridge;
  // The octave count is the function's one parameter; the noise level is not given and has to come
  // from the data.
  WaveletRun r = RunWavelet(kSure, {input.get()}, {"6"});
  ASSERT_NE(r.out, nullptr);
  EXPECT_EQ(r.out->GetTitle(), "SureShrink6(t)");
  const std::vector<float> y = r.Samples();
  double before = 0, after = 0;
  for (int i = 0; i < n; ++i) {
    before += std::pow(noisy[static_cast<size_t>(i)] - clean[static_cast<size_t>(i)], 2);
    after += std::pow(y[static_cast<size_t>(i)] - clean[static_cast<size_t>(i)], 2);
  }
  // Noise of 0.2 estimated by the library (a level of 1 would keep it all).
  EXPECT_LT(after, 0.2 * before);
}

TEST(WaveletTransforms, LevelsFollowTheWaveletAndTheLengthAndPaddingIsNoted) {
  RecordingBridge bridge;
  {
    // The inner block restores the start-up wavelet before the Haar wavelet is set below; with
    // both in one scope their restores would overlap.
    ScopedWavelet w(0, 4, 0, kBoundaryPeriodic);
    auto s1000 = MakeSignal({TestWave(1000)}, 0.1f, 2.0f, "w");
    WaveletRun r = RunWavelet(kDecomp, {s1000.get()}, {"30"});
    ASSERT_NE(r.out, nullptr);
    EXPECT_EQ(r.out->GetSize(), 1024);
    EXPECT_EQ(r.out->Noct, wavelet_octaves(1024));
    EXPECT_EQ(r.out->GetTitle(), "DWT" + std::to_string(wavelet_octaves(1024)) + "(w)");
    EXPECT_FLOAT_EQ(r.out->Shift, 0.0f);
    EXPECT_FLOAT_EQ(r.out->Scale, 0.1f);
    EXPECT_NE(r.out->Comment.find("The 1000 samples were continued by mirroring to 1024"), std::string::npos);
    // The padded samples are the mirrored end of the input.
    WaveletRun back = RunWavelet(kReconst, {r.out});
    ASSERT_NE(back.out, nullptr);
    // Mirroring repeats the last sample: position 1000 + k holds sample 999 - k, so 1023 holds
    // 976.
    EXPECT_NEAR(back.Samples()[1000], TestWave(1000)[999], 1e-5);
    EXPECT_NEAR(back.Samples()[1023], TestWave(1000)[976], 1e-5);

    // Daubechies 4 has 8 taps: 3 samples (4 after padding) allow no octave.
    auto s3 = MakeSignal({{1, 2, 3}});
    EXPECT_EQ(RunWavelet(kDecomp, {s3.get()}).result, kRunFailed);
    EXPECT_NE(bridge.errors().find("Signal too short for the current wavelet (3 samples)!"), std::string::npos);
  }
  ScopedWavelet haar(0, 1, 0, kBoundaryPeriodic);
  auto s3 = MakeSignal({{1, 2, 3}});
  WaveletRun r3 = RunWavelet(kDecomp, {s3.get()}, {"30"});
  ASSERT_NE(r3.out, nullptr);
  EXPECT_EQ(r3.out->GetSize(), 4);
  // Haar has two taps, so the 4 padded samples can be halved at most twice.
  EXPECT_LE(r3.out->Noct, 2);
  auto s16 = MakeSignal({TestWave(16)});
  WaveletRun d16 = RunWavelet(kDetail, {s16.get()}, {"30"});
  ASSERT_NE(d16.out, nullptr);
  EXPECT_EQ(d16.out->GetTitle(), "Detail3(t)");  // 2^(L+1) <= 16
  // The inverse of a 5-octave DWT with the parameter 3 inverts 3 octaves,
  // and never more octaves than the DWT holds.
  auto s64 = MakeSignal({TestWave(64)});
  WaveletRun d5 = RunWavelet(kDecomp, {s64.get()}, {"5"});
  ASSERT_NE(d5.out, nullptr);
  // The returned run is a temporary that lives until the end of the statement, long enough for the
  // title to be read through its output pointer.
  EXPECT_EQ(RunWavelet(kReconst, {d5.out}, {"3"}).out->GetTitle(), "Reconst3(DWT5(t))");
  WaveletRun d2 = RunWavelet(kDecomp, {s64.get()}, {"2"});
  // The request for 30 is cut to the 2 octaves in the DWT's header. Going deeper would treat
  // untransformed values as coefficients, which the sample comparison below would show.
  WaveletRun full = RunWavelet(kReconst, {d2.out}, {"30"});
  ASSERT_NE(full.out, nullptr);
  EXPECT_EQ(full.out->GetTitle(), "Reconst2(DWT2(t))");
  for (size_t i = 0; i < 64; ++i) EXPECT_NEAR(full.Samples()[i], TestWave(64)[i], 1e-5);
}

TEST(WaveletTransforms, PacketsAndTheContinuousTransformHaveTheirLayouts) {
  ScopedWavelet w(0, 2, 0, kBoundaryPeriodic);
  auto input = MakeSignal({TestWave(1000)}, 0.5f, 7.0f, "p");
  // Both units are set so that the empty ones expected in the results show that they were cleared.
  input->UnitX = "s";
  input->UnitY = "V";
  struct Case {
    int32_t id;
    int32_t kind;
    const char* title;
  };
  const Case cases[] = {{kWpd, kSigWpd, "WPD6(p)"}, {kCwt, kSigCwt, "CWT6(p)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    WaveletRun r = RunWavelet(c.id, {input.get()}, {"6"});
    ASSERT_NE(r.out, nullptr);
    EXPECT_EQ(r.out->Type, c.kind);
    // Each of the 6 levels is a full row, and the 1000 samples are padded to 1024 first, so the
    // result has 6144 values.
    EXPECT_EQ(r.out->GetSize(), 6 * 1024);
    EXPECT_EQ(r.out->Noct, 6);
    EXPECT_EQ(r.out->Nvoice, 1);
    EXPECT_EQ(r.out->GetTitle(), c.title);
    EXPECT_EQ(r.out->UnitX, "");
    EXPECT_EQ(r.out->UnitY, "");
    EXPECT_FLOAT_EQ(r.out->Shift, 0.0f);
    EXPECT_FLOAT_EQ(r.out->Scale, 0.5f);
  }
  // The first packet level is one DWT step: its two boxes are the level-1
  // approximation and details.
  auto p1024 = MakeSignal({TestWave(1024)});
  WaveletRun wpd = RunWavelet(kWpd, {p1024.get()}, {"1"});
  std::vector<float> c = TestWave(1024);
  dwt(c.data(), 1024, 1);
  const std::vector<float> row = wpd.Samples();
  ASSERT_EQ(row.size(), 1024u);
  // The halves are compared crosswise: the packet row starts with the approximation box, whereas
  // dwt puts the details first and the approximation after them.
  for (size_t i = 0; i < 512; ++i) {
    EXPECT_NEAR(row[i], c[512 + i], 1e-5) << i;
    EXPECT_NEAR(row[512 + i], c[i], 1e-5) << i;
  }
}

TEST(WaveletTransforms, UndefinedSamplesAreRefusedAndNothingIsMade) {
  RecordingBridge bridge;
  std::vector<float> x = TestWave(256);
  // One undefined sample is enough for a refusal, as the filters would carry it into its
  // neighbours' coefficients.
  x[17] = kUndefined;
  auto input = MakeSignal({x});
  for (int32_t id : {kDecomp, kApprox, kSoft, kSure, kWpd, kCwt}) {
    SCOPED_TRACE(id);
    WaveletRun r = RunWavelet(id, {input.get()});
    EXPECT_EQ(r.result, kRunFailed);
    EXPECT_EQ(r.module->GetOutputCount(), 0);
    const std::string name = WaveletCatalogue().Find(id)->Name.ToStdString();
    // The text starts with the function's catalogue name, so this search cannot be met by the
    // refusal of an earlier pass of the loop.
    EXPECT_NE(bridge.errors().find(name + ": the signal has undefined samples."), std::string::npos) << name;
  }
}

}  // namespace

namespace {

TEST(WaveletTransforms, AnAbortedLongTransformFailsWithoutOutput) {
  ScopedWavelet w(0, 4, 0, kBoundaryPeriodic);
  auto input = MakeSignal({TestWave(4096)});
  for (int32_t id : {kSure, kWpd, kCwt}) {
    SCOPED_TRACE(id);
    // A new bridge per pass starts the update count again and keeps its begun list free of earlier
    // runs.
    RecordingBridge bridge;
    bridge.AbortAfterUpdates(1);
    WaveletRun r = RunWavelet(id, {input.get()}, {"6"});
    EXPECT_EQ(r.result, kRunFailed);
    EXPECT_EQ(r.module->GetOutputCount(), 0);
    // Shows that the run got as far as starting its progress report, so the failure is the abort
    // and not an earlier refusal of the input.
    EXPECT_FALSE(bridge.begun().empty());
  }
}

}  // namespace

namespace {

TEST(WaveletTransforms, AResultThatNoSignalOrMemoryCanHoldIsRefusedByName) {
  RecordingBridge bridge;
  CTovCModulWavelet m;
  // Asks for 2^40 values straight from the buffer function, which no catalogue run of a practical
  // signal would do. The shift needs a 64-bit long. The second argument is the name that the
  // message uses for the refused result.
  EXPECT_EQ(m.NewResultBuffer(1L << 40, "wavelet packet decomposition"), nullptr);
  EXPECT_NE(bridge.errors().find("The wavelet packet decomposition needs 1099511627776 values, more than a signal "
                                 "can hold!"),
            std::string::npos);
}

}  // namespace
