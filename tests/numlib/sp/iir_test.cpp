#include "numlib/sp/iir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "recording_bridge.h"

namespace {

using namespace iir_kind;
using namespace iir_type;

constexpr double kFs = 1000.0, kF1 = 100.0, kF2 = 200.0, kRipple = 0.5, kAttenuation = 40.0;

struct Filter {
  Carray<double> num{1}, den{1};
  int N = -1;
  int status = 0;
  Filter(unsigned short kind, unsigned short type, int order, double stop = -kAttenuation,
         double f1 = kF1, double f2 = kF2) {
    status = iir_design(kind, type, order, kFs, f1, f2, kRipple, stop, &num, &den, &N);
  }
  double gain(double f) const {
    const std::complex<long double> z1 = std::polar(1.0L, -2.0L * M_PIl * f / kFs);
    std::complex<long double> b = 0, a = 0, p = 1;
    for (int k = 0; k <= N; ++k, p *= z1) {
      b += static_cast<long double>(num.data[k]) * p;
      a += static_cast<long double>(den.data[k]) * p;
    }
    return static_cast<double>(std::abs(b / a));
  }
};

// The prototype frequency of f after the bilinear and band transformations.
double prototype_frequency(unsigned short type, double f, double f1 = kF1, double f2 = kF2) {
  const double w = 2 * M_PI * f / kFs;
  if (type == kLowpass) return std::tan(M_PI * f / kFs) / std::tan(M_PI * f1 / kFs);
  if (type == kHighpass) return std::tan(M_PI * f1 / kFs) / std::tan(M_PI * f / kFs);
  const double c = std::tan(M_PI * (f2 - f1) / kFs);
  const double cgam = std::cos(M_PI * (f1 + f2) / kFs) / std::cos(M_PI * (f2 - f1) / kFs);
  const double bp = std::fabs((cgam - std::cos(w)) / (c * std::sin(w)));
  return type == kBandpass ? bp : 1.0 / bp;
}

double chebyshev_t(int n, double x) {
  x = std::fabs(x);
  return x <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
}

// |H| of the analog prototypes: Butterworth 1/sqrt(1 + W^2n), Chebyshev
// 1/sqrt(1 + eps^2 T_n(W)^2) with eps^2 = 10^(ripple/10) - 1.
double closed_form_gain(unsigned short kind, int n, double W) {
  if (kind == kButterworth) return 1.0 / std::sqrt(1.0 + std::pow(W, 2.0 * n));
  const double eps2 = std::pow(10.0, kRipple / 10.0) - 1.0;
  const double t = chebyshev_t(n, W);
  return 1.0 / std::sqrt(1.0 + eps2 * t * t);
}

const char* kTypeName[] = {"lowpass", "highpass", "bandpass", "bandstop"};

TEST(IirDesign, ButterworthAndChebyshevMatchTheirClosedForms) {
  for (unsigned short kind : {kButterworth, kChebyshev}) {
    for (unsigned short type : {kLowpass, kHighpass, kBandpass, kBandstop}) {
      for (int order : {1, 2, 3, 4, 5, 8}) {
        Filter filter(kind, type, order);
        ASSERT_EQ(filter.status, 0);
        SCOPED_TRACE(::testing::Message() << "kind " << kind << " " << kTypeName[type] << " order " << order);
        ASSERT_EQ(filter.N, type >= kBandpass ? 2 * order : order);
        ASSERT_EQ(filter.num.size, filter.N + 1);
        ASSERT_EQ(filter.den.size, filter.N + 1);
        EXPECT_EQ(filter.den.data[0], 1.0);
        for (double f = 1.0; f < kFs / 2; f += 3.7)
          EXPECT_NEAR(filter.gain(f), closed_form_gain(kind, order, prototype_frequency(type, f)), 1e-7) << f;
        // The band edges: 3 dB for Butterworth, the ripple for Chebyshev.
        const double edge = kind == kButterworth ? std::sqrt(0.5) : std::pow(10.0, -kRipple / 20);
        EXPECT_NEAR(filter.gain(kF1), edge, 3e-8);
        if (type >= kBandpass) {
          EXPECT_NEAR(filter.gain(kF2), edge, 3e-8);
        }
      }
    }
  }
}

// Elliptic filters: equiripple pass band between 10^(-ripple/20) and 1, the
// ripple at the pass-band edges, and a stop band whose peaks all reach the
// asked attenuation.
TEST(IirDesign, EllipticBandsHaveTheirRippleAndAttenuation) {
  const double pass_low = std::pow(10.0, -kRipple / 20), stop_peak = std::pow(10.0, -kAttenuation / 20);
  for (unsigned short type : {kLowpass, kHighpass, kBandpass, kBandstop}) {
    for (int order : {2, 3, 4, 5, 6}) {
      Filter filter(kElliptic, type, order);
      ASSERT_EQ(filter.status, 0);
      SCOPED_TRACE(::testing::Message() << kTypeName[type] << " order " << order);
      EXPECT_EQ(filter.den.data[0], 1.0);
      EXPECT_NEAR(filter.gain(kF1), pass_low, 1e-8);
      if (type >= kBandpass) {
        EXPECT_NEAR(filter.gain(kF2), pass_low, 1e-8);
      }
      // The response depends on the prototype frequency W alone: the pass band
      // is W <= 1, the stop band starts at the first W where the gain reaches
      // the attenuation.
      std::vector<std::pair<double, double>> response;
      for (double f = 0.05; f < kFs / 2; f += 0.05) response.push_back({prototype_frequency(type, f), filter.gain(f)});
      double pass_min = 2, pass_max = 0, stop_edge = INFINITY, stop_max = 0;
      for (auto [W, g] : response) {
        if (W <= 1.0) {
          pass_min = std::min(pass_min, g);
          pass_max = std::max(pass_max, g);
        } else if (g <= stop_peak * (1 + 1e-9)) {
          stop_edge = std::min(stop_edge, W);
        }
      }
      for (auto [W, g] : response)
        if (W > stop_edge * 1.001) stop_max = std::max(stop_max, g);
      EXPECT_NEAR(pass_max, 1.0, 1e-6);
      EXPECT_NEAR(pass_min, pass_low, 1e-6);
      EXPECT_NEAR(stop_max, stop_peak, 1e-3 * stop_peak);
    }
  }
}

TEST(IirDesign, EllipticStopEdgeGivenAsAFrequency) {
  // A stop edge at 130 Hz for a lowpass at 100 Hz: the gain there is the
  // stop-band peak, and no point beyond it is larger.
  Filter filter(kElliptic, kLowpass, 4, 130.0);
  ASSERT_EQ(filter.status, 0);
  const double at_edge = filter.gain(130.0);
  EXPECT_LT(at_edge, 0.1);
  for (double f = 130.0; f < kFs / 2; f += 0.1) EXPECT_LE(filter.gain(f), at_edge * (1 + 1e-6)) << f;
  EXPECT_NEAR(filter.gain(kF1), std::pow(10.0, -kRipple / 20), 1e-8);
  // A band-pass with its stop edge below the band.
  Filter band(kElliptic, kBandpass, 3, 80.0);
  ASSERT_EQ(band.status, 0);
  EXPECT_NEAR(band.gain(kF1), std::pow(10.0, -kRipple / 20), 1e-8);
  EXPECT_LT(band.gain(80.0), 0.2);
}

TEST(IirDesign, ZerosOfTheClassicalFamilies) {
  // Butterworth and Chebyshev numerators are (1 + z^-1)^n, (1 - z^-1)^n,
  // (1 - z^-2)^n and (1 - 2 cos(w0) z^-1 + z^-2)^n up to the gain.
  const double cgam = std::cos(M_PI * (kF1 + kF2) / kFs) / std::cos(M_PI * (kF2 - kF1) / kFs);
  for (unsigned short kind : {kButterworth, kChebyshev}) {
    for (int order : {1, 2, 3, 4}) {
      for (unsigned short type : {kLowpass, kHighpass, kBandpass, kBandstop}) {
        Filter filter(kind, type, order);
        std::vector<double> factor;
        switch (type) {
          case kLowpass: factor = {1, 1}; break;
          case kHighpass: factor = {1, -1}; break;
          case kBandpass: factor = {1, 0, -1}; break;
          default: factor = {1, -2 * cgam, 1}; break;
        }
        std::vector<double> expected = {1};
        for (int i = 0; i < order; ++i) {
          std::vector<double> next(expected.size() + factor.size() - 1, 0.0);
          for (size_t a = 0; a < expected.size(); ++a)
            for (size_t b = 0; b < factor.size(); ++b) next[a + b] += expected[a] * factor[b];
          expected = next;
        }
        ASSERT_EQ(static_cast<int>(expected.size()), filter.N + 1);
        for (int k = 0; k <= filter.N; ++k)
          EXPECT_NEAR(filter.num.data[k] / filter.num.data[0], expected[k], 1e-9)
              << kind << " " << kTypeName[type] << " " << order << " k " << k;
      }
    }
  }
}

TEST(IirDesign, GainAtTheReferenceFrequency) {
  const double ripple_gain = std::pow(10.0, -kRipple / 20);
  for (unsigned short kind : {kChebyshev, kElliptic}) {
    for (int order : {3, 4}) {
      const double expected = order % 2 ? 1.0 : ripple_gain;
      EXPECT_NEAR(Filter(kind, kLowpass, order).gain(0.0), expected, 1e-9);
      EXPECT_NEAR(Filter(kind, kHighpass, order).gain(kFs / 2), expected, 1e-9);
      EXPECT_NEAR(Filter(kind, kBandstop, order).gain(0.0), expected, 1e-9);
      const double centre = std::acos(std::cos(M_PI * (kF1 + kF2) / kFs) / std::cos(M_PI * (kF2 - kF1) / kFs)) *
                            kFs / (2 * M_PI);
      EXPECT_NEAR(Filter(kind, kBandpass, order).gain(centre), expected, 1e-9);
    }
  }
  // An odd elliptic lowpass has its completing zero at z = -1: no gain at fs/2.
  EXPECT_NEAR(Filter(kElliptic, kLowpass, 5).gain(kFs / 2), 0.0, 1e-9);
}

TEST(IirDesign, BadElliptisStopEdges) {
  struct Case {
    unsigned short type;
    double stop;
  } cases[] = {{kLowpass, 90.0}, {kLowpass, 100.0}, {kHighpass, 120.0}, {kBandpass, 150.0}, {kBandstop, 250.0}};
  for (const auto& c : cases) {
    RecordingBridge bridge;
    Filter filter(kElliptic, c.type, 4, c.stop);
    EXPECT_EQ(filter.status, -3) << kTypeName[c.type] << " " << c.stop;
    EXPECT_EQ(bridge.errors(), "Bad band edges. IIR filter generation failed.\n");
    EXPECT_EQ(filter.num.size, 1);  // untouched
  }
}

TEST(IirDesign, InvalidParameters) {
  struct Case {
    unsigned short kind, type;
    int order;
    double f1, f2, ripple, stop;
  } cases[] = {
      {3, kLowpass, 4, 100, 200, 1, -40},  {kButterworth, 4, 4, 100, 200, 1, -40},
      {kButterworth, kLowpass, 0, 100, 200, 1, -40}, {kButterworth, kLowpass, 4, 0, 200, 1, -40},
      {kButterworth, kLowpass, 4, 600, 200, 1, -40}, {kButterworth, kBandpass, 4, 200, 100, 1, -40},
      {kChebyshev, kLowpass, 4, 100, 200, 0, -40},   {kElliptic, kLowpass, 4, 100, 200, 1, 0},
      {kElliptic, kLowpass, 4, 100, 200, 1, -0.5},  {kElliptic, kLowpass, 4, 100, 200, NAN, -40},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    Carray<double> num(1), den(1);
    int N = -1;
    EXPECT_EQ(iir_design(c.kind, c.type, c.order, kFs, c.f1, c.f2, c.ripple, c.stop, &num, &den, &N), -3);
    EXPECT_EQ(bridge.errors(), "Invalid parameters for IIR filter design.\n");
    EXPECT_EQ(N, -1);
  }
}

TEST(IirFilter, DifferenceEquation) {
  const std::vector<float> x = {1, 2, 3, -4, 5};
  std::vector<float> y(5);
  Carray<double> one(1), num(1), den(2);
  one.data[0] = 1;
  ASSERT_EQ(iir_filter(x.data(), 5, &one, &one, y.data()), 0);
  EXPECT_EQ(y, x);
  // y[i] = x[i] + y[i-1]: the running sum.
  num.data[0] = 1;
  den.data[0] = 1;
  den.data[1] = -1;
  ASSERT_EQ(iir_filter(x.data(), 5, &num, &den, y.data()), 0);
  EXPECT_EQ(y, (std::vector<float>{1, 3, 6, 2, 7}));
  // 2 y[i] = x[i] + y[i-1]: impulse response 0.5^(k+1); den[0] divides.
  den.data[0] = 2;
  std::vector<float> impulse(30, 0.0f), h(30);
  impulse[0] = 1;
  ASSERT_EQ(iir_filter(impulse.data(), 30, &num, &den, h.data()), 0);
  for (int k = 0; k < 30; ++k) EXPECT_FLOAT_EQ(h[k], std::ldexp(1.0f, -(k + 1))) << k;
}

TEST(IirFilter, UnstableFilterStopsAtTheFirstOverflow) {
  RecordingBridge bridge;
  std::vector<float> x(200, 1e37f), y(200, -1.0f);
  Carray<double> num(1), den(2);
  num.data[0] = 1;
  den.data[0] = 1;
  den.data[1] = -1;
  EXPECT_EQ(iir_filter(x.data(), 200, &num, &den, y.data()), -3);
  EXPECT_EQ(bridge.errors(), "Overflow due to unstable filter. Check parameters.\n");
  EXPECT_TRUE(std::isinf(y[34]));
  EXPECT_EQ(y[35], -1.0f);  // nothing written past the failure
}

TEST(IirFilter, DesignedLowpassPassesLowAndStopsHighSines) {
  Filter filter(kButterworth, kLowpass, 6);
  const int n = 4000;
  for (double f : {20.0, 300.0}) {
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(2 * M_PI * f * i / kFs));
    ASSERT_EQ(iir_filter(x.data(), n, &filter.num, &filter.den, y.data()), 0);
    // The amplitude from the mean square over whole periods, after the transient.
    double power = 0;
    for (int i = n / 2; i < n; ++i) power += static_cast<double>(y[i]) * y[i];
    EXPECT_NEAR(std::sqrt(2 * power / (n / 2)), filter.gain(f), 1e-4) << f;
  }
}

}  // namespace

