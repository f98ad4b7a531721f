// Generic functions called from the batch command line: the program reads the
// input files, runs the function and writes the result files and logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "signal/listed_signal.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh working directory and HOME per test, holding ramp.hva (-2, -1, 0,
// 1.5, -3 at steps of 0.5 s) and line.hva (1, 2, 3, 4, 5 at steps of 0.5 s).
class GenericBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/halvarind_generic_batch_XXXXXX";
    dir_ = ::mkdtemp(pattern);
    fs::create_directories(dir_ / "home");
    fs::copy_file(fs::path(HALVARIND_TEST_DATA) / "ramp.hva", dir_ / "ramp.hva");
    CTovSignal line;
    float* y = new float[7]{1, 2, 3, 4, 5};
    line.SetData(y, 5);
    line.Scale = 0.5f;
    line.SetTitle("line", 0);
    line.UnitX = "s";
    line.UnitY = "V";
    line.Validate();
    ASSERT_GE(line.SaveSignal((dir_ / "line.hva").string()), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program in batch mode without a display; its exit status. The
  // error and message logs are err.txt and msg.txt of the working directory.
  int Batch(const std::string& call, const std::string& outputs) {
    const std::string command =
        "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + (dir_ / "home").string() +
        "' LSAN_OPTIONS=suppressions=" HALVARIND_TEST_DATA "/gtk_leaks.supp '" HALVARIND_EXE "' -b '-m" + call +
        "' -o" + outputs + " -e" + (dir_ / "err.txt").string() + " -r" + (dir_ / "msg.txt").string() +
        " >/dev/null 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Errors() const { return ReadText(dir_ / "err.txt"); }

  // The samples and header of a result file; empty when it cannot be read.
  struct Result {
    std::vector<float> samples;
    float scale = 0;
    std::string title;
  };
  Result Load(const std::string& file) const {
    CTovSignal s;
    Result r;
    if (s.LoadSignal((dir_ / file).string()) < 0 || !s.GetData(1)) return r;
    r.samples.assign(s.GetData(1), s.GetData(1) + s.GetSize());
    r.scale = s.Scale;
    r.title = s.Title;
    return r;
  }

  fs::path dir_;
};

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " sample " << i;
}

}  // namespace

TEST_F(GenericBatch, FunctionsWriteTheirResultFiles) {
  std::vector<float> line9;  // the line 1 + 2t at t = j * 5/18 s
  for (int j = 0; j < 9; ++j) line9.push_back(1 + 5.0f * static_cast<float>(j) / 9);
  struct Case {
    std::string call;
    std::vector<float> samples;
    float scale;
    std::string title;
  };
  const Case cases[] = {
      // The least-squares line of the ramp is -0.9 + 0.05 (i - 2).
      {":RemoveTrend(ramp.hva)", {-1, -0.05f, 0.9f, 2.35f, -2.2f}, 0.5f, "LinCompens(ramp)"},
      {":Clip(line.hva,2,4)", {2, 2, 3, 4, 4}, 0.5f, "Clip(line)"},
      {":Resample(line.hva,1,0,9)", line9, 0.5f * 5 / 9, "Resample(line)"},
      // Empty parameters take the catalogue's defaults: 0.1 % inside the data range.
      {":Clip(ramp.hva,,)", {-2, -1, 0, 1.4955f, -2.9955f}, 0.5f, "Clip(ramp)"},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "out.hva");
    ASSERT_EQ(Batch(c.call, "out.hva"), 0) << c.call << Errors();
    const Result r = Load("out.hva");
    ExpectNear(r.samples, c.samples, c.call);
    EXPECT_NEAR(r.scale, c.scale, 1e-6) << c.call;
    EXPECT_EQ(r.title, c.title) << c.call;
    EXPECT_EQ(Errors(), "") << c.call;
  }
}

TEST_F(GenericBatch, SplitWritesOneFilePerChannel) {
  std::ofstream(dir_ / "pair.hvm")
      << "export signal[2] SplitPair(signal s) { signal m; signal r[2]; m = Merge([s, s]); r = Split(m); return r; }\n";
  ASSERT_EQ(Batch("pair.hvm:SplitPair(ramp.hva)", "first.hva,second.hva"), 0) << Errors();
  const std::vector<float> ramp = {-2, -1, 0, 1.5f, -3};
  EXPECT_EQ(Load("first.hva").samples, ramp);
  EXPECT_EQ(Load("second.hva").samples, ramp);
  EXPECT_EQ(Load("first.hva").title, "Split[1](Merge(ramp,ramp))");
  EXPECT_EQ(Load("second.hva").title, "Split[2](Merge(ramp,ramp))");
}

TEST_F(GenericBatch, OutOfRangeParametersAreAdjustedAndFailuresWriteNothing) {
  ASSERT_EQ(Batch(":Clip(ramp.hva,-100,100)", "clip.hva"), 0) << Errors();
  EXPECT_EQ(Load("clip.hva").samples, (std::vector<float>{-2, -1, 0, 1.5f, -3}));
  EXPECT_NE(Errors().find("In function Clip: The value (Lower limit) is out of range. Adjusted value from -100 to -3."),
            std::string::npos)
      << Errors();

  fs::copy_file(dir_ / "line.hva", dir_ / "coarse.hva");
  {
    CTovSignal coarse;
    ASSERT_GE(coarse.LoadSignal((dir_ / "coarse.hva").string()), 0);
    coarse.Scale = 1;
    ASSERT_GE(coarse.SaveSignal((dir_ / "coarse.hva").string()), 0);
  }
  EXPECT_NE(Batch(":Append(ramp.hva:coarse.hva)", "joined.hva"), 0);
  EXPECT_NE(Errors().find("Can't append signals with different scales!"), std::string::npos) << Errors();
  EXPECT_FALSE(fs::exists(dir_ / "joined.hva"));
}

// A double-quoted parameter reaches the function as one text: a fit's start
// list "2.5;1.2" and its flag list "1,1" hold their separators.
TEST_F(GenericBatch, QuotedTextParametersKeepTheirSeparators) {
  // line.hva is 1 + 2x; the ratio (a1 + a2 x) / (b1 + b2 x) with b = (1, 0) held.
  ASSERT_EQ(Batch(":PolynomRatioFit(line.hva,2,\"2.5;1.2\",\"1,1\",\"1;0\",\"0,0\")", "fit.hva"), 0) << Errors();
  ExpectNear(Load("fit.hva").samples, {1, 2, 3, 4, 5}, "fit");
  EXPECT_EQ(Errors(), "");
  // Unquoted, the start list is split into two parameters and the call refused.
  EXPECT_NE(Batch(":PolynomRatioFit(line.hva,2,2.5;1.2,1,1,1;0,0,0)", "unquoted.hva"), 0);
  EXPECT_FALSE(fs::exists(dir_ / "unquoted.hva"));
}
