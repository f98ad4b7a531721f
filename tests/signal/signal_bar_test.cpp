/*
 * Drives CTovSignalBar through a fixture whose scripted frame services answer the dialogs and
 * record what the bar reports. Tests fill the bar with small signals, act on it by position or by
 * serial, then compare the selection chain, the result codes and the recorded titles and boxes. A
 * serial stays with its signal, while a position shifts as soon as an earlier entry is deleted, so
 * serials are collected before the changes. The frame services and run_mode are global, so both
 * are set before a test and put back after it.
 */
#include "signal/signal_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "recording_bridge.h"
#include "signal/file_handler.h"
#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal_fixtures.h"
#include "temp_dir.h"

namespace {

using halvarind_test::Fill;
using halvarind_test::NewSignal;

// Frame services that answer the dialogs from a script and record windows.
class ScriptedFrame : public CTovFrameServices {
 public:
  // Runs on_dialog before it returns, so a test can change the selection at the moment a user
  // would. The bar counts the selection again afterwards and sees that change.
  int RunSelectionDialog(const std::string& t, int x, int y, int w, int h) override {
    titles.push_back(t);
    position = {x, y, w, h};
    if (on_dialog) on_dialog();
    return dialog_answer;
  }
  bool ShowMessageBox(const std::string& caption, const std::string& text) override {
    boxes.push_back(caption + "|" + text);
    return true;
  }
  void RemoveSignalFromWindows(int32_t serial) override { removed.push_back(serial); }
  void ErrorWindow(const std::string&) override {}

  // With 5100 the bar goes on to check the selection; with 5101 the call yields 0 even when a
  // fitting signal is selected, as in the "sum" case below.
  int dialog_answer = 5100;
  std::function<void()> on_dialog;
  std::vector<std::string> titles, boxes;
  std::vector<int> position;
  std::vector<int32_t> removed;
};

class SignalBar : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = set_frame_services(&frame_);
    set_main_thread();
    run_mode = CTovRunMode::Interactive;
  }
  // Runs before the members are destroyed, so bar_ and its remaining signals go away with the
  // previous frame services installed, not frame_.
  void TearDown() override {
    set_frame_services(previous_);
    run_mode = CTovRunMode::Interactive;
  }
  // Adds signals titled by the letters of names; returns their serials.
  std::vector<int32_t> Add(const std::string& names) {
    std::vector<int32_t> serials;
    for (char c : names) {
      CTovSignal* s = NewSignal(std::string(1, c));
      // The serial is read before AddSignal because a successful add hands the signal to the bar.
      // A refused signal stays with the caller.
      serials.push_back(s->GetSerial());
      EXPECT_GE(bar_.AddSignal(s, true), 0);
    }
    return serials;
  }
  // Follows the NextSelected links in selection order, so one string checks both which signals are
  // selected and in what order. No selection gives an empty string.
  std::string ChainTitles() {
    std::string t;
    for (CTovSignal* s = bar_.GetSelectedChain(); s; s = s->NextSelected) t += s->GetTitle();
    return t;
  }
  // Changes one field of the current settings and writes all of them back, so a frame position set
  // earlier in a test survives. With 0 the function dialog opens even for a fitting selection;
  // with 1 a fitting selection skips it.
  void SetPreference(int16_t input_dialog) {
    CTovStoreSettings s = frame_.Settings();
    s.input_dialog = input_dialog;
    frame_.SetSettings(s);
  }

  ScriptedFrame frame_;
  CTovFrameServices* previous_ = nullptr;
  CTovSignalBar bar_;
};

// Deleting Q at position 1 moves R from 2 to 1, while R is still found under its old serial. A
// position outside the list gives 0 or null and changes nothing.
TEST_F(SignalBar, PositionsRenumberSerialsStay) {
  auto serials = Add("PQR");
  EXPECT_EQ(bar_.GetCount(), 3);
  EXPECT_EQ(bar_.DeleteSignal(1), 1);
  EXPECT_EQ(frame_.removed, std::vector<int32_t>{serials[1]});
  EXPECT_EQ(bar_.GetSignal(1)->GetSerial(), serials[2]);
  EXPECT_EQ(bar_.PositionOf(serials[2]), 1);
  EXPECT_EQ(bar_.FindSignal(serials[1]), nullptr);
  EXPECT_EQ(bar_.FindSignalByName("R")->GetSerial(), serials[2]);
  EXPECT_EQ(bar_.DeleteSignal(5), 0);
  EXPECT_EQ(bar_.GetEntry(-1), nullptr);

  CTovSignal invalid;  // an invalid signal is not taken
  // The signal is a stack object, which works only because -1 leaves ownership with the caller.
  EXPECT_EQ(bar_.AddSignal(&invalid, true), -1);
}

