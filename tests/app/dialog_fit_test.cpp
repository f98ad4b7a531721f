// Dialogs the frame opens, under a virtual X server: each is centred on the
// frame, shows all of its content (every entry of a choice list, every row
// of a parameter dialog down to its last note), and the canvas asks with the
// program's own dialogs. Screenshots go to build/screenshots/.
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/split_area.h"
#include "app/tool_bar.h"
#include "catalog/func_catalog.h"
#include "catalog/func_record.h"
#include "dialogs/about_dialog.h"
#include "dialogs/ascii_import_dialog.h"
#include "dialogs/choice_list.h"
#include "dialogs/edit_text_dialog.h"
#include "dialogs/multiple_dialog.h"
#include "dialogs/param_input.h"
#include "frame_fixture.h"

namespace {

class DialogFitTest : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    if (!frame_) return;
    frame_->SetSize(100, 60, 1000, 760);
    gui_test::settle(5);
  }
  // The dialog's centre lies on the frame's centre (read before the dialog is
  // shown, while both are where the program put them).
  void ExpectCentredOnFrame(wxDialog& d) {
    const wxRect parent = frame_->GetScreenRect();
    const wxRect rect = d.GetScreenRect();
    EXPECT_LE(std::abs(rect.x + rect.width / 2 - (parent.x + parent.width / 2)), 2) << rect.x << " in " << parent.x;
    EXPECT_LE(std::abs(rect.y + rect.height / 2 - (parent.y + parent.height / 2)), 2) << rect.y << " in " << parent.y;
  }
};

// Runs command with a dialog hook that checks a single-choice dialog.
void ExpectChoiceListShowsEveryEntry(DialogFitTest* test, const std::function<void()>& command,
                                     const std::string& picture, int expected_entries,
                                     const std::function<void(wxDialog&)>& centred) {
  bool seen = false;
  modal_hooks().dialog = [&](wxDialog& d) {
    seen = true;
    centred(d);
    wxListBox* list = choice_list_of(d);
    if (!list) {
      ADD_FAILURE() << "no list";
      return wxID_CANCEL;
    }
    EXPECT_EQ(static_cast<int>(list->GetCount()), expected_entries);
    gui_test::screenshot(&d, picture);
    // Every entry is in view without scrolling.
    EXPECT_GE(list->GetCountPerPage(), static_cast<int>(list->GetCount()));
    const wxRect client(d.GetClientSize());
    EXPECT_TRUE(client.Contains(list->GetRect()));
    return wxID_CANCEL;
  };
  command();
  EXPECT_TRUE(seen);
  modal_hooks().dialog = nullptr;
  (void)test;
}

TEST_F(DialogFitTest, ChoiceListsShowEveryEntryCentredOnTheFrame) {
  auto centred = [this](wxDialog& d) { ExpectCentredOnFrame(d); };
  const int new_files = static_cast<int>(CTovFrame::NewFileChoices().size());
  ExpectChoiceListShowsEveryEntry(this, [this] { frame_->OnNewFile(); }, "new_file_dialog", new_files, centred);
  ExpectChoiceListShowsEveryEntry(this, [this] { frame_->AskWindowKind(); }, "window_as_dialog", 5, centred);
  // The canvas's clipboard question is the same list.
  CTovPaneWindow* pane = frame_->DrawingArea()->FirstPane();
  ExpectChoiceListShowsEveryEntry(this, [pane] { EXPECT_EQ(pane->AskClipboardForm(), 1); }, "clipboard_dialog", 3,
                                  centred);
}

