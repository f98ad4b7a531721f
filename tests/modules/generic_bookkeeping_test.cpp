// Signal bookkeeping of the generic module: cuts, attributes in place, the
// dialogs' host hooks, plots, channels, the options and the dispatch.
#include <functional>

#include "generic_fixture.h"
#include "modules/generic_dialogs.h"
#include "recording_bridge.h"

using namespace generic_test;

namespace {

// One row of the table test below. The outer size of expected is also the channel count the output
// must have, and the units come last with defaults so that only the cases with other units, such
// as plots, need to name them.
struct OneOutputCase {
  const char* what;
  int32_t id;
  // A function instead of finished signals, so each case builds its own inputs when its turn comes
  // and cannot see changes made by another.
  std::function<Owned()> inputs;
  std::vector<const char*> params;
  std::vector<std::vector<float>> expected;  // channels
  int32_t kind;
  float shift;
  float scale;
  const char* title;
  const char* unitX = "s";
  const char* unitY = "V";
};

// Takes the signal over and hands it back, so it can be used inside a Signals call.
std::unique_ptr<CTovSignal> WithUnitY(std::unique_ptr<CTovSignal> s, const char* unit) {
  s->UnitY = unit;
  return s;
}

// A generic module on the given inputs, for calling its methods directly.
std::unique_ptr<CTovCModulGeneric> ModuleOn(const std::vector<CTovSignal*>& inputs) {
  // The module is given plain pointers; the caller keeps ownership and must keep the signals alive
  // while the module is in use.
  auto m = std::make_unique<CTovCModulGeneric>();
  for (CTovSignal* s : inputs) m->AddInput(s);
  return m;
}

// Stands in for the user. An answer of 5100 accepts and 5101 cancels; the remaining fields are the
// range to hand back and a counter for the options dialog.
struct FakeDialogs : CTovGenericDialogs {
  int answer = 5100;
  long first = 1, last = 2;
  int optionsShown = 0;
  // The range is written whatever the answer is, so a cancelled cut shows that the module goes by
  // the answer and not by the indices.
  int CutOut(const CTovSignal&, long* f, long* l) override {
    *f = first;
    *l = last;
    return answer;
  }
  int EditComment(CTovSignal& signal) override {
    if (answer == 5100) signal.SetComment("edited");
    return answer;
  }
  void GeneralOptions() override { ++optionsShown; }
};

}  // namespace

