#include "signal/hvb_handler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "signal/listed_signal.h"
#include "signal_fixtures.h"
#include "temp_dir.h"

namespace {

using halvarind_test::Fill;

std::string Record(const CTovSignal& s) {
  std::ostringstream out;
  CTovHvbHandler h;
  EXPECT_EQ(h.WriteRecord(out, s), 0);
  return out.str();
}

int ReadBytes(const std::string& bytes, CTovSignal& s) {
  std::istringstream in(bytes);
  CTovHvbHandler h;
  return h.ReadRecord(in, s);
}

void ExpectBitIdentical(const CTovSignal& a, const CTovSignal& b) {
  ASSERT_EQ(a.Dim, b.Dim);
  for (int16_t k = 1; k <= a.Dim && a.Type != kSigGrid; ++k) {
    const CTovChannel* x = a.GetChannel(k);
    const CTovChannel* y = b.GetChannel(k);
    ASSERT_EQ(x->Size, y->Size);
    EXPECT_EQ(std::memcmp(x->Data, y->Data, sizeof(float) * static_cast<size_t>(x->Size)), 0) << "channel " << k;
  }
}

void Describe(CTovSignal& s) {
  s.SetTitle("title one", 0);
  s.Comment = "line 1\nline 2\n";
  s.UnitX = "s";
  s.UnitY = "mV";
  s.UnitZ = "dB";
  s.Noct = 5;
  s.Nvoice = 7;
}

TEST(Hvb, RecordRoundTripIsExact) {
  CTovSignal s;
  const float third = 1.0f / 3.0f;
  Fill(s, kSigChannel, {{third, -0.0f, 1e-38f, kUndefined}, {3.4e38f, -1, 2, 7}}, 0.1f, -1e-7f);
  Describe(s);
  ASSERT_TRUE(s.Validate());
  CTovSignal back;
  ASSERT_EQ(ReadBytes(Record(s), back), 0);
  ExpectBitIdentical(s, back);
  EXPECT_EQ(back.Type, kSigChannel);
  EXPECT_EQ(back.GetTitle(), "title one");
  EXPECT_EQ(back.Comment, "line 1\nline 2\n");
  EXPECT_EQ(back.UnitX, "s");
  EXPECT_EQ(back.UnitY, "mV");
  EXPECT_EQ(back.UnitZ, "dB");
  EXPECT_EQ(back.Noct, 5);
  EXPECT_EQ(back.Nvoice, 7);
  EXPECT_EQ(back.Scale, 0.1f);
  EXPECT_EQ(back.Shift, -1e-7f);
}

TEST(Hvb, GridAndContourSurvive) {
  CTovSignal g;
  float** rows = g.Grid.Alloc(3, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) rows[r][c] = r * 0.1f + c;
  g.Type = kSigGrid;
  g.Grid.yscale = 0.25;
  g.Grid.yshift = -3;
  g.Dim = 3;
  g.Scale = 2;
  ASSERT_TRUE(g.Validate());
  CTovSignal gb;
  ASSERT_EQ(ReadBytes(Record(g), gb), 0);
  ASSERT_EQ(gb.Grid.xsize, 3);
  ASSERT_EQ(gb.Grid.ysize, 2);
  EXPECT_EQ(gb.Grid.yscale, 0.25);
  EXPECT_EQ(gb.Grid.yshift, -3);
  EXPECT_EQ(gb.Grid.rows[1][2], rows[1][2]);
  EXPECT_TRUE(gb.Validate());

  CTovSignal k;
  Fill(k, kSigContour, {{0, 1, 2}, {0, 1, 4}, {9, 9, 9}});
  k.SetContours(new int32_t[3]{0, 2, 3}, new uint8_t[3]{1, 0, 0}, 2);
  ASSERT_TRUE(k.Validate());
  CTovSignal kb;
  ASSERT_EQ(ReadBytes(Record(k), kb), 0);
  ASSERT_EQ(kb.ContourCount, 2);
  EXPECT_EQ(kb.ContourStart[1], 2);
  EXPECT_EQ(kb.ContourCode[0], 1);
  EXPECT_EQ(kb.ContourStart[2], 3);

  CTovSignal none;  // a contour without points reads back without points
  Fill(none, kSigContour, {{0}, {0}, {0}});
  CTovSignal nb;
  ASSERT_EQ(ReadBytes(Record(none), nb), 0);
  EXPECT_EQ(nb.ContourCount, 0);
}

TEST(Hvb, WriterPadsShortChannelsAndCutsLongTexts) {
  CTovSignal s;
  Fill(s, kSigChannel, {{1, 2, 3}, {4}});
  s.UnitX = std::string(100, 'u');
  s.UnitY = "y";
  CTovSignal back;
  ASSERT_EQ(ReadBytes(Record(s), back), 0);
  ASSERT_EQ(back.GetChannel(2)->Size, 3);
  EXPECT_EQ(back.GetChannel(2)->Data[0], 4);
  EXPECT_EQ(back.GetChannel(2)->Data[2], 0);
  EXPECT_EQ(back.UnitX, std::string(79, 'u'));
  EXPECT_EQ(back.UnitY, "y");  // the fields after it stay in step

  CTovSignal wide;
  std::vector<std::vector<float>> chans(129, std::vector<float>{1});
  Fill(wide, kSigChannel, chans);
  std::ostringstream out;
  CTovHvbHandler h;
  EXPECT_EQ(h.WriteRecord(out, wide), -6);
}

// Hand-made records: version byte, channel count, title, comment, the rest.
std::string Head(uint8_t version, uint8_t channels, const std::string& title = "t") {
  std::string r;
  r += static_cast<char>(version);
  r += static_cast<char>(channels);
  r += title;
  r += '\0';
  r += "c";
  r += '\0';
  return r;
}

void Be(std::string& r, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) r += static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(Hvb, VersionTwentyAndHeaderRefusals) {
  // Version 20: sample count, float step and origin, two units, kind, shape.
  std::string v20 = Head(20, 1, "old\r");
  Be(v20, 2, 4);
  Be(v20, 0x3F000000, 4);  // 0.5f
  Be(v20, 0x40000000, 4);  // 2.0f
  v20 += std::string("s\0V\0", 4);
  Be(v20, 1, 4);
  Be(v20, 0, 2);
  Be(v20, 0, 2);
  Be(v20, 0x3F800000, 4);  // 1.0f
  Be(v20, 0xC0000000, 4);  // -2.0f
  CTovSignal s;
  ASSERT_EQ(ReadBytes(v20, s), 0);
  EXPECT_EQ(s.GetTitle(), "old");
  EXPECT_EQ(s.Scale, 0.5f);
  EXPECT_EQ(s.Shift, 2.0f);
  EXPECT_EQ(s.UnitY, "V");
  EXPECT_EQ(s.UnitZ, "");
  ASSERT_EQ(s.Size, 2);
  EXPECT_EQ(s.Data[1], -2.0f);

  struct {
    std::string bytes;
    int status;
  } cases[] = {{Head(22, 1), -5}, {Head(19, 1), -5}, {Head(21, 129), -5}, {"", -6}, {std::string(1, 21), -6}};
  for (const auto& c : cases) {
    CTovSignal t;
    EXPECT_EQ(ReadBytes(c.bytes, t), c.status);
  }
}

TEST(Hvb, NonFiniteStepsAndOriginsAreRefused) {
  // A one-sample record with the given step and origin fields.
  auto v20 = [](uint32_t step, uint32_t origin) {
    std::string r = Head(20, 1);
    Be(r, 1, 4);
    Be(r, step, 4);
    Be(r, origin, 4);
    r += std::string("s\0V\0", 4);
    Be(r, 1, 4);
    Be(r, 0, 4);
    Be(r, 0x3F800000, 4);
    return r;
  };
  auto v21 = [](uint64_t step, uint64_t yscale) {
    std::string r = Head(21, 1);
    Be(r, 1, 4);
    Be(r, static_cast<uint32_t>(step >> 32), 4);
    Be(r, static_cast<uint32_t>(step), 4);
    Be(r, 0, 4), Be(r, 0, 4);  // origin 0
    Be(r, 0, 4);               // no grid rows
    Be(r, static_cast<uint32_t>(yscale >> 32), 4);
    Be(r, static_cast<uint32_t>(yscale), 4);
    Be(r, 0, 4), Be(r, 0, 4);
    r += std::string("s\0V\0\0", 5);
    Be(r, 1, 4);
    Be(r, 0, 4);
    Be(r, 0x3F800000, 4);
    return r;
  };
  const uint64_t one = 0x3FF0000000000000ull, nan = 0x7FF8000000000000ull, huge = 0x7E37E43C8800759Cull;  // 1e300
  struct {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"v20 finite", v20(0x3F000000, 0), 0},
      {"v20 NaN step", v20(0x7FC00000, 0), -6},
      {"v20 infinite step", v20(0x7F800000, 0), -6},
      {"v20 infinite origin", v20(0x3F000000, 0xFF800000), -6},
      {"v21 finite", v21(one, 0), 0},
      {"v21 NaN step", v21(nan, 0), -6},
      {"v21 step beyond float", v21(huge, 0), -6},
      {"v21 NaN y step", v21(one, nan), -6},
  };
  for (const auto& c : cases) {
    CTovSignal s;
    EXPECT_EQ(ReadBytes(c.bytes, s), c.status) << c.what;
  }
}

