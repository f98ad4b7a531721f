// Printed text lines and pages with a fixed-width font of 10 x 20 pixels.
#include <gtest/gtest.h>

#include "draw/text_pages.h"

namespace {

CTovTextMetrics fixed_font() {
  CTovTextMetrics m;
  m.char_width = 10.0;
  m.line_height = 20.0;
  m.width = [](const std::string& s) { return 10.0 * static_cast<double>(s.size()); };
  return m;
}

TEST(TextPages, LinesEndAtLineBreaksAndWideLinesAreBroken) {
  const CTovTextMetrics m = fixed_font();
  // Width 150: the limit is 150 - 30 - 10 = 110; a part ends when 110 is no
  // longer greater than its width + 10, i.e. at 10 characters.
  EXPECT_EQ(text_print_lines("abc\r\n\n\rdef\nghi", 150, m), (std::vector<std::string>{"abc", "def", "ghi"}));
  EXPECT_EQ(text_print_lines("\r\n\r\n", 150, m), std::vector<std::string>{});
  EXPECT_EQ(text_print_lines("abcdefghijk", 150, m), (std::vector<std::string>{"abcdefghijk"}));  // 110: fits
  EXPECT_EQ(text_print_lines("abcdefghijkl", 150, m), (std::vector<std::string>{"abcdefghij", "kl"}));
  EXPECT_EQ(text_print_lines(std::string(25, 'x'), 150, m),
            (std::vector<std::string>{std::string(10, 'x'), std::string(10, 'x'), std::string(5, 'x')}));
}

TEST(TextPages, ABrokenLineKeepsEveryUtf8CharacterWhole) {
  CTovTextMetrics m = fixed_font();
  // 10 pixels per character, however many bytes it takes.
  m.width = [](const std::string& s) {
    double w = 0.0;
    for (unsigned char c : s) w += (c & 0xC0) != 0x80 ? 10.0 : 0.0;
    return w;
  };
  std::string e12, e10;
  for (int i = 0; i < 12; ++i) e12 += "\xC3\xA9";  // twelve times e acute
  for (int i = 0; i < 10; ++i) e10 += "\xC3\xA9";
  EXPECT_EQ(text_print_lines(e12, 150, m), (std::vector<std::string>{e10, "\xC3\xA9\xC3\xA9"}));
  // Mixed widths: "a" then eleven three-byte characters (the euro sign).
  std::string euro = "a";
  for (int i = 0; i < 11; ++i) euro += "\xE2\x82\xAC";
  const std::vector<std::string> parts = text_print_lines(euro, 150, m);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].size(), 1u + 9u * 3u);
  EXPECT_EQ(parts[1], "\xE2\x82\xAC\xE2\x82\xAC");
}

TEST(TextPages, PagesNeverRunPastTheBottomMargin) {
  const CTovTextMetrics m = fixed_font();
  // Height 280: bottom 220; lines at 20, 40, .., 200: ten per page.
  EXPECT_EQ(text_lines_per_page(280, m), 10);
  EXPECT_EQ(text_lines_per_page(281, m), 11);  // 220 < 221
  EXPECT_EQ(text_lines_per_page(50, m), 1);    // still one line
  // Two and a half pages give three pages, with no empty page after them.
  EXPECT_EQ(text_page_starts(25, 10), (std::vector<size_t>{0, 10, 20}));
  EXPECT_EQ(text_page_starts(20, 10), (std::vector<size_t>{0, 10}));
  EXPECT_TRUE(text_page_starts(0, 10).empty());
  // A wrapped long text splits over pages like any other lines: 60 pages.
  std::string text;
  for (int i = 0; i < 300; ++i) text += std::string(25, 'y') + "\n";
  const std::vector<std::string> lines = text_print_lines(text, 150, m);
  EXPECT_EQ(lines.size(), 900u);
  EXPECT_EQ(text_page_starts(lines.size(), text_lines_per_page(380, m)).size(), 60u);  // 15 a page
}

}  // namespace