TEST_F(DialogFitTest, ArmaModelDialogShowsItsLastRangeLine) {
  CTovFuncRecord* rec = frame_->Core().Catalog()->FindRecord(3301);
  ASSERT_NE(rec, nullptr);
  ASSERT_GE(rec->ParamCount, 2);
  bool seen = false;
  modal_hooks().dialog = [&](wxDialog& d) {
    seen = true;
    ExpectCentredOnFrame(d);
    gui_test::screenshot(&d, "arma_model_dialog");
    auto* panel = dynamic_cast<wxScrolledWindow*>(d.FindWindow("panel"));
    if (!panel) {
      ADD_FAILURE() << "no panel";
      return 5101;
    }
    // The panel shows its rows without scrolling, each whole, down to the
    // last row's range note.
    const wxRect view(panel->GetClientSize());
    int last_bottom = 0;
    for (int k = 0; k < rec->ParamCount; ++k)
      for (const char* stem : {"label", "param", "note"}) {
        wxWindow* w = wxWindow::FindWindowByName(wxString::Format("%s%d", stem, k), panel);
        if (!w) continue;
        const wxRect r = w->GetRect();
        EXPECT_TRUE(view.Contains(r)) << stem << k << " " << r.y << "+" << r.height << " in " << view.height;
        EXPECT_GE(r.height, w->GetBestSize().y) << stem << k;
        last_bottom = std::max(last_bottom, r.GetBottom());
      }
    wxWindow* note = wxWindow::FindWindowByName(wxString::Format("note%d", rec->ParamCount - 1), panel);
    EXPECT_NE(note, nullptr);
    EXPECT_TRUE(note && note->GetLabel().StartsWith("Range: "));
    const wxRect client(d.GetClientSize());
    for (const char* button : {"ok", "cancel"}) EXPECT_TRUE(client.Contains(d.FindWindow(button)->GetRect()));
    EXPECT_LT(last_bottom, view.height);
    return 5101;
  };
  std::array<wxString, 15> texts;
  EXPECT_EQ(edit_function_parameters(frame_, rec, nullptr, &texts), 5101);
  EXPECT_TRUE(seen);
}

TEST_F(DialogFitTest, CanvasTextItemsAreEditedInTheEditTextDialog) {
  CTovPaneWindow* pane = frame_->DrawingArea()->FirstPane();
  struct Case {
    int answer;
    const char* typed;
    bool changed;
    const char* after;
  };
  for (const Case& c : {Case{5100, "new title\nsecond line", true, "new title\nsecond line"},
                        Case{5101, "thrown away", false, "old"}}) {
    CTovEditTextDialog* shown = nullptr;
    modal_hooks().dialog = [&](wxDialog& d) {
      shown = dynamic_cast<CTovEditTextDialog*>(&d);
      if (!shown) return 5101;
      auto* field = dynamic_cast<wxTextCtrl*>(d.FindWindow("text"));
      EXPECT_NE(field, nullptr);
      if (!field) return 5101;
      EXPECT_EQ(field->GetValue(), "old");
      // Centred on the canvas that asks.
      const wxRect parent = pane->GetScreenRect(), rect = d.GetScreenRect();
      EXPECT_LE(std::abs(rect.x + rect.width / 2 - (parent.x + parent.width / 2)), 2);
      EXPECT_LE(std::abs(rect.y + rect.height / 2 - (parent.y + parent.height / 2)), 2);
      field->SetValue(c.typed);
      return c.answer;
    };
    std::string text = "old";
    EXPECT_EQ(pane->EditText(text, 20, 20), c.changed);
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(text, c.after);
  }
  modal_hooks().dialog = nullptr;
}

}  // namespace

namespace {

using FrameAtStartTest = FrameFixture;

TEST_F(FrameAtStartTest, OpensWideEnoughForEveryTool) {
  gui_test::settle(5);
  CTovToolBar* tools = frame_->Tools();
  const int natural = tools->GetBestSize().x;
  EXPECT_GE(frame_->GetClientSize().x, natural);
  EXPECT_GE(tools->GetSize().x, natural);
  EXPECT_LE(frame_->GetSize().x, wxGetClientDisplayRect().width);
  // The last tools (Start macro, Delete macro, Help) are part of that width.
  EXPECT_EQ(tools->GetToolPos(CTovToolBar::kHelp), static_cast<int>(tools->GetToolsCount()) - 1);
  EXPECT_TRUE(gui_test::screenshot(frame_, "main_frame_default"));
}

}  // namespace

namespace {

// The frame's other dialogs: centred on the frame, every control inside.
TEST_F(DialogFitTest, DialogsAreCentredOnTheFrameAndHoldTheirControls) {
  std::vector<std::unique_ptr<wxDialog>> dialogs;
  dialogs.emplace_back(new CTovAboutDialog(frame_));
  dialogs.emplace_back(new CTovAsciiImportDialog(frame_));
  dialogs.emplace_back(new CTovMultipleDialog(frame_, "Save signals", {"one", "two", "three"}, true));
  dialogs.emplace_back(new CTovEditTextDialog(frame_, "text", wxPoint(0, 0)));
  for (auto& d : dialogs) {
    SCOPED_TRACE(d->GetTitle().utf8_string());
    ExpectCentredOnFrame(*d);
    const wxRect client(d->GetClientSize());
    for (wxWindow* child : d->GetChildren()) {
      if (!child->IsShown()) continue;
      EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetName().utf8_string();
      EXPECT_GE(child->GetSize().y, child->GetBestSize().y) << child->GetName().utf8_string();
    }
  }
}

}  // namespace
