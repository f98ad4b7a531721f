// The test environment of the GUI tests: a fresh HOME for the test program,
// and the toolkit started on the X display when there is one (g_gui tells;
// tests skip without it). Include it in one test file per program.
#pragma once

#include <wx/app.h>
#include <wx/image.h>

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
  explicit WxEnvironment(const char* program) : program_(program) {}
  void SetUp() override {
    std::string tmpl = "/tmp/halvarind_" + program_ + "_XXXXXX";
    g_home = ::mkdtemp(tmpl.data());
    ::setenv("HOME", g_home.c_str(), 1);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    static int argc = 1;
    static std::string name;
    name = program_;
    static char* argv[] = {name.data(), nullptr};
    wxApp::SetInstance(new wxApp);
    g_gui = wxEntryStart(argc, argv);
    if (g_gui) wxInitAllImageHandlers();
  }
  void TearDown() override {
    if (g_gui) wxEntryCleanup();
    std::filesystem::remove_all(g_home);
  }

 private:
  std::string program_;
};

}  // namespace
