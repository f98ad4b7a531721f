// The menu editor window under a virtual X server: opened by Options > Edit
// menu with its tool bar and the two trees; its commands edit the menu
// tree, and Install changes the frame's menus between View and Macro.
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_frame.h"
#include "frame_fixture.h"
#include "app/tree_child.h"
#include "dialogs/modal_hooks.h"
#include "gui_test_env.h"

namespace {

namespace fs = std::filesystem;

// The menu labels between View and Macro.
std::vector<std::string> FunctionMenuLabels(wxFrame* frame) {
  std::vector<std::string> labels;
  wxMenuBar* bar = frame->GetMenuBar();
  const int view = bar->FindMenu("View"), macro = bar->FindMenu("Macro");
  for (int i = view + 1; i < macro; ++i) labels.push_back(bar->GetMenuLabelText(static_cast<size_t>(i)).utf8_string());
  return labels;
}

CTovTreeChild* OpenEditor(CTovFrame* frame) {
  wxCommandEvent open(wxEVT_MENU, CTovFrame::kEditMenu);
  frame->GetEventHandler()->ProcessEvent(open);
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* editor = dynamic_cast<CTovTreeChild*>(w); editor && !editor->IsBeingDeleted()) return editor;
  return nullptr;
}

using MenuEditorWindowTest = FrameFixture;

}  // namespace

TEST_F(MenuEditorWindowTest, OpensWithItsToolsAndTrees) {
  CTovTreeChild* editor = OpenEditor(frame_);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetTitle(), "Edit Menu");
  EXPECT_EQ(editor->Kind(), 5);
  wxToolBar* tools = editor->GetToolBar();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->GetName(), "toolbar");
  const std::vector<std::pair<int, const char*>> tips = {
      {176, "Clear menu"}, {183, "Create std menu"}, {174, "Load menu"},     {175, "Save menu"},
      {180, "Delete item"}, {181, "Copy"},           {182, "Paste"},         {177, "Create submenu"},
      {178, "Add separator"}, {179, "Install the new menu"}};
  for (const auto& [id, tip] : tips) EXPECT_EQ(tools->GetToolShortHelp(id), tip) << id;
  EXPECT_EQ(editor->FindWindow(3004), editor->Splitter());
  EXPECT_EQ(editor->Splitter()->GetSashPosition(), 200);
  EXPECT_TRUE(gui_test::screenshot(editor, "menu_editor"));
  // Every use opens one more editor.
  CTovTreeChild* second = OpenEditor(frame_);
  int editors = 0;
  for (wxWindow* w : wxTopLevelWindows) editors += dynamic_cast<CTovTreeChild*>(w) != nullptr;
  EXPECT_EQ(editors, 2);
  second->Close(true);
  editor->Close(true);
}

TEST_F(MenuEditorWindowTest, InstallPutsTheEditedTreeBetweenViewAndMacro) {
  const std::vector<std::string> before = FunctionMenuLabels(frame_);
  ASSERT_GE(before.size(), 2u);
  CTovTreeChild* editor = OpenEditor(frame_);
  ASSERT_NE(editor, nullptr);
  CTovTreeCtrlMenu* menu = editor->Splitter()->MenuTree();
  CTovMenuTree& tree = menu->Tree();

  // The first default menu goes; a new submenu "Mine" joins the root's menus
  // (the tree control appends it after them).
  editor->RunCommand(CTovTreeChild::kCreateStdMenu);
  menu->SelectId(tree.GetChildren(tree.Root).at(0));
  ActiveMenuTree() = 2;
  editor->RunCommand(CTovTreeChild::kDeleteItem);
  menu->SelectId(tree.Root);
  ActiveMenuTree() = 2;
  wxString asked;
  modal_hooks().text = [&](const wxString& message, const wxString& caption, wxString* answer) {
    asked = message + "|" + caption;
    *answer = "Mine";
    return true;
  };
  editor->RunCommand(CTovTreeChild::kCreateSubmenu);
  EXPECT_EQ(asked, "New menu label|Add new menu");
  EXPECT_EQ(FunctionMenuLabels(frame_), before);  // nothing installed yet

  editor->RunCommand(CTovTreeChild::kInstallMenu);
  std::vector<std::string> expected(before.begin() + 1, before.end());
  expected.push_back("Mine");
  EXPECT_EQ(FunctionMenuLabels(frame_), expected);

  // The submenu is only asked for while the menu tree had the focus last.
  ActiveMenuTree() = 1;
  asked.clear();
  editor->RunCommand(CTovTreeChild::kCreateSubmenu);
  EXPECT_TRUE(asked.empty());
  editor->Close(true);
}

TEST_F(MenuEditorWindowTest, SaveAndLoadGoThroughTheMenuStructureFile) {
  CTovTreeChild* editor = OpenEditor(frame_);
  ASSERT_NE(editor, nullptr);
  CTovMenuTree& tree = editor->Splitter()->MenuTree()->Tree();
  const size_t count = tree.GetCount();
  const std::string stem = (home_ / "menus").string();
  modal_hooks().file = [&](const wxString&, long, wxString* path) {
    *path = wxString::FromUTF8(stem);
    return true;
  };
  editor->RunCommand(CTovTreeChild::kSaveMenu);
  EXPECT_TRUE(fs::exists(stem + ".hvt"));
  editor->RunCommand(CTovTreeChild::kClearMenu);
  EXPECT_EQ(tree.GetCount(), 1u);
  modal_hooks().file = [&](const wxString&, long, wxString* path) {
    *path = wxString::FromUTF8(stem + ".hvt");
    return true;
  };
  editor->RunCommand(CTovTreeChild::kLoadMenu);
  EXPECT_EQ(tree.GetCount(), count);
  // Cancel in the file selector saves nothing.
  modal_hooks().file = [](const wxString&, long, wxString*) { return false; };
  fs::remove(stem + ".hvt");
  editor->RunCommand(CTovTreeChild::kSaveMenu);
  EXPECT_FALSE(fs::exists(stem + ".hvt"));
  editor->Close(true);
}
