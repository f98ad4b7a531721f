// The built program in its headless modes, started with no X display at all
// and with HOME pointing at a fresh directory: --help, batch runs that
// succeed and fail, what a batch run leaves of the saved session, and the
// silent mode's command server.
#include "app/command_line.h"
#include "program_fixture.h"

using namespace program_test;

TEST_F(ProgramTest, HelpPrintsTheTextsAndTouchesNothing) {
  std::string err;
  EXPECT_EQ(Run({"--help"}, &err), 0);
  EXPECT_EQ(err, full_help_text());
  EXPECT_FALSE(fs::exists(home_ / ".Halvarind"));
}

TEST_F(ProgramTest, BatchRunWritesTheResultAndTheLogs) {
  std::string err;
  const fs::path errors = dir_ / "err.txt", messages = dir_ / "msg.txt";
  EXPECT_EQ(Run({"-b", "-m:Abs(ramp.hva)", "-oabs.hva", "-e" + errors.string(), "-r" + messages.string()}, &err), 0)
      << err << read_text(errors);
  std::vector<float> out = samples_of(dir_ / "abs.hva");
  ASSERT_EQ(out.size(), 5u);
  const float expected[] = {2, 1, 0, 1.5f, 3};
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]);
  EXPECT_EQ(read_text(errors).find("Error"), std::string::npos);
  // The user directory is private.
  struct stat st {};
  ASSERT_EQ(::stat((home_ / ".Halvarind").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ProgramTest, MacroFileCallWritesItsValueToTheMessageFile) {
  fs::copy_file(fs::path(HALVARIND_TEST_DATA) / "twice.hvm", dir_ / "twice.hvm");
  std::string err;
  const fs::path messages = dir_ / "msg.txt";
  EXPECT_EQ(Run({"-b", "-mtwice.hvm:Twice(21)", "-r" + messages.string()}, &err), 0) << err;
  EXPECT_EQ(read_text(messages), "42\n");
}

TEST_F(ProgramTest, FailedBatchCallsExitNonZeroWithTheirTexts) {
  struct Case {
    std::vector<std::string> args;
    std::string error_text;
  };
  const Case cases[] = {
      {{"-m:NoSuchFunction(ramp.hva)", "-oout.hva"}, "Can't start the macro, can't find ID."},
      {{"-m:Abs(missing.hva)", "-oout.hva"}, "Can't load signal file"},
      {{"-m:Abs(ramp.hva,3)", "-oout.hva"}, "Number of parameters incorrect for this function"},
      {{}, "Can't start the macro, can't find ID."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error_text);
    const fs::path errors = dir_ / "err.txt";
    fs::remove(errors);
    std::vector<std::string> args = {"-b", "-e" + errors.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string err;
    EXPECT_NE(Run(args, &err), 0);
    EXPECT_NE(read_text(errors).find(c.error_text), std::string::npos) << read_text(errors);
    EXPECT_NE(err.find("The batch call failed; its errors are in " + errors.string()), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir_ / "out.hva"));
  }
}

TEST_F(ProgramTest, BatchRunKeepsTheSavedSession) {
  const fs::path user = home_ / ".Halvarind";
  write_text(user / "sig.hvs", "saved signal set");
  write_text(user / "win0.hvf", "saved window");
  std::string err;
  Run({"-b", "-m:Abs(ramp.hva)", "-oabs.hva"}, &err);
  EXPECT_EQ(read_text(user / "sig.hvs"), "saved signal set");
  EXPECT_EQ(read_text(user / "win0.hvf"), "saved window");
  EXPECT_FALSE(fs::exists(user / "Halvarind.ini"));
}

TEST_F(ProgramTest, SilentModeServesTheCommandPortUntilQuit) {
  const int port = free_port();
  write_text(home_ / ".Halvarind" / "Halvarind.ini", "Halvarind\n[Command server]\n0," + std::to_string(port) + "\n");
  const fs::path errors = dir_ / "err.txt";
  pid_t pid = Start({"-bs", "-e" + errors.string()}, dir_ / "stderr.txt");
  int fd = connect_retrying(port);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  EXPECT_TRUE(request(fd, "-m:Abs(ramp.hva)\n-osilent.hva\n"));
  EXPECT_TRUE(request(fd, "-s\n"));
  EXPECT_EQ(samples_of(dir_ / "silent.hva").size(), 5u) << read_text(errors);
  EXPECT_TRUE(request(fd, "-q\n-iramp.hva\n"));
  ::close(fd);
  EXPECT_EQ(Wait(pid), 0);
  EXPECT_FALSE(fs::exists(home_ / ".Halvarind" / "sig.hvs"));
}

TEST_F(ProgramTest, InteractiveRunClosesOnQuitAndSavesItsFiles) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  keep_display_ = true;
  const int port = free_port();
  write_text(home_ / ".Halvarind" / "Halvarind.ini", "Halvarind\n[Command server]\n0," + std::to_string(port) + "\n");
  pid_t pid = Start({"ramp.hva"}, dir_ / "stderr.txt");
  int fd = connect_retrying(port);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  EXPECT_TRUE(request(fd, "-q\n"));
  ::close(fd);
  EXPECT_EQ(Wait(pid), 0) << read_text(dir_ / "stderr.txt");
  const std::string ini = read_text(home_ / ".Halvarind" / "Halvarind.ini");
  EXPECT_NE(ini.find("[Config 2.04]"), std::string::npos);
  EXPECT_NE(ini.find("[Command server]\n0," + std::to_string(port)), std::string::npos);
  // The signal given on the command line is in the saved signal set.
  EXPECT_TRUE(fs::exists(home_ / ".Halvarind" / "sig.hvs"));
}

TEST_F(ProgramTest, InteractiveRunWithoutADisplaySaysSo) {
  std::string err;
  EXPECT_EQ(Run({}, &err), 1);
  EXPECT_NE(err.find("no display"), std::string::npos);
}
