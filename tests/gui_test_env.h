// What the GUI tests share: the toolkit started once per test program under
// the virtual X server (tests skip without a display), the leak
// suppressions for the toolkit's process-long caches, and screenshots of
// windows into the build folder's "screenshots" directory for review.
#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "widget_picture.h"

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libgobject\nleak:libgtk\nleak:libgdk\n"
         "leak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libatk\nleak:libgio\nleak:libX11\n";
}

namespace gui_test {

inline bool& started() {
  static bool on = false;
  return on;
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    static int argc = 1;
    static char name[] = "gui_test";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    started() = wxEntryStart(argc, argv);
    if (started()) wxInitAllImageHandlers();
  }
  void TearDown() override {
    if (started()) wxEntryCleanup();
  }
};

[[maybe_unused]] inline ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new Environment);

// Lets the toolkit map, lay out and paint what is shown.
// (Without a running main loop Yield does nothing: an event loop of its own
// is made active while the toolkit's events are dispatched.)
inline void settle(int rounds = 40) {
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  for (int i = 0; i < rounds; ++i) {
    // Bounded: a window that keeps producing events (a timer, a window
    // manager answering every resize) must not keep the test here.
    for (int k = 0; k < 200 && loop.Pending(); ++k) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxMilliSleep(10);
  }
}

// The build folder: the nearest folder above this program holding CMakeCache.txt.
inline std::filesystem::path build_dir() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  for (; !p.empty() && p != p.root_path(); p = p.parent_path())
    if (std::filesystem::exists(p / "CMakeCache.txt")) return p;
  return std::filesystem::current_path();
}

// Shows the window, lets it lay out and renders it (without the window
// manager's frame) into build/screenshots/<name>.png. The toolkit draws the
// widget tree into an image surface, so the picture does not depend on what
// the virtual screen holds; the functions are looked up in the toolkit
// libraries the process has loaded. False when it could not be written.
inline bool screenshot(wxWindow* window, const std::string& name) {
  window->Show();
  window->Raise();
  settle();
  const std::filesystem::path dir = build_dir() / "screenshots";
  std::filesystem::create_directories(dir);
  return test_pictures::write_widget_png(window, (dir / (name + ".png")).string());
}

}  // namespace gui_test

#define SKIP_WITHOUT_DISPLAY() \
  if (!gui_test::started()) GTEST_SKIP() << "no display"
