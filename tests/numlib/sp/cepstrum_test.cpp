/*
 * Tests cepstra, deconvolution, matrix inversion and a 1-based amplitude and phase transform on
 * signals whose results follow from a formula or a known kernel. cceps removes a delay and reports
 * it, and icceps needs that same delay together with the cepstrum to rebuild the signal. Cepstra
 * have quefrency 0 at index n / 2 and carry a factor n, which the comparisons divide out.
 * RecordingBridge supplies the reported texts, the progress bar counts and the abort request.
 */
#include "numlib/sp/cepstrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "recording_bridge.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The seed fixes the sequence, so a failure can be repeated with the same samples.
std::vector<float> noise(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<float> v(n);
  for (float& x : v) x = u(gen);
  return v;
}

// Circular convolution of a and k over n points.
std::vector<float> circular(const std::vector<float>& a, const std::vector<float>& k, int n) {
  std::vector<float> b(n, 0.0f);
  // The index wraps: with n = 64, i = 60 and j = 10 add to b[6]. This matches a product of n-point
  // spectra, so dividing spectra can undo it without end effects. Both inputs must hold n values.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) b[(i + j) % n] += a[i] * k[j];
  return b;
}

// x = d0 - a d1 with |a| < 1 is minimum phase; its complex cepstrum is
// log(1 - a z^-1) = -sum a^q z^-q / q, so n c[q] = -n a^q / q for q >= 1.
TEST(ComplexCepstrum, MinimumPhaseSignalHasTheClosedFormAndInverts) {
  for (int n : {64, 101, 256}) {
    const double a = 0.6;
    std::vector<float> x(n, 0.0f), c(n), back(n);
    x[0] = 1;
    x[1] = static_cast<float>(-a);
    // The start value -1 makes the expected 0 show that cceps wrote the delay.
    int delay = -1;
    ASSERT_EQ(cceps(x.data(), n, c.data(), &delay), 0);
    EXPECT_EQ(delay, 0);
    const int h = n / 2;  // quefrency 0 sits at index h
    EXPECT_NEAR(c[h], 0.0, 1e-4);
    // With a = 0.6 the values are -0.6, -0.18 and -0.072 for q = 1, 2, 3.
    for (int q = 1; q < 20; ++q) EXPECT_NEAR(c[h + q] / n, -std::pow(a, q) / q, 2e-6) << "n=" << n << " q=" << q;
    // A minimum-phase signal has no cepstrum at negative quefrencies, so the half below the centre
    // must vanish.
    for (int q = 1; q < h; ++q) EXPECT_NEAR(c[h - q] / n, 0.0, 2e-6) << "n=" << n << " q=-" << q;
    ASSERT_EQ(icceps(c.data(), n, delay, back.data()), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i], x[i], 2e-5) << "n=" << n << " i=" << i;
  }
}

// The delayed pair has the cepstrum of the undelayed one (-a^q/q) once the
// delay is removed, for even and odd lengths alike, and inverts back to it.
TEST(ComplexCepstrum, ADelayIsRemovedAndRestored) {
  for (int n : {128, 101, 33}) {
    std::vector<float> x(n, 0.0f), c(n), back(n);
    x[3] = 1;
    x[4] = -0.5f;  // the minimum-phase pair delayed by 3 samples
    int delay = 0;
    ASSERT_EQ(cceps(x.data(), n, c.data(), &delay), 0);
    // The sign is negative for a signal that starts late: a start at sample 3 is reported as -3,
    // and icceps takes it in this form.
    EXPECT_EQ(delay, -3) << "n=" << n;
    const int h = n / 2;
    EXPECT_NEAR(c[h] / n, 0.0, 2e-6) << "n=" << n;
    for (int q = 1; q < std::min(h, 12); ++q) {
      EXPECT_NEAR(c[h + q] / n, -std::pow(0.5, q) / q, 2e-6) << "n=" << n << " q=" << q;
      EXPECT_NEAR(c[h - q] / n, 0.0, 2e-6) << "n=" << n << " q=-" << q;
    }
    ASSERT_EQ(icceps(c.data(), n, delay, back.data()), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i], x[i], 2e-5) << "n=" << n << " i=" << i;
  }
}

