/*
 * Covers what the file formats share: choosing a type from a name, finding its handler, converting
 * byte order, scanning numbers, reading the common text body and replacing a file only after a
 * complete write. The later tests turn to the questions asked before a save and to small text
 * helpers. Parsers are fed from string streams, so each malformed input is a short literal with
 * its expected status. The save questions depend on process-wide state, namely the frame services,
 * the run mode and the bridge sink, which the tests put back afterwards.
 */
#include "signal/file_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "recording_bridge.h"
#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/save_services.h"
#include "signal/text_services.h"
#include "temp_dir.h"

namespace {

TEST(FileHandlers, TypeFromName) {
  // An extension counts in all lower or all upper case, so "x.Hvb" falls back to 4, as does a name
  // without one. It may stand before another suffix, as in "x.hvb.bak", but directory names are
  // ignored. In the two names with two known extensions, the later one decides.
  struct {
    const char* name;
    int16_t type;
  } cases[] = {{"DATA.HVB", 1},      {"x.hvb", 1},        {"x.hvb.bak", 1},     {"x.Hvb", 4},
               {"x", 4},             {"x.mw", 2},         {"x.hvs", 10},        {"/tmp/a.hva/data", 4},
               {"a.hva.txt", 0},     {"r.tbf", 8},        {"r.TOV", 7},         {"song.WAV", 3},
               {"rec.hdr", 9},       {"REC.HDR", 9},      {"./dir.x/s.hva", 0}, {"x.hvb.hva", 0},
               {"x.tov.tbf", 8},     {"", 4}};
  for (const auto& c : cases) EXPECT_EQ(FileTypeFromName(c.name), c.type) << c.name;
}

TEST(FileHandlers, ListLookupAndFallback) {
  CTovHandlerList* list = CTovFileHandler::Handlers();
  ASSERT_NE(list, nullptr);
  // Both calls must return the same list: asking for initialisation again must not build a second
  // one.
  EXPECT_EQ(list, CTovFileHandler::InitHandlers());
  CTovFileHandler* hva = CTovFileHandler::FindHandlerForFile(list, "/d/x.hva");
  ASSERT_NE(hva, nullptr);
  EXPECT_EQ(hva->type, kFileHva);
  EXPECT_EQ(hva->name, "hva");
  // The name test above knows this type, but no handler is registered for it, so callers must
  // expect null.
  EXPECT_EQ(CTovFileHandler::FindHandler(list, kFileHvs), nullptr);
  EXPECT_EQ(CTovFileHandler::FindHandler(list, 5), nullptr);
  EXPECT_EQ(CTovFileHandler::FindHandler(nullptr, kFileHva), nullptr);
  EXPECT_TRUE(hva->IsKindOf(wxCLASSINFO(CTovFileHandler)));
  // The base class refuses both directions with -1; a real format has to override them.
  CTovFileHandler base;
  EXPECT_EQ(base.Read("x", nullptr), -1);
  EXPECT_EQ(base.Write("x", nullptr), -1);
}

TEST(FileHandlers, ByteOrder) {
  uint8_t b[8];
  CTovFileHandler::PutBELong(0x01020304, b);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[3], 4);
  EXPECT_EQ(CTovFileHandler::GetBELong(b), 0x01020304);
  // -2 is 0xFFFE in 16-bit two's complement, so the high byte comes first and the sign must
  // survive the way back.
  CTovFileHandler::PutBEShort(-2, b);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xFE);
  EXPECT_EQ(CTovFileHandler::GetBEShort(b), -2);
  CTovFileHandler::PutBEFloat(1.0f, b);  // 0x3F800000
  EXPECT_EQ(b[0], 0x3F);
  EXPECT_EQ(b[1], 0x80);
  EXPECT_EQ(CTovFileHandler::GetBEFloat(b), 1.0f);
  CTovFileHandler::PutBEDouble(-2.5, b);  // 0xC004000000000000
  EXPECT_EQ(b[0], 0xC0);
  EXPECT_EQ(b[1], 0x04);
  EXPECT_EQ(CTovFileHandler::GetBEDouble(b), -2.5);
  CTovFileHandler::PutLE32(0x11223344u, b);
  EXPECT_EQ(b[0], 0x44);
  EXPECT_EQ(b[3], 0x11);
  // Holds on little-endian hosts only, so this test fails on a big-endian machine.
  EXPECT_FALSE(CTovFileHandler::IsBigEndianHost());
}

