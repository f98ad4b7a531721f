// Sampling and event series of the generic module: hand-computed cases
// (exact for constants and straight lines), identities of the surrogates,
// and the error texts.
#include <algorithm>
#include <functional>
#include <numeric>

#include "generic_fixture.h"
#include "recording_bridge.h"

using namespace generic_test;

namespace {

// One run and what it must yield. The expected samples are those of channel 1, and shift and scale
// describe the x axis of the output, not of the input.
struct SamplingCase {
  const char* what;
  int32_t id;
  // A function rather than the signals themselves: the case list is copied from its initializer,
  // and a vector of unique_ptr cannot be copied. Each case builds its signals just before its run.
  std::function<Owned()> inputs;
  std::vector<const char*> params;
  std::vector<float> expected;
  float shift;
  float scale;
  const char* title;
  int32_t kind = kSigSignal;
};

std::vector<float> Constant(int n, float v) { return std::vector<float>(static_cast<size_t>(n), v); }

// The straight line a + b t at t = 0, step, 2 step, ...
std::vector<float> Line(int n, double a, double b, double step) {
  // Each sample is worked out from its index instead of adding up steps, so rounding does not
  // accumulate. Line(9, 0, 1, 5.0 / 9) ends at 40/9 = 4.444.
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<float>(a + b * step * i));
  return v;
}

// m samples over [0, 2] of the hill 3t^2 - 2t^3, mirrored at t = 1.
std::vector<float> HermiteHill(int m) {
  // Needs m of at least 2, because the step is 2 / (m - 1). With m = 10, sample 5 lies at t =
  // 1.111 and folds back to 0.889, the place of sample 4, so both are 0.966.
  std::vector<float> v;
  for (int j = 0; j < m; ++j) {
    double t = 2.0 * j / (m - 1);
    if (t > 1) t = 2 - t;
    v.push_back(static_cast<float>(3 * t * t - 2 * t * t * t));
  }
  return v;
}

// The first sample is the time origin and the later ones are the intervals between beats, as the
// IBI cases below use them.
std::unique_ptr<CTovSignal> Ibi(const std::vector<float>& samples) { return Sig({samples}, kSigIbi); }

}  // namespace