namespace {

// The recursion as its definition reads, sums in extended precision.
std::vector<float> extended_recursion(const std::vector<float>& x, const Carray<double>& num,
                                      const Carray<double>& den) {
  const int n = static_cast<int>(x.size()), nb = num.size - 1, na = den.size - 1;
  std::vector<float> y(n);
  for (int i = 0; i < n; ++i) {
    long double acc = 0;
    for (int k = 0; k <= std::min(nb, i); ++k) acc += static_cast<long double>(num.data[k]) * x[i - k];
    for (int k = 1; k <= std::min(na, i); ++k) acc -= static_cast<long double>(den.data[k]) * y[i - k];
    y[i] = static_cast<float>(acc);
    if (den.data[0] != 0) y[i] = static_cast<float>(y[i] / den.data[0]);
  }
  return y;
}

// The block-wise double sums with their error bound give the same floats as
// the extended-precision recursion, over many blocks, for well-conditioned
// and for badly conditioned (narrow, high-order band) filters, with a[0] != 1.
TEST(IirFilter, SameOutputsAsTheExtendedPrecisionRecursion) {
  struct Case {
    unsigned short kind, type;
    int order;
    double f1, f2;
  };
  const Case cases[] = {{kButterworth, kLowpass, 8, 100, 0},
                        {kButterworth, kBandpass, 5, 100, 120},
                        {kChebyshev, kHighpass, 7, 20, 0},
                        {kElliptic, kBandstop, 6, 150, 160}};
  const int n = 5000;
  std::vector<float> x(n);
  uint32_t state = 12345;
  for (float& v : x) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
  }
  for (const Case& c : cases) {
    Filter filter(c.kind, c.type, c.order, -kAttenuation, c.f1, c.f2);
    ASSERT_EQ(filter.status, 0);
    for (int k = 0; k <= filter.N; ++k) {
      filter.num.data[k] *= 3;
      filter.den.data[k] *= 3;
    }
    const std::vector<float> expected = extended_recursion(x, filter.num, filter.den);
    std::vector<float> y(n);
    ASSERT_EQ(iir_filter(x.data(), n, &filter.num, &filter.den, y.data()), 0)
        << kTypeName[c.type] << " order " << c.order;
    int differing = 0;
    for (int i = 0; i < n; ++i) differing += y[i] != expected[i];
    EXPECT_EQ(differing, 0) << kTypeName[c.type] << " order " << c.order;
  }
  // Samples near 1000 that differ by a few float units, differenced with
  // taps of 1/3: terms of about 333 cancel to outputs of about 1e-4, where
  // the double sums leave many roundings open and the extended-precision way
  // (and the runs of the rest of a block after a change) decide them.
  std::vector<float> close(n);
  for (int i = 0; i < n; ++i) close[i] = 1000.0f + std::ldexp(static_cast<float>(i * 7 % 5) - 2.0f, -14);
  Carray<double> num(2), den(2);
  num.data[0] = 1.0 / 3.0;
  num.data[1] = -1.0 / 3.0;
  den.data[0] = 1;
  den.data[1] = -0.5;
  const std::vector<float> expected = extended_recursion(close, num, den);
  std::vector<float> y(n);
  ASSERT_EQ(iir_filter(close.data(), n, &num, &den, y.data()), 0);
  int differing = 0;
  for (int i = 0; i < n; ++i) differing += y[i] != expected[i];
  EXPECT_EQ(differing, 0) << "cancelling terms";
}

}  // namespace
