#include "signal/listed_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "signal/band_table.h"
#include "signal/file_handler.h"
#include "signal/sig_icon.h"
#include "temp_dir.h"

namespace {

TEST(ListedSignal, SerialNumbersAreUniqueAndSurviveClear) {
  CTovSignal a, b;
  EXPECT_GT(a.GetSerial(), 0);
  EXPECT_EQ(b.GetSerial(), a.GetSerial() + 1);
  int32_t s = a.GetSerial();
  a.Clear();
  EXPECT_EQ(a.GetSerial(), s);
  a = b;
  EXPECT_EQ(a.GetSerial(), s);
}

TEST(ListedSignal, SerialNumbersFromManyThreadsNeverRepeat) {
  std::vector<std::vector<int32_t>> got(4);
  std::vector<std::thread> threads;
  for (auto& g : got)
    threads.emplace_back([&g] {
      for (int i = 0; i < 500; ++i) g.push_back(CTovSignal().GetSerial());
    });
  for (auto& t : threads) t.join();
  std::vector<int32_t> all;
  for (auto& g : got) all.insert(all.end(), g.begin(), g.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(ListedSignal, FileNameAndDirectory) {
  CTovSignal s;
  s.SetFileName("/data/ecg/run1.hva");
  EXPECT_EQ(s.GetFileName(), "run1.hva");
  EXPECT_EQ(s.GetDirectory(), "/data/ecg");
  EXPECT_EQ(s.GetPath(), "/data/ecg/run1.hva");
  s.SetFileName("run1.hva");
  EXPECT_EQ(s.GetFileName(), "run1.hva");
  EXPECT_EQ(s.GetDirectory(), "");

  CTovSignal in, out;
  in.SetFileName("/d/in.hvb");
  in.SetTitle("t", 0);
  out.SetFileName("old.hva");
  out.CopyHeader(in);
  EXPECT_EQ(out.GetFileName(), "");
  EXPECT_EQ(out.GetDirectory(), "/d");
  EXPECT_EQ(out.GetTitle(), "t");
}

TEST(ListedSignal, KindsFromTextAndNames) {
  struct {
    const char* text;
    int32_t before, after;
  } cases[] = {{"CWT morlet", kSigSignal, kSigCwt},
               {"DWT and GRID3D", kSigSignal, kSigGrid},
               {"energy", kSigPlot, kSigPlot},
               {"EMAP", kSigSignal, kSigEmap},
               {"WPD CONTOUR", kSigSignal, kSigContour}};
  for (const auto& c : cases) {
    CTovSignal s;
    s.Type = c.before;
    s.SetTypeFromText(c.text);
    EXPECT_EQ(s.Type, c.after) << c.text;
  }
  struct {
    int32_t type;
    const char* name;
    const char* wavelet;
  } names[] = {{kSigChannel, "SIGNAL", ""}, {kSigCwt, "SIGNAL", "CWT"},           {kSigSignal, "SIGNAL", ""},
               {kSigIbi, "IBI", ""},       {kSigComplex, "SIGNAL COMPLEX", ""}, {kSigGrid, "GRID2D", ""},
               {kSigEmap, "SIGNAL", "EMAP"}, {kSigContour, "CONTOUR", ""},      {kSigPlot, "PLOT", ""}};
  for (const auto& n : names) {
    EXPECT_STREQ(CTovSignal::TypeName(n.type), n.name);
    EXPECT_STREQ(CTovSignal::WaveletTypeName(n.type), n.wavelet);
  }
}

TEST(ListedSignal, OwnsBandTableAndCopiesIcon) {
  CTovSignal s;
  s.SetBands(new CTovPointArray(6));
  ASSERT_NE(s.GetBands(), nullptr);
  EXPECT_EQ(s.GetBands()->count, 6);
  EXPECT_EQ(s.GetBands()->items[5].origin, CTovVector3());
  s.MakeIcon();
  ASSERT_NE(s.GetIcon(), nullptr);
  CTovSignal t;
  t = s;
  ASSERT_NE(t.GetIcon(), nullptr);
  EXPECT_NE(t.GetIcon(), s.GetIcon());
  EXPECT_EQ(t.GetBands(), nullptr);  // the band table is not copied
}

TEST(ListedSignal, LoadStatuses) {
  halvarind_test::TempDir dir;
  CTovSignal s;
  EXPECT_EQ(s.LoadSignal(dir.path() + "/missing.hva"), -1);
  EXPECT_EQ(s.GetFileName(), "");

  // A file that is read but yields no valid record: -6, path not kept.
  std::string empty = dir.path() + "/nan.hva";
  std::ofstream(empty) << "Halvarind 2.0 data file\ndatatype: SIGNAL\ntitle: t\nxsize: 2\nysize: 0\n"
                          "xscale: 1\nyscale: 0\ndim: 1\nxshift: 0\nyshift: 0\nxunit: \nyunit: \nzunit: \n"
                          "wavelettype: \nwaveletname: \noctaves: 0\nvoices: 0\nbegin comment\n\nend comment\n"
                          "3.40282e+38\n3.5e38\n";
  EXPECT_EQ(s.LoadSignal(empty), -6);
  EXPECT_EQ(s.GetFileName(), "");
}

TEST(ListedSignal, SaveRemembersPathAndReturnsType) {
  halvarind_test::TempDir dir;
  CTovSignal s;
  float* d = new float[4]{1, 2, 3, 0};
  s.SetData(d, 2);
  s.Scale = 1;
  ASSERT_TRUE(s.Validate());
  std::string path = dir.path() + "/out.hva";
  EXPECT_EQ(s.SaveSignal(path), kFileHva);
  EXPECT_EQ(s.GetPath(), path);
  EXPECT_EQ(s.SaveSignal(dir.path() + "/no/such/dir/x.hva"), -1);
  EXPECT_EQ(s.GetPath(), path);
  CTovSignal back;
  EXPECT_EQ(back.LoadSignal(path), kFileHva);
  EXPECT_EQ(back.Size, 2);
}

}  // namespace
