/*
 * Saves bars to signal-set files in a temporary directory and reads them back into fresh bars,
 * comparing titles, samples, counts and result codes. A set starts with two bytes, the letter a
 * and a count, followed by one record per signal, which is why 255 is the most it can hold. Saving
 * and loading a set return 1 or 0, while LoadFile returns 10 or -1 for the same file. The fixture
 * installs quiet frame services, whose settings also decide whether the startup and exit calls do
 * anything.
 */
#include "signal/signal_set.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "recording_bridge.h"
#include "signal/file_handler.h"
#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"
#include "signal_fixtures.h"
#include "temp_dir.h"

namespace {

using halvarind_test::NewSignal;

class SignalSet : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = set_frame_services(&frame_);
    frame_.ErrorWindow("");
  }
  void TearDown() override { set_frame_services(previous_); }
  // Signal i is titled "s" plus i and has i as its first sample, so a loaded signal shows its
  // original position. A failed assertion here leaves only this helper, not the calling test.
  void Fill(CTovSignalBar& bar, int n) {
    for (int i = 0; i < n; ++i)
      ASSERT_GE(bar.AddSignal(NewSignal("s" + std::to_string(i), {static_cast<float>(i), 1}), true), 0);
  }
  void SetRestore(bool on) {
    CTovStoreSettings s = frame_.Settings();
    s.restore_signals = on;
    frame_.SetSettings(s);
  }
  // Reads in binary mode so that offsets match the file's bytes. A file that can't be opened gives
  // an empty string, just like an empty file.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  struct Quiet : CTovFrameServices {
    void ErrorWindow(const std::string&) override {}
  } frame_;
  CTovFrameServices* previous_ = nullptr;
  halvarind_test::TempDir dir_;
};

TEST_F(SignalSet, TwoHundredSignalsInOrder) {
  CTovSignalBar bar;
  Fill(bar, 200);
  // The name has no extension; the save adds .hvs, which the load below spells out.
  ASSERT_EQ(bar.SaveSignalSet(dir_.file("all"), false, false), 1);
  CTovSignalBar back;
  ASSERT_EQ(back.LoadSignalSet(dir_.file("all.hvs"), false), 1);
  ASSERT_EQ(back.GetCount(), 200);
  for (int i = 0; i < 200; i += 37) {
    EXPECT_EQ(back.GetSignal(static_cast<int16_t>(i))->GetTitle(), "s" + std::to_string(i));
    EXPECT_EQ(back.GetSignal(static_cast<int16_t>(i))->Data[0], i);
  }
  EXPECT_EQ(back.GetLoadedPosition(), 199);
  // Loading appends to what the bar already holds, so the count goes from 200 to 400.
  EXPECT_EQ(back.LoadFile(dir_.file("all.hvs")), 10);
  EXPECT_EQ(back.GetCount(), 400);
}

TEST_F(SignalSet, MoreThan255SavesTheFirst255AndSaysSo) {
  CTovSignalBar bar;
  Fill(bar, 300);
  RecordingBridge rec;
  ASSERT_EQ(bar.SaveSignalSet(dir_.file("big.hvs"), false, false), 1);
  // The save still returns 1 although 300 - 255 = 45 signals are left out, so the error text is
  // the only sign of it.
  EXPECT_NE(rec.errors().find("45 signals were not saved"), std::string::npos) << rec.errors();
  CTovSignalBar back;
  ASSERT_EQ(back.LoadSignalSet(dir_.file("big.hvs"), false), 1);
  EXPECT_EQ(back.GetCount(), 255);
  EXPECT_EQ(back.GetSignal(254)->GetTitle(), "s254");
}

TEST_F(SignalSet, DamagedThirdRecordKeepsTheFirstTwo) {
  CTovSignalBar bar;
  Fill(bar, 4);
  ASSERT_EQ(bar.SaveSignalSet(dir_.file("d.hvs"), false, false), 1);
  std::string bytes = Slurp(dir_.file("d.hvs"));
  // Records are the same length here: damage the third one's version byte.
  size_t record = (bytes.size() - 2) / 4;
  // The first two bytes are the header, so the third record starts at 2 + 2 * record. The load
  // then returns 0 but keeps the two signals read before the damage.
  bytes[2 + 2 * record] = 19;
  std::ofstream(dir_.file("d.hvs"), std::ios::binary) << bytes;
  CTovSignalBar back;
  EXPECT_EQ(back.LoadSignalSet(dir_.file("d.hvs"), false), 0);
  EXPECT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.LoadFile(dir_.file("d.hvs")), -1);
}

