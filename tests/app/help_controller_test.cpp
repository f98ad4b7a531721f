// The help controller under a virtual X server: the fixture book opens at
// "Halvarind help page"; a missing book is reported once, with its path,
// and the help window still opens; the help window's settings file is the
// user's own.
#include <wx/html/helpfrm.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "app/help_controller.h"
#include "gui_test_env.h"

namespace {

namespace fs = std::filesystem;

// HOME in a fresh directory for the controller's settings file.
class HelpControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    char tmpl[] = "/tmp/halvarind_help_XXXXXX";
    home_ = ::mkdtemp(tmpl);
    old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    if (home_.empty()) return;
    ::setenv("HOME", old_home_.c_str(), 1);
    fs::remove_all(home_);
  }
  fs::path home_;
  std::string old_home_;
};

}  // namespace

TEST_F(HelpControllerTest, TheFixtureBookOpensAtTheHelpPage) {
  std::vector<std::string> reports;
  {
    CTovHelpController help(std::string(HALVARIND_TEST_DATA) + "/help/hv_manual.hhp",
                            [&](const std::string& t) { reports.push_back(t); });
    EXPECT_TRUE(help.HasBook());
    help.ShowManual();
    ASSERT_NE(help.GetFrame(), nullptr);
    EXPECT_TRUE(help.GetFrame()->IsShown());
    gui_test::settle(5);
    EXPECT_TRUE(help.GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle().Contains("Halvarind help page"));
  }
  EXPECT_TRUE(reports.empty());
  // The window's settings went to the user's own file.
  struct stat st {};
  ASSERT_EQ(::stat((home_ / ".hvmanual").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(HelpControllerTest, AMissingBookIsReportedOnceAndTheWindowStillOpens) {
  std::vector<std::string> reports;
  const std::string missing = (home_ / "no" / "hv_manual.hhp").string();
  CTovHelpController help(missing, [&](const std::string& t) { reports.push_back(t); });
  EXPECT_FALSE(help.HasBook());
  help.ShowManual();
  help.ShowManual();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Failed adding book helpfiles : " + missing);
  ASSERT_NE(help.GetFrame(), nullptr);
  // The window says where the manual was looked for, not an empty page.
  gui_test::settle(3);
  ASSERT_NE(help.GetFrame()->GetHelpWindow(), nullptr);
  wxHtmlWindow* page = help.GetFrame()->GetHelpWindow()->GetHtmlWindow();
  const wxString text = page->ToText();
  EXPECT_TRUE(text.Contains("The Halvarind manual was not found.")) << text;
  EXPECT_TRUE(text.Contains(wxString::FromUTF8(missing))) << text;
  EXPECT_TRUE(text.Contains("HALVARIND_HELP_BOOK")) << text;

  // A book that appears later is taken by the next call.
  fs::create_directories(home_ / "no");
  for (const char* f : {"hv_manual.hhp", "hv_manual.hhc", "hv_manual.hhk", "index.html"})
    fs::copy_file(fs::path(HALVARIND_TEST_DATA) / "help" / f, home_ / "no" / f);
  help.ShowManual();
  EXPECT_TRUE(help.HasBook());
  gui_test::settle(5);
  EXPECT_TRUE(page->GetOpenedPageTitle().Contains("Halvarind help page"));
  EXPECT_EQ(reports.size(), 1u);
}

TEST(HelpBookPathTest, TheEnvironmentChoosesTheBookElseTheInstalledManualElseTheBuiltOne) {
  ::unsetenv("HALVARIND_HELP_BOOK");
  EXPECT_EQ(installed_help_book(), "/usr/share/doc/packages/halvarind/HTML/hv_manual.hhp");
  EXPECT_EQ(help_book_path(), fs::exists(installed_help_book()) ? installed_help_book() : built_help_book());
  ::setenv("HALVARIND_HELP_BOOK", "/opt/manual/book.hhp", 1);
  EXPECT_EQ(help_book_path(), "/opt/manual/book.hhp");
  ::unsetenv("HALVARIND_HELP_BOOK");
}

TEST_F(HelpControllerTest, TheBuiltManualOpensAndItsIndexFindsAFunctionByName) {
  const std::string book = built_help_book();
  ASSERT_TRUE(fs::exists(book)) << book;
  std::vector<std::string> reports;
  CTovHelpController help(book, [&](const std::string& t) { reports.push_back(t); });
  ASSERT_TRUE(help.HasBook());
  help.ShowManual();
  gui_test::settle(5);
  ASSERT_NE(help.GetHelpWindow(), nullptr);
  EXPECT_EQ(help.GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle(), "Halvarind help page");
  // By catalogue name and by menu label.
  for (const auto& [keyword, title] : {std::pair<const char*, const char*>{"PowerSpect", "PowerSpect"},
                                       {"Fit Harris model", "HarrisFit"}}) {
    EXPECT_TRUE(help.KeywordSearch(keyword, wxHELP_SEARCH_INDEX)) << keyword;
    gui_test::settle(5);
    EXPECT_EQ(help.GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle(), title) << keyword;
  }
  help.GetFrame()->SetSize(1000, 760);
  gui_test::settle(5);
  gui_test::screenshot(help.GetFrame(), "help_manual_HarrisFit");
  EXPECT_TRUE(reports.empty());
}
