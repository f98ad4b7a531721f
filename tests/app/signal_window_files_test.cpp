// Window files under a virtual X server: a window saved, closed and loaded
// again comes back with the same geometry and content (its file written
// anew is the same file); the session's window files are written at exit,
// restored at the next start up to the first missing number, and left alone
// by a batch run; out-of-range geometry restores nothing or falls back.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/signal_child.h"
#include "app/window_file_text.h"
#include "signal_window_test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class WindowFilesTest : public SignalWindowFixture {
 protected:
  // A window of the type on the signals, placed at (x, y) with size w x h.
  CTovSigChild* Open(int16_t type, CTovSignal* chain, int x, int y, int w, int h) {
    CTovSigChild* win = frame_->OpenWindowOfType(type, chain, std::string());
    if (!win) return nullptr;
    win->SetSize(x, y, w, h);
    gui_test::settle();
    return win;
  }
  // Restarts the program as a user does: close (the session is saved), start.
  void Restart() {
    Stop();
    frame_ = Start();
    gui_test::settle();
  }
};

TEST_F(WindowFilesTest, ASavedWindowComesBackWithItsGeometryAndContent) {
  CTovSignal* a = AddSignal("first");
  CTovSignal* b = AddSignal("second");
  for (int16_t type : {kSignalWindowType, kMultipleWindowType, kTagWindowType}) {
    SCOPED_TRACE(type);
    a->NextSelected = b;
    CTovSigChild* w = Open(type, a, 40 + type, 60, 520, 400);
    a->NextSelected = nullptr;
    ASSERT_NE(w, nullptr);
    const fs::path one = home_ / ("one" + std::to_string(type)), two = home_ / ("two" + std::to_string(type));
    fs::create_directories(one);
    fs::create_directories(two);
    w->SaveWindowAs((one / "w.hvf").string());
    // Each signal is saved beside the window file, named after it.
    ASSERT_TRUE(fs::exists(one / "w.hvf"));
    EXPECT_TRUE(fs::exists(one / "wa.hvb"));
    EXPECT_TRUE(fs::exists(one / "wb.hvb"));
    const wxRect rect = w->GetRect();
    w->Close(true);
    gui_test::settle();

    CTovSigChild* back = frame_->LoadWindowFile((one / "w.hvf").string());
    ASSERT_NE(back, nullptr);
    gui_test::settle();
    EXPECT_EQ(back->WindowType(), type);
    EXPECT_EQ(back->Canvas().Style().windowKind, type);
    EXPECT_EQ(back->GetRect(), rect);
    EXPECT_EQ(Shown(back), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(back->IsShown());
    back->SaveWindowAs((two / "w.hvf").string());
    EXPECT_EQ(file_text(two / "w.hvf"), file_text(one / "w.hvf"));
    EXPECT_EQ(file_text(two / "wa.hvb"), file_text(one / "wa.hvb"));
    const std::string text = file_text(one / "w.hvf");
    EXPECT_EQ(text.rfind("Halvarind", 0), 0u);
    EXPECT_NE(text.find("\n[Signal-window]\n" + std::to_string(type) + "\n520,400,0," + std::to_string(40 + type) +
                        ",60,"),
              std::string::npos);
    back->Close(true);
    gui_test::settle();
  }
}

TEST_F(WindowFilesTest, AScrollWindowIsNotSavedAndSaysWhy) {
  CTovSigChild* w = Open(kScrollWindowType, AddSignal("scrolled"), 10, 10, 500, 400);
  ASSERT_NE(w, nullptr);
  int asked = 0;
  modal_hooks().file = [&](const wxString&, long, wxString* path) {
    ++asked;
    *path = wxString::FromUTF8((home_ / "s.hvf").string());
    return true;
  };
  wxCommandEvent save(wxEVT_MENU, CTovSigChild::kSaveWindow);
  w->GetEventHandler()->ProcessEvent(save);
  w->SaveWindowAs((home_ / "s.hvf").string());
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(fs::exists(home_ / "s.hvf"));
  EXPECT_NE(ErrorText().Find("Error : A scroll window can't be saved"), wxNOT_FOUND);
  w->Close(true);
  gui_test::settle();
}

TEST_F(WindowFilesTest, CompanionFilesAreKeptUnlessTheUserAgrees) {
  CTovSigChild* w = Open(kSignalWindowType, AddSignal("kept"), 10, 10, 400, 300);
  ASSERT_NE(w, nullptr);
  const fs::path dir = home_ / "kept";
  fs::create_directories(dir);
  { std::ofstream(dir / "wa.hvb") << "old"; }
  int asked = 0;
  modal_hooks().ok_cancel = [&](const wxString&, const wxString&) { return ++asked, false; };
  w->SaveWindowAs((dir / "w.hvf").string());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(fs::exists(dir / "w.hvf"));
  EXPECT_EQ(file_text(dir / "wa.hvb"), "old");
  EXPECT_NE(ErrorText().Find("was kept, so the window was not saved"), wxNOT_FOUND);
  modal_hooks().ok_cancel = [](const wxString&, const wxString&) { return true; };
  w->SaveWindowAs((dir / "w.hvf").string());
  EXPECT_TRUE(fs::exists(dir / "w.hvf"));
  EXPECT_NE(file_text(dir / "wa.hvb"), "old");
  w->Close(true);
  gui_test::settle();
}

TEST_F(WindowFilesTest, GeometryOutOfRangeRestoresNothingOrFallsBack) {
  // A window file as the session writes one, its geometry line replaced.
  CTovSigChild* source = Open(kSignalWindowType, AddSignal("shown"), 10, 10, 400, 300);
  ASSERT_NE(source, nullptr);
  std::ostringstream written;
  ASSERT_TRUE(source->WriteWindowInfo(written, (home_ / "g.hvf").string(), true, nullptr));
  source->Close(true);
  gui_test::settle();
  std::istringstream lines(written.str());
  std::string banner, tag, type, geometry;
  std::getline(lines, banner);
  std::getline(lines, tag);
  std::getline(lines, type);
  std::getline(lines, geometry);
  const std::string canvasText = written.str().substr(static_cast<size_t>(lines.tellg()));
  // The area rectangle the file holds for the signal.
  double area[4] = {0, 0, 0, 0};
  const size_t ref = canvasText.find(":shown\n");
  ASSERT_NE(ref, std::string::npos);
  ASSERT_EQ(std::sscanf(canvasText.c_str() + ref + 7, "%lf,%lf,%lf,%lf", &area[0], &area[1], &area[2], &area[3]), 4);
  ASSERT_GT(area[2], 10.0);
  struct Case {
    const char* geometry;
    bool restored;
    wxRect rect;
    int cw, ch;  // the layout size afterwards; -1 when the file's is not taken
  };
  const Case cases[] = {
      {"3000,400,0,10,10,200,200", false, {}, 0, 0},
      {"600,450,0,5000,10,200,200", true, wxRect(0, 0, 600, 400), 200, 200},
      {"500,420,0,30,40,100,300", true, wxRect(30, 40, 500, 420), -1, -1},
      {"500,420", false, {}, 0, 0},
  };
  const fs::path file = home_ / "g.hvf";
  for (const Case& c : cases) {
    std::ofstream(file) << banner << '\n' << tag << '\n' << type << '\n' << c.geometry << '\n' << canvasText;
    const size_t before = SignalWindows().size();
    CTovSigChild* w = frame_->LoadWindowFile(file.string());
    gui_test::settle();
    if (!c.restored) {
      EXPECT_EQ(w, nullptr) << c.geometry;
      EXPECT_EQ(SignalWindows().size(), before) << c.geometry;
      continue;
    }
    ASSERT_NE(w, nullptr) << c.geometry;
    EXPECT_EQ(w->GetRect(), c.rect) << c.geometry;
    if (c.cw > 0) {
      // The area was laid out for cw x ch: the first drawing scales it to the canvas.
      const wxSize size = w->Canvas().GetCanvasSize();
      const CTovRect& base = w->Canvas().BaseRect();
      EXPECT_NEAR(base.x, area[0] * size.x / c.cw, 1e-9) << c.geometry;
      EXPECT_NEAR(base.y, area[1] * size.y / c.ch, 1e-9) << c.geometry;
      EXPECT_NEAR(base.w, area[2] * size.x / c.cw, 1e-9) << c.geometry;
      EXPECT_NEAR(base.h, area[3] * size.y / c.ch, 1e-9) << c.geometry;
    }
    EXPECT_EQ(Shown(w), std::vector<std::string>{"shown"});
    w->Close(true);
    gui_test::settle();
  }
  // A file that is no window file, and a window of an unknown type.
  std::ofstream(file) << "Halvarind\n[Signal-list]\n/a.hva\n";
  EXPECT_EQ(frame_->LoadWindowFile(file.string()), nullptr);
  EXPECT_NE(ErrorText().Find("holds no window"), wxNOT_FOUND);
  std::ofstream(file) << banner << "\n" << tag << "\n7\n" << geometry << '\n' << canvasText;
  EXPECT_EQ(frame_->LoadWindowFile(file.string()), nullptr);
  gui_test::settle();
  EXPECT_TRUE(SignalWindows().empty());
}

TEST_F(WindowFilesTest, TheSessionsWindowsAreSavedAtExitAndComeBackAtTheNextStart) {
  CTovSignal* a = AddSignal("alpha");
  CTovSignal* b = AddSignal("beta");
  // Three windows, the second a scroll window: the first and third are kept.
  ASSERT_NE(Open(kSignalWindowType, a, 20, 30, 480, 360), nullptr);
  ASSERT_NE(Open(kScrollWindowType, a, 100, 100, 400, 400), nullptr);
  ASSERT_NE(Open(kMultipleWindowType, b, 300, 200, 420, 330), nullptr);
  const fs::path dir = UserDir();
  ASSERT_TRUE(fs::is_directory(dir));
  // Files of an older session: 0 and 1 go before the new ones are written,
  // 3 lies behind the first gap and stays.
  for (const char* name : {"win0.hvf", "win1.hvf", "win3.hvf"}) std::ofstream(dir / name) << "old\n";
  Restart();
  EXPECT_TRUE(fs::exists(dir / "win0.hvf"));
  EXPECT_TRUE(fs::exists(dir / "win1.hvf"));
  EXPECT_FALSE(fs::exists(dir / "win2.hvf"));
  EXPECT_EQ(file_text(dir / "win3.hvf"), "old\n");
  const std::string first = file_text(dir / "win0.hvf"), second = file_text(dir / "win1.hvf");
  EXPECT_NE(first.find("\n0\n480,360,0,20,30,"), std::string::npos);
  EXPECT_NE(first.find("\n@0:alpha\n"), std::string::npos);
  EXPECT_NE(second.find("\n1\n420,330,0,300,200,"), std::string::npos);
  EXPECT_NE(second.find("\n@1:beta\n"), std::string::npos);

  // The start restored both windows, found their signals by their places.
  std::vector<CTovSigChild*> windows = SignalWindows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0]->GetRect(), wxRect(20, 30, 480, 360));
  EXPECT_EQ(Shown(windows[0]), std::vector<std::string>{"alpha"});
  EXPECT_EQ(windows[0]->WindowType(), kSignalWindowType);
  EXPECT_EQ(windows[1]->WindowType(), kMultipleWindowType);
  EXPECT_EQ(windows[1]->GetRect(), wxRect(300, 200, 420, 330));
  EXPECT_EQ(Shown(windows[1]), std::vector<std::string>{"beta"});
  // Unchanged, they are written as they were read.
  Restart();
  EXPECT_EQ(file_text(dir / "win0.hvf"), first);
  EXPECT_EQ(file_text(dir / "win1.hvf"), second);

  // A start with file 1 missing restores file 0 alone.
  Stop();
  fs::rename(dir / "win1.hvf", dir / "win2.hvf");
  frame_ = Start();
  gui_test::settle();
  windows = SignalWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(Shown(windows[0]), std::vector<std::string>{"alpha"});
}

}  // namespace

