/*
 * Checks recurrence on short or periodic series whose neighbours are known in advance. run makes
 * the call and returns the plot as two flat arrays, in which row r stands for sample r * step and
 * occupies the k slots from r * k on. The tests read the partner indices from y and take warnings
 * and progress calls from the recorder.
 */
#include "numlib/models/recurrence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "numlib/status.h"
#include "recording_bridge.h"

namespace {

struct Plot {
  std::vector<float> x, y;
};

// Slots are preset to -1, which is neither an index nor the 0 used for rows without a vector, so
// unwritten ones are noticed. The step must not be 0, since it divides the length.
Plot run(const std::vector<float>& s, int k, int step, double eps, int m, int expect = 0) {
  const int rows = int(s.size()) / step;
  Plot p{std::vector<float>(rows * k, -1.0f), std::vector<float>(rows * k, -1.0f)};
  EXPECT_EQ(recurrence(s.data(), int(s.size()), 2.0f, k, step, eps, m, p.x.data(), p.y.data()), expect);
  return p;
}

std::vector<float> sine(int n, int period) {
  std::vector<float> s(n);
  for (int t = 0; t < n; ++t) s[t] = float(std::sin(2 * M_PI * t / period));
  return s;
}

// A periodic signal recurs exactly at the multiples of its period: every row
// holds those and nothing else, nearest first, ending with the row's own point.
TEST(Recurrence, PeriodicSignalGivesLinesAtMultiplesOfThePeriod) {
  // A sine takes the same value twice per period, for example at t = 2 and t = 8; three
  // coordinates tell rising from falling.
  const int period = 20, n = 200, m = 3, k = 12;
  for (int step : {1, 3}) {
    RecordingBridge rec;
    const Plot p = run(sine(n, period), k, step, 0.01, m);
    // Rows from limit on have no complete vector and hold zeros. With step 1, limit is 198, so
    // rows 198 and 199 are empty.
    const int rows = n / step, limit = rows * step + 1 - m;
    int short_rows = 0;
    for (int r = 0; r < rows; ++r) {
      const int t = r * step;
      std::set<int> got;
      for (int e = 0; e < k; ++e) {
        if (t >= limit) {
          EXPECT_EQ(p.x[r * k + e], 0.0f);
          EXPECT_EQ(p.y[r * k + e], 0.0f);
          continue;
        }
        EXPECT_EQ(p.x[r * k + e], float(t));
        const int j = int(p.y[r * k + e]);
        EXPECT_EQ((j - t) % period, 0) << "stray point (" << t << ", " << j << ")";
        got.insert(j);
      }
      if (t >= limit) continue;
      EXPECT_EQ(p.y[r * k + k - 1], float(t));
      std::set<int> want{t};
      for (int j = t % period; j < n - m + 1; j += period) want.insert(j);
      // At most 10 multiples fit into the 198 vectors, fewer than k = 12, so each row here is
      // short and its surplus slots repeat wanted points.
      short_rows += int(want.size()) < k;
      EXPECT_EQ(got, want) << "row " << r;
    }
    EXPECT_EQ(rec.raw_errors(), "recurrence(): Too few neighbours found for " + std::to_string(short_rows) + " data points");
  }
}

TEST(Recurrence, KeepsTheNearestAndKOneIsTheDiagonal) {
  const std::vector<float> s = {0.0f, 0.5f, 0.1f, 0.52f, 0.3f, 0.49f, 1.0f, 0.55f};
  const Plot p = run(s, 3, 1, 0.1, 1);  // radius 0.2
  // Row 1 (0.5): within 0.2 are 3 (0.52), 5 (0.49), 7 (0.55), 4 (0.3); the two nearest are 5 and 3.
  EXPECT_EQ(std::set<float>(p.y.begin() + 3, p.y.begin() + 5), (std::set<float>{5.0f, 3.0f}));
  EXPECT_EQ(p.y[5], 1.0f);
  const Plot diag = run(s, 1, 1, 0.1, 1);
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(diag.x[t], float(t));
    EXPECT_EQ(diag.y[t], float(t));
  }
}

TEST(Recurrence, PointZeroIsANeighbour) {
  const Plot p = run({0.2f, 0.9f, 0.2f, 0.9f}, 2, 2, 0.01, 1);
  EXPECT_EQ(p.y[2], 0.0f);  // row 1 (t = 2): its neighbour is point 0
  EXPECT_EQ(p.y[3], 2.0f);
}

TEST(Recurrence, AbortAndInvalidParameters) {
  RecordingBridge rec;
  rec.AbortAfterUpdates(2);
  run(sine(2000, 17), 4, 1, 0.05, 2, status::kAborted);
  EXPECT_EQ(rec.begun(), std::vector<int>{6000});
  EXPECT_EQ(rec.ended(), 1);
  float out[4];
  // Called directly because run would divide by the step of 0 that is to be refused.
  EXPECT_EQ(recurrence(out, 4, 1.0f, 1, 0, 0.1, 1, out, out), -1);
}

}  // namespace
