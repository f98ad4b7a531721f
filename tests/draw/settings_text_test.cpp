// Settings texts applied to styles and canvases, and the number-format check.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "draw/canv_style.h"
#include "draw_test_support.h"

namespace {

// Runs settings texts through a fresh style and checks what was stored, what was refused and what
// the return value says. Parsed starts the size at zero, so a text that sets no size can be told
// from one that does. The ParseSettings tests read single values back from it, while the
// ApplySettings test spreads one text over several blocks. CheckFormat is tested by itself and
// then serves as a condition that random texts must not break.
struct Parsed {
  CTovSigStyle style;
  int32_t w = 0, h = 0;
  bool sized;
  explicit Parsed(const std::string& text) { sized = style.ParseSettings(text, &w, &h); }
};

TEST(ParseSettingsTest, ChannelListsTakeNamesAndNumbers) {
  // Each repeat of a key fills the next channel. Names match in either case: "blue" here and
  // "BLUE" further down both give 1.
  Parsed p("colour = RED, colour = 3, colour = PURPLE, colour = blue");
  EXPECT_EQ(p.style.colour[0], 15);
  EXPECT_EQ(p.style.colour[1], 3);
  EXPECT_EQ(p.style.colour[2], 0);  // unknown name: nothing stored, the count advances
  EXPECT_EQ(p.style.colour[3], 1);
  EXPECT_EQ(p.style.colourCount, 4);
  // Names may hold spaces, hyphens and leading digits: "3d-grid" gives 12, not the number 3. A
  // refused drawWidth leaves its channel free for the next one, unlike an unknown colour name.
  Parsed q("lineType = SURFACEPLOT z, lineType = 3d-grid, lineType = 2, pointType = Filled Triangle, drawWidth = 20, drawWidth = 7");
  EXPECT_EQ(q.style.lineType[0], 15);
  EXPECT_EQ(q.style.lineType[1], 12);
  EXPECT_EQ(q.style.lineType[2], 2);
  EXPECT_EQ(q.style.pointType[0], 4);
  EXPECT_EQ(q.style.drawWidth[0], 7);  // 20 is out of range and not counted
  // The return value reports a size only; it is false here although the other settings were
  // stored.
  EXPECT_FALSE(q.sized);
}

TEST(ParseSettingsTest, StepsAndStemStoreTheirOwnCodes) {
  // The names share their first three letters, so a shorter comparison would give both the same
  // code.
  Parsed p("lineType = steps, lineType = stem");
  EXPECT_EQ(p.style.lineType[0], 6);
  EXPECT_EQ(p.style.lineType[1], 7);
}

TEST(ParseSettingsTest, FlagsRangesAndAxisItems) {
  Parsed p("gridX = 1, frame = yes, capture = 0, fromX = 1.5, toY = -2e3, bgColour = 128, bgColourArea = 5, "
           "logBaseX = 1.05, logBaseY = 2, axisColour = GREEN, axisWidth = 3, formatX = %6.2f, formatY = %.3f, "
           "showTitle = 0, nonsense = 4, fromY = abc");
  EXPECT_TRUE(p.style.gridX);
  EXPECT_FALSE(p.style.gridY);
  EXPECT_TRUE(p.style.frame);
  EXPECT_FALSE(p.style.capture);
  EXPECT_EQ(p.style.from.x, 1.5);
  EXPECT_EQ(p.style.from.y, 0);
  EXPECT_EQ(p.style.to.y, -2000);
  // 128 lies above the highest colour, 127, and the stored result is 126.
  EXPECT_EQ(p.style.bgColour, 126);
  EXPECT_EQ(p.style.bgColourArea, 5);
  // 1.05 is not taken as a base and 10 is stored, while 2 is kept.
  EXPECT_EQ(p.style.logBaseX, 10);
  EXPECT_EQ(p.style.logBaseY, 2);
  EXPECT_EQ(p.style.axisColour, 7);
  EXPECT_EQ(p.style.axisWidth, 3);
  EXPECT_EQ(p.style.formatX, "%6.2f");
  // "%.3f" fails CheckFormat, so the format stays one that passes.
  EXPECT_EQ(p.style.formatY, "%6.6g");
  EXPECT_FALSE(p.style.titleText.show);
  Parsed g("grid = 1");
  EXPECT_TRUE(g.style.gridX && g.style.gridY);
}

TEST(ParseSettingsTest, WidthSetsBothSidesAndHeightOnlyItsOwn) {
  // Settings apply from left to right. A width also writes the height, so "height = 300, width =
  // 500" loses its 300, while the reverse order keeps it. A width of 100 is refused and leaves
  // both at 0.
  const struct {
    const char* text;
    int32_t w, h;
  } cases[] = {{"width = 500", 500, 500}, {"width = 500, height = 300", 500, 300}, {"height = 300, width = 500", 500, 500},
               {"width = 100", 0, 0}};
  for (const auto& c : cases) {
    Parsed p(c.text);
    EXPECT_EQ(p.w, c.w) << c.text;
    EXPECT_EQ(p.h, c.h) << c.text;
    EXPECT_EQ(p.sized, c.w != 0) << c.text;
  }
}

TEST(ApplySettingsTest, PartsGoToTheBlocksInTurnAndTheSizeIsChecked) {
  init_headless_wx();
  auto a = make_series({1, 2, 3});
  auto b = make_series({1, 2, 3});
  CTovCanvStyle style;
  style.signalCount = 2;
  for (int i = 0; i < 2; ++i) style.blocks[i].signal = style.blocks[i].listed = (i ? b : a).get();
  int32_t w, h;
  // A semicolon starts the part for the next block, a comma only the next setting of the same
  // block. False means that no usable size was given, not that the text failed.
  EXPECT_FALSE(style.ApplySettings("lineType = point; colour = BLUE", &w, &h));
  EXPECT_EQ(style.blocks[0].style.lineType[0], 2);
  EXPECT_EQ(style.blocks[1].style.colour[0], 1);
  EXPECT_EQ(style.blocks[0].style.colour[0], 0);
  EXPECT_TRUE(style.ApplySettings("width = 800, height = 600", &w, &h));
  EXPECT_EQ(w, 800);
  EXPECT_FALSE(style.ApplySettings("width = 1700", &w, &h));  // accepted by the parser, too wide for a picture
  // The width is written even when the result is false, so callers must test the result before
  // using it.
  EXPECT_EQ(w, 1700);
}

TEST(CheckFormatTest, OneShortConversionOfEFOrG) {
  // Text around the conversion is allowed, but a second conversion, a length modifier or a
  // two-digit width is not. A precision needs a width before it: "%6.g" passes, "%.6g" does not.
  // "%s", "%n" and "%d" would make printf read a double as another type.
  const struct {
    const char* format;
    bool ok;
  } cases[] = {{"%g", true},      {"%6g", true},      {"%6.g", true},       {"%6.6g", true},  {"%e", true},
               {"x = %5.2f V", true}, {"%.6g", false}, {"%10.3f", false},  {"%6.6lf", false}, {"%.3f", false},
               {"%12.4f", false}, {"%g %g", false},   {"%s", false},       {"%n", false},    {"", false},
               {"%d", false}};
  for (const auto& c : cases) EXPECT_EQ(CTovSigStyle::CheckFormat(c.format), c.ok) << c.format;
}

}  // namespace

