// The menu editor's two trees under a virtual X server: filled from the
// model, copy and paste, drop of a dragged function, the Delete key,
// separators and submenus, and Install.
#include <wx/app.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/menu_tree_ctrl.h"
#include "catalog/func_menu.h"
#include "../catalog/menu_test_fixture.h"

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libgobject\nleak:libgtk\nleak:libgdk\n"
         "leak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libatk\n";
}

namespace {

bool g_gui = false;

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    static int argc = 1;
    static char name[] = "menu_editor_trees_test";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    g_gui = wxEntryStart(argc, argv);
  }
  void TearDown() override {
    if (g_gui) wxEntryCleanup();
  }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// The children's texts of an item, joined by '|'.
std::string Texts(const CTovMenuTree& t, CTovMenuTree::Id item) {
  std::string s;
  for (CTovMenuTree::Id c : t.GetChildren(item)) s += (s.empty() ? "" : "|") + t.GetText(c);
  return s;
}

CTovMenuTree::Id Child(const CTovMenuTree& t, CTovMenuTree::Id item, size_t i) { return t.GetChildren(item).at(i); }

class MenuEditorTreesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_gui) GTEST_SKIP() << "no display";
    for (int32_t id : DefaultMenuFunctionIds()) RegisterStandIn(catalog, id);
    services.store = &catalog;
    services.exported["Difference"] = 0x40001;
    catalog.SetMenuServices(&services);
    // The user's menu: one menu with two functions.
    catalog.AddMenu("&Mine", -101, true);
    catalog.AddMenuItem(1000);
    catalog.AddMenuItem(1001);
    frame = new wxFrame(nullptr, wxID_ANY, "Edit menu", wxDefaultPosition, wxSize(700, 500));
    editor = new CTovSplittTree(frame, wxID_ANY, &catalog);
    frame->Show();
    wxYield();
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    if (g_gui) wxTheApp->ProcessIdle();
  }
  CTovMenuTree& Menu() { return editor->MenuTree()->Tree(); }
  CTovMenuTree& Functions() { return editor->FunctionTree()->Tree(); }

  CTovFuncMenu catalog;
  FakeMenuServices services;
  wxFrame* frame = nullptr;
  CTovSplittTree* editor = nullptr;
};

TEST_F(MenuEditorTreesTest, TreesShowTheModelAndTheDefaultFunctions) {
  EXPECT_EQ(Menu().GetText(Menu().Root), "Menu");
  EXPECT_EQ(Texts(Menu(), Menu().Root), "&Mine");
  EXPECT_EQ(Texts(Menu(), Child(Menu(), Menu().Root, 0)), "L1000|L1001");
  EXPECT_EQ(Functions().GetText(Functions().Root), "Functions");
  EXPECT_EQ(Texts(Functions(), Functions().Root),
            "&Basics|&Mathematics|&Statistics|Spe&ctral|Fil&ter|&Wavelet|&Nonlinear|Macro export function");
  CTovMenuTree::Id macros = Child(Functions(), Functions().Root, 7);
  EXPECT_EQ(Texts(Functions(), macros), "Difference");
  EXPECT_EQ(Functions().GetPicture(Child(Functions(), macros, 0)), 2);
  EXPECT_EQ(editor->GetSashPosition(), 200);
}

