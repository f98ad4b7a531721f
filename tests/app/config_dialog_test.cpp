// The preferences dialog under the virtual X server: controls set and OK,
// then Options > Save configuration writes Halvarind.ini, which a parser of
// its own (not the program's reader) reads back; Cancel leaves the file as it
// was; the colour editors inside the dialog; a screenshot of every page.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/scrolbar.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/config_dialog.h"
#include "app/main_frame.h"
#include "dialogs/colour_editor.h"
#include "modules/generic_dialogs.h"
#include "dialogs/dialog_test_support.h"

namespace {

namespace fs = std::filesystem;

void scroll(wxScrollBar* bar, int position) {
  bar->SetThumbPosition(position);
  wxScrollEvent e(wxEVT_SCROLL_THUMBTRACK, bar->GetId(), position, wxHORIZONTAL);
  e.SetEventObject(bar);
  bar->GetEventHandler()->ProcessEvent(e);
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An ini parser of the test's own: the "[Config 2.04]" block as lines, each
// number line split at commas, in the order the file lays them out.
struct IniBlock {
  std::string flags;
  std::vector<std::string> fontLines;  // channel, axis, print
  std::vector<int> axis, dialogs, print, channel, plot;
  std::string messageFile, errorFile;
  std::vector<std::string> paths;
  std::vector<std::vector<int>> colours, contours;
};

std::vector<int> numbers(const std::string& line) {
  std::vector<int> out;
  std::stringstream s(line);
  std::string item;
  while (std::getline(s, item, ',')) out.push_back(std::stoi(item));
  return out;
}

IniBlock parse_ini(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  size_t i = 0;
  while (i < lines.size() && lines[i] != "[Config 2.04]") ++i;
  EXPECT_LT(i, lines.size()) << "no block";
  IniBlock b;
  auto next = [&] { return i + 1 < lines.size() ? lines[++i] : std::string(); };
  b.flags = next();
  b.fontLines.push_back(next());
  next();  // channel font colour
  b.axis = numbers(next());
  b.fontLines.push_back(next());
  next();  // axis font colour
  b.fontLines.push_back(next());
  b.dialogs = numbers(next());
  b.print = numbers(next());
  b.messageFile = next();
  b.errorFile = next();
  const std::string path = next();
  EXPECT_EQ(path.rfind("[Path:", 0), 0u) << path;
  const int n = std::stoi(path.substr(6));
  for (int k = 0; k < n; ++k) b.paths.push_back(next());
  next();  // tip index and spares
  b.channel = numbers(next());
  b.plot = numbers(next());
  EXPECT_EQ(next(), "[Colourmap]");
  for (int k = 0; k < 126; ++k) b.colours.push_back(numbers(next()));
  EXPECT_EQ(next(), "[Contourmap]");
  for (int k = 0; k < 96; ++k) b.contours.push_back(numbers(next()));
  return b;
}

class ConfigDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gui_test::started()) GTEST_SKIP() << "no display";
    char tmpl[] = "/tmp/halvarind_config_XXXXXX";
    home = ::mkdtemp(tmpl);
    ::setenv("HOME", home.c_str(), 1);
    frame = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
    frame->StartInteractive();
  }
  void TearDown() override {
    if (frame) {
      frame->Close(true);
      wxTheApp->ProcessIdle();
    }
    if (!home.empty()) fs::remove_all(home);
  }
  void SaveConfiguration() {
    wxCommandEvent e(wxEVT_MENU, CTovFrame::kSaveConfiguration);
    frame->ProcessWindowEvent(e);
  }
  fs::path Ini() const { return home / ".Halvarind" / "Halvarind.ini"; }

  fs::path home;
  CTovFrame* frame = nullptr;
};