namespace {

TEST(ParseSettingsTest, HugeAndBrokenValuesChangeNothing) {
  // 4294967297 is 2^32 + 1: cut to 32 bits it would become colour 1, so the 0 expected below shows
  // that it was refused. 1e999 overflows a double to infinity.
  Parsed p("width = 99999999999999999999, drawWidth = -99999999999999, colour = 4294967297, fromX = 1e999, "
           "lineType = , pointType, = 3, toX =");
  EXPECT_FALSE(p.sized);
  EXPECT_EQ(p.style.drawWidth[0], 1);
  EXPECT_EQ(p.style.colour[0], 0);
  EXPECT_EQ(p.style.from.x, 0);  // not finite: refused
  EXPECT_EQ(p.style.to.x, 0);
  // The fixed seed gives the same 2000 texts in every run, so a failure can be repeated.
  std::mt19937 rng(3);
  // The last byte lies above 127 and is negative where char is signed, which tests the handling of
  // characters outside ASCII.
  const std::string alphabet = "=,; %.-0123456789eEfgxXlineTypcoursdhwtW\xC8";
  for (int k = 0; k < 2000; ++k) {
    std::string text;
    for (int n = 0; n < 40; ++n) text += alphabet[rng() % alphabet.size()];
    Parsed any(text);
    // Every channel is checked, not just the first: whatever the text, widths stay within 1 to 19
    // and colours within 0 to 127.
    for (int32_t w : any.style.drawWidth) ASSERT_TRUE(w >= 1 && w <= 19) << text;
    for (int32_t c : any.style.colour) ASSERT_TRUE(c >= 0 && c <= 127) << text;
    ASSERT_TRUE(CTovSigStyle::CheckFormat(any.style.formatX)) << text;
  }
}

}  // namespace
