// The main frame's commands under a virtual X server, with every file
// selector, question and dialog answered by the modal hooks: loading and
// saving signals, signal lists and sets, loading texts and macro lists,
// the popups of the signal bar and of the drawing area, playing sounds,
// Child settings, the function listing and the error dialog preference.
#include <wx/app.h>
#include <wx/menu.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/clipboard_columns.h"
#include "app/grid_child.h"
#include "app/icon_bar.h"
#include "app/main_frame.h"
#include "app/signal_drag.h"
#include "app/split_area.h"
#include "catalog/func_catalog.h"
#include "catalog/window_requests.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "dialogs/multiple_dialog.h"
#include "draw/canv_zoom.h"
#include "frame_fixture.h"
#include "macro/macro_manager.h"
#include "signal/listed_signal.h"
#include "signal/progress.h"
#include "signal/signal_bar.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<float> samples(const CTovSignal& s, int channel = 1) {
  const float* d = s.GetData(channel);
  return d ? std::vector<float>(d, d + s.GetChannel(channel)->Size) : std::vector<float>{};
}

// ramp.hva: 5 samples -2, -1, 0, 1.5, -3 at x = 0, 0.5, ..., 2.
const std::vector<float> kRamp = {-2, -1, 0, 1.5f, -3};

class FrameCommandsTest : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    if (!frame_) return;
    data_ = home_ / "data";
    fs::create_directories(data_);
    for (const char* name : {"a.hva", "b.hva"}) fs::copy_file(fs::path(HALVARIND_TEST_DATA) / "ramp.hva", data_ / name);
    modal_hooks().file = [this](const wxString& message, long, wxString* path) {
      selectors_.push_back(message.utf8_string());
      if (answers_.empty()) return false;
      *path = wxString::FromUTF8(answers_.front());
      answers_.erase(answers_.begin());
      return true;
    };
    modal_hooks().message = [this](const wxString& message, const wxString& caption) {
      boxes_.push_back((message + "|" + caption).utf8_string());
    };
    modal_hooks().dialog = [this](wxDialog& d) {
      dialogs_.push_back(d.GetTitle().utf8_string());
      if (auto* m = dynamic_cast<CTovMultipleDialog*>(&d)) listed_ = m->Selections().size();
      return dialog_answer_;
    };
  }
  CTovSignalBar& Bar() { return *frame_->Core().Bar(); }
  CTovCanvDraw& FirstCanvas() { return frame_->DrawingArea()->FirstPane()->Canvas(); }
  void Command(int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    frame_->GetEventHandler()->ProcessEvent(e);
  }
  // Waits (bounded) until the function threads have ended and their
  // results are listed.
  void WaitForThreads() {
    for (int i = 0; i < 500 && frame_->Core().RunningThreads() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    gui_test::settle(5);
    frame_->Core().IdleStep();
  }
  CTovSignal* AddSignal(const std::vector<std::vector<float>>& channels, float scale) {
    auto* s = new CTovSignal;
    std::vector<float*> arrays;
    for (const auto& c : channels) {
      float* a = new float[c.size() + 2]();
      std::copy(c.begin(), c.end(), a);
      arrays.push_back(a);
    }
    s->SetMultiData(arrays.data(), static_cast<int32_t>(channels[0].size()), static_cast<int16_t>(channels.size()));
    s->Scale = scale;
    s->SetTitle("made", 0);
    EXPECT_GE(Bar().AddSignal(s, true), 0);
    return s;
  }

  fs::path data_;
  std::vector<std::string> answers_;    // the file selectors' answers, in order
  std::vector<std::string> selectors_;  // their titles
  std::vector<std::string> boxes_;      // "message|caption"
  std::vector<std::string> dialogs_;    // titles of the dialogs run
  size_t listed_ = 0;                   // preselected entries of the last list dialog
  int dialog_answer_ = kDialogOk;
};

