// The "[Config 2.04]" block and the files of the user directory: every saved
// preference survives a write and a read, values out of range are ignored,
// and short or damaged files leave the rest as it was.
#include <gtest/gtest.h>

#include <sstream>

#include "app/config_files.h"
#include "app/settings.h"

namespace {

// Every saved preference moved off its default.
CTovSettings changed_settings() {
  // A field left at its default here would pass the round-trip tests even if it were never saved,
  // so a new preference needs a line here with a value other than its default.
  CTovSettings s;
  s.SaveErrorFile = false;
  s.SaveMessageFile = false;
  s.RestoreMacros = false;
  s.RestoreSignals = false;
  s.PreselectMacros = false;
  s.MacroShowCalls = false;
  s.CaptureMinMax = false;
  s.ConfirmDelete = false;
  s.LoadUserMenu = false;
  s.OpenResultWindow = true;
  s.ErrorDialog = false;
  s.ShowFunctionCalls = false;
  s.DecimalPoint = false;
  s.MacroWarnings = true;
  s.ShowTips = false;
  s.ChannelFont = CTovFontSpec{74, 14, 93, 1, 700};
  s.ChannelFontColour = CTovRgb{1, 2, 3};
  s.AxisWidth = 7;
  s.AxisColour = 12;
  s.AxisFont = CTovFontSpec{75, 8, 94, 0, 300};
  s.AxisFontColour = CTovRgb{200, 100, 50};
  s.PrintFont = CTovFontSpec{76, 20, 90, 1, 400};
  s.InputDialogMode = 2;
  s.MacroDebugLevel = 3;
  s.SeparatorIndex = 4;
  s.PrintFit = 1;
  s.ClipboardDefault = 3;
  s.MessageFileName = "/tmp/messages.txt";
  s.ErrorFileName = "errors.log";
  // Entry 0 is not written to the block. Tests that compare whole objects preset the same
  // "/home/hvm" in the reader, or the comparison would fail.
  s.IncludePaths = {"/home/hvm", "/opt/include", "relative/dir"};
  s.TipIndex = 9;
  s.Spare1 = -4;
  s.Spare2 = 77;
  s.ChannelStyle = 16;
  s.ChannelWidth = 10;
  s.ChannelColour = 127;
  s.ChannelPoint = 9;
  s.PlotStyle = 5;
  s.PlotWidth = 3;
  s.PlotColour = 44;
  s.PlotPoint = 1;
  // Only the first kSavedColours entries change, because the later ones are not saved and would
  // break the equality checks. The offset of 31 per component keeps the three planes apart: entry
  // 1 gets 7, 38 and 69, so swapped planes show up.
  for (int i = 0; i < CTovSettings::kSavedColours; ++i)
    for (int c = 0; c < 3; ++c) s.ColourMap[c][i] = static_cast<uint8_t>((i * 7 + c * 31) % 256);
  // The ramp falls by 3 per entry, from 255 at entry 0 to 162 at entry 31.
  for (auto& map : s.ContourMaps)
    for (int i = 0; i < CTovSettings::kContourEntries; ++i) map[i] = static_cast<uint8_t>(255 - i * 3);
  // The server values have their own writer and reader, WriteServerConfig and ReadServerConfig, so
  // a comparison of whole objects has to call those as well.
  s.ServerAnyAddress = true;
  s.ServerPort = 9000;
  return s;
}

// Joins the main block and the server lines into one text that either reader can be given. A
// failed WriteConfig is reported by EXPECT_TRUE but does not stop the calling test.
std::string write_block(const CTovSettings& s) {
  std::ostringstream out;
  EXPECT_TRUE(s.WriteConfig(out));
  s.WriteServerConfig(out);
  return out.str();
}

// The block of the defaults with one line replaced (line 0 is the header).
std::string default_block_with_line(int index, const std::string& line) {
  // Lines are counted from 0 as they are copied, so the tests' line numbers depend on the order in
  // which WriteConfig writes. An index past the last line replaces nothing and returns the plain
  // defaults.
  std::istringstream in(write_block(CTovSettings()));
  std::string result, l;
  for (int i = 0; std::getline(in, l); ++i) result += (i == index ? line : l) + "\n";
  return result;
}

// Reads into fresh defaults, so whatever the text does not set shows its default afterwards. The
// result of ReadConfig is dropped, which lets tests look at what a cut or damaged block leaves
// behind.
CTovSettings read_block(const std::string& text) {
  CTovSettings s;
  s.IncludePaths = {"/home/hvm"};
  std::istringstream in(text);
  s.ReadConfig(in);
  return s;
}

}  // namespace

