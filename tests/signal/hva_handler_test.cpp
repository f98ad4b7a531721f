/*
 * Tests the native text format by saving, loading and comparing whole signals, and by reading
 * headers with one detail damaged. Builder functions make one signal of each kind, and the
 * parameterised test compares it with both the file just written and a hand-written fixture.
 * Damaged input is assembled from Header() and a body and goes through ReadText(), which calls the
 * handler directly and so yields the exact status. Later tests cover the limits: line breaks in
 * header fields, wide records, contours, non-finite samples, empty series and failed writes.
 */
#include "signal/hva_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "signal/listed_signal.h"
#include "signal_fixtures.h"
#include "temp_dir.h"

namespace {

using halvarind_test::Fill;

std::string Data(const char* name) { return std::string(HALVARIND_TEST_DATA) + "/" + name; }

// Six significant digits, the undefined marker exactly.
void ExpectClose(float want, float got, const std::string& where) {
  // If either side is undefined, both must be: the marker is so large that a relative tolerance
  // would let neighbouring values pass as equal.
  if (want == kUndefined || got == kUndefined) {
    EXPECT_EQ(want, got) << where;
    return;
  }
  EXPECT_NEAR(got, want, 5e-6 * std::max(1.0f, std::fabs(want))) << where;
}

void ExpectSameSignal(const CTovSignal& want, const CTovSignal& got, const std::string& what) {
  EXPECT_EQ(got.Type, want.Type) << what;
  EXPECT_EQ(got.GetTitle(), want.GetTitle()) << what;
  EXPECT_EQ(got.UnitX, want.UnitX) << what;
  EXPECT_EQ(got.UnitY, want.UnitY) << what;
  EXPECT_EQ(got.UnitZ, want.UnitZ) << what;
  EXPECT_EQ(got.Noct, want.Noct) << what;
  EXPECT_EQ(got.Nvoice, want.Nvoice) << what;
  EXPECT_EQ(got.Comment, want.Comment) << what;
  // Asserted before the loops, because they index the channels of both signals by the wanted
  // dimension.
  ASSERT_EQ(got.Dim, want.Dim) << what;
  ExpectClose(want.Scale, got.Scale, what + " scale");
  ExpectClose(want.Shift, got.Shift, what + " shift");
  // A grid keeps its samples in rows, not in channels, so it is compared here and the channel loop
  // is skipped.
  if (want.Type == kSigGrid) {
    ASSERT_EQ(got.Grid.xsize, want.Grid.xsize) << what;
    ASSERT_EQ(got.Grid.ysize, want.Grid.ysize) << what;
    EXPECT_EQ(got.Grid.yscale, want.Grid.yscale) << what;
    EXPECT_EQ(got.Grid.yshift, want.Grid.yshift) << what;
    for (int r = 0; r < want.Grid.ysize; ++r)
      for (int c = 0; c < want.Grid.xsize; ++c) ExpectClose(want.Grid.rows[r][c], got.Grid.rows[r][c], what);
    return;
  }
  for (int16_t k = 1; k <= want.Dim; ++k) {
    const CTovChannel* w = want.GetChannel(k);
    const CTovChannel* g = got.GetChannel(k);
    // The sizes must match before the loop reads both arrays up to the wanted size.
    ASSERT_EQ(g->Size, w->Size) << what << " channel " << k;
    for (int32_t i = 0; i < w->Size; ++i)
      ExpectClose(w->Data[i], g->Data[i], what + " channel " + std::to_string(k) + " sample " + std::to_string(i));
  }
}

struct RoundTrip {
  const char* file;  // the hand-written fixture
  void (*build)(CTovSignal&);
};

// Includes an undefined sample and a very small one, so the marker and the exponent form both pass
// through the text.
void Single(CTovSignal& s) {
  Fill(s, kSigSignal, {{0.5f, -1.25f, kUndefined, 1e-5f}}, 0.004f, 1.5f);
  s.SetTitle("ecg lead II", 0);
  s.UnitX = "s";
  s.UnitY = "mV";
  s.Comment = "recorded at rest\nsecond line";
}
void ThreeChannels(CTovSignal& s) {
  // The middle channel is shorter, so the file needs empty cells that keep the third channel in
  // its own column.
  Fill(s, kSigChannel, {{1, 2, 3}, {10}, {100, 200, 300}}, 0.5f, 0);
  s.SetTitle("three leads", 0);
  s.UnitX = "s";
  s.UnitY = "mV";
}
void Grid(CTovSignal& s) {
  // Allocates 3 columns by 2 rows and returns the row pointers; the cells count from 1 to 6, row
  // by row, so swapped axes would show.
  float** rows = s.Grid.Alloc(3, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) rows[r][c] = static_cast<float>(r * 3 + c + 1);
  s.Type = kSigGrid;
  s.Grid.yscale = 0.25;
  s.Grid.yshift = 2;
  // A grid record carries dimension 3 although it has no channels.
  s.Dim = 3;
  s.Scale = 0.5f;
  s.Shift = 1;
  s.SetTitle("map", 0);
  s.UnitX = "s";
  s.UnitY = "Hz";
  s.UnitZ = "dB";
  s.Comment = "grid";
}
void Complex(CTovSignal& s) {
  Fill(s, kSigComplex, {{1, 0.5f}, {-1, 0.25f}}, 1, 0);
  s.SetTitle("spectrum", 0);
  s.UnitX = "Hz";
}
void Ibi(CTovSignal& s) {
  Fill(s, kSigIbi, {{0.8f, 1.0f, 1.2f}}, 1, 0);
  s.SetTitle("beats", 0);
  s.UnitX = "s";
  s.UnitY = "s";
}

class HvaRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(HvaRoundTrip, WrittenAndHandWrittenFilesReadTheSame) {
  halvarind_test::TempDir dir;
  CTovSignal original;
  GetParam().build(original);
  ASSERT_TRUE(original.Validate());
  std::string path = dir.file("out.hva");
  ASSERT_EQ(original.SaveSignal(path), kFileHva);