TEST(GenericBookkeeping, OneOutputCases) {
  // Cut indices count from 0 and include both ends. Asking for 90 to 120 of 100 samples gives 90
  // to 99, and the origin moves along: 1 + 90 * 0.5 = 46. Cutting by value from 1 to 6 at step 0.5
  // covers samples 0 to 10, and one more makes the 12 expected.
  const std::vector<OneOutputCase> cases = {
      {"CutByIndex past the end",
       1200,
       [] { return Signals(Sig({Ramp(100)}, kSigSignal, "a", 0.5f, 1)); },
       {"90", "120"},
       {Ramp(10, 90)},
       kSigSignal,
       46,
       0.5f,
       "Cut(a)"},
      {"CutByIndex of one sample",
       1200,
       [] { return Signals(Sig({Ramp(10)}, kSigSignal, "a", 0.5f, 1)); },
       {"5", "5"},
       {{5}},
       kSigSignal,
       3.5f,
       0.5f,
       "Cut(a)"},
      {"CutByIndex channel by channel",
       1200,
       [] {
         // The indices are given as 2 and 1; a cut accepts them in either order and takes samples
         // 1 to 2 from both channels.
         return Signals(Sig({Ramp(4), Ramp(4, 10)}, kSigChannel));
       },
       {"2", "1"},
       {{1, 2}, {11, 12}},
       kSigChannel,
       1,
       1,
       "Cut(a)"},
      {"CutByValue takes one sample more",
       1201,
       [] { return Signals(Sig({Ramp(20)}, kSigSignal, "a", 0.5f, 1)); },
       {"1", "6"},
       {Ramp(12)},
       kSigSignal,
       1,
       0.5f,
       "Cut(a)"},
      {"CreateDelay2D",
       1100,
       [] { return Signals(Sig({Ramp(6, 1)})); },
       {"2"},
       {{1, 2, 3, 4}, {3, 4, 5, 6}},
       kSigPlot,
       0,
       0,
       "Delay(a)",
       "V",
       "V"},
      {"CreateDelay3D",
       1101,
       [] { return Signals(Sig({Ramp(4, 1)})); },
       {"1"},
       {{1, 2}, {2, 3}, {3, 4}},
       kSigPlot,
       0,
       0,
       "Delay(a)",
       "V",
       "V"},
      {"XY_Signal",
       1102,
       [] {
         // Each input becomes one channel of the plot. The x unit is the y unit of the first
         // input, and the y unit that of the second.
         return Signals(Sig({{1, 2, 3}}), WithUnitY(Sig({{4, 5, 6}}, kSigSignal, "b"), "A"));
       },
       {},
       {{1, 2, 3}, {4, 5, 6}},
       kSigPlot,
       0,
       0,
       "XY Signal(a)",
       "V",
       "A"},
      {"XYZ_Signal cut to the shortest",
       1103,
       [] {
         // The inputs have 3, 2 and 4 samples. Points exist only where all three have a value, so
         // two remain.
         return Signals(Sig({{1, 2, 3}}), WithUnitY(Sig({{4, 5}}, kSigSignal, "b"), "A"), Sig({{7, 8, 9, 10}}));
       },
       {},
       {{1, 2}, {4, 5}, {7, 8}},
       kSigPlot,
       0,
       0,
       "XYZ Signal(a)",
       "V",
       "A"},
      {"Merge",
       1018,
       [] {
         // Channels follow the order of the inputs: the one of A, then the two of B. Step and
         // origin must agree, as the failure cases show.
         return Signals(Sig({{1, 2}}, kSigSignal, "A"), Sig({{3, 4}, {5, 6}}, kSigChannel, "B"));
       },
       {},
       {{1, 2}, {3, 4}, {5, 6}},
       kSigChannel,
       0,
       1,
       "Merge(A,B)"},
      {"Extract one channel",
       1019,
       [] {
         // Channel numbers start at 1 and the range includes both ends. A single channel comes out
         // as a plain signal, not as a channel signal of dimension 1.
         return Signals(Sig({{1}, {2}, {3}}, kSigChannel));
       },
       {"2", "2"},
       {{2}},
       kSigSignal,
       0,
       1,
       "Channels[2-2](a)"},
      {"Extract two channels",
       1019,
       [] {
         // With two or more channels left, the channel kind is kept.
         return Signals(Sig({{1}, {2}, {3}}, kSigChannel));
       },
       {"2", "3"},
       {{2}, {3}},
       kSigChannel,
       0,
       1,
       "Channels[2-3](a)"},
      {"ComplexToChannel2",
       1113,
       [] {
         // Only the kind changes; samples, axis and title stay as they were. The next case goes
         // the other way.
         return Signals(Sig({{1, 2}, {3, 4}}, kSigComplex));
       },
       {},
       {{1, 2}, {3, 4}},
       kSigChannel,
       0,
       1,
       "a"},
      {"Channel2ToComplex",
       1114,
       [] {
         return Signals(Sig({{1, 2}, {3, 4}}, kSigChannel));
       },
       {},
       {{1, 2}, {3, 4}},
       kSigComplex,
       0,
       1,
       "a"},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    // The raw pointers below refer to these signals, so they must stay in scope until the checks
    // are done.
    auto owned = c.inputs();
    const std::vector<CTovSignal*> inputs = Pointers(owned);
    Outcome r = RunGeneric(c.id, inputs, c.params);
    ASSERT_EQ(r.result, 1) << c.what << ": " << bridge.errors();
    ASSERT_EQ(r.outputs.size(), 1u) << c.what;
    EXPECT_EQ(r.out->Type, c.kind) << c.what;
    // An ASSERT, because the loop below reads one channel for each expected one and must not run
    // past the output's dimension.
    ASSERT_EQ(r.out->Dim, static_cast<int16_t>(c.expected.size())) << c.what;
    // ChannelOf counts channels from 1, the table from 0.
    for (size_t k = 0; k < c.expected.size(); ++k)
      ExpectSamples(ChannelOf(r.out, static_cast<int16_t>(k + 1)), c.expected[k], c.what);
    EXPECT_FLOAT_EQ(r.out->Shift, c.shift) << c.what;
    EXPECT_FLOAT_EQ(r.out->Scale, c.scale) << c.what;
    EXPECT_STREQ(r.out->Title, c.title) << c.what;
    EXPECT_EQ(r.out->UnitX, c.unitX) << c.what;
    EXPECT_EQ(r.out->UnitY, c.unitY) << c.what;
  }
}