// SelectSignal toggles: a new signal goes to the end, and a removed one closes its gap. P, Q, R
// have orders 0, 1, 2; with Q off, R moves to 1 and S then gets 2.
TEST_F(SignalBar, SelectionOrderAndChain) {
  auto s = Add("PQRS");
  bar_.SelectSignal(s[0]);
  bar_.SelectSignal(s[1]);
  bar_.SelectSignal(s[2]);
  EXPECT_EQ(ChainTitles(), "PQR");
  bar_.SelectSignal(s[1]);  // toggles Q off
  EXPECT_EQ(bar_.FindEntry(s[0])->order, 0);
  EXPECT_EQ(bar_.FindEntry(s[2])->order, 1);
  EXPECT_EQ(ChainTitles(), "PR");
  bar_.SelectSignal(s[3]);
  EXPECT_EQ(bar_.GetSelectedCount(), 3);
  EXPECT_EQ(ChainTitles(), "PRS");
  // Replaces the selection instead of adding to it: P at position 0 drops out and Q comes back in.
  // Only positions 1 to 3 are left of the five asked for.
  bar_.SelectRange(1, 5);  // fewer when the list ends first
  EXPECT_EQ(ChainTitles(), "QRS");
  bar_.ClearSelection();
  EXPECT_EQ(bar_.GetSelectedChain(), nullptr);
  // Marks are kept apart from the selection, so R can be marked while nothing is selected. An
  // unmarked entry holds -1.
  bar_.MarkSignal(s[2]);
  EXPECT_EQ(bar_.FindEntry(s[2])->mark, 1);
  bar_.ClearMarks();
  EXPECT_EQ(bar_.FindEntry(s[2])->mark, -1);
}

// Two separate holds block a deletion: the use count, raised and lowered by serial, and the busy
// signal, which ClearBusy releases without naming it. Once the hold is gone, the same call
// succeeds.
TEST_F(SignalBar, UsedSignalsCannotBeDeleted) {
  auto s = Add("AB");
  bar_.IncUse(s[0]);
  EXPECT_EQ(bar_.DeleteSignal(0), 0);
  ASSERT_EQ(frame_.boxes.size(), 1u);
  EXPECT_EQ(frame_.boxes[0], "Error by 'delete signal'|Can't delete this signal.\nIt is used by a thread.");
  bar_.DecUse(s[0]);
  bar_.SetBusy(s[1]);
  EXPECT_EQ(bar_.DeleteSignal(1), 0);
  bar_.ClearBusy();
  EXPECT_EQ(bar_.DeleteSignal(1), 1);
  EXPECT_EQ(bar_.DeleteSignal(0), 1);
  bar_.IncUse(12345678);  // unknown serial: nothing happens
}

// A and C are listed and E is in use, so only B and D go and the result is 2. D was the one
// selected signal, so the selection ends up empty. Once E is released, an empty list removes the
// remaining three.
TEST_F(SignalBar, DeleteAllButKeepsTheListedAndTheUsedSignals) {
  auto s = Add("ABCDE");
  bar_.SelectSignal(s[3]);
  bar_.IncUse(s[4]);  // a thread reads E
  std::vector<int32_t> keep = {s[0], s[2]};
  std::sort(keep.begin(), keep.end());
  EXPECT_EQ(bar_.DeleteAllBut(keep), 2);
  EXPECT_EQ(bar_.Serials(), (std::vector<int32_t>{s[0], s[2], s[4]}));
  EXPECT_EQ(bar_.GetSelectedCount(), 0);
  EXPECT_EQ(frame_.removed, (std::vector<int32_t>{s[1], s[3]}));
  bar_.DecUse(s[4]);
  EXPECT_EQ(bar_.DeleteAllBut({}), 3);
  EXPECT_EQ(bar_.GetCount(), 0);
}

