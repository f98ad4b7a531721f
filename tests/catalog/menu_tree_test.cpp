// Menu trees without the toolkit: filling from the model, the menu-structure
// file, copying items into the menu tree and rebuilding the model.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalog/func_menu.h"
#include "catalog/menu_tree.h"
#include "menu_test_fixture.h"
#include "recording_bridge.h"

namespace {

namespace fs = std::filesystem;

// "text|data" lines, children indented by two blanks.
std::string Dump(const CTovMenuTree& tree, CTovMenuTree::Id item, int depth = 0) {
  // Parents come before their children, in tree order, so two equal dumps mean the same shape,
  // texts, data and order. The third argument of AppendItem and the expanded state are not part of
  // it, so comparing dumps says nothing about those.
  std::string s = std::string(2 * static_cast<size_t>(depth), ' ') + tree.GetText(item) + "|" + tree.GetData(item) + "\n";
  for (CTovMenuTree::Id c : tree.GetChildren(item)) s += Dump(tree, c, depth + 1);
  return s;
}

// Binary mode keeps carriage returns and bytes above 127 as they are on disk, so expectations can
// name exact bytes. A file that does not open gives an empty string instead of an error.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Gives each test its own store, fake macro services and scratch directory. The store knows the
// default functions by name and label but holds no menus until a test installs some, and no macro
// exists until a test fills the services' maps.
class MenuTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t id : DefaultMenuFunctionIds()) RegisterStandIn(menu, id);
    services.store = &menu;
    menu.SetMenuServices(&services);
    dir = fs::temp_directory_path() / ("menu_tree_" + std::to_string(::getpid()) + "_" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary that closes at the end of the statement, so the text is written out
  // before the next line of a test loads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }

  CTovFuncMenu menu;
  FakeMenuServices services;
  RecordingBridge bridge;
  fs::path dir;
};

TEST_F(MenuTreeTest, DefaultStructureSurvivesSaveAndLoad) {
  // The five macros of the default menus are loaded.
  const char* macros[][2] = {{"Difference", "Difference.hvm"}, {"Quotient", "Quotient.hvm"},
                             {"Coherence", "Coherence.hvm"}, {"Momentary_bandpower", "MomentaryBandpower.hvm"},
                             {"TransReconstruct", "TransReconstruct.hvm"}};
  // The IDs run from 0x40001 to 0x40005. Both maps are needed: exported turns a name into an ID,
  // files gives the file that a saved Macro line has in brackets.
  for (int32_t i = 0; i < 5; ++i) {
    services.exported[macros[i][0]] = 0x40001 + i;
    services.files[0x40001 + i] = macros[i][1];
  }
  menu.SetDefaultMenus();
  CTovPlainMenuTree saved;
  menu.FillMenuTree(saved, 0);
  EXPECT_EQ(saved.GetCount(), 1u + 7 + 24 + 33 + 198 + 5);  // root, menus, submenus, separators, functions, macros
  ASSERT_TRUE(SaveMenuStructure(saved, menu, (dir / "m.hvt").string()));
  const std::string file = ReadAll(dir / "m.hvt");
  EXPECT_EQ(file.rfind("Halvarind\n[Menu-list 1.1]\n{Begin}\n&Basics,Menu\n{Begin}\nF1000,Func\n", 0), 0u);
  EXPECT_NE(file.find("\n------------------------,Sep\n"), std::string::npos);
  EXPECT_NE(file.find("\nDifference,Macro (Difference.hvm)\n"), std::string::npos);

  CTovPlainMenuTree loaded;
  ASSERT_TRUE(LoadMenuStructure(loaded, menu, (dir / "m.hvt").string()));
  EXPECT_EQ(Dump(loaded, loaded.Root), Dump(saved, saved.Root));  // menu labels again, not names
  EXPECT_EQ(bridge.errors(), "");
}

