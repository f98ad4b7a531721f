#include "numlib/sp/wavelet_record.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_bridge.h"

namespace {

TEST(WaveletRecord, WithoutAWaveletQueriesReport) {
  destroy_wavelet();
  RecordingBridge rec;
  EXPECT_EQ(get_wavelet(), nullptr);
  EXPECT_EQ(rec.messages(), "Wavelet is not set!\n");
  EXPECT_EQ(wavelet_octaves(128), 0);
  EXPECT_EQ(rec.errors(), "Couldn't get octaves from wavelet!\n");
  int16_t t = 7;
  EXPECT_EQ(wavelet_info(&t, nullptr, nullptr), 0);
  EXPECT_EQ(t, 7);
  EXPECT_EQ(wavelet_support(0, 3), 0);
}

TEST(WaveletRecord, OctavesHalveWhileTheLongestFilterFits) {
  ASSERT_EQ(create_wavelet(0, 4, 0, nullptr), 1);  // len_max 8
  const struct { int n, octaves; } cases[] = {
      {128, 4}, {48, 2}, {18, 1}, {8, 0}, {1024, 7}, {17, 0}, {0, 0}, {1 << 20, 14}, {-64, 0}};
  for (const auto& c : cases) EXPECT_EQ(wavelet_octaves(c.n), c.octaves) << c.n;
  ASSERT_EQ(create_wavelet(1, 2, 2, nullptr), 1);  // len_max 5
  EXPECT_EQ(wavelet_octaves(1024), 7);
}

TEST(WaveletRecord, DerivedFieldsAndSupport) {
  ASSERT_EQ(create_wavelet(0, 4, 0, nullptr), 1);
  const wavelet_record* w = get_wavelet();
  EXPECT_EQ(w->off_lo_ana, 3);
  EXPECT_EQ(w->syn_start, 4);
  EXPECT_EQ(w->syn_end, 3);
  ASSERT_EQ(create_wavelet(1, 2, 2, nullptr), 1);  // lengths 5, 3, 3, 5
  w = get_wavelet();
  EXPECT_EQ(w->off_lo_ana, 2);
  EXPECT_EQ(w->off_hi_ana, 0);  // one below the plain centre, see derive_wavelet_fields
  EXPECT_EQ(w->off_hi_syn, 1);
  EXPECT_EQ(w->syn_start, 3);
  EXPECT_EQ(wavelet_support(0, 3), 3 * 8);
  EXPECT_EQ(wavelet_support(1, 3), (3 + 5) * 4);
  EXPECT_EQ(wavelet_support(2, 3), 5 * 8);
  EXPECT_EQ(wavelet_support(3, 3), (5 + 3) * 4);
  EXPECT_EQ(wavelet_support(4, 3), 0);
  int16_t t, o1, o2;
  EXPECT_EQ(wavelet_info(&t, &o1, &o2), 1);
  EXPECT_EQ(t, 1);
  EXPECT_EQ(o1, 2);
  EXPECT_EQ(o2, 2);
}

TEST(WaveletRecord, FailedCreationKeepsThePreviousWavelet) {
  ASSERT_EQ(create_wavelet(0, 3, 0, nullptr), 1);
  const wavelet_record* before = get_wavelet();
  const struct { short type, n, m; const char* path; const char* last; } cases[] = {
      {1, 2, 1, nullptr, "Could not compute filters of the wavelet!\n"},
      {0, 0, 0, nullptr, "Could not compute filters of the wavelet!\n"},
      {0, 0, 0, "/nonexistent/wavelet.wlt", "Could not read wavelet!\n"},
  };
  for (const auto& c : cases) {
    RecordingBridge rec;
    EXPECT_EQ(create_wavelet(c.type, c.n, c.m, c.path), 0);
    auto errors = rec.texts(MessageKind::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), c.last);
    EXPECT_EQ(get_wavelet(), before);
    EXPECT_STREQ(get_wavelet()->name, "Daubechies 3");
  }
}

TEST(WaveletRecord, IllConditionedSplinesAreCreatedWithAWarning) {
  RecordingBridge rec;
  ASSERT_EQ(create_wavelet(1, 1, 15, nullptr), 1);
  EXPECT_NE(rec.errors().find("biorthogonal Spline 1-15 amplifies rounding"), std::string::npos);
  EXPECT_GT(wavelet_gain(*get_wavelet()), 10);
  RecordingBridge quiet;
  ASSERT_EQ(create_wavelet(1, 3, 5, nullptr), 1);
  ASSERT_EQ(create_wavelet(0, 25, 0, nullptr), 1);
  EXPECT_EQ(quiet.errors(), "");
  EXPECT_NEAR(wavelet_gain(*get_wavelet()), 1.0, 1e-12);
}

TEST(WaveletRecord, PrintWaveletShowsTheName) {
  ASSERT_EQ(create_wavelet(0, 2, 0, nullptr), 1);
  RecordingBridge rec;
  print_wavelet();
  EXPECT_EQ(rec.messages(), "current wavelet:\n     name: Daubechies 2");
}

}  // namespace