TEST_F(SignalBar, AFullBarSaysSo) {
  for (int i = 0; i < CTovSignalBar::kMaxEntries; ++i) ASSERT_GE(bar_.AddSignal(NewSignal("f"), true), 0) << i;
  RecordingBridge rec;
  // A refused signal is still owned by the test, so it has to be deleted here.
  CTovSignal* extra = NewSignal("x");
  EXPECT_EQ(bar_.AddSignal(extra, true), -1);
  delete extra;
  EXPECT_EQ(rec.errors(), CTovSignalBar::kFullText);
  halvarind_test::TempDir dir;
  CTovSignal a;
  Fill(a, kSigChannel, {{1, 2, 3}});
  ASSERT_GE(a.SaveSignal(dir.file("a.hva")), 0);
  // A new bridge keeps the load's text apart from the refusal above. The file itself is valid, so
  // the load fails only because the bar has no room, and both reasons are reported in that order.
  RecordingBridge load;
  EXPECT_EQ(bar_.LoadFile(dir.file("a.hva")), -1);
  EXPECT_EQ(load.errors(), std::string(CTovSignalBar::kFullText) + "Can't load this file :" + dir.file("a.hva"));
  EXPECT_EQ(bar_.GetCount(), CTovSignalBar::kMaxEntries);
}

// A, B, D and E are selected and B is in use. Three signals go, so the result 1 is not the number
// deleted. B stays in the bar and stays selected, and its refusal shows a single box.
TEST_F(SignalBar, DeleteSelectedReportsEachUsedSignalOnce) {
  auto s = Add("ABCDE");
  for (int i : {0, 1, 3, 4}) bar_.SelectSignal(s[i]);
  bar_.IncUse(s[1]);
  EXPECT_EQ(bar_.DeleteSelected(), 1);
  EXPECT_EQ(bar_.GetCount(), 2);  // B (used) and C (not selected)
  EXPECT_EQ(frame_.boxes.size(), 1u);
  EXPECT_EQ(bar_.GetSelectedCount(), 1);
  EXPECT_EQ(ChainTitles(), "B");
  CTovSignalBar empty;
  EXPECT_EQ(empty.DeleteSelected(), 0);
}

// In batch mode CheckSelection replaces the selection with the signals at batch_cursor and moves
// the cursor past them. From 0, two calls for 2 take AB and CD, and the third finds nothing left
// and returns -1. From 1, a request for one or more takes BCD.
TEST_F(SignalBar, BatchCursorTakesTheNextSignals) {
  Add("ABCD");
  run_mode = CTovRunMode::Batch;
  frame_.batch_cursor = 0;
  EXPECT_EQ(bar_.CheckSelection(2, 0, false), 2);
  EXPECT_EQ(ChainTitles(), "AB");
  EXPECT_EQ(bar_.CheckSelection(2, 0, false), 2);
  EXPECT_EQ(ChainTitles(), "CD");
  EXPECT_EQ(bar_.CheckSelection(2, 0, false), -1);
  frame_.batch_cursor = 1;
  EXPECT_EQ(bar_.CheckSelection(-1, 0, false), 3);  // one or more: every signal left
  EXPECT_EQ(ChainTitles(), "BCD");
  EXPECT_EQ(bar_.CheckSelection(-1, 0, false), -1);
  EXPECT_TRUE(frame_.titles.empty());
}