TEST_F(MenuTreeTest, EmptyTreeAndEmptyMenusKeepTheFileStructure) {
  CTovPlainMenuTree empty;
  menu.FillMenuTree(empty, -1);
  ASSERT_TRUE(SaveMenuStructure(empty, menu, (dir / "e.hvt").string()));
  EXPECT_EQ(ReadAll(dir / "e.hvt"), "Halvarind\n[Menu-list 1.1]\n{Begin}\n{End}\n");

  CTovPlainMenuTree tree;
  auto* root = menu.FillMenuTree(tree, -1);
  auto* a = tree.AppendItem(root, "&A", 0, "Menu");
  tree.AppendItem(a, "&Empty", 0, "SubMenu");
  tree.AppendItem(a, "L1000", 1, "1000");
  tree.AppendItem(root, "&B", 0, "Menu");
  ASSERT_TRUE(SaveMenuStructure(tree, menu, (dir / "t.hvt").string()));
  CTovPlainMenuTree back;
  ASSERT_TRUE(LoadMenuStructure(back, menu, (dir / "t.hvt").string()));
  // L1000 follows the empty submenu and &B follows the filled menu, and both must come back at
  // their own level. If reading did not leave the empty submenu again, L1000 would land inside it.
  EXPECT_EQ(Dump(back, back.Root), "Menu|Root\n  &A|Menu\n    &Empty|SubMenu\n    L1000|1000\n  &B|Menu\n");
}

// Menu labels are Latin-1 on disk; a file another tool wrote in UTF-8 reads too.
TEST_F(MenuTreeTest, MenuLabelsAreLatin1OnDisk) {
  CTovPlainMenuTree tree;
  auto* root = menu.FillMenuTree(tree, -1);
  // The micro sign is U+00B5 and the accented E is U+00C9, both below 256, so each becomes one
  // byte of the same value. The euro sign U+20AC has no place in Latin-1 and is written as a
  // question mark, so it does not come back after loading.
  auto* a = tree.AppendItem(root, "&Mesures \u00b5V", 0, "Menu");
  tree.AppendItem(a, "\u00c9tapes \u20ac", 0, "SubMenu");
  ASSERT_TRUE(SaveMenuStructure(tree, menu, (dir / "l.hvt").string()));
  EXPECT_NE(ReadAll(dir / "l.hvt").find("&Mesures \xb5V,Menu\n{Begin}\n\xc9tapes ?,SubMenu\n"), std::string::npos);
  CTovPlainMenuTree back;
  ASSERT_TRUE(LoadMenuStructure(back, menu, (dir / "l.hvt").string()));
  EXPECT_EQ(Dump(back, back.Root), "Menu|Root\n  &Mesures \u00b5V|Menu\n    \u00c9tapes ?|SubMenu\n");
  // With a UTF-8 execution character set the micro sign is the two bytes C2 B5 here. Taken as
  // Latin-1 they would load as two characters; the expected dump has just one, so the loader has
  // to recognise the encoding.
  std::ofstream(dir / "u.hvt", std::ios::binary) << "Halvarind\n[Menu-list 1.1]\n{Begin}\n&M\u00b5,Menu\n{Begin}\n{End}\n{End}\n";
  CTovPlainMenuTree utf8;
  ASSERT_TRUE(LoadMenuStructure(utf8, menu, (dir / "u.hvt").string()));
  EXPECT_EQ(Dump(utf8, utf8.Root), "Menu|Root\n  &M\u00b5|Menu\n");
}

TEST_F(MenuTreeTest, DamagedFilesAreRefusedOrReadAsFarAsTheyGo) {
  CTovPlainMenuTree tree;
  auto* root = menu.FillMenuTree(tree, -1);
  tree.AppendItem(root, "&Keep", 0, "Menu");
  // Taken before the two failed loads, to prove that a refused file leaves the caller's tree as it
  // was. The load after them succeeds and replaces this content, &Keep included.
  const std::string before = Dump(tree, tree.Root);

  Write("v.hvt", "Halvarind\n[Menu-list 1.0]\n{Begin}\n{End}\n");
  EXPECT_FALSE(LoadMenuStructure(tree, menu, (dir / "v.hvt").string()));
  EXPECT_FALSE(LoadMenuStructure(tree, menu, (dir / "missing.hvt").string()));
  EXPECT_EQ(Dump(tree, tree.Root), before);
  EXPECT_NE(bridge.errors().find("line 2"), std::string::npos);
  EXPECT_NE(bridge.errors().find("Can't open the menu file"), std::string::npos);

  Write("u.hvt",
        "Halvarind\r\n[Menu-list 1.1]\r\n{Begin}\r\n&A,Menu\r\n{Begin}\r\nNope,Func\r\nF1001,Func\r\n,F1002\r\n"
        "F1003\r\nX,Sep\r\n" +
            std::string(250, 'x') + ",Func\r\nF1004,Func\r\n");
  ASSERT_TRUE(LoadMenuStructure(tree, menu, (dir / "u.hvt").string()));
  // The unknown name is left out, the next line read; a line beginning with
  // ',' or without one is looked up whole (",F1002" is no name); the long
  // line ends the reading with its number.
  EXPECT_EQ(Dump(tree, tree.Root), "Menu|Root\n  &A|Menu\n    L1001|1001\n    L1003|1003\n    "
                                   "------------------------|Sep\n");
  EXPECT_NE(bridge.errors().find("Cannot find function (Nope)!"), std::string::npos);
  EXPECT_NE(bridge.errors().find("Cannot find function (,F1002)!"), std::string::npos);
  EXPECT_NE(bridge.errors().find("line 11"), std::string::npos);
}

