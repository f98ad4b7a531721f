/*
 * Covers the life of the one current wavelet: absent, created, replaced, kept after a failed
 * creation, and swapped while other threads transform. create_wavelet installs a record, and the
 * query functions report on whichever is current. Tests start with destroy_wavelet or
 * create_wavelet because the record outlives a single test.
 */
#include "numlib/sp/wavelet_record.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "numlib/sp/dwt.h"
#include "numlib/sp/wavelet_boundary.h"

#include "recording_bridge.h"

namespace {

TEST(WaveletRecord, WithoutAWaveletQueriesReport) {
  destroy_wavelet();
  RecordingBridge rec;
  EXPECT_EQ(get_wavelet(), nullptr);
  EXPECT_EQ(rec.messages(), "Wavelet is not set!\n");
  EXPECT_EQ(wavelet_octaves(128), 0);
  EXPECT_EQ(rec.errors(), "Couldn't get octaves from wavelet!\n");
  // The value 7 shows that a failed wavelet_info leaves its outputs alone; null outputs are
  // accepted as well.
  int16_t t = 7;
  EXPECT_EQ(wavelet_info(&t, nullptr, nullptr), 0);
  EXPECT_EQ(t, 7);
  EXPECT_EQ(wavelet_support(0, 3), 0);
}

TEST(WaveletRecord, OctavesHalveWhileTheLongestFilterFits) {
  ASSERT_EQ(create_wavelet(0, 4, 0, nullptr), 1);  // len_max 8
  // A length is halved while it is even and the half is at least the longest filter. With 8 taps,
  // 48 goes to 24 and 12 and stops, as 6 is too short; 18 stops at the odd 9. The count is capped
  // at 14, which 2^20 reaches.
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
  // Fetched again, since the earlier pointer belongs to the record just replaced.
  w = get_wavelet();
  EXPECT_EQ(w->off_lo_ana, 2);
  EXPECT_EQ(w->off_hi_ana, 0);  // one below the plain centre, see derive_wavelet_fields
  EXPECT_EQ(w->off_hi_syn, 1);
  EXPECT_EQ(w->syn_start, 3);
  // Kinds 0 and 1 are the synthesis scaling function and wavelet, 2 and 3 the analysis ones. A
  // scaling function takes its lowpass length times 2^octaves, 3 * 8 = 24; a wavelet takes both
  // lengths times half of that, (3 + 5) * 4 = 32.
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
  // The path decides the route: when it is set the file is read, so the third case fails on the
  // file and not on its orders of 0.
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
    // Deeper layers may report their own reason first, so only the last message is compared.
    EXPECT_EQ(errors.back(), c.last);
    EXPECT_EQ(get_wavelet(), before);
    EXPECT_STREQ(get_wavelet()->name, "Daubechies 3");
  }
}

TEST(WaveletRecord, IllConditionedSplinesAreCreatedWithAWarning) {
  RecordingBridge rec;
  // A large gain leads to a warning, not a refusal: creation still returns 1. Orthogonal filters
  // have gain 1 even at order 25.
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

// Transforms in two threads while a third keeps replacing the wavelet with
// an equal one: every call sees a whole wavelet, so each round trip is exact.
TEST(WaveletRecord, ReplacementDuringTransformsIsSafe) {
  ASSERT_EQ(create_wavelet(0, 2, 0, nullptr), 1);
  ASSERT_EQ(set_boundary_treatment(kBoundaryPeriodic), 1);
  std::atomic<bool> stop{false};
  // Atomic because both workers count into it. They don't use test assertions themselves; the
  // total is checked after the joins.
  std::atomic<int> bad{0};
  auto work = [&](int seed) {
    const int n = 512;
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(0.1 * i * seed));
    for (int r = 0; r < 200; ++r) {
      // The transforms work in place, so each round starts from a new copy and errors can't build
      // up over the 200 rounds.
      y = x;
      dwt(y.data(), n, 3);
      idwt(y.data(), n, 3);
      for (int i = 0; i < n; ++i)
        if (std::fabs(y[i] - x[i]) > 1e-4) ++bad;
    }
  };
  std::thread replacer([&] {
    while (!stop) {
      create_wavelet(0, 2, 0, nullptr);
      set_boundary_treatment(kBoundaryKeep);
    }
  });
  std::thread a(work, 1), b(work, 2);
  a.join();
  b.join();
  // Set only after both workers are done, so replacements go on during all their transforms. The
  // replacer must then be joined, as destroying a running thread ends the program.
  stop = true;
  replacer.join();
  EXPECT_EQ(bad, 0);
}

}  // namespace
