// The batch macro run: signal parameters from files, result files, value
// results in the Message window, the failure codes and the picture specification.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "catalog/catalog_macro_io.h"
#include "catalog/func_store.h"
#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "macro_io_fixture.h"
#include "macro_test_signal.h"
#include "modules/macro_io_module.h"
#include "modules/macro_io_services.h"
#include "recording_bridge.h"
#include "signal/frame_services.h"
#include "signal/signal_bar.h"

namespace {

// Drives exported macros through RunBatch as a batch run does, with parameters given as texts and
// file names, and checks the return code, the saved signals and the recorded window texts. Each
// MacroBatch test starts with a new folder under /tmp, an input file holding the samples 1, 2, 3,
// and four compiled macros. A test fills a CTovMacroBatchCall, runs a macro by name and reads the
// outcome from rec, from the signal bar or from the files. The PictureSpec tests need none of this
// and pass texts straight to ParsePictureSpec.
class MacroBatch : public MacroIoFixture<IoModuleHost> {
 protected:
  // The base class stores the mode here and writes it to the global run_mode in its SetUp, then
  // puts the old mode back in TearDown, so other tests in the same process do not inherit batch
  // mode.
  MacroBatch() : MacroIoFixture(CTovRunMode::Batch) {}
  void SetUp() override {
    // This has to come first: it gives the manager the catalogue in which CompileText below looks
    // up SetShift, Mean, Integral and GetValue.
    MacroIoFixture::SetUp();
    // mkdtemp overwrites the X characters in place, so the pattern must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/macro_batch_test_XXXXXX";
    dir = mkdtemp(pattern);
    std::unique_ptr<CTovSignal> s(NewTestSignal({1, 2, 3}, 0.5f));
    input = dir + "/in.hva";
    ASSERT_GE(s->SaveSignal(input), 0);
    manager.CompileText(
        "export signal Shifted(signal s, float d) { signal r; r = SetShift(s, d); return r; }\n"
        "export float[2] Stats(signal s) { float v[2]; v[0] = Mean(s); v[1] = Integral(s); return v; }\n"
        "export void Fails(signal s) { float v; v = GetValue(s, 0); v = 1 / 0; }\n"
        "export signal[2] Pair(signal s) { signal r[2]; r[0] = SetShift(s, 1); r[1] = SetShift(s, 2); return r; }");
  }
  void TearDown() override {
    MacroIoFixture::TearDown();
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  std::string dir, input;
};

}  // namespace

TEST_F(MacroBatch, LoadsRunsAndSavesTheResult) {
  CTovMacroBatchCall call;
  // One inner list for each macro parameter, in the order of the head: the signal s is given by
  // its file name, the number d by its text.
  call.Arguments = {{input}, {"1.5"}};
  call.OutputFiles = {dir + "/out.hva"};
  call.Pictures = {"-"};
  ASSERT_EQ(manager.RunBatch("Shifted", call), 0) << rec.errors();
  CTovSignal out;
  ASSERT_GE(out.LoadSignal(dir + "/out.hva"), 0);
  EXPECT_FLOAT_EQ(out.Shift, 1.5f);
  EXPECT_FLOAT_EQ(out.GetData(1)[2], 3.0f);
  EXPECT_EQ(services.bar.GetCount(), 2);  // the loaded input and the result

  // The same call is used again: Stats takes the signal alone, and its numbers go to the Message
  // window, so the output file of the first run has to be cleared.
  call.Arguments = {{input}};
  call.OutputFiles.clear();
  ASSERT_EQ(manager.RunBatch("Stats", call), 0) << rec.errors();
  // One line for each element of the result: the mean is (1 + 2 + 3) / 3 = 2, the integral is the
  // sum 6 times the scale 0.5 = 3.
  EXPECT_EQ(rec.messages(), "2\n3\n");
}

TEST_F(MacroBatch, FailuresGiveTheirCodeAndText) {
  CTovMacroBatchCall call;
  call.Arguments = {{input}, {"1"}};
  EXPECT_EQ(manager.RunBatch("Nope", call), -1);
  // Stats has one parameter and the call still carries two, so the run stops at the count, before
  // the division or loading of anything could matter.
  EXPECT_EQ(manager.RunBatch("Stats", call), -3);
  call.Arguments = {{dir + "/missing.hva"}, {"1"}};
  EXPECT_EQ(manager.RunBatch("Shifted", call), -4);
  call.Arguments = {{input}};
  // The only case here that gets as far as running the macro: the input loads, and 1 / 0 then
  // fails during the run.
  EXPECT_EQ(manager.RunBatch("Fails", call), -5);
  // The texts of all four runs are collected together, two for each run, so the expected list
  // depends on the order of the calls above.
  std::vector<std::string> errors = rec.texts(MessageKind::Error);
  // The signal bar names the file it could not load before the batch run's own text.
  EXPECT_EQ(errors, (std::vector<std::string>{"Can't start the macro, can't find ID.",
                                              "No loaded macro exports a function (Nope), and the catalogue has "
                                              "no function of that name.",
                                              "Number of parameters incorrect for this function",
                                              "The function (Stats) takes 1 parameter; 2 given.",
                                              "Can't load this file :" + dir + "/missing.hva: there is no such file.",
                                              "Can't load signal file", "In line 3 : Division by zero!",
                                              "The macro (Fails) failed."}));
}

TEST_F(MacroBatch, AnOutputFileThatCannotBeWrittenFailsTheRun) {
  // A folder that does not exist, and a name taken by a folder.
  const std::string cases[] = {dir + "/no/such/folder/out.hva", dir + "/taken.hva"};
  // A folder under the output's own name blocks the save without relying on file permissions, so
  // the case also holds when the tests run as root.
  ASSERT_EQ(mkdir((dir + "/taken.hva").c_str(), 0700), 0);
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    // rec still holds the texts of the previous round; only those after this count belong to the
    // current file.
    const size_t before = rec.texts(MessageKind::Error).size();
    CTovMacroBatchCall call;
    call.Arguments = {{input}, {"1.5"}};
    call.OutputFiles = {file};
    call.Pictures = {dir + "/p.png"};
    // The picture fails too, but the code stays that of the failed save.
    EXPECT_EQ(manager.RunBatch("Shifted", call), -6);
    // The run goes on after the failed save: the picture is still tried.
    const std::vector<std::string> errors = rec.texts(MessageKind::Error);
    EXPECT_EQ(std::vector<std::string>(errors.begin() + static_cast<long>(before), errors.end()),
              (std::vector<std::string>{"Can't save signal file (" + file + ")!",
                                        "Pictures are not available in this program: " + dir + "/p.png not saved."}));
  }
  // Each run leaves its loaded input and its unsaved result in the signal bar.
  EXPECT_EQ(services.bar.GetCount(), 4);
}