TEST(GenericBookkeeping, SplitMakesOneSignalPerChannel) {
  RecordingBridge bridge;
  auto s = Sig({{1, 2}, {3, 4}, {5, 6}}, kSigChannel, "a", 0.5f, 2);
  Outcome r = RunGeneric(1017, {s.get()});
  // The result is the number of outputs, here one per channel, and not a plain success flag.
  ASSERT_EQ(r.result, 3) << bridge.errors();
  ASSERT_EQ(r.outputs.size(), 3u);
  for (int c = 0; c < 3; ++c) {
    const CTovSignal* out = r.outputs[static_cast<size_t>(c)];
    EXPECT_EQ(out->Type, kSigSignal);
    EXPECT_EQ(out->Dim, 1);
    // Channel c holds 2c + 1 and 2c + 2, so the second output must be {3, 4}. Its title counts
    // from 1 and reads Split[2](a).
    EXPECT_EQ(ChannelOf(out, 1), (std::vector<float>{2.0f * c + 1, 2.0f * c + 2}));
    EXPECT_EQ(std::string(out->Title), "Split[" + std::to_string(c + 1) + "](a)");
    EXPECT_FLOAT_EQ(out->Scale, 0.5f);
    EXPECT_FLOAT_EQ(out->Shift, 2);
  }
}

TEST(GenericBookkeeping, FailuresGiveTheirTextAndNoOutput) {
  struct Failure {
    const char* what;
    int32_t id;
    std::function<Owned()> inputs;
    std::vector<const char*> params;
    std::string error;
  };
  const std::vector<Failure> cases = {
      {"Extract backwards",
       1019,
       [] {
         // Unlike the cut, extraction does not put a reversed range in order but refuses it.
         return Signals(Sig({{1}, {2}}, kSigChannel));
       },
       {"2", "1"},
       "The index must by in the interval [1,dimension]"},
      {"Extract from channel 0",
       1019,
       [] {
         return Signals(Sig({{1}, {2}}, kSigChannel));
       },
       {"0", "1"},
       "The index must by in the interval [1,dimension]"},
      {"Extract past the last channel",
       1019,
       [] {
         return Signals(Sig({{1}, {2}}, kSigChannel));
       },
       {"1", "3"},
       "The index must by in the interval [1,dimension]"},
      {"ComplexToChannel2 of a real pair",
       1113,
       [] {
         // The number of channels is right here but the kind is not complex; the text is the same
         // as for a wrong count.
         return Signals(Sig({{1}, {2}}, kSigChannel));
       },
       {},
       "The channel number is out of range."},
      {"Channel2ToComplex of three channels",
       1114,
       [] {
         return Signals(Sig({{1}, {2}, {3}}, kSigChannel));
       },
       {},
       "The channel number is out of range."},
      {"CreateDelay2D of one sample",
       1100,
       [] {
         // Three samples at delay 2 leave 3 - 2 = 1 point, which is refused without a text.
         return Signals(Sig({{1, 2, 3}}));
       },
       {"2"},
       ""},
      {"CreateDelay3D of one sample",
       1101,
       [] {
         // Three axes use up the delay twice: 5 - 2 * 2 = 1 point, again refused.
         return Signals(Sig({{1, 2, 3, 4, 5}}));
       },
       {"2"},
       ""},
      {"Merge of different steps",
       1018,
       [] { return Signals(Sig({{1}}), Sig({{2}}, kSigSignal, "b", 2)); },
       {},
       "Merge failed: scale or shift not identical!\n"},
      {"CutByValue before the origin",
       1201,
       [] { return Signals(Sig({Ramp(10)}, kSigSignal, "a", 1, 5)); },
       {"4", "7"},
       "Cut : The size must be > 0"},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    auto owned = c.inputs();
    const std::vector<CTovSignal*> inputs = Pointers(owned);
    // Straight to the module: the parameter check would move the values into
    // range, and the input check refuses a wrong kind before the function runs.
    auto m = ModuleOn(inputs);
    for (const char* p : c.params) m->AddParam(p);
    EXPECT_EQ(m->Execute(c.id), kRunFailed) << c.what;
    EXPECT_EQ(m->GetOutputCount(), 0) << c.what;
    // The whole text is compared, so an empty expected text means that the failure must stay
    // silent.
    EXPECT_EQ(bridge.errors(), c.error) << c.what;
  }
}