// A selection that already matches the request is returned as its count without a dialog.
// Otherwise the dialog runs and the selection is counted again. An empty bar gives -113 before any
// of this.
TEST_F(SignalBar, CheckSelectionInTheInteractiveMode) {
  CTovSignalBar empty;
  EXPECT_EQ(empty.CheckSelection(1, 0, false), -113);
  EXPECT_EQ(bar_.CheckSelection(0, 0, false), 0);
  auto s = Add("ABC");
  bar_.SelectSignal(s[0]);
  bar_.SelectSignal(s[1]);
  SetPreference(1);
  EXPECT_EQ(bar_.CheckSelection(2, 0, false), 2);
  EXPECT_EQ(bar_.CheckSelection(-1, 0, false), 2);
  EXPECT_TRUE(frame_.titles.empty());

  // A different count opens the dialog 30 pixels off the frame.
  CTovStoreSettings st = frame_.Settings();
  st.frame_x = 100;
  st.frame_y = 50;
  frame_.SetSettings(st);
  // A and B are selected, so adding C inside the dialog makes the count 3. The position is 100 +
  // 30 and 50 + 30.
  frame_.on_dialog = [&] { bar_.SelectSignal(s[2]); };
  EXPECT_EQ(bar_.CheckSelection(3, 0, false), 3);
  ASSERT_EQ(frame_.titles.size(), 1u);
  EXPECT_EQ(frame_.titles[0], "Please select 3 signals !");
  EXPECT_EQ(frame_.position, (std::vector<int>{130, 80, 400, 330}));
  // The hook must go before the next dialog, because a second SelectSignal would toggle C off
  // again.
  frame_.on_dialog = nullptr;

  frame_.dialog_answer = 5101;
  // The second argument -1 brings up the delete dialog although three signals are selected, where
  // the same request with 0 skipped the dialog above.
  EXPECT_EQ(bar_.CheckSelection(-1, -1, false), 0);
  EXPECT_EQ(frame_.titles.back(), "Delete selected  signals !");
  frame_.dialog_answer = 5100;
  bar_.ClearSelection();
  EXPECT_EQ(bar_.CheckSelection(1, 1, false), 0);
  EXPECT_EQ(frame_.titles.back(), "Please select 1 signals !");
  EXPECT_EQ(bar_.CheckSelection(-1, 0, false), 0);
  EXPECT_EQ(frame_.titles.back(), "Please select one or more signals !");
  EXPECT_EQ(frame_.boxes.back(), "halvarind (error)|The function can't input these signals");
  {
    RecordingBridge rec;  // quiet: no dialog, the text goes to the Error window
    size_t dialogs = frame_.titles.size();
    EXPECT_EQ(bar_.CheckSelection(-1, 0, true), 0);
    EXPECT_EQ(frame_.titles.size(), dialogs);
    EXPECT_EQ(rec.errors(), "The function can't input these signals");
  }
}

// Covers how a function's input description filters the list and when the function dialog opens. A
// two-channel signal can serve as a complex input, a three-channel one cannot.
TEST_F(SignalBar, SelectForFunctionCandidatesAndLines) {
  auto s = Add("AB");
  CTovSignal* two = new CTovSignal;
  Fill(*two, kSigChannel, {{1, 2}, {3, 4}});
  two->SetTitle("two", 0);
  CTovSignal* three = new CTovSignal;
  Fill(*three, kSigChannel, {{1}, {2}, {3}});
  three->SetTitle("three", 0);
  int32_t two_serial = two->GetSerial();
  ASSERT_GE(bar_.AddSignal(two, true), 0);
  ASSERT_GE(bar_.AddSignal(three, true), 0);
  bar_.SelectSignal(s[0]);
  bar_.SelectSignal(s[1]);
  CTovFuncInputs complex_only;
  complex_only.count = 1;
  complex_only.masks[0] = kSigComplex;
  ASSERT_TRUE(bar_.BuildCandidates(complex_only));
  std::vector<std::string> lines;
  std::vector<int16_t> orders;
  // The rejected signal keeps its line as "-- :", so line indexes still equal positions. The
  // orders here count from 1 with 0 for not selected, unlike the entry's order, which counts from
  // 0 with -1.
  EXPECT_EQ(bar_.GetLineText(lines, orders), 4);
  EXPECT_EQ(lines, (std::vector<std::string>{"  1 : A", "  2 : B", "    : two", "-- :"}));
  EXPECT_EQ(orders, (std::vector<int16_t>{1, 2, 0, 0}));
  bar_.DropCandidates();

  SetPreference(0);
  frame_.on_dialog = [&] {
    bar_.SelectSignal(s[1]);  // the user leaves only A selected
  };
  EXPECT_EQ(bar_.SelectForFunction(&complex_only, "fft"), 1);
  EXPECT_EQ(frame_.titles.back(), "Please select 1 signals for function: fft");
  EXPECT_EQ(frame_.position, (std::vector<int>{0, 0, 400, 330}));
  frame_.on_dialog = nullptr;

  CTovFuncInputs variable;
  // With a variable number of inputs only the first mask is filled in, and it describes whatever
  // signals are selected.
  variable.count = CTovFuncInputs::kVariableInputs;
  variable.masks[0] = kSigChannel;
  bar_.ClearSelection();
  bar_.SelectSignal(two_serial);
  frame_.dialog_answer = 5101;
  EXPECT_EQ(bar_.SelectForFunction(&variable, "sum"), 0);
  EXPECT_EQ(frame_.titles.back(), "Please select one ore more signals for function: sum");
  SetPreference(1);
  EXPECT_EQ(bar_.SelectForFunction(&variable, "sum"), 1);  // fits: no dialog
  EXPECT_EQ(bar_.SelectForFunction(nullptr, "none"), 1);

  // Preference 2 with one selected signal still needs it to fit every input.
  SetPreference(2);
  // The selected two-channel signal matches both masks, so it is the count, one signal for two
  // inputs, that makes the call fail.
  CTovFuncInputs pair;
  pair.count = 2;
  pair.masks[0] = pair.masks[1] = kSigChannel;
  frame_.dialog_answer = 5100;
  EXPECT_EQ(bar_.SelectForFunction(&pair, "pair"), 0);
  EXPECT_EQ(frame_.boxes.back(), "Halvarind (error)|The function pair can't input the selected signals");
}