TEST_F(FrameCommandsTest, LoadSignalShowsItInTheFirstPaneAndEnablesChildSettings) {
  wxMenuBar* menus = frame_->GetMenuBar();
  EXPECT_FALSE(menus->IsEnabled(CTovFrame::kChildSettings));
  answers_ = {(data_ / "a.hva").string() + "\n" + (data_ / "b.hva").string()};
  Command(CTovFrame::kLoadSignal);
  ASSERT_EQ(selectors_, std::vector<std::string>{"Load a signal file"});
  ASSERT_EQ(Bar().GetCount(), 2);
  EXPECT_EQ(samples(*Bar().GetSignal(1)), kRamp);
  EXPECT_EQ(frame_->LastLoadedType(), 0);
  EXPECT_EQ(frame_->Core().GetLastDir(1), data_.string());
  ASSERT_EQ(FirstCanvas().Style().signalCount, 1);
  EXPECT_EQ(FirstCanvas().Style().blocks[0].listed, Bar().GetSignal(1));
  EXPECT_TRUE(menus->IsEnabled(CTovFrame::kChildSettings));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(gui_test::screenshot(frame_, "frame_with_a_loaded_signal"));
  // Deleting the signal takes it out of the pane too.
  Bar().DeleteSignal(1);
  EXPECT_EQ(FirstCanvas().Style().signalCount, 0);
  EXPECT_FALSE(menus->IsEnabled(CTovFrame::kChildSettings));
  // So does removing every signal (the port's -ds).
  frame_->LoadSignalFile((data_ / "b.hva").string());
  CTovSignal* extra = AddSignal({{1, 2}}, 1.0f);
  extra->NextSelected = nullptr;
  FirstCanvas().AddSignal(extra);
  ASSERT_EQ(FirstCanvas().Style().signalCount, 2);
  frame_->Core().RemoveAllSignals();
  EXPECT_EQ(Bar().GetCount(), 0);
  EXPECT_EQ(FirstCanvas().Style().signalCount, 0);
}

TEST_F(FrameCommandsTest, ASignalDroppedOnAPaneReplacesItsContentOrJoinsItWithControl) {
  CTovSignal* a = AddSignal({{1, 2, 3}}, 1.0f);
  CTovSignal* b = AddSignal({{4, 5, 6}}, 1.0f);
  // a and b are linked as a selection: a drop shows the dropped signal alone.
  a->NextSelected = b;
  b->NextSelected = nullptr;
  CTovPaneWindow* pane = frame_->DrawingArea()->FirstPane();
  wxMenuBar* menus = frame_->GetMenuBar();
  EXPECT_FALSE(menus->IsEnabled(CTovFrame::kChildSettings));
  // The pane's drop target hands the dragged data to the pane.
  ASSERT_TRUE(CTovSignalDropTarget::Deliver(pane, CTovSignalDataObject(a->GetSerial(), false)));
  ASSERT_EQ(FirstCanvas().Style().signalCount, 1);
  EXPECT_EQ(FirstCanvas().Style().blocks[0].listed, a);
  EXPECT_EQ(a->NextSelected, b);  // the selection is left as it was
  EXPECT_TRUE(menus->IsEnabled(CTovFrame::kChildSettings));
  ASSERT_TRUE(pane->DropSignal(b->GetSerial(), true));
  ASSERT_EQ(FirstCanvas().Style().signalCount, 2);
  EXPECT_EQ(FirstCanvas().Style().blocks[1].listed, b);
  ASSERT_TRUE(pane->DropSignal(b->GetSerial(), false));
  ASSERT_EQ(FirstCanvas().Style().signalCount, 1);
  EXPECT_EQ(FirstCanvas().Style().blocks[0].listed, b);
  // A serial number no longer listed changes nothing.
  EXPECT_FALSE(pane->DropSignal(987654, false));
  EXPECT_EQ(FirstCanvas().Style().blocks[0].listed, b);
}

TEST_F(FrameCommandsTest, LoadErrorsAndACancelledAsciiImport) {
  std::ofstream(data_ / "broken.hva") << "Halvarind 2.0 data file\ndatatype: NONSENSE\n";
  std::ofstream(data_ / "numbers.txt") << "1 2\n3 4\n";
  // One failure, one box: the loader's reason (in the Error window, shown
  // in a box by the preference), not a second box of the frame's.
  EXPECT_LT(frame_->LoadSignalFile((data_ / "broken.hva").string()), 0);
  frame_->Core().IdleStep();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Can't load this file :" + (data_ / "broken.hva").string()), std::string::npos) << boxes_[0];
  // A failure without a reason of the loader's still says so.
  boxes_.clear();
  std::ofstream(data_ / "empty.hvf") << "";
  EXPECT_LT(frame_->LoadSignalFile((data_ / "empty.hvf").string()), 0);
  frame_->Core().IdleStep();
  EXPECT_EQ(boxes_, std::vector<std::string>{"Error by load signal.|Error"});
  boxes_.clear();
  EXPECT_EQ(Bar().GetCount(), 0);
  // An ASCII file whose import dialog is cancelled skips it and every later file.
  dialog_answer_ = 5101;
  answers_ = {(data_ / "numbers.txt").string() + "\n" + (data_ / "a.hva").string()};
  Command(CTovFrame::kLoadSignal);
  EXPECT_EQ(Bar().GetCount(), 0);
  ASSERT_EQ(dialogs_.size(), 1u);
  // Confirmed, the columns load.
  dialog_answer_ = kDialogOk;
  answers_ = {(data_ / "numbers.txt").string()};
  Command(CTovFrame::kLoadSignal);
  ASSERT_EQ(Bar().GetCount(), 1);
  EXPECT_EQ(frame_->LastLoadedType(), 4);
}

