/*
 * Checks peak finding and what is built on it: merging of peaks, envelopes, inter-beat intervals
 * and sub-sample offsets. Most inputs are short hand-made signals or triangles at known positions,
 * so expected indices and intervals can be worked out by hand. Arrays handed back through pointers
 * belong to the caller and are released with free. Interval series are also turned into an event
 * signal and back, which must reproduce the intervals.
 */
#include "numlib/sp/peaks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "recording_bridge.h"

namespace {

std::vector<int> peaks_of(const std::vector<float>& x, short direction, double threshold) {
  // Starting from null keeps the empty range and the free valid when no array is returned. A
  // negative count is clamped to 0, so a failure looks the same as no peaks here.
  int* p = nullptr;
  const int count = find_peaks(x.data(), static_cast<int>(x.size()), direction, threshold, &p);
  std::vector<int> out(p, p + std::max(count, 0));
  std::free(p);
  return out;
}

// Symmetric triangles of height h at the given positions (offset 0 at each peak).
std::vector<float> triangles(int n, const std::vector<int>& at, float h = 1.0f) {
  std::vector<float> x(n, 0.0f);
  // Overlapping triangles keep the larger value instead of adding up: peaks at 10 and 12 leave
  // 0.75 at sample 11.
  for (int p : at)
    for (int d = -3; d <= 3; ++d)
      if (p + d >= 0 && p + d < n) x[p + d] = std::max(x[p + d], h * (1.0f - std::abs(d) / 4.0f));
  return x;
}

TEST(FindPeaks, MaximaMinimaPlateausAndThreshold) {
  // A plateau is reported at its last sample, so the 3s at 3 and 4 give 4.
  EXPECT_EQ(peaks_of({0, 2, 0, 3, 3, 0}, 0, 1), (std::vector<int>{1, 4}));
  EXPECT_EQ(peaks_of({0, 0.5f, 0, 3, 0}, 0, 1), (std::vector<int>{3}));  // 0.5 below the threshold
  EXPECT_EQ(peaks_of({5, 1, 4, -2, -2, 3}, 1, 0), (std::vector<int>{4}));  // minima at or below 0
  EXPECT_EQ(peaks_of({1, 2, 3, 4, 5}, 0, -10), std::vector<int>{});      // monotonic
  EXPECT_EQ(peaks_of({0, 1, 2}, 0, 0), std::vector<int>{});              // the last sample is no peak
  EXPECT_EQ(peaks_of({}, 0, 0), std::vector<int>{});
}

TEST(MergePeaks, CloseAndUnseparatedPeaks) {
  std::vector<float> x(30, 0.0f);
  x[10] = 5;
  x[11] = 7;
  x[20] = 1;
  int close[3] = {10, 11, 20};
  // Samples 10 and 11 are closer than 2, so the larger one, 7 at 11, survives. The list is
  // compacted in place and the return value is its new length.
  ASSERT_EQ(merge_close_peaks(x.data(), 2, 0, close, 3), 2);
  EXPECT_EQ(close[0], 11);
  EXPECT_EQ(close[1], 20);

  // Two maxima stay apart only when the signal dips below the threshold.
  const std::vector<float> dip = {0, 3, 0.5f, 4, 0, 2, 1.5f, 2.5f, 0};
  int p[4] = {1, 3, 5, 7};
  ASSERT_EQ(merge_unseparated_peaks(dip.data(), 0, 1.0, p, 4), 3);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 3);
  EXPECT_EQ(p[2], 7);  // 5 and 7 are not separated: the larger stays
}

TEST(DetectPeaks, ReportsTheCount) {
  RecordingBridge bridge;
  const std::vector<float> x = triangles(100, {10, 12, 50});
  int* p = nullptr;
  // The signal falls only to 0.75 between 10 and 12, and these two count as one peak, so three
  // triangles give two.
  EXPECT_EQ(detect_peaks(x.data(), 100, 5, 0, 0, 0.5, &p), 2);
  std::free(p);
  EXPECT_EQ(bridge.messages(), "2 peaks found.\n");
}

TEST(Envelope, LinearAndSplineThroughThePeaks) {
  const std::vector<float> x = {0, 2, 0, 4, 0, 2, 0};
  std::vector<float> lin(7), spl(7);
  ASSERT_EQ(envelope(x.data(), 7, 0, -1, 0, lin.data()), 0);
  const std::vector<float> want = {0, 2, 3, 4, 3, 2, 2};  // the last sample repeats the one before
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(lin[i], want[i], 1e-6) << i;
  ASSERT_EQ(envelope(x.data(), 7, 0, -1, 3, spl.data()), 0);
  // The spline must reach the last sample's own value, 0, where the linear envelope gave 2.
  for (int i : {0, 1, 3, 5, 6}) EXPECT_NEAR(spl[i], x[i], 1e-5) << i;  // passes through the nodes
  EXPECT_GT(spl[2], 2.0f);
}

TEST(Envelope, FailuresAreReported) {
  RecordingBridge bridge;
  const std::vector<float> x = {1, 2, 3, 4};
  std::vector<float> out(4);
  EXPECT_EQ(envelope(x.data(), 4, 0, 0, 0, out.data()), -3);
  EXPECT_EQ(bridge.errors(), "Signal function is monotonous\nand has no envelope.\n");
  EXPECT_EQ(envelope(x.data(), 4, 0, 0, 1, out.data()), -3);
}