// Parameters left out at the end of a list take the catalogue default through RunGeneric, as in
// the envelope cases, which give only two texts.
TEST(GenericSampling, HandComputedCases) {
  const std::vector<SamplingCase> cases = {
      {"SubSample by 1 copies",
       1006,
       [] {
         return Signals(Sig({{1, 2, 3, 4}}, kSigSignal, "a", 0.5f, 2));
       },
       {"1", "0"},
       {1, 2, 3, 4},
       2,
       0.5f,
       "Subsample(a)"},
      {"SubSample by 3",
       1006,
       [] { return Signals(Sig({Ramp(7)}, kSigSignal, "a", 0.5f)); },
       {"3", "0"},
       {0, 3},
       0,
       1.5f,
       "Subsample(a)"},
      // Sizes 2 and 3 keep every sample: the step is at most half the size.
      {"SubSample of two samples",
       1006,
       [] {
         return Signals(Sig({{4, 5}}));
       },
       {"1", "0"},
       {4, 5},
       0,
       1,
       "Subsample(a)"},
      {"SubSample of three samples",
       1006,
       [] {
         return Signals(Sig({{4, 5, 6}}));
       },
       {"1", "0"},
       {4, 5, 6},
       0,
       1,
       "Subsample(a)"},
      {"SubSample with averaging resamples",
       1006,
       [] { return Signals(Sig({Constant(8, 5)}, kSigSignal, "a", 0.5f)); },
       {"2", "1"},
       Constant(4, 5),
       0,
       1,
       "Resample(a)"},
      {"Resample by a factor",
       1011,
       [] { return Signals(Sig({Constant(100, -2)}, kSigSignal, "a", 0.5f)); },
       {"0", "2", "0.1"},
       Constant(10, -2),
       0,
       5,
       "Resample(a)"},
      {"Resample to at least two samples",
       1011,
       [] { return Signals(Sig({Constant(100, 3)})); },
       {"0", "2", "0.01"},
       Constant(2, 3),
       0,
       50,
       "Resample(a)"},
      {"Resample to a new scale",
       1011,
       [] { return Signals(Sig({Constant(11, 3)})); },
       {"0", "1", "2"},
       Constant(6, 3),
       0,
       11.f / 6,
       "Resample(a)"},
      // A line is its own cubic spline and its own Lagrange polynomial: the
      // new samples lie on it at t = j * 5/9.
      {"Resample a line by spline",
       1011,
       [] { return Signals(Sig({Ramp(5)})); },
       {"1", "0", "9"},
       Line(9, 0, 1, 5.0 / 9),
       0,
       5.f / 9,
       "Resample(a)"},
      {"Resample a line by Lagrange",
       1011,
       [] { return Signals(Sig({Ramp(5, 1, 2)})); },
       {"2", "0", "9"},
       Line(9, 1, 2, 5.0 / 9),
       0,
       5.f / 9,
       "Resample(a)"},
      {"Resample a constant by sinc",
       1011,
       [] { return Signals(Sig({Constant(5, 7)})); },
       {"0", "0", "12"},
       Constant(12, 7),
       0,
       5.f / 12,
       "Resample(a)"},
      // The spline through (0,0), (1,1), (2,0) with zero end slopes is
      // 3t^2 - 2t^3 on [0,1] and its mirror image on [1,2] (Hermite pieces
      // whose second derivatives meet at -6); the pairs come in any order.
      {"InterpolSamp of two signals",
       1104,
       [] {
         // The first signal holds x, the second y. It has one x more than there are y values, so
         // the 7 has no partner and is dropped; the pairs (2,0), (0,0), (1,1) remain and have to
         // be sorted by x.
         return Signals(Sig({{2, 0, 1, 7}}), Sig({{0, 0, 1}}));
       },
       {"10"},
       HermiteHill(10),
       0,
       2.f / 9,
       "Sampledata from x/y-signal(a)"},
      {"InterpolSamp of a two-channel signal",
       1104,
       [] {
         // The same three points with x in channel 1 and y in channel 2, in another order, so the
         // result must equal that of the case above.
         return Signals(Sig({{1, 2, 0}, {1, 0, 0}}, kSigChannel));
       },
       {"10"},
       HermiteHill(10),
       0,
       2.f / 9,
       "Sampledata from x/y-signal(a)"},
      // Peaks 2, 4, 2 at 1, 3, 5 and both ends; the last sample repeats the one before.
      {"Upper linear envelope",
       1012,
       [] {
         // Between the peaks the envelope is a straight line, so sample 2 is (2 + 4) / 2 = 3
         // although the signal itself is 0 there.
         return Signals(Sig({{0, 2, 0, 4, 0, 2, 0}}));
       },
       {"0", "0"},
       {0, 2, 3, 4, 3, 2, 2},
       0,
       1,
       "Envelope(a)"},
      {"Lower linear envelope",
       1012,
       [] {
         // The minima 1, 0, 1 are joined the same way, which gives 0.5 at samples 2 and 4. The
         // first sample keeps its 4, but the last becomes 1, the value before it.
         return Signals(Sig({{4, 1, 3, 0, 3, 1, 4}}));
       },
       {"1", "0"},
       {4, 1, 0.5f, 0, 0.5f, 1, 1},
       0,
       1,
       "Envelope(a)"},
      // Beats at 1, 2 and 2.5 s after the origin 0.5 s, sampled every 0.25 s.
      {"IBI2Signal",
       1111,
       [] {
         // The beats fall on samples 1 / 0.25 = 4, 2 / 0.25 = 8 and 2.5 / 0.25 = 10. The last beat
         // ends the signal, hence 11 samples, and the origin itself is not marked.
         return Signals(Ibi({0.5f, 1, 1, 0.5f}));
       },
       {"0.25"},
       {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1},
       0.5f,
       0.25f,
       "Signal from IBI Data(a)"},
      // Peaks at samples 5, 12 and 17 of x = 1 + 0.5 i, each symmetric (no sub-sample offset).
      {"Signal2IBI",
       1112,
       [] {
         // The peaks lie at x = 3.5, 7 and 9.5. The output starts with the signal's own start, 1,
         // followed by the distances 2.5, 3.5 and 2.5, the first of them measured from that start.
         std::vector<float> x(20, 0);
         for (int p : {5, 12, 17}) {
           x[static_cast<size_t>(p)] = 1;
           x[static_cast<size_t>(p - 1)] = x[static_cast<size_t>(p + 1)] = 0.5f;
         }
         return Signals(Sig({x}, kSigSignal, "a", 0.5f, 1));
       },
       {"0", "0", "0", "0"},
       {1, 2.5f, 3.5f, 2.5f},
       0,
       0.5f,
       "IBI Data(a)",
       kSigIbi},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    // The inputs are raw pointers into owned, so owned has to live until the output has been
    // checked.
    auto owned = c.inputs();
    const std::vector<CTovSignal*> inputs = Pointers(owned);
    Outcome r = RunGeneric(c.id, inputs, c.params);
    ASSERT_EQ(r.result, 1) << c.what << ": " << bridge.errors();
    ASSERT_NE(r.out, nullptr) << c.what;
    EXPECT_EQ(r.out->Type, c.kind) << c.what;
    EXPECT_EQ(r.out->Dim, 1) << c.what;
    ExpectSamples(ChannelOf(r.out, 1), c.expected, c.what, 1e-5f);
    EXPECT_FLOAT_EQ(r.out->Shift, c.shift) << c.what;
    // Resampling keeps the length covered, so the step follows from the rounded size: 11 samples
    // at a requested step of 2 become 6, with a step of 11/6 rather than 2.
    EXPECT_NEAR(r.out->Scale, c.scale, 1e-6 * c.scale) << c.what;
    EXPECT_STREQ(r.out->Title, c.title) << c.what;
    EXPECT_EQ(r.out->UnitY, "V") << c.what;
    EXPECT_EQ(bridge.errors(), "") << c.what;
  }
}