TEST_F(MacroBatch, AFailedSaveLeavesTheOtherOutputsSaved) {
  CTovMacroBatchCall call;
  call.Arguments = {{input}};
  // File names are matched to the elements of the result in order: r[0] goes to the first name,
  // which cannot be written, and r[1] to the second.
  call.OutputFiles = {dir + "/missing/first.hva", dir + "/second.hva"};
  EXPECT_EQ(manager.RunBatch("Pair", call), -6);
  EXPECT_EQ(rec.texts(MessageKind::Error),
            std::vector<std::string>{"Can't save signal file (" + dir + "/missing/first.hva)!"});
  CTovSignal out;
  ASSERT_GE(out.LoadSignal(dir + "/second.hva"), 0);
  // Pair gives r[0] the shift 1 and r[1] the shift 2, so 2 proves that the second file holds the
  // second signal and not the one whose save failed.
  EXPECT_FLOAT_EQ(out.Shift, 2.0f);
}

TEST_F(MacroBatch, PicturesAreReportedNotSkipped) {
  CTovMacroBatchCall call;
  call.Arguments = {{input}, {"1"}};
  call.Pictures = {dir + "/p.png:800;600"};
  // A picture that cannot be drawn does not fail the run: the code is 0 and only the Error window
  // tells of it. The text names the file without its size.
  ASSERT_EQ(manager.RunBatch("Shifted", call), 0);
  EXPECT_EQ(rec.texts(MessageKind::Error),
            std::vector<std::string>{"Pictures are not available in this program: " + dir + "/p.png not saved."});
}

