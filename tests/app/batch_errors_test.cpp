// Batch runs a user can act on: the named error file holds the real cause
// wherever -e stands, a successful run writes no error texts, refused calls
// name the function, the parameter or the file and why, and catalogue
// functions of variable input and output counts run from the command line.
#include <sys/mount.h>

#include "program_fixture.h"

using namespace program_test;

namespace {

class BatchErrors : public ProgramTest {
 protected:
  // Runs "-b" with the arguments and the error file; the exit status.
  int RunBatch(const std::vector<std::string>& args, bool error_file_first) {
    errors_ = dir_ / "err.txt";
    fs::remove(errors_);
    std::vector<std::string> all = {"-b"};
    if (error_file_first) all.push_back("-e" + errors_.string());
    all.insert(all.end(), args.begin(), args.end());
    if (!error_file_first) all.push_back("-e" + errors_.string());
    return Run(all, &stderr_);
  }
  std::string Errors() const { return read_text(errors_); }

  fs::path errors_;
  std::string stderr_;
};

}  // namespace

TEST_F(BatchErrors, TheErrorFileHoldsTheCauseWhereverItStands) {
  write_text(dir_ / "bad.hvm", "export float F(float x) {\nreturn x * 2\n}\n");
  for (bool first : {false, true}) {
    SCOPED_TRACE(first ? "-e first" : "-e last");
    EXPECT_EQ(RunBatch({"-mbad.hvm:F(2)", "-oout.hva"}, first), 1);
    const std::string text = Errors();
    EXPECT_NE(text.find("Compiling (bad.hvm)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("syntax error: '}' not expected in line 3"), std::string::npos) << text;

    EXPECT_EQ(RunBatch({"-m:Abs(ramp.hva)", "-oabs.hva"}, first), 0) << Errors();
    EXPECT_EQ(samples_of(dir_ / "abs.hva").size(), 5u);
    // A successful run leaves no error texts, not even the compile notes.
    EXPECT_EQ(Errors(), "");
  }
}

TEST_F(BatchErrors, RefusedCallsSayWhatFailedAndWhy) {
  write_text(dir_ / "broken.hva", "Halvarind 2.0 data file\ndatatype: SIGNAL\ntitle without colon\n");
  struct Case {
    std::string call;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"-m:MultConst(ramp.hva,abc)", {"(MultConst): parameter 2 (Multiplication factor) must be a number, not \"abc\"."}},
      {"-m:MultConst(ramp.hva,2x)", {"(MultConst)", "not \"2x\""}},
      {"-m:Add(ramp.hva,ramp.hva)",
       {"Number of parameters incorrect for this function", "(Add) takes 1 parameter; 2 given.",
        "separated by ':' (Add(a.hva:b.hva))"}},
      {"-m:Add(ramp.hva:ramp.hva:ramp.hva)", {"(Add) takes 2 signal files in parameter 1; 3 given."}},
      {"-m:Frobnicate(ramp.hva)", {"Can't start the macro, can't find ID.", "(Frobnicate)"}},
      {"-m:Abs(missing.hva)", {"Can't load this file :missing.hva: there is no such file.", "Can't load signal file"}},
      {"-m:Abs(broken.hva)",
       {"Can't load this file :broken.hva: it is not a signal file of this format (line 3 of the header has no ':')."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    fs::remove(dir_ / "out.hva");
    EXPECT_EQ(RunBatch({c.call, "-oout.hva"}, false), 1);
    const std::string text = Errors();
    for (const std::string& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir_ / "out.hva"));
  }
}

TEST_F(BatchErrors, VariableInputAndOutputCountsRunFromTheCommandLine) {
  // Every file of the input parameter is one input: three channels.
  ASSERT_EQ(RunBatch({"-m:GetMCSignal(ramp.hva:ramp.hva:ramp.hva)", "-omc.hva"}, false), 0) << Errors();
  CTovSignal mc;
  ASSERT_GE(mc.LoadSignal((dir_ / "mc.hva").string()), 0);
  EXPECT_EQ(mc.Dim, 3);
  EXPECT_EQ(Errors(), "");

  // A variable output count takes the largest result array: fifteen signals
  // of the signal bar, of which the outputs named are saved.
  std::string fifteen = "-i";
  for (int i = 0; i < 15; ++i) fifteen += std::string(i ? "," : "") + "ramp.hva";
  ASSERT_EQ(RunBatch({fifteen, "-m:GetSignals()", "-og1.hva,-,g3.hva"}, false), 0) << Errors();
  EXPECT_EQ(samples_of(dir_ / "g1.hva").size(), 5u);
  EXPECT_EQ(samples_of(dir_ / "g3.hva").size(), 5u);
  EXPECT_EQ(Errors(), "");
}

TEST_F(BatchErrors, TheStatusSaysWhetherTheAskedWorkWasDone) {
  write_text(dir_ / "twice.hvm", "export float Twice(float x) {\nreturn x * 2;\n}\n");
  write_text(dir_ / "list.hvl", "Halvarind macro list\n[Macro-list]\n" + (dir_ / "twice.hvm").string() + "\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> error_texts;  // in the -e file
  } cases[] = {
      {"-x alone", {"-x"}, 0, {}},
      {"a macro list after the call", {"-m-:Twice(2)", "list.hvl"}, 0, {}},
      {"an unknown argument after a call that ran", {"-m:Abs(ramp.hva)", "-oabs.hva", "notes.txt"}, 1,
       {"Usage: Halvarind", "Not a signal file, signal set or macro file (notes.txt)", "Error by parameter"}},
      {"-x where the file cannot be written", {"-x"}, 1, {"Can't write the menu strings file (hvmenustr.txt)."}},
      {"nothing asked", {"-n"}, 1, {"Can't start the macro, can't find ID."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ / "hvmenustr.txt");
    // A folder of that name keeps -x from writing the file.
    const bool blocked = c.status != 0 && c.args[0] == "-x";
    if (blocked) fs::create_directory(dir_ / "hvmenustr.txt");
    EXPECT_EQ(RunBatch(c.args, true), c.status) << Errors() << stderr_;
    if (c.args[0] == "-x") {
      EXPECT_EQ(fs::is_directory(dir_ / "hvmenustr.txt"), blocked);
      EXPECT_EQ(fs::is_regular_file(dir_ / "hvmenustr.txt"), !blocked);
    }
    const std::string text = Errors();
    for (const std::string& t : c.error_texts) EXPECT_NE(text.find(t), std::string::npos) << text;
    if (c.error_texts.empty()) {
      EXPECT_EQ(text, "");
    }
    // Every text went to the error file; standard error names it at most.
    EXPECT_EQ(stderr_.find("Usage"), std::string::npos) << stderr_;
    EXPECT_EQ(stderr_.find("Error by parameter"), std::string::npos) << stderr_;
  }
  EXPECT_EQ(samples_of(dir_ / "abs.hva").size(), 5u);
}

TEST_F(BatchErrors, AFailedRunNamesTheErrorFileOnlyWhenItHoldsTheTexts) {
  // The error file that -e names lies in a folder that does not exist.
  std::string err;
  EXPECT_EQ(Run({"-b", "-e" + (dir_ / "none" / "err.txt").string(), "-m:Frobnicate(ramp.hva)"}, &err), 1);
  EXPECT_NE(err.find("Can't start the macro, can't find ID."), std::string::npos) << err;
  EXPECT_NE(err.find("The batch call failed.\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("its errors are in"), std::string::npos) << err;

  // Without a home folder the default error file cannot be made either.
  home_ = dir_ / "no-home";
  EXPECT_EQ(Run({"-b", "-m:Frobnicate(ramp.hva)"}, &err), 1);
  EXPECT_NE(err.find("Can't start the macro, can't find ID."), std::string::npos) << err;
  EXPECT_EQ(err.find("its errors are in"), std::string::npos) << err;

  // A written error file is named.
  home_ = dir_ / "home";
  EXPECT_EQ(Run({"-b", "-e" + (dir_ / "err.txt").string(), "-m:Frobnicate(ramp.hva)"}, &err), 1);
  EXPECT_NE(err.find("its errors are in " + (dir_ / "err.txt").string()), std::string::npos) << err;
  EXPECT_EQ(err.find("Can't start the macro"), std::string::npos) << err;
}

TEST_F(BatchErrors, StartUpRemovesTemporaryFilesOfKilledRuns) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child);
  const fs::path stale[] = {dir_ / ("out.hva.hvtmp-" + gone + "-0"), home_ / ".Halvarind" / ("sig.hvs.hvtmp-" + gone + "-2")};
  const fs::path kept[] = {dir_ / "out.hva.hvtmp-1-0", dir_ / "out.hva.tmp"};
  for (const fs::path& p : stale) write_text(p, "partial");
  for (const fs::path& p : kept) write_text(p, "other");
  EXPECT_EQ(RunBatch({"-x"}, true), 0) << Errors();
  for (const fs::path& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}

TEST_F(BatchErrors, APictureOnAFullDiskFailsTheRunAndKeepsTheOldPicture) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const fs::path disk = dir_ / "disk";
  fs::create_directory(disk);
  // Two pages: one for the old picture, one for the start of the new one.
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8k") != 0) GTEST_SKIP() << "no tmpfs mount here";
  struct Unmount {
    const fs::path& at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{disk};
  for (const char* name : {"abs.bmp", "abs.xpm", "abs.png", "abs.jpg"}) {
    SCOPED_TRACE(name);
    const fs::path picture = disk / name;
    write_text(picture, "good");
    const int status = RunBatch({"-m:Abs(ramp.hva)", "-oabs.hva", "-p" + picture.string() + ":1600;1600"}, true);
    const std::string text = Errors();
    EXPECT_EQ(status, 1);
    EXPECT_NE(text.find("Can't save the picture " + picture.string() + ": No space left on device"),
              std::string::npos)
        << text;
    EXPECT_EQ(read_text(picture), "good");
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(disk)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    fs::remove(picture);
  }
}