TEST(Hvb, EveryCutGivesMinusSixAndNoHeaderDrivesAllocation) {
  CTovSignal s;
  Fill(s, kSigContour, {{0, 1}, {2, 3}, {4, 5}});
  Describe(s);
  s.SetContours(new int32_t[2]{0, 2}, new uint8_t[2]{1, 0}, 1);
  std::string full = Record(s);
  for (size_t cut = 0; cut < full.size(); ++cut) {
    CTovSignal t;
    EXPECT_EQ(ReadBytes(full.substr(0, cut), t), -6) << "cut at " << cut;
  }
  // A sample count far beyond the file is refused before allocating.
  std::string huge = Head(21, 128);
  Be(huge, 0x7FFFFFFF, 4);
  huge += std::string(36, '\0');
  huge += std::string(3, '\0');
  Be(huge, 1, 4);
  huge += std::string(4, '\0');
  CTovSignal h;
  EXPECT_EQ(ReadBytes(huge, h), -6);
  std::string negative = huge;
  negative[Head(21, 128).size()] = static_cast<char>(0x80);
  EXPECT_EQ(ReadBytes(negative, h), -6);
}

TEST(Hvb, EmptyIbiSeriesReadsBackAsWritten) {
  halvarind_test::TempDir dir;
  CTovHvbHandler h;
  halvarind_test::ExpectEmptyIbiRoundTrip(h, dir.file("empty_ibi.hvb"));
  CTovSignal empty;
  halvarind_test::EmptyIbi(empty);

  // A record cut anywhere still fails.
  std::string bytes = Record(empty);
  for (size_t n = 0; n < bytes.size(); ++n) {
    CTovSignal cut;
    EXPECT_LT(ReadBytes(bytes.substr(0, n), cut), 0) << n << " bytes";
  }
}

TEST(Hvb, FileStatuses) {
  halvarind_test::TempDir dir;
  CTovSignal s;
  EXPECT_EQ(s.LoadSignal(dir.file("missing.hvb")), -1);
  Fill(s, kSigSignal, {{1, 2}});
  ASSERT_TRUE(s.Validate());
  ASSERT_EQ(s.SaveSignal(dir.file("x.HVB")), kFileHvb);
  CTovSignal b;
  EXPECT_EQ(b.LoadSignal(dir.file("x.HVB")), kFileHvb);
  EXPECT_EQ(b.Data[1], 2);
}

}  // namespace