TEST_F(FrameCommandsTest, LoadSignalsListsTheDirectorysFilesOfTheChosenType) {
  std::ofstream(data_ / "other.hvb") << "not listed";
  answers_ = {(data_ / "a.hva").string()};
  dialog_answer_ = 5101;
  Command(CTovFrame::kLoadSignals);
  EXPECT_EQ(selectors_, std::vector<std::string>{"Select a path for loading signals"});
  EXPECT_EQ(dialogs_, std::vector<std::string>{"Load signals"});
  EXPECT_EQ(listed_, 2u);  // a.hva and b.hva, preselected
  EXPECT_EQ(Bar().GetCount(), 0);
  answers_ = {(data_ / "b.hva").string()};
  dialog_answer_ = kDialogOk;
  Command(CTovFrame::kLoadSignals);
  EXPECT_EQ(Bar().GetCount(), 2);
}

TEST_F(FrameCommandsTest, SaveSignalWritesOneSignalOrASignalList) {
  frame_->LoadSignalFile((data_ / "a.hva").string());
  frame_->LoadSignalFile((data_ / "b.hva").string());
  Bar().ClearSelection();
  Bar().SelectSignal(Bar().GetSignal(0)->GetSerial());
  // One selected signal: a signal file, read back with its samples.
  answers_ = {(data_ / "saved.hvb").string()};
  Command(CTovFrame::kSaveSignal);
  EXPECT_EQ(selectors_.back(), "Save a signal file");
  EXPECT_EQ(frame_->LastSavedType(), 1);
  CTovSignal back;
  ASSERT_EQ(back.LoadSignal((data_ / "saved.hvb").string()), 1);
  EXPECT_EQ(samples(back), kRamp);

  // Two: a signal list naming their files in selection order.
  Bar().SelectSignal(Bar().GetSignal(1)->GetSerial());
  answers_ = {(data_ / "both").string()};
  Command(CTovFrame::kSaveSignal);
  EXPECT_EQ(selectors_.back(), "Save a signal list");
  const std::string list = read_text(data_ / "both.hvf");
  EXPECT_EQ(list, "Halvarind\n[Signal-list]\n" + (data_ / "saved.hvb").string() + "\n" + (data_ / "b.hva").string() + "\n");
  EXPECT_EQ(frame_->Core().GetLastDir(2), data_.string());
  // The list loads both again.
  Bar().ClearSelection();
  EXPECT_GE(frame_->LoadSignalFile((data_ / "both.hvf").string()), 0);
  EXPECT_EQ(Bar().GetCount(), 4);

  // A selected signal without a file name refuses the list.
  CTovSignal* made = AddSignal({{1, 2, 3}}, 1.0f);
  Bar().ClearSelection();
  Bar().SelectSignal(Bar().GetSignal(0)->GetSerial());
  Bar().SelectSignal(made->GetSerial());
  answers_ = {(data_ / "refused.hvf").string()};
  Command(CTovFrame::kSaveSignal);
  EXPECT_FALSE(fs::exists(data_ / "refused.hvf"));
  EXPECT_EQ(boxes_.back(),
            "Error: A selected signal has no filename.\nPlease save the signal before calling this function.\n|Message");
}

TEST_F(FrameCommandsTest, SignalBarPopupSavesAndLoadsSignalSets) {
  frame_->LoadSignalFile((data_ / "a.hva").string());
  AddSignal({{4, 5}}, 0.25f);
  answers_ = {(data_ / "set.hvs").string()};
  Command(CTovIconBar::kSaveSignals);
  EXPECT_EQ(selectors_.back(), "Save signals");  // a title, not a menu label
  ASSERT_TRUE(fs::exists(data_ / "set.hvs"));
  Bar().RemoveAll();
  answers_ = {(data_ / "set.hvs").string()};
  Command(CTovIconBar::kLoadSignals);
  ASSERT_EQ(Bar().GetCount(), 2);
  EXPECT_EQ(samples(*Bar().GetSignal(0)), kRamp);
  EXPECT_EQ(samples(*Bar().GetSignal(1)), (std::vector<float>{4, 5}));
  // Nothing chosen: nothing happens.
  Command(CTovIconBar::kLoadSignals);
  EXPECT_EQ(Bar().GetCount(), 2);
}

