// The function-menu model: building menus and entries, the menu bar's command
// numbering, command lookup, the default structure and the two listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "catalog/func_menu.h"
#include "menu_test_fixture.h"
#include "recording_bridge.h"

namespace {

// Counts the places where a text occurs. The search goes on one character after each hit, so
// overlapping hits count too: "aa" occurs twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

class FuncMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t id : {1000, 1001, 1002, 1003}) RegisterStandIn(menu, id);
    services.store = &menu;
    menu.SetMenuServices(&services);
  }
  CTovFuncMenu menu;
  FakeMenuServices services;
  RecordingBridge bridge;
};

// Every refused call must leave the menus as they were, and the reports must come in the order of
// the calls. The first AddMenuItem fails because there is no menu yet that could take the entry.
TEST_F(FuncMenuTest, RefusalsReportAndLeaveTheModel) {
  EXPECT_FALSE(menu.AddMenuItem(1000));
  EXPECT_FALSE(menu.AddMenu(nullptr, -101, true));
  // The new menu becomes the one that later AddMenuItem calls fill, so the next two refusals are
  // about the entry and no longer about a missing menu.
  ASSERT_TRUE(menu.AddMenu("&A", -101, true));
  EXPECT_FALSE(menu.AddMenuItem(4711));   // no such function
  EXPECT_FALSE(menu.AddMenuItem(-102));   // no such submenu
  EXPECT_FALSE(menu.AddMenuItem(1000, -999));  // no such menu: refused silently
  EXPECT_TRUE(menu.FindMenu(-101)->Items.empty());
  // Four reports for five refusals. An unknown function and an unknown submenu give the same text,
  // and the unknown menu -999 gives none.
  EXPECT_EQ(bridge.errors(),
            "(Add MenuItem) Can't find menu.(Add Menu) The menu string is zero."
            "(Add MenuItem) Can't find submenu with this ID."
            "(Add MenuItem) Can't find submenu with this ID.");
}

// Numbers start at 6000 and each top-level menu owns a block of 100. Inside a block every entry
// takes one number, separators included, and a submenu takes one for itself and one for each of
// its entries.
TEST_F(FuncMenuTest, CommandsNumberPerTopLevelBlockAndFindTheirFunction) {
  // The submenu has to be there before "&A" can refer to it, because AddMenuItem refuses an
  // unknown submenu ID.
  menu.AddMenu("&Sub", -103, false);
  menu.AddMenuItem(1002);
  menu.AddMenuItem(1003);
  menu.AddMenu("&A", -101, true);
  menu.AddMenuItem(1000);
  menu.AddMenuItem(kMenuSeparator);
  menu.AddMenuItem(-103);
  menu.AddMenuItem(1001);
  menu.AddMenu("&Empty", -104, true);  // no entries: no menu on the bar
  menu.AddMenu("&B", -102, true);
  menu.AddMenuItem(1001);

  const auto bar = menu.BuildMenuBar();
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[0].label, "&A");
  const auto& a = bar[0].menu.entries;
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].command, 6000);
  EXPECT_EQ(a[0].label, "L1000");
  EXPECT_EQ(a[1].kind, CTovBuiltMenu::Entry::kSeparator);
  // The submenu entry and its first entry share command 6002; the lookup
  // finds the function.
  EXPECT_EQ(a[2].kind, CTovBuiltMenu::Entry::kSubmenu);
  EXPECT_EQ(a[2].command, 6002);
  // The submenu's entries are numbered from the submenu's own command, yet the parent goes on
  // after 1 + 2 numbers: 6002 + 3 = 6005 for the next entry. So 6004 is on no entry.
  EXPECT_EQ(a[2].submenu->entries[0].command, 6002);
  EXPECT_EQ(a[2].submenu->entries[1].command, 6003);
  EXPECT_EQ(a[3].command, 6005);
  // The third top-level menu owns the block from 6200, whatever came before.
  EXPECT_EQ(bar[1].menu.entries[0].command, 6200);

  // Command 6002 is shared with the submenu entry, which has no function of its own, so the lookup
  // must go on to the first function inside.
  EXPECT_EQ(menu.GetFunctionOfCommand(6002), 1002);
  EXPECT_EQ(menu.GetFunctionOfCommand(6005), 1001);
  EXPECT_EQ(menu.GetFunctionOfCommand(6200), 1001);
  EXPECT_EQ(menu.GetFunctionOfCommand(6001), -1);  // the separator
  EXPECT_EQ(menu.GetFunctionOfCommand(0), -1);
  // Four entries in "&A" and two in its submenu make six, which matches the numbers 6000 to 6005.
  EXPECT_EQ(menu.CountCommands(*menu.FindMenu(-101)), 6);
}

