// The window text: a canvas written, read back and written again gives the
// same text; companion signal files; old headers; text items, markers and
// style values out of range; references that cannot be resolved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "canvas_support.h"
#include "draw/signal_draw.h"
#include "signal/signal_bar.h"

namespace {

class WindowText : public ::testing::Test {
 protected:
  void SetUp() override { init_headless_wx(); }

  // A listed signal of the ramp with a title.
  CTovSignal* Listed(const char* title, float offset) { return listed.Listed(title, offset); }
  // A canvas with two overlaid signals, two text items and markers.
  void Fill(CTovCanvDraw& c) {
    CTovSignal* a = Listed("first signal", 1.0f);
    CTovSignal* b = Listed("second", 3.0f);
    a->NextSelected = b;
    b->NextSelected = nullptr;
    ASSERT_TRUE(c.SetSignal(a));
    CTovCanvStyle& s = c.Style();
    s.blocks[0].style.titleText.text = "an edited title";
    s.blocks[1].style.lineType[3] = 6;
    s.blocks[1].style.view3D.azimuth = 1.25;
    s.blocks[1].style.logZ = true;
    s.textCount = 2;
    s.texts[0].text = "ab\nline two";
    s.texts[0].show = true;
    s.texts[0].anchor = true;
    s.texts[0].anchorX = 4.5;
    s.texts[0].anchorY = -2;
    s.texts[0].rect.Set(30, 40, 120, 35.5);
    s.texts[1].text = "cr\r\nlf";
    s.texts[1].textColour = wxColour(10, 20, 30);
    s.texts[1].rotation = 90;
    CTovSigBlock& b0 = s.blocks[0];
    b0.zoomCount = 2;
    b0.zoomMarkers[0].pos = 3.5;
    b0.zoomMarkers[1].pos = 7.25;
    b0.zoomMarkers[1].type = 1;
    b0.posCount = 1;
    b0.posMarkers[0].pos = 5;
    b0.posMarkers[0].value = 6.125;
    b0.posMarkers[0].colour = 15;
  }
  static std::string Write(CTovCanvDraw& c, const std::string& file, bool byTitle) {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(c.WriteWindow(out, file, byTitle, &error)) << error;
    return out.str();
  }
  InstalledBar listed;
  CTovSignalBar& bar = listed.bar;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST_F(WindowText, ACanvasWrittenAndReadBackIsWrittenAgainIdentically) {
  CTovCanvDraw canvas(400, 300, false);
  Fill(canvas);
  const std::string text = Write(canvas, "/some/where/win3.hvf", true);
  const auto lines = lines_of(text);
  ASSERT_GT(lines.size(), 300u);
  EXPECT_EQ(lines[0], "[Signal]");
  // By title: each signal's place in the signal bar, then its title.
  EXPECT_EQ(lines[1], "@0:first signal");
  EXPECT_EQ(lines[3], "[Canvas 1.1]");
  EXPECT_NE(text.find("\n[Signal]\n@1:second\n"), std::string::npos);
  EXPECT_NE(text.find("[Text 1.1]\ncr\nlf\n(StringEnd)\n"), std::string::npos);
  EXPECT_NE(text.find("\n[Marker Zoom]\n3.5,0,127,1,1,0,1\n7.25,0,127,1,1,1,1\n[Marker Pos]\n5,6.125,15,1,1,0,1\n"),
            std::string::npos);

  CTovCanvDraw back(400, 300, false);
  std::istringstream in(text);
  std::string error;
  ASSERT_TRUE(back.ReadWindow(in, "/some/where/win3.hvf", &error)) << error;
  const CTovCanvStyle& s = back.Style();
  EXPECT_EQ(s.signalCount, 2);
  EXPECT_EQ(s.blocks[1].listed->GetTitle(), "second");
  EXPECT_EQ(s.blocks[0].style.titleText.text, "an edited title");
  EXPECT_EQ(s.texts[1].text, "cr\nlf");
  EXPECT_EQ(s.blocks[0].posMarkers[0].value, 6.125);
  EXPECT_TRUE(s.blocks[1].style.logZ);  // not cleared by taking the signal
  EXPECT_NE(s.blocks[0].signalDraw, nullptr);
  EXPECT_EQ(Write(back, "/some/where/win3.hvf", true), text);
}

TEST_F(WindowText, CompanionFilesAreSavedBesideTheWindowAndLoadedFromIt) {
  char dir[] = "/tmp/hv_window_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/win3.hvf";
  CTovCanvDraw canvas(400, 300, false);
  Fill(canvas);
  const std::string text = Write(canvas, file, false);
  const auto lines = lines_of(text);
  EXPECT_EQ(lines[1], "win3a.hvb");
  EXPECT_NE(text.find("\n[Signal]\nwin3b.hvb\n"), std::string::npos);
  for (const char* name : {"/win3a.hvb", "/win3b.hvb"}) EXPECT_EQ(access((dir + std::string(name)).c_str(), R_OK), 0);

  const int16_t before = bar.GetCount();
  CTovCanvDraw back(400, 300, false);
  std::istringstream in(text);
  std::string error;
  ASSERT_TRUE(back.ReadWindow(in, file, &error)) << error;
  // The listed signals were saved as the companions and still hold what
  // they hold: they are used again rather than loaded a second time.
  EXPECT_EQ(bar.GetCount(), before);
  EXPECT_EQ(back.Style().blocks[0].listed, canvas.Style().blocks[0].listed);
  EXPECT_EQ(back.Style().blocks[1].listed->GetTitle(), "second");
  // Saving again asks before it overwrites the companions; without a
  // window the question takes its default, says so, and goes on.
  EXPECT_EQ(Write(back, file, false), text);

  // A companion that cannot be saved fails the save, and nothing is written.
  std::ostringstream out;
  EXPECT_FALSE(back.WriteWindow(out, std::string(dir) + "/missing/win4.hvf", false, &error));
  EXPECT_NE(error.find("missing/win4a.hvb"), std::string::npos) << error;
  EXPECT_TRUE(out.str().empty());
  std::system(("rm -rf " + std::string(dir)).c_str());
}

TEST_F(WindowText, ReferencesThatCannotBeResolvedFailTheRead) {
  CTovCanvDraw canvas(400, 300, false);
  Fill(canvas);
  const std::string text = Write(canvas, "win.hvf", true);
  const struct {
    const char* ref;
    const char* says;
  } cases[] = {{":nobody", "nobody"},
               {"@7:nobody", "nobody"},
               {"../x.hvb", "outside its folder"},
               {"/etc/passwd", "outside its folder"},
               {"..", "outside its folder"},
               {"nothere.hvb", "Can't load"}};
  for (const auto& c : cases) {
    std::string t = text;
    t.replace(t.find("@0:first signal"), std::string("@0:first signal").size(), c.ref);
    CTovCanvDraw back(400, 300, false);
    std::istringstream in(t);
    std::string error;
    EXPECT_FALSE(back.ReadWindow(in, "/tmp/win.hvf", &error)) << c.ref;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // A text that ends inside a signal section fails; one that ends in the
  // markers reads.
  for (size_t cut : {text.find("[3D]"), text.find("[Marker Pos]")}) {
    CTovCanvDraw back(400, 300, false);
    std::istringstream in(text.substr(0, cut));
    EXPECT_EQ(back.ReadWindow(in, "win.hvf"), cut == text.find("[Marker Pos]"));
  }
}

TEST_F(WindowText, OldHeadersRead) {
  Listed("old one", 0.0f);
  std::ifstream in(HALVARIND_TEST_DATA "/old_window.hvf");
  ASSERT_TRUE(in.good());
  CTovCanvDraw canvas(400, 300, false);
  std::string error;
  ASSERT_TRUE(canvas.ReadWindow(in, HALVARIND_TEST_DATA "/old_window.hvf", &error)) << error;
  const CTovCanvStyle& s = canvas.Style();
  ASSERT_EQ(s.signalCount, 1);
  const CTovSigStyle& st = s.blocks[0].style;
  // An old section takes the default axis and background colours whatever it says.
  EXPECT_EQ(st.axisColour, 127);
  EXPECT_EQ(st.bgColour, 126);
  EXPECT_EQ(st.bgColourArea, 126);
  EXPECT_EQ(st.isolines, 12);
  EXPECT_EQ(st.lineType[0], 2);
  EXPECT_EQ(st.colour[1], 5);
  EXPECT_EQ(st.titleText.text, "old title");
  EXPECT_FALSE(st.titleText.sameColour);  // an old item has no flags line
  ASSERT_EQ(s.textCount, 1);
  EXPECT_EQ(s.texts[0].text, "note\nsecond line");
  EXPECT_EQ(s.texts[0].rect, (CTovRect{20, 30, 100, 40}));
  EXPECT_EQ(s.blocks[0].zoomCount, 1);
  EXPECT_EQ(s.blocks[0].posCount, 0);
}

// The item written and read back through a stream.
CTovTextItem round_trip(const CTovTextItem& item, std::string* text = nullptr) {
  std::ostringstream out;
  item.Write(out);
  if (text) *text = out.str();
  std::istringstream in(out.str());
  CTovTextItem back;
  EXPECT_TRUE(back.Read(in, 0));
  return back;
}

TEST_F(WindowText, TextItemsKeepTheirTextFlagsAndFont) {
  const struct {
    const char* text;
    const char* written;
    const char* read;
  } texts[] = {{"ab", "ab\n(StringEnd)\n", "ab"}, {"ab\n", "ab\n\n(StringEnd)\n", "ab\n"},
               {"a\r\nb", "a\nb\n(StringEnd)\n", "a\nb"}, {"a\rb", "a\nb\n(StringEnd)\n", "a\nb"}, {"", "\n(StringEnd)\n", ""}};
  for (const auto& t : texts) {
    CTovTextItem item;
    item.text = t.text;
    std::string written;
    EXPECT_EQ(round_trip(item, &written).text, t.read);
    EXPECT_EQ(written.substr(11, std::string(t.written).size()), t.written);
  }
  // The SL field: the show digit, then the legend digit.
  const struct {
    bool show, legend;
    const char* sl;
  } flags[] = {{true, false, ",10,"}, {true, true, ",11,"}, {false, true, ",01,"}, {false, false, ",00,"}};
  for (const auto& f : flags) {
    CTovTextItem item;
    item.show = f.show;
    item.legend = f.legend;
    std::string written;
    const CTovTextItem back = round_trip(item, &written);
    EXPECT_NE(written.find(f.sl), std::string::npos) << written;
    EXPECT_EQ(back.show, f.show);
    EXPECT_EQ(back.legend, f.legend);
  }
  CTovTextItem bold;
  bold.font = wxFont(wxFontInfo(14).Family(wxFONTFAMILY_ROMAN).Style(wxFONTSTYLE_ITALIC).Bold().Underlined());
  std::string written;
  const CTovTextItem back = round_trip(bold, &written);
  EXPECT_NE(written.find("Font: 72,14,93,1,92,"), std::string::npos) << written;
  EXPECT_EQ(back.font.GetPointSize(), 14);
  EXPECT_EQ(back.font.GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_TRUE(back.font.GetUnderlined());
}

TEST_F(WindowText, ValuesOutOfRangeAreHeldWithinTheirRanges) {
  // Text items: a one-digit SL field is hidden with legend; font codes out
  // of range read as the defaults, colours are held within 0..255.
  std::istringstream item("[Text 1.1]\nx\n(StringEnd)\nFont: 999,-4,17,1,5000,1,7,0\nColour: 300,-2,40\n111\n"
                          "1,2,45\n1,2,3,4\n");
  CTovTextItem t;
  ASSERT_TRUE(t.Read(item, 0));
  EXPECT_FALSE(t.show);
  EXPECT_TRUE(t.legend);
  EXPECT_EQ(t.align, 0);
  EXPECT_EQ(t.font.GetPointSize(), 1);
  EXPECT_EQ(t.font.GetStyle(), wxFONTSTYLE_NORMAL);
  EXPECT_EQ(t.font.GetWeight(), wxFONTWEIGHT_NORMAL);
  EXPECT_EQ(t.textColour, wxColour(255, 0, 40));
  EXPECT_TRUE(t.framed && t.anchor && t.sameColour);
  EXPECT_EQ(t.rotation, 0);
  // Markers.
  const struct {
    const char* line;
    int32_t colour, width, type, size;
  } markers[] = {{"1,2,200,0,1,3,4", 0, 1, 3, 4}, {"1,2,-1,11,1,12,50", 0, 1, 0, 20}, {"1,2,128,10,1,9,0", 128, 10, 9, 1},
                 {"1,2,5", 127, 1, 0, 1}};
  for (const auto& m : markers) {
    CTovMarker k;
    k.Read(m.line);
    EXPECT_EQ(k.colour, m.colour) << m.line;
    EXPECT_EQ(k.width, m.width) << m.line;
    EXPECT_EQ(k.type, m.type) << m.line;
    EXPECT_EQ(k.size, m.size) << m.line;
  }
  // A style section with values out of range, ten zero flags and a format
  // that is refused.
  CTovSigStyle base;
  std::ostringstream out;
  CTovCanvStyle::WriteCanvas(base, out);
  auto lines = lines_of(out.str());
  lines[3] = "-5,0,300,25,0,1,129";
  lines[4] = "0000000000";
  lines[5] = "0,1,-2";
  lines[6] = "%5d";
  lines[9] = "0,99,-3,1,12";
  lines[10] = "40,16,128,0,9";
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  std::istringstream in(text);
  CTovSigStyle s;
  ASSERT_TRUE(CTovCanvStyle::ReadCanvas(s, in));
  EXPECT_EQ(s.axisColour, 0);
  EXPECT_EQ(s.axisWidth, 1);
  EXPECT_EQ(s.bgColour, 0);
  EXPECT_EQ(s.colourMap, 0);
  EXPECT_EQ(s.isolines, 1);
  EXPECT_EQ(s.bgColourArea, 0);
  EXPECT_FALSE(s.capture);
  EXPECT_FALSE(s.drawAxes);
  EXPECT_EQ(s.logBaseX, 10.0);
  EXPECT_EQ(s.logBaseY, 10.0);
  EXPECT_EQ(s.logBaseZ, 10.0);
  EXPECT_EQ(s.formatX, "%6.6g");
  EXPECT_EQ(s.drawWidth[1], 1);
  EXPECT_EQ(s.lineType[1], 0);
  EXPECT_EQ(s.colour[1], 0);
  EXPECT_EQ(s.pointType[1], 0);
  EXPECT_EQ(s.drawWidth[2], 19);
  EXPECT_EQ(s.lineType[2], 16);
  EXPECT_EQ(s.colour[2], 128);
  EXPECT_FALSE(s.drawChannel[2]);
  EXPECT_EQ(s.pointType[2], 9);
}

}  // namespace