TEST_F(FrameCommandsTest, LoadTextReadsMacroListsAndOpensOtherFilesInATextWindow) {
  fs::create_directories(data_ / "sub");
  fs::copy_file(fs::path(HALVARIND_TEST_DATA) / "twice.hvm", data_ / "sub" / "m.hvm");
  // "sub/m.hvm" holds a '/': it is taken as written, from the working directory.
  fs::current_path(data_);
  std::ofstream(data_ / "macros.hvl") << "Halvarind\n[Macro-list]\nabc\nsub/m.hvm\n";
  answers_ = {(data_ / "macros.hvl").string()};
  Command(CTovFrame::kLoadText);
  EXPECT_EQ(selectors_.back(), "Load a text (macro) file");
  EXPECT_GE(frame_->Core().Macros()->FindFunction("Twice"), 0);
  EXPECT_EQ(frame_->Core().GetLastDir(3), data_.string());
  // Not a macro list: nothing loads.
  std::ofstream(data_ / "plain.hvl") << "Halvarind\nsomething else\nsub/m.hvm\n";
  EXPECT_FALSE(frame_->LoadMacroList((data_ / "plain.hvl").string()));

  std::ofstream(data_ / "notes.txt") << "some notes\n";
  const size_t before = CTovChild::Windows().size();
  answers_ = {(data_ / "notes.txt").string()};
  Command(CTovFrame::kLoadText);
  ASSERT_EQ(CTovChild::Windows().size(), before + 1);
  auto* text = dynamic_cast<CTovTextChild*>(CTovChild::Windows().back());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text()->GetValue(), "some notes\n");
  fs::current_path(home_);
}