TEST(PictureSpec, SizesLinesAndTypes) {
  // Fields are read one by one: a missing one keeps its default (300 x 200,
  // line width 1), and only the line settings given are marked as given.
  const struct {
    const char* text;
    const char* file;
    int width, height, lineType, lineWidth, colour, type;
    bool given;  // line type, width and colour given
  } cases[] = {
      {"out.png:800;600", "out.png", 800, 600, 0, 1, 0, 15, false},
      {"out.png:50;50", "out.png", 50, 50, 0, 1, 0, 15, false},
      {"out.png", "out.png", 300, 200, 0, 1, 0, 15, false},
      {"out.png:800", "out.png", 800, 200, 0, 1, 0, 15, false},
      {"out.png:;400", "out.png", 300, 400, 0, 1, 0, 15, false},
      {"out.png:800;600;2;12;3", "out.png", 800, 600, 2, 1, 3, 15, true},
      {"out.png:800;600;2;4;3", "out.png", 800, 600, 2, 4, 3, 15, true},
      {"\"a.png.jpg\":200;300", "a.png.jpg", 200, 300, 0, 1, 0, 17, false},
      {"a.jpg.png", "a.jpg.png", 300, 200, 0, 1, 0, 17, false},
      {"a.xpm.png", "a.xpm.png", 300, 200, 0, 1, 0, 15, false},
      {"dir.png/picture", "dir.png/picture", 300, 200, 0, 1, 0, 1, false},
  };
  for (const auto& c : cases) {
    // For example, "out.png:;400" has an empty first field, so the width stays 300 while the
    // height becomes 400. Quotes around a name are taken off.
    CTovPictureSpec s = ParsePictureSpec(c.text);
    EXPECT_TRUE(s.Ok()) << c.text << ": " << s.Error;
    EXPECT_EQ(s.File, c.file) << c.text;
    EXPECT_EQ(s.Width, c.width) << c.text;
    EXPECT_EQ(s.Height, c.height) << c.text;
    EXPECT_EQ(s.LineType, c.lineType) << c.text;
    // A line width of 12 is no error but comes back as 1, while 4 is kept.
    EXPECT_EQ(s.LineWidth, c.lineWidth) << c.text;
    EXPECT_EQ(s.Colour, c.colour) << c.text;
    EXPECT_EQ(s.HasLineType && s.HasLineWidth && s.HasColour, c.given) << c.text;
    // The rows fix which part of a name decides the type: a.jpg.png gives the same 17 as
    // a.png.jpg, a.xpm.png the same 15 as out.png, and a .png in the folder part does not count.
    EXPECT_EQ(s.BitmapType, c.type) << c.text;
  }
}

TEST(PictureSpec, BadSpecificationsSayWhy) {
  const struct {
    const char* text;
    // Only the end of the message; the check below puts the common beginning and the whole
    // specification in front of it.
    const char* why;
  } cases[] = {
      {"out.png:800;600;2;4;3;9", "more than five numbers."},
      {"out.png:0;600", "the width must be a whole number from 1 to 1600."},
      {"out.png:1601", "the width must be a whole number from 1 to 1600."},
      {"out.png:800;abc", "the height must be a whole number from 1 to 1600."},
      {"out.png:800;60x", "the height must be a whole number from 1 to 1600."},
      {"out.png:800;600;17", "the line type must be a whole number from 0 to 16."},
      {"out.png:800;600;1;w", "the line width must be a whole number."},
      {"out.png:800;600;1;1;128", "the colour must be a whole number from 0 to 127."},
      {":800;600", "no file name."},
  };
  // Several rows sit just outside a limit: 0 and 1601 for the width, 17 for the line type, 128 for
  // the colour. The row with 60x shows that digits followed by a letter are refused and not read
  // as 60.
  for (const auto& c : cases) {
    const CTovPictureSpec s = ParsePictureSpec(c.text);
    EXPECT_EQ(s.Error, std::string("Bad picture specification (") + c.text + "): " + c.why);
  }
}
