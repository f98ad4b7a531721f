#include "signal/message_bridges.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/fd_write.h"
#include "signal/frame_services.h"
#include "temp_dir.h"

namespace {

// Frame services that record what each window receives and which form of
// the writer was used.
class RecordingFrame : public CTovFrameServices {
 public:
  void ErrorWindow(const std::string& t) override { Add(error, t); }
  void MessageWindow(const std::string& t) override { Add(message, t); }
  void ReportWindow(const std::string& t) override { Add(report, t); }
  void RingBell() override { ++bells; }
  void WriteText(const std::string& t, int16_t kind) override {
    {
      std::lock_guard<std::mutex> g(lock);
      worker_kinds.push_back(kind);
    }
    CTovFrameServices::WriteText(t, kind);
  }
  std::string Get(const std::string& w) {
    std::lock_guard<std::mutex> g(lock);
    return w;
  }

  std::mutex lock;
  std::string error, message, report;
  std::vector<int16_t> worker_kinds;
  int bells = 0;

 private:
  void Add(std::string& w, const std::string& t) {
    std::lock_guard<std::mutex> g(lock);
    w += t;
  }
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class MessageBridges : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_sink_ = current_bridge_sink();
    previous_frame_ = set_frame_services(&frame_);
    install_signal_bridges();
    CTovStoreSettings s;
    s.user_dir = dir_.path();
    s.error_file = "errors.log";  // no '/': lies in the user directory
    s.message_file = dir_.file("messages.log");
    frame_.SetSettings(s);
  }
  void TearDown() override {
    set_bridge_sink(&previous_sink_);
    set_frame_services(previous_frame_);
    run_mode = CTovRunMode::Interactive;
  }

  halvarind_test::TempDir dir_;
  RecordingFrame frame_;
  BridgeSink previous_sink_;
  CTovFrameServices* previous_frame_ = nullptr;
};

TEST_F(MessageBridges, MainThreadFormsWriteDirectly) {
  msg_error("abc");
  msg_error_raw("abc");
  msg_output("one ");
  msg_output("line\n");
  msg_report("r\n");
  msg_error(nullptr);
  EXPECT_EQ(frame_.error, "Error : abc\nabc\nError : \n");
  EXPECT_EQ(frame_.message, "one line\n");
  EXPECT_EQ(frame_.report, "r\n");
  EXPECT_TRUE(frame_.worker_kinds.empty());
  EXPECT_EQ(Slurp(dir_.file("errors.log")), "abc\nabc\n\n");
  EXPECT_EQ(Slurp(dir_.file("messages.log")), "one line\n");
}

TEST_F(MessageBridges, WorkerThreadTextsReachWindowsAndFilesBeforeReturning) {
  std::string file_after_error;
  std::thread worker([&] {
    msg_error("abc");
    file_after_error = Slurp(dir_.file("errors.log"));
    msg_error_raw("raw");
    msg_output("out\n");
    msg_report("rep\n");
  });
  worker.join();
  EXPECT_EQ(file_after_error, "abc\n");
  EXPECT_EQ(frame_.error, "Error : abc\nraw\n");
  EXPECT_EQ(frame_.message, "out\n");
  EXPECT_EQ(frame_.report, "rep\n");
  EXPECT_EQ(frame_.worker_kinds, (std::vector<int16_t>{0, 3, 1, 2}));
  EXPECT_EQ(Slurp(dir_.file("errors.log")), "abc\nraw\n");
}

TEST_F(MessageBridges, ManyWorkersKeepEachTextWhole) {
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([t] {
      for (int i = 0; i < 50; ++i) msg_errorf("worker %d text %d", t, i);
    });
  for (auto& w : workers) w.join();
  std::istringstream lines(Slurp(dir_.file("errors.log")));
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    EXPECT_EQ(line.rfind("worker ", 0), 0u) << line;
    ++n;
  }
  EXPECT_EQ(n, 200);
}

TEST_F(MessageBridges, ErrorDialogPreferenceQueuesAtMostFiftyBoxes) {
  CTovStoreSettings s = frame_.Settings();
  s.error_dialog = true;
  frame_.SetSettings(s);
  msg_error_raw("no box");
  EXPECT_TRUE(frame_.TakeResultPairs().empty());
  for (int i = 0; i < 51; ++i) msg_errorf("e%d", i);
  auto pairs = frame_.TakeResultPairs();
  ASSERT_EQ(pairs.size(), 50u);
  EXPECT_EQ(pairs[0], std::make_pair(std::string("e0"), std::string("Error ")));
  EXPECT_EQ(frame_.bells, 51);
  frame_.macro_running = true;  // no boxes while a macro thread runs
  msg_error("m");
  frame_.macro_running = false;
  run_mode = CTovRunMode::Hidden;
  msg_error("hidden");
  EXPECT_TRUE(frame_.TakeResultPairs().empty());
  EXPECT_EQ(post_message_box("t", "c"), 4);
  EXPECT_EQ(frame_.TakeResultPairs().size(), 1u);
}