TEST(Ibi, SignalToIbiAndBack) {
  RecordingBridge bridge;
  const std::vector<float> x = triangles(60, {10, 30, 50});
  int count = 0;
  float* ibi = signal_to_ibi(x.data(), 60, 0.5f, 2.0f, 0, 0, 0, 0.5, &count);
  ASSERT_NE(ibi, nullptr);
  ASSERT_EQ(count, 4);
  // The first entry is the start time 2, the second the time to the first peak, 10 * 0.5 = 5, and
  // the rest are peak distances, 20 * 0.5 = 10. Three peaks therefore give four entries.
  const float want[4] = {2, 5, 10, 10};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(ibi[i], want[i], 1e-6) << i;

  float* events = nullptr;
  int m = 0;
  float t0 = 0;
  ASSERT_EQ(ibi_to_signal(ibi, 4, 0.5f, &events, &m, &t0), 0);
  // The intervals add up to 25, which is 50 steps of 0.5, plus one sample for the start.
  EXPECT_EQ(m, 51);
  EXPECT_EQ(t0, 2.0f);
  for (int i = 0; i < m; ++i) EXPECT_EQ(events[i], (i == 10 || i == 30 || i == 50) ? 1.0f : 0.0f) << i;
  // And back: the event signal's peaks give the same intervals.
  std::vector<float> ev(events, events + m);
  // The last event sits on the final sample, which cannot be a peak, so a zero is added after it.
  ev.push_back(0.0f);
  int again = 0;
  float* round = signal_to_ibi(ev.data(), m + 1, 0.5f, 2.0f, 0, 0, 0, 0.5, &again);
  ASSERT_EQ(again, 4);
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(round[i], want[i], 1e-6) << i;
  std::free(round);
  std::free(events);
  std::free(ibi);
}

TEST(Ibi, BadSeriesNeverWriteOutside) {
  RecordingBridge bridge;
  float* out = nullptr;
  int m = 0;
  float t0 = 0;
  const float negative[4] = {0, 5, -3, 2};
  EXPECT_EQ(ibi_to_signal(negative, 4, 1.0f, &out, &m, &t0), -1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(bridge.errors(), "IBI series has an interval that is not positive at sample 2.\n");
  const float fine[3] = {0, 1, 1};
  EXPECT_EQ(ibi_to_signal(fine, 3, 0.0f, &out, &m, &t0), -1);
  // An interval of 1 at this step would need about 1e12 samples, more than an int can count.
  EXPECT_EQ(ibi_to_signal(fine, 3, 1e-12f, &out, &m, &t0), -2);
  // The nonzero start value shows that the failing call itself resets the count.
  int count = 7;
  const std::vector<float> flat(10, 1.0f);
  EXPECT_EQ(signal_to_ibi(flat.data(), 10, 1.0f, 0.0f, 0, 0, 0, 0.0, &count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST(PeakIntervals, PerBeatAndCurve) {
  RecordingBridge bridge;
  std::vector<float> x = triangles(60, {10, 30, 50});
  // The results overwrite the input signal. Three peaks have two distances but give three values,
  // and the first is 20, not the 10 samples before the first peak.
  ASSERT_EQ(peak_intervals(x.data(), 60, 1.0f, 0, 0, 0, 0.5, 1), 3);
  EXPECT_EQ(x[0], 20.0f);
  EXPECT_EQ(x[1], 20.0f);
  EXPECT_EQ(x[2], 20.0f);

  std::vector<float> y = triangles(80, {10, 30, 70});
  // In curve form the values 10, 20 and 40 sit at the peaks 10, 30 and 70, with straight lines
  // between them and constant ends.
  ASSERT_EQ(peak_intervals(y.data(), 80, 1.0f, 0, 0, 0, 0.5, 0), 3);
  EXPECT_EQ(y[0], 10.0f);
  EXPECT_EQ(y[10], 10.0f);
  EXPECT_NEAR(y[20], 15.0f, 1e-5);  // half-way from 10 to the next interval 20
  EXPECT_NEAR(y[30], 20.0f, 1e-5);
  EXPECT_NEAR(y[50], 30.0f, 1e-5);  // half-way from 20 to 40
  EXPECT_NEAR(y[70], 40.0f, 1e-5);
  EXPECT_EQ(y[79], 40.0f);

  std::vector<float> two = triangles(40, {10, 30});
  EXPECT_EQ(peak_intervals(two.data(), 40, 1.0f, 0, 0, 0, 0.5, 1), -1);
}

TEST(PeakOffsets, SubSamplePosition) {
  const std::vector<float> x = {0, 3, 4, 0, 0};  // left rise 1, right fall 4 at index 2
  const int p[1] = {2};
  double d[1];
  peak_offsets(x.data(), 5, p, 1, d);
  // The offset is rise / (rise + fall) - 0.5, here -0.3, towards the higher left neighbour. Equal
  // slopes would give 0.
  EXPECT_NEAR(d[0], 1.0 / 5 - 0.5, 1e-12);
}

}  // namespace
