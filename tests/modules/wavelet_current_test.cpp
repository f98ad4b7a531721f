// The catalogue records of the wavelet functions and the functions that
// define, show, save and load the current wavelet and set its boundary treatment.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "recording_bridge.h"
#include "wavelet_fixture.h"

namespace {

namespace fs = std::filesystem;

// Calls the module by function number and then checks what the call left behind: the record, the
// library's current wavelet, the drawn curve, the file or the recorded messages. RunWavelet takes
// the parameters through the catalogue's check, while tests that need a value to reach the module
// unaltered call Execute themselves. The current wavelet and its boundary treatment are state
// shared by the whole process, so ScopedWavelet sets them before a run and restores a fixed pair
// when it leaves scope. A RecordingBridge is created before the runs whose messages are read.
constexpr int32_t kDecomp = 5000, kDefine = 5006, kLoad = 5007, kSave = 5008, kShow = 5010, kBoundary = 5013;

TEST(WaveletCatalogue, RecordsWithTheirSignals) {
  struct Case {
    int32_t id;
    const char* name;
    int16_t in, out, params;
    // Compared just for rows with an input; in a row without one, such as DefWavelet, the value
    // plays no part.
    uint32_t inMask;
  };
  const Case cases[] = {
      {5006, "DefWavelet", 0, 0, 3, 0x1},      {5010, "ShowWavelet", 0, 1, 3, 0x1},
      {5000, "WaveletDecomp", 1, 1, 1, 0x1},   {5001, "WaveletReconst", 1, 1, 1, 0x8},
      {5002, "WaveletApprox", 1, 1, 1, 0x1},   {5003, "WaveletDetail", 1, 1, 1, 0x1},
      {5004, "WaveletSoftShrink", 1, 1, 2, 0x1}, {5005, "WaveletHardShrink", 1, 1, 2, 0x1},
      {5012, "WaveletSureShrink", 1, 1, 1, 0x1}, {5009, "WPD", 1, 1, 1, 0x1},
      {5011, "ContWaveletTrafo", 1, 1, 1, 0x1}, {5017, "FullContWaveletTrafo", 1, 1, 6, 0x1},
      {5018, "Indicator", 1, 1, 2, 0x400},     {5007, "LoadWavelet", 0, 0, 1, 0x1},
      {5008, "SaveWavelet", 0, 0, 1, 0x1},     {5014, "WTT", 1, 1, 4, 0x4},
      {5015, "WaveletExtract", 1, 1, 2, 0x1e}, {5016, "WPDExtract", 1, 1, 2, 0x4},
  };
  RecordingBridge bridge;
  const CTovFuncCatalog& catalog = WaveletCatalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CTovFuncRecord* rec = catalog.Find(c.id);
    // A missing record ends the test here, because the checks below dereference it. The later
    // lookups of the same numbers rely on this and do not test for null again.
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Name, c.name);
    EXPECT_EQ(rec->InCount, c.in);
    EXPECT_EQ(rec->OutCount, c.out);
    EXPECT_EQ(rec->ParamCount, c.params);
    if (c.in) {
      EXPECT_EQ(rec->InKind[0], c.inMask);
    }
    if (c.out) {
      EXPECT_EQ(rec->OutKind[0], 0x1u);
    }
    for (int i = 0; i < rec->ParamCount; ++i) EXPECT_NE(rec->Params[static_cast<size_t>(i)].ParamType, TYPE_UNSET);
  }
  // 5013 has no record although the module executes it; a later test has to call it without the
  // catalogue.
  EXPECT_EQ(catalog.Find(5013), nullptr);
  const CTovFuncRecord* def = catalog.Find(kDefine);
  EXPECT_EQ(def->Params[1].Label, wxString::FromUTF8("Number of 0\u00b3s at z=-1 for lowpass"));
  EXPECT_EQ(def->Params[2].Max, 25);
  // The transforms copy the octave count of WaveletDecomp with its rule.
  for (int32_t id : {5001, 5002, 5009, 5011, 5012}) {
    const CTovParamRecord& p = catalog.Find(id)->Params[0];
    EXPECT_EQ(p.Label, "Octaves (Decomp. depth)");
    EXPECT_EQ(p.RangeRule, 109);
    EXPECT_EQ(p.Default, "30.0");
  }
  EXPECT_EQ(bridge.errors(), "");
}

