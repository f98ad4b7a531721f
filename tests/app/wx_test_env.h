// The wx environment of a GUI test program: a temporary HOME, and the GUI
// initialised when a display is there (tests skip themselves otherwise).
#pragma once

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/toplevel.h>

#include <gtest/gtest.h>

#include "dialogs/modal_hooks.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "widget_picture.h"

// GTK, fontconfig and D-Bus keep caches for the life of the process. (Each
// GUI test program is one source file, so this is defined once.)
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libgobject\nleak:libgtk\nleak:libgdk\n"
         "leak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libatk\n";
}

namespace wx_test {

inline bool g_gui = false;
inline std::filesystem::path g_home;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/halvarind_gui_XXXXXX";
    g_home = ::mkdtemp(tmpl);
    ::setenv("HOME", g_home.c_str(), 1);
    // An installation of its own, whatever directory the tests start in
    // (the source tree's macros folder would be compiled at a first start).
    std::filesystem::create_directories(g_home / "install" / "macros");
    ::setenv("ZEVERIZAVUZIR", (g_home / "install").c_str(), 1);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    static int argc = 1;
    static char name[] = "gui_test";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    g_gui = wxEntryStart(argc, argv);
    // A message box the frame shows while events are served (start-up
    // errors, a command port in use) must not wait for a click.
    modal_hooks().message = [](const wxString&, const wxString&) {};
  }
  void TearDown() override {
    if (g_gui) wxEntryCleanup();
    std::filesystem::remove_all(g_home);
  }
};

inline ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

// Runs pending events and idle handlers a few times.
inline void pump() {
  for (int i = 0; i < 10; ++i) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxMilliSleep(5);
  }
}

// The screenshot folder of the build (created on demand).
inline std::string screenshot_dir() {
  std::filesystem::path dir = std::filesystem::path(HALVARIND_BUILD_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Saves what the screen shows of a top-level window (frame and decorations
// aside) as build/screenshots/<name>.png.
inline bool save_screenshot(wxWindow* window, const std::string& name) {
  window->Raise();
  window->Refresh();
  window->Update();
  for (int i = 0; i < 20; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  const wxRect r(window->GetScreenPosition(), window->GetSize());
  wxBitmap bitmap(r.GetSize());
  wxMemoryDC mem(bitmap);
  wxScreenDC screen;
  mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
  mem.SelectObject(wxNullBitmap);
  return bitmap.SaveFile(screenshot_dir() + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

// Draws a shown top-level window's widget tree (without the window
// manager's frame) into build/screenshots/<name>.png, whatever covers it on
// the virtual screen: for dialogs, which may open behind their parent while
// no window manager stacks them. The toolkit functions are looked up in the
// libraries the process has loaded.
inline bool save_drawn_window(wxWindow* window, const std::string& name) {
  window->Show();
  window->Raise();
  pump();
  return test_pictures::write_widget_png(window, screenshot_dir() + "/" + name + ".png");
}

}  // namespace wx_test

#define REQUIRE_GUI() \
  if (!wx_test::g_gui) GTEST_SKIP() << "no display"
