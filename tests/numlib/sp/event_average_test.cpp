/*
 * Checks event-triggered averaging, column-wise scanning and delay histograms on signals whose
 * results can be worked out by hand. spikes places the trigger and probe peaks, and ramp makes
 * each sample equal to its index, so an averaged value shows which samples were read. Each test
 * creates a RecordingBridge before the calls, then compares return values, output arrays and, in
 * several cases, recorded messages.
 */
#include "numlib/sp/event_average.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "recording_bridge.h"

namespace {

// Narrow symmetric spikes of height 1 at the given samples (sub-sample offset 0).
std::vector<float> spikes(int n, const std::vector<int>& at) {
  std::vector<float> x(n, 0.0f);
  for (int p : at) {
    x[p] = 1.0f;
    // Peaks must be at least two samples apart: with neighbours 5 and 6, the flank of the second
    // would overwrite the first peak with 0.5.
    if (p > 0) x[p - 1] = 0.5f;
    if (p + 1 < n) x[p + 1] = 0.5f;
  }
  return x;
}

std::vector<float> ramp(int n) {
  std::vector<float> y(n);
  for (int i = 0; i < n; ++i) y[i] = static_cast<float>(i);
  return y;
}

TEST(Peth, AveragesEquallySpacedIntervals) {
  RecordingBridge bridge;
  const std::vector<float> trigger = spikes(300, {50, 150, 250});
  const std::vector<float> y = ramp(300);
  std::vector<float> out(300);
  // An interval includes both of its end samples, so a spacing of 100 gives 101 values; the first
  // is (50 + 150) / 2 = 100.
  ASSERT_EQ(peth(trigger.data(), 300, 1.0f, y.data(), 300, 1.0f, 0, 0, 0, 0.8, 0.0, out.data()), 101);
  // Intervals 50..150 and 150..250 of a ramp: the mean is 100 + k.
  for (int k = 0; k < 101; ++k) EXPECT_NEAR(out[k], 100 + k, 1e-4) << k;
  EXPECT_EQ(bridge.messages(), "3 peaks found.\nPETH: 2 intervals averaged.\n");
}

TEST(Peth, TailsAreDividedByTheFullCount) {
  RecordingBridge bridge;
  // The intervals are 10 and 20 samples long; the longer one sets the output length, 20 + 1 = 21.
  const std::vector<float> trigger = spikes(100, {10, 20, 40});
  const std::vector<float> y(100, 1.0f);
  std::vector<float> out(100);
  ASSERT_EQ(peth(trigger.data(), 100, 1.0f, y.data(), 100, 1.0f, 0, 0, 0, 0.8, 0.0, out.data()), 21);
  EXPECT_NEAR(out[5], 1.0f, 1e-6);   // both intervals reach it
  EXPECT_NEAR(out[15], 0.5f, 1e-6);  // only the longer one, still divided by 2
  // An offset that moves an interval beyond y drops it.
  ASSERT_EQ(peth(trigger.data(), 100, 1.0f, y.data(), 100, 1.0f, 0, 0, 0, 0.8, 70.0, out.data()), 11);
  // Shifted by 70, the intervals become 80..90 and 90..110. The second passes the end of the 100
  // samples, leaving 11 values and a divisor of 1.
  EXPECT_NEAR(out[5], 1.0f, 1e-6);
}

TEST(Peth, TooFewTriggers) {
  RecordingBridge bridge;
  const std::vector<float> trigger = spikes(100, {10, 50});
  std::vector<float> out(100);
  // Two peaks enclose a single interval, which is refused; the first test shows that two intervals
  // are enough.
  EXPECT_EQ(peth(trigger.data(), 100, 1.0f, trigger.data(), 100, 1.0f, 0, 0, 0, 0.8, 0.0, out.data()), -1);
  EXPECT_EQ(bridge.errors(), "Triggering failed (too few trigger points).\n");
}

TEST(PostEventScan, GroupsIntervalsIntoColumns) {
  RecordingBridge bridge;
  std::vector<int> at;
  for (int i = 0; i < 10; ++i) at.push_back(10 + 10 * i);  // 10 trigger peaks, 9 intervals
  const std::vector<float> trigger = spikes(120, at);
  const std::vector<float> y = ramp(120);
  std::vector<std::vector<float>> grid(5, std::vector<float>(3, -1.0f));
  // The scan writes through row pointers, so grid must keep its storage while rows is in use.
  std::vector<float*> rows;
  for (auto& r : grid) rows.push_back(r.data());
  ASSERT_EQ(post_event_scan(trigger.data(), 120, 1.0f, y.data(), 120, 1.0f, 0, 0, 0, 0.8, 0.0,
                            rows.data(), 3, 5),
            3);
  // g = 10/3 + 1 = 4: columns take intervals 0-3, 4-7 and 8, starting at
  // 10, 20, 30, 40 / 50, 60, 70, 80 / 90.
  for (int r = 0; r < 5; ++r) {
    // The mean of the starts 10, 20, 30 and 40 is 25, and row r adds r.
    EXPECT_NEAR(grid[r][0], 25 + r, 1e-4) << r;
    EXPECT_NEAR(grid[r][1], 65 + r, 1e-4) << r;
    // The last column holds interval 8 alone and is divided by its own count of 1, not by the
    // group size of 4.
    EXPECT_NEAR(grid[r][2], 90 + r, 1e-4) << r;
  }
  EXPECT_NE(bridge.messages().find("Post Event Scan: 9 intervals scanned.\n"), std::string::npos);
  // Four peaks give three intervals, no more than the three columns, and the call is refused.
  const std::vector<float> few = spikes(60, {10, 20, 30, 40});
  EXPECT_EQ(post_event_scan(few.data(), 60, 1.0f, y.data(), 60, 1.0f, 0, 0, 0, 0.8, 0.0, rows.data(), 3, 5), -1);
}

TEST(SynchroHistogram, RelativeDelaysHalfWay) {
  RecordingBridge bridge;
  const std::vector<float> trigger = spikes(200, {20, 60, 100, 140, 180});
  // Each probe lies 20 samples into a 40-sample trigger interval: 20 / 40 = 0.5, which times 10
  // bins is bin 5.
  const std::vector<float> probe = spikes(200, {40, 80, 120, 160});
  std::vector<float> hist(10);
  float width = 0;
  ASSERT_EQ(synchro_histogram(trigger.data(), 200, 1.0f, 0.0f, probe.data(), 200, 1.0f, 0.0f, 0, 0.8, 1,
                              hist.data(), 10, &width),
            4);
  EXPECT_FLOAT_EQ(width, 0.1f);
  for (int b = 0; b < 10; ++b) EXPECT_EQ(hist[b], b == 5 ? 4.0f : 0.0f) << b;
}

TEST(SynchroHistogram, AbsoluteDelaysKeepTheLargestAndDropCoincidences) {
  RecordingBridge bridge;
  // Delays 0 (coincident), 5, 10 and 20 samples; the largest (20) fills the top bin.
  const std::vector<float> trigger = spikes(200, {20, 60, 100, 140, 180});
  const std::vector<float> probe = spikes(200, {20, 65, 110, 160});
  std::vector<float> hist(4);
  float width = 0;
  // The result is 4 although the bins add up to 3, so the coincident probe counts in the return
  // value but not in the histogram.
  ASSERT_EQ(synchro_histogram(trigger.data(), 200, 1.0f, 0.0f, probe.data(), 200, 1.0f, 0.0f, 0, 0.8, 0,
                              hist.data(), 4, &width),
            4);
  // The width is the largest delay over the bin count, 20 / 4 = 5. The largest delay itself gives
  // 20 / 5 = 4, one past the last index, and is counted in bin 3.
  EXPECT_FLOAT_EQ(width, 5.0f);
  EXPECT_EQ(hist, (std::vector<float>{0, 1, 1, 1}));  // 0 -> bin 0 (not counted), 5 -> 1, 10 -> 2, 20 -> 3
}

TEST(SynchroHistogram, TooFewPeaks) {
  RecordingBridge bridge;
  const std::vector<float> trigger = spikes(100, {10, 30, 50, 70});
  const std::vector<float> probe = spikes(100, {20, 40});
  std::vector<float> hist(4);
  float width;
  EXPECT_EQ(synchro_histogram(trigger.data(), 100, 1.0f, 0.0f, probe.data(), 100, 1.0f, 0.0f, 0, 0.8, 1,
                              hist.data(), 4, &width),
            -1);
  EXPECT_EQ(bridge.errors(), "Too few peaks in signal!");
}

}  // namespace