TEST(WaveletCurrent, DefineTakesTypeAndOrdersAndKeepsTheTreatment) {
  RecordingBridge bridge;
  // Mirror differs from the start-up treatment, so a define that reset the treatment to periodic
  // would be noticed.
  ScopedWavelet start(0, 4, 0, kBoundaryMirror);
  // The texts are the type, the first order and the second order. The result 0 means success
  // without an output signal.
  EXPECT_EQ(RunWavelet(kDefine, {}, {"1", "3", "5"}).result, 0);
  int16_t type = 0, o1 = 0, o2 = 0;
  ASSERT_EQ(wavelet_info(&type, &o1, &o2), 1);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(o1, 3);
  EXPECT_EQ(o2, 5);
  EXPECT_EQ(get_boundary_treatment(), kBoundaryMirror);
  // A pair the library refuses (odd total order) leaves the previous wavelet.
  EXPECT_EQ(RunWavelet(kDefine, {}, {"1", "2", "3"}).result, 0);
  // The refused call returned 0 as well, so the refusal shows in the unchanged order and in the
  // recorded error, not in the result.
  ASSERT_EQ(wavelet_info(&type, &o1, &o2), 1);
  EXPECT_EQ(o2, 5);
  EXPECT_NE(bridge.errors(), "");
  // Orders beyond the range are clamped by the catalogue, not wrapped.
  EXPECT_EQ(RunWavelet(kDefine, {}, {"0", "65540", "0"}).result, 0);
  ASSERT_EQ(wavelet_info(&type, &o1, &o2), 1);
  EXPECT_EQ(type, 0);
  // 65540 is 65536 + 4. Cut to 16 bits it would pass as the valid order 4, so reading 25 shows
  // that the limit was applied before the value was narrowed.
  EXPECT_EQ(o1, 25);
}

TEST(WaveletCurrent, TheHiddenBoundaryFunctionMapsItsChoices) {
  ScopedWavelet w(0, 2, 0, kBoundaryPeriodic);
  const struct {
    const char* choice;
    short mode;
  } cases[] = {{"0", kBoundaryZero}, {"1", kBoundaryMirror}, {"3", kBoundaryMirror}, {"2", kBoundaryPeriodic},
               {"-1", kBoundaryPeriodic}};
  for (const auto& c : cases) {
    // RunWavelet works from a catalogue record and this function has none, so the module is called
    // directly. A new module per choice keeps the choice its first and sole parameter.
    CTovCModulWavelet m;
    m.AddParam(c.choice);
    EXPECT_EQ(m.Execute(kBoundary), 0);
    EXPECT_EQ(get_boundary_treatment(), c.mode) << c.choice;
  }
}

// The synthesis scaling function of the spline pair 2-2 is the hat function
// (the linear B-spline); its analysis dual is not even non-negative.
TEST(WaveletCurrent, ShowDrawsTheChosenFunctionOfTheChosenSide) {
  RecordingBridge bridge;
  ScopedWavelet w(1, 2, 2, kBoundaryPeriodic);
  // The texts pick the function (0 scaling, 1 mother wavelet), the side (0 analysis, 1 synthesis)
  // and the level. Level 5 samples the curve at a step of 2^-5 = 1/32.
  WaveletRun syn = RunWavelet(kShow, {}, {"0", "1", "5"});
  ASSERT_NE(syn.out, nullptr);
  EXPECT_EQ(syn.out->GetTitle(), "Scaling Function for Synthesis");
  EXPECT_FLOAT_EQ(syn.out->Scale, 1.0f / 32);
  const std::vector<float> hat = syn.Samples();
  ASSERT_EQ(static_cast<int>(hat.size()), wavelet_support(0, 5));
  const auto peak = std::max_element(hat.begin(), hat.end());
  const double top = *peak;
  ASSERT_GT(top, 0);
  int kinks = 0;
  // The second difference needs both neighbours, so the first and last samples are left out. On a
  // straight stretch it is zero up to rounding; a sample counts as a kink when it exceeds 1e-4 of
  // the peak, which keeps the test independent of the curve's height.
  for (size_t i = 1; i + 1 < hat.size(); ++i) {
    EXPECT_GE(hat[i], -1e-6 * top) << i;
    if (std::fabs(hat[i - 1] - 2 * hat[i] + hat[i + 1]) > 1e-4 * top) ++kinks;
  }
  EXPECT_LE(kinks, 3);  // the two feet and the top
  WaveletRun ana = RunWavelet(kShow, {}, {"0", "0", "5"});
  ASSERT_NE(ana.out, nullptr);
  EXPECT_EQ(ana.out->GetTitle(), "Scaling Function for Analysis");
  const std::vector<float> dual = ana.Samples();
  EXPECT_EQ(static_cast<int>(dual.size()), wavelet_support(2, 5));
  // The dual must dip below zero by more than 5 percent of its maximum, far beyond rounding, which
  // also shows that the side parameter selected a different curve.
  EXPECT_LT(*std::min_element(dual.begin(), dual.end()), -0.05 * *std::max_element(dual.begin(), dual.end()));
  WaveletRun mother = RunWavelet(kShow, {}, {"1", "0", "3"});
  ASSERT_NE(mother.out, nullptr);
  EXPECT_EQ(mother.out->GetTitle(), "Mother Wavelet for Analysis");
  EXPECT_EQ(static_cast<int>(mother.out->GetSize()), wavelet_support(3, 3));
  EXPECT_FLOAT_EQ(mother.out->Scale, 1.0f / 8);
  // A choice outside the two options of either parameter.
  CTovCModulWavelet bad;
  // Given straight to the module, so that the choice 2 reaches its own test without passing the
  // catalogue's parameter check first.
  for (const char* p : {"2", "0", "3"}) bad.AddParam(p);
  EXPECT_EQ(bad.Execute(kShow), kRunFailed);
  EXPECT_EQ(bad.GetOutputCount(), 0);
  EXPECT_EQ(bridge.texts(MessageKind::Error).back(), "Wrong wavelet type (system error, please report)\n");
}