namespace {

TEST_F(WindowFilesTest, AtMostFiftyWindowFilesAreWrittenAndLoadWindowAsksForTheFile) {
  CTovSignal* s = AddSignal("many");
  for (int i = 0; i < kMaxWindowFiles + 2; ++i) ASSERT_NE(frame_->OpenSignalWindow(s), nullptr);
  gui_test::settle(5);
  Stop();
  EXPECT_TRUE(fs::exists(UserDir() / "win49.hvf"));
  EXPECT_FALSE(fs::exists(UserDir() / "win50.hvf"));
  EXPECT_FALSE(fs::exists(UserDir() / "win51.hvf"));
  frame_ = Start();
  gui_test::settle(5);
  EXPECT_EQ(SignalWindows().size(), static_cast<size_t>(kMaxWindowFiles));
  CloseAll(SignalWindows());
  // File > Load window reads the file the selector names.
  std::string asked;
  modal_hooks().file = [&](const wxString& message, long, wxString* path) {
    asked = message.utf8_string();
    *path = wxString::FromUTF8((UserDir() / "win7.hvf").string());
    return true;
  };
  wxCommandEvent load(wxEVT_MENU, CTovFrame::kLoadWindow);
  frame_->ProcessWindowEvent(load);
  gui_test::settle();
  EXPECT_EQ(asked, "Load window information");
  EXPECT_EQ(SignalWindows().size(), 1u);
}

TEST_F(WindowFilesTest, ABatchRunLeavesTheSessionsWindowFilesAlone) {
  ASSERT_NE(Open(kSignalWindowType, AddSignal("kept"), 20, 30, 480, 360), nullptr);
  Stop();
  const fs::path file = UserDir() / "win0.hvf";
  ASSERT_TRUE(fs::exists(file));
  const std::string text = file_text(file);
  struct stat before{};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  // The program in batch mode, with this test's HOME and without a display.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("LSAN_OPTIONS=", 0) != 0) env.push_back(v);
  }
  // Under the leak checker, the font library's caches are not the program's leaks.
  env.push_back(std::string("LSAN_OPTIONS=suppressions=") + HALVARIND_TEST_DATA + "/gtk_leaks.supp");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = HALVARIND_EXE, batch = "-b";
  char* argv[] = {exe.data(), batch.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  struct stat after{};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(file_text(file), text);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  frame_ = Start();
}

}  // namespace
