// Octaves and boxes out of transform signals, the transient reconstruction,
// the continuous transform of uneven data with its axes and the indicator.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "recording_bridge.h"
#include "wavelet_fixture.h"

namespace {

// Checks the functions that read a transform signal or a grid, and the uneven-data transform that
// makes such a grid. The extraction tests use made-up transforms whose samples equal their own
// index, so the content of a block tells where it was cut. Other tests pass the output of one run
// to the next, which requires the first WaveletRun to stay in scope while its output is read. The
// grid and indicator tests compare with values computed by hand or by a closed formula, taking
// positions from the output's own axes where these are under test.
constexpr int32_t kDecomp = 5000, kWpd = 5009, kCwt = 5011, kWtt = 5014, kExtract = 5015, kBox = 5016,
                  kFullCwt = 5017, kIndicator = 5018;

// Builds a signal that is a transform by its header alone: Type, Noct and Nvoice are set by hand
// and no wavelet is involved. Sample i holds the value i, so a block starting at 384 reads 384,
// 385 and so on. Floats hold these integers exactly.
std::unique_ptr<CTovSignal> Transform(int n, int32_t kind, int16_t noct, int16_t nvoice = 1) {
  std::vector<float> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0.0f);
  auto s = MakeSignal({v}, 0.5f, 3.0f, "T");
  s->Type = kind;
  s->Noct = noct;
  s->Nvoice = nvoice;
  return s;
}

