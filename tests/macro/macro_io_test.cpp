// The macro input/output functions, called from macros: their catalogue
// entries, values, changed copies, in-place changes, texts, files and the
// exchange of signals with the signal bar.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_macro_io.h"
#include "catalog/func_store.h"
#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "macro/macro_values.h"
#include "modules/macro_io_module.h"
#include "modules/macro_io_services.h"
#include "macro_io_fixture.h"
#include "macro_test_signal.h"
#include "recording_bridge.h"
#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

// Calls the input/output functions from short macros and checks the values, signals, texts and
// window requests that come back. Run compiles a program into the emptied manager and starts one
// of its functions; Result and manager.ResultSignals then hold what that run returned. The
// recorder, the signal bar and the request list live for a whole test, so checks on one run among
// several first note how many texts there were or clear the list. A new signal returned by a macro
// belongs to the test, one listed in the signal bar does not.
class MacroIo : public MacroIoFixture<IoModuleHost> {
 protected:
  MacroIo() : MacroIoFixture(CTovRunMode::Interactive) {}
  // Compiles program, looks up name and returns the code of RunMacro, 0 on success. Without args,
  // each input signal becomes one parameter, given by its serial number. A macro that also takes
  // numbers or texts needs the full args, serial numbers included, because nothing is added to a
  // list that is not empty.
  int Run(const std::string& program, const std::string& name, const std::vector<CTovSignal*>& inputs = {},
          std::vector<std::vector<std::string>> args = {}) {
    // Nearly every program here calls its function F, so the one from the previous run has to go
    // first.
    manager.Clear();
    manager.CompileText(program);
    int32_t id = manager.FindFunction(name);
    // An ASSERT cannot be used in a function that returns a value, so a name that is not found is
    // reported here and the run still goes ahead with the negative ID.
    EXPECT_GE(id, 0) << program << rec.errors();
    if (args.empty())
      for (CTovSignal* s : inputs) args.push_back({std::to_string(s->GetSerial())});
    return manager.RunMacro(id, args, inputs);
  }
  // The Error-window texts written since mark.
  std::vector<std::string> ErrorsSince(size_t mark) const {
    std::vector<std::string> all = rec.texts(MessageKind::Error);
    // A mark equal to the present number of texts gives an empty list, and min keeps a larger one
    // from pointing past the end.
    return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
  }
  // The first result text of the latest run, which is the whole result when a macro returns a
  // single number.
  std::string Result() const { return manager.ResultTexts[0]; }
};

}  // namespace

TEST_F(MacroIo, CatalogueEntries) {
  // The IDs lie in the range 120000 to 120999, for which IoModuleHost makes the module because id
  // / 1000 is 120; an entry outside it would get no module.
  for (int32_t id = 120000; id <= 120021; ++id) {
    const CTovFuncRecord* r = catalog.Find(id);
    ASSERT_NE(r, nullptr) << id;
    EXPECT_TRUE(r->MenuLabel.empty() && r->Description.empty()) << id;
  }
  for (int32_t id : {120010, 120011, 120018, 120019, 120020, 120021}) {
    const CTovFuncRecord* r = catalog.Find(id);
    EXPECT_EQ(r->OutCount, 1) << id;
    // The value flag is combined with the kind bits in the same field, so code that looks at one
    // of them has to mask out the other.
    EXPECT_EQ(r->OutKind[0], KIND_VALUE_OUTPUT | 273u) << id;
  }
  EXPECT_EQ(catalog.Find(120000)->InCount, -1);
  EXPECT_EQ(catalog.Find(120003)->InKind[14], 0x7ffu);
  EXPECT_EQ(catalog.Find(120002)->InKind[0], 0x181u);
  EXPECT_EQ(catalog.Find(120007)->OutCount, -1);
  EXPECT_EQ(catalog.Find(120010)->Params[0].RangeRule, 111);
  EXPECT_EQ(catalog.Find(120004)->Params[0].ParamType, TYPE_OUTPUT_FILE);
}

