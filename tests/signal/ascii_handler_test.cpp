/*
 * Tests the import and export of number tables as plain text, from the splitting of one line up to
 * files saved and loaded by name. Most cases start from the settings of Import(), change the
 * fields they are about and run the text through Read(), which parses from memory. Samples are
 * then compared through Channel(), which copies one channel into a vector. The export tests feed
 * the written text back to the reader, so the separator and decimal mark of both sides have to
 * agree.
 */
#include "signal/ascii_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "recording_bridge.h"
#include "signal/listed_signal.h"
#include "signal_fixtures.h"
#include "temp_dir.h"

namespace {

using halvarind_test::Fill;

// The base settings: tabs and blanks separate values, commas and semicolons do not, and the
// decimal mark is a point. Cases with decimal = 0 read a comma as the mark instead.
CTovAsciiImport Import() {
  CTovAsciiImport s;
  s.tab = s.space = true;
  s.comma = s.semicolon = false;
  s.decimal = 1;
  return s;
}

int Read(const std::string& text, CTovSignal& sig, const CTovAsciiImport& s) {
  std::istringstream in(text);
  return CTovAsciHandler::ReadStream(in, sig, s);
}

// Channels are numbered from 1. A missing channel gives an empty vector, so a comparison fails
// instead of reading through a null pointer.
std::vector<float> Channel(const CTovSignal& s, int16_t k) {
  const CTovChannel* c = s.GetChannel(k);
  return c ? std::vector<float>(c->Data, c->Data + c->Size) : std::vector<float>{};
}

TEST(Ascii, BlanksTabsAndCommentLines) {
  CTovSignal s;
  ASSERT_EQ(Read("1 2 3\n4\t5\t6\n# a comment\n", s, Import()), 0);
  ASSERT_EQ(s.Dim, 3);
  EXPECT_EQ(s.Type, kSigChannel);
  EXPECT_EQ(Channel(s, 3), (std::vector<float>{3, 6}));
  EXPECT_EQ(s.Scale, 1);
  EXPECT_EQ(s.Shift, 0);
}

TEST(Ascii, SplittingFollowsTheSettings) {
  CTovAsciiImport comma = Import();
  comma.decimal = 0;
  comma.semicolon = true;
  CTovAsciiImport both = comma;
  both.comma = true;
  CTovAsciiImport column = Import();
  column.select_column = true;
  column.column = 2;
  CTovAsciiImport one = Import();
  one.one_channel = true;
  // The return value counts rows and count holds the values per row. "1 2" is thus one row of two
  // values by default, but two rows of one value when one_channel is set. A selected column the
  // line does not have gives no row at all, and junk after a number ends the line, as in "1.5x 2".
  struct {
    const char* line;
    CTovAsciiImport settings;
    int16_t rows, count;
    std::vector<double> values;
  } cases[] = {
      {"1,5;2,5", comma, 1, 2, {1.5, 2.5}},
      {"1,5,2", both, 1, 1, {1.5}},
      {"7 8 9", column, 1, 1, {8}},
      {"7", column, 0, 0, {}},
      {"1 2", one, 2, 1, {1, 2}},
      {"1.5x 2", Import(), 1, 1, {1.5}},
      {"-----", Import(), 0, 0, {}},
      {"1 -- 2", Import(), 1, 1, {1}},
      {"# 1 2", Import(), 0, 0, {}},
      {"", Import(), 0, 0, {}},
      {"  -2.5e-3\t+4", Import(), 1, 2, {-2.5e-3, 4}},
      {"3.40282e+38 1", Import(), 1, 2, {kUndefined, 1}},
  };
  for (const auto& c : cases) {
    std::vector<double> v(kMaxLineValues);
    // Starts at -1 so that a call which never sets the count is noticed, even where 0 is expected.
    int16_t count = -1;
    EXPECT_EQ(split_number_line(c.line, &count, v.data(), c.settings), c.rows) << c.line;
    EXPECT_EQ(count, c.count) << c.line;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_DOUBLE_EQ(v[i], c.values[i]) << c.line << " " << i;
  }
}

TEST(Ascii, ColumnCountIsTheSmallestAndModesShapeTheSignal) {
  CTovSignal s;
  ASSERT_EQ(Read("1 2 3\n4 5\n6 7 8\n", s, Import()), 0);
  // The rows hold 3, 2 and 3 values, so two channels remain and the third value of the longer rows
  // is dropped.
  EXPECT_EQ(s.Dim, 2);
  EXPECT_EQ(Channel(s, 2), (std::vector<float>{2, 5, 7}));

  CTovAsciiImport one = Import();
  one.one_channel = true;
  CTovSignal o;
  // In one-channel mode the lines may differ in length, since their values are simply strung
  // together.
  ASSERT_EQ(Read("1 2\n3\n", o, one), 0);
  EXPECT_EQ(Channel(o, 1), (std::vector<float>{1, 2, 3}));

  CTovAsciiImport xyz = Import();
  xyz.signal_type = 2;
  CTovSignal plot, multi;
  ASSERT_EQ(Read("1 2\n3 4\n", plot, xyz), 0);
  EXPECT_EQ(plot.Type, kSigPlot);
  // The same setting falls back to plain channels when the line has four columns.
  ASSERT_EQ(Read("1 2 3 4\n", multi, xyz), 0);
  EXPECT_EQ(multi.Type, kSigChannel);

  CTovAsciiImport ibi = Import();
  ibi.signal_type = 1;
  CTovSignal beats;
  ASSERT_EQ(Read("0.8\n1.0\n", beats, ibi), 0);
  EXPECT_EQ(beats.Type, kSigIbi);

  std::string wide;
  for (int r = 0; r < 2; ++r) {
    // Each value encodes its place as row * 1000 + column, so row 1, column 199 must read 1199.
    for (int c = 0; c < 200; ++c) wide += std::to_string(r * 1000 + c) + " ";
    wide += "\n";
  }
  CTovAsciiImport grid = Import();
  grid.signal_type = 3;
  CTovSignal g, ch;
  ASSERT_EQ(Read(wide, g, grid), 0);
  EXPECT_EQ(g.Type, kSigGrid);
  EXPECT_EQ(g.Grid.xsize, 200);
  EXPECT_EQ(g.Grid.ysize, 2);
  EXPECT_EQ(g.Grid.rows[1][199], 1199);
  EXPECT_TRUE(g.Validate());
  ASSERT_EQ(Read(wide, ch, Import()), 0);
  // As channels the same 200 columns are cut to 128, while the grid above keeps them all.
  EXPECT_EQ(ch.Dim, 128);

  CTovSignal text;
  // Text without any number is an error, not an empty signal.
  EXPECT_EQ(Read("only words\n----\n", text, Import()), -3);
}

TEST(Ascii, ReadsLikeAPlainNumberTableParser) {
  // Values chosen so that their decimal forms are known exactly.
  const double table[4][3] = {{0.5, -1.25, 1e-3}, {2.0, 3.75e2, -6.5}, {1e5, -0.0625, 7.0}, {-2e-4, 8.5, 0.0}};
  std::string text = "# x y z\n";
  // The table's numbers in other spellings: a trailing or leading point, an upper-case exponent, a
  // plus sign and a whole number for 1e5.
  const char* forms[4][3] = {{"0.5", "-1.25", "1e-3"}, {"2.", "3.75E+02", "-6.5"}, {"100000", "-.0625", "7"},
                             {"-2e-4", "+8.5", "0.0"}};
  for (auto& row : forms) text += std::string(row[0]) + "  " + row[1] + "\t" + row[2] + "\n";
  CTovSignal s;
  ASSERT_EQ(Read(text, s, Import()), 0);
  ASSERT_EQ(s.Dim, 3);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(s.GetChannel(static_cast<int16_t>(c + 1))->Data[r], static_cast<float>(table[r][c]));
}

TEST(Ascii, ExportThenImportRoundTrips) {
  CTovSignal s;
  Fill(s, kSigChannel, {{0.123456f, -7.5f, kUndefined, 1e-5f}, {1, 2, 3, 4}}, 0.5f, 2);
  s.SetTitle("sig", 0);
  ASSERT_TRUE(s.Validate());
  // Each entry pairs export settings with the import flags needed to read that output; a decimal
  // comma, for example, needs decimal = 0.
  struct {
    bool point;
    int16_t separator;
    int16_t decimal;
    bool semicolon;
  } settings[] = {{true, 0, 1, false}, {false, 2, 0, true}, {false, 1, 0, false}};
  for (const auto& c : settings) {
    CTovAsciiExport e;
    e.decimal_point = c.point;
    e.separator = c.separator;
    std::ostringstream out;
    ASSERT_EQ(CTovAsciHandler::WriteStream(out, s, e), 0);
    CTovAsciiImport in = Import();
    in.decimal = c.decimal;
    in.semicolon = c.semicolon;
    CTovSignal back;
    ASSERT_EQ(Read(out.str(), back, in), 0) << out.str();
    ASSERT_EQ(back.Dim, 2);
    for (int16_t k = 1; k <= 2; ++k) {
      auto a = Channel(s, k), b = Channel(back, k);
      ASSERT_EQ(a.size(), b.size());
      // The text carries about six digits, so the tolerance is relative above 1 and absolute
      // below: 3.75e-5 for -7.5, but 5e-6 for 0.123456.
      for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i], a[i], 5e-6 * std::max(1.0f, std::fabs(a[i])));
    }
    // The round trip alone does not show which decimal mark was written, so the text itself is
    // searched.
    if (!c.point) {
      EXPECT_NE(out.str().find("0,123456"), std::string::npos);
    }
  }
}

