// Replacing files safely: a failed write (a full disk, injected through the
// write call) leaves the old file and no temporary file, modes follow the
// umask or stay private, and temporary files of killed runs are removed.
#include "numlib/safe_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "filling_disk.h"
#include "numlib/fd_write.h"
#include "signal/file_handler.h"
#include "temp_dir.h"

namespace {

std::string content_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A set makes the order of the directory listing irrelevant. Comparing the whole set also finds
// any temporary file left behind, whatever its name.
std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  // The mask removes the file type and keeps the permission bits with the set-id and sticky bits.
  return st.st_mode & 07777;
}


// Sends file writes to a disk with the given room for as long as it lives. The write call is
// shared by the whole process, so the destructor puts the previous one back.
struct FullDisk {
  explicit FullDisk(size_t bytes) {
    filling_disk::room = bytes;
    previous = set_write_call(filling_disk::write);
  }
  ~FullDisk() { set_write_call(previous); }
  CTovWriteCall previous;
};

// umask returns the mask it replaces, and that is the one way to learn it; the destructor restores
// it because the mask belongs to the whole process.
struct Umask {
  explicit Umask(mode_t m) : old(::umask(m)) {}
  ~Umask() { ::umask(old); }
  mode_t old;
};

// The number of a process that has ended.
pid_t ended_process() {
  const pid_t child = ::fork();
  // _exit leaves at once, so the child does not run the exit handlers or flush the buffered output
  // it shares with the test. The parent then waits for it: until it is collected, an ended child
  // still holds its number and would look alive.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

// Each case runs twice, first through WriteFileSafely and then on a CTovSafeFile directly. The
// room decides where the failure strikes: at the first byte, after a short write of 10 bytes, or
// in the middle of 200000 bytes when 70000 have gone through.
TEST(SafeFile, FullDiskKeepsTheOldFileAndNamesTheCause) {
  struct Case {
    const char* what;
    size_t room;
    size_t size;
  } cases[] = {
      {"nothing fits", 0, 100},
      {"a short write, then a full disk", 10, 100},
      {"the buffer drains, the end does not fit", 70000, 200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    halvarind_test::TempDir dir;
    const std::string path = dir.file("signal.hva");
    std::ofstream(path) << "good";
    const std::string text(c.size, 'x');
    int16_t status;
    {
      FullDisk full(c.room);
      // The writer returns 0 although its text did not fit, so the failure must be found from the
      // file and not from the writer's word.
      status = CTovFileHandler::WriteFileSafely(path, [&text](std::ostream& out) {
        out << text;
        return int16_t{0};
      });
    }
    EXPECT_EQ(status, kHandlerDamaged);
    EXPECT_EQ(content_of(path), "good");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"signal.hva"});

    CTovSafeFile file;
    ASSERT_TRUE(file.Open(path, 0666));
    {
      FullDisk full(c.room);
      file.Write(text.data(), text.size());
    }
    // The normal write call is back by now. The failure has to be remembered from the first write,
    // or Commit could put a file with a hole in it in place of the good one.
    EXPECT_TRUE(file.Failed());
    EXPECT_FALSE(file.Write("y", 1));  // nothing after the first failure
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), "No space left on device");
    EXPECT_EQ(content_of(path), "good");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"signal.hva"});
  }
}

TEST(SafeFile, CommitReplacesTheTargetWhole) {
  halvarind_test::TempDir dir;
  const std::string path = dir.file("big.hvb");
  std::ofstream(path) << "old";
  const std::string text(300000, 'z');
  CTovSafeFile file;
  ASSERT_TRUE(file.Open(path, 0666));
  // rfind with position 0 tests for a beginning. The temporary file lies beside the target and
  // carries the process number, which is how a later run can tell whose it is.
  EXPECT_EQ(file.TempPath().rfind(path + ".hvtmp-" + std::to_string(::getpid()) + "-", 0), 0u);
  // Opening does not touch the target; its old content stays until Commit.
  EXPECT_EQ(content_of(path), "old");
  ASSERT_TRUE(file.Write(text.data(), text.size()));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(content_of(path), text);
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"big.hvb"});

  // No temporary file can be made in a folder that does not exist.
  CTovSafeFile missing;
  EXPECT_FALSE(missing.Open(dir.file("no/such.hvb"), 0666));
  EXPECT_EQ(missing.Error(), "No such file or directory");
}