TEST_F(MacroIo, SingleValues) {
  std::unique_ptr<CTovSignal> s(NewTestSignal({1, 2, 3}, 0.5f));
  std::unique_ptr<CTovSignal> one(NewTestSignal({4}));
  std::unique_ptr<CTovSignal> pm(NewTestSignal({-1, 1}));
  // Worked values: StdDev of 1, 2, 3 is the root of (1 + 0 + 1) / (3 - 1) = 1. With a single
  // sample that divisor would be 0, and the largest float is expected instead. The integral is 6
  // times the scale 0.5 = 3. AbsIntegral of -1 and 1 is 2, where the plain sum would be 0.
  const struct {
    const char* call;
    CTovSignal* input;
    const char* result;
  } cases[] = {
      {"Mean(s)", s.get(), "2"},
      {"StdDev(s)", s.get(), "1"},
      {"StdDev(s)", one.get(), "3.4028234663852886e+38"},
      {"Integral(s)", s.get(), "3"},
      {"AbsIntegral(s)", pm.get(), "2"},
      {"GetValue(s, 2)", s.get(), "3"},
      {"GetValue(s, 99)", s.get(), "3"},  // the range rule moves the index to the last sample
  };
  for (const auto& c : cases) {
    std::string program = std::string("float F(signal s) { float v; v = ") + c.call + "; return v; }";
    ASSERT_EQ(Run(program, "F", {c.input}), 0) << program << rec.errors();
    // Compared as text, so the way a number is written counts too: a whole value appears without a
    // decimal point.
    EXPECT_EQ(Result(), c.result) << c.call;
  }
}

TEST_F(MacroIo, ValuesLeaveOutUndefinedSamplesAndCountThem) {
  // 1, 0.5, -0.25, 2 are the defined samples: sum 3.25, absolute sum 3.75,
  // squared deviations from the mean 0.8125 add up to 2.671875.
  std::unique_ptr<CTovSignal> s(NewTestSignal({1, 0.5f, kUndefined, -0.25f, 2}, 0.5f));
  // The undefined sample must be left out of the count as well as the sum: the mean is 3.25 / 4 =
  // 0.8125 and not 3.25 / 5 = 0.65. For the same reason StdDev divides by 4 - 1 = 3. The integrals
  // are multiplied by the scale 0.5.
  const struct {
    const char* name;
    double want;
  } cases[] = {
      {"Mean", 0.8125},
      {"StdDev", std::sqrt(2.671875 / 3)},
      {"Integral", 3.25 * 0.5},
      {"AbsIntegral", 3.75 * 0.5},
  };
  for (const auto& c : cases) {
    // Messages of the earlier functions stay recorded, so the search for the note starts here.
    const size_t mark = rec.texts(MessageKind::Message).size();
    const std::string program = std::string("float F(signal s) { float v; v = ") + c.name + "(s); return v; }";
    ASSERT_EQ(Run(program, "F", {s.get()}), 0) << program << rec.errors();
    // The result is a text made from float arithmetic, so it is turned back into a number and
    // compared with a tolerance.
    EXPECT_NEAR(MacroNumber(Result()), c.want, 1e-6) << c.name;
    const std::vector<std::string> texts = rec.texts(MessageKind::Message);
    const std::string note = std::string(c.name) + ": 1 undefined sample left out.\n";
    EXPECT_NE(std::find(texts.begin() + static_cast<long>(mark), texts.end(), note), texts.end()) << c.name;
  }
}

TEST_F(MacroIo, ChannelValuesAndTheirErrors) {
  std::unique_ptr<CTovSignal> two(new CTovSignal);
  float* ch[2] = {new float[6]{0, 1, 2, 3, 4, 5}, new float[6]{10, 11, 12, 13, 14, 15}};
  two->SetMultiData(ch, 6, 2);
  two->Scale = 1;
  two->Validate();
  const char* program = "float F(signal s, int i, int c) { float v; v = GetChannelValue(s, i, c); return v; }";
  const std::string serial = std::to_string(two->GetSerial());
  // Samples count from 0 and channels from 1, so sample 5 of channel 2 is the last value of the
  // second array, 15.
  ASSERT_EQ(Run(program, "F", {two.get()}, {{serial}, {"5"}, {"2"}}), 0) << rec.errors();
  EXPECT_EQ(Result(), "15");
  // One below and one above the valid channels 1 and 2; the sample index stays valid, so the
  // channel alone is at fault.
  for (const char* c : {"0", "3"}) {
    const size_t mark = rec.texts(MessageKind::Error).size();
    EXPECT_EQ(Run(program, "F", {two.get()}, {{serial}, {"5"}, {c}}), -1);
    // front() needs a list with at least one text, hence the ASSERT.
    ASSERT_FALSE(ErrorsSince(mark).empty());
    EXPECT_EQ(ErrorsSince(mark).front(), "The channel number is out of range.");
  }
  // A two-channel signal does not fit Mean's single-channel mask.
  const size_t mark = rec.texts(MessageKind::Error).size();
  EXPECT_EQ(Run("float F(signal s) { float v; v = Mean(s); return v; }", "F", {two.get()}), -1);
  // The whole list is compared here: the signal is refused at the call, so there is no text from
  // Mean itself.
  EXPECT_EQ(ErrorsSince(mark), std::vector<std::string>{"In line 1 : Illegal input signal type for this function!"});
}

