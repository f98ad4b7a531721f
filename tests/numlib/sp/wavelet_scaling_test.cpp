/*
 * Checks the sampled scaling functions and wavelets that the cascade draws from the current
 * wavelet's filters. One octave must return the filter itself; more octaves are compared with
 * known shapes, the hat and the box, or with sums that any octave count must keep. wavelet_support
 * gives the buffer length that holds a whole function.
 */
#include "numlib/sp/wavelet_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "recording_bridge.h"
#include "wavelet_testing.h"

namespace {

TEST(WaveletScaling, OneOctaveIsTheFilterItself) {
  use_wavelet(0, 2, 0, kBoundaryPeriodic);
  const wavelet_record& w = *get_wavelet();
  // Filled with 7 so that the zeros after the four taps prove the function clears the rest of the
  // buffer.
  std::vector<float> out(10, 7.0f);
  ASSERT_EQ(scaling_function(1, out.data(), 10, 1), 10);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[i], i < 4 ? w.lo_ana[i] : 0.0) << i;
  ASSERT_EQ(mother_wavelet(3, out.data(), 10, 1), 10);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[i], i < 4 ? w.hi_ana[i] : 0.0) << i;
  // An unknown kind is no failure: the length is returned and the buffer is zeroed.
  ASSERT_EQ(mother_wavelet(7, out.data(), 10, 1), 10);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}

// The synthesis scaling function of spline 2-2 is the hat function: the
// cascade reproduces its samples, linear on both flanks, with the
// unnormalised sum sqrt(2)^octaves.
TEST(WaveletScaling, SplineTwoTwoCascadeIsTheHat) {
  use_wavelet(1, 2, 2, kBoundaryPeriodic);
  const short J = 5;
  // Three synthesis taps times 2^5 give 96 samples, of which 63 are nonzero.
  const int n = wavelet_support(0, J);
  std::vector<float> out(n);
  ASSERT_EQ(scaling_function(0, out.data(), n, J), n);
  double sum = 0;
  int peak = 0;
  int nonzero = 0;
  for (int i = 0; i < n; ++i) {
    sum += out[i];
    nonzero += out[i] != 0;
    if (out[i] > out[peak]) peak = i;
  }
  EXPECT_NEAR(sum, std::pow(std::sqrt(2.0), J), 1e-4);
  for (int i = 1; i + 1 < n; ++i) {
    // On a straight flank the second difference is 0. The peak and the feet of the hat are bends,
    // so they are left out.
    if (i != peak && out[i - 1] != 0 && out[i + 1] != 0) {
      EXPECT_NEAR(out[i + 1] - 2 * out[i] + out[i - 1], 0.0, 1e-5) << i;
    }
  }
  EXPECT_EQ(nonzero, 2 * (1 << J) - 1);
  // Each flank falls by 1/32 of the peak per sample, so three steps away 0.90625 of it remains.
  EXPECT_NEAR(out[peak - 3] / out[peak], 1 - 3.0 / (1 << J), 1e-5);
}

TEST(WaveletScaling, HaarIsABoxAndMotherWaveletsSumToZero) {
  use_wavelet(0, 1, 0, kBoundaryPeriodic);
  const short J = 4;
  std::vector<float> out(32);
  ASSERT_EQ(scaling_function(0, out.data(), 32, J), 32);
  // Each octave multiplies by the Haar tap sqrt(0.5), so four octaves give 0.25 over 2^4 = 16
  // samples.
  for (int i = 0; i < 32; ++i) EXPECT_NEAR(out[i], i < 16 ? std::pow(0.5, J / 2.0) : 0, 1e-7);
  use_wavelet(0, 3, 0, kBoundaryPeriodic);
  const int n = wavelet_support(1, J);
  std::vector<float> psi(n);
  ASSERT_EQ(mother_wavelet(2, psi.data(), n, J), n);
  double s = 0, e = 0;
  for (float v : psi) s += v, e += double{v} * v;
  EXPECT_NEAR(s, 0.0, 1e-5);
  // An all-zero result would also sum to 0, so the energy check rules it out.
  EXPECT_GT(e, 0.5);
}

TEST(WaveletScaling, Failures) {
  use_wavelet(0, 2, 0, kBoundaryPeriodic);
  {
    RecordingBridge rec;
    float x[1];
    // Length 0 is refused before anything is drawn; x has one element only because an array can't
    // be empty.
    EXPECT_EQ(scaling_function(0, x, 0, 3), 0);
    EXPECT_EQ(rec.errors(), "Error in function cascade_algorithm\n");
  }
  destroy_wavelet();
  RecordingBridge rec;
  float x[8];
  EXPECT_EQ(mother_wavelet(2, x, 8, 3), 0);
  EXPECT_EQ(rec.errors(), "Wavelet is not set\n");
}

}  // namespace
