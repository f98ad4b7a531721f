/*
 * Checks WAV reading and writing, the conversion of samples to PCM, the choice of a sample rate,
 * and playback into a file instead of a sound device. Signals built here get the reciprocal of the
 * rate as their sample step; they are then saved, turned into an image or converted, and the bytes
 * are compared with stored files or worked values. Tests that install a local frame through
 * set_frame_services put the old one back before the frame goes out of scope. A RecordingBridge is
 * declared before the call whose messages it has to catch.
 */
#include "signal/wav_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "recording_bridge.h"
#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/pcm.h"
#include "signal/sound_device.h"
#include "signal/wav_rate.h"
#include "signal/wave_player.h"
#include "signal_fixtures.h"
#include "temp_dir.h"

namespace {

using halvarind_test::Fill;

std::string Wav(const char* name) { return std::string(HALVARIND_TEST_DATA) + "/wav/" + name; }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Channels count from 1. A missing channel gives an empty vector, so a comparison fails with a
// readable message instead of reading through a null pointer.
std::vector<float> Channel(const CTovSignal& s, int16_t k) {
  const CTovChannel* c = s.GetChannel(k);
  return c ? std::vector<float>(c->Data, c->Data + c->Size) : std::vector<float>{};
}

// Files written by Python's wave module from the same samples.
struct SameAs {
  const char* file;
  // In Hz. The test passes 1 / rate as the sample step, and the writer has to get back to this
  // exact rate for the headers to match.
  int rate;
  std::vector<std::vector<float>> channels;
};

class WavBytes : public ::testing::TestWithParam<SameAs> {};

// Takes one set of samples along three paths: the saved file must equal the stored one, the image
// in memory must equal the saved file, and loading the file must return the samples unchanged.
TEST_P(WavBytes, WrittenFileEqualsAnIndependentWriter) {
  halvarind_test::TempDir dir;
  CTovSignal s;
  Fill(s, GetParam().channels.size() > 1 ? kSigChannel : kSigSignal, GetParam().channels,
       1.0f / static_cast<float>(GetParam().rate));
  ASSERT_TRUE(s.Validate());
  std::string out = dir.file("out.wav");
  ASSERT_EQ(s.SaveSignal(out), kFileWav);
  EXPECT_EQ(Slurp(out), Slurp(Wav(GetParam().file)));

  int32_t length = 0;
  // The caller owns the returned array and releases it with delete[]. The comparison in between is
  // an EXPECT, so a mismatch does not skip the release.
  uint8_t* image = s.MakeWaveImage(&length);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image), static_cast<size_t>(length)), Slurp(out));
  delete[] image;

  CTovSignal back;
  ASSERT_EQ(back.LoadSignal(out), kFileWav);
  for (size_t k = 0; k < GetParam().channels.size(); ++k)
    EXPECT_EQ(Channel(back, static_cast<int16_t>(k + 1)), GetParam().channels[k]);
}

// The samples are whole numbers so that they come back unscaled. Those within -128 to 127 match
// the 8-bit files, and those beyond, such as 200 or -32768, the 16-bit ones.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavBytes,
    ::testing::Values(SameAs{"py16_mono.wav", 11025, {{0, 1, -1, 200, -32768, 32767, 1234}}},
                      SameAs{"py16_stereo.wav", 22050, {{1, 300, 32767}, {-1, -300, -32768}}},
                      SameAs{"py8_mono.wav", 44100, {{-128, -1, 0, 1, 127}}},
                      SameAs{"py8_stereo.wav", 11025, {{-5, 100}, {5, -100}}}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so the extension is
      // cut off: "py16_mono.wav" becomes "py16_mono".
      std::string n = info.param.file;
      return n.substr(0, n.find('.'));
    });