TEST_F(MacroIo, ChangedCopiesAndChangesInPlace) {
  std::unique_ptr<CTovSignal> s(NewTestSignal({1, 2, 3, 4}));
  // The second call takes the result of the first, so the copy must show both changes.
  ASSERT_EQ(Run("signal F(signal s) { signal r; r = SetValue(s, 1, 7.5); r = SetShift(r, 2.5); return r; }", "F",
                {s.get()}),
            0)
      << rec.errors();
  // The returned signal is a new one, and the test has to delete it.
  std::unique_ptr<CTovSignal> copy(manager.ResultSignals[0]);
  ASSERT_TRUE(copy);
  EXPECT_FLOAT_EQ(copy->GetData(1)[1], 7.5f);
  EXPECT_FLOAT_EQ(copy->Shift, 2.5f);
  EXPECT_FLOAT_EQ(s->GetData(1)[1], 2.0f);  // the input is unchanged
  {
    const size_t mark = rec.texts(MessageKind::Error).size();
    // Four samples have the indexes 0 to 3. Where GetValue moves an index that is too large to the
    // last sample, SetValue refuses it and the macro fails.
    EXPECT_EQ(Run("signal F(signal s) { signal r; r = SetValue(s, 4, 1.0); return r; }", "F", {s.get()}), -1);
    EXPECT_EQ(ErrorsSince(mark).front(), "The index is out of range.");
  }
  // In a loop, SetValue changes its own copy in place: one new signal, seen by every copy.
  const int32_t probe = CTovSignal().GetSerial();  // the next signal gets probe + 1
  // In round 0 s is still the caller's signal, so SetValue makes a copy. In rounds 1 and 2 s
  // already holds that copy, which is changed directly, and t = s refers to the same signal.
  ASSERT_EQ(Run("signal F(signal s) { int i; signal t; i = 0;\n"
                " while (i < 3) { s = SetValue(s, i, 9.0); t = s; i++; } return t; }",
                "F", {s.get()}),
            0)
      << rec.errors();
  std::unique_ptr<CTovSignal> looped(manager.ResultSignals[0]);
  ASSERT_TRUE(looped);
  // A new copy in each round would have used three serial numbers and given probe + 3.
  EXPECT_EQ(looped->GetSerial(), probe + 1);
  EXPECT_FLOAT_EQ(looped->GetData(1)[0], 9.0f);
  EXPECT_FLOAT_EQ(looped->GetData(1)[2], 9.0f);
  // The loop ends at i = 3, so the last sample keeps its value.
  EXPECT_FLOAT_EQ(looped->GetData(1)[3], 4.0f);

  // Unlike SetValue and SetShift, these three change the signal they are given, so the test looks
  // at its own s and expects no result.
  ASSERT_EQ(Run("void F(signal s) { SetTitle(s, \"new\"); SetUnitX(s, \"ms\"); SetUnitY(s, \"mV\"); }", "F",
                {s.get()}),
            0);
  EXPECT_EQ(s->GetTitle(), "new");
  EXPECT_EQ(s->UnitX, "ms");
  EXPECT_EQ(s->UnitY, "mV");
  const std::string long_title(199, 't');
  ASSERT_EQ(Run("void F(signal s, string t) { SetTitle(s, t); }", "F", {s.get()},
                {{std::to_string(s->GetSerial())}, {long_title}}),
            0);
  // A title of 199 characters does not fail the run; the title is then expected to be empty,
  // neither cut short nor left as "new".
  EXPECT_EQ(s->GetTitle(), "");
}