TEST_F(MessageBridges, BatchModeWritesOnlyTheFiles) {
  run_mode = CTovRunMode::Batch;
  msg_error("abc");
  msg_output("m\n");
  EXPECT_EQ(frame_.error, "");
  EXPECT_EQ(frame_.message, "");
  EXPECT_EQ(Slurp(dir_.file("errors.log")), "abc\n");
  EXPECT_EQ(Slurp(dir_.file("messages.log")), "m\n");

  CTovStoreSettings s = frame_.Settings();
  s.error_file.clear();
  frame_.SetSettings(s);
  testing::internal::CaptureStderr();
  msg_error("lost?");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error : lost?\n");
}

TEST_F(MessageBridges, LogFilesAreTheUsersOnly) {
  msg_error("x");
  struct stat st;
  ASSERT_EQ(::stat(dir_.file("errors.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MessageBridges, SaveOptionReadsTheImportSignalType) {
  CTovStoreSettings s = frame_.Settings();
  s.ascii_import.signal_type = 3;
  frame_.SetSettings(s);
  EXPECT_EQ(save_option(), 3);
}

ssize_t full_disk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(MessageBridges, LogFilesThatAreLinksOrOthersAreRefusedWithTheReason) {
  run_mode = CTovRunMode::Batch;
  const std::string victim = dir_.file("victim.txt");
  std::ofstream(victim) << "precious\n";
  const std::string shared = dir_.file("shared");
  std::filesystem::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  struct Case {
    const char* what;
    std::string log;
    const char* reason;
    bool needs_root;
  } cases[] = {
      {"a link to another file", dir_.file("err-link.txt"), "it is a symbolic link", false},
      {"a dangling link", dir_.file("err-dangling.txt"), "it is a symbolic link", false},
      {"a named pipe", dir_.file("err-fifo"), "it is not a plain file", false},
      {"another user's file in a sticky folder", shared + "/err.txt", "it belongs to another user in a shared folder",
       true},
  };
  ::symlink(victim.c_str(), cases[0].log.c_str());
  ::symlink(dir_.file("made-by-link.txt").c_str(), cases[1].log.c_str());
  ::mkfifo(cases[2].log.c_str(), 0600);
  std::ofstream(cases[3].log) << "theirs\n";
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(cases[3].log.c_str(), 65534, 65534), 0);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && !root) continue;
    CTovStoreSettings s = frame_.Settings();
    s.error_file = c.log;
    frame_.SetSettings(s);
    testing::internal::CaptureStderr();
    msg_error("first");
    msg_error("second");
    const std::string said = testing::internal::GetCapturedStderr();
    // The reason once, then every text, on standard error.
    EXPECT_EQ(said, "Can't write to the file " + c.log + ": " + c.reason + ".\nError : first\nError : second\n");
    EXPECT_FALSE(frame_.LogWhole(c.log));
  }
  EXPECT_EQ(Slurp(victim), "precious\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.file("made-by-link.txt")));
  if (root) {
    EXPECT_EQ(Slurp(cases[3].log), "theirs\n");
  }

  // The user's own file in the sticky folder is written.
  CTovStoreSettings s = frame_.Settings();
  s.error_file = shared + "/mine.txt";
  frame_.SetSettings(s);
  msg_error("kept");
  EXPECT_EQ(Slurp(shared + "/mine.txt"), "kept\n");
  EXPECT_TRUE(frame_.LogWhole(s.error_file));
}

TEST_F(MessageBridges, AnErrorFileOnAFullDiskSendsTheTextsToStandardError) {
  run_mode = CTovRunMode::Batch;
  msg_error("written");
  EXPECT_TRUE(frame_.LogWhole("errors.log"));
  testing::internal::CaptureStderr();
  const CTovWriteCall previous = set_write_call(full_disk);
  msg_error("not lost");
  msg_output("message\n");
  set_write_call(previous);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Can't write to the file " + dir_.file("errors.log") +
                      ": No space left on device.\nError : not lost\nCan't write to the file " +
                      dir_.file("messages.log") + ": No space left on device.\nmessage\n");
  EXPECT_FALSE(frame_.LogWhole("errors.log"));
  EXPECT_EQ(Slurp(dir_.file("errors.log")), "written\n");
}

}  // namespace