// Preference 0 would open the dialog in interactive mode. In hidden mode none opens: an empty
// selection fails with a text to the bridge, and a fitting one is taken at once.
TEST_F(SignalBar, HeadlessSelectionTakesTheSelectionAsItIs) {
  auto s = Add("A");
  CTovFuncInputs one;
  one.count = 1;
  one.masks[0] = kSigSignal;
  SetPreference(0);
  run_mode = CTovRunMode::Hidden;
  RecordingBridge rec;
  EXPECT_EQ(bar_.SelectForFunction(&one, "f"), 0);
  EXPECT_NE(rec.errors().find("can't input the selected signals"), std::string::npos);
  bar_.SelectSignal(s[0]);
  EXPECT_EQ(bar_.SelectForFunction(&one, "f"), 1);
  EXPECT_TRUE(frame_.titles.empty());
}

// The arguments are type, channel count and accepted mask. Two channels pass and three fail; a
// single plain signal passes for a purely complex mask but not when kSigPlot is in the mask too.
TEST_F(SignalBar, ComplexCompatibility) {
  EXPECT_TRUE(CTovSignalBar::IsComplexCompatible(kSigChannel, 2, kSigComplex | kSigSignal));
  EXPECT_FALSE(CTovSignalBar::IsComplexCompatible(kSigChannel, 3, kSigComplex));
  EXPECT_TRUE(CTovSignalBar::IsComplexCompatible(kSigSignal, 1, kSigComplex));
  EXPECT_FALSE(CTovSignalBar::IsComplexCompatible(kSigSignal, 1, kSigComplex | kSigPlot));
}

TEST_F(SignalBar, HitTestAndInfoText) {
  auto s = Add("ABC");
  struct {
    float x, y;
    int16_t hit;
  } cases[] = {{20, 10, 0}, {40, 10, 1}, {28, 10, -1}, {4, 6, 0}, {26, 28, 0}, {20, 29, -1}, {70, 10, 2}};
  for (const auto& c : cases) EXPECT_EQ(bar_.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  // A hit also makes the entry current. The loop ended on entry 2, so this sets 1 again; a point
  // far past the last slot then returns that current entry, not -1.
  EXPECT_EQ(bar_.HitTest(40, 10), 1);
  EXPECT_EQ(bar_.HitTest(2500, 10), 1);
  EXPECT_EQ(bar_.GetCurrentSignal()->GetSerial(), s[1]);

  CTovSignal* ecg = new CTovSignal;
  Fill(*ecg, kSigSignal, {std::vector<float>(1000, 1.0f)}, 0.004f, 0);
  ecg->SetTitle("ECG", 0);
  ecg->SetFileName("/data/run1.hva");
  int16_t p = bar_.AddSignal(ecg, true);
  std::string text = "unchanged";
  // The result is the signal's selection order, so -1 with a filled text means not selected. A
  // position outside the list also gives -1 but leaves the text alone.
  EXPECT_EQ(bar_.GetInfoText(text, p), -1);
  EXPECT_EQ(text, "run1.hva : (ECG) : size:1000  dim:1  scale:0.004000  shift:0.000000");
  text = "unchanged";
  EXPECT_EQ(bar_.GetInfoText(text, 40), -1);
  EXPECT_EQ(text, "unchanged");
  bar_.SelectSignal(s[2]);
  EXPECT_EQ(bar_.GetInfoText(text, 2), 0);
  // Without a file name the text starts at the separator. The rfind call with position 0 tests
  // only for a prefix.
  EXPECT_EQ(text.rfind(" : (C) : ", 0), 0u);
}

// The second icon sits at x = 4 + 28 = 32, the same grid HitTest uses. In batch mode the layout is
// empty even though the bar holds two signals.
TEST_F(SignalBar, IconLayoutOnlyInTheInteractiveMode) {
  auto s = Add("AB");
  bar_.SelectSignal(s[1]);
  bar_.MarkSignal(s[0]);
  auto slots = bar_.IconLayout();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[1].x, 32);
  EXPECT_EQ(slots[1].y, 6);
  EXPECT_TRUE(slots[1].selected);
  EXPECT_TRUE(slots[0].marked);
  EXPECT_NE(slots[0].icon, nullptr);
  run_mode = CTovRunMode::Batch;
  EXPECT_TRUE(bar_.IconLayout().empty());
}