TEST_F(MenuTreeTest, MacroLinesLoadTheirFileOnlyWhenNeeded) {
  // Three cases in one file. Loaded is known already, so its file is not asked for. Difference
  // becomes known when the fake is asked for Diff.hvm, and gets ID 0x40002. Gone stays unknown
  // after its load and is kept as an item whose data is the rest of its line.
  services.exported["Loaded"] = 0x40001;
  services.on_load["Diff.hvm"] = {"Difference", 0x40002};
  Write("m.hvt",
        "Halvarind\n[Menu-list 1.1]\n{Begin}\n&A,Menu\n{Begin}\nLoaded,Macro (Loaded.hvm)\n"
        "Difference,Macro (Diff.hvm)\nGone,Macro (Gone.hvm)\n{End}\n{End}\n");
  CTovPlainMenuTree tree;
  ASSERT_TRUE(LoadMenuStructure(tree, menu, (dir / "m.hvt").string()));
  EXPECT_EQ(Dump(tree, tree.Root),
            "Menu|Root\n  &A|Menu\n    Loaded|" + std::to_string(0x40001) + "\n    Difference|" +
                std::to_string(0x40002) + "\n    Gone|Macro (Gone.hvm)\n");
  EXPECT_EQ(services.loaded, (std::vector<std::string>{"Diff.hvm", "Gone.hvm"}));
  EXPECT_NE(bridge.errors().find("Cannot find function (Gone)!"), std::string::npos);

  // Written back with the file of each macro's program.
  ASSERT_TRUE(SaveMenuStructure(tree, menu, (dir / "back.hvt").string()));
  // The two lines come from different places. Difference has an ID, so its file comes from
  // MacroFile, whose map the fake filled while loading; Gone has no ID, so the data kept in the
  // tree is written out.
  EXPECT_NE(ReadAll(dir / "back.hvt").find("Difference,Macro (Diff.hvm)\n"), std::string::npos);
  EXPECT_NE(ReadAll(dir / "back.hvt").find("Gone,Macro (Gone.hvm)\n"), std::string::npos);

  // Carriage returns before a line end are no part of a kept line: it reads
  // back, and writes again, the same.
  Write("cr.hvt", "Halvarind\r\n[Menu-list 1.1]\r\n{Begin}\r\nLost,Macro (Lost.hvm)\r\r\r\n{End}\r\n");
  ASSERT_TRUE(LoadMenuStructure(tree, menu, (dir / "cr.hvt").string()));
  ASSERT_TRUE(SaveMenuStructure(tree, menu, (dir / "cr_back.hvt").string()));
  CTovPlainMenuTree again;
  ASSERT_TRUE(LoadMenuStructure(again, menu, (dir / "cr_back.hvt").string()));
  EXPECT_EQ(Dump(again, again.Root), "Menu|Root\n  Lost|Macro (Lost.hvm)\n");
  EXPECT_EQ(Dump(again, again.Root), Dump(tree, tree.Root));
}

TEST_F(MenuTreeTest, SaveKeepsTheOldFileWhenItCannotWrite) {
  CTovPlainMenuTree tree;
  menu.FillMenuTree(tree, -1);
  // The directories no/such do not exist, so the file cannot be opened. The caller gets false and
  // a message, not an exception.
  EXPECT_FALSE(SaveMenuStructure(tree, menu, (dir / "no" / "such" / "dir.hvt").string()));
  EXPECT_NE(bridge.errors().find("Error by save menu."), std::string::npos);
}