TEST(Wav, SoxReadsWhatIsWritten) {
  // The shell returns the status of its last command, so only the search for soxi decides whether
  // the test is skipped; the result of the first command is ignored.
  if (std::system("soxi -V0 /dev/null >/dev/null 2>&1; command -v soxi >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "soxi is not installed";
  halvarind_test::TempDir dir;
  CTovSignal s;
  Fill(s, kSigChannel, {{0.5f, -0.25f, 1}, {1, 2, 3}}, 1.0f / 22050);
  ASSERT_TRUE(s.Validate());
  ASSERT_EQ(s.SaveSignal(dir.file("s.wav")), kFileWav);
  // The first query creates c.txt and the next two append to it, giving one line each for
  // channels, rate and samples per channel. The && makes a failing query fail the whole command.
  std::string cmd = "soxi -c " + dir.file("s.wav") + " > " + dir.file("c.txt") + " && soxi -r " + dir.file("s.wav") +
                    " >> " + dir.file("c.txt") + " && soxi -s " + dir.file("s.wav") + " >> " + dir.file("c.txt");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(Slurp(dir.file("c.txt")), "2\n22050\n3\n");
}

TEST(Wav, FilesMadeBySoxReadBack) {
  CTovSignal u8;
  ASSERT_EQ(u8.LoadSignal(Wav("sox_u8_mono.wav")), kFileWav);
  // 8-bit WAV samples are unsigned with 128 as zero, so the stored bytes 0, 1, 128 and 255 read as
  // -128, -127, 0 and 127.
  EXPECT_EQ(Channel(u8, 1), (std::vector<float>{-128, -127, 0, 127}));
  // Loading keeps the file's own rate, although 8000 Hz is not a rate that nearest_wav_rate would
  // return for writing.
  EXPECT_EQ(u8.Scale, 1.0f / 8000);
  EXPECT_EQ(u8.UnitX, "s");
  EXPECT_EQ(u8.GetTitle(), Wav("sox_u8_mono.wav"));

  for (const char* f : {"sox_s16_stereo.wav", "sox_s16_fmt18_list.wav"}) {
    CTovSignal s;
    ASSERT_EQ(s.LoadSignal(Wav(f)), kFileWav) << f;
    EXPECT_EQ(s.Type, kSigChannel);
    EXPECT_EQ(Channel(s, 1), (std::vector<float>{100, 2000, 32767})) << f;
    EXPECT_EQ(Channel(s, 2), (std::vector<float>{-100, -2000, -32768})) << f;
    EXPECT_EQ(s.Scale, 1.0f / 11025);
  }
}

TEST(Wav, OtherFormatsAreRefusedWithAClearError) {
  for (const char* f : {"sox_s24.wav", "sox_float.wav"}) {
    RecordingBridge rec;
    CTovSignal s;
    EXPECT_EQ(s.LoadSignal(Wav(f)), -7) << f;
    EXPECT_NE(rec.errors().find("only 8- and 16-bit PCM"), std::string::npos) << f;
  }
}

TEST(Wav, DamagedFiles) {
  std::string good = Slurp(Wav("py16_mono.wav"));
  // Overwrites bytes without changing the length, so the other header fields stay at their
  // offsets. In these files the channel count is at 22 and the rate at 24, both low byte first.
  auto with = [&](size_t at, const std::string& bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct {
    const char* name;
    std::string bytes;
    // Faults in the header give -7, while sample data that ends too early gives -4.
    int status;
  } cases[] = {
      {"cut_in_data", good.substr(0, good.size() - 3), -4},
      {"not_riff", with(0, "RIFX"), -7},
      {"rate_zero", with(24, std::string(4, '\0')), -7},
      {"three_channels", with(22, std::string("\x03\x00", 2)), -7},
      {"no_fmt", good.substr(0, 12), -7},
      {"cut_in_header", good.substr(0, 30), -7},
      {"empty", "", -7},
  };
  for (const auto& c : cases) {
    RecordingBridge quiet;
    std::istringstream in(c.bytes);
    CTovSignal s;
    EXPECT_EQ(CTovWavHandler::ReadStream(in, s), c.status) << c.name;
  }
  // A chunk before "data" that the file cuts short.
  std::string cut = good.substr(0, 36) + "LIST" + std::string("\x10\x00\x00\x00", 4) + "ab";
  // The first 36 bytes are the 12-byte RIFF header and the format chunk of 8 + 16 bytes. The LIST
  // chunk then announces 16 bytes but only two follow, which has its own status, -6.
  std::istringstream in(cut);
  CTovSignal s;
  EXPECT_EQ(CTovWavHandler::ReadStream(in, s), -6);
}

struct PcmCase {
  const char* name;
  int32_t type;
  std::vector<std::vector<float>> channels;
  // Expected bytes per sample and number of channels in the PCM data; the latter can be smaller
  // than the number of channels in the signal.
  int16_t bytes, channels_out;
  std::vector<int> first;  // channel 1's PCM values
};

class PcmTable : public ::testing::TestWithParam<PcmCase> {};

TEST_P(PcmTable, Conversion) {
  RecordingBridge quiet;
  CTovSignal s;
  Fill(s, GetParam().type, GetParam().channels, 1.0f / 11025);
  CTovPcm pcm;
  ASSERT_TRUE(make_pcm(s, pcm));
  EXPECT_EQ(pcm.bytes, GetParam().bytes);
  EXPECT_EQ(pcm.channels, GetParam().channels_out);
  std::vector<int> got;
  // Samples of the channels alternate, so a step of one whole frame visits channel 1 only. With
  // two 16-bit channels that is 4 bytes.
  size_t step = static_cast<size_t>(pcm.bytes * pcm.channels);
  // 8-bit values lose their offset of 128. 16-bit values are joined low byte first, and the cast
  // restores the sign: FD FF gives 0xFFFD, which is -3.
  for (size_t i = 0; i + step <= pcm.data.size(); i += step)
    got.push_back(pcm.bytes == 1 ? pcm.data[i] - 128 : static_cast<int16_t>(pcm.data[i] | pcm.data[i + 1] << 8));
  EXPECT_EQ(got, GetParam().first);
}

// Whole numbers that fit keep their values, in one byte if possible. Fractions or larger numbers
// are scaled, positive and negative samples each by their own extreme: with 0.5 as the largest,
// 0.25 gives 16383, while -0.25 as the smallest gives -32767.
INSTANTIATE_TEST_SUITE_P(
    Wav, PcmTable,
    ::testing::Values(
        PcmCase{"eight_bit", kSigSignal, {{-128, 0, 127}}, 1, 1, {-128, 0, 127}},
        PcmCase{"integers_beyond_eight_bit", kSigSignal, {{200, -3}}, 2, 1, {200, -3}},
        PcmCase{"scaled", kSigSignal, {{0.5f, -0.25f, 0.25f}}, 2, 1, {32766, -32767, 16383}},
        PcmCase{"beyond_16_bit_scaled", kSigSignal, {{65536, -1}}, 2, 1, {32766, -32767}},
        PcmCase{"ibi_series", kSigIbi, {{0.5f, 1.0f}}, 2, 1, {16383, 32766}},
        PcmCase{"all_zero", kSigSignal, {{0, 0, 0}}, 1, 1, {0, 0, 0}},
        PcmCase{"undefined_is_zero", kSigSignal, {{0.5f, kUndefined, -1}}, 2, 1, {32766, 0, -32767}},
        PcmCase{"three_channels_give_two", kSigChannel, {{1, 2}, {3, 4}, {5, 6}}, 1, 2, {1, 2}},
        PcmCase{"plot_sounds_its_y", kSigPlot, {{0, 1}, {5, -5}}, 1, 1, {5, -5}}),
    [](const auto& info) { return std::string(info.param.name); });

// Channel 1 alone decides the format: 1 and -1 fit in 8 bits, so channel 2 has to be clamped to
// them. Its samples are at the odd indices, and -1000 + 128 is cut to 0.
TEST(Wav, SecondChannelIsClamped) {
  CTovSignal s;
  Fill(s, kSigChannel, {{1, -1}, {1000, -1000}}, 1.0f / 11025);
  CTovPcm pcm;
  ASSERT_TRUE(make_pcm(s, pcm));
  ASSERT_EQ(pcm.bytes, 1);
  EXPECT_EQ(pcm.data[1], 255);  // 1000 + 128 clamped
  EXPECT_EQ(pcm.data[3], 0);
}

TEST(Wav, RateChoice) {
  // The quotient is just under 22050 because the step was rounded in text. It must still count as
  // 22050.
  EXPECT_EQ(choose_wav_rate(1.0 / static_cast<float>(4.53515e-05), "t"), 22050);  // read back from text
  EXPECT_EQ(nearest_wav_rate(8000), 11025);
  // 33075 is 11025 away from both 22050 and 44100.
  EXPECT_EQ(nearest_wav_rate(33075), 22050);  // the first of two equally near rates
  EXPECT_EQ(nearest_wav_rate(1e9), 44100);
  {
    RecordingBridge rec;
    EXPECT_EQ(choose_wav_rate(8000, "ecg"), 11025);
    EXPECT_NE(rec.errors().find("8000 Hz of \"ecg\" is written as 11025 Hz"), std::string::npos);
  }
  struct Asking : CTovFrameServices {
    int32_t AskWavFormat(double f, int32_t nearest, const std::string& title) override {
      seen = f;
      preset = nearest;
      name = title;
      // The answer differs from the preset of 11025, so the result shows that the frame's choice
      // is used and not the nearest rate.
      return 44100;
    }
    double seen = 0;
    int32_t preset = 0;
    std::string name;
  } frame;
  CTovFrameServices* old = set_frame_services(&frame);
  set_main_thread();
  EXPECT_EQ(choose_wav_rate(8000, "ecg"), 44100);
  EXPECT_EQ(frame.seen, 8000);
  EXPECT_EQ(frame.preset, 11025);
  EXPECT_EQ(frame.name, "ecg");
  set_frame_services(old);
}

TEST(Wav, PlayingThroughTheFileSinkSendsExactlyTheDataChunk) {
  halvarind_test::TempDir dir;
  std::string image = Slurp(Wav("py16_stereo.wav"));
  CTovWavePlayer player(static_cast<int32_t>(image.size()), reinterpret_cast<const uint8_t*>(image.data()));
  ASSERT_TRUE(player.HasImage());
  CTovFileSound sink(dir.file("played.raw"));
  ASSERT_TRUE(player.Play(&sink));
  // The header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the head of the data
  // chunk. What follows is the samples.
  EXPECT_EQ(Slurp(dir.file("played.raw")), image.substr(44));

  CTovFileSound small(dir.file("small.raw"), 2048);
  EXPECT_FALSE(player.Play(&small));
  EXPECT_NE(player.error().find("2048"), std::string::npos);

  CTovWavePlayer file_player(Wav("py8_mono.wav"), false);
  CTovFileSound sink2(dir.file("p2.raw"));
  ASSERT_TRUE(file_player.Play(&sink2));
  EXPECT_EQ(Slurp(dir.file("p2.raw")), Slurp(Wav("py8_mono.wav")).substr(44));

  CTovWavePlayer kept(Wav("py8_mono.wav"), true);
  EXPECT_FALSE(kept.HasImage());
  CTovWavePlayer none;
  EXPECT_FALSE(none.Play(&sink));
  std::string broken = image;
  // Offset 40 holds the low byte of the data size. Three stereo frames of 4 bytes make 12, and
  // 0x7F turns that into 127.
  broken[40] = 0x7F;  // data size no longer fills the image
  CTovWavePlayer bad(static_cast<int32_t>(broken.size()), reinterpret_cast<const uint8_t*>(broken.data()));
  EXPECT_FALSE(bad.Play(&sink));

  // The setting chooses the file sink for the default device.
  struct WithSoundFile : CTovFrameServices {
  } frame;
  CTovStoreSettings st;
  st.sound_file = dir.file("default.raw");
  frame.SetSettings(st);
  CTovFrameServices* old = set_frame_services(&frame);
  // Without a sink argument, Play takes the default device, which the frame's sound_file setting
  // directs to default.raw.
  EXPECT_TRUE(player.Play());
  set_frame_services(old);
  EXPECT_EQ(Slurp(dir.file("default.raw")), image.substr(44));
}

TEST(Wav, AMissingSoundDeviceIsAClearError) {
  CTovAlsaSound device;
  if (device.Open(CTovSampleFormat::kS16LE, 2, 44100)) {
    device.Close();  // a machine with sound: nothing to check
    GTEST_SKIP() << "a sound device is present";
  }
  EXPECT_FALSE(device.error().empty());
  // rfind with position 0 can match only at the start, so this tests how the message begins.
  EXPECT_TRUE(device.error().rfind("no sound device", 0) == 0 || device.error().rfind("the sound device", 0) == 0)
      << device.error();
}

TEST(Wav, PlayingASignalSendsItsPcmSamples) {
  halvarind_test::TempDir dir;
  CTovSignal s;
  Fill(s, kSigComplex, {{0.5f, -1, 0.25f}, {1, 0, -0.5f}}, 1.0f / 44100);
  ASSERT_TRUE(s.Validate());
  int32_t length = 0;
  uint8_t* image = s.MakeWaveImage(&length);
  ASSERT_NE(image, nullptr);
  CTovWavePlayer player(length, image);
  // The image is freed before Play, so the player must not depend on the caller's buffer after
  // construction.
  delete[] image;
  CTovFileSound sink(dir.file("out.raw"));
  ASSERT_TRUE(player.Play(&sink));
  // 16-bit stereo, scaled by channel 1's range: 0.5 -> 32766, -1 -> -32767.
  const int expected[] = {32766, 32766 * 2, -32767, 0, 16383, -16383};  // channel 2 clamped
  std::string want;
  for (int v : expected) {
    int clamped = std::clamp<int>(v, -32768, 32767);
    // Low byte first, as in the WAV data: 32766 is written as FE 7F.
    want += static_cast<char>(clamped & 0xFF);
    want += static_cast<char>((clamped >> 8) & 0xFF);
  }
  EXPECT_EQ(Slurp(dir.file("out.raw")), want);
}

}  // namespace