TEST(GenericBookkeeping, CutByIndexRefusesAnEmptyRange) {
  RecordingBridge bridge;
  auto s = Sig({Ramp(100)});
  auto m = ModuleOn({s.get()});
  // The range starts behind the last sample, index 99, so clipping its end leaves nothing, unlike
  // 90 to 120 in the table above.
  EXPECT_EQ(m->CutByIndex(150, 160), kRunFailed);
  EXPECT_EQ(m->GetOutputCount(), 0);
  EXPECT_EQ(bridge.errors(), "Cut : The size must be > 0");
}

TEST(GenericBookkeeping, PropertiesChangeTheInputItself) {
  RecordingBridge bridge;
  auto s = Sig({{1, 2}}, kSigSignal, "old", 0.5f, 1);
  // The values are title, the x, y and z units, then origin and step of x, then origin and step of
  // y. The result is 0 because no output is made; the input signal is changed in place.
  Outcome r = RunGeneric(1005, {s.get()}, {"new", "ms", "mV", "K", "-2.5", "0.25", "3", "4"});
  EXPECT_EQ(r.result, 0) << bridge.errors();
  EXPECT_TRUE(r.outputs.empty());
  EXPECT_STREQ(s->Title, "new");
  EXPECT_EQ(s->UnitX, "ms");
  EXPECT_EQ(s->UnitY, "mV");
  EXPECT_EQ(s->UnitZ, "K");
  EXPECT_FLOAT_EQ(s->Shift, -2.5f);
  EXPECT_FLOAT_EQ(s->Scale, 0.25f);
  EXPECT_DOUBLE_EQ(s->Grid.yshift, 3);
  EXPECT_DOUBLE_EQ(s->Grid.yscale, 4);

  // An x step of 0 (or one that is not a number) keeps the old step; the rest still changes.
  auto m = ModuleOn({s.get()});
  EXPECT_EQ(m->Properties("again", "s", "V", "", 7, 0, 0, 0), 0);
  EXPECT_FLOAT_EQ(s->Scale, 0.25f);
  // The y step follows the same rule: 0 is ignored and the 4 set before remains.
  EXPECT_DOUBLE_EQ(s->Grid.yscale, 4);
  EXPECT_FLOAT_EQ(s->Shift, 7);
  EXPECT_STREQ(s->Title, "again");
  // Here the x origin is not a number, so the 7 from the previous call stays.
  EXPECT_EQ(m->Properties("nan", "s", "V", "", std::nan(""), 0, std::nan(""), 0), 0);
  EXPECT_FLOAT_EQ(s->Shift, 7);
  EXPECT_FLOAT_EQ(s->Scale, 0.25f);
}