TEST(FileHandlers, ScanNumber) {
  // A comma ends one number and may open the next as its decimal mark, so "1,5" scans as 1 and
  // 0.5, unlike in the ASCII import with a decimal comma. Words and runs of dashes are skipped.
  // Values beyond the float range become undefined, and one too small for a double becomes 0.
  struct {
    const char* text;
    std::vector<double> values;
  } cases[] = {{"1\t2.5\t-3e2", {1, 2.5, -300}},
               {"  ,5 x 7", {0.5, 7}},
               {"1,5", {1, 0.5}},
               {"----- +4", {4}},
               {"3.40282e+38\t-3.5e38\t1e39", {kUndefined, kUndefined, kUndefined}},
               {"1e-999", {0}},
               {"", {}},
               {"abc", {}}};
  for (const auto& c : cases) {
    std::vector<double> got;
    double v = 0;
    // Each call returns the position after the number it found, which is where the next one
    // starts; null means no number is left, and v is then not used.
    for (const char* p = c.text; (p = CTovFileHandler::ScanNumber(p, &v));) got.push_back(v);
    EXPECT_EQ(got, c.values) << c.text;
  }
}

// The reader expects the comment block before the samples, so each body needs one, here with two
// lines.
std::string Body(const std::string& samples) {
  return "begin comment\na\nb\nend comment\n" + samples;
}

TEST(FileHandlers, TextBodyRowsAndChannels) {
  // The count is an upper limit: fewer rows are accepted and further ones are left unread. An
  // empty cell between two tabs keeps its column, which is why the middle channel gets size 1 and
  // the third still gets 2. A last line without a line feed counts as a truncated file and gives
  // -6.
  struct {
    const char* name;
    std::string body;
    int channels;
    int32_t count;
    int status;
    std::vector<int32_t> sizes;
  } cases[] = {
      {"fewer_rows_than_count", Body("1\n2\n"), 1, 5, 0, {2}},
      {"count_limits_rows", Body("1\n2\n3\n"), 1, 2, 0, {2}},
      {"no_final_line_feed", Body("1\n2"), 1, 5, -6, {}},
      {"short_middle_channel", Body("1\t2\t3\n4\t\t6\n"), 3, 2, 0, {2, 1, 2}},
      {"short_last_channel", Body("1\t2\n3\n"), 2, 2, 0, {2, 1}},
      {"spaces_separate", Body("1 2\n3 4\n"), 2, 2, 0, {2, 2}},
      {"blank_lines_skipped", Body("1\n\n2\n"), 1, 3, 0, {2}},
      {"count_below_one", Body("1\n"), 1, 0, -5, {}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.body);
    CTovSignal s;
    s.Type = c.channels > 1 ? kSigChannel : kSigSignal;
    int status = CTovFileHandler::ReadTextBody(in, s, 1.0, 0.0, c.channels, c.count);
    EXPECT_EQ(status, c.status) << c.name;
    // After a failed read the contents of the signal are not specified here, so just the status is
    // compared.
    if (status != 0) continue;
    EXPECT_EQ(s.Comment, "a\nb") << c.name;
    ASSERT_EQ(s.Dim, c.channels) << c.name;
    for (int k = 0; k < c.channels; ++k) EXPECT_EQ(s.GetChannel(k + 1)->Size, c.sizes[k]) << c.name << k;
  }
}

TEST(FileHandlers, TextBodyStepAndContourChecks) {
  std::istringstream zero_step(Body("1\n"));
  CTovSignal s;
  EXPECT_EQ(CTovFileHandler::ReadTextBody(zero_step, s, 0.0, 0.0, 1, 1), -5);

  // After the samples a contour record needs a size line and then one "start,letter" line for each
  // contour. Zero contours are valid, but a missing size line or fewer lines than announced gives
  // -6.
  struct {
    const char* tail;
    int status;
    int16_t count;
  } contours[] = {{"contour size : 0\n", 0, 0},
                  {"contour size : 32767\n", -6, 0},
                  {"contour size : 2\n0,a\n1,b\n", 0, 2},
                  {"contour size : 2\n0,a\n", -6, 0},
                  {"", -6, 0}};
  for (const auto& c : contours) {
    std::istringstream in(Body("1\t1\t1\n2\t2\t2\n") + c.tail);
    CTovSignal k;
    k.Type = kSigContour;
    EXPECT_EQ(CTovFileHandler::ReadTextBody(in, k, 1.0, 0.0, 3, 2), c.status) << c.tail;
    if (c.status == 0) {
      EXPECT_EQ(k.ContourCount, c.count);
      if (c.count) {
        EXPECT_EQ(k.ContourCode[1], 'b');
        // There is one more start than there are contours: the last entry is the end, here the
        // number of points, 2.
        EXPECT_EQ(k.ContourStart[c.count], 2);
      }
    }
  }
}

TEST(FileHandlers, CommentBlock) {
  std::istringstream missing("no comment\n");
  CTovSignal s;
  EXPECT_EQ(CTovFileHandler::ReadCommentBlock(missing, s), -5);
  std::istringstream open("begin comment\nx\n");
  EXPECT_EQ(CTovFileHandler::ReadCommentBlock(open, s), -5);
  std::istringstream crlf("begin comment\r\nx\r\n\r\nend comment\r\n");
  CTovSignal t;
  EXPECT_EQ(CTovFileHandler::ReadCommentBlock(crlf, t), 0);
  // The carriage returns are dropped and the lines joined by line feeds, so "x" and the empty line
  // after it give "x\n".
  EXPECT_EQ(t.Comment, "x\n");
}

