// The clipboard text of a signal's samples: the span of a world x range, the
// line format, and the decimal comma's separator.
#include <gtest/gtest.h>

#include "draw/signal_clip_text.h"
#include "draw_test_support.h"
#include "signal/listed_signal.h"

namespace {

CTovAsciiExport format_of(int16_t separator, bool decimal_point) { return {decimal_point, separator}; }

TEST(SignalClipText, SpanOfTheCornersCountsFromTheFirstSample) {
  auto s = make_series(std::vector<float>(10, 1.0f), 0.5f);
  struct Case {
    double from, to;
    int32_t first, end;
  } cases[] = {
      {-3.0, 2.5, 0, 6},   // -6 and 5 + 1: samples 0 to 5
      {2.5, -3.0, 0, 5},   // swapped: 5 and -6 + 1, the end not widened
      {1.2, 1.9, 2, 4},    // 2 (toward zero) and 3 + 1
      {3.0, 100.0, 6, 10}, // limited by the sample count
      {-0.2, 0.2, 0, 1},   // one sample
  };
  for (const Case& c : cases) {
    const CTovClipSpan span = clip_span(*s, c.from, c.to);
    EXPECT_EQ(span.first, c.first) << c.from << " " << c.to;
    EXPECT_EQ(span.end, c.end) << c.from << " " << c.to;
  }
  s->Scale = 0.0f;
  const CTovClipSpan none = clip_span(*s, -3.0, 2.5);
  EXPECT_EQ(none.end - none.first, 0);
}

TEST(SignalClipText, LinesHoldTheChannelsInPrintfFormat) {
  // numpy.savetxt(f, [[1, -0.5], [0.125, 2.25], [-1000.75, 3]], fmt="%f", delimiter="\t")
  auto s = make_channels({{1.0f, 0.125f, -1000.75f}, {-0.5f, 2.25f, 3.0f}});
  std::string text, note, error;
  ASSERT_TRUE(signal_clip_text(*s, {0, 3}, format_of(0, true), &text, &note, &error));
  EXPECT_EQ(text, "1.000000\t-0.500000\n0.125000\t2.250000\n-1000.750000\t3.000000\n");
  EXPECT_TRUE(note.empty());
  ASSERT_TRUE(signal_clip_text(*s, {1, 2}, format_of(2, true), &text, &note, &error));
  EXPECT_EQ(text, "0.125000;2.250000\n");
  ASSERT_TRUE(signal_clip_text(*s, {2, 2}, format_of(2, true), &text, &note, &error));
  EXPECT_EQ(text, "");
}

TEST(SignalClipText, DecimalCommaNeverSharesTheSeparator) {
  auto s = make_channels({{1.5f, -2.0f}, {0.25f, 4.0f}});
  std::string text, note, error;
  // Comma separator (3) with a decimal comma: ';' instead, and a note says so.
  ASSERT_TRUE(signal_clip_text(*s, {0, 2}, format_of(3, false), &text, &note, &error));
  EXPECT_EQ(text, "1,500000;0,250000\n-2,000000;4,000000\n");
  EXPECT_FALSE(note.empty());
  // Tab separator keeps its tab.
  note.clear();
  ASSERT_TRUE(signal_clip_text(*s, {0, 1}, format_of(0, false), &text, &note, &error));
  EXPECT_EQ(text, "1,500000\t0,250000\n");
  EXPECT_TRUE(note.empty());
  // With a decimal point the comma separator stays.
  ASSERT_TRUE(signal_clip_text(*s, {0, 1}, format_of(3, true), &text, &note, &error));
  EXPECT_EQ(text, "1.500000,0.250000\n");
}

TEST(SignalClipText, GridSignalGivesNoText) {
  auto s = make_series({1.0f, 2.0f});
  s->Type = kSigGrid;
  std::string text = "old", note, error;
  EXPECT_FALSE(signal_clip_text(*s, {0, 1}, format_of(0, true), &text, &note, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(clip_value_count(*make_channels({{1, 2, 3}, {4, 5, 6}}), {1, 3}), 4);
}

}  // namespace