TEST(WaveletParts, OctavesAndBoxesAreTheDocumentedBlocks) {
  RecordingBridge bridge;
  // Octave k of a DWT of n samples starts at n - n/2^(k-1) and holds n/2^k values, finest first.
  // With n = 1024, octave 6 starts at 1024 - 32 = 992 with 16 values, and the residue fills the
  // last 16 from 1008.
  auto dwt6 = Transform(1024, kSigDwt, 6);
  auto cwt3 = Transform(3 * 256, kSigCwt, 3);
  // A packet signal holds one full row per level, here 1024/4 = 256 values. Level k is split into
  // 2^k boxes of 256/2^k values.
  auto wpd4 = Transform(1024, kSigWpd, 4);
  struct Case {
    int32_t id;
    CTovSignal* in;
    const char* octave;
    // The voice for an octave extraction and the box for a packet extraction, both counted from 1.
    const char* second;
    long start, length;
    const char* title;
    const char* text;  // an adjustment note ("" for none)
  };
  // Box 3 of level 2 starts at 256 + 2 * 64 = 384. Numbers beyond the range are brought to the
  // nearest valid one: box 9 of level 2 becomes box 4, at 256 + 3 * 64 = 448. An octave beyond a
  // DWT selects the residue instead.
  const Case cases[] = {
      {kExtract, dwt6.get(), "1", "1", 0, 512, "Octave 1 (T)", ""},
      {kExtract, dwt6.get(), "2", "1", 512, 256, "Octave 2 (T)", ""},
      {kExtract, dwt6.get(), "6", "1", 992, 16, "Octave 6 (T)", ""},
      {kExtract, dwt6.get(), "9", "1", 1008, 16, "Residue(T)", "Residual Part of DWT selected.\n"},
      {kExtract, cwt3.get(), "2", "1", 256, 256, "Octave 2 (T)", ""},
      {kExtract, cwt3.get(), "5", "1", 512, 256, "Octave 3 (T)", "There are only 3 octaves in wavelet.\nAdjusting value.\n"},
      {kExtract, cwt3.get(), "1", "2", 0, 256, "Octave 1 (T)", "There are only 1 voices in wavelet.\nAdjusting value."},
      {kExtract, wpd4.get(), "4", "1", 768, 256, "Octave 4 (T)", ""},
      {kBox, wpd4.get(), "2", "3", 384, 64, "Box[2,3](T)", ""},
      {kBox, wpd4.get(), "1", "1", 0, 128, "Box[1,1](T)", ""},
      {kBox, wpd4.get(), "4", "16", 768 + 240, 16, "Box[4,16](T)", ""},
      {kBox, wpd4.get(), "2", "9", 256 + 192, 64, "Box[2,4](T)", "Octave 2 only available in boxes 1 to 4.\nValue adjusted.\n"},
      {kBox, wpd4.get(), "7", "1", 768, 16, "Box[4,1](T)", "There are only 4 octaves in wavelet.\nValue adjusted.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Errors and messages are counted together, so that one extra text on either channel is
    // noticed.
    const size_t texts = bridge.texts(MessageKind::Error).size() + bridge.texts(MessageKind::Message).size();
    WaveletRun r = RunWavelet(c.id, {c.in}, {c.octave, c.second});
    ASSERT_NE(r.out, nullptr);
    std::vector<float> want(static_cast<size_t>(c.length));
    std::iota(want.begin(), want.end(), static_cast<float>(c.start));
    // Extraction copies samples without arithmetic, so exact equality is required.
    EXPECT_EQ(r.Samples(), want);
    EXPECT_EQ(r.out->GetTitle(), c.title);
    EXPECT_EQ(r.out->Type, kSigSignal);
    EXPECT_EQ(r.out->Noct, 0);
    EXPECT_FLOAT_EQ(r.out->Scale, 0.5f);
    EXPECT_FLOAT_EQ(r.out->Shift, 3.0f);
    const std::vector<std::string> errors = bridge.texts(MessageKind::Error);
    const std::vector<std::string> notes = bridge.texts(MessageKind::Message);
    if (*c.text) {
      ASSERT_EQ(errors.size() + notes.size(), texts + 1);
      // The residue note of a DWT is a plain message, while the other adjustments are reported on
      // the error channel although the run succeeds.
      EXPECT_EQ(c.id == kExtract && c.in == dwt6.get() ? notes.back() : errors.back(), c.text);
    } else {
      EXPECT_EQ(errors.size() + notes.size(), texts);
    }
  }
}

TEST(WaveletParts, UnsuitableTransformSignalsAreRefused) {
  RecordingBridge bridge;
  auto emap = Transform(64, kSigEmap, 2);
  auto noOctaves = Transform(64, kSigWpd, 0);
  auto tooDeep = Transform(64, kSigWpd, 20);  // 3 values a level, 2^20 boxes
  const struct {
    int32_t id;
    CTovSignal* in;
  } cases[] = {{kExtract, emap.get()}, {kExtract, noOctaves.get()}, {kBox, noOctaves.get()},
               {kBox, tooDeep.get()},  {kWtt, noOctaves.get()}};
  for (const auto& c : cases) {
    // Octave 20 lies within the count that the too deep signal claims, so no adjustment hides the
    // real obstacle: 3 values divided among 2^20 boxes leave a box length of 0.
    WaveletRun r = RunWavelet(c.id, {c.in}, {"20", "1"});
    EXPECT_EQ(r.result, kRunFailed);
    EXPECT_EQ(r.module->GetOutputCount(), 0);
  }
  EXPECT_NE(bridge.errors().find("Only the octaves of a DWT, CWT or WPD signal can be extracted!"), std::string::npos);
  EXPECT_NE(bridge.errors().find("The transform signal is too short for its octave count!"), std::string::npos);
}

TEST(WaveletParts, TransientReconstructionOfAPacketDecomposition) {
  RecordingBridge bridge;
  ScopedWavelet w(0, 2, 0, kBoundaryPeriodic);
  std::vector<float> x(512, 0.0f);
  for (int i = 200; i < 216; ++i) x[static_cast<size_t>(i)] = std::sin(0.8f * static_cast<float>(i)) * 3;  // a burst
  auto input = MakeSignal({x}, 0.25f, 5.0f, "b");
  WaveletRun wpd = RunWavelet(kWpd, {input.get()}, {"5"});
  ASSERT_NE(wpd.out, nullptr);
  // The input belongs to the run above, so that run has to stay in scope. The first text is the
  // subbox count, which the failing calls below vary while keeping the rest.
  WaveletRun r = RunWavelet(kWtt, {wpd.out}, {"8", "2.0", "5", "0"});
  ASSERT_NE(r.out, nullptr);
  EXPECT_EQ(r.out->GetSize(), 512);
  EXPECT_EQ(r.out->GetTitle(), "TransReconstuct(WPD5(b))");
  EXPECT_EQ(r.out->Type, kSigSignal);
  EXPECT_FLOAT_EQ(r.out->Shift, 0.0f);  // the packet signal's origin
  // The burst is the transient: most of the reconstruction's energy lies in it.
  const std::vector<float> y = r.Samples();
  double inside = 0, total = 0;
  for (size_t i = 0; i < y.size(); ++i) {
    total += y[i] * y[i];
    // The window reaches 10 samples beyond the burst on both sides, since the filters spread its
    // energy a little.
    if (i >= 190 && i < 226) inside += y[i] * y[i];
  }
  ASSERT_GT(total, 0);
  EXPECT_GT(inside / total, 0.9);
  // A subbox count below 1 would divide by zero in the selection.
  for (const char* count : {"0", "-3"}) {
    WaveletRun bad = RunWavelet(kWtt, {wpd.out}, {count, "2.0", "5", "0"});
    EXPECT_EQ(bad.result, kRunFailed);
    EXPECT_EQ(bad.module->GetOutputCount(), 0);
  }
  EXPECT_NE(bridge.errors().find("The number of subboxes must be at least 1!"), std::string::npos);
}

// Mexican hat moments over [-5, 5]: psi(u) = exp(-u^2/2) (1 - u^2).
double MexicanHatMoment(int k) {
  // Simpson's rule needs an even number of steps; its weights run 1, 4, 2, ..., 4, 1. Cutting the
  // integral at 5 leaves the zeroth moment at 10 exp(-12.5), about 3.7e-5 instead of 0. Times a^3
  // that comes near the tolerance used below, so it is kept in the expected value.
  const int steps = 20000;
  const double h = 10.0 / steps;
  double s = 0;
  for (int i = 0; i <= steps; ++i) {
    const double u = -5 + i * h;
    const double f = std::exp(-u * u / 2) * (1 - u * u) * std::pow(u, k);
    s += (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2)) * f;
  }
  return s * h / 3;
}

