/*
 * Checks that a wavelet survives a save and a load unchanged, and that bad input or a failed write
 * leaves both the wavelet in memory and the file on disk as they were. The current wavelet is
 * shared state: create_wavelet sets it, get_wavelet reads it, save_wavelet writes it out and
 * destroy_wavelet clears it, so the tests that save first create the one they need. The fixture
 * supplies a fresh directory, whose entry count reveals leftover temporary files, and
 * RecordingBridge objects collect the messages the calls report.
 */
#include "numlib/sp/wavelet_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numlib/replace_file.h"
#include "recording_bridge.h"

namespace {

namespace fs = std::filesystem;

// A write call that fails as a full disk does, noting which file it was
// asked to write.
std::string g_written;
ssize_t full_disk(int fd, const void*, size_t) {
  char link[4096];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
  // readlink adds no terminating null, so its return value gives the length; if it fails,
  // g_written becomes empty.
  g_written.assign(link, n > 0 ? static_cast<size_t>(n) : 0);
  // Set last, because the string work above may itself change errno, and the caller must find this
  // value next to the -1.
  errno = ENOSPC;
  return -1;
}

class WaveletFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run in parallel apart. Within one process the name
    // repeats, so the entry counts below rely on TearDown having removed the directory.
    dir_ = fs::temp_directory_path() / ("wavelet_file_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  static std::vector<std::string> lines(const std::string& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // The temporary stream closes at the end of the statement, so the text is complete before the
  // code under test opens the file. Binary mode keeps the newlines as given.
  static void write(const std::string& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path dir_;
};

// Builds the six header lines that precede the filter values. The first line is 30 characters long
// with its newline, so substr(30) drops it and a test can put another in its place.
std::string header(const char* type, int a, int b, int c, int d) {
  std::ostringstream s;
  s << "Halvarind wavelet filter file\nwavelet type: " << type << "\nsize of lowpass analysis: " << a
    << "\nsize of highpass analysis: " << b << "\nsize of lowpass synthesis: " << c
    << "\nsize of highpass synthesis: " << d << "\n";
  return s.str();
}

TEST_F(WaveletFile, RoundTripGivesTheSameWavelet) {
  // The last number is the expected line count: six header lines plus one line per filter value.
  // An orthogonal file holds only two filters, so order 4 gives 8 + 8 values; a biorthogonal file
  // holds all four, such as 5 + 3 + 3 + 5 for 2-2.
  const struct { short type, n, m; size_t lines; } cases[] = {
      {0, 4, 0, 6 + 16}, {1, 2, 2, 6 + 5 + 3 + 3 + 5}, {1, 3, 7, 6 + 12 + 8 + 8 + 12}};
  for (const auto& c : cases) {
    ASSERT_EQ(create_wavelet(c.type, c.n, c.m, nullptr), 1);
    // A copy, since loading the file below replaces the current wavelet.
    const wavelet_record made = *get_wavelet();
    const std::string p = path("w.txt");
    ASSERT_EQ(save_wavelet(p.c_str()), 1);
    auto l = lines(p);
    EXPECT_EQ(l.size(), c.lines);
    EXPECT_EQ(l[0], "Halvarind wavelet filter file");
    EXPECT_EQ(l[1], c.type ? "wavelet type: biorthogonal" : "wavelet type: orthogonal");
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The orders passed here differ from those of the saved wavelet, so the comparisons hold only
    // if type and filters come from the file.
    ASSERT_EQ(create_wavelet(0, 1, 0, p.c_str()), 1);
    const wavelet_record& read = *get_wavelet();
    EXPECT_EQ(read.type, made.type);
    // Exact comparison of doubles: the text must carry enough digits to restore each value without
    // rounding.
    EXPECT_EQ(read.lo_ana, made.lo_ana);
    EXPECT_EQ(read.hi_ana, made.hi_ana);
    EXPECT_EQ(read.lo_syn, made.lo_syn);
    EXPECT_EQ(read.hi_syn, made.hi_syn);
    EXPECT_EQ(read.off_hi_ana, made.off_hi_ana);
    EXPECT_EQ(read.syn_start, made.syn_start);
  }
  // All three rounds saved under one name, so a second entry would be a temporary file left
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(WaveletFile, HeaderRulesAndAcceptedVariants) {
  const std::string haar = "7.0710678118654757e-01\n7.0710678118654757e-01\n";
  // The first line may carry more text after the expected words but may not lack one of them; the
  // second line needs its exact key and a known type. Two Haar blocks supply the four values of an
  // orthogonal file, four blocks the eight of a biorthogonal one.
  const struct { std::string text; int ok; int type; } cases[] = {
      {header("orthogonal", 2, 2, 2, 2) + haar + haar, 1, 0},
      {"Halvarind wavelet filter file, written by hand\n" +
           header("orthogonal", 2, 2, 9, 9).substr(30) + haar + haar, 1, 0},
      {header("biorthogonal", 2, 2, 2, 2) + haar + haar + haar + haar, 1, 1},
      {"Halvarind wavelet filter\n" + header("orthogonal", 2, 2, 2, 2).substr(30) + haar + haar, 0, 0},
      {"Halvarind wavelet filter file\nkind: orthogonal\n" +
           header("orthogonal", 2, 2, 2, 2).substr(57) + haar + haar, 0, 0},
      {header("symmetric", 2, 2, 2, 2) + haar + haar, 0, 0},
  };
  for (const auto& c : cases) {
    RecordingBridge rec;
    const std::string p = path("in.txt");
    write(p, c.text);
    wavelet_record w;
    EXPECT_EQ(read_wavelet_file(p.c_str(), w), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w.type, c.type);
      // This also covers the orthogonal case that declares synthesis lengths of 9: they are
      // ignored, and the analysis length 2 is used.
      EXPECT_EQ(w.len_lo_syn, 2);
      EXPECT_EQ(rec.errors(), "");
    } else {
      EXPECT_EQ(rec.errors(), "Unable to read wavelet filters from file\n");
    }
  }
}

TEST_F(WaveletFile, DamagedFilesAreRefusedAndThePreviousWaveletStays) {
  const std::string one = "1.0\n";
  // The lengths fail at different positions, up to the fourth, so each one needs its own range
  // check. The value cases fail by too few lines (two where 4 + 4 are due), by a nan, and by
  // 1e999, which overflows a double. A length that is no number adds no message of its own.
  const struct { std::string text; std::string error; } cases[] = {
      {header("orthogonal", 0, 0, 0, 0), "\nFilter length 0 in wavelet filter file is out of range (1 to 256)!\n"},
      {header("orthogonal", -4, 4, 4, 4), "\nFilter length -4 in wavelet filter file is out of range (1 to 256)!\n"},
      {header("biorthogonal", 4, 4, 4, 32767), "\nFilter length 32767 in wavelet filter file is out of range (1 to 256)!\n"},
      {header("orthogonal", 2, 99999999, 2, 2), "\nFilter length 99999999 in wavelet filter file is out of range (1 to 256)!\n"},
      {header("orthogonal", 4, 4, 4, 4) + one + one, "\nCould not load filterS for wavelet!\n"},
      {header("orthogonal", 2, 2, 2, 2) + one + "nan\n" + one + one, "\nCould not load filterS for wavelet!\n"},
      {header("orthogonal", 2, 2, 2, 2) + one + "1e999\n" + one + one, "\nCould not load filterS for wavelet!\n"},
      {"Halvarind wavelet filter file\nwavelet type: orthogonal\nsize of lowpass analysis: x\n", ""},
  };
  ASSERT_EQ(create_wavelet(0, 3, 0, nullptr), 1);
  const wavelet_record* before = get_wavelet();
  for (const auto& c : cases) {
    RecordingBridge rec;
    const std::string p = path("bad.txt");
    write(p, c.text);
    EXPECT_EQ(create_wavelet(0, 1, 0, p.c_str()), 0);
    // Messages build up from the inside out: the specific reason, then the one from
    // read_wavelet_file, then the one from create_wavelet.
    EXPECT_EQ(rec.errors(), c.error + "Unable to read wavelet filters from file\nCould not read wavelet!\n");
    // Compares addresses: the very same record must stay current, so pointers fetched earlier
    // remain usable after a failed load.
    EXPECT_EQ(get_wavelet(), before);
  }
}

TEST_F(WaveletFile, LineWithoutANumberReadsAsZero) {
  const std::string p = path("z.txt");
  // Four lines for four values: the empty line takes a place and counts as 0, leading blanks and
  // trailing text are skipped, and a plus sign is accepted. The lowpass thus gets 0.5 and 0, the
  // highpass -0.25 and 2.
  write(p, header("orthogonal", 2, 2, 2, 2) + "0.5\n\n  -0.25 trailing\n+2\n");
  wavelet_record w;
  ASSERT_EQ(read_wavelet_file(p.c_str(), w), 1);
  EXPECT_EQ(w.lo_ana, (std::vector<double>{0.5, 0.0}));
  EXPECT_EQ(w.hi_ana, (std::vector<double>{-0.25, 2.0}));
  EXPECT_EQ(w.hi_syn, w.hi_ana);
}

TEST_F(WaveletFile, MissingFileAndFailedSaves) {
  RecordingBridge rec;
  wavelet_record w;
  const std::string missing = path("missing.txt");
  EXPECT_EQ(read_wavelet_file(missing.c_str(), w), 0);
  EXPECT_EQ(rec.errors(), "\nCould not open file " + missing + "\nUnable to read wavelet filters from file\n");

  ASSERT_EQ(create_wavelet(0, 2, 0, nullptr), 1);
  const std::string p = path("keep.txt");
  write(p, "precious");
  const std::string into_dir = dir_.string();  // renaming over a directory fails
  // A second recorder, so that the messages of the failed read above don't mix with those of the
  // saves.
  RecordingBridge rec2;
  EXPECT_EQ(save_wavelet(into_dir.c_str()), 0);
  EXPECT_EQ(save_wavelet((dir_ / "no" / "such" / "dir.txt").c_str()), 0);
  // The two failures differ in stage: with a directory as target the text is written and the
  // rename fails, while a missing parent directory already prevents opening.
  EXPECT_EQ(rec2.errors(), "\nCould not write wavelet filter file!\n\nCould not open file for wavelet!\n");
  EXPECT_EQ(lines(p), std::vector<std::string>{"precious"});
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  destroy_wavelet();
  RecordingBridge rec3;
  EXPECT_EQ(save_wavelet(p.c_str()), 0);
  EXPECT_EQ(rec3.errors(), "\nWavelet ist not set!\n");
}

TEST_F(WaveletFile, AFullDiskKeepsTheOldFile) {
  ASSERT_EQ(create_wavelet(0, 2, 0, nullptr), 1);
  const std::string p = path("keep.txt");
  write(p, "precious");
  RecordingBridge rec;
  g_written.clear();
  // Returns the call used so far, which is put back right after the save, before the checks, so
  // that later saves reach the disk again.
  const numlib_write_call before = set_replace_file_write_call(full_disk);
  const int saved = save_wavelet(p.c_str());
  set_replace_file_write_call(before);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(rec.errors(), "\nCould not write wavelet filter file!\n");
  EXPECT_EQ(lines(p), std::vector<std::string>{"precious"});
  // The text went to a temporary file the start-up cleanup knows by name,
  // and nothing of it is left.
  EXPECT_EQ(g_written.rfind(p + ".hvtmp-" + std::to_string(::getpid()) + "-", 0), 0u) << g_written;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  // Saved again with room on the disk, the file is replaced, private to its
  // owner, and what a killed save of it left is gone.
  const pid_t child = ::fork();
  // The child ends at once without running exit handlers or flushing buffers inherited from the
  // test. After waitpid its id belongs to no running process.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string stale = path("new.txt") + ".hvtmp-" + std::to_string(child) + "-3";
  // The parent of this process is still alive, so a file with its id may be in use and must
  // survive the cleanup that removes the stale one.
  const std::string running = path("new.txt") + ".hvtmp-" + std::to_string(::getppid()) + "-3";
  write(stale, "half");
  write(running, "being written");
  ASSERT_EQ(save_wavelet(path("new.txt").c_str()), 1);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_EQ(fs::status(path("new.txt")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  destroy_wavelet();
}

}  // namespace