TEST_F(FrameCommandsTest, PlaySoundPlaysTwoChannelsOffTheMainThreadAndRefusesThree) {
  const fs::path played = data_ / "played.raw";
  ::setenv("HALVARIND_SOUND_FILE", played.c_str(), 1);
  CTovSignal* stereo = AddSignal({{0, 1000, -1000, 2000}, {-500, 500, 0, 32000}}, 1.0f / 11025);
  ASSERT_TRUE(frame_->PlaySignal(*stereo));
  for (int i = 0; i < 500 && frame_->SoundPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(frame_->SoundPlaying());
  // The bytes played are the sound data of the signal's WAV file.
  ASSERT_EQ(stereo->SaveSignal((data_ / "stereo.wav").string()), 3);
  const std::string wav = read_text(data_ / "stereo.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(static_cast<int>(wav[22]), 2);  // channels of the header
  const int bytes_per_frame = static_cast<unsigned char>(wav[32]);
  const std::string pcm = read_text(played);
  EXPECT_EQ(pcm.size(), static_cast<size_t>(4 * bytes_per_frame));
  EXPECT_EQ(pcm, wav.substr(44));
  EXPECT_TRUE(boxes_.empty());

  CTovSignal* three = AddSignal({{1, 2}, {3, 4}, {5, 6}}, 1.0f / 11025);
  EXPECT_FALSE(frame_->PlaySignal(*three));
  EXPECT_EQ(boxes_, std::vector<std::string>{"Can't play this signal type|Error by wave player"});
  ::unsetenv("HALVARIND_SOUND_FILE");
}

TEST_F(FrameCommandsTest, StoppingASoundEndsItsThread) {
  ::setenv("HALVARIND_SOUND_FILE", (data_ / "long.raw").c_str(), 1);
  // A minute of sound at 8 kHz written to a file is quick, so stop at once.
  CTovSignal* mono = AddSignal({std::vector<float>(480000, 100.0f)}, 1.0f / 11025);
  ASSERT_TRUE(frame_->PlaySignal(*mono));
  frame_->StopSound();
  EXPECT_FALSE(frame_->SoundPlaying());
  ::unsetenv("HALVARIND_SOUND_FILE");
}

TEST_F(FrameCommandsTest, CanvasPopupCutsOutAndClipsTheShownWindow) {
  frame_->LoadSignalFile((data_ / "a.hva").string());
  CTovCanvDraw& canvas = FirstCanvas();
  ASSERT_EQ(canvas.Style().signalCount, 1);
  // The world window shown: x 0.5 .. 1.5, y -1.5 .. 0.75.
  canvas.Style().blocks[0].worldMin = CTovVector3{0.5, -1.5, 0};
  canvas.Style().blocks[0].worldMax = CTovVector3{1.5, 0.75, 0};
  frame_->SetActiveCanvas(canvas.CanvasId());
  Command(kMenuCutOutSignal);
  CTovFuncCatalog& catalog = *frame_->Core().Catalog();
  EXPECT_EQ(catalog.ParamTexts[0], "0.5");
  EXPECT_EQ(catalog.ParamTexts[1], "1.5");
  WaitForThreads();
  ASSERT_EQ(Bar().GetCount(), 2);
  // The cut by value holds the samples at x 0.5 to 1.5 and, as it always
  // does, the one after the upper bound.
  EXPECT_EQ(samples(*Bar().GetSignal(1)), (std::vector<float>{-1, 0, 1.5f, -3}));

  canvas.Style().blocks[0].worldMin = CTovVector3{0.5, -1.5, 0};
  canvas.Style().blocks[0].worldMax = CTovVector3{1.5, 0.75, 0};
  Command(kMenuClipSignal);
  EXPECT_EQ(catalog.ParamTexts[0], "-1.5");
  EXPECT_EQ(catalog.ParamTexts[1], "0.75");
  WaitForThreads();
  ASSERT_EQ(Bar().GetCount(), 3);
  for (float v : samples(*Bar().GetSignal(2))) {
    EXPECT_GE(v, -1.5f);
    EXPECT_LE(v, 0.75f);
  }
}

TEST_F(FrameCommandsTest, ChildSettingsOpensTheStyleDialogOnTheActiveCanvas) {
  // Without a signal in the pane nothing opens.
  Command(CTovFrame::kChildSettings);
  EXPECT_TRUE(dialogs_.empty());
  frame_->LoadSignalFile((data_ / "a.hva").string());
  EXPECT_EQ(frame_->GetActiveCanvas(), &FirstCanvas());
  Command(CTovFrame::kChildSettings);
  EXPECT_EQ(dialogs_, std::vector<std::string>{"Signal window options"});
  // The canvas popup's item does the same and forgets the canvas after.
  frame_->SetActiveCanvas(FirstCanvas().CanvasId());
  Command(kMenuChildSettings);
  EXPECT_EQ(dialogs_.size(), 2u);
  // A canvas number that names no pane and no signal window: the first pane.
  frame_->SetActiveCanvas(32000);
  EXPECT_EQ(frame_->GetActiveCanvas(), &FirstCanvas());
}

TEST_F(FrameCommandsTest, FunctionListIsAReadOnlyTextWindow) {
  CTovTextChild* window = frame_->ShowFunctionList();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetTitle(), "Functions and macros");
  EXPECT_EQ(window->Kind(), CTovChild::kFunctionList);
  EXPECT_FALSE(window->Text()->IsEditable());
  const wxString text = window->Text()->GetValue();
  EXPECT_TRUE(text.StartsWith("The following is a list of the functions and macros currently active.\n"));
  EXPECT_NE(text.Find("Abs"), wxNOT_FOUND);
}

TEST_F(FrameCommandsTest, NewFileOffersTheEditWindowsAndTheTextWindow) {
  const std::vector<std::string> choices = CTovFrame::NewFileChoices();
  ASSERT_GE(choices.size(), 5u);
  EXPECT_EQ(choices[0], "Manual channel definition window :");
  EXPECT_EQ(choices[3], "Manual ibi-signal definition window :");
  EXPECT_EQ(choices[4], "Text window");
  const size_t before = CTovChild::Windows().size();
  ASSERT_TRUE(frame_->OpenNewFile("Manual plot-signal definition window :"));
  ASSERT_EQ(CTovChild::Windows().size(), before + 1);
  EXPECT_NE(dynamic_cast<CTovGridChild*>(CTovChild::Windows().back()), nullptr);
  EXPECT_FALSE(frame_->OpenNewFile("Unknown window"));
}

TEST_F(FrameCommandsTest, ErrorsShowInADialogOnePerIdleStepAndNeverFromAWorker) {
  frame_->Core().Prefs().ErrorDialog = true;
  frame_->Core().SettingsChanged();
  std::vector<bool> on_main;
  modal_hooks().message = [&](const wxString& message, const wxString& caption) {
    boxes_.push_back((message + "|" + caption).utf8_string());
    on_main.push_back(wxIsMainThread());
  };
  frame_->Core().WriteError("first", 0);
  std::thread worker([this] { frame_->Core().WriteError("from a worker", 0); });
  worker.join();
  frame_->Core().WriteError("bare", -1);  // no prefix, no dialog
  EXPECT_TRUE(boxes_.empty());
  frame_->Core().IdleStep();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "first\nfrom a worker\n|Error ");
  EXPECT_EQ(on_main, std::vector<bool>{true});
  frame_->Core().IdleStep();
  EXPECT_EQ(boxes_.size(), 1u);
  gui_test::settle(3);
  const wxString window = frame_->MessageWindowOf(1)->Text()->GetValue();
  EXPECT_NE(window.Find("Error : from a worker\n"), wxNOT_FOUND);
  EXPECT_NE(window.Find("\nbare\n"), wxNOT_FOUND);
}