TEST(GenericSampling, ResampleRunsEveryChannel) {
  RecordingBridge bridge;
  // Channel 2 starts at 10 instead of 0, so an output that repeated channel 1 would be caught.
  auto s = Sig({Ramp(5), Ramp(5, 10)}, kSigChannel);
  Outcome r = RunGeneric(1011, {s.get()}, {"1", "0", "9"});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  EXPECT_EQ(r.out->Type, kSigChannel);
  ExpectSamples(ChannelOf(r.out, 2), Line(9, 10, 1, 5.0 / 9), "channel 2");
}

TEST(GenericSampling, SurrogatesKeepWhatTheyPromise) {
  std::vector<float> x;
  // The squared index makes the frequency change along the signal. The added 0.25 shifts the mean,
  // so the sum compared below is not trivially near zero.
  for (int i = 0; i < 64; ++i) x.push_back(std::sin(0.3f * static_cast<float>(i * i)) + 0.25f);
  auto s = Sig({x});
  const double sum = std::accumulate(x.begin(), x.end(), 0.0);
  const double energy = std::inner_product(x.begin(), x.end(), x.begin(), 0.0);
  const char* titles[] = {"RandomPhase(a)", "PhaseShuffle(a)", "DataShuffle(a)"};
  for (int method = 0; method < 3; ++method) {
    RecordingBridge bridge;
    const std::string m = std::to_string(method);
    // The parameter is passed as a bare character pointer, so the string m must outlive the call.
    Outcome r = RunGeneric(1306, {s.get()}, {m.c_str()});
    ASSERT_EQ(r.result, 1) << method << bridge.errors();
    EXPECT_STREQ(r.out->Title, titles[method]);
    std::vector<float> y = ChannelOf(r.out, 1);
    ASSERT_EQ(y.size(), x.size());
    EXPECT_NE(y, x) << method;
    // Method 2 only reorders samples, which sorting both sides proves exactly. The two phase
    // methods change the values, so they can only be compared by sum and energy, within a
    // tolerance.
    if (method == 2) {
      // A data shuffle is a permutation of the samples.
      std::vector<float> a = x;
      std::sort(a.begin(), a.end());
      std::sort(y.begin(), y.end());
      EXPECT_EQ(y, a);
    } else {
      // Phase changes keep bin 0 (the sum) and every magnitude (Parseval: the energy).
      EXPECT_NEAR(std::accumulate(y.begin(), y.end(), 0.0), sum, 1e-4 * 64);
      EXPECT_NEAR(std::inner_product(y.begin(), y.end(), y.begin(), 0.0), energy, 1e-4 * energy);
    }
  }
}

