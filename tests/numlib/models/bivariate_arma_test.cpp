/*
 * Tests coherence and dependence of two signals from an adaptive bivariate model. Two extremes
 * anchor the checks: a signal paired with itself must be fully coherent, and independent signals
 * must score well below a pair in which one drives the other. Each noise call reseeds the
 * generator, so different seeds are what makes the channels independent.
 */
#include "numlib/models/bivariate_arma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numlib/sp/noise.h"
#include "recording_bridge.h"

namespace {

struct Grid {
  Grid(int rows, int cols) : data(static_cast<size_t>(rows) * cols, -1.0f), ptrs(rows) {
    for (int i = 0; i < rows; ++i) ptrs[i] = data.data() + static_cast<size_t>(i) * cols;
  }
  std::vector<float> data;
  std::vector<float*> ptrs;
};

std::vector<float> noise(int n, unsigned seed) {
  seed_random(seed);
  std::vector<float> v(n);
  for (float& s : v) s = static_cast<float>(gauss_random(0, 1));
  return v;
}

TEST(BivariateArma, IdenticalSignalsAreFullyCoherent) {
  const int n = 3000, step = 500, M = 16, nt = (n - 1) / step + 1;
  std::vector<float> x = noise(n, 1);
  // Filters in place; going forward in time means x[t - 1] is already filtered, which makes this
  // an AR(1) process.
  for (int t = 1; t < n; ++t) x[t] += 0.6f * x[t - 1];
  Grid g(M, nt);
  std::vector<float> band(nt);
  ASSERT_EQ(mom_arma_coherence(x.data(), x.data(), n, 2, 1, 0.0, 0.5, 0.01, 0.01, 0.005, step, M,
                               g.ptrs.data(), band.data()),
            0);
  for (float v : g.data) EXPECT_NEAR(v, 1.0f, 1e-4);
  for (float v : band) EXPECT_NEAR(v, 1.0f, 1e-4);
}

TEST(BivariateArma, CoupledSignalsShowDependenceAndCoherence) {
  // A step of n - 1 gives exactly two outputs, the first sample and the last: 39999 / 39999 + 1 =
  // 2. The second shows the fully adapted model.
  const int n = 40000, step = 40000 - 1;
  // Both channels autoregressive; the coupled one is also driven by x.
  std::vector<float> x = noise(n, 2), indep = noise(n, 3), drive = noise(n, 6), coupled(n, 0.0f);
  for (int t = 1; t < n; ++t) {
    x[t] += 0.8f * x[t - 1];
    indep[t] += 0.8f * indep[t - 1];
    // x[t - 1] got its final value in the previous pass, so the coupling carries the filtered
    // signal with a delay of one sample.
    coupled[t] = 0.5f * coupled[t - 1] + 0.9f * x[t - 1] + 0.3f * drive[t];
  }
  std::vector<float> dep_coupled(2), dep_indep(2);
  ASSERT_EQ(mom_arma_dependence(x.data(), coupled.data(), n, 2, 0, 0.01, 0.01, 0.002, step,
                                dep_coupled.data()),
            0);
  ASSERT_EQ(mom_arma_dependence(x.data(), indep.data(), n, 2, 0, 0.01, 0.01, 0.002, step,
                                dep_indep.data()),
            0);
  EXPECT_EQ(dep_coupled[0], 0.0f);  // the zero model at t = 0
  EXPECT_GT(dep_coupled[1], 0.5f) << dep_coupled[1] << " " << dep_indep[1];
  EXPECT_LT(dep_indep[1], 0.2f);
  const int M = 8;
  Grid cc(M, 2), ci(M, 2);
  std::vector<float> band_c(2), band_i(2);
  ASSERT_EQ(mom_arma_coherence(x.data(), coupled.data(), n, 2, 0, 0.0, 0.5, 0.01, 0.01, 0.002, step,
                               M, cc.ptrs.data(), band_c.data()),
            0);
  ASSERT_EQ(mom_arma_coherence(x.data(), indep.data(), n, 2, 0, 0.0, 0.5, 0.01, 0.01, 0.002, step,
                               M, ci.ptrs.data(), band_i.data()),
            0);
  EXPECT_NEAR(band_c[0], 1.0f, 1e-5);  // R is rank one after the first sample
  // Only the last value can separate the pairs, since coherence starts at 1 whatever the signals
  // are.
  EXPECT_GT(band_c[1], 0.6f) << band_c[1] << " " << band_i[1];
  EXPECT_LT(band_i[1], 0.3f);
}

TEST(BivariateArma, StepBeyondTheSignalAndBadStep) {
  std::vector<float> x = noise(100, 4), y = noise(100, 5), band(2, -1.0f);
  // With a step beyond the signal, 99 / 1000 + 1 = 1 value is written, and band[1] keeps its -1.
  ASSERT_EQ(mom_arma_dependence(x.data(), y.data(), 100, 40, 0, 0.1, 0.1, 0.01, 1000, band.data()), 0);
  EXPECT_EQ(band[0], 0.0f);
  EXPECT_EQ(band[1], -1.0f);
  RecordingBridge rec;
  EXPECT_EQ(mom_arma_dependence(x.data(), y.data(), 100, 2, 0, 0.1, 0.1, 0.01, 0, band.data()), -3);
}

}  // namespace
