// The application's function menus without a window: the menu strings file
// of -x in every run mode, the user menu saved at exit and read at the next
// start, and the help listing.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/app_core.h"
#include "recording_core.h"
#include "toolkit_leaks.h"
#include "catalog/func_catalog.h"
#include "catalog/menu_tree.h"

namespace {

namespace fs = std::filesystem;

// An unopened or empty file gives an empty string, so a missing file shows up in the text
// comparisons and not here.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The mask drops the file type bits, so the result compares directly with an octal mode such as
// 0600. A failed stat gives -1, which equals no real mode.
int ModeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Each test gets its own home, installation and working folder under one temporary root. The
// environment and the working directory belong to the whole process, so TearDown has to put them
// back for later tests.
class AppMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char tmpl[] = "/tmp/halvarind_menus_XXXXXX";
    home_ = ::mkdtemp(tmpl);
    const char* old = std::getenv("HOME");
    // Copied before HOME is set, because the pointer from getenv may not survive a setenv.
    old_home_ = old ? old : "";
    ::setenv("HOME", home_.c_str(), 1);
    fs::create_directories(home_ / "install" / "macros");
    ::setenv("ZEVERIZAVUZIR", (home_ / "install").c_str(), 1);
    old_cwd_ = fs::current_path();
    fs::create_directories(home_ / "work");
    // Output files with relative names, such as hvmenustr.txt, land here.
    fs::current_path(home_ / "work");
  }
  void TearDown() override {
    // Leave the work folder first, since remove_all below deletes it.
    fs::current_path(old_cwd_);
    ::setenv("HOME", old_home_.c_str(), 1);
    ::unsetenv("ZEVERIZAVUZIR");
    fs::remove_all(home_);
  }
  // A user menu of one top-level menu holding the first ten arithmetic
  // functions, installed in the core's catalogue.
  static void InstallSmallMenu(CTovFuncCatalog& catalog) {
    CTovPlainMenuTree tree;
    auto* root = catalog.FillMenuTree(tree, -1);
    auto* menu = tree.AppendItem(root, "&Mine", 0, "Menu");
    // Only the id matters: the label "x" does not survive, as the saved menu lists the first
    // entry, 2500, as "Square,Func".
    for (int32_t id = 2500; id < 2510; ++id) tree.AppendItem(menu, "x", 1, std::to_string(id));
    // A fatal assertion returns from this helper only, and it needs a void function; the calling
    // test runs on.
    ASSERT_TRUE(catalog.RebuildFromTree(tree));
  }
  fs::path home_;
  fs::path old_cwd_;
  std::string old_home_;
};

TEST_F(AppMenusTest, MenuStringsFileInEveryRunModeLeavesTheUserMenus) {
  for (int mode : {0, 1, 2}) {
    // Without this, a mode that writes nothing would pass on the file of the mode before it.
    fs::remove(home_ / "work" / "hvmenustr.txt");
    RecordingCore core(mode);
    // Installed before -x runs, so the user menu can be told from the default menus that the file
    // must list.
    InstallSmallMenu(*core.Catalog());
    core.ParseCommandLine({"Halvarind", "-x"});
    const std::string text = ReadAll(home_ / "work" / "hvmenustr.txt");
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("\n{menu}\n&Basics\n{items begin}\n", 0), 0u) << mode;
    // "{items end}" has 11 characters and the two newlines make 13.
    EXPECT_EQ(text.substr(text.size() - 13), "{items end}\n\n");
    EXPECT_NE(text.find("\n{menu}\n&Mathematics\n{items begin}\n"), std::string::npos);
    EXPECT_NE(text.find("Abs(signal)"), std::string::npos);
    EXPECT_EQ(text.find("(macro)"), std::string::npos);
    // Nothing of the menus is missing (another program may hold the command port).
    EXPECT_EQ(core.errors.find("(Add Menu"), std::string::npos) << core.errors;
    EXPECT_EQ(core.errors.find("Can't find"), std::string::npos) << core.errors;
    const CTovFuncCatalog& c = *core.Catalog();
    ASSERT_EQ(c.TopLevelIds().size(), 1u);
    EXPECT_EQ(c.FindMenu(c.TopLevelIds()[0])->Label, "&Mine");
    // Only the owner's read and write bits count: 0644 & 0600 is 0600, so the umask may decide the
    // rest.
    EXPECT_EQ(ModeOf(home_ / "work" / "hvmenustr.txt") & 0600, 0600);
  }
}

TEST_F(AppMenusTest, FailedMenuStringsWriteSaysSoAndKeepsWhatIsThere) {
  fs::create_directory(home_ / "work" / "hvmenustr.txt");  // a folder of that name
  RecordingCore core(2);
  core.ParseCommandLine({"Halvarind", "-x"});
  EXPECT_NE(core.errors.find("Can't write the menu strings file (hvmenustr.txt)."), std::string::npos);
  EXPECT_TRUE(fs::is_directory(home_ / "work" / "hvmenustr.txt"));
}

