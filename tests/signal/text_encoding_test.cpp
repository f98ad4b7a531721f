/*
 * Checks how text fields cross between UTF-8 in memory and Latin-1 in signal files. The first two
 * tests call the converting and cutting functions directly; the later ones send texts through
 * CTovSignal's save and load, or write a file by hand and load it. Reading keeps valid UTF-8 as it
 * is and takes other bytes as Latin-1, while writing puts '?' for a character that Latin-1 lacks,
 * so a round trip can change a text.
 */
#include "signal/text_encoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "signal/listed_signal.h"
#include "signal_fixtures.h"
#include "temp_dir.h"

namespace {

using halvarind_test::Fill;

// Binary mode keeps the bytes as they are on disk, which the searches for single Latin-1 bytes
// depend on.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "µV" and "µV²" in memory (UTF-8) and on disk (Latin-1).
const std::string kMicroVolt = "\xC2\xB5V", kMicroVoltSquared = "\xC2\xB5V\xC2\xB2";
const std::string kMicroVoltLatin1 = "\xB5V", kMicroVoltSquaredLatin1 = "\xB5V\xB2";

TEST(TextEncoding, FileFieldsToAndFromMemory) {
  const struct {
    const char* what;
    std::string file, memory;
  } reads[] = {
      {"ASCII", "mV", "mV"},
      {"Latin-1 micro", kMicroVoltLatin1, kMicroVolt},
      {"Latin-1 squared", kMicroVoltSquaredLatin1, kMicroVoltSquared},
      {"Latin-1 letters", "\xC4rger \xFC\xDF", "\xC3\x84rger \xC3\xBC\xC3\x9F"},
      {"UTF-8 from another tool", kMicroVoltSquared, kMicroVoltSquared},
      {"UTF-8 beyond Latin-1", "\xCE\xA9", "\xCE\xA9"},
      // A lone lead byte or a lead byte followed by a Latin-1 letter is no UTF-8.
      {"Latin-1 that looks half like UTF-8", "\xC3\xC4", "\xC3\x83\xC3\x84"},
      {"overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"empty", "", ""},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and c.what names the
  // row that failed.
  for (const auto& c : reads) EXPECT_EQ(TextFromFileField(c.file), c.memory) << c.what;

  const struct {
    const char* what;
    std::string memory, file;
  } writes[] = {
      {"ASCII", "Hz", "Hz"},
      {"micro", kMicroVolt, kMicroVoltLatin1},
      {"squared", kMicroVoltSquared, kMicroVoltSquaredLatin1},
      {"U+00FF", "\xC3\xBF", "\xFF"},
      {"beyond Latin-1", "\xCE\xA9 and \xE2\x82\xAC", "? and ?"},
      {"four-byte character", "\xF0\x9F\x98\x80", "?"},
      {"a byte that is no UTF-8 stays", "\xB5V", "\xB5V"},
  };
  // One '?' stands for a whole character, not for each of its bytes: the three bytes E2 82 AC and
  // the four bytes F0 9F 98 80 both shrink to a single '?'.
  for (const auto& c : writes) EXPECT_EQ(TextForFileField(c.memory), c.file) << c.what;
}

TEST(TextEncoding, PrefixKeepsWholeCharacters) {
  // The limit counts bytes. Three bytes would end between C2 and B5, so the cut moves back to the
  // two bytes of "ab"; with a limit of four the whole text fits.
  EXPECT_EQ(Utf8Prefix("ab\xC2\xB5", 3), "ab");
  EXPECT_EQ(Utf8Prefix("ab\xC2\xB5", 4), "ab\xC2\xB5");
  // Two characters of three bytes make six. A limit of five leaves room for one whole character,
  // so three bytes remain.
  EXPECT_EQ(Utf8Prefix("\xE2\x82\xAC\xE2\x82\xAC", 5), "\xE2\x82\xAC");
}

// Each own format writes its text fields in Latin-1 and reads them back to
// the same text in memory.
TEST(TextEncoding, SignalFilesHoldLatin1TextFields) {
  halvarind_test::TempDir dir;
  for (const char* name : {"out.hva", "out.hvb"}) {
    CTovSignal s;
    Fill(s, kSigSignal, {{1, 2, 3}}, 0.5f, 0);
    // The title mixes a character that Latin-1 has (C2 B5) with one it lacks (CE A9). The second
    // is lost on saving, which is why the title loaded below ends in '?' and differs from the one
    // set here.
    s.SetTitle("Spannung \xC2\xB5 \xCE\xA9", 0);
    s.UnitX = "s";
    s.UnitY = kMicroVoltSquared;
    s.Comment = "\xC3\x84rger";
    ASSERT_TRUE(s.Validate());
    const std::string path = dir.file(name);
    ASSERT_GE(s.SaveSignal(path), 0) << name;
    const std::string bytes = Bytes(path);
    EXPECT_NE(bytes.find(kMicroVoltSquaredLatin1), std::string::npos) << name;
    EXPECT_NE(bytes.find("Spannung \xB5 ?"), std::string::npos) << name;
    EXPECT_NE(bytes.find("\xC4rger"), std::string::npos) << name;
    // C2 leads the UTF-8 forms of U+0080 to U+00BF, so a unit or title written unconverted would
    // show up here. The numbers must not contain that byte either: as IEEE floats 1, 2, 3 and 0.5
    // consist of 3F, 40, 80 and 00.
    EXPECT_EQ(bytes.find('\xC2'), std::string::npos) << name;  // no UTF-8 lead byte of a Latin-1 character

    CTovSignal back;
    ASSERT_GE(back.LoadSignal(path), 0) << name;
    EXPECT_EQ(back.UnitY, kMicroVoltSquared) << name;
    EXPECT_EQ(back.GetTitle(), "Spannung \xC2\xB5 ?") << name;
    EXPECT_EQ(back.Comment, "\xC3\x84rger") << name;
  }
  // MegaWave2 files hold only the title.
  CTovSignal s;
  Fill(s, kSigSignal, {{1, 2}}, 1, 0);
  s.SetTitle("\xC2\xB5V", 0);
  ASSERT_TRUE(s.Validate());
  const std::string path = dir.file("out.mw");
  ASSERT_GE(s.SaveSignal(path), 0);
  // The line end in the searched text proves that nothing follows the converted title on its line.
  // On failure the whole file is printed.
  EXPECT_NE(Bytes(path).find("comments: " + kMicroVoltLatin1 + "\n"), std::string::npos) << Bytes(path);
  CTovSignal back;
  ASSERT_GE(back.LoadSignal(path), 0);
  EXPECT_EQ(back.GetTitle(), kMicroVolt);
}

TEST(TextEncoding, HandWrittenLatin1AndUtf8FilesRead) {
  halvarind_test::TempDir dir;
  const struct {
    const char* what;
    std::string unit_on_disk;
  } cases[] = {{"Latin-1", kMicroVoltLatin1}, {"UTF-8", kMicroVolt}};
  for (const auto& c : cases) {
    const std::string path = dir.file("hand.hva");
    {
      // The inner block closes the stream, so the text is flushed to disk before LoadSignal opens
      // the same path.
      std::ofstream out(path, std::ios::binary);
      // The same bytes go into the title, the unit and the comment, so one load covers three
      // fields. The xsize of 2 matches the two sample lines after "end comment".
      out << "Halvarind 2.0 data file\ndatatype: SIGNAL\ntitle: t" << c.unit_on_disk
          << "\nxsize: 2\nysize: 0\nxscale: 1\nyscale: 0\ndim: 1\nxshift: 0\nyshift: 0\nxunit: s\nyunit: "
          << c.unit_on_disk
          << "\nzunit: \nwavelettype: \nwaveletname: \noctaves: 0\nvoices: 0\nbegin comment\n"
          << c.unit_on_disk << "\nend comment\n1\n2\n";
    }
    CTovSignal s;
    ASSERT_GE(s.LoadSignal(path), 0) << c.what << "\n" << Bytes(path);
    // Both forms on disk must give the same text in memory: B5 56 is converted, while C2 B5 56 is
    // valid UTF-8 already and stays.
    EXPECT_EQ(s.UnitY, kMicroVolt) << c.what;
    EXPECT_EQ(s.GetTitle(), "t" + kMicroVolt) << c.what;
    EXPECT_EQ(s.Comment, kMicroVolt) << c.what;
  }
}

// The older binary format: title and units as NUL-terminated Latin-1 texts.
TEST(TextEncoding, OlderBinaryFilesReadLatin1Units) {
  halvarind_test::TempDir dir;
  const std::string path = dir.file("old.tbf");
  {
    std::string b;
    b += static_cast<char>(200);
    // The terminator is appended as a string of length one, because a "\0" in the literal would
    // end it and add nothing.
    b += "Me\xDF" + std::string(1, '\0');
    // The numbers are stored high byte first: 00 00 00 02 is 2 and 3F 80 00 00 is the float 1.
    // Spelling out the bytes keeps the file the same on a machine of either byte order.
    const unsigned char head[12] = {0, 0, 0, 2, 0x3F, 0x80, 0, 0, 0, 0, 0, 0};  // 2 samples, step 1, origin 0
    b.append(reinterpret_cast<const char*>(head), sizeof head);
    b += "\xB5s" + std::string(1, '\0') + kMicroVoltLatin1 + std::string(1, '\0');
    b += std::string(6, '\0');                                     // kind 0, octaves, voices
    const unsigned char samples[8] = {0x3F, 0x80, 0, 0, 0x40, 0, 0, 0};  // 1, 2
    b.append(reinterpret_cast<const char*>(samples), sizeof samples);
    // The temporary stream is destroyed at the end of this statement, so the file is complete and
    // closed before it is loaded.
    std::ofstream(path, std::ios::binary) << b;
  }
  CTovSignal s;
  ASSERT_GE(s.LoadSignal(path), 0);
  EXPECT_EQ(s.GetTitle(), "Me\xC3\x9F");
  EXPECT_EQ(s.UnitX, "\xC2\xB5s");
  EXPECT_EQ(s.UnitY, kMicroVolt);
}

// A Latin-1 title of the full field length whose characters above 127 take
// two bytes in memory keeps the characters that fit instead of being dropped.
TEST(TextEncoding, LongLatin1TitleKeepsWhatFits) {
  halvarind_test::TempDir dir;
  const std::string path = dir.file("long.hva");
  {
    std::ofstream out(path, std::ios::binary);
    // 150 bytes on disk become 300 in memory, since B5 turns into C2 B5.
    out << "Halvarind 2.0 data file\ndatatype: SIGNAL\ntitle: " << std::string(150, '\xB5')
        << "\nxsize: 1\nysize: 0\nxscale: 1\nyscale: 0\ndim: 1\nxshift: 0\nyshift: 0\nxunit: \nyunit: "
           "\nzunit: \nwavelettype: \nwaveletname: \noctaves: 0\nvoices: 0\nbegin comment\n\nend comment\n1\n";
  }
  CTovSignal s;
  ASSERT_GE(s.LoadSignal(path), 0);
  std::string want;
  // Two bytes per character means kMaxTitle / 2 characters fit. The integer division drops an odd
  // last byte, which could hold only half a character.
  for (int i = 0; i < CTovSigRecord::kMaxTitle / 2; ++i) want += "\xC2\xB5";
  EXPECT_EQ(s.GetTitle(), want);
}

}  // namespace