TEST_F(MenuEditorTreesTest, CopyPasteDeleteSeparatorSubmenuAndInstall) {
  CTovMenuTree::Id mine = Child(Menu(), Menu().Root, 0);
  CTovMenuTree::Id first = Child(Menu(), mine, 0);
  // Copy "&Wavelet" from the function tree; paste it after "L1000".
  editor->FunctionTree()->SelectId(Child(Functions(), Functions().Root, 5));
  EXPECT_EQ(ActiveMenuTree(), 1);
  editor->Copy();
  editor->MenuTree()->SelectId(first);
  EXPECT_EQ(ActiveMenuTree(), 2);
  ASSERT_TRUE(editor->Paste());
  EXPECT_EQ(Texts(Menu(), mine), "L1000|&Wavelet|L1001");
  CTovMenuTree::Id wavelet = Child(Menu(), mine, 1);
  EXPECT_EQ(Texts(Menu(), Child(Menu(), wavelet, 0)), "L5006|L5007|L5008");  // its submenu came along

  // A separator and a submenu after "L1001".
  editor->MenuTree()->SelectId(Child(Menu(), mine, 2));
  ASSERT_TRUE(editor->AddSeparator());
  ASSERT_TRUE(editor->CreateSubmenu("&New"));
  EXPECT_EQ(Texts(Menu(), mine), "L1000|&Wavelet|L1001|&New|------------------------");
  EXPECT_EQ(Texts(Menu(), Child(Menu(), mine, 3)), "------------------------");

  // The Delete key takes the selected item with its children. The key event
  // goes to the tree directly: through the X server it would depend on which
  // window of a parallel test holds the keyboard focus.
  editor->MenuTree()->SelectId(wavelet);
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_DELETE;
  wxTreeEvent press(wxEVT_TREE_KEY_DOWN, editor->MenuTree());
  press.SetKeyEvent(key);
  editor->MenuTree()->GetEventHandler()->ProcessEvent(press);
  EXPECT_EQ(Texts(Menu(), mine), "L1000|L1001|&New|------------------------");
  // ...but never the root.
  editor->MenuTree()->SelectId(Menu().Root);
  editor->MenuTree()->DeleteSelected();
  EXPECT_EQ(Menu().GetText(Menu().Root), "Menu");

  // Install: "&Mine" with its entries, "&New" a submenu with a separator.
  for (int i = 0; i < 4; ++i) {
    editor->MenuTree()->SelectId(Child(Menu(), mine, 0));
    editor->AddSeparator();
  }
  ASSERT_TRUE(editor->Install());
  ASSERT_EQ(catalog.TopLevelIds(), (std::vector<int16_t>{-101}));
  const CTovMenuNode* m = catalog.FindMenu(-101);
  ASSERT_EQ(m->Items.size(), 8u);
  EXPECT_EQ(m->Items[0].ItemId, 1000);
  EXPECT_EQ(m->Items[5].ItemId, 1001);
  EXPECT_EQ(m->Items[6].ItemId, -102);
  EXPECT_EQ(catalog.FindMenu(-102)->Label, "&New");
}

TEST_F(MenuEditorTreesTest, PasteOntoTheRootOrWithoutSelectionChangesNothing) {
  editor->FunctionTree()->SelectId(Child(Functions(), Functions().Root, 0));
  editor->Copy();
  const size_t count = Menu().GetCount();
  editor->MenuTree()->SelectId(Menu().Root);
  EXPECT_FALSE(editor->Paste());
  editor->MenuTree()->UnselectAll();
  EXPECT_FALSE(editor->Paste());
  EXPECT_EQ(Menu().GetCount(), count);
}

TEST_F(MenuEditorTreesTest, DroppedFunctionGoesNextToTheItemUnderThePointer) {
  CTovMenuTree::Id mine = Child(Menu(), Menu().Root, 0);
  editor->MenuTree()->Expand(wxTreeItemId(mine));
  wxYield();
  CTovMenuTree::Id target = Child(Menu(), mine, 1);  // "L1001"
  wxRect rect;
  ASSERT_TRUE(editor->MenuTree()->GetBoundingRect(wxTreeItemId(target), rect, true));
  CTovMenuTree::Id basics = Child(Functions(), Functions().Root, 0);
  CTovMenuTree::Id clip = Child(Functions(), basics, 1);  // "L1008"
  const wxString id = wxString::Format("ID:%ld", static_cast<long>(reinterpret_cast<intptr_t>(clip)));
  DnDTextItem drop(editor);
  EXPECT_TRUE(drop.OnDropText(rect.x + 2, rect.y + rect.height / 2, id));
  EXPECT_EQ(Texts(Menu(), mine), "L1000|L1001|L1008");

  // Texts that name no item of the function tree are ignored.
  for (const char* text : {"ID", "XY:12", "ID:0", "ID:12345", "ID:x"})
    EXPECT_TRUE(drop.OnDropText(rect.x + 2, rect.y + rect.height / 2, text)) << text;
  EXPECT_EQ(Texts(Menu(), mine), "L1000|L1001|L1008");
}

TEST_F(MenuEditorTreesTest, ClearAndStandardMenu) {
  editor->ClearMenu();
  EXPECT_EQ(Menu().GetCount(), 1u);
  EXPECT_EQ(Menu().GetText(Menu().Root), "Menu");
  editor->CreateStandardMenu();
  EXPECT_EQ(Menu().GetText(Menu().Root), "Functions");
  EXPECT_EQ(Texts(Menu(), Menu().Root), "&Basics|&Mathematics|&Statistics|Spe&ctral|Fil&ter|&Wavelet|&Nonlinear");
  EXPECT_EQ(Menu().GetCount(), 1u + 7 + 24 + 33 + 198 + 5);  // with the five macro entries
  ASSERT_TRUE(editor->Install());
  EXPECT_EQ(catalog.TopLevelIds().size(), 7u);
}

}  // namespace
