// The headless application core: the close guard, what each run mode saves,
// the user directory's files read back by the next start, -z, the
// remembered directories and the command-line actions on the signal bar.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app_core.h"
#include "recording_core.h"
#include "toolkit_leaks.h"
#include "macro/macro_manager.h"
#include "signal/signal_bar.h"

namespace {

namespace fs = std::filesystem;

class AppCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/halvarind_core_XXXXXX";
    home_ = ::mkdtemp(tmpl);
    const char* old = std::getenv("HOME");
    old_home_ = old ? old : "";
    ::setenv("HOME", home_.c_str(), 1);
    // The installation directory with its macro folder.
    install_ = home_ / "install";
    fs::create_directories(install_ / "macros");
    ::setenv("ZEVERIZAVUZIR", install_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("HOME", old_home_.c_str(), 1);
    ::unsetenv("ZEVERIZAVUZIR");
    fs::remove_all(home_);
  }
  static void WriteMacro(const fs::path& file, const std::string& name) {
    std::ofstream(file) << "export int " << name << "(int n) { return n; }\n";
  }
  static void WriteList(const fs::path& list, const fs::path& macro) {
    std::ofstream(list) << "Halvarind\n[Macro-list]\n" << macro.string() << "\n";
  }
  fs::path install_;
  fs::path User() const { return home_ / ".Halvarind"; }

  fs::path home_;
  std::string old_home_;
};

int mode_of(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

}  // namespace

TEST_F(AppCoreTest, StartSwitchesLaterOnesWin) {
  EXPECT_EQ(scan_start_switches({"x", "-b", "-bs"}).mode, 2);
  EXPECT_EQ(scan_start_switches({"x", "-bs", "-b"}).mode, 1);
  EXPECT_TRUE(scan_start_switches({"x", "--help"}).help);
  EXPECT_EQ(scan_start_switches({"x", "--help"}).mode, 0);
  CTovStartSwitches s = scan_start_switches({"x", "-n", "-z"});
  EXPECT_FALSE(s.load_start_files);
  EXPECT_TRUE(s.start_afresh);
}

TEST_F(AppCoreTest, CloseIsRefusedWhileThreadsRun) {
  RecordingCore core(0);
  int thread = 0;
  core.RegisterThread(&thread);
  EXPECT_FALSE(core.RequestClose());
  EXPECT_NE(core.errors.find("Can't close application.\nThere are running threads."), std::string::npos);
  EXPECT_FALSE(fs::exists(User() / "Halvarind.ini"));
  // -ds must not pull signals from under the thread either.
  core.RemoveAllSignals();
  EXPECT_NE(core.errors.find("They are used by a thread."), std::string::npos);
  core.UnregisterThread(nullptr);
  core.UnregisterThread(&thread);
  EXPECT_TRUE(core.RequestClose());
}

TEST_F(AppCoreTest, InteractiveCloseSavesWhatTheNextStartReads) {
  {
    RecordingCore core(0);
    ASSERT_TRUE(fs::is_directory(User()));
    EXPECT_EQ(mode_of(User()), 0700);
    CTovIniRead first;
    EXPECT_FALSE(core.ReadIniFile(&first));
    EXPECT_TRUE(core.FirstStart());
    core.Prefs().ShowTips = false;
    core.Prefs().AxisWidth = 4;
    core.Prefs().IncludePaths.push_back("/extra/include");
    core.SetLastDir("/data/signals/a.hva", 1);
    ASSERT_TRUE(core.LoadArgumentFile(std::string(HALVARIND_TEST_DATA) + "/ramp.hva"));
    ASSERT_TRUE(core.RequestClose());
  }
  for (const char* name : {"Halvarind.ini", "HVtext.ini", "dir.ini", "sig.hvs"})
    EXPECT_EQ(mode_of(User() / name), 0600) << name;
  RecordingCore next(0);
  CTovIniRead read;
  EXPECT_TRUE(next.ReadIniFile(&read));
  EXPECT_FALSE(next.FirstStart());
  EXPECT_FALSE(next.Prefs().ShowTips);
  EXPECT_EQ(next.Prefs().AxisWidth, 4);
  ASSERT_EQ(next.Prefs().IncludePaths.size(), 2u);
  EXPECT_EQ(next.Prefs().IncludePaths[1], "/extra/include");
  EXPECT_EQ(next.GetLastDir(1), "/data/signals");
  EXPECT_EQ(next.GetLastDir(2), "/data/signals");  // falls back to the loading directory
  EXPECT_EQ(next.GetLastDir(7), home_.string() + "/");
  next.LoadStartSignals();
  EXPECT_EQ(next.Bar()->GetCount(), 1);
}