// A device that reports a failed write only when the file is flushed.
int syncs = 0;
bool sync_fails = false;
// Stands in for the flush call and counts its uses. A failure has to set errno, since the error
// text is made from it; otherwise the real fsync runs.
int counting_sync(int fd) {
  ++syncs;
  if (sync_fails) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

TEST(SafeFile, TheFileAndItsFolderReachTheDiskBeforeTheRenameCounts) {
  halvarind_test::TempDir dir;
  const std::string path = dir.file("s.hvb");
  const CTovSyncCall previous = set_sync_call(counting_sync);
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "a failing flush" : "a flush that works");
    // The first round leaves "new" in the file, so the old content is written again for the round
    // that fails.
    std::ofstream(path) << "good";
    syncs = 0;
    sync_fails = fails;
    CTovSafeFile file;
    ASSERT_TRUE(file.Open(path, 0666));
    ASSERT_TRUE(file.Write("new", 3));
    EXPECT_EQ(file.Commit(), !fails);
    // The file, then after the rename its folder; nothing is renamed when
    // the file did not reach the disk.
    EXPECT_EQ(syncs, fails ? 1 : 2);
    EXPECT_EQ(file.Error(), fails ? "Input/output error" : "");
    EXPECT_EQ(content_of(path), fails ? "good" : "new");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"s.hvb"});
  }
  set_sync_call(previous);
}

TEST(SafeFile, ModesFollowTheUmaskAndPrivateFilesStayPrivate) {
  // A fixed mask makes the expected modes independent of the shell that starts the tests: 0666
  // without 022 is 0644, and 0600 loses nothing.
  Umask um(022);
  // For a file that exists, the expected mode holds the rights found in both the old and the
  // requested mode: 0640 with 0666 stays 0640, and 0644 with 0600 becomes 0600.
  struct Case {
    const char* what;
    int existing;  // -1: no file yet
    unsigned mode;
    mode_t expected;
  } cases[] = {
      {"a new document", -1, 0666, 0644},
      {"a new file of the user directory", -1, 0600, 0600},
      {"a replaced document keeps its mode", 0640, 0666, 0640},
      {"a replaced private file loses others' rights", 0644, 0600, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    halvarind_test::TempDir dir;
    const std::string path = dir.file("f.txt");
    // The mode is set with chmod after creation because the umask would take bits away from a mode
    // given at creation.
    if (c.existing >= 0) {
      std::ofstream(path) << "old";
      ::chmod(path.c_str(), static_cast<mode_t>(c.existing));
    }
    ASSERT_EQ(CTovFileHandler::WriteFileSafely(path, [](std::ostream& o) {
                o << "new";
                return int16_t{0};
              },
                                               c.mode),
              0);
    EXPECT_EQ(mode_of(path), c.expected);
  }
}

TEST(SafeFile, TemporaryFilesOfEndedRunsAreRemoved) {
  halvarind_test::TempDir dir;
  const std::string gone = std::to_string(ended_process());
  const std::string mine = std::to_string(::getpid());
  const std::string alive = "1";  // init outlives every test
  const std::string stale = "a.hva.hvtmp-" + gone + "-4";
  const std::string others_stale = "b.hva.hvtmp-" + gone + "-0";
  // None of these may be removed: their process still runs, is this one, is not a number, the last
  // part of the name is missing, or the name has no mark of a temporary file.
  const std::string keep[] = {"a.hva.hvtmp-" + alive + "-0", "a.hva.hvtmp-" + mine + "-99", "a.hva.hvtmp-x-1",
                              "a.hva.hvtmp-" + gone, "notes.txt"};
  for (const std::string& n : {stale, others_stale}) std::ofstream(dir.file(n)) << "partial";
  for (const std::string& n : keep) std::ofstream(dir.file(n)) << "keep";

  // Saving a.hva removes its own stale file only.
  ASSERT_EQ(CTovFileHandler::WriteFileSafely(dir.file("a.hva"), [](std::ostream& o) {
              o << "new";
              return int16_t{0};
            }),
            0);
  // The stale file of b.hva is still expected here, since the save was for a.hva.
  std::set<std::string> expected(std::begin(keep), std::end(keep));
  expected.insert({"a.hva", others_stale});
  EXPECT_EQ(names_in(dir.path()), expected);

  // At start-up every stale file of the folder goes.
  RemoveStaleTemporariesIn(dir.path());
  expected.erase(others_stale);
  EXPECT_EQ(names_in(dir.path()), expected);
}

// Repeats the full-disk case against a real file system, 2 MiB of text into 1 MiB of room, so that
// the error comes from the kernel and not from a replaced write call.
TEST(SafeFile, FullTmpfsKeepsTheOldFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  halvarind_test::TempDir dir;
  if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "no tmpfs mount here";
  // Declared after dir and so destroyed before it: the file system is unmounted before the
  // temporary folder is removed.
  struct Unmount {
    const std::string& at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{dir.path()};
  const std::string path = dir.file("sig.hva");
  std::ofstream(path) << "good";
  const std::string text(2 << 20, '1');
  EXPECT_EQ(CTovFileHandler::WriteFileSafely(path, [&text](std::ostream& out) {
              out << text;
              return int16_t{0};
            }),
            kHandlerDamaged);
  EXPECT_EQ(content_of(path), "good");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"sig.hva"});
}
