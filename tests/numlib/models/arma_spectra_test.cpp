/*
 * Checks model spectra against values that can be worked out independently: the peak of a
 * simulated AR(2) process, a direct sum for a fixed model, and the flat density before adaptation.
 * The signal helper reseeds the generator, so each run sees the same samples, and output buffers
 * start at -1 to expose cells left unwritten.
 */
#include "numlib/models/arma_spectra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numlib/sp/noise.h"
#include "recording_bridge.h"

namespace {

// Drops 100 start-up samples so the zero start is forgotten: the poles have modulus sqrt(0.5), and
// 0.5^50 is about 1e-15.
std::vector<float> ar2(int n) {
  seed_random(4);
  std::vector<double> y(n + 100, 0.0);
  for (int t = 2; t < n + 100; ++t) y[t] = 0.75 * y[t - 1] - 0.5 * y[t - 2] + gauss_random(0, 1);
  return std::vector<float>(y.begin() + 100, y.end());
}

// Rows are frequencies, columns are times. ptrs points into data, so data must keep its size and a
// copied Grid would still point into the original.
struct Grid {
  Grid(int rows, int cols) : data(static_cast<size_t>(rows) * cols, -1.0f), ptrs(rows) {
    for (int i = 0; i < rows; ++i) ptrs[i] = data.data() + static_cast<size_t>(i) * cols;
  }
  std::vector<float> data;
  std::vector<float*> ptrs;
};

// The adapted AR(2) model finds the spectral peak of the process, whose
// poles lie at the angle acos(0.75 / (2 sqrt 0.5)).
TEST(ArmaSpectra, AdaptedModelsFindTheSpectralPeak) {
  const int n = 20000, step = 1000, M = 101, nt = (n - 1) / step + 1;
  std::vector<float> x = ar2(n);
  const double peak = std::acos(0.75 / (2 * std::sqrt(0.5))) / (2 * M_PI);
  for (int q : {0, 1}) {
    Grid g(M, nt);
    ASSERT_EQ(armaspec(x.data(), n, 2, q, 0.0, 0.5, q ? 0.01 : 0.002, 0.0, 0.002, step, M, g.ptrs.data()), 0);
    // The first column is the flat density of the zero model.
    for (int k = 0; k < M; ++k) EXPECT_NEAR(g.ptrs[k][0], 1.0 / M, 1e-6);
    int best = 0;
    double total = 0;
    for (int k = 0; k < M; ++k) {
      total += g.ptrs[k][nt - 1];
      if (g.ptrs[k][nt - 1] > g.ptrs[best][nt - 1]) best = k;
    }
    EXPECT_NEAR(total, 1.0, 1e-5);
    // The 101 bins lie 0.005 apart on 0 to 0.5, so the tolerance is six bins around a peak near
    // 0.161.
    EXPECT_NEAR(0.5 * best / (M - 1), peak, 0.03) << q;
  }
}

TEST(ArmaSpectra, SpectralDensityOfAFixedModel) {
  const double a[] = {-0.5, 0.2, 0.1};
  // M = 0: 51 points between f0 and f1, nothing written.
  const float mean = spectral_density(a, nullptr, 3, 0, 0.1, 0.3, 0, nullptr, 0);
  double sum = 0;
  for (int k = 0; k < 51; ++k) {
    const double w = 2 * M_PI * (0.1 + 0.2 * k / 50);
    double ar = 1, ai = 0;
    // Coefficients enter with a plus sign here, so -0.5 at lag 1 means x_t depends on +0.5
    // x_{t-1}.
    for (int j = 1; j <= 3; ++j) ar += a[j - 1] * std::cos(j * w), ai += a[j - 1] * std::sin(j * w);
    sum += 1 / (2 * M_PI * (ar * ar + ai * ai));
  }
  EXPECT_NEAR(mean, sum / 51, 1e-5);
  const double flat[] = {-1.0};
  RecordingBridge rec;  // 1 - z vanishes at frequency 0
  EXPECT_EQ(spectral_density(flat, nullptr, 1, 0, 0.0, 0.5, 8, nullptr, 0), -2.0f);
  EXPECT_EQ(rec.errors(), "Warning: division(s) by zero in routine spectral_density()!");
}

TEST(ArmaSpectra, BandPowerSeries) {
  const int n = 5000, step = 1;
  std::vector<float> x = ar2(n), band(n, -1.0f);
  ASSERT_EQ(mom_arma_bandpower(x.data(), n, 2, 1, 0.1, 0.2, 0.01, 0.01, 0.002, step, band.data()), 0);
  for (float v : band) EXPECT_GT(v, 0.0f);
  EXPECT_NEAR(band[0], 1 / (2 * M_PI), 1e-6);
  RecordingBridge rec;
  EXPECT_EQ(mom_arma_bandpower(x.data(), n, 2, 1, 0.1, 0.2, 0.01, 0.01, 0.002, 0, band.data()), -3);
}

}  // namespace