TEST_F(SignalSet, SelectedOnlyEmptyBarAndStartupFlag) {
  CTovSignalBar bar;
  Fill(bar, 3);
  ASSERT_EQ(bar.SaveSignalSet(dir_.file("keep.hvs"), false, false), 1);
  std::string before = Slurp(dir_.file("keep.hvs"));
  // Asking for the selected signals when there are none fails before the file is touched, so an
  // earlier set survives.
  EXPECT_EQ(bar.SaveSignalSet(dir_.file("keep.hvs"), true, false), 0);  // nothing selected
  EXPECT_EQ(Slurp(dir_.file("keep.hvs")), before);

  bar.SelectSignal(bar.GetSignal(2)->GetSerial());
  ASSERT_EQ(bar.SaveSignalSet(dir_.file("one.hvs"), true, false), 1);
  CTovSignalBar one;
  ASSERT_EQ(one.LoadSignalSet(dir_.file("one.hvs"), false), 1);
  ASSERT_EQ(one.GetCount(), 1);
  EXPECT_EQ(one.GetSignal(0)->GetTitle(), "s2");

  // With restoring off, a load with the startup flag succeeds without adding anything, and a save
  // with the flag leaves an empty file. Calls without the flag ignore the preference.
  SetRestore(false);
  CTovSignalBar skipped;
  EXPECT_EQ(skipped.LoadSignalSet(dir_.file("keep.hvs"), true), 1);
  EXPECT_EQ(skipped.GetCount(), 0);
  EXPECT_EQ(skipped.LoadFile(dir_.file("keep.hvs")), 10);  // a command loads whatever the preference
  EXPECT_EQ(skipped.GetCount(), 3);
  EXPECT_EQ(bar.SaveSignalSet(dir_.file("keep.hvs"), false, true), 1);
  EXPECT_EQ(Slurp(dir_.file("keep.hvs")), "");
  SetRestore(true);

  ASSERT_EQ(bar.SaveSignalSet(dir_.file("exit.hvs"), false, true), 1);  // the exit save
  struct stat st;
  ASSERT_EQ(::stat(dir_.file("exit.hvs").c_str(), &st), 0);
  // The mask 0077 covers group and others, so the file written on exit is open to its owner only.
  EXPECT_EQ(st.st_mode & 0077, 0u);

  CTovSignalBar empty;
  // Saving everything from an empty bar succeeds by removing the old file, unlike the empty
  // selection above, which fails and keeps it.
  EXPECT_EQ(empty.SaveSignalSet(dir_.file("one.hvs"), false, false), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("one.hvs")));
  EXPECT_EQ(empty.LoadSignalSet(dir_.file("missing.hvs"), false), 0);
}

// The extension is matched without regard to case. One signal saved under a set name is a set of
// one: the bar loads it as a set, and a single signal can read it directly.
TEST_F(SignalSet, OneSignalUnderASetName) {
  CTovSignal s;
  halvarind_test::Fill(s, kSigSignal, {{4, 5, 6}});
  ASSERT_TRUE(s.Validate());
  ASSERT_EQ(s.SaveSignal(dir_.file("single.HVS")), kFileHvs);
  CTovSignalBar bar;
  EXPECT_EQ(bar.LoadFile(dir_.file("single.HVS")), 10);
  ASSERT_EQ(bar.GetCount(), 1);
  CTovSignal back;
  EXPECT_EQ(back.LoadSignal(dir_.file("single.HVS")), kFileHvs);
  EXPECT_EQ(back.Data[2], 6);
}

TEST_F(SignalSet, HeaderStatuses) {
  struct {
    std::string bytes;
    int result;
  } cases[] = {{"", -6}, {"b\x01", -5}, {"a", -6}, {std::string("a\x00", 2), 0}, {"a\xff", 255}};
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    EXPECT_EQ(read_signal_set_header(in), c.result);
  }
}

}  // namespace