  // Reading back its own output shows that reader and writer agree. The hand-written file also
  // catches a change made to both of them in the same way.
  CTovSignal written, by_hand;
  ASSERT_EQ(written.LoadSignal(path), kFileHva);
  ASSERT_EQ(by_hand.LoadSignal(Data(GetParam().file)), kFileHva);
  ExpectSameSignal(original, written, std::string("written ") + GetParam().file);
  ExpectSameSignal(original, by_hand, std::string("by hand ") + GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Hva, HvaRoundTrip,
                         ::testing::Values(RoundTrip{"single.hva", Single}, RoundTrip{"three_channel.hva", ThreeChannels},
                                           RoundTrip{"grid.hva", Grid}, RoundTrip{"complex.hva", Complex},
                                           RoundTrip{"ibi.hva", Ibi}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the name
                           // is cut at the dot.
                           std::string n = info.param.file;
                           return n.substr(0, n.find('.'));
                         });

// Builds a complete header of 17 lines with an xsize of 3. The defaults are valid for a plain
// signal, so a test overrides just the field it is about.
std::string Header(const std::string& kind, const std::string& xscale = "1", const std::string& ysize = "0",
                   const std::string& yscale = "0", const std::string& dim = "1") {
  return "Halvarind 2.0 data file\ndatatype: " + kind + "\ntitle: t\nxsize: 3\nysize: " + ysize +
         "\nxscale: " + xscale + "\nyscale: " + yscale + "\ndim: " + dim +
         "\nxshift: 0\nyshift: 0\nxunit: \nyunit: \nzunit: \nwavelettype: \nwaveletname: \noctaves: 0\nvoices: 0\n";
}

int ReadText(const std::string& text, CTovSignal& s) {
  halvarind_test::TempDir dir;
  std::string path = dir.file("in.hva");
  // Binary mode keeps the line feeds as given, and the temporary stream closes the file before it
  // is read.
  std::ofstream(path, std::ios::binary) << text;
  CTovHvaHandler h;
  return h.Read(path.c_str(), &s);
}

TEST(Hva, HeaderAndBodyStatuses) {
  const std::string body = "begin comment\n\nend comment\n1\n2\n3\n";
  std::string header = Header("SIGNAL");
  // Cuts after the eleventh line feed, which leaves the tag and ten more header lines, up to and
  // including xunit.
  std::string ten_lines = header.substr(0, [&] {
    size_t p = 0;
    for (int i = 0; i < 11; ++i) p = header.find('\n', p) + 1;
    return p;
  }());
  // A bad header or step gives -5, a body that ends too early -6 and a title of 199 characters -3.
  // The large grid announces 300000 cells in a file of a few hundred bytes, so it has to be
  // refused as truncated.
  struct {
    const char* name;
    std::string text;
    int status;
  } cases[] = {
      {"valid", header + body, 0},
      {"cut_after_ten_header_lines", ten_lines, -5},
      {"no_tag", "something else\n" + header.substr(header.find('\n') + 1) + body, -5},
      {"line_without_colon", "Halvarind 2.0 data file\nSIGNAL\n" + header.substr(header.find("title")) + body, -5},
      {"zero_step", Header("SIGNAL", "0") + body, -5},
      {"last_line_without_feed", header + "begin comment\n\nend comment\n1\n2\n3", -6},
      {"long_title", "Halvarind 2.0 data file\ndatatype: SIGNAL\ntitle: " + std::string(199, 'x') +
                         header.substr(header.find("\nxsize")) + body, -3},
      {"grid_zero_y_step", Header("GRID2D", "1", "2", "0", "3") + body, -5},
      {"grid_more_cells_than_file", Header("GRID2D", "1", "100000", "1", "3") + body, -6},
      {"empty", "", -5},
  };
  for (const auto& c : cases) {
    CTovSignal s;
    EXPECT_EQ(ReadText(c.text, s), c.status) << c.name;
  }
}

TEST(Hva, HeaderValuesByPositionWithOneBlankSkipped) {
  // The reader goes by the position of the line and takes what follows the colon, so a different
  // key still sets the step.
  for (const char* xscale : {"xscale:0.25", "xscale: 0.25", "xscale:  0.25", "other key: 0.25"}) {
    std::string h = Header("SIGNAL");
    size_t p = h.find("xscale: 1");
    // 9 is the length of "xscale: 1", so exactly the old key and value are replaced.
    h.replace(p, 9, xscale);
    CTovSignal s;
    ASSERT_EQ(ReadText(h + "begin comment\n\nend comment\n1\n2\n3\n", s), 0) << xscale;
    EXPECT_EQ(s.Scale, 0.25f) << xscale;
    EXPECT_EQ(s.Size, 3);
  }
}

TEST(Hva, OlderLayoutAndHalvArindTag) {
  CTovSignal s;
  ASSERT_EQ(s.LoadSignal(Data("older.hva")), kFileHva);
  EXPECT_EQ(s.GetTitle(), "old one");
  EXPECT_EQ(s.Type, kSigCwt);
  EXPECT_EQ(s.Size, 3);
  // 0.1 has no exact float form, hence the comparison with a tolerance, unlike the whole numbers
  // around it.
  EXPECT_FLOAT_EQ(s.Scale, 0.1f);
  EXPECT_EQ(s.Shift, 2);
  EXPECT_EQ(s.UnitY, "uV");
  EXPECT_EQ(s.Noct, 1);
  EXPECT_EQ(s.Nvoice, 3);
  EXPECT_EQ(s.Data[2], 9);

  // "HalvArind 2.0 data file" is not the current tag: the older layout
  // reads its first twelve header lines and stumbles over the rest.
  std::string h = Header("SIGNAL");
  // Only the case of one letter changes and the length stays the same, so the tag comparison must
  // be case-sensitive.
  h.replace(0, 9, "HalvArind");
  CTovSignal t;
  // Any failure will do, since the status depends on where the older layout trips over the lines
  // it does not expect.
  EXPECT_NE(ReadText(h + "begin comment\n\nend comment\n1\n2\n3\n", t), 0);
}

TEST(Hva, CommentWithLineFeedsAndHeaderLineBreaksSurvive) {
  halvarind_test::TempDir dir;
  CTovSignal s;
  Fill(s, kSigSignal, {{1, 2}}, 1, 0);
  // Header fields are one line each and read by position, so a break inside one would shift all
  // that follow. The writer puts a blank for each break character; the comment has its own block
  // and keeps its line feeds.
  s.SetTitle("two\nlines", 0);
  s.UnitX = "a\r\nb";
  s.Comment = "first\n\nthird\n";
  ASSERT_TRUE(s.Validate());
  std::string path = dir.file("c.hva");
  ASSERT_EQ(s.SaveSignal(path), kFileHva);
  CTovSignal back;
  ASSERT_EQ(back.LoadSignal(path), kFileHva);
  EXPECT_EQ(back.Comment, "first\n\nthird\n");
  EXPECT_EQ(back.GetTitle(), "two lines");
  EXPECT_EQ(back.UnitX, "a  b");
  EXPECT_EQ(back.Size, 2);
}

TEST(Hva, WideLinesAndContoursWithoutPoints) {
  halvarind_test::TempDir dir;
  // 128 channels of long numbers make lines far beyond any fixed buffer.
  CTovSignal wide;
  std::vector<std::vector<float>> chans(128, std::vector<float>{-1.23456e-30f, 9.87654e+30f});
  // 128 channels is also the most the text body can hold, so this is the widest record that can
  // make the trip.
  Fill(wide, kSigChannel, chans, 1, 0);
  ASSERT_TRUE(wide.Validate());
  ASSERT_EQ(wide.SaveSignal(dir.file("wide.hva")), kFileHva);
  CTovSignal wide_back;
  ASSERT_EQ(wide_back.LoadSignal(dir.file("wide.hva")), kFileHva);
  ASSERT_EQ(wide_back.Dim, 128);
  ExpectClose(9.87654e+30f, wide_back.GetChannel(128)->Data[1], "last channel");

  CTovSignal contour;
  Fill(contour, kSigContour, {{0, 1}, {0, 1}, {5, 5}}, 1, 0);
  ASSERT_TRUE(contour.Validate());
  ASSERT_EQ(contour.SaveSignal(dir.file("k.hva")), kFileHva);
  CTovSignal k;
  ASSERT_EQ(k.LoadSignal(dir.file("k.hva")), kFileHva);
  // A contour signal that was never given any contours must still write its size line, or the
  // reader would refuse the file.
  EXPECT_EQ(k.ContourCount, 0);

  // Two contours need three starts; the last one closes the second contour at the number of
  // points.
  int32_t* starts = new int32_t[3]{0, 1, 2};
  uint8_t* codes = new uint8_t[3]{1, 0, 0};
  contour.SetContours(starts, codes, 2);
  ASSERT_EQ(contour.SaveSignal(dir.file("k2.hva")), kFileHva);
  CTovSignal k2;
  ASSERT_EQ(k2.LoadSignal(dir.file("k2.hva")), kFileHva);
  ASSERT_EQ(k2.ContourCount, 2);
  EXPECT_EQ(k2.ContourStart[1], 1);
  EXPECT_EQ(k2.ContourCode[0], 1);
  EXPECT_EQ(k2.ContourStart[2], 2);
}

// A record saved before validation may still hold NaN and infinities: every
// text writer gives them as undefined samples in their own places.
TEST(TextFormats, NonFiniteSamplesReadBackUndefinedInPlace) {
  const float nan = std::nanf("");
  const float inf = HUGE_VALF;
  for (const char* name : {"t.hva", "t.txt", "t.mw"}) {
    halvarind_test::TempDir dir;
    CTovSignal s;
    Fill(s, kSigSignal, {{1, nan, 3, inf, -inf, 6}}, 1, 0);
    s.SetTitle("t", 0);
    // Saving returns the type of the format used, so this also checks that the name chose the
    // intended writer.
    ASSERT_EQ(s.SaveSignal(dir.file(name)), FileTypeFromName(name)) << name;
    CTovSignal back;
    ASSERT_EQ(back.LoadSignal(dir.file(name)), FileTypeFromName(name)) << name;
    EXPECT_EQ(std::vector<float>(back.Data, back.Data + back.Size),
              (std::vector<float>{1, kUndefined, 3, kUndefined, kUndefined, 6}))
        << name;
  }
  CTovSignal grid;
  // Alloc returns the row pointers, so the first cell can be set straight away. The steps below
  // are set too, because the reader refuses a grid with a zero step.
  grid.Grid.Alloc(2, 1)[0][0] = 1;
  grid.Grid.rows[0][1] = nan;
  grid.Type = kSigGrid;
  grid.Dim = 3;
  grid.Scale = 1;
  grid.Grid.yscale = 1;
  std::ostringstream out;
  ASSERT_EQ(CTovHvaHandler::WriteStream(out, grid), 0);
  std::istringstream in(out.str());
  CTovSignal back;
  ASSERT_EQ(CTovHvaHandler::ReadStream(in, back), 0);
  EXPECT_EQ(back.Grid.rows[0][1], kUndefined);
}

// The text body holds at most 128 channels: a wider record is refused
// rather than written in full and read back with channels missing.
TEST(Hva, ChannelCountBeyondWhatTheReaderKeepsIsRefused) {
  halvarind_test::TempDir dir;
  // Returns void because a gtest ASSERT may only be used in a function without a return value.
  auto wide = [](int channels, CTovSignal& s) {
    Fill(s, kSigChannel, std::vector<std::vector<float>>(static_cast<size_t>(channels), {1, 2}));
    ASSERT_TRUE(s.Validate());
  };
  CTovSignal widest, too_wide, old, back;
  wide(128, widest);
  ASSERT_EQ(widest.SaveSignal(dir.file("ok.hva")), kFileHva);
  ASSERT_EQ(back.LoadSignal(dir.file("ok.hva")), kFileHva);
  EXPECT_EQ(back.Dim, 128);

  std::string path = dir.file("wide.hva");
  // A good record is put at the path first, so the refused save can be shown to leave it as it
  // was.
  Fill(old, kSigSignal, {{7, 8}});
  ASSERT_TRUE(old.Validate());
  ASSERT_EQ(old.SaveSignal(path), kFileHva);
  wide(129, too_wide);
  // Refused with -6 for a single channel too many, even though the record itself passes
  // validation.
  EXPECT_EQ(too_wide.SaveSignal(path), -6);
  ASSERT_EQ(back.LoadSignal(path), kFileHva);
  EXPECT_EQ(back.Dim, 1);
  EXPECT_EQ(std::vector<float>(back.Data, back.Data + back.Size), (std::vector<float>{7, 8}));
}

TEST(Hva, EmptyIbiSeriesReadsBackAsWritten) {
  halvarind_test::TempDir dir;
  std::string path = dir.file("empty_ibi.hva");
  CTovHvaHandler h;
  halvarind_test::ExpectEmptyIbiRoundTrip(h, path);
  // The same empty file must also load through the handler list, not only through the handler
  // itself.
  CTovSignal listed;
  EXPECT_EQ(listed.LoadSignal(path), kFileHva);

  // Only the kind whose rules allow an empty record reads one; cut or
  // damaged headers keep their statuses.
  const std::string body = "begin comment\n\nend comment\n";
  // Takes the text by value and swaps the 8 characters of "xsize: 3", so the header passed in
  // stays usable for the next case.
  auto with_size = [](std::string text, const std::string& xsize) {
    return text.replace(text.find("xsize: 3"), 8, "xsize: " + xsize);
  };
  std::string ibi = Header("IBI");
  // Ends the header before xunit, so a size of 0 must not hide the missing lines.
  std::string cut = ibi.substr(0, ibi.find("xunit"));
  // An xsize of 0 is accepted for an IBI series but gives -5 for the other kinds listed. A
  // negative size is refused for IBI too, and a cut last line in a non-empty series is still -6.
  struct {
    const char* name;
    std::string text;
    int status;
  } cases[] = {
      {"ibi_zero", with_size(ibi, "0") + body, 0},
      {"ibi_negative", with_size(ibi, "-1") + body, -5},
      {"ibi_cut_header", with_size(cut, "0"), -5},
      {"signal_zero", with_size(Header("SIGNAL"), "0") + body, -5},
      {"complex_zero", with_size(Header("SIGNAL COMPLEX", "1", "0", "0", "2"), "0") + body, -5},
      {"plot_zero", with_size(Header("PLOT", "1", "0", "0", "2"), "0") + body, -5},
      {"ibi_three_cut", ibi + "begin comment\n\nend comment\n0.8\n1", -6},
  };
  for (const auto& c : cases) {
    CTovSignal s;
    EXPECT_EQ(ReadText(c.text, s), c.status) << c.name;
  }
}

TEST(Hva, FailedSaveKeepsTheOldFile) {
  halvarind_test::TempDir dir;
  std::string path = dir.file("keep.hva");
  CTovSignal s;
  Fill(s, kSigSignal, {{1, 2, 3}}, 1, 0);
  ASSERT_TRUE(s.Validate());
  ASSERT_EQ(s.SaveSignal(path), kFileHva);
  std::ostringstream failing;
  // The stream is already broken before the first write, so the writer must notice its state and
  // return -1 instead of reporting success.
  failing.setstate(std::ios::badbit);
  EXPECT_EQ(CTovHvaHandler::WriteStream(failing, s), -1);
  CTovSignal back;
  EXPECT_EQ(back.LoadSignal(path), kFileHva);
}

}  // namespace
