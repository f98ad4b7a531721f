/*
 * Compares chirp_z with sums evaluated directly at points on a circle or spiral in the z-plane.
 * The size of the output array sets the number of points, and the results carry a factor L / N
 * from the internal convolution length, which the references reproduce. Further tests cover
 * refused input, progress reports and aborting.
 */
#include "numlib/sp/chirp_z.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "recording_bridge.h"

namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;

void fill_random(Carray<float_complex>& a, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < a.size; ++i) a.data[i] = float_complex(u(gen), u(gen));
}

// Gives the smallest power of two that is at least 2 max(N, M). For N = 40 and M = 70 that is 256,
// the first one not below 140, so the results are scaled by 256 / 40 = 6.4.
int convolution_length(int N, int M) {
  int L = 2;
  while (L < 2 * std::max(N, M)) L *= 2;
  return L;
}

// (L/N) sum_n in[n] z_k^-n at z_k = r0 R^-k e^(i (theta0 + k phi)), summed directly.
cd expected(const Carray<float_complex>& in, int k, int M, double R, double r0, double phi, double theta0) {
  const int N = in.size;
  const cd z = std::polar(r0 * std::pow(R, -k), theta0 + k * phi);
  // zn steps through z^0, z^1, z^2 and so on, so each term is divided before the power is raised.
  cd sum = 0, zn = 1;
  for (int n = 0; n < N; ++n) {
    sum += cd(in.data[n].re, in.data[n].im) / zn;
    zn *= z;
  }
  return sum * static_cast<double>(convolution_length(N, M)) / static_cast<double>(N);
}

TEST(ChirpZ, UnitCircleOverTheFullBandIsTheScaledDft) {
  // The lengths cover a power of two, a prime and an even number that is neither. With phi = 2 pi
  // / N the N points go round the circle once.
  for (int N : {8, 37, 100}) {
    Carray<float_complex> in(N), out(N);
    fill_random(in, N);
    for (double theta0 : {0.0, kPi}) {
      ASSERT_EQ(chirp_z(in, out, 1.0, 1.0, 2 * kPi / N, theta0), 0);
      // The error is taken over the whole spectrum relative to its energy, since a single bin may
      // be close to 0.
      double err = 0, norm = 0;
      for (int k = 0; k < N; ++k) {
        // theta0 = pi: the DFT of (-1)^n in[n].
        cd dft = 0;
        for (int n = 0; n < N; ++n)
          dft += cd(in.data[n].re, in.data[n].im) * std::polar(1.0, -2 * kPi * n * k / N) *
                 (theta0 == 0 ? 1.0 : (n % 2 ? -1.0 : 1.0));
        dft *= static_cast<double>(convolution_length(N, N)) / N;
        err += std::norm(cd(out.data[k].re, out.data[k].im) - dft);
        norm += std::norm(dft);
      }
      EXPECT_LT(std::sqrt(err / norm), 2e-5) << "N=" << N << " theta0=" << theta0;
    }
  }
}

TEST(ChirpZ, SpiralWithMoreOutputsThanInputs) {
  const int N = 40, M = 70;
  // R above 1 winds the spiral inwards: the radius falls from 0.98 at k = 0 to about 0.854 at k =
  // 69.
  const double R = 1.002, r0 = 0.98, phi = 0.03, theta0 = 0.4;
  Carray<float_complex> in(N), out(M);
  fill_random(in, 9);
  ASSERT_EQ(chirp_z(in, out, R, r0, phi, theta0), 0);
  for (int k = 0; k < M; ++k) {
    const cd want = expected(in, k, M, R, r0, phi, theta0);
    EXPECT_NEAR(out.data[k].re, want.real(), 1e-4 * (1 + std::abs(want))) << k;
    EXPECT_NEAR(out.data[k].im, want.imag(), 1e-4 * (1 + std::abs(want))) << k;
  }
}

TEST(ChirpZ, UnderflowingChirpAndInvalidInput) {
  RecordingBridge bridge;
  Carray<float_complex> in(3000), out(10), empty(0);
  fill_random(in, 1);
  // R^(-i^2/2) underflows to 0 long before i = 3000.
  EXPECT_EQ(chirp_z(in, out, 2.0, 1.0, 0.1, 0.0), -2);
  EXPECT_EQ(bridge.errors(), "Division by zero!");
  EXPECT_EQ(chirp_z(empty, out, 1.0, 1.0, 0.1, 0.0), -3);
  // A NaN angle is refused with the same status as an empty input.
  EXPECT_EQ(chirp_z(in, out, 1.0, 1.0, std::nan(""), 0.0), -3);
}

TEST(ChirpZ, LongTransformsShowProgressAndCanBeAborted) {
  Carray<float_complex> in(9000), out(9000);
  fill_random(in, 2);
  {
    // The inner block ends this recorder before the aborted run creates its own, so the two counts
    // of closed bars stay separate.
    RecordingBridge bridge;
    ASSERT_EQ(chirp_z(in, out, 1.0, 1.0, 2 * kPi / 9000, 0.0), 0);
    EXPECT_EQ(bridge.begun(), std::vector<int>{4302});
    EXPECT_EQ(bridge.fractions(), (std::vector<double>{0.3, 0.6, 0.95}));
    EXPECT_EQ(bridge.ended(), 1);
  }
  RecordingBridge bridge;
  bridge.AbortAfterUpdates(1);
  EXPECT_EQ(chirp_z(in, out, 1.0, 1.0, 2 * kPi / 9000, 0.0), -10);
  EXPECT_EQ(bridge.ended(), 1);
  // Short transforms open no bar.
  RecordingBridge quiet;
  // The input keeps its initial zeros, since only the absence of a bar matters here.
  Carray<float_complex> small(100), small_out(100);
  ASSERT_EQ(chirp_z(small, small_out, 1.0, 1.0, 0.1, 0.0), 0);
  EXPECT_TRUE(quiet.begun().empty());
}

}  // namespace