TEST(Ascii, HeaderShortChannelsAndRefusedSettings) {
  CTovSignal s;
  // The second channel has one sample. The writer fills its other rows with the undefined marker,
  // which keeps two columns in each row; otherwise the reader's smallest-count rule would drop the
  // channel.
  Fill(s, kSigChannel, {{1, 2, 3}, {4}});
  s.SetTitle("t", 0);
  ASSERT_TRUE(s.Validate());
  CTovAsciiExport e;
  std::ostringstream out;
  ASSERT_EQ(CTovAsciHandler::WriteStream(out, s, e), 0);
  // The range in the header is that of the first channel: maxY is 3 although the second channel
  // holds a 4.
  EXPECT_EQ(out.str(),
            "\n# size   : 3\n# scale  : 1\n# shift  : 0\n# maxY   : 3  minY : 1\n# set title \"t\n\n"
            "1\t4\n2\t3.40282e+38\n3\t3.40282e+38\n\n");

  // With a comma as both decimal mark and separator, "1,5" could be one number or two, so the
  // writer refuses with -6 and reports an error.
  e.decimal_point = false;
  e.separator = 3;  // comma
  RecordingBridge rec;
  std::ostringstream refused;
  EXPECT_EQ(CTovAsciHandler::WriteStream(refused, s, e), -6);
  EXPECT_NE(rec.errors().find("cannot be read back"), std::string::npos);
}