TEST_F(FuncMenuTest, MissingSubmenuEndsItsMenuAndMissingFunctionIsLeftOut) {
  menu.AddMenu("&Sub", -103, false);
  menu.AddMenuItem(1002);
  menu.AddMenu("&A", -101, true);
  menu.AddMenuItem(1000);
  menu.AddMenuItem(1001);
  menu.AddMenuItem(-103);
  menu.AddMenuItem(1003);
  // Changing the ID after the entry was accepted leaves "&A" with a reference to a menu that no
  // longer exists, a state that AddMenuItem alone would refuse to create.
  menu.FindMenu(-103)->MenuId = -109;  // the submenu is gone
  const auto bar = menu.BuildMenuBar();
  ASSERT_EQ(bar.size(), 1u);
  // Only 1000 and 1001 remain. Building "&A" stops at the broken reference, so 1003, which stands
  // after it, is missing too although its function exists.
  EXPECT_EQ(bar[0].menu.entries.size(), 2u);
  EXPECT_EQ(bridge.errors(), "(Add MenuItem) Can't find menu.");
}

TEST_F(FuncMenuTest, MacroEntriesResolveByNameOrStayDisabled) {
  namespace fs = std::filesystem;
  // The process ID keeps test processes that run at the same time out of each other's directory.
  const fs::path home = fs::temp_directory_path() / ("menu_home_" + std::to_string(::getpid()));
  fs::create_directories(home / "macros");
  // The temporary stream creates an empty file and closes it at the end of the statement. Its
  // content does not matter, since the fake answers the load from on_load.
  std::ofstream(home / "macros" / "Difference.hvm") << "";
  services.home = home.string();
  // Loading this file answers with the macro's name and the function ID 0x40001, which the command
  // lookup must return below.
  services.on_load["Difference.hvm"] = {"Difference", 0x40001};

  menu.AddMenu("&A", -101, true);
  menu.AddMacroItem("Difference", "Difference.hvm");
  menu.AddMacroItem("Quotient", "Quotient.hvm");  // no such file
  const auto bar = menu.BuildMenuBar();
  const auto& e = bar[0].menu.entries;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].label, "Difference (macro)");
  EXPECT_TRUE(e[0].enabled);
  EXPECT_EQ(menu.GetFunctionOfCommand(6000), 0x40001);
  EXPECT_EQ(e[1].label, "Quotient (macro)");
  // The entry stays visible and keeps its command number 6001, but it is disabled and the lookup
  // gives -1 for it.
  EXPECT_FALSE(e[1].enabled);
  EXPECT_EQ(menu.GetFunctionOfCommand(6001), -1);
  EXPECT_EQ(bridge.raw_errors(), "Error : (Add Menu) Can't find macro.");
  // Only the file that exists is loaded; for the other one the search ends with the report.
  ASSERT_EQ(services.loaded.size(), 1u);
  EXPECT_EQ(services.loaded[0], (home / "macros" / "Difference.hvm").string());
  fs::remove_all(home);
}

TEST_F(FuncMenuTest, ReplaceItemIdChangesTheFirstEntryOnly) {
  menu.AddMenu("&A", -101, true);
  menu.AddMenuItem(1000);
  menu.AddMenuItem(1000);
  // The result is the new ID on success and -1 when no entry has the old one.
  EXPECT_EQ(menu.ReplaceItemId(1000, 1001), 1001);
  EXPECT_EQ(menu.FindMenu(-101)->Items[0].ItemId, 1001);
  EXPECT_EQ(menu.FindMenu(-101)->Items[1].ItemId, 1000);
  EXPECT_EQ(menu.ReplaceItemId(4711, 1), -1);
}

TEST_F(FuncMenuTest, EleventhTopLevelMenuNeverReachesTheBar) {
  // Each menu gets an entry, since one without entries would be left off the bar anyway and the
  // limit would not be tested. The IDs run from -101 to -111.
  for (int k = 0; k < 11; ++k) {
    menu.AddMenu(("&M" + std::to_string(k)).c_str(), static_cast<int16_t>(-101 - k), true);
    menu.AddMenuItem(1000);
  }
  EXPECT_EQ(menu.MenuCount(), 11);
  EXPECT_EQ(menu.BuildMenuBar().size(), 10u);
}

// ------------------------------------------------------------ the default structure

