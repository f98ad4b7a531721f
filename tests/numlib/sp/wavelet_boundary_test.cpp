#include "numlib/sp/wavelet_boundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numlib/sp/dwt.h"
#include "recording_bridge.h"

namespace {

std::vector<float> ramp_signal(int n) {
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(1 + 0.3 * i + std::sin(1.3 * i));
  return x;
}

TEST(WaveletBoundary, ModeFiveKeepsTheModeOrStartsPeriodic) {
  // This must run first in its program: no mode has been set yet.
  ASSERT_EQ(get_boundary_treatment(), -1);
  ASSERT_EQ(create_wavelet(0, 2, 0, nullptr), 1);
  EXPECT_EQ(set_boundary_treatment(kBoundaryKeep), 1);
  EXPECT_EQ(get_boundary_treatment(), kBoundaryPeriodic);
  EXPECT_EQ(set_boundary_treatment(kBoundaryMirror), 1);
  ASSERT_EQ(create_wavelet(0, 4, 0, nullptr), 1);
  EXPECT_EQ(set_boundary_treatment(kBoundaryKeep), 1);
  EXPECT_EQ(get_boundary_treatment(), kBoundaryMirror);
}

TEST(WaveletBoundary, UnknownModeChangesNothing) {
  ASSERT_EQ(create_wavelet(0, 2, 0, nullptr), 1);
  ASSERT_EQ(set_boundary_treatment(kBoundaryZero), 1);
  for (unsigned short mode : {0, 3, 6, 888}) {
    RecordingBridge rec;
    EXPECT_EQ(set_boundary_treatment(mode), 0);
    EXPECT_EQ(rec.errors(),
              "\nUnknown boundary treatment for wavelet transform!\nBoundary treatment was not "
              "changed!\n");
    EXPECT_EQ(get_boundary_treatment(), kBoundaryZero);
  }
}

TEST(WaveletBoundary, ReflectIndex) {
  const struct { int k, n, r; } cases[] = {{-3, 8, 3}, {9, 8, 5}, {14, 8, 0}, {5, 8, 5},
                                           {-15, 8, 1}, {7, 8, 7}, {3, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(reflect_index(c.k, c.n), c.r) << c.k << " " << c.n;
}

// One analysis step and one synthesis step give back every sample, the
// edge samples included, for short and coupled lengths as well.
TEST(WaveletBoundary, OneStepReconstructsEveryEdgeSample) {
  struct Case { short n; int len; };
  for (Case c : {Case{2, 8}, Case{2, 4}, Case{4, 16}, Case{4, 10}, Case{4, 64}, Case{1, 2}}) {
    for (unsigned short mode : {kBoundaryMirror, kBoundaryZero, kBoundaryPeriodic}) {
      ASSERT_EQ(create_wavelet(0, c.n, 0, nullptr), 1);
      ASSERT_EQ(set_boundary_treatment(mode), 1);
      ASSERT_EQ(get_boundary_treatment(), mode);
      const wavelet_record* w = get_wavelet();
      const int n = c.len;
      std::vector<float> x = ramp_signal(n), a(n / 2), d(n / 2), ua(n), ud(n), y(n, 0.0f);
      ASSERT_EQ(down(x.data(), n, a.data(), d.data(), w), n);
      upsample(ua.data(), a.data(), n / 2);
      upsample(ud.data(), d.data(), n / 2);
      ASSERT_EQ(up(y.data(), n, ua.data(), ud.data(), w), n);
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(y[i], x[i], 2e-5) << "Daubechies " << c.n << " n " << n << " mode " << mode
                                      << " sample " << i;
    }
  }
}

// The edge coefficients equal the inner formula applied to the explicitly
// extended signal, each filter with its own offset.
TEST(WaveletBoundary, EdgeCoefficientsFollowTheExtension) {
  ASSERT_EQ(create_wavelet(1, 2, 2, nullptr), 1);
  for (unsigned short mode : {kBoundaryMirror, kBoundaryZero, kBoundaryPeriodic}) {
    ASSERT_EQ(set_boundary_treatment(mode), 1);
    const wavelet_record* w = get_wavelet();
    const int n = 32;
    std::vector<float> x = ramp_signal(n), a(n / 2), d(n / 2);
    down(x.data(), n, a.data(), d.data(), w);
    auto ext = [&](int s) -> double {
      if (mode == kBoundaryZero) return s < 0 || s >= n ? 0 : x[s];
      if (mode == kBoundaryPeriodic) return x[(s + n) % n];
      return x[s < 0 ? -s : s >= n ? 2 * n - 2 - s : s];
    };
    for (int k : {0, 1, n / 2 - 2, n / 2 - 1}) {
      double lo = 0, hi = 0;
      for (int t = 0; t < w->len_lo_ana; ++t) lo += w->lo_ana[t] * ext(2 * k + t - w->off_lo_ana);
      for (int t = 0; t < w->len_hi_ana; ++t) hi += w->hi_ana[t] * ext(2 * k + t - w->off_hi_ana);
      EXPECT_NEAR(a[k], lo, 1e-5) << mode << " " << k;
      EXPECT_NEAR(d[k], hi, 1e-5) << mode << " " << k;
    }
  }
}

// Setting a treatment refuses only systems that cannot be solved at all:
// whether float inverts a transform is decided for each transform asked for.
TEST(WaveletBoundary, SettingATreatmentKeepsItForLongFilters) {
  struct Case {
    short type, order1, order2;
    unsigned short mode;
  };
  const Case cases[] = {{0, 3, 0, kBoundaryMirror},  {0, 5, 0, kBoundaryMirror},  {0, 9, 0, kBoundaryMirror},
                        {1, 7, 11, kBoundaryMirror}, {1, 9, 11, kBoundaryMirror}, {0, 10, 0, kBoundaryZero},
                        {0, 13, 0, kBoundaryZero},   {1, 6, 12, kBoundaryZero},   {0, 10, 0, kBoundaryMirror}};
  for (const Case& c : cases) {
    ASSERT_EQ(create_wavelet(c.type, c.order1, c.order2, nullptr), 1);
    RecordingBridge rec;
    EXPECT_EQ(set_boundary_treatment(c.mode), 1);
    EXPECT_EQ(get_boundary_treatment(), c.mode) << get_wavelet()->name;
    EXPECT_EQ(rec.errors(), "") << get_wavelet()->name;
  }
  RecordingBridge rec;
  EXPECT_EQ(compute_boundary_matrices(get_wavelet(), kBoundaryPeriodic), 0);
  EXPECT_EQ(rec.errors(),
            "\nCould not compute matrices for boundary treatment of wavelet transforms"
            "\nBoudaries will be handled by periodizing signals\n");
}

// The coefficients of an L-octave transform of the extended signal, in
// double from the definition: each octave filters the previous
// approximation extended by zeros or by whole-sample mirroring.
std::vector<double> extended_transform(const wavelet_record& w, unsigned short mode, std::vector<double> a,
                                       int levels) {
  const int n = static_cast<int>(a.size());
  std::vector<double> out(n);
  size_t q = 0;
  for (int l = 0; l < levels; ++l) {
    const int m = static_cast<int>(a.size());
    auto ext = [&](int s) -> double {
      if (s >= 0 && s < m) return a[s];
      if (mode == kBoundaryZero) return 0;
      return a[reflect_index(s, m)];
    };
    std::vector<double> lo(m / 2), hi(m / 2);
    for (int k = 0; k < m / 2; ++k) {
      for (int t = 0; t < w.len_lo_ana; ++t) lo[k] += w.lo_ana[t] * ext(2 * k + t - w.off_lo_ana);
      for (int t = 0; t < w.len_hi_ana; ++t) hi[k] += w.hi_ana[t] * ext(2 * k + t - w.off_hi_ana);
    }
    for (int k = 0; k < m / 2; ++k) out[q + k] = hi[k];
    q += m / 2;
    a = lo;
  }
  for (size_t k = 0; k < a.size(); ++k) out[q + k] = a[k];
  return out;
}

// Short signals and few octaves, which float inverts: the transform keeps
// the treatment asked for, its coefficients are those of the extended
// signal, and the inverse gives the signal back.
TEST(WaveletBoundary, ShortShallowTransformsKeepTheirTreatment) {
  struct Case {
    short order;
    unsigned short mode;
    int n;
    short levels;
  };
  std::vector<Case> cases = {{3, kBoundaryMirror, 64, 1}, {3, kBoundaryMirror, 64, 3}};
  for (short order = 5; order <= 9; ++order)
    for (int n : {64, 128})
      for (short levels : {1, 2}) cases.push_back({order, kBoundaryZero, n, levels});
  for (const Case& c : cases) {
    ASSERT_EQ(create_wavelet(0, c.order, 0, nullptr), 1);
    ASSERT_EQ(set_boundary_treatment(c.mode), 1);
    const wavelet_record& w = *get_wavelet();
    SCOPED_TRACE(testing::Message() << w.name << " mode " << c.mode << " n " << c.n << " octaves " << c.levels);
    RecordingBridge rec;
    std::vector<float> x = ramp_signal(c.n), y = x;
    std::vector<double> xd(x.begin(), x.end());
    const std::vector<double> want = extended_transform(w, c.mode, xd, c.levels);
    dwt(y.data(), c.n, c.levels);
    double scale = 0;
    for (double v : want) scale = std::max(scale, std::fabs(v));
    for (int i = 0; i < c.n; ++i) ASSERT_NEAR(y[i], want[i], 2e-6 * scale) << "coefficient " << i;
    idwt(y.data(), c.n, c.levels);
    double peak = 0;
    for (float v : x) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    for (int i = 0; i < c.n; ++i) ASSERT_NEAR(y[i], x[i], kBoundaryTolerance * peak) << "sample " << i;
    EXPECT_EQ(plan_boundary_transform(c.n, c.levels).periodized, 0u);
    EXPECT_EQ(rec.errors(), "");
  }
  // Daubechies 5, 64 ones, one octave, zero treatment: the approximation
  // starts -0.2125, 0.6503 and detail 30 is -0.4437.
  ASSERT_EQ(create_wavelet(0, 5, 0, nullptr), 1);
  ASSERT_EQ(set_boundary_treatment(kBoundaryZero), 1);
  std::vector<float> ones(64, 1.0f);
  dwt(ones.data(), 64, 1);
  EXPECT_NEAR(ones[32], -0.2125, 1e-4);
  EXPECT_NEAR(ones[33], 0.6503, 1e-4);
  EXPECT_NEAR(ones[30], -0.4437, 1e-4);
}

// A transform that float cannot invert with the treatment at every octave
// gets the periodic treatment at the octaves that need it, says which, and
// reconstructs; the octaves above the first periodized one keep the
// coefficients of the extended signal.
TEST(WaveletBoundary, DeepTransformsPeriodizeOnlyTheOctavesThatNeedIt) {
  struct Case {
    short order;
    unsigned short mode;
    int n;
    short levels;
    const char* named;
  };
  for (Case c : {Case{8, kBoundaryZero, 64, 5, ": octaves 3 to 5 are periodized\n"},
                 Case{10, kBoundaryMirror, 64, 5, ": octaves 1, 2 are periodized\n"},
                 Case{3, kBoundaryMirror, 64, 5, ": octaves 4, 5 are periodized\n"}}) {
    ASSERT_EQ(create_wavelet(0, c.order, 0, nullptr), 1);
    ASSERT_EQ(set_boundary_treatment(c.mode), 1);
    const wavelet_record& w = *get_wavelet();
    SCOPED_TRACE(testing::Message() << w.name << " mode " << c.mode);
    RecordingBridge rec;
    std::vector<float> x = ramp_signal(c.n), y = x;
    dwt(y.data(), c.n, c.levels);
    const std::string text = rec.errors();
    const boundary_plan plan = plan_boundary_transform(c.n, c.levels);
    ASSERT_NE(plan.periodized, 0u);
    EXPECT_NE(plan.periodized, (1u << c.levels) - 1) << "every octave periodized";
    const std::string head = std::string("\nThe ") + (c.mode == kBoundaryZero ? "zero" : "mirror") +
                             " boundary treatment of " + w.name + " reconstructs a 5-octave transform of 64 samples only to ";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    // Octaves above the first periodized one are those of the extended signal.
    int first = 0;
    while (!(plan.periodized >> first & 1u)) ++first;
    if (first > 0) {
      std::vector<double> xd(x.begin(), x.end());
      const std::vector<double> want = extended_transform(w, c.mode, xd, first);
      double scale = 0;
      for (double v : want) scale = std::max(scale, std::fabs(v));
      for (int i = 0; i < c.n - (c.n >> first); ++i) EXPECT_NEAR(y[i], want[i], 2e-6 * scale) << "coefficient " << i;
    }
    idwt(y.data(), c.n, c.levels);
    double worst = 0, peak = 0;
    for (int i = 0; i < c.n; ++i) {
      worst = std::max(worst, std::fabs(static_cast<double>(y[i]) - x[i]));
      peak = std::max(peak, std::fabs(static_cast<double>(x[i])));
    }
    EXPECT_LE(worst / peak, 3 * kBoundaryTolerance);
    // The inverse follows the same plan and says nothing new.
    EXPECT_EQ(rec.errors(), text);
  }
}

// White noise with a trend: it reaches every direction an edge system
// amplifies.
std::vector<float> noisy_signal(int n) {
  std::vector<float> x(n);
  uint32_t seed = 99;
  for (int i = 0; i < n; ++i) {
    seed = seed * 22695477u + 1u;
    x[i] = static_cast<float>(2 + 0.02 * i + static_cast<double>(seed >> 9) / 8388608.0 - 0.5);
  }
  return x;
}

// The largest error of an L-level transform and its inverse, relative to
// the signal's largest sample.
double transform_round_trip(int n, short levels) {
  std::vector<float> x = noisy_signal(n), y = x;
  dwt(y.data(), n, levels);
  idwt(y.data(), n, levels);
  double worst = 0, peak = 0;
  for (int i = 0; i < n; ++i) {
    worst = std::max(worst, std::fabs(static_cast<double>(y[i]) - x[i]));
    peak = std::max(peak, std::fabs(static_cast<double>(x[i])));
  }
  return worst / peak;
}

// Whether a treatment is installed follows what float really reconstructs:
// long filters whose edge systems have large condition numbers are kept
// when their transforms reconstruct, and every treatment that is kept does
// reconstruct deep transforms of short and long signals; octaves that would
// not are periodized, with a message.
TEST(WaveletBoundary, TreatmentsAreKeptExactlyWhenTheyReconstruct) {
  struct Kept {
    short type, order1, order2;
    unsigned short mode;
  };
  for (Kept k : {Kept{0, 5, 0, kBoundaryZero}, Kept{0, 8, 0, kBoundaryZero}, Kept{0, 9, 0, kBoundaryZero},
                 Kept{1, 4, 12, kBoundaryMirror}}) {
    ASSERT_EQ(create_wavelet(k.type, k.order1, k.order2, nullptr), 1);
    EXPECT_EQ(set_boundary_treatment(k.mode), 1);
    EXPECT_EQ(get_boundary_treatment(), k.mode) << get_wavelet()->name;
  }
  for (short order = 1; order <= 14; ++order) {
    for (unsigned short mode : {kBoundaryMirror, kBoundaryZero}) {
      ASSERT_EQ(create_wavelet(0, order, 0, nullptr), 1);
      RecordingBridge rec;
      ASSERT_EQ(set_boundary_treatment(mode), 1);
      if (get_boundary_treatment() != mode) continue;
      for (int n : {64, 256, 1024})
        EXPECT_LE(transform_round_trip(n, 5), 1e-3) << "Daubechies " << order << " mode " << mode << " n " << n;
      if (order == 8 && mode == kBoundaryZero) {
        EXPECT_NE(rec.errors().find("The zero boundary treatment of Daubechies 8 reconstructs a 5-octave transform of "
                                    "64 samples only to "),
                  std::string::npos)
            << rec.errors();
      }
    }
  }
}

TEST(WaveletBoundary, ReplacedWaveletGetsHandlersForItself) {
  ASSERT_EQ(create_wavelet(0, 1, 0, nullptr), 1);
  ASSERT_EQ(set_boundary_treatment(kBoundaryMirror), 1);
  ASSERT_EQ(create_wavelet(0, 4, 0, nullptr), 1);  // no new set-up by the caller
  const int n = 64;
  std::vector<float> x = ramp_signal(n), y = x;
  dwt(y.data(), n, 2);
  idwt(y.data(), n, 2);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], x[i], 1e-4) << i;
  EXPECT_EQ(get_boundary_treatment(), kBoundaryMirror);
}

TEST(WaveletBoundary, HandlerNeedsAWavelet) {
  destroy_wavelet();
  RecordingBridge rec;
  EXPECT_EQ(set_boundary_treatment(kBoundaryPeriodic), 0);
  EXPECT_EQ(rec.errors(), "\nCould change boundary treatment for wavelet transform!\n");
  float x[4] = {};
  EXPECT_EQ(boundary_handler(kAnalysisCode, x, x, x, 4, nullptr), 0);
  EXPECT_EQ(boundary_handler(7, x, x, x, 4, nullptr), 4);
}

}  // namespace