// On a cubic y = a^3 (a the time from the first sample) the value at scale s
// and time a is sqrt(s) (3 s^2 a M2 + a^3 M0): the grid's axes must name the
// scale and the time each value was computed for.
TEST(WaveletParts, TheContinuousTransformGridIsLabelledWithItsScalesAndTimes) {
  RecordingBridge bridge;
  const int n = 200;
  const float dt = 0.5f;
  std::vector<float> y(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) y[static_cast<size_t>(i)] = static_cast<float>(std::pow(i * dt, 3));
  auto input = MakeSignal({y}, dt, 10.0f, "c");
  input->UnitX = "s";
  // The last four texts are the scale range 1 to 5, the number of scales 4 and the number of times
  // 10. The scale step is (5 - 1)/4 = 1 and the first row lies one step above the lower bound, at
  // scale 2.
  WaveletRun r = RunWavelet(kFullCwt, {input.get()}, {"4", "1", "1", "5", "4", "10"});
  ASSERT_NE(r.out, nullptr);
  const CTovSignal* g = r.out;
  EXPECT_EQ(g->Type, kSigGrid);
  EXPECT_EQ(g->GetTitle(), "CWT2D(c)");
  EXPECT_EQ(g->UnitX, "s");
  EXPECT_EQ(g->UnitY, "scale");
  ASSERT_EQ(g->Grid.xsize, 10);
  ASSERT_EQ(g->Grid.ysize, 4);
  EXPECT_FLOAT_EQ(g->Shift, 10.0f);
  // The span of 99.5 is divided by the number of times, not by one less, so the last column lies
  // one step of 9.95 before the end.
  EXPECT_FLOAT_EQ(g->Scale, (n - 1) * dt / 10);
  EXPECT_FLOAT_EQ(g->Grid.yshift, 2.0f);  // scales 2, 3, 4, 5
  EXPECT_FLOAT_EQ(g->Grid.yscale, 1.0f);
  const double m0 = MexicanHatMoment(0), m2 = MexicanHatMoment(2);
  int checked = 0;
  for (int i = 0; i < 4; ++i) {
    const double s = g->Grid.yshift + i * g->Grid.yscale;
    for (int j = 0; j < 10; ++j) {
      // The axis starts at the signal's origin of 10, whereas the formula counts from the first
      // sample, so the origin is taken off again.
      const double a = g->Shift + j * g->Scale - 10.0;
      const double v = g->Grid.rows[i][j];
      if (a - 5 * s < 5 || a + 5 * s > (n - 1) * dt - 5) continue;  // near the ends the spline is not the cubic
      const double want = std::sqrt(s) * (3 * s * s * a * m2 + a * a * a * m0);
      EXPECT_NEAR(v, want, 2e-3 * std::fabs(want)) << "scale " << s << " time " << a;
      ++checked;
    }
  }
  // Keeps the test from passing with every point skipped. The end rule leaves 7, 5, 5 and 3
  // columns for scales 2 to 5, 20 in all.
  EXPECT_GE(checked, 10);

  // Too few scales or times, or an empty scale range: the text once, unprefixed.
  const std::vector<std::vector<std::string>> bad = {{"4", "1", "1", "5", "1", "10"},
                                                     {"4", "1", "1", "5", "4", "1"},
                                                     {"4", "1", "5", "5", "4", "10"}};
  for (const auto& params : bad) {
    // Calls the module without RunWavelet, so the bad values are not met by the catalogue's
    // parameter check first.
    CTovCModulWavelet m;
    m.AddInput(input.get());
    for (const std::string& p : params) m.AddParam(p);
    const size_t before = bridge.texts(MessageKind::Error).size();
    EXPECT_EQ(m.Execute(kFullCwt), kRunFailed);
    EXPECT_EQ(m.GetOutputCount(), 0);
    const std::vector<std::string> errors = bridge.texts(MessageKind::Error);
    ASSERT_EQ(errors.size(), before + 1);
    EXPECT_EQ(errors.back(), "Check parameters!\n");
  }
}