// The type and octave fields must be set before AddSignal, which builds the band table from them:
// 3 octaves of 4 voices give 12 bands, and 5 octaves give 5 + 1 = 6. The bar keeps the same
// objects, so the pointers stay usable afterwards.
TEST_F(SignalBar, WaveletSignalsGetTheirBandTable) {
  CTovSignal* cwt = NewSignal("cwt");
  cwt->Type = kSigCwt;
  cwt->Noct = 3;
  cwt->Nvoice = 4;
  CTovSignal* dwt = NewSignal("dwt");
  dwt->Type = kSigDwt;
  dwt->Noct = 5;
  bar_.AddSignal(cwt, false);
  bar_.AddSignal(dwt, false);
  ASSERT_NE(cwt->GetBands(), nullptr);
  EXPECT_EQ(cwt->GetBands()->count, 12);
  EXPECT_EQ(dwt->GetBands()->count, 6);
  EXPECT_NE(cwt->GetIcon(), nullptr);  // icons allowed in the interactive mode
}

TEST_F(SignalBar, LoadsByExtensionAndFromLists) {
  halvarind_test::TempDir dir;
  CTovSignal a;
  Fill(a, kSigSignal, {{1, 2}});
  a.SetTitle("a", 0);
  ASSERT_TRUE(a.Validate());
  ASSERT_EQ(a.SaveSignal(dir.file("a.hva")), kFileHva);
  ASSERT_EQ(a.SaveSignal(dir.file("b.hvb")), kFileHvb);
  // The temporary stream closes at the end of the statement, so the list is complete before it is
  // loaded. The carriage return, the note and the blank line must not count as names; a.hva is
  // found beside the list, and b.hvb is given by its full path.
  std::ofstream(dir.file("run1.hvf")) << "[Signal-list]\nheader\na.hva\r\n# note\n\n" << dir.file("b.hvb") << "\n";
  // A list returns the kind of the last file it loaded, and the loaded position is that signal's.
  EXPECT_EQ(bar_.LoadFile(dir.file("run1.hvf")), kFileHvb);
  EXPECT_EQ(bar_.GetCount(), 2);
  EXPECT_EQ(bar_.GetLoadedPosition(), 1);
  // GetSignal accepts -1 and gives a signal here, whereas GetEntry(-1) gives null.
  EXPECT_EQ(bar_.GetSignal(-1)->GetFileName(), "b.hvb");
  EXPECT_EQ(bar_.LoadFile(dir.file("missing.hvf")), -1);
  ASSERT_EQ(a.SaveSignal(dir.file("run1.txt")), kFileAscii);
  EXPECT_EQ(bar_.LoadFile(dir.file("run1.txt")), kFileAscii);
  EXPECT_EQ(bar_.GetCount(), 3);
  EXPECT_EQ(bar_.GetLoadedPosition(), 2);
  bar_.DeleteSignal(2);
  {
    RecordingBridge rec;
    EXPECT_EQ(bar_.LoadFile(dir.file("none.hva")), -1);
    EXPECT_EQ(rec.errors(), "Can't load this file :" + dir.file("none.hva") + ": there is no such file.");
  }
  EXPECT_EQ(bar_.GetCount(), 2);
}

}  // namespace
