/*
 * Feeds the frequency-domain filters with cosines of a whole number of periods, whose spectrum
 * sits in single bins, so the exact output is known from the complex response at that bin. Limit
 * frequencies count in bins, that is in periods per record, and need not be integers.
 * expect_response compares filter and formula, while the other tests cover the mean, bin selection
 * and the status codes. RecordingBridge supplies the error text that goes with a status.
 */
#include "numlib/sp/freq_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <vector>

#include "numlib/sp/fft.h"
#include "recording_bridge.h"

namespace {

using cd = std::complex<double>;

// The filters act on cos(2 pi k i / n) as Re(H(k) e^(2 pi i k i / n)).
std::vector<double> filtered_cosine(int n, int k, cd h) {
  std::vector<double> y(n);
  // The magnitude of h scales the cosine and its argument shifts the phase, so a filter with the
  // right gain but the wrong phase fails too.
  for (int i = 0; i < n; ++i) y[i] = std::real(h * std::polar(1.0, 2 * M_PI * k * i / n));
  return y;
}

std::vector<float> cosine(int n, int k) {
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::cos(2 * M_PI * k * i / n));
  return x;
}

using Filter = std::function<int(const float*, int, short, float*)>;

// Checks a filter on cosines of several bins against its closed-form response.
void expect_response(const Filter& filter, const std::function<cd(double)>& H, int n, short fft) {
  // The last bin is one below Nyquist: 63 for n = 128 and 74 for n = 150.
  for (int k : {1, 2, 5, 11, 30, n / 2 - 1}) {
    const auto x = cosine(n, k);
    std::vector<float> y(n);
    ASSERT_EQ(filter(x.data(), n, fft, y.data()), 0) << k;
    const auto expected = filtered_cosine(n, k, H(k));
    for (int i = 0; i < n; ++i) ASSERT_NEAR(y[i], expected[i], 2e-5) << "bin " << k << " i " << i;
  }
}

TEST(FreqFilters, FirstOrderResponsesMatchTheirClosedForms) {
  const double fc = 6.5, f1 = 3, f2 = 20;
  for (short fft : {fft_algorithm::kMixedRadix, fft_algorithm::kCooleyTukey, fft_algorithm::kRadix2}) {
    // Radix 2 needs a power of two, while 150 = 2 * 3 * 5 * 5 makes the others handle odd factors.
    const int n = fft == fft_algorithm::kRadix2 ? 128 : 150;
    // The gain falls to 1/sqrt(2) at k = fc. At k = 5 it is 6.5 / sqrt(6.5^2 + 5^2), about 0.79.
    expect_response([&](const float* x, int m, short a, float* y) { return fft_lowpass1(x, m, fc, a, y); },
                    [&](double k) { return fc / cd(fc, k); }, n, fft);
    // This response and the low-pass above add up to 1 in any bin.
    expect_response([&](const float* x, int m, short a, float* y) { return fft_highpass1(x, m, fc, a, y); },
                    [&](double k) { return cd(0, k) / cd(fc, k); }, n, fft);
    // A first-order high-pass at f1 times a first-order low-pass at f2, so the response is zero at
    // k = 0.
    expect_response([&](const float* x, int m, short a, float* y) { return fft_bandpass(x, m, f1, f2, a, y); },
                    [&](double k) { return cd(0, k) / cd(f1, k) * (f2 / cd(f2, k)); }, n, fft);
  }
}

TEST(FreqFilters, NotchAndGaussMatchTheirClosedForms) {
  const int n = 160;
  for (double b : {0.1, 0.5, 2.0}) {
    const double f0 = 12.3, F = f0 * f0, B = b * b * F;
    expect_response([&](const float* x, int m, short a, float* y) { return fft_notch(x, m, f0, b, a, y); },
                    [&](double k) {
                      const cd s(0, k);
                      // The denominator equals (s + b f0)^2 + f0^2, so b sets the damping and with
                      // it the width of the notch. The numerator vanishes at k = f0, and at k = 0
                      // the gain is 1 / (1 + b^2).
                      return (s * s + F) / (s * s + 2 * b * f0 * s + F + B);
                    },
                    n, 0);
  }
  for (double f0 : {0.0, 9.0}) {
    // The divisor 32 is 2 sigma^2 for sigma = 4. The response is real, so the phase is kept; with
    // f0 = 9 the gain at k = 5 is exp(-0.5), about 0.61.
    expect_response([&](const float* x, int m, short a, float* y) { return fft_gauss(x, m, f0, 4.0, a, y); },
                    [&](double k) { return cd(std::exp(-(k - f0) * (k - f0) / 32.0), 0); }, n, 0);
  }
}

TEST(FreqFilters, NotchRemovesItsSinusoidAndScalesTheMean) {
  const int n = 200;
  std::vector<float> x(n), y(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(3.0 + std::sin(2 * M_PI * 10 * i / n));
  ASSERT_EQ(fft_notch(x.data(), n, 10.0f, 0.3f, 0, y.data()), 0);
  // The sine lies exactly on the notch and disappears, leaving the mean 3 times 1 / (1 + 0.3^2),
  // about 2.75.
  for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], 3.0 / (1 + 0.09), 1e-5) << i;
  RecordingBridge bridge;
  // With b = 0 the numerator and denominator are equal, and at bin 10 both are zero. The call
  // reports this undefined quotient as -2, without a message.
  EXPECT_EQ(fft_notch(x.data(), n, 10.0f, 0.0f, 0, y.data()), -2);
  EXPECT_EQ(bridge.errors(), "");
  // At 10.5 the zero falls between two bins, so the quotient is defined in all of them and the
  // same b is accepted.
  EXPECT_EQ(fft_notch(x.data(), n, 10.5f, 0.0f, 0, y.data()), 0);
}