TEST(WaveletParts, TheIndicatorProjectsAGridOnEitherAxis) {
  RecordingBridge bridge;
  // 2 rows (scales) of 3 columns (times).
  const float cells[2][3] = {{1, -2, 0}, {3, 1, 1}};
  ProbeModule maker;
  // The matrix is requested as columns, then rows, but indexed as row, then column. SetGrid takes
  // its sizes in the same order as NewMatrix.
  float** rows = maker.NewMatrix(3, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) rows[r][c] = cells[r][c];
  CTovSignal grid;
  grid.SetGrid(rows, 3, 2);
  // The two axes have different steps, origins and units, so a result labelled with the wrong axis
  // cannot pass.
  grid.Scale = 0.5f;
  grid.Shift = 1.0f;
  grid.Grid.yshift = 2.0f;
  grid.Grid.yscale = 0.25f;
  grid.UnitX = "s";
  grid.UnitY = "scale";
  grid.SetTitle("g", 0);
  grid.Validate();
  struct Case {
    const char* norm;
    const char* axis;
    std::vector<float> want;
    float step, origin;
    const char* unit;
  };
  // Norm 0 sums squares times the step of the axis summed over: the first column gives (1 + 9) *
  // 0.25 = 2.5. Norm 2 takes the largest absolute value. Norm 1 is the entropy of the absolute
  // values divided by their sum, times that step: the row 1, -2, 0 has the shares 1/3 and 2/3 and
  // gives about 0.318, its zero cell adding nothing.
  const Case cases[] = {
      {"0", "0", {0.25f * 10, 0.25f * 5, 0.25f * 1}, 0.5f, 1.0f, "s"},
      {"0", "1", {0.5f * 5, 0.5f * 11}, 0.25f, 2.0f, "scale"},
      {"2", "0", {3, 2, 1}, 0.5f, 1.0f, "s"},
      {"2", "1", {2, 3}, 0.25f, 2.0f, "scale"},
      {"1", "1",
       {static_cast<float>(-0.5 * ((1.0 / 3) * std::log(1.0 / 3) + (2.0 / 3) * std::log(2.0 / 3))),
        static_cast<float>(-0.5 * ((3.0 / 5) * std::log(3.0 / 5) + 2 * (1.0 / 5) * std::log(1.0 / 5)))},
       0.25f, 2.0f, "scale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "norm " << c.norm << " axis " << c.axis);
    WaveletRun r = RunWavelet(kIndicator, {&grid}, {c.norm, c.axis});
    ASSERT_NE(r.out, nullptr);
    const std::vector<float> got = r.Samples();
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-6) << i;
    EXPECT_EQ(r.out->Type, kSigSignal);
    EXPECT_FLOAT_EQ(r.out->Scale, c.step);
    EXPECT_FLOAT_EQ(r.out->Shift, c.origin);
    EXPECT_EQ(r.out->UnitX, c.unit);
    EXPECT_EQ(r.out->UnitY, "");
    EXPECT_EQ(r.out->GetTitle(), "Indicator(g)");
  }
  EXPECT_EQ(RunWavelet(kIndicator, {&grid}, {"3", "0"}).result, kRunFailed);
}

TEST(WaveletParts, CwtAndWpdOfTheModuleExtractBackToTheirRows) {
  ScopedWavelet w(0, 2, 0, kBoundaryPeriodic);
  auto input = MakeSignal({TestWave(256)});
  for (int32_t id : {kCwt, kWpd, kDecomp}) {
    SCOPED_TRACE(id);
    WaveletRun t = RunWavelet(id, {input.get()}, {"3"});
    ASSERT_NE(t.out, nullptr);
    const std::vector<float> all = t.Samples();
    WaveletRun o = RunWavelet(kExtract, {t.out}, {"2", "1"});
    ASSERT_NE(o.out, nullptr);
    // For 256 samples the DWT keeps octave 2 at 128 with 64 values, while the CWT and WPD keep it
    // as the second full row. A length that is a power of two avoids padding, which would move
    // these positions.
    const long start = id == kDecomp ? 128 : 256;
    const long length = id == kDecomp ? 64 : 256;
    EXPECT_EQ(o.Samples(), std::vector<float>(all.begin() + start, all.begin() + start + length));
  }
}

}  // namespace