TEST(ComplexCepstrum, ZeroBinsAreRefusedButZeroRealPartsAreNot) {
  RecordingBridge bridge;
  std::vector<float> out(8);
  const std::vector<float> constant_free = {1, -1, 1, -1, 1, -1, 1, -1};  // only the Nyquist bin
  EXPECT_EQ(cceps(constant_free.data(), 8, out.data()), -2);
  EXPECT_EQ(bridge.errors(), "Division by 0 in routine cceps!\n");
  // 1, 1, 1, 0 has the spectrum 3, -i, 1, i: real parts 0 but no zero bin.
  const std::vector<float> s = {1, 1, 1, 0};
  // The bins -i and i have magnitude 1 and thus a finite logarithm, so a zero test on the real
  // part alone would wrongly refuse this signal.
  EXPECT_EQ(cceps(s.data(), 4, out.data()), 0);
  EXPECT_EQ(cceps(s.data(), 0, out.data()), -2);
}

TEST(RealCepstrum, ImpulseIsZeroAndEvenLengthsRotateByHalf) {
  // An impulse has magnitude 1 in every bin and log 1 = 0. The output starts at 5, so the zeros
  // must have been written.
  std::vector<float> x(16, 0.0f), out(16, 5.0f);
  x[0] = 1;
  ASSERT_EQ(rceps(x.data(), 16, out.data()), 0);
  for (float v : out) EXPECT_NEAR(v, 0.0f, 1e-6);
  // x = d0 + a d1: real cepstrum n c[q] = n (-1)^(q+1) a^|q| / (2|q|) at q != 0.
  for (int n : {32, 33}) {
    std::vector<float> y(n, 0.0f), c(n);
    y[0] = 1;
    y[1] = 0.5f;
    ASSERT_EQ(rceps(y.data(), n, c.data()), 0);
    const int h = n / 2;
    for (int q = 1; q < 8; ++q) {
      // For q = 1 and 2 this gives 0.25 and -0.0625. The log magnitude is even in frequency, so
      // the same value is expected on both sides of the centre.
      const double want = (q % 2 ? 1 : -1) * std::pow(0.5, q) / (2 * q);
      EXPECT_NEAR(c[h + q] / n, want, 2e-6) << "n=" << n << " q=" << q;
      EXPECT_NEAR(c[h - q] / n, want, 2e-6) << "n=" << n << " q=-" << q;
    }
  }
}

TEST(RealCepstrum, ZeroBinIsReported) {
  RecordingBridge bridge;
  std::vector<float> x = {1, 1, 1, 1}, out(4);  // only bin 0 is non-zero
  EXPECT_EQ(rceps(x.data(), 4, out.data()), -2);
  EXPECT_EQ(bridge.errors(), "Zero in the spectrum ( => log of 0) in routine rceps!\n");
}

TEST(Deconvolution, RecoversTheKernelOfACircularConvolution) {
  RecordingBridge bridge;
  const int N = 64;
  // Noise spreads its energy over the spectrum, which the division needs: a zero bin of a would
  // lose that part of the kernel.
  std::vector<float> a = noise(N, 1), k(N, 0.0f), out(N);
  k[0] = 1;
  k[3] = -0.5f;
  k[10] = 0.25f;
  const std::vector<float> b = circular(a, k, N);
  ASSERT_EQ(deconvolution(a.data(), N, b.data(), N, out.data(), N), 0);
  for (int i = 0; i < N; ++i) EXPECT_NEAR(out[i], k[i], 1e-4) << i;
  EXPECT_EQ(bridge.begun(), std::vector<int>{4308});
  EXPECT_EQ(bridge.ended(), 1);
}

TEST(Deconvolution, ZeroBinsContributeNothingAndLongInputsAreCut) {
  const int N = 8;
  // Bin 0 holds 8 for a and 16 for the first eight samples of b, so the quotient is 2 and the
  // inverse transform spreads it as 2 / 8 = 0.25. Dividing in the other bins would be 0/0.
  std::vector<float> a = {1, 1, 1, 1, 1, 1, 1, 1};  // spectrum zero except bin 0
  std::vector<float> b(20, 2.0f), out(N);
  ASSERT_EQ(deconvolution(a.data(), N, b.data(), 20, out.data(), N), 0);
  for (int i = 0; i < N; ++i) EXPECT_NEAR(out[i], 2.0f / N, 1e-6) << i;
  RecordingBridge bridge;
  // The output has room for 8 values, so a request for 12 must be refused before anything is
  // written.
  EXPECT_EQ(deconvolution(a.data(), N, b.data(), N, out.data(), 12), -3);
}

TEST(Deconvolution, AbortClosesTheBar) {
  RecordingBridge bridge;
  // The abort comes while updates are running, so the routine leaves in the middle of its work and
  // must still close its bar.
  bridge.AbortAfterUpdates(2);
  std::vector<float> a = noise(16, 2), out(16);
  EXPECT_EQ(deconvolution(a.data(), 16, a.data(), 16, out.data(), 16), -10);
  EXPECT_EQ(bridge.ended(), 1);
}