// Gives each test a new temporary directory and deletes it with its contents afterwards, so no
// file carries over between tests.
class WaveletFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/wavelet_files_XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WaveletFiles, ASavedWaveletLoadsBackToTheSameDecomposition) {
  RecordingBridge bridge;
  auto input = MakeSignal({TestWave(512)});
  const struct {
    short type, order1, order2;
  } cases[] = {{0, 2, 0}, {1, 3, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order1);
    ScopedWavelet w(c.type, c.order1, c.order2, kBoundaryMirror);
    // The coefficients depend on the filters and on the treatment, so comparing them before and
    // after tests the loaded filters by their effect.
    const std::vector<float> before = RunWavelet(kDecomp, {input.get()}, {"4"}).Samples();
    // Both cases use the same name, so the second save also has to replace an existing file.
    const std::string file = (dir_ / "w.hvw").string();
    EXPECT_EQ(RunWavelet(kSave, {}, {file}).result, 0);
    // Another wavelet in between; the treatment (not in the file) stays mirror.
    create_wavelet(0, 1, 0, nullptr);
    set_boundary_treatment(kBoundaryMirror);
    EXPECT_EQ(RunWavelet(kLoad, {}, {file}).result, 0);
    const std::vector<float> after = RunWavelet(kDecomp, {input.get()}, {"4"}).Samples();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_FLOAT_EQ(after[i], before[i]) << i;
  }
  EXPECT_EQ(bridge.errors(), "");
}

TEST_F(WaveletFiles, FailedLoadsKeepTheWaveletAndFailedSavesWriteNothing) {
  RecordingBridge bridge;
  ScopedWavelet w(0, 3, 0, kBoundaryPeriodic);
  const fs::path damaged = dir_ / "damaged.hvw";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load. Its opening lines are well formed, but the filter size of 0 leaves nothing to load.
  std::ofstream(damaged) << "Halvarind wavelet filter file\nwavelet type: orthogonal\nsize of lowpass analysis: 0\n";
  for (const fs::path& file : {damaged, dir_ / "missing.hvw"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(RunWavelet(kLoad, {}, {file.string()}).result, kRunFailed);
    int16_t type = 0, o1 = 0, o2 = 0;
    ASSERT_EQ(wavelet_info(&type, &o1, &o2), 1);
    EXPECT_EQ(o1, 3);
  }
  EXPECT_NE(bridge.errors().find("Unable to read wavelet filters from file"), std::string::npos);
  // Two directory levels are missing, so the save cannot open the file, and the check below shows
  // that it does not create them.
  const fs::path nowhere = dir_ / "no" / "such" / "w.hvw";
  EXPECT_EQ(RunWavelet(kSave, {}, {nowhere.string()}).result, kRunFailed);
  EXPECT_FALSE(fs::exists(nowhere.parent_path()));
  EXPECT_EQ(fs::directory_iterator(dir_)->path(), damaged);  // nothing else was written
}

}  // namespace