TEST(SettingsTest, EverySavedPreferenceRoundTrips) {
  const CTovSettings written = changed_settings();
  CTovSettings read;
  read.IncludePaths = {"/home/hvm"};  // entry 0 comes from the running program
  // The extra first line checks that ReadConfig looks for the block's header instead of expecting
  // it at the start of the stream.
  std::istringstream in("junk before\n" + write_block(written));
  ASSERT_TRUE(read.ReadConfig(in));
  // The server lines are read from a second stream over the same text, so the result does not
  // depend on where ReadConfig stopped in the first one.
  std::istringstream again(write_block(written));
  ASSERT_TRUE(read.ReadServerConfig(again));
  EXPECT_EQ(read, written);
}

TEST(SettingsTest, UnsavedPartsKeepTheirDefaults) {
  CTovSettings written = changed_settings();
  // These entries lie past the saved ones. The 9 must not reach the reader, which shows its own
  // defaults at 126 and 127.
  for (int i = CTovSettings::kSavedColours; i < CTovSettings::kColourCount; ++i) written.ColourMap[0][i] = 9;
  written.SeparatorStrings[0] = "#";
  CTovSettings read = read_block(write_block(written));
  EXPECT_EQ(read.ColourMap[0][126], 255);  // white
  EXPECT_EQ(read.ColourMap[0][127], 0);    // black
  EXPECT_EQ(read.SeparatorStrings[0], "\t");
}

TEST(SettingsTest, DefaultsAreThoseOfTheTables) {
  CTovSettings s;
  EXPECT_EQ(s.ColourMap[0][3], 112);
  EXPECT_EQ(s.ColourMap[1][3], 219);
  EXPECT_EQ(s.ColourMap[2][3], 147);
  EXPECT_EQ(s.ColourMap[0][126], 255);
  // map 17: green from 255 down by 8 to 0, blue its reverse
  EXPECT_EQ(s.ContourMaps[1][0], 255);
  // From entry 1 on, steps of 8 come out even: 240 - 30 * 8 is the 0 of entry 31. The first step,
  // from 255 to 240, is 15.
  EXPECT_EQ(s.ContourMaps[1][1], 240);
  EXPECT_EQ(s.ContourMaps[1][31], 0);
  EXPECT_EQ(s.ContourMaps[2][0], 0);
  EXPECT_EQ(s.ContourMaps[2][31], 255);
  // map 19 is map 18 with red and blue swapped
  for (int i = 0; i < 32; ++i) {
    // Each map takes three consecutive planes, so plane p of map m is at index (m - 17) * 3 + p.
    // Index 6 is the first plane of map 19 and equals index 5, the last plane of map 18; index 8
    // equals index 3 in the same way.
    EXPECT_EQ(s.ContourMaps[6][i], s.ContourMaps[5][i]);
    EXPECT_EQ(s.ContourMaps[8][i], s.ContourMaps[3][i]);
  }
}

TEST(SettingsTest, AlternatingFlagLineSetsEveryOtherFlag) {
  CTovSettings s = read_block(default_block_with_line(1, "101010101010101"));
  EXPECT_TRUE(s.SaveErrorFile);
  EXPECT_FALSE(s.SaveMessageFile);
  EXPECT_TRUE(s.RestoreMacros);
  EXPECT_FALSE(s.RestoreSignals);
  EXPECT_TRUE(s.PreselectMacros);
  EXPECT_TRUE(s.ShowTips);
  EXPECT_FALSE(s.MacroWarnings);
}