TEST_F(ConfigDialogTest, OkStoresTheControlsAndSaveConfigurationWritesThem) {
  CTovSettings& prefs = frame->Core().Prefs();
  prefs.IncludePaths = {"/home/include"};
  auto* d = new CTovConfigDialog(frame, prefs);
  EXPECT_EQ(d->GetTitle(), "Configuration");
  EXPECT_GE(d->GetSize().x, 420);
  EXPECT_GE(d->GetSize().y, 485);
  ASSERT_EQ(d->Tabs()->GetPageCount(), 8u);
  const char* tabs[] = {"General", "File", "Draw", "Macro", "Export", "Colourmap", "Contourmap", "Axis"};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(d->Tabs()->GetPageText(i), tabs[i]);
    d->Tabs()->SetSelection(i);
    EXPECT_TRUE(gui_test::screenshot(d, std::string("preferences_") + tabs[i]));
  }
  EXPECT_EQ(control<wxTextCtrl>(d, "macropath")->GetValue(), "/home/include\n");
  // A width of 1 stands at the left end and reads "1".
  EXPECT_EQ(control<wxScrollBar>(d, "scrollbarw1")->GetThumbPosition(), 0);
  EXPECT_EQ(control<wxTextCtrl>(d, "textctrlw1")->GetValue(), "1");

  control<wxCheckBox>(d, "cherrdia")->SetValue(false);
  control<wxCheckBox>(d, "chresultw")->SetValue(true);
  control<wxCheckBox>(d, "repErr")->SetValue(false);
  control<wxCheckBox>(d, "mchwarn")->SetValue(true);
  control<wxRadioBox>(d, "inpSignal")->SetSelection(2);
  control<wxRadioBox>(d, "print")->SetSelection(1);
  control<wxTextCtrl>(d, "repMessFile")->ChangeValue("mylog.txt");
  control<wxTextCtrl>(d, "repErrFile")->ChangeValue("e");  // too short to be read back: kept as it was
  control<wxChoice>(d, "choicest1")->SetSelection(5);
  control<wxChoice>(d, "choicepo1")->SetSelection(3);
  control<wxChoice>(d, "choicest2")->SetSelection(3);
  control<wxChoice>(d, "chDecip")->SetSelection(0);  // Comma
  control<wxChoice>(d, "chSepip")->SetSelection(2);
  control<wxChoice>(d, "chClipaus")->SetSelection(3);
  control<wxChoice>(d, "mdebug")->SetSelection(2);
  control<wxTextCtrl>(d, "macropath")->ChangeValue("first\n\nthird\nabc");  // the last rest is too short
  scroll(control<wxScrollBar>(d, "scrollbarc1"), 40);
  EXPECT_EQ(control<wxTextCtrl>(d, "textctrlc1")->GetValue(), "40");
  scroll(control<wxScrollBar>(d, "scrollbarw1"), 4);
  EXPECT_EQ(control<wxTextCtrl>(d, "textctrlw1")->GetValue(), "5");
  scroll(control<wxScrollBar>(d, "scrollbar4"), 100);
  scroll(control<wxScrollBar>(d, "scrollbar2"), 9);
  EXPECT_EQ(control<wxTextCtrl>(d, "textctrl3")->GetValue(), "10");
  // Entry 5 of the colour map becomes pure red; entry 0 of contour map 1 gets green 17.
  d->Tabs()->SetSelection(5);
  d->ColourMap()->ClickAt(8 + 21 * 5 + 3, 8 + 3);
  ASSERT_EQ(d->ColourMap()->Current(), 5);
  for (int c = 0; c < 3; ++c) scroll(control<wxScrollBar>(d, (std::string("scrollbarcm") + char('1' + c)).c_str()), c ? 0 : 255);
  d->Tabs()->SetSelection(6);
  d->ContourMaps()->Select(63);
  scroll(control<wxScrollBar>(d, "scrollbarcc2"), 17);
  press(d, 5100);
  EXPECT_EQ(d->GetReturnCode(), 5100);
  d->Destroy();

  SaveConfiguration();
  const IniBlock b = parse_ini(read_file(Ini()));
  // Flags: SaveErrorFile, SaveMessageFile, RestoreMacros, RestoreSignals, PreselectMacros, MacroShowCalls,
  // CaptureMinMax, ConfirmDelete, LoadUserMenu, OpenResultWindow, ErrorDialog, ShowFunctionCalls,
  // DecimalPoint, MacroWarnings, ShowTips.
  EXPECT_EQ(b.flags, "011111111101011");
  EXPECT_EQ(b.axis, (std::vector<int>{10, 100}));
  EXPECT_EQ(b.dialogs, (std::vector<int>{2, 2, 2}));  // input dialog, debug level, separator
  EXPECT_EQ(b.print, (std::vector<int>{1, 3}));       // fit, clipboard
  EXPECT_EQ(b.messageFile, "mylog.txt");
  EXPECT_EQ(b.errorFile, "HVerr.txt");
  // The first entry of the include list is never saved.
  EXPECT_EQ(b.paths, (std::vector<std::string>{"", "third"}));
  EXPECT_EQ(b.channel, (std::vector<int>{5, 5, 40, 3}));
  EXPECT_EQ(b.plot[0], 3);
  EXPECT_EQ(b.colours[5], (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(b.contours[32][1], 17);  // map 1, entry 0, green
  EXPECT_EQ(prefs.IncludePaths, (std::vector<std::string>{"first", "", "third"}));
}

TEST_F(ConfigDialogTest, CancelLeavesThePreferencesAndTheFileUnchanged) {
  SaveConfiguration();
  const std::string before = read_file(Ini());
  const CTovSettings kept = frame->Core().Prefs();
  auto* d = new CTovConfigDialog(frame, frame->Core().Prefs());
  control<wxCheckBox>(d, "chmenu")->SetValue(false);
  control<wxChoice>(d, "chDecip")->SetSelection(0);
  d->Tabs()->SetSelection(5);
  scroll(control<wxScrollBar>(d, "scrollbarcm1"), 77);
  press(d, 5101);
  EXPECT_EQ(d->GetReturnCode(), 5101);
  d->Destroy();
  EXPECT_TRUE(frame->Core().Prefs() == kept);
  SaveConfiguration();
  EXPECT_EQ(read_file(Ini()), before);
}

TEST_F(ConfigDialogTest, ColourEditsShowAtOnceAndOnlyOnTheirOwnPage) {
  auto* d = new CTovConfigDialog(frame, frame->Core().Prefs());
  CTovColourMapEditor* map = d->ColourMap();
  EXPECT_EQ(map->Current(), 0);
  EXPECT_EQ(d->ContourMaps()->Current(), 0);
  // Another tab is shown: a click on the strip does nothing.
  d->Tabs()->SetSelection(0);
  map->ClickAt(8 + 21 * 5 + 3, 8 + 3);
  EXPECT_EQ(map->Current(), 0);
  d->Tabs()->SetSelection(5);
  map->ClickAt(8 + 21 * 6 + 3, 8 + 21 * 8 + 3);  // entry 126: shown, not pickable
  EXPECT_EQ(map->Current(), 0);
  map->ClickAt(8 + 21 * 5 + 3, 8 + 3);
  ASSERT_EQ(map->Current(), 5);
  scroll(map->Bar(0), 255);
  scroll(map->Bar(1), 0);
  scroll(map->Bar(2), 0);
  EXPECT_EQ(control<wxTextCtrl>(d, "textctrlcm1")->GetValue(), "255");
  auto pixel = [](const wxBitmap& b, int x, int y) {
    const wxImage img = b.ConvertToImage();
    return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
  };
  EXPECT_EQ(pixel(map->Sample(), 25, 25), wxColour(255, 0, 0));  // the sample at once
  map->ClickAt(8 + 3, 8 + 3);                                     // another entry
  EXPECT_EQ(pixel(map->Strip(), 8 + 21 * 5 + 7, 8 + 7), wxColour(255, 0, 0));  // the cell afterwards
  // The Draw page's channel sample shows colour-map entry 5 when its bar stands there.
  scroll(control<wxScrollBar>(d, "scrollbarc1"), 5);
  EXPECT_EQ(pixel(control<wxStaticBitmap>(d, "scrollbarc1Sample")->GetBitmap(), 12, 9), wxColour(255, 0, 0));
  EXPECT_EQ(pixel(control<wxStaticBitmap>(d, "scrollbarc1Sample")->GetBitmap(), 1, 1), wxColour(0, 0, 0));
  d->Destroy();
}

TEST(IncludePaths, LinesBecomeEntries) {
  const struct {
    const char* text;
    std::vector<std::string> paths;
  } cases[] = {{"a/b\n\nc/d\n", {"a/b", "", "c/d"}},
               {"one\nabc", {"one"}},
               {"one\nabcd", {"one", "abcd"}},
               {"dos\r\nline\r\n", {"dos", "line"}},
               {"", {}},
               {"\n", {""}}};
  for (const auto& c : cases) EXPECT_EQ(include_paths_of(c.text), c.paths) << c.text;
}

}  // namespace

namespace {

TEST_F(ConfigDialogTest, TheInteractiveFrameShowsTheGenericFunctionsDialogsWhileItLives) {
  EXPECT_NE(GenericDialogs(), nullptr);
  // Off the main thread no dialog is offered.
  CTovGenericDialogs* offMain = reinterpret_cast<CTovGenericDialogs*>(1);
  std::thread([&] { offMain = GenericDialogs(); }).join();
  EXPECT_EQ(offMain, nullptr);
  frame->Close(true);
  wxTheApp->ProcessIdle();
  frame = nullptr;
  EXPECT_EQ(GenericDialogs(), nullptr);
}

}  // namespace