TEST(GenericSampling, FailuresGiveTheirTextAndNoOutput) {
  struct Failure {
    const char* what;
    int32_t id;
    std::function<Owned()> inputs;
    std::vector<const char*> params;
    std::string error;
  };
  const std::vector<Failure> cases = {
      {"InterpolSamp of three signals",
       1104,
       [] {
         auto v = Signals(Sig({{0, 1}}), Sig({{0, 1}}));
         v.push_back(Sig({{0, 1}}));
         return v;
       },
       {"10"},
       "Create_Sampling needs ONE 2-channel, complex, or plot signal or TWO normal signals."},
      {"InterpolSamp with a duplicate x",
       1104,
       [] {
         // Two pairs share x = 1 with different y values, and no curve through the points can give
         // both. The message names the x at fault.
         return Signals(Sig({{0, 1, 1, 2}}), Sig({{0, 1, 2, 3}}));
       },
       {"10"},
       "Bad input data !\n(Two sample values at x = 1)\n"},
      {"InterpolSamp of one channel",
       1104,
       [] {
         return Signals(Sig({{0, 1, 2}}));
       },
       {"10"},
       "Create_Sampling : Only two-channel input allowed."},
      {"InterpolSamp of a two-channel and a normal signal",
       1104,
       [] {
         return Signals(Sig({{0, 1}, {2, 3}}, kSigChannel), Sig({{0, 1}}));
       },
       {"10"},
       "Create_Sampling : Only normal (one-dimensional/single-channel) signals allowed as input."},
      {"InterpolSamp with a gap",
       1104,
       [] {
         return Signals(Sig({{0, U, 2}}), Sig({{0, 1, 2}}));
       },
       {"10"},
       "InterpolSamp: the signal has undefined samples."},
      {"Resample with a gap",
       1011,
       [] {
         return Signals(Sig({{0, U, 2}}));
       },
       {"0", "0", "4"},
       "Resample: the signal has undefined samples."},
      {"SubSample averaging over a gap",
       1006,
       [] {
         // The second parameter, 1, selects averaging, which resamples and would spread the gap at
         // sample 1 into its neighbours' results.
         return Signals(Sig({{0, U, 2, 3, 4, 5}}));
       },
       {"2", "1"},
       "SubSample: the signal has undefined samples."},
      {"Envelope of a monotonous signal",
       1012,
       [] {
         return Signals(Sig({{0, 1, 2, 3}}));
       },
       {"0", "0", "0"},
       "Signal function is monotonous\nand has no envelope.\n"},
      {"IBI2Signal of a negative interval",
       1111,
       [] {
         // The sample number in the message counts from 0: the interval -1 is the third value,
         // sample 2.
         return Signals(Ibi({0, 1, -1}));
       },
       {"0.1"},
       "IBI series has an interval that is not positive at sample 2.\nError in function IBItoSignal, please use "
       "another scale"},
      // 2e8 s at 0.5 s would be 4e8 samples (1.6 GB).
      {"IBI2Signal asking for gigabytes",
       1111,
       [] {
         // 2e8 s / 0.5 s gives 4e8 steps and therefore 400000001 samples, both ends included. The
         // limit of 268435456 is 2^28.
         return Signals(Ibi({0, 1e8f, 1e8f}));
       },
       {"0.5"},
       "IBItoSignal : the signal would have 400000001 samples (at most 268435456), please use another scale"},
      {"Signal2IBI without peaks",
       1112,
       [] {
         // The largest value sits at the end, and an end sample without a lower neighbour on both
         // sides does not count as a peak.
         return Signals(Sig({{0, 1, 2}}));
       },
       {"0", "0", "0", "0"},
       "Couldn't detect any peaks in signal"},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    auto owned = c.inputs();
    const std::vector<CTovSignal*> inputs = Pointers(owned);
    Outcome r = RunGeneric(c.id, inputs, c.params);
    EXPECT_EQ(r.result, kRunFailed) << c.what;
    EXPECT_TRUE(r.outputs.empty()) << c.what;
    // The whole text is compared, line breaks included, so a second message or a changed wording
    // fails the case.
    EXPECT_EQ(bridge.errors(), c.error) << c.what;
  }
}

TEST(GenericSampling, SubSampleOfOneSampleIsTooSmall) {
  RecordingBridge bridge;
  auto s = Sig({{1}});
  // SubSample is called on the module directly, without the parameter check that RunGeneric goes
  // through. The signal is declared before the module and is therefore destroyed after it.
  CTovCModulGeneric m;
  m.AddInput(s.get());
  EXPECT_EQ(m.SubSample(1, 0), kRunFailed);
  EXPECT_EQ(m.GetOutputCount(), 0);
  EXPECT_EQ(bridge.errors(), "New signal size too small");
  // A factor beyond half the size is limited to it.
  auto six = Sig({Ramp(6)});
  CTovCModulGeneric big;
  big.AddInput(six.get());
  // Half of six samples is 3, so the factor 10 becomes 3 and samples 0 and 3 are kept.
  ASSERT_EQ(big.SubSample(10, 0), 1);
  EXPECT_EQ(ChannelOf(big.GetOutput(0), 1), (std::vector<float>{0, 3}));
}
