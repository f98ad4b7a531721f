#include "numlib/models/noise_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "neighbour_search_series.h"
#include "numlib/status.h"
#include "recording_bridge.h"

namespace {

double rms_distance(const std::vector<float>& a, const std::vector<float>& b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += double(a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(s / double(a.size()));
}

struct Noisy {
  std::vector<float> clean, noisy;
};

// The Henon map with Gaussian noise of 5 % of its standard deviation.
Noisy henon_with_noise(int n) {
  Noisy h{test_series::henon(n), {}};
  double mean = 0, var = 0;
  for (float v : h.clean) mean += v / n;
  for (float v : h.clean) var += (v - mean) * (v - mean) / n;
  std::mt19937 gen(11);
  std::normal_distribution<double> g(0.0, 0.05 * std::sqrt(var));
  for (float v : h.clean) h.noisy.push_back(float(v + g(gen)));
  return h;
}

TEST(NoiseReduction, SimpleMethodBringsTheHenonMapCloser) {
  RecordingBridge rec;
  Noisy h = henon_with_noise(5000);
  std::vector<float> x = h.noisy;
  ASSERT_EQ(lazy(x.data(), 5000, 3, 1, 0.05f), 5000);
  const double before = rms_distance(h.noisy, h.clean), after = rms_distance(x, h.clean);
  EXPECT_LT(after, before * 2.0 / 3.0) << before << " -> " << after;
  EXPECT_NE(rec.reports().find("finished simple noise reduction successfully!"), std::string::npos);
}

// With delay 2 the vectors are (x[p], x[p-2], x[p-4]); the sample replaced
// must be their middle coordinate x[p-2]. x[p-1] is no coordinate: the
// Henon map fixes only its square, so its neighbourhood mean would mix both
// signs and make the signal worse.
TEST(NoiseReduction, SimpleMethodReplacesTheMiddleCoordinateForLargerDelays) {
  RecordingBridge rec;
  Noisy h = henon_with_noise(5000);
  std::vector<float> x = h.noisy;
  ASSERT_EQ(lazy(x.data(), 5000, 3, 2, 0.05f), 5000);
  EXPECT_LT(rms_distance(x, h.clean), 0.75 * rms_distance(h.noisy, h.clean)) << rms_distance(x, h.clean);
}

TEST(NoiseReduction, LocalProjectiveMethodBringsTheHenonMapCloser) {
  for (int variant : {0, 1}) {
    RecordingBridge rec;
    Noisy h = henon_with_noise(5000);
    std::vector<float> out(5000);
    ASSERT_EQ(svd_noise_reduction(5000, h.noisy.data(), out.data(), 5, 1, 10, 3, 0.05f, variant), 5000);
    const double before = rms_distance(h.noisy, h.clean), after = rms_distance(out, h.clean);
    EXPECT_LT(after, before * 2.0 / 3.0) << "variant " << variant << ": " << before << " -> " << after;
  }
}

TEST(NoiseReduction, DegenerateSizesLeaveTheSignal) {
  RecordingBridge rec;
  std::vector<float> x = test_series::henon(300), y(300);
  const std::vector<float> original = x;
  EXPECT_EQ(lazy(x.data(), 300, 3, 1, 0.0f), 300);
  EXPECT_EQ(x, original);
  EXPECT_EQ(svd_noise_reduction(300, x.data(), y.data(), 3, 1, 5, 1, 0.0f, 0), 300);
  EXPECT_EQ(y, original);
  // q = 0 corrects nothing.
  EXPECT_EQ(svd_noise_reduction(300, x.data(), y.data(), 3, 1, 5, 0, 0.05f, 0), 300);
  EXPECT_EQ(y, original);
}

// kmin above the number of points: every sweep finds too few neighbours; the
// iteration still ends and the signal is returned unchanged.
TEST(NoiseReduction, SweepsEndWhenNoPointHasEnoughNeighbours) {
  RecordingBridge rec;
  std::vector<float> x = test_series::henon(200), y(200);
  EXPECT_EQ(svd_noise_reduction(200, x.data(), y.data(), 3, 1, 1000, 1, 0.05f, 1), 200);
  EXPECT_EQ(y, x);
}

TEST(NoiseReduction, RefusedParametersAndAbort) {
  std::vector<float> x = test_series::henon(2000), y(2000);
  {
    RecordingBridge rec;
    EXPECT_EQ(svd_noise_reduction(2000, x.data(), y.data(), 3, 1, 5, 4, 0.05f, 0), 0);  // q > m
    EXPECT_NE(rec.errors().find("Error in dynamical noise reduction"), std::string::npos);
  }
  {
    RecordingBridge rec;
    rec.AbortAfterUpdates(2);
    EXPECT_EQ(svd_noise_reduction(2000, x.data(), y.data(), 3, 1, 5, 1, 0.05f, 1), -10);
    EXPECT_EQ(rec.reports().substr(rec.reports().size() - 11), "User abort!");
    EXPECT_EQ(rec.errors(), "");
    EXPECT_EQ(rec.begun(), std::vector<int>{6009});
    EXPECT_EQ(rec.ended(), 1);
  }
  {
    RecordingBridge rec;
    rec.AbortAfterUpdates(2);
    EXPECT_EQ(lazy(x.data(), 2000, 3, 1, 0.05f), -10);
    EXPECT_EQ(rec.begun(), std::vector<int>{6008});
    EXPECT_EQ(rec.errors(), "");
  }
}

}  // namespace