TEST_F(MacroIo, TextsAndFiles) {
  std::unique_ptr<CTovSignal> s(NewTestSignal({1, 2, 3}, 0.25f));
  char dir[] = "/tmp/macro_io_test_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/out.hva";
  // Save has to come before Load, which reads the very file just written. OutError only writes its
  // text and does not end the macro, so the run still returns 0.
  ASSERT_EQ(Run("signal F(signal s, string f) { signal r; OutString(\"hello\"); OutError(\"bad\");\n"
                " Save(s, f); r = Load(f); return r; }",
                "F", {s.get()}, {{std::to_string(s->GetSerial())}, {file}}),
            0)
      << rec.errors();
  // The text comes out exactly as given, with no line end added.
  EXPECT_EQ(rec.messages(), "hello");
  EXPECT_EQ(rec.texts(MessageKind::Error), std::vector<std::string>{"bad"});
  std::unique_ptr<CTovSignal> loaded(manager.ResultSignals[0]);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetSize(), 3);
  EXPECT_FLOAT_EQ(loaded->GetData(1)[2], 3.0f);
  {
    const size_t mark = rec.texts(MessageKind::Error).size();
    // The macro takes no signal, so the file name is the only parameter and inputs stays empty.
    EXPECT_EQ(Run("signal F(string f) { signal r; r = Load(f); return r; }", "F", {}, {{std::string(dir) + "/none.hva"}}),
              -1);
    // The last text is the macro's own and names the failed call; what the loading has to say
    // comes before it.
    EXPECT_EQ(ErrorsSince(mark).back(), "In line 1 : Call of (Load) failed in function (F)!");
  }
  std::system(("rm -rf " + std::string(dir)).c_str());
}

TEST_F(MacroIo, SignalBarExchange) {
  // A signal made by the macro and shown by Grapher joins the signal bar.
  std::unique_ptr<CTovSignal> s(NewTestSignal({1, 2, 3}));
  services.bar.AddSignal(s.get(), true);
  // The bar lists the signal from here on, so the unique_ptr must let go of it or it would be
  // deleted while still in use.
  CTovSignal* listed = s.release();
  ASSERT_EQ(Run("void F(signal s) { signal r; r = SetShift(s, 1.0); Grapher(r, \"opts\"); }", "F", {listed}), 0)
      << rec.errors();
  ASSERT_EQ(services.bar.GetCount(), 2);
  // Position 0 is the signal the test added, position 1 the one that came in through Grapher.
  CTovSignal* shown = services.bar.GetSignal(1);
  ASSERT_EQ(services.requests.size(), 2u);  // the refresh of PutSignals, then the window
  EXPECT_EQ(services.requests[0].kind, CTovWindowRequest::kRefreshBar);
  EXPECT_EQ(services.requests[1].kind, CTovWindowRequest::kSignalWindow);
  EXPECT_EQ(services.requests[1].count, 1);
  // The request names its signal by serial number and not by pointer.
  EXPECT_EQ(services.requests[1].serials[0], shown->GetSerial());
  EXPECT_EQ(services.requests[1].options, "opts");

  // In batch mode Grapher does nothing, and GetSignals hands out the bar's signals in turn.
  run_mode = CTovRunMode::Batch;
  // Without this the two requests of the interactive run would still be in the list when it is
  // checked for being empty.
  services.requests.clear();
  // a receives the first signal of the bar and b the second, so the result must be the one shown
  // above. Grapher is called in between to prove that it makes no request.
  ASSERT_EQ(Run("signal F() { signal a, b; a = GetSignals(); Grapher(a, \"\"); b = GetSignals(); return b; }", "F"),
            0)
      << rec.errors();
  EXPECT_TRUE(services.requests.empty());
  // The result is the bar's own signal and no copy, so it is not put into a unique_ptr.
  EXPECT_EQ(manager.ResultSignals[0], shown);
  EXPECT_EQ(services.bar.GetCount(), 2);
}

TEST_F(MacroIo, SelectedSignalsAndMerging) {
  std::vector<CTovSignal*> listed;
  for (int k = 0; k < 3; ++k) {
    // The first samples are 1, 2 and 3, which tells the otherwise equal signals apart later on.
    CTovSignal* s = NewTestSignal({1.0f + k, 2, 3, 4});
    services.bar.AddSignal(s, true);
    services.bar.SelectSignal(s->GetSerial());
    listed.push_back(s);
  }
  // Two wanted while three are selected: refused in the interactive program.
  EXPECT_EQ(Run("void F() { signal a[2]; a = GetSignals(); }", "F"), -1);
  // GetMCSignal joins its inputs into one signal with a channel per input.
  ASSERT_EQ(Run("signal F(signal s, signal t) { signal m; m = GetMCSignal([s, t]); return m; }", "F",
                {listed[0], listed[2]}),
            0)
      << rec.errors();
  // The merged signal is new and belongs to the test, while the three inputs stay with the bar.
  std::unique_ptr<CTovSignal> merged(manager.ResultSignals[0]);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->Dim, 2);
  // Channels count from 1, so this is the second input, listed[2], whose first sample is 1 + 2 =
  // 3; listed[1] would have given 2.
  EXPECT_FLOAT_EQ(merged->GetData(2)[0], 3.0f);
  EXPECT_EQ(merged->GetTitle(), "Merge(s)");
}