TEST_F(AppCoreTest, ADamagedSavedSetIsReportedAndKeptAside) {
  const std::string ramp = std::string(HALVARIND_TEST_DATA) + "/ramp.hva";
  std::string good;
  {
    RecordingCore core(0);
    ASSERT_TRUE(core.LoadArgumentFile(ramp));
    ASSERT_TRUE(core.LoadArgumentFile(ramp));
    ASSERT_TRUE(core.RequestClose());
    std::ifstream in(User() / "sig.hvs", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(good.size(), 20u);
  struct Case {
    const char* what;
    std::string bytes;
    bool damaged;
    int loaded;
  };
  const Case cases[] = {
      {"the second record cut short", good.substr(0, good.size() - 10), true, 1},
      {"not a signal set", "x" + good.substr(1), true, 0},
      {"a count of more records than it holds", good.substr(0, 1) + "\x03" + good.substr(2), true, 2},
      {"saved while restoring was off", "", false, 0},
      {"a sound set", good, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(User() / "sig.hvs.damaged");
    std::ofstream(User() / "sig.hvs", std::ios::binary | std::ios::trunc) << c.bytes;
    RecordingCore core(0);
    core.LoadStartSignals();
    EXPECT_EQ(core.Bar()->GetCount(), c.loaded);
    if (!c.damaged) {
      EXPECT_EQ(core.errors.find("damaged"), std::string::npos) << core.errors;
      EXPECT_TRUE(fs::exists(User() / "sig.hvs"));
      EXPECT_FALSE(fs::exists(User() / "sig.hvs.damaged"));
      continue;
    }
    const std::string set = (User() / "sig.hvs").string();
    EXPECT_NE(core.errors.find(set + " is damaged"), std::string::npos) << core.errors;
    EXPECT_NE(core.errors.find(set + ".damaged"), std::string::npos) << core.errors;
    // The damaged file lies aside as it was, so the save at exit cannot
    // overwrite what might still be recovered from it.
    EXPECT_FALSE(fs::exists(User() / "sig.hvs"));
    std::ifstream in(User() / "sig.hvs.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.bytes);
  }
}

TEST_F(AppCoreTest, StartAfreshDeletesTheIniFile) {
  fs::create_directories(User());
  std::ofstream(User() / "Halvarind.ini") << "Halvarind\n1024,768,0\n0\n";
  RecordingCore core(0, true);
  CTovIniRead read;
  EXPECT_FALSE(core.ReadIniFile(&read));
  EXPECT_FALSE(fs::exists(User() / "Halvarind.ini"));
  EXPECT_TRUE(core.FirstStart());
}

TEST_F(AppCoreTest, BatchAndSilentRunsSaveNothing) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    RecordingCore core(mode);
    ASSERT_TRUE(core.RequestClose());
    EXPECT_FALSE(fs::exists(User() / "Halvarind.ini"));
    EXPECT_FALSE(fs::exists(User() / "sig.hvs"));
  }
}

TEST_F(AppCoreTest, PlainArgumentsLoadByType) {
  RecordingCore core(1);
  const std::string ramp = std::string(HALVARIND_TEST_DATA) + "/ramp.hva";
  EXPECT_TRUE(core.LoadArgumentFile(ramp));
  EXPECT_EQ(core.Bar()->GetCount(), 1);
  EXPECT_FALSE(core.LoadArgumentFile("notes.txt"));
  EXPECT_FALSE(core.LoadArgumentFile("sound.wav"));
  EXPECT_EQ(core.ParseCommandLine({"x", "-i" + ramp + "," + ramp}), 0);
  EXPECT_EQ(core.Bar()->GetCount(), 3);
  EXPECT_EQ(core.ParseCommandLine({"x", "-ds"}), 0);
  EXPECT_EQ(core.Bar()->GetCount(), 0);
}

TEST_F(AppCoreTest, CatalogueCallRunsAndAnOutputThatCannotBeWrittenFails) {
  RecordingCore core(1);
  const std::string ramp = std::string(HALVARIND_TEST_DATA) + "/ramp.hva";
  const std::string out = (home_ / "abs.hva").string();
  EXPECT_EQ(core.ParseCommandLine({"x", "-m:Abs(" + ramp + ")", "-o" + out}), 0);
  EXPECT_FALSE(core.RunBatchCall());
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(core.ParseCommandLine({"x", "-o/no/such/dir/abs.hva"}), 0);
  EXPECT_TRUE(core.RunBatchCall());
}

// Which macros a start loads: the user's list, else the installation's,
// else (first start only) every file of the installation's macro folder.
TEST_F(AppCoreTest, StartMacrosComeFromTheListsOrTheMacroFolder) {
  WriteMacro(install_ / "macros" / "folder.hvm", "FromFolder");
  WriteMacro(install_ / "listed.hvm", "FromList");
  struct Case {
    const char* what;
    bool user_list, ini, restore, afresh;
    const char* loaded;  // the function expected, or "" for none
  };
  const Case cases[] = {
      {"user list", true, true, true, false, "FromList"},
      {"list with RestoreMacros off", true, true, false, false, ""},
      {"first start without a list", false, false, true, false, "FromFolder"},
      {"later start without a list", false, true, true, false, ""},
      {"-z deletes the user list and scans the folder", true, true, true, true, "FromFolder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(User());
    fs::create_directories(User());
    if (c.user_list) WriteList(User() / "macro.hvl", install_ / "listed.hvm");
    if (c.ini) {
      CTovSettings prefs;
      prefs.RestoreMacros = c.restore;
      std::ofstream(User() / "Halvarind.ini") << ini_file_text(CTovFrameGeometry{}, prefs);
    }
    RecordingCore core(0, c.afresh);
    CTovIniRead read;
    core.ReadIniFile(&read);
    core.LoadStartMacros();
    const bool folder = core.Macros()->FindExportFunction("FromFolder") >= 0;
    const bool listed = core.Macros()->FindExportFunction("FromList") >= 0;
    EXPECT_EQ(folder, std::string(c.loaded) == "FromFolder");
    EXPECT_EQ(listed, std::string(c.loaded) == "FromList");
    if (c.afresh) {
      EXPECT_FALSE(fs::exists(User() / "macro.hvl"));
    }
  }
}

TEST_F(AppCoreTest, WithoutHomeTheUserDirectoryIsInTheWorkingDirectory) {
  const fs::path cwd = fs::current_path();
  fs::current_path(home_);
  ::unsetenv("HOME");
  {
    RecordingCore core(1);
    EXPECT_EQ(core.UserDir(), "./.Halvarind");
    EXPECT_TRUE(fs::is_directory(home_ / ".Halvarind"));
  }
  fs::current_path(cwd);
}

// With "Signals " of "Restore all loaded" off, an exit leaves the saved set
// empty, while Options > Save configuration always writes it.
TEST_F(AppCoreTest, SaveConfigurationWritesTheSignalSetEvenWhenRestoreIsOff) {
  RecordingCore core(0);
  ASSERT_TRUE(core.LoadArgumentFile(std::string(HALVARIND_TEST_DATA) + "/ramp.hva"));
  core.Prefs().RestoreSignals = false;
  core.SettingsChanged();
  core.SaveAll(true);
  const auto saved = fs::file_size(User() / "sig.hvs");
  EXPECT_GT(saved, 0u);
  EXPECT_FALSE(core.Prefs().RestoreSignals);  // back to its value
  ASSERT_TRUE(core.RequestClose());
  EXPECT_EQ(fs::file_size(User() / "sig.hvs"), 0u);
}

namespace {

// Waits at most 30 s for the core's threads to end.
bool threads_end(const CTovAppCore& core) {
  for (int i = 0; i < 3000 && core.RunningThreads() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return core.RunningThreads() == 0;
}

}  // namespace

// A server takes call after call: each call's input and output signals go
// once its outputs are written, so the bar (and memory) stays flat; the
// signals -i listed stay, and -ds still clears everything.
TEST_F(AppCoreTest, CallsOutsideTheWorkbenchDeleteTheSignalsTheyLoadedAndMade) {
  const std::string ramp = std::string(HALVARIND_TEST_DATA) + "/ramp.hva";
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    RecordingCore core(mode);
    ASSERT_EQ(core.ParseCommandLine({"x", "-i" + ramp}), 0);
    const std::vector<int32_t> listed = core.Bar()->Serials();
    ASSERT_EQ(listed.size(), 1u);
    int programs = -1;
    for (int k = 0; k < 300; ++k) {
      const std::string out = (home_ / ("abs" + std::to_string(k % 3) + ".hva")).string();
      fs::remove(out);
      ASSERT_EQ(core.ParseCommandLine({"x", "-m:Abs(" + ramp + ")", "-o" + out, "-s"}), 0) << k;
      ASSERT_TRUE(fs::exists(out)) << k;
      ASSERT_EQ(core.Bar()->Serials(), listed) << k;
      // Each -m replaces the wrapper the last one compiled.
      if (programs < 0) programs = core.Macros()->ProgramCount();
      ASSERT_EQ(core.Macros()->ProgramCount(), programs) << k;
    }
    // A call whose output cannot be written fails, and releases its signals too.
    EXPECT_EQ(core.ParseCommandLine({"x", "-o/no/such/dir/abs.hva", "-s"}), 1);
    EXPECT_EQ(core.Bar()->Serials(), listed);
    EXPECT_EQ(core.ParseCommandLine({"x", "-ds"}), 0);
    EXPECT_EQ(core.Bar()->GetCount(), 0);
  }
}

// In the workbench the call runs in a thread of its own (the request only
// starts it), its results stay in the signal bar, and what would conflict
// with it is refused until it ends.
TEST_F(AppCoreTest, AWorkbenchCallRunsInItsThreadAndKeepsItsResults) {
  const std::string ramp = std::string(HALVARIND_TEST_DATA) + "/ramp.hva";
  const std::string out = (home_ / "abs.hva").string();
  RecordingCore core(0);
  ASSERT_EQ(core.ParseCommandLine({"x", "-i" + ramp, "-m:Abs(" + ramp + ")", "-o" + out}), 0);
  {
    // Holding the bar keeps the call from loading its input: it is running.
    std::lock_guard<std::recursive_mutex> hold(CTovSignalBar::Lock());
    EXPECT_EQ(core.ParseCommandLine({"x", "-s"}), 0);
    EXPECT_EQ(core.RunningThreads(), 1);
    struct Case {
      const char* line;
      const char* text;
    };
    for (const Case& c : {Case{"-s", "Can't run the batch call.\nThere are running threads."},
                          Case{"-m:Abs(a.hva)", "Can't change the macros.\nThere are running threads."},
                          Case{"-dm", "Can't change the macros.\nThere are running threads."},
                          Case{"-ds", "Can't delete the signals.\nThey are used by a thread."}}) {
      core.errors.clear();
      EXPECT_EQ(core.ParseCommandLine({"x", c.line}), 1) << c.line;
      EXPECT_NE(core.errors.find(c.text), std::string::npos) << core.errors;
    }
    EXPECT_EQ(core.Bar()->GetCount(), 1);
    EXPECT_GE(core.Macros()->ProgramCount(), 1);
    EXPECT_FALSE(core.RequestClose());
  }
  ASSERT_TRUE(threads_end(core));
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(core.Bar()->GetCount(), 3);  // -i's, and the call's input and result
  // The next call may start now.
  fs::remove(out);
  EXPECT_EQ(core.ParseCommandLine({"x", "-s"}), 0);
  ASSERT_TRUE(threads_end(core));
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(core.Bar()->GetCount(), 5);
}

TEST_F(AppCoreTest, AWorkbenchCallsSignalsCannotBeDeletedWhileItRuns) {
  const std::string ramp = std::string(HALVARIND_TEST_DATA) + "/ramp.hva";
  const fs::path slow = home_ / "slow.hvm";
  std::ofstream(slow) << "export signal Slow(signal s, int n) { int i; i = 0; while (i < n) { i++; } return Abs(s); }\n";
  const std::string out = (home_ / "slow.hva").string();
  RecordingCore core(0);
  // Long enough to be caught running: a few seconds of the interpreter's
  // loop (the sanitizers slow it about thirty times).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  const std::string steps = "1000000";
#else
  const std::string steps = "10000000";
#endif
  ASSERT_EQ(core.ParseCommandLine({"x", "-m" + slow.string() + ":Slow(" + ramp + "," + steps + ")", "-o" + out, "-s"}), 0);
  for (int i = 0; i < 3000 && core.Bar()->GetCount() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(core.Bar()->GetCount(), 1);
  ASSERT_EQ(core.RunningThreads(), 1) << "the call ended too soon";
  EXPECT_EQ(core.Bar()->DeleteSignal(0), 0);  // the call's input
  ASSERT_TRUE(threads_end(core));
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(core.Bar()->GetCount(), 2);
  EXPECT_EQ(core.Bar()->DeleteSignal(0), 1);  // free again
}