TEST(GenericBookkeeping, DialogFunctionsGoThroughTheHostHooks) {
  RecordingBridge bridge;
  auto s = Sig({Ramp(5)});
  auto pair = Sig({Ramp(5), Ramp(5, 10)}, kSigChannel);

  // Without dialogs (batch runs, tests): a text, no output, nothing changed.
  SetGenericDialogs(nullptr);
  EXPECT_EQ(RunGeneric(1000, {s.get()}).result, kRunFailed);
  EXPECT_EQ(RunGeneric(1021, {s.get()}).result, kRunFailed);
  EXPECT_EQ(RunGeneric(1020, {}).result, kRunFailed);
  // The texts appear in the order of the three calls above, one for each refused function.
  EXPECT_EQ(
      bridge.texts(MessageKind::Error),
      (std::vector<std::string>{"Cut out needs its dialog: use CutByIndex or CutByValue in macros and batch runs.",
                                "Edit comment needs its dialog: the comment stays unchanged.",
                                "General options need their dialog: the options stay unchanged."}));

  FakeDialogs dialogs;
  // The module now reaches a local object through this pointer, so it has to be reset before the
  // test ends.
  SetGenericDialogs(&dialogs);
  Outcome cut = RunGeneric(1000, {s.get()});
  ASSERT_EQ(cut.result, 1);
  EXPECT_EQ(ChannelOf(cut.out, 1), (std::vector<float>{1, 2}));
  EXPECT_STREQ(cut.out->Title, "Cut(a)");
  Outcome cutPair = RunGeneric(1000, {pair.get()});
  ASSERT_EQ(cutPair.result, 1);
  // The dialog's single range applies to every channel: samples 1 and 2 of the second ramp, which
  // starts at 10, are 11 and 12.
  EXPECT_EQ(ChannelOf(cutPair.out, 2), (std::vector<float>{11, 12}));
  EXPECT_EQ(cutPair.out->Type, kSigChannel);

  EXPECT_EQ(RunGeneric(1021, {s.get()}).result, 0);
  EXPECT_EQ(s->Comment, "edited");
  EXPECT_EQ(RunGeneric(1020, {}).result, 1);
  EXPECT_EQ(dialogs.optionsShown, 1);

  dialogs.answer = 5101;  // Cancel
  Outcome cancelled = RunGeneric(1000, {s.get()});
  EXPECT_EQ(cancelled.result, kRunFailed);
  EXPECT_TRUE(cancelled.outputs.empty());
  EXPECT_EQ(RunGeneric(1021, {s.get()}).result, kRunFailed);
  SetGenericDialogs(nullptr);
}

TEST(GenericBookkeeping, BasicOptionsSetTheModulesInterpolation) {
  Outcome r = RunGeneric(1016, {}, {"1", "4"});
  EXPECT_EQ(r.result, 4);
  // The options belong to the module that ran, so they are read from the one kept in the outcome.
  EXPECT_EQ(r.module->FuncOptions.InterpolationType, 1);
  EXPECT_EQ(r.module->FuncOptions.InterpolationOrder, 4);
}

TEST(GenericDispatch, RegisteredFunctionsWithoutAMethodSaySo) {
  RecordingBridge bridge;
  int missing = 0;
  for (const CTovFuncRecord* rec : Catalogue().Records()) {
    // Leaves the records of the generic range that have no method in the dispatch. The test finds
    // them itself and needs no change when a method is added.
    if (rec->Id < 1000 || rec->Id > 1609 || FindGenericMethod(rec->Id)) continue;
    ++missing;
    CTovCModulGeneric m;
    // No factory makes this module, so its name is set by hand; the error text begins with it.
    m.FunctionName = rec->Name;
    EXPECT_EQ(m.Execute(rec->Id), kRunFailed);
    EXPECT_EQ(bridge.texts(MessageKind::Error).back(), std::string(rec->Name.utf8_str()) + " is not available yet.");
  }
  // Exactly one text per missing method. The same count is compared again at the end to show that
  // the two unknown IDs added none.
  EXPECT_EQ(static_cast<int>(bridge.texts(MessageKind::Error).size()), missing);
  // An ID of the range that the catalogue does not hold fails without a text.
  CTovCModulGeneric m;
  // 1023 lies inside the range of IDs and 1610 just past its end; both must fail in the same
  // silent way.
  EXPECT_EQ(m.Execute(1023), kRunFailed);
  EXPECT_EQ(m.Execute(1609 + 1), kRunFailed);
  EXPECT_EQ(static_cast<int>(bridge.texts(MessageKind::Error).size()), missing);
}