TEST_F(FrameCommandsTest, AWorkersWindowRequestsOpenOnTheMainThreadAtMostFiftyAtATime) {
  CTovSignal* s = AddSignal({{1, 2, 3}}, 1.0f);
  const size_t before = CTovChild::Windows().size();
  std::thread worker([&] {
    CTovWindowRequest request;
    request.kind = CTovWindowRequest::kSignalWindow;
    request.count = 1;
    request.serials = {s->GetSerial()};
    for (int i = 0; i < 51; ++i) frame_->Core().QueueWindowRequest(request);
  });
  worker.join();
  EXPECT_EQ(CTovChild::Windows().size(), before);  // nothing opened on the worker
  gui_test::settle(10);
  EXPECT_EQ(CTovChild::Windows().size(), before + 50);
}

TEST_F(FrameCommandsTest, PasteSignalOpensAnEditWindowOnTheClipboardColumns) {
  {
    CTovCanvClip probe([] { return 1; }, [] { return CTovAsciiExport{}; }, nullptr);
    probe.PutText("1 2 3\n4 5\n7 8 9\n");
    std::string got;
    if (!probe.GetText(&got) || got.empty()) GTEST_SKIP() << "no clipboard on this display";
  }
  ASSERT_TRUE(frame_->ReadClipboardColumns());
  EXPECT_EQ(frame_->ClipboardColumns().Columns(), 2);
  EXPECT_EQ(frame_->ClipboardColumns().Rows(), 3);
  frame_->FreeClipboardColumns();
  EXPECT_EQ(frame_->ClipboardColumns().Columns(), 0);
  const size_t before = CTovChild::Windows().size();
  frame_->PasteSignal();
  ASSERT_EQ(CTovChild::Windows().size(), before + 1);
  EXPECT_NE(dynamic_cast<CTovGridChild*>(CTovChild::Windows().back()), nullptr);
  EXPECT_EQ(frame_->ClipboardColumns().Columns(), 0);
}

}  // namespace

// A call started through the command line (as a port request starts it)
// runs in its thread: its progress row shows in the progress window while
// the main thread goes on, and the row's abort button stops it.
TEST_F(FrameCommandsTest, ABatchCallShowsItsProgressAndItsAbortButtonStopsIt) {
  const std::string big = (data_ / "big.hvb").string();
  {
    constexpr int32_t n = 4000000;
    CTovSignal s;
    float* a = new float[n + 2]();
    for (int32_t i = 0; i < n; ++i) a[i] = static_cast<float>(std::sin(0.001 * i));
    float* arrays[1] = {a};
    s.SetMultiData(arrays, n, 1);
    s.Scale = 0.001f;
    ASSERT_GE(s.SaveSignal(big), 0);
  }
  const std::string out = (data_ / "derived.hva").string();
  ASSERT_EQ(frame_->Core().ParseCommandLine({"x", "-m:Derive(" + big + ",3000)", "-o" + out, "-s"}), 0);
  bool shown = false;
  for (int i = 0; i < 3000 && !shown && frame_->Core().RunningThreads() > 0; ++i) {
    frame_->Core().IdleStep();  // the main thread is free: it carries out the progress requests
    shown = gauge_rows_snapshot().count() > 0;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(shown) << "no progress row while the call ran";
  gauge_abort_row(0);
  WaitForThreads();
  EXPECT_FALSE(fs::exists(out));
  const std::string errors = frame_->MessageWindowOf(1)->Text()->GetValue().utf8_string();
  EXPECT_NE(errors.find("The macro (Derive) failed."), std::string::npos) << errors;
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}
