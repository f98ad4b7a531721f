/*
 * Feeds hand-built signal files to the readers and checks the status, the header fields and the
 * samples that come back. Small builders produce the text or bytes, and a test then spoils one
 * spot of them to reach one way of failing. Stream readers get the result through a string stream
 * and report 0 or a negative status. LoadSignal gets a path in a temporary folder and reports a
 * kind of file on success, so zero is not its sign of success. Where a file promises more samples
 * than it holds, the recorded error text is compared as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "signal/file_handler.h"
#include "signal/listed_signal.h"
#include "signal/mw_handler.h"
#include "signal/older_handlers.h"
#include "signal/read_detail.h"
#include "signal/taff_handler.h"
#include "recording_bridge.h"
#include "signal_fixtures.h"
#include "temp_dir.h"

namespace {

using halvarind_test::Fill;

// Channel numbers start at 1. A channel that does not exist gives an empty vector, so a wrong
// channel count shows up as a failed comparison instead of a read through a null pointer.
std::vector<float> Channel(const CTovSignal& s, int16_t k) {
  const CTovChannel* c = s.GetChannel(k);
  return c ? std::vector<float>(c->Data, c->Data + c->Size) : std::vector<float>{};
}

// Builds the header and comment block alone; the caller appends the sample rows. The size is fixed
// at 2 whatever rows follow, and the step of 0.5 is what the tests expect back as Scale.
std::string Tov(const std::string& kind) {
  return "TOVRIK data\ntype: " + kind +
         "\ntitle: old\nsize: 2\nstep: 0.5\norigin: 1\nxunit: s\nyunit: V\nwavelet: \nname: \noctaves: 0\nvoices: 0\n"
         "begin comment\nc\nend comment\n";
}

// The kind line gives both the type and the number of columns, as "SIGNAL 12 Dim" gives 12
// channels, and a bare "SIGNAL" means one. The 12-column case has one row although its header says
// two, and it still loads. Of the two refused texts, one has its first line of 12 characters
// swapped for another, and the other stops at 40 characters, right after the word "size".
TEST(OlderFormats, TovKindsAndChannelCounts) {
  struct {
    std::string text;
    int status;
    int32_t type;
    int16_t dim;
  } cases[] = {
      {Tov("PLOT 2 Dim") + "1\t2\n3\t4\n", 0, kSigPlot, 2},
      {Tov("SIGNAL 12 Dim") + std::string("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\n"), 0, kSigChannel, 12},
      {Tov("COMPLEX 2 Dim") + "1\t2\n3\t4\n", 0, kSigComplex, 2},
      {Tov("SIGNAL") + "1\n2\n", 0, kSigSignal, 1},
      {"no tag\n" + Tov("SIGNAL").substr(12), -5, 0, 0},
      {Tov("SIGNAL").substr(0, 40), -5, 0, 0},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    CTovSignal s;
    ASSERT_EQ(CTovTovHandler::ReadStream(in, s), c.status) << c.text;
    // A refused text has only its status checked; the fields of s are not looked at after a
    // failure.
    if (c.status) continue;
    EXPECT_EQ(s.Type, c.type);
    EXPECT_EQ(s.Dim, c.dim);
    EXPECT_EQ(s.GetTitle(), "old");
    EXPECT_EQ(s.Scale, 0.5f);
    EXPECT_EQ(s.Comment, "c");
  }
}

// Builds the binary form: three lead bytes, texts that end in a zero byte, then numbers with the
// high byte first. Strings with zero bytes inside need their length spelled out, as in
// std::string("s\0V\0", 4), or they would end at the first zero.
std::string Tbf(int16_t kind, int32_t count, const std::vector<float>& samples) {
  std::string b = "  ";
  b += static_cast<char>(200);
  b += std::string("title\0", 6);
  auto be32 = [&b](uint32_t v) {
    // Shifting by 24, 16, 8 and 0 puts the high byte first on any machine, so 0x3F000000 is
    // written as 3F 00 00 00.
    for (int i = 3; i >= 0; --i) b += static_cast<char>(v >> (8 * i));
  };
  be32(static_cast<uint32_t>(count));
  be32(0x3F000000);  // 0.5
  be32(0x00000000);
  b += std::string("s\0V\0", 4);
  b += static_cast<char>(0);
  b += static_cast<char>(kind);
  b += std::string("\0\x04\0\x00", 4);
  for (float f : samples) {
    uint32_t u;
    // Copying the bytes gives the bit pattern of the float; a cast to an integer would convert its
    // value instead.
    std::memcpy(&u, &f, 4);
    be32(u);
  }
  return b;
}

// The kind byte 3 comes back as kSigDwt, and the byte pair 0, 4 near the end of the header as Noct
// 4, which shows that 16-bit numbers are high byte first too.
TEST(OlderFormats, TbfReadsOneChannelAndRefusesCutFiles) {
  std::istringstream in(Tbf(3, 3, {1, 2, 3}));
  CTovSignal s;
  ASSERT_EQ(CTovTbfHandler::ReadStream(in, s), 0);
  EXPECT_EQ(s.Type, kSigDwt);
  EXPECT_EQ(s.Noct, 4);
  EXPECT_EQ(Channel(s, 1), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(s.Scale, 0.5f);
  EXPECT_EQ(s.UnitY, "V");
  std::string full = Tbf(1, 3, {1, 2, 3});
  // The full file has 43 bytes: 31 of header and 3 samples of 4 bytes. Cuts start at 3 so that the
  // lead bytes stay whole; the file is then recognised and found too short, -6, where a stream
  // without those bytes gives -5.
  for (size_t cut = 3; cut < full.size(); ++cut) {
    std::istringstream part(full.substr(0, cut));
    CTovSignal t;
    EXPECT_EQ(CTovTbfHandler::ReadStream(part, t), -6) << cut;
  }
  // The largest 32-bit count stands before a single sample. Four times this count does not fit in
  // 32 bits, so a size check done in that width would go wrong here.
  std::istringstream huge(Tbf(0, 0x7FFFFFFF, {1}));
  CTovSignal h;
  EXPECT_EQ(CTovTbfHandler::ReadStream(huge, h), -6);
  std::istringstream other("x");
  EXPECT_EQ(CTovTbfHandler::ReadStream(other, h), -5);
}

TEST(OlderFormats, OlderFormatsCannotBeWritten) {
  halvarind_test::TempDir dir;
  CTovSignal s;
  Fill(s, kSigSignal, {{1, 2}});
  // The signal has to be valid first, so that the -6 below comes from the file format and not from
  // the samples.
  ASSERT_TRUE(s.Validate());
  EXPECT_EQ(s.SaveSignal(dir.file("x.tov")), -6);
  EXPECT_EQ(s.SaveSignal(dir.file("x.tbf")), -6);
  EXPECT_EQ(s.SaveSignal(dir.file("x.hdr")), -6);
}

TEST(OlderFormats, MegaWaveRoundTripAndStatuses) {
  halvarind_test::TempDir dir;
  CTovSignal s;
  Fill(s, kSigSignal, {{0.5f, -1.25e-3f, 42}}, 0.004f, -2);
  s.SetTitle("mw signal", 0);
  ASSERT_TRUE(s.Validate());
  // Saving and loading by path return the kind of file, kFileMw, while WriteStream and ReadStream
  // further down return 0 for success.
  ASSERT_EQ(s.SaveSignal(dir.file("a.mw")), kFileMw);
  CTovSignal back;
  ASSERT_EQ(back.LoadSignal(dir.file("a.mw")), kFileMw);
  EXPECT_EQ(back.GetTitle(), "mw signal");
  EXPECT_FLOAT_EQ(back.Scale, 0.004f);
  EXPECT_EQ(back.Shift, -2);
  EXPECT_EQ(Channel(back, 1), Channel(s, 1));

  std::ostringstream out;
  ASSERT_EQ(CTovMwHandler::WriteStream(out, s), 0);
  std::string text = out.str();
  // Works on a copy of the good text. If the searched text is missing, find gives npos and replace
  // throws, so a change in what the writer puts out fails the test instead of quietly testing an
  // unspoiled file.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Faults in the header give -2, whichever field is wrong. A good header followed by too few
  // sample lines, 3 where 5 are promised, gives -4.
  struct {
    const char* name;
    std::string text;
    int status;
  } cases[] = {
      {"size_zero", replaced("size: 3", "size: 0"), -2},
      {"fewer_lines", replaced("size: 3", "size: 5"), -4},
      {"no_tag", replaced("MegaWave2", "MegaWave3"), -2},
      {"zero_step", replaced("scale: 0.004", "scale: 0"), -2},
      {"short_header", text.substr(0, 40), -2},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    CTovSignal t;
    EXPECT_EQ(CTovMwHandler::ReadStream(in, t), c.status) << c.name;
  }
  // A sample line that is not a number is no error: it takes the value before it, so 0.5, junk, 42
  // reads as 0.5, 0.5, 42.
  std::istringstream repeats(replaced("-0.00125", "junk"));
  CTovSignal r;
  ASSERT_EQ(CTovMwHandler::ReadStream(repeats, r), 0);
  EXPECT_EQ(Channel(r, 1), (std::vector<float>{0.5f, 0.5f, 42}));
}

// These recordings come in two files, a text header and a data file of 16-bit numbers beside it.
// LoadSignal gets the path of the header and finds the data by name.
class Taff : public ::testing::Test {
 protected:
  // Writes name.hdr with the given header text and name.dat with the values.
  std::string Write(const std::string& name, const std::string& header, const std::vector<int16_t>& values) {
    std::string hdr = dir_.file(name + ".hdr");
    // The unnamed stream is closed at the end of this statement, so the header is on disk before
    // the test loads it.
    std::ofstream(hdr) << header;
    std::ofstream dat(dir_.file(name + ".dat"), std::ios::binary);
    // The low byte goes first: -2 is FFFE in 16 bits and is written as FE FF.
    for (int16_t v : values) dat.put(static_cast<char>(v & 0xFF)).put(static_cast<char>((v >> 8) & 0xFF));
    return hdr;
  }
  // Each number in slots says how many channels that slot holds, and series is the number of
  // channels in all. RATE_MULTI is left out when multi is empty. The fixed NUM_SAMPS of 2 is the
  // row count that the tests below play against the length of the data.
  static std::string Header(const std::string& series, const std::string& slots, const std::string& multi = "",
                            const std::string& rate = "1000") {
    return "RATE " + rate + "\nVERT_UNITS mV\nHORZ_UNITS s\nCOMMENT taken at rest\nNUM_SERIES " + series +
           "\nFILE_TYPE 1\nX_OFFSET 2.5\nY_OFFSET 0 10\nNUM_SAMPS 2\nCH_SLOT " + slots +
           (multi.empty() ? "" : "\nRATE_MULTI " + multi) + "\n";
  }
  halvarind_test::TempDir dir_;
};

// A row of the data file holds 4 + 2 = 6 numbers here, so the 12 values are two rows: 1 2 3 6 | 7
// 8 and 10 10 10 10 | -1 -2. The four readings of slot 0 become one average per row, which gives
// the channels the same length. The offset list has two entries, 0 and 10, and the third channel
// comes back without an offset.
TEST_F(Taff, AveragesRateMultiplesAndFillsPairSlots) {
  // Slot 0: one channel at 4 x RATE; slot 1: a pair at RATE.
  std::string hdr = Write("rec", Header("3", "1 2", "4000 1000"), {1, 2, 3, 6, 7, 8, 10, 10, 10, 10, -1, -2});
  CTovSignal s;
  ASSERT_EQ(s.LoadSignal(hdr), kFileHdr);
  ASSERT_EQ(s.Dim, 3);
  EXPECT_EQ(Channel(s, 1), (std::vector<float>{3, 10}));  // (1+2+3+6)/4, 40/4
  EXPECT_EQ(Channel(s, 2), (std::vector<float>{17, 9}));  // 7 + offset 10, -1 + 10
  EXPECT_EQ(Channel(s, 3), (std::vector<float>{8, -2}));
  EXPECT_EQ(s.UnitY, "mV");
  // The blank after the HORZ_UNITS keyword stays in the unit, while the one after VERT_UNITS does
  // not.
  EXPECT_EQ(s.UnitX, " s");
  EXPECT_EQ(s.Shift, 2.5f);
  // The step is one over RATE, 1 / 1000, and not over the faster rate of slot 0, whose readings
  // have been averaged down.
  EXPECT_FLOAT_EQ(s.Scale, 0.001f);
  EXPECT_EQ(s.Comment, "COMMENT taken at rest");
}

// The folder name has a dot of its own, so the data file must be found by changing the end of the
// whole path, not the text after its first dot.
TEST_F(Taff, NamesWithDotsAndUpperCase) {
  std::string sub = dir_.file("run.1");
  std::filesystem::create_directory(sub);
  std::string hdr = sub + "/rec.hdr";
  std::ofstream(hdr) << Header("1", "1");
  std::ofstream(sub + "/rec.dat", std::ios::binary) << std::string("\x05\x00\x06\x00", 4);
  CTovSignal s;
  ASSERT_EQ(s.LoadSignal(hdr), kFileHdr);
  EXPECT_EQ(Channel(s, 1), (std::vector<float>{5, 6}));

  std::ofstream(dir_.file("UP.HDR")) << Header("1", "1");
  // An upper-case header goes with an upper-case data file. This one holds a single value of the
  // two promised, which still loads.
  std::ofstream(dir_.file("UP.DAT"), std::ios::binary) << std::string("\x01\x00", 2);
  CTovSignal u;
  EXPECT_EQ(u.LoadSignal(dir_.file("UP.HDR")), kFileHdr);
  // The .hdr in the middle is no extension, so no data file name is made from it.
  EXPECT_EQ(CTovTaffHandler::DataFileName("a.hdr.txt"), "");
}

// Slots hold one channel or a pair, and together they must fit the number of series: a slot of 2
// with one series is refused, and so is a slot of 3. A RATE of 0 does not stop the file from
// loading.
TEST_F(Taff, HeadersThatDoNotFitAreRefused) {
  struct {
    const char* name;
    std::string header;
    int status;
  } cases[] = {
      {"pair_slot_with_one_channel_left", Header("1", "2"), -6},
      {"slot_of_three", Header("3", "3"), -6},
      {"too_many_series", Header("129", "1"), -6},
      {"no_series", Header("0", "1"), -6},
      {"no_vert_units", "RATE 10\nHORZ_UNITS s\nCOMMENT\nNUM_SERIES 1\nFILE_TYPE\nNUM_SAMPS 1\nCH_SLOT 1\n", -6},
      {"rate_zero_reads", Header("1", "1", "", "0"), kFileHdr},
  };
  for (const auto& c : cases) {
    // The data file holds four good values in every case, so a refusal can only come from the
    // header.
    std::string hdr = Write(c.name, c.header, {1, 2, 3, 4});
    CTovSignal s;
    EXPECT_EQ(s.LoadSignal(hdr), c.status) << c.name;
  }
  // A good header without its data file gives -1, apart from the -6 of a bad header.
  std::ofstream(dir_.file("nodata.hdr")) << Header("1", "1");
  CTovSignal s;
  EXPECT_EQ(s.LoadSignal(dir_.file("nodata.hdr")), -1);
}

TEST_F(Taff, RowCountBeyondTheDataFile) {
  std::string header = Header("1", "1");
  // The text being replaced, "NUM_SAMPS 2", is 11 characters long. The header now promises two
  // billion rows against 6 bytes of data, and the length of the channel must follow the data.
  header.replace(header.find("NUM_SAMPS 2"), 11, "NUM_SAMPS 2000000000");
  std::string hdr = Write("big", header, {7, 8, 9});
  CTovSignal s;
  ASSERT_EQ(s.LoadSignal(hdr), kFileHdr);
  EXPECT_EQ(Channel(s, 1), (std::vector<float>{7, 8, 9}));
}

// With RATE 1000, a multiple of 4000 makes a row of four readings. Three readings are no whole
// row, so nothing can be loaded. Six readings give one row, (4 + 8 + 12 + 16) / 4 = 10, and the
// two left over are dropped instead of being averaged as if they were a row.
TEST_F(Taff, NoSampleIsMadeUpFromMissingData) {
  struct {
    const char* what;
    std::string multi;
    std::vector<int16_t> values;
    std::vector<float> samples;  // empty: refused
  } cases[] = {
      {"an empty data file", "", {}, {}},
      {"a rate longer than the data", "4000", {1, 2, 3}, {}},
      {"a last row the file ends inside", "4000", {4, 8, 12, 16, 1, 2}, {10}},
      {"whole rows", "2000", {4, 8, 1, 3}, {6, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string hdr = Write("rec", Header("1", "1", c.multi), c.values);
    // The recorder has to exist before the load, since the message about missing samples is raised
    // during it.
    RecordingBridge rec;
    CTovSignal s;
    const int status = s.LoadSignal(hdr);
    if (c.samples.empty()) {
      EXPECT_EQ(status, kHandlerDamaged);
      EXPECT_EQ(failure_reason(hdr, status), "it is damaged (its data file holds no whole sample row)");
      continue;
    }
    ASSERT_EQ(status, kFileHdr);
    EXPECT_EQ(Channel(s, 1), c.samples);
    // One row out of two loads but is reported; when both rows are there, no error may be raised
    // at all.
    if (c.samples.size() < 2) EXPECT_EQ(rec.errors(), hdr + " holds only 1 of 2 samples.");
    else EXPECT_EQ(rec.errors(), "");
  }
}

// The promised counts are one too many, one above the largest signed 32-bit number, and far beyond
// 32 bits. All must load the three samples present, and the message must repeat the promised
// number as written, which a count wrapped to 32 bits could not do.
TEST(TextFormats, HeadersPromisingMoreSamplesLoadWhatIsThereAndSaySo) {
  halvarind_test::TempDir dir;
  const std::string hva_header =
      "Halvarind 2.0 data file\ndatatype: SIGNAL\ntitle: t\nxsize: N\nysize: 0\nxscale: 1\nyscale: 0\ndim: 1\n"
      "xshift: 0\nyshift: 0\nxunit: s\nyunit: V\nzunit: \nwavelet: \nname: \noctaves: 0\nvoices: 0\n";
  std::string tov = Tov("SIGNAL");
  tov.replace(tov.find("size: 2"), 7, "size: N");
  const std::string body = "begin comment\n\nend comment\n1\n2\n3\n";
  for (const char* name : {"s.hva", "s.tov"}) {
    for (const char* promised : {"1000000000000", "2147483648", "4"}) {
      SCOPED_TRACE(std::string(name) + " promising " + promised);
      // The header from Tov is cut before its comment block because body brings its own. In the
      // other header the search for "size: N" finds the end of "xsize: N"; the ysize line has 0
      // and does not match.
      std::string text = std::string(name) == "s.hva" ? hva_header : tov.substr(0, tov.find("begin comment"));
      text.replace(text.find("size: N"), 7, std::string("size: ") + promised);
      const std::string path = dir.file(name);
      std::ofstream(path) << text + body;
      RecordingBridge rec;
      CTovSignal s;
      ASSERT_GE(s.LoadSignal(path), 0);
      EXPECT_EQ(Channel(s, 1), (std::vector<float>{1, 2, 3}));
      EXPECT_EQ(rec.errors(), path + " holds only 3 of " + promised + " samples.");
    }
  }
}

}  // namespace