// Macro entries of the default menus whose macros are not loaded stay in the
// editor's tree by name and file: Install keeps them, and a menu file holds them.
TEST_F(MenuTreeTest, InstallKeepsMacroEntriesWhoseMacrosAreNotLoaded) {
  menu.SetDefaultMenus();
  CTovPlainMenuTree tree;
  menu.FillMenuTree(tree, 0);
  const std::string dump = Dump(tree, tree.Root);
  EXPECT_NE(dump.find("\n    Difference|Macro (Difference.hvm)\n"), std::string::npos) << dump;
  ASSERT_TRUE(menu.RebuildFromTree(tree));
  std::vector<std::string> entries;
  for (int16_t top : menu.TopLevelIds()) {
    // Depth-first walk with a stack instead of recursion. A negative ItemId other than the
    // separator is tried as the ID of a submenu; where FindMenu gives null, that branch ends. An
    // unresolved macro carries its name and file in Text, joined by a comma, as in
    // Difference,Difference.hvm.
    std::vector<int16_t> pending{top};
    while (!pending.empty()) {
      const CTovMenuNode* m = menu.FindMenu(pending.back());
      pending.pop_back();
      if (!m) continue;
      for (const CTovMenuItem& item : m->Items) {
        if (item.ItemId == kUnresolvedMacro && item.Text) entries.push_back(m->Label + ": " + *item.Text);
        if (item.ItemId < 0 && item.ItemId != kMenuSeparator) pending.push_back(static_cast<int16_t>(item.ItemId));
      }
    }
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"&Mathematics: Difference,Difference.hvm",
                                               "&Mathematics: Quotient,Quotient.hvm",
                                               "&Wavelet: TransReconstruct,TransReconstruct.hvm",
                                               "Adaptive &estimators: Momentary_bandpower,MomentaryBandpower.hvm",
                                               "Spe&ctral: Coherence,Coherence.hvm"}));
  // Filled again from the installed model, the tree is the same.
  CTovPlainMenuTree again;
  menu.FillMenuTree(again, 0);
  EXPECT_EQ(Dump(again, again.Root), dump);
  ASSERT_TRUE(SaveMenuStructure(again, menu, (dir / "m.hvt").string()));
  EXPECT_NE(ReadAll(dir / "m.hvt").find("\nQuotient,Macro (Quotient.hvm)\n"), std::string::npos);
}

TEST_F(MenuTreeTest, RebuildNumbersMenusInTreeOrder) {
  CTovPlainMenuTree tree;
  auto* root = menu.FillMenuTree(tree, -1);
  tree.AppendItem(root, "L1009", 1, "1009");  // before any menu: refused
  auto* a = tree.AppendItem(root, "&A", 0, "Menu");
  tree.AppendItem(a, "L1000", 1, "1000");
  auto* b = tree.AppendItem(a, "&B", 0, "SubMenu");
  tree.AppendItem(b, kSeparatorText, 1, "Sep");
  tree.AppendItem(b, "L1001", 1, "1001");
  tree.AppendItem(a, "&Empty", 0, "SubMenu");  // no entries: adds nothing
  tree.AppendItem(a, "L1002", 1, "1002");
  auto* c = tree.AppendItem(root, "&C", 0, "Menu");
  tree.AppendItem(c, "L1003", 1, "1003");
  ASSERT_EQ(tree.GetCount(), 11u);
  // Menus take numbers from -101 downwards as they are reached: &A is -101 and &B inside it -102.
  // &Empty takes none, so &C is -103. &A then lists 1000, -102 and 1002, with the submenu at the
  // place it had in the tree.
  ASSERT_TRUE(menu.RebuildFromTree(tree));
  EXPECT_EQ(bridge.errors(), "(Add MenuItem) Can't find menu.");
  EXPECT_EQ(menu.TopLevelIds(), (std::vector<int16_t>{-101, -103}));
  const CTovMenuNode* ma = menu.FindMenu(-101);
  ASSERT_EQ(ma->Items.size(), 3u);
  EXPECT_EQ(ma->Items[0].ItemId, 1000);
  EXPECT_EQ(ma->Items[1].ItemId, -102);
  EXPECT_EQ(ma->Items[2].ItemId, 1002);
  EXPECT_EQ(menu.FindMenu(-102)->Label, "&B");
  EXPECT_EQ(menu.FindMenu(-102)->Items[0].ItemId, kMenuSeparator);
  EXPECT_EQ(menu.FindMenu(-103)->Items[0].ItemId, 1003);
}