TEST(FileHandlers, SafeWriteKeepsTheOldFileOnFailure) {
  halvarind_test::TempDir dir;
  std::string path = dir.file("keep.txt");
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next call.
  std::ofstream(path) << "old";
  // The callback fails after it has already written something, which would destroy the old content
  // if it wrote straight to the target.
  EXPECT_EQ(CTovFileHandler::WriteFileSafely(path, [](std::ostream& o) {
              o << "half";
              return int16_t{-6};
            }),
            -6);
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "old");
  EXPECT_EQ(CTovFileHandler::WriteFileSafely(path, [](std::ostream& o) {
              o << "new";
              return int16_t{0};
            }),
            0);
  std::ifstream in2(path);
  std::string content2((std::istreambuf_iterator<char>(in2)), {});
  EXPECT_EQ(content2, "new");
  // One entry in the directory means that neither the failed nor the successful write left a
  // temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SaveServices, ReplaceExtension) {
  // The extension is added, not exchanged: "set.txt" becomes "set.txt.hvs". A name is left alone
  // only when it already ends in exactly ".hvs", so the upper-case form gets a second one.
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"set.txt", "set.txt.hvs"}, {"set", "set.hvs"},           {"set.hvs", "set.hvs"},
               {"sig.HVS", "sig.HVS.hvs"}, {"/a.b/set", "/a.b/set.hvs"}};
  for (const auto& c : cases) {
    std::string name = c.in;
    replace_extension(name, ".hvs");
    EXPECT_EQ(name, c.out);
  }
}

TEST(SaveServices, HeadlessQuestionsTakeTheDefaultAndSayWhy) {
  // With nobody to ask, the answer is yes and the reason goes out as an error text, which the
  // recorder catches.
  RecordingBridge rec;
  CTovSigRecord plot;
  plot.Type = kSigPlot;
  EXPECT_TRUE(check_save_format(kFileWav, plot, 385));
  EXPECT_NE(rec.errors().find("information is lost"), std::string::npos);
  CTovSigRecord sig;
  EXPECT_TRUE(check_save_format(kFileWav, sig, 385));

  halvarind_test::TempDir dir;
  // A file that does not exist needs no question.
  EXPECT_TRUE(confirm_overwrite(dir.file("none")));
  std::ofstream(dir.file("there")) << "x";
  EXPECT_TRUE(confirm_overwrite(dir.file("there")));
  EXPECT_NE(rec.errors().find("exists and is overwritten"), std::string::npos);
}

TEST(SaveServices, InteractiveQuestionsAskTheFrame) {
  // Stands in for the user: it returns a preset answer and keeps the last question, so its wording
  // can be checked.
  struct Asking : CTovFrameServices {
    int answer = 0;
    std::string caption, text;
    int AskOkCancel(const std::string& c, const std::string& t) override {
      caption = c;
      text = t;
      return answer;
    }
  } frame;
  CTovFrameServices* old = set_frame_services(&frame);
  set_main_thread();
  halvarind_test::TempDir dir;
  std::ofstream(dir.file("f")) << "x";
  EXPECT_FALSE(confirm_overwrite(dir.file("f")));
  EXPECT_EQ(frame.caption, "Error");
  EXPECT_EQ(frame.text, "The file " + dir.file("f") + " exists.\n Overwrite ?.");
  CTovSigRecord plot;
  plot.Type = kSigPlot;
  EXPECT_FALSE(check_save_format(kFileAscii, plot, 385));
  EXPECT_EQ(frame.caption, "Warning while saving signal");
  frame.answer = 1;
  EXPECT_TRUE(check_save_format(kFileAscii, plot, 385));
  run_mode = CTovRunMode::Batch;  // batch: never asks
  // The frame would now say no, so a true result proves that it was not asked.
  frame.answer = 0;
  {
    RecordingBridge rec;
    EXPECT_TRUE(check_save_format(kFileAscii, plot, 385));
  }
  // The run mode and the frame are global. The frame is a local object, so leaving it installed
  // would give later tests a dangling pointer.
  run_mode = CTovRunMode::Interactive;
  set_frame_services(old);
}

TEST(TextServices, CountLinesAndCommaFormat) {
  EXPECT_EQ(count_lines(""), 0);
  // The empty line between the two CRLF breaks does not add to the count here, whereas a leading
  // line feed below does. A final break ends its line without opening another.
  EXPECT_EQ(count_lines("a\r\n\r\nb"), 2);
  EXPECT_EQ(count_lines("a\n"), 1);
  EXPECT_EQ(count_lines("\na"), 2);
  EXPECT_EQ(count_lines("a"), 1);
  // The text needs at least as many commas as the format: one against two fails, three against two
  // passes, and a format without commas accepts anything.
  EXPECT_FALSE(check_comma_format("1,2", "%d,%d,%d"));
  EXPECT_TRUE(check_comma_format("1,2,3,4", "%d,%d,%d"));
  EXPECT_TRUE(check_comma_format("x", ""));
}

}  // namespace