TEST(FftFilter, BinSelection) {
  const int n = 64;
  std::vector<float> x(n, 0.0f), y(n);
  // Bin k has amplitude k + 1, from 1 for the mean to 33 at Nyquist, so a bin wrongly kept or
  // dropped changes the sum recognisably.
  for (int k : {0, 2, 5, 9, 32})
    for (int i = 0; i < n; ++i) x[i] += static_cast<float>((k + 1) * std::cos(2 * M_PI * k * i / n));
  auto only = [&](std::initializer_list<int> bins) {
    std::vector<double> e(n, 0.0);
    for (int k : bins)
      for (int i = 0; i < n; ++i) e[i] += (k + 1) * std::cos(2 * M_PI * k * i / n);
    return e;
  };
  struct Case {
    int lo, hi;
    std::initializer_list<int> kept;
  } cases[] = {
      {0, 0, {0}},           // the mean everywhere
      {5, 3, {5}},           // lo above hi: exactly |k| = lo
      {2, 9, {2, 5, 9}},     // the band with both edges
      {3, 100, {5, 9}},      // hi beyond n/2: up to n/2 - 1, Nyquist removed
      {-4, -1, {0, 2, 5, 9}},  // negative edges: everything but Nyquist
      {40, 50, {0, 2, 5, 9}},  // lo beyond n/2 counts as 0, hi as n/2 - 1
  };
  for (const auto& c : cases) {
    ASSERT_EQ(fft_filter(x.data(), n, c.lo, c.hi, 0, y.data()), 0);
    const auto e = only(c.kept);
    for (int i = 0; i < n; ++i) ASSERT_NEAR(y[i], e[i], 1e-4) << c.lo << " " << c.hi << " " << i;
  }
  float one = 5.0f, out = 1.0f;
  // A single sample gives 0, although the same edges 0 and 0 keep the mean of the longer signal
  // above. The start value 1 shows that out was written.
  ASSERT_EQ(fft_filter(&one, 1, 0, 0, 0, &out), 0);
  EXPECT_EQ(out, 0.0f);
}

TEST(FreqFilters, BandPassRemovesTheMean) {
  const int n = 90;
  std::vector<float> x(n, 4.0f), y(n);
  // The high-pass factor is zero at k = 0, and a constant has nothing in the other bins.
  ASSERT_EQ(fft_bandpass(x.data(), n, 2.0f, 10.0f, 1, y.data()), 0);
  for (float v : y) EXPECT_NEAR(v, 0.0f, 1e-5);
}

TEST(FreqFilters, InvalidParameters) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // NaN makes any ordered comparison false, so a test such as f <= 0 lets it through, and infinity
  // passes that test as well.
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> x(16, 1.0f), y(16);
  const char* limit = "Invalid limit frequency for this filter.";
  struct Case {
    std::function<int()> call;
    const char* text;
  } cases[] = {
      {[&] { return fft_lowpass1(x.data(), 16, 0.0f, 0, y.data()); }, limit},
      {[&] { return fft_highpass1(x.data(), 16, -1.0f, 0, y.data()); }, limit},
      {[&] { return fft_bandpass(x.data(), 16, 0.0f, 3.0f, 0, y.data()); }, limit},
      {[&] { return fft_bandpass(x.data(), 16, 2.0f, 0.0f, 0, y.data()); }, limit},
      {[&] { return fft_notch(x.data(), 16, 0.0f, 0.2f, 0, y.data()); }, limit},
      {[&] { return fft_gauss(x.data(), 16, 3.0f, 0.0f, 0, y.data()); }, "Invalid sigma for Gauss filter."},
      // Non-finite parameters turned every output sample into NaN with status 0.
      {[&] { return fft_lowpass1(x.data(), 16, kInf, 0, y.data()); }, limit},
      {[&] { return fft_highpass1(x.data(), 16, kInf, 0, y.data()); }, limit},
      {[&] { return fft_bandpass(x.data(), 16, 2.0f, kInf, 0, y.data()); }, limit},
      {[&] { return fft_notch(x.data(), 16, kInf, 0.2f, 0, y.data()); }, limit},
      {[&] { return fft_notch(x.data(), 16, 3.0f, kNan, 0, y.data()); }, limit},
      {[&] { return fft_gauss(x.data(), 16, kNan, 1.0f, 0, y.data()); }, limit},
      {[&] { return fft_gauss(x.data(), 16, 3.0f, kInf, 0, y.data()); }, "Invalid sigma for Gauss filter."},
  };
  for (const auto& c : cases) {
    // A new bridge for each case ties the compared text to that one call.
    RecordingBridge bridge;
    EXPECT_EQ(c.call(), -3);
    EXPECT_EQ(bridge.errors(), c.text);
  }
  RecordingBridge bridge;
  // The centre 3 and sigma 1 are valid, so the failure comes from 7 as the choice of transform. It
  // is reported as -1 with the allocation message, not as the -3 of a bad parameter.
  EXPECT_EQ(fft_gauss(x.data(), 16, 3.0f, 1.0f, 7, y.data()), -1);
  EXPECT_EQ(bridge.errors(), "Memory allocation for filtering failed\n");
}

}  // namespace