TEST(TimeDeconvolution, RecoversAnFirKernel) {
  const int n = 400;
  const std::vector<float> a = noise(n, 3);
  const std::vector<float> k = {0.5f, -1.0f, 0.0f, 0.25f, 0.125f};
  std::vector<float> b(n, 0.0f);
  // This convolution is causal and does not wrap: samples before index 0 count as 0, so b[1] =
  // k[0] a[1] + k[1] a[0].
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < 5 && j <= i; ++j) b[i] += k[j] * a[i - j];
  std::vector<float> out(8);
  // A maximal lag of 7 yields 8 coefficients, three more than the kernel has, and those must come
  // out as 0.
  ASSERT_EQ(time_deconvolution(a.data(), n, b.data(), n, 7, out.data()), 0);
  for (int j = 0; j < 8; ++j) EXPECT_NEAR(out[j], j < 5 ? k[j] : 0.0f, 1e-5) << j;
}

TEST(TimeDeconvolution, ZeroLagIsTheLeastSquaresGain) {
  const std::vector<float> a = {1, 2, 3, -1}, b = {2, 3, 7, 0, 9};
  float out[1];
  ASSERT_EQ(time_deconvolution(a.data(), 4, b.data(), 5, 0, out), 0);
  // Only the four common samples count, so the 9 in b is ignored: the products sum to 29, the
  // squares of a to 15, and the gain is 1.933.
  EXPECT_NEAR(out[0], (2 + 6 + 21 + 0) / 15.0, 1e-6);
}

TEST(TimeDeconvolution, LagRangeAndSingularSystems) {
  RecordingBridge bridge;
  // The all-zero input makes the equations singular, yet the first call reports only the lag, so
  // the range is checked before any solving.
  std::vector<float> a(10, 0.0f), out(2600);
  EXPECT_EQ(time_deconvolution(a.data(), 10, a.data(), 10, 2501, out.data()), -3);
  EXPECT_EQ(bridge.errors(), "Maximal lag is out of range in routine deconvolution()!");
  // A new recorder starts empty, so its list shows this call alone, with the inversion's own error
  // ahead of the caller's.
  RecordingBridge second;
  EXPECT_EQ(time_deconvolution(a.data(), 10, a.data(), 10, 3, out.data()), -3);
  EXPECT_EQ(second.texts(MessageKind::Error),
            (std::vector<std::string>{"Division by zero in routine invertMatrix()!",
                                      "Matrix inversion was not succesful in routine deconvolution()!"}));
}

TEST(InvertMatrix, GaussJordanInverse) {
  // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is {6, -7, -2, 4} / 10.
  double G[4] = {4, 7, 2, 6}, Ginv[4];
  ASSERT_EQ(invertMatrix(G, Ginv, 2), 0);
  EXPECT_NEAR(Ginv[0], 0.6, 1e-12);
  EXPECT_NEAR(Ginv[1], -0.7, 1e-12);
  EXPECT_NEAR(Ginv[2], -0.2, 1e-12);
  EXPECT_NEAR(Ginv[3], 0.4, 1e-12);
  RecordingBridge bridge;
  // Z is its own inverse, but its first diagonal element is 0. The expected -3 means that a zero
  // pivot is refused even where an inverse exists.
  double Z[4] = {0, 1, 1, 0};
  EXPECT_EQ(invertMatrix(Z, Ginv, 2), -3);
}

TEST(AmplitudePhase, OneBasedMagnitudeAndPhase) {
  float re[5] = {0, 0, 1, 0, 0}, ph[5];  // 1-based impulse at index 1 (delay 1)
  ASSERT_EQ(amplitude_phase(re, ph, 4), 0);
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(re[k], 1.0f, 1e-6);
  EXPECT_NEAR(ph[1], 0.0f, 1e-6);
  // Entry k holds the phase -(k - 1) pi / 2, wrapped: k = 4 gives -3 pi / 2, which reads as pi /
  // 2. Entry 3 is left out because it sits at the wrap, where rounding decides between pi and -pi.
  EXPECT_NEAR(ph[2], -kPi / 2, 1e-6);
  EXPECT_NEAR(ph[4], kPi / 2, 1e-6);
  float im[5] = {0};
  EXPECT_EQ(fft(re, im, 1, 3), -3);
}

}  // namespace