TEST_F(AppMenusTest, UserMenuIsSavedAtExitAndReadAtTheNextStart) {
  {
    // The block ends this core before the next one starts, so the menu can reach the second only
    // through the file.
    RecordingCore core(0);
    core.LoadFunctionMenus();
    InstallSmallMenu(*core.Catalog());
    core.SaveAll();
  }
  const fs::path saved = home_ / ".Halvarind" / "menu.hvt";
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(ModeOf(saved), 0600);
  EXPECT_NE(ReadAll(saved).find("&Mine,Menu\n{Begin}\nSquare,Func\n"), std::string::npos);
  {
    RecordingCore core(0);
    core.LoadFunctionMenus();
    const CTovFuncCatalog& c = *core.Catalog();
    // The default menus would give seven top-level entries, so one shows that the saved file was
    // read.
    ASSERT_EQ(c.TopLevelIds().size(), 1u);
    EXPECT_EQ(c.FindMenu(c.TopLevelIds()[0])->Items.size(), 10u);
    const auto bar = core.Catalog()->BuildMenuBar();
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].label, "&Mine");
  }
  {
    // The preference off: the defaults, and no file written at exit.
    RecordingCore core(0);
    core.Prefs().LoadUserMenu = false;
    core.LoadFunctionMenus();
    EXPECT_EQ(core.Catalog()->TopLevelIds().size(), 7u);
    // Removes the file saved by the first block, so any file found after SaveAll would be a new
    // one.
    fs::remove(saved);
    core.SaveAll();
    EXPECT_FALSE(fs::exists(saved));
  }
}

TEST_F(AppMenusTest, StartingAfreshDeletesTheUserMenu) {
  {
    RecordingCore core(0);
    InstallSmallMenu(*core.Catalog());
    core.SaveAll();
  }
  RecordingCore core(0, true);
  core.LoadFunctionMenus();
  EXPECT_FALSE(fs::exists(home_ / ".Halvarind" / "menu.hvt"));
  EXPECT_EQ(core.Catalog()->TopLevelIds().size(), 7u);
}

TEST_F(AppMenusTest, FunctionListingAndCommandsWithoutAFunction) {
  RecordingCore core(0);
  core.LoadFunctionMenus();
  const std::string text = core.FunctionListText();
  EXPECT_EQ(text.rfind("The following is a list of the functions and macros currently active.\n", 0), 0u);
  EXPECT_NE(text.find("\n&Mathematics\n"), std::string::npos);
  EXPECT_NE(text.find("Abs(signal)"), std::string::npos);
  EXPECT_NE(text.find("Input and output function to use only from macros\n"), std::string::npos);
  core.Catalog()->BuildMenuBar();
  EXPECT_FALSE(core.StartMenuCommand(8999));
}

// The installation's macros folder ships the five macros the default menus
// name, so their entries are there and enabled.
TEST_F(AppMenusTest, TheShippedMacrosFillTheDefaultMenusMacroEntries) {
  // Three levels up from the test data: /a/b/c/d leads to /a/macros.
  const fs::path shipped = fs::path(HALVARIND_TEST_DATA).parent_path().parent_path().parent_path() / "macros";
  for (const auto& f : fs::directory_iterator(shipped))
    fs::copy_file(f.path(), home_ / "install" / "macros" / f.path().filename());
  RecordingCore core(0);
  core.LoadFunctionMenus();
  const auto bar = core.Catalog()->BuildMenuBar();
  std::vector<std::string> macros;
  // A std::function, because the lambda calls itself for submenus and an auto variable cannot be
  // used in its own initialiser.
  std::function<void(const CTovBuiltMenu&)> walk = [&](const CTovBuiltMenu& menu) {
    for (const auto& e : menu.entries) {
      if (e.submenu) walk(*e.submenu);
      if (e.label.find(" (macro)") != std::string::npos && e.enabled) macros.push_back(e.label);
    }
  };
  for (const auto& m : bar) walk(m.menu);
  std::sort(macros.begin(), macros.end());
  // Sorting makes the menu order irrelevant, while comparing whole vectors still catches a
  // missing, extra or repeated entry.
  EXPECT_EQ(macros, (std::vector<std::string>{"Coherence (macro)", "Difference (macro)", "Momentary_bandpower (macro)",
                                              "Quotient (macro)", "TransReconstruct (macro)"}));
  EXPECT_EQ(core.errors.find("Can't find macro"), std::string::npos) << core.errors;
}

}  // namespace