TEST_F(MenuTreeTest, SmallTreeInstallsAsAskedAndOversizedMenuIsRefused) {
  CTovPlainMenuTree small;
  auto* root = menu.FillMenuTree(small, -1);
  auto* a = small.AppendItem(root, "&A", 0, "Menu");
  small.AppendItem(a, "L1000", 1, "1000");
  // Without a user to ask, the tree is installed as it is, with a note.
  ASSERT_TRUE(menu.RebuildFromTree(small));
  EXPECT_EQ(menu.MenuCount(), 1);
  EXPECT_EQ(menu.FindMenu(-101)->Items[0].ItemId, 1000);

  CTovPlainMenuTree big;
  root = menu.FillMenuTree(big, -1);
  a = big.AppendItem(root, "&Huge", 0, "Menu");
  // 101 is the first count above the limit of 100. One function repeated is enough, because
  // entries are counted, not different functions. The menu installed from the small tree must
  // survive the refusal, so a rebuild may not give up the old menus before the new tree is
  // accepted.
  for (int i = 0; i < 101; ++i) big.AppendItem(a, "L1000", 1, "1000");
  EXPECT_FALSE(menu.RebuildFromTree(big));
  EXPECT_NE(bridge.errors().find("The menu (&Huge) holds more than 100 entries"), std::string::npos);
  EXPECT_EQ(menu.MenuCount(), 1);  // the installed menus are unchanged
  EXPECT_EQ(menu.FindMenu(-101)->Label, "&A");
}

TEST_F(MenuTreeTest, DropCopiesTheSubtreeNextToOrIntoTheTarget) {
  CTovPlainMenuTree functions;
  menu.FillFunctionTree(functions, true);
  CTovMenuTree::Id basics = functions.GetChildren(functions.Root)[0];

  CTovPlainMenuTree target;
  auto* root = menu.FillMenuTree(target, -1);
  auto* a = target.AppendItem(root, "&A", 0, "Menu");
  auto* f = target.AppendItem(a, "L1001", 1, "1001");

  // Onto a collapsed item: right after it, with the whole subtree.
  CTovMenuTree::Id copy = DropItem(functions, basics, target, f);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(target.GetChildren(a).size(), 2u);
  EXPECT_EQ(target.GetChildren(a)[1], copy);
  // Both dumps start at depth 0, so the indentation agrees although the copy sits one level deeper
  // in its own tree. The source can be read again after the drop because items are copied, not
  // moved.
  EXPECT_EQ(Dump(target, copy), Dump(functions, basics));

  // Onto an expanded item: its first child.
  target.SetExpanded(a, true);
  CTovMenuTree::Id cutout = functions.GetChildren(basics)[0];
  CTovMenuTree::Id first = DropItem(functions, cutout, target, a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(target.GetChildren(a)[0], first);
  EXPECT_EQ(target.GetData(first), "1000");

  // Onto the root, or nowhere: nothing.
  const size_t count = target.GetCount();
  EXPECT_EQ(DropItem(functions, cutout, target, root), nullptr);
  EXPECT_EQ(DropItem(functions, cutout, target, nullptr), nullptr);
  EXPECT_EQ(target.GetCount(), count);
}

TEST_F(MenuTreeTest, FunctionTreeGroupsTheFunctionsNoMenuShows) {
  // None of the four lies in a default range: 1200 falls between 1114 and 1300, 4200 between 4105
  // and 4300. They are registered before the tree is filled, since the tree can list only what the
  // store holds by then.
  for (int32_t id : {120000, 120010, 1200, 4200}) RegisterStandIn(menu, id);
  CTovPlainMenuTree tree;
  menu.FillFunctionTree(tree, false);
  EXPECT_EQ(tree.GetText(tree.Root), "Functions");
  const auto top = tree.GetChildren(tree.Root);
  // Seven default menus, though the store has none installed, and the extra group at index 7. Its
  // second part lists 120010, 1200 and 4200 in the order they were registered, not by number.
  ASSERT_EQ(top.size(), 8u);
  EXPECT_EQ(Dump(tree, top[7]),
            "Function to use only from macros|SubMenu\n  Input and output functions|SubMenu\n    F120000|120000\n"
            "  Rest functions|SubMenu\n    F120010|120010\n    F1200|1200\n    F4200|4200\n");
  EXPECT_EQ(menu.MenuCount(), 0);  // the model is untouched
}

}  // namespace