// Lines whose values lie outside their documented ranges are ignored.
TEST(SettingsTest, OutOfRangeValuesAreIgnored) {
  // Each case puts one bad line into an otherwise default block; line is the index that
  // default_block_with_line counts from the header at 0.
  struct Case {
    int line;
    std::string text;
  };
  const Case cases[] = {
      {2, "Font: 70,-5,90,0,400"},   // font size
      {2, "Font: 70,10,90,3,400"},   // underlined flag
      {3, "Colour: 255,0,300"},      // colour byte
      {4, "0,127"},                  // axis width 0
      {4, "3,128"},                  // axis colour 128 (width 3 is taken)
      {8, "3,4,5"},                  // dialog mode, debug level, separator index
      {8, "0,0,-1"},                 // separator index -1
      {9, "2,4"},                    // print fit, clipboard choice
      {13, "-1,0,1"},                // tip index
      {14, "17,0,128,10"},           // channel style, colour, point
      {15, "0,11,0,0"},              // plot width
      {17, "-1,0,0"},                // colour map entry 0
      {17, "1,2"},                   // two numbers only
  };
  const CTovSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CTovSettings s = read_block(default_block_with_line(c.line, c.text));
    // The same fields are checked for each case, so a bad value that spills into another field is
    // caught too. AxisWidth cannot be in this list, since "3,128" sets it to 3.
    EXPECT_EQ(s.ChannelFont, defaults.ChannelFont);
    EXPECT_EQ(s.ChannelFontColour, defaults.ChannelFontColour);
    EXPECT_EQ(s.AxisColour, defaults.AxisColour);
    EXPECT_EQ(s.InputDialogMode, defaults.InputDialogMode);
    EXPECT_EQ(s.MacroDebugLevel, defaults.MacroDebugLevel);
    EXPECT_EQ(s.SeparatorIndex, defaults.SeparatorIndex);
    EXPECT_EQ(s.PrintFit, defaults.PrintFit);
    EXPECT_EQ(s.ClipboardDefault, defaults.ClipboardDefault);
    EXPECT_EQ(s.TipIndex, defaults.TipIndex);
    EXPECT_EQ(s.ChannelStyle, defaults.ChannelStyle);
    EXPECT_EQ(s.ChannelColour, defaults.ChannelColour);
    EXPECT_EQ(s.ChannelPoint, defaults.ChannelPoint);
    EXPECT_EQ(s.PlotWidth, defaults.PlotWidth);
    EXPECT_EQ(s.ColourMap[0][0], defaults.ColourMap[0][0]);
  }
  // In-range numbers of a partly bad line are still taken.
  EXPECT_EQ(read_block(default_block_with_line(4, "3,128")).AxisWidth, 3);
  // Style 17 is refused but width 5 from the same line is taken: range checks work per number, not
  // per line.
  EXPECT_EQ(read_block(default_block_with_line(14, "17,5,3,2")).ChannelWidth, 5);
}

TEST(SettingsTest, ShortFileNamesKeepThePreviousNames) {
  // Two characters are too few and the default name stays, while four are accepted. A name of
  // three characters is not pinned down here.
  CTovSettings s = read_block(default_block_with_line(10, "ab"));
  EXPECT_EQ(s.MessageFileName, "HVmess.txt");
  s = read_block(default_block_with_line(10, "abcd"));
  EXPECT_EQ(s.MessageFileName, "abcd");
}

TEST(SettingsTest, IncludePathsFollowEntryZero) {
  CTovSettings w;
  w.IncludePaths = {"/old/hvm", "/a", "/b"};
  std::string text = write_block(w);
  // Three paths give a count of 2, because entry 0 is left out of both the count and the list. The
  // reader then keeps its own entry 0, and "/old/hvm" is gone.
  EXPECT_NE(text.find("[Path:2]\n/a\n/b\n"), std::string::npos);
  CTovSettings r = read_block(text);
  EXPECT_EQ(r.IncludePaths, (std::vector<std::string>{"/home/hvm", "/a", "/b"}));
}

TEST(SettingsTest, CutBlockFailsAndKeepsWhatWasRead) {
  std::string text = write_block(changed_settings());
  // The cut falls just before the path section. The flags come earlier and are taken, while the
  // tip index of 9 comes later, so the reader keeps 0.
  CTovSettings s = read_block(text.substr(0, text.find("[Path")));
  EXPECT_FALSE(s.SaveErrorFile);  // read before the cut
  EXPECT_EQ(s.TipIndex, 0);       // after it
  // Without a header ReadConfig returns false and must leave the object untouched.
  std::istringstream none("Halvarind\nno block here\n");
  CTovSettings t;
  EXPECT_FALSE(t.ReadConfig(none));
  EXPECT_EQ(t, CTovSettings());
}

