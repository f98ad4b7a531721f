/*
 * Runs the constant and noise generators by id, with parameter texts and no input signals, and
 * checks the size, axis, title and samples that come back. The noise functions draw from a shared
 * random state: seed_random fixes it and each run moves it on, so a statistical check gives the
 * same verdict on repeated runs only after a seed. A RecordingBridge is created before the run
 * whose error texts a test wants to read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "generic_direct_fixture.h"
#include "numlib/sp/noise.h"
#include "recording_bridge.h"

namespace {

// The start value 0.0 makes accumulate sum in double; a float start would lose digits over 100000
// samples. An empty vector gives 0/0, which is NaN.
double Mean(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); }
// Divides by n - 1 because the mean is estimated from the same samples, so at least two samples
// are needed.
double Variance(const std::vector<float>& v) {
  const double m = Mean(v);
  double s = 0;
  for (float x : v) s += (x - m) * (x - m);
  return s / static_cast<double>(v.size() - 1);
}

TEST(GenericGenerators, ConstantSignalHasItsSizeStepValueAndExactTitle) {
  RecordingBridge bridge;
  GenericRun r = RunGeneric(1300, {}, {"5", "0.5", "2.5"});
  ASSERT_EQ(r.result, 1) << bridge.errors();
  ASSERT_EQ(r.valid, 1);
  EXPECT_EQ(r.Channel(), std::vector<float>(5, 2.5f));
  EXPECT_FLOAT_EQ(r.out->Scale, 0.5f);
  EXPECT_FLOAT_EQ(r.out->Shift, 0.0f);
  EXPECT_STREQ(r.out->Title, "Constant( 2.5)");  // "%4.4g": at least four characters
  EXPECT_EQ(r.out->UnitX, "");
  EXPECT_EQ(r.out->UnitY, "");
}

TEST(GenericGenerators, NoiseTitlesAndDistributions) {
  RecordingBridge bridge;
  // Without a fixed seed the bounds below would be tested on new draws each run and could fail by
  // chance.
  seed_random(11);
  struct Case {
    long id;
    std::vector<std::string> params;
    const char* title;
    // For the uniform case on [-1, 3) the mean is (-1 + 3) / 2 = 1 and the variance 4^2 / 12; for
    // Poisson both equal the rate 4.
    double mean, variance;  // of the distribution
  };
  const Case cases[] = {
      {1301, {"100000", "1", "2"}, "GaussNoise(1,2)", 1, 4},
      {1302, {"100000", "-1", "3"}, "UniformNoise(-1,3)", 1, 16.0 / 12},
      {1303, {"100000", "4"}, "PoissonNoise(4)", 4, 4},
      {1305, {"100000", "5"}, "GreyNoise(5)", 0, 2.5},  // stationary variance tau / 2
  };
  for (const Case& c : cases) {
    GenericRun r = RunGeneric(c.id, {}, c.params);
    ASSERT_EQ(r.result, 1) << c.title << bridge.errors();
    ASSERT_EQ(r.valid, 1) << c.title;
    EXPECT_STREQ(r.out->Title, c.title);
    EXPECT_FLOAT_EQ(r.out->Scale, 1.0f);
    const std::vector<float> v = r.Channel();
    ASSERT_EQ(v.size(), 100000u);
    // Grey noise is correlated over about tau samples: a wider bound for its mean.
    const double se = std::sqrt(c.variance / 100000.0) * (c.id == 1305 ? 4 : 1);
    // Five standard errors: for the Gauss case sqrt(4 / 100000) = 0.0063, so the mean may be off
    // by about 0.032.
    EXPECT_NEAR(Mean(v), c.mean, 5 * se) << c.title;
    EXPECT_NEAR(Variance(v), c.variance, 0.05 * c.variance) << c.title;
  }
}

TEST(GenericGenerators, UniformAndPoissonValuesLieInTheirSupport) {
  GenericRun u = RunGeneric(1302, {}, {"1000", "2", "3"});
  for (float x : u.Channel()) ASSERT_TRUE(x >= 2 && x < 3) << x;
  GenericRun p = RunGeneric(1303, {}, {"1000", "2.5"});
  for (float x : p.Channel()) ASSERT_TRUE(x >= 0 && x == std::floor(x)) << x;
}

TEST(GenericGenerators, GaussNoiseWithoutDeviationIsTheMean) {
  GenericRun r = RunGeneric(1301, {}, {"4", "3", "0"});
  ASSERT_EQ(r.valid, 1);
  EXPECT_EQ(r.Channel(), std::vector<float>(4, 3.0f));
  EXPECT_STREQ(r.out->Title, "GaussNoise(3,0)");
}

// The two uniform runs share one advancing random state and so differ; resetting the state before
// each Gauss run makes 100 samples match exactly.
TEST(GenericGenerators, RunsDifferButASeedRepeatsThem) {
  GenericRun a = RunGeneric(1302, {}, {"100", "0", "1"});
  GenericRun b = RunGeneric(1302, {}, {"100", "0", "1"});
  EXPECT_NE(a.Channel(), b.Channel());
  seed_random(5);
  GenericRun c = RunGeneric(1301, {}, {"100", "0", "1"});
  seed_random(5);
  GenericRun d = RunGeneric(1301, {}, {"100", "0", "1"});
  EXPECT_EQ(c.Channel(), d.Channel());
}

// 1000 is not a power of two, so an output rounded to such a length would fail the size check.
TEST(GenericGenerators, FractalNoiseKeepsTheRequestedSize) {
  seed_random(3);
  GenericRun r = RunGeneric(1304, {}, {"1000", "0.5"});
  ASSERT_EQ(r.valid, 1);
  EXPECT_EQ(r.Channel().size(), 1000u);
  EXPECT_STREQ(r.out->Title, "FractalNoise(0.5)");
}

TEST(GenericGenerators, RefusalsMakeNoOutput) {
  struct Case {
    long id;
    std::vector<std::string> params;
    const char* error;
  };
  const Case cases[] = {
      {1305, {"100", "0"}, "Noise correlation time is 0!"},
      {1300, {"1048577", "1", "0"}, "Signal size must be between 1 and 1048576 samples!"},
      {1301, {"0", "0", "1"}, "Signal size must be between 1 and 1048576 samples!"},
      {1301, {"10", "0", "-1"}, "GaussNoise: Standard deviation must not be negative (-1)!"},
      {1301, {"10", "0", "nan"}, "GaussNoise: Standard deviation must be a finite number!"},
      {1301, {"10", "inf", "1"}, "GaussNoise: Mean value must be a finite number!"},
      {1302, {"10", "2", "1"}, "UniformNoise: Lower bound (2) must not be greater than Upper bound (1)!"},
      {1302, {"10", "0", "inf"}, "UniformNoise: Upper bound must be a finite number!"},
  };
  for (const Case& c : cases) {
    RecordingBridge bridge;
    GenericRun r = RunGeneric(c.id, {}, c.params);
    EXPECT_EQ(r.result, kRunFailed) << c.error;
    // Searches for the text as a part of the errors, so other text may stand around it.
    EXPECT_NE(bridge.errors().find(c.error), std::string::npos) << bridge.errors();
  }
}

TEST(GenericGenerators, TheLargestSizeIsAccepted) {
  GenericRun r = RunGeneric(1300, {}, {"1048576", "1", "1"});
  ASSERT_EQ(r.valid, 1);
  EXPECT_EQ(r.out->GetSize(), 1048576);
}

}  // namespace