TEST(Ascii, TitleWithLineBreaksAddsNoSamples) {
  CTovSignal s;
  Fill(s, kSigSignal, {{1, 2, 3}});
  // Written as it is, this title would put "5" and "6" on lines of their own, where the reader
  // would take them for samples. Each break character becomes one blank, so "\r\n" leaves two.
  s.SetTitle("run 7\n5\r\n6", 0);
  ASSERT_TRUE(s.Validate());
  std::ostringstream out;
  ASSERT_EQ(CTovAsciHandler::WriteStream(out, s, CTovAsciiExport{}), 0);
  EXPECT_NE(out.str().find("# set title \"run 7 5  6\n"), std::string::npos) << out.str();
  CTovSignal back;
  ASSERT_EQ(Read(out.str(), back, Import()), 0);
  EXPECT_EQ(Channel(back, 1), (std::vector<float>{1, 2, 3}));
}

TEST(Ascii, FilesThroughTheHandlerList) {
  halvarind_test::TempDir dir;
  CTovSignal s;
  Fill(s, kSigSignal, {{1, 2, 3}});
  ASSERT_TRUE(s.Validate());
  ASSERT_EQ(s.SaveSignal(dir.file("x.txt")), kFileAscii);
  CTovSignal back;
  ASSERT_EQ(back.LoadSignal(dir.file("x.txt")), kFileAscii);
  // A signal loaded from this format takes the path as its title.
  EXPECT_EQ(back.GetTitle(), dir.file("x.txt"));
  EXPECT_EQ(Channel(back, 1), (std::vector<float>{1, 2, 3}));
  // A directory that does not exist makes the save fail with -1, the same status as loading a
  // missing file.
  EXPECT_EQ(s.SaveSignal(dir.file("missing/x.txt")), -1);
  EXPECT_EQ(back.LoadSignal(dir.file("missing.txt")), -1);
}

}  // namespace