TEST(ConfigFilesTest, IniFileSizeAndSplitAreRangeChecked) {
  struct Case {
    std::string size, split;
    bool size_valid, split_valid;
  };
  // The split is refused at 10 and accepted at 11 and 1499. The size line fails for a width of
  // 1800, a height of 400 or a missing third number.
  const Case cases[] = {{"1024,768,0", "300", true, true},
                        {"1800,768,0", "10", false, false},
                        {"1024,400,0", "1499", false, true},
                        {"1024,768", "11", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size + " " + c.split);
    std::string block = write_block(CTovSettings());
    std::istringstream in("Halvarind\n" + c.size + "\n" + c.split + "\n" + block);
    CTovSettings s;
    CTovIniRead read;
    // A bad size or split only clears its own flag. The read as a whole still succeeds, since the
    // settings block behind them is intact.
    EXPECT_TRUE(read_ini_text(in, &s, &read));
    EXPECT_EQ(read.size_valid, c.size_valid);
    EXPECT_EQ(read.split_valid, c.split_valid);
  }
}

TEST(ConfigFilesTest, IniFileTextReadsBack) {
  CTovSettings s = changed_settings();
  CTovFrameGeometry g{1024, 768, 300};
  std::istringstream in(ini_file_text(g, s));
  CTovSettings r;
  r.IncludePaths = {"/home/hvm"};
  CTovIniRead read;
  ASSERT_TRUE(read_ini_text(in, &r, &read));
  EXPECT_EQ(read.width, 1024);
  EXPECT_EQ(read.height, 768);
  EXPECT_EQ(read.split, 300);
  // The server values need a separate pass over the same text before r can equal s.
  std::istringstream again(ini_file_text(g, s));
  r.ReadServerConfig(again);
  EXPECT_EQ(r, s);
}

TEST(ConfigFilesTest, TextWindowLinesNeedTheirNumberAndRanges) {
  // A line counts only if its first number is its position from 1. The second line says 0 instead
  // of 2, so its slot stays unused with number 0.
  std::istringstream in("Halvarind\n1,400,300,10,20\n0,0,0,0,0\n3,50,300,0,0\n");
  CTovTextWindows w = read_text_ini(in);
  EXPECT_EQ(w[0], (CTovTextWindowGeometry{1, 400, 300, 10, 20}));
  EXPECT_EQ(w[1].number, 0);
  EXPECT_EQ(w[2].number, 0);  // width 50 is below 51
  CTovTextWindows out{};
  // Slot 1 carries number 2, the slot index plus one. The other slots stay zeroed and must come
  // back that way for the arrays to be equal.
  out[1] = CTovTextWindowGeometry{2, 300, 200, 5, 6};
  std::istringstream back(text_ini_text(out));
  EXPECT_EQ(read_text_ini(back), out);
}

TEST(ConfigFilesTest, RememberedDirectoriesRoundTrip) {
  // The empty second entry must keep its place as an empty line, or the directories after it would
  // move up by one. The added line at the end must be ignored.
  CTovLastDirs dirs{"/data", "", "/macros", "/menus", "/pictures"};
  std::istringstream in(dir_file_text(dirs) + "extra line\n");
  CTovLastDirs read{};
  read_dir_text(in, &read);
  EXPECT_EQ(read, dirs);
}

// Carriage returns ending a line are all dropped, so a value read from a
// file written elsewhere is written back as a line that reads the same.
TEST(SettingsTest, ConfigLinesLoseEveryTrailingCarriageReturn) {
  // A carriage return inside a line stays, as in "ab\rc". The case with limit 5 has six characters
  // before its newline and must still give "abcd". A line of carriage returns alone is an empty
  // line, and reading it still succeeds.
  const struct {
    const char* text;
    size_t limit;
    const char* line;
  } cases[] = {{"abc\r\r\r\nnext", 200, "abc"}, {"abc\r\n", 200, "abc"}, {"ab\rc\n", 200, "ab\rc"},
               {"abcd\r\r\n", 5, "abcd"}, {"\r\r\n", 200, ""}};
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    std::string line;
    ASSERT_TRUE(read_config_line(in, &line, c.limit)) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
  }
}