class DefaultMenusTest : public ::testing::Test {
 protected:
  // Besides the functions of the default menus, this registers 4 + 22 = 26 that the menus do not
  // use. The function listing has to show those as well.
  void SetUp() override {
    for (int32_t id : DefaultMenuFunctionIds()) RegisterStandIn(menu, id);
    for (int32_t id : {1016, 1200, 1201, 4200}) RegisterStandIn(menu, id);
    for (int32_t id = 120000; id <= 120021; ++id) RegisterStandIn(menu, id);
    services.store = &menu;
    menu.SetMenuServices(&services);
  }
  CTovFuncMenu menu;
  FakeMenuServices services;
  RecordingBridge bridge;
};

TEST_F(DefaultMenusTest, StructureCountsAndOrder) {
  EXPECT_EQ(DefaultMenuFunctionIds().size(), 198u);
  menu.SetDefaultMenus();
  EXPECT_EQ(bridge.errors(), "");
  // Seven top-level menus and 24 submenus, each submenu referred to by one entry.
  EXPECT_EQ(menu.MenuCount(), 31);
  int entries = 0, separators = 0, submenus = 0, macros = 0;
  // A multiset is sorted and keeps duplicates, so the comparison with the sorted ID list finds a
  // missing function as well as one that is entered twice.
  std::multiset<int32_t> functions;
  for (const auto& m : menu.Menus())
    for (const CTovMenuItem& item : m->Items) {
      ++entries;
      if (item.ItemId == kMenuSeparator)
        ++separators;
      else if (item.ItemId < 0)
        ++submenus;
      else if (item.ItemId == kUnresolvedMacro)
        ++macros;
      else
        functions.insert(item.ItemId);
    }
  // The sum of the four kinds: 198 functions, 33 separators, 24 submenus and 5 macros.
  EXPECT_EQ(entries, 260);
  EXPECT_EQ(separators, 33);
  EXPECT_EQ(submenus, 24);
  EXPECT_EQ(macros, 5);
  const std::vector<int32_t> expected = DefaultMenuFunctionIds();
  EXPECT_EQ(std::vector<int32_t>(functions.begin(), functions.end()), expected);  // each exactly once

  // The numbers are the commands each menu takes, submenus included. They add up to the 260
  // entries, and the largest, 57, fits into its block of 100.
  const std::vector<std::pair<std::string, int>> top = {{"&Basics", 56},  {"&Mathematics", 42}, {"&Statistics", 57},
                                                        {"Spe&ctral", 28}, {"Fil&ter", 22},      {"&Wavelet", 25},
                                                        {"&Nonlinear", 30}};
  ASSERT_EQ(menu.TopLevelIds().size(), top.size());
  for (size_t k = 0; k < top.size(); ++k) {
    const CTovMenuNode* m = menu.FindMenu(menu.TopLevelIds()[k]);
    EXPECT_EQ(m->Label, top[k].first);
    EXPECT_EQ(menu.CountCommands(*m), top[k].second) << m->Label;
  }
  EXPECT_EQ(menu.FindMenu(-111)->Label, "&Noise generation");
  EXPECT_EQ(menu.FindMenu(-110)->Items[1].ItemId, -111);
}

TEST_F(DefaultMenusTest, MenuBarCommandsAndMissingMacros) {
  menu.SetDefaultMenus();
  const auto bar = menu.BuildMenuBar();
  ASSERT_EQ(bar.size(), 7u);
  EXPECT_EQ(menu.GetFunctionOfCommand(6000), 1000);  // CutOut
  // "&Basics" takes 56 commands, so its last one is 6000 + 55.
  EXPECT_EQ(menu.GetFunctionOfCommand(6055), 1020);  // GenOptions, the last of "&Basics"
  for (size_t k = 0; k < bar.size(); ++k) EXPECT_EQ(bar[k].menu.entries[0].command, 6000 + 100 * static_cast<int>(k));
  // None of the five macro files is there: five reports, five disabled entries.
  EXPECT_EQ(Count(bridge.raw_errors(), "(Add Menu) Can't find macro."), 5);
}

TEST_F(DefaultMenusTest, MissingCatalogueFunctionIsReportedAndLeftOut) {
  // A separate menu is needed, because SetUp has already registered 5016 in the fixture's own.
  CTovFuncMenu partial;
  for (int32_t id : DefaultMenuFunctionIds())
    if (id != 5016) RegisterStandIn(partial, id);
  partial.SetDefaultMenus();
  EXPECT_EQ(bridge.errors(), "(Add MenuItem) Can't find submenu with this ID.");
  const CTovMenuNode* wavelet = partial.FindMenu(-601);
  EXPECT_EQ(wavelet->Items.size(), 18u);
  // 5016 would have followed 5015, so the menu simply ends one entry earlier.
  EXPECT_EQ(wavelet->Items.back().ItemId, 5015);
}

