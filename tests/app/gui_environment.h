// The environment of a GUI test program: a temporary HOME for the whole
// run, and the toolkit started when a display is there (g_gui then true;
// tests skip themselves without one). Include it in one file per program.
#pragma once

#include <wx/app.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// GTK, fontconfig and D-Bus keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libgobject\nleak:libgtk\nleak:libgdk\n"
         "leak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libatk\n";
}

namespace {

bool g_gui = false;
std::filesystem::path g_home;

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/halvarind_gui_XXXXXX";
    g_home = ::mkdtemp(tmpl);
    ::setenv("HOME", g_home.c_str(), 1);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    static int argc = 1;
    static char name[] = "gui_test";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    g_gui = wxEntryStart(argc, argv);
  }
  void TearDown() override {
    if (g_gui) wxEntryCleanup();
    std::filesystem::remove_all(g_home);
  }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace
