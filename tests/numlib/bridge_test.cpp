/*
 * Sends texts and progress calls through the bridge functions and reads them back from a
 * RecordingBridge, which acts as the sink while it is in scope. The tests cover the text kinds,
 * the abort answer of a gauge, the return to the former sink and writes from several threads.
 */
#include "numlib/bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "recording_bridge.h"

TEST(Bridge, TextsReachTheirKindUnchanged) {
  RecordingBridge rec;
  msg_error("abc");
  msg_error_raw("raw");
  msg_output("one ");
  msg_output("line\n");
  msg_report(nullptr);
  msg_outputf("%g|%d\n", 0.5, 7);
  EXPECT_EQ(rec.errors(), "abc");
  EXPECT_EQ(rec.raw_errors(), "raw");
  EXPECT_EQ(rec.messages(), "one line\n0.5|7\n");
  // The null text still counts as one report and is recorded as an empty string.
  ASSERT_EQ(rec.texts(MessageKind::Report).size(), 1u);
  EXPECT_EQ(rec.reports(), "");
}

TEST(Bridge, GaugeScriptAndRestoreOfPreviousSink) {
  {
    RecordingBridge rec;
    rec.AbortAfterUpdates(2);
    int16_t bar = gauge_begin(3004);
    EXPECT_EQ(gauge_update(bar, 0.1), 0);
    EXPECT_EQ(gauge_update(bar, 0.2), -1);
    gauge_end(bar);
    EXPECT_EQ(rec.begun(), std::vector<int>{3004});
    EXPECT_EQ(rec.ended(), 1);
  }
  // The default sink has no progress window: nothing ever aborts.
  EXPECT_EQ(gauge_begin(1), 0);
  EXPECT_EQ(gauge_update(0, 0.5), 0);
}

TEST(Bridge, WorkerThreadsWriteWithoutLoss) {
  RecordingBridge rec;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) msg_report("x");
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(rec.reports().size(), 1000u);
}