TEST_F(DefaultMenusTest, MenuStringsText) {
  // The user's own menus come back unchanged.
  menu.AddMenu("&Mine", -101, true);
  menu.AddMenuItem(1001);
  // Building the bar first gives the user's menu its command numbers, so the lookup of 6000 below
  // can show that writing the default structure did not change them.
  menu.BuildMenuBar();
  std::string text;
  menu.WriteMenuStrings(&text);
  EXPECT_EQ(menu.MenuCount(), 1);
  EXPECT_EQ(menu.GetFunctionOfCommand(6000), 1001);
  EXPECT_EQ(menu.DeclarationStyle, 1);

  // rfind with position 0 can match only at the start of the text, so this is a test for a prefix.
  EXPECT_EQ(text.rfind("\n{menu}\n&Basics\n{items begin}\nL1000\t:\t\tsignal F1000(signal)\t<sig0>\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 13), "{items end}\n\n");
  EXPECT_EQ(Count(text, "{menu}\n"), 7);
  EXPECT_EQ(Count(text, "{submenu}\n"), 24);
  EXPECT_EQ(Count(text, "-----------\n"), 33);
  // One declaration line for each of the 198 functions; the five macro entries are left out of
  // this text.
  EXPECT_EQ(Count(text, "\t:\t"), 198);
  EXPECT_EQ(Count(text, "(macro)"), 0);
  // "S&ignal generation" nests its two submenus inside its own block.
  const size_t signal = text.find("{submenu}\nS&ignal generation\n{items begin}\nL1300");
  ASSERT_NE(signal, std::string::npos);
  // Each search starts at the hit before it, which fixes the order of the blocks. A text that is
  // not found gives npos, and the searches after it then fail too.
  const size_t noise = text.find("{submenu}\n&Noise generation\n", signal);
  const size_t model = text.find("{submenu}\n&Model simulation\n", noise);
  // Two end marks in a row: the first closes "&Model simulation", the second the surrounding
  // "S&ignal generation".
  const size_t end_of_signal = text.find("{items end}\n{items end}\n", model);
  EXPECT_LT(noise, model);
  EXPECT_NE(end_of_signal, std::string::npos);
}

TEST_F(DefaultMenusTest, InputsAndParametersText) {
  CTovFuncStore& s = menu;
  s.AddFunctionWithDialog(2, 1, 7001, "Two", "&Two", "two inputs", "T", 2);
  s.AddParameterCur(TYPE_REAL, "A", "1");
  s.AddParameterCur(TYPE_OPTION, "B", "0", 2, {"x", "y"});
  // The inputs come first, then the dialog title with the parameter labels, then the texts of the
  // option parameter.
  EXPECT_EQ(menu.WriteMenuStringsItem(menu.Find(7001)), "sig0,sig1;T:A,B;x;y");
  s.AddFunction(0, 1, 7002, "Plain", "&Plain", "none");
  EXPECT_EQ(menu.WriteMenuStringsItem(menu.Find(7002)), "");
  s.AddFunction(-1, 1, 7003, "Many", "&Many", "any number");
  // An input count of -1, for any number, names no signals, just like a count of 0.
  EXPECT_EQ(menu.WriteMenuStringsItem(menu.Find(7003)), "");
}

TEST_F(DefaultMenusTest, FunctionListing) {
  std::string text;
  menu.WriteFunctionList(&text);
  EXPECT_EQ(text.rfind("\n&Basics\n\tsignal F1000(signal)\n", 0), 0u);
  // Functions outside the default menus are listed too, one line each, which adds the 26 extra
  // ones from SetUp.
  EXPECT_EQ(Count(text, "\tsignal F"), 198 + 26);
  const size_t io = text.find("Input and output function to use only from macros\n\tsignal F120000(signal)\n");
  // The functions from 120000 up are split: 120000 heads the input and output group, while 120010
  // already opens the group after it.
  const size_t rest = text.find("Function to use only from macros\n\tsignal F120010(signal)\n");
  ASSERT_NE(io, std::string::npos);
  ASSERT_NE(rest, std::string::npos);
  EXPECT_LT(io, rest);
  EXPECT_NE(text.find("\tsignal F4200(signal)\n", rest), std::string::npos);
  EXPECT_EQ(menu.MenuCount(), 0);  // the (empty) user model is back
}

}  // namespace
