// The filters of the Fourier module: the frequency-domain masks against a
// directly summed transform, the FIR designs by their measured responses, the
// IIR Butterworth filter against the textbook biquad, and the band-limit texts.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "modules/fourier_fixture.h"
#include "recording_bridge.h"

namespace {

using namespace fourier_test;

// The signal through the gain H(k) on its DFT, k the signed bin of the library
// layout (-floor(n/2) .. floor((n+1)/2) - 1), transformed back in double.
std::vector<double> Masked(const std::vector<float>& x, const std::function<cd(int)>& H) {
  const int n = static_cast<int>(x.size());
  std::vector<cd> X = Dft(Complex(x));
  for (int j = 0; j < n; ++j) X[j] *= H(j < (n + 1) / 2 ? j : j - n);
  const std::vector<cd> y = Dft(X, +1);
  std::vector<double> out(n);
  for (int j = 0; j < n; ++j) out[j] = y[j].real() / n;
  return out;
}

// |sum_i y[i] e^(-2 pi i f (i - centre))|: the gain at f (cycles per sample) of a filter whose impulse
// response, with its peak at `centre`, is y.
double Gain(const std::vector<float>& y, int centre, double f) {
  cd s;
  for (size_t i = 0; i < y.size(); ++i) s += static_cast<double>(y[i]) * std::polar(1.0, -2 * kPi * f * (static_cast<int>(i) - centre));
  return std::abs(s);
}

std::vector<float> Impulse(int n, int at) {
  std::vector<float> x(static_cast<size_t>(n), 0.0f);
  x[static_cast<size_t>(at)] = 1;
  return x;
}

TEST(FourierFilters, FrequencyDomainFiltersAreTheirMasks) {
  struct Case {
    const char* what;
    int32_t id;
    std::vector<std::string> params;
    std::function<cd(int)> mask;  // for n = 200, dt = 0.01 (bins = frequency * 2)
    const char* title;
  };
  auto band = [](int lo, int hi) { return [=](int k) { return cd(std::abs(k) >= lo && std::abs(k) <= hi ? 1 : 0); }; };
  const std::vector<Case> cases = {
      {"low pass", 4101, {"12.3"}, band(0, 24), "RectLowpass(t)"},
      {"low pass above the Nyquist limit", 4101, {"80"}, band(0, 99), "RectLowpass(t)"},
      {"band pass", 4100, {"5", "20"}, band(10, 40), "RectBandpass(t)"},
      {"band pass with the limits crossed passes the lower bin", 4100, {"20", "5"}, band(40, 40), "RectBandpass(t)"},
      {"high pass", 4102, {"30"}, band(60, 99), "RectHighpass(t)"},
      {"high pass at the Nyquist limit passes nothing", 4102, {"50"}, band(1, 0), "RectHighpass(t)"},
      {"band pass from the Nyquist limit passes nothing", 4100, {"50", "50"}, band(1, 0), "RectBandpass(t)"},
      {"Gauss", 4104, {"10", "3"},
       [](int k) { return cd(std::exp(-(std::abs(k) - 20.0) * (std::abs(k) - 20.0) / (2 * 36.0))); }, "Gauss(t)"},
      {"notch", 4105, {"15", "0.2"},
       [](int k) {
         const double f0 = 30, F = f0 * f0, B = 0.04 * F, kk = static_cast<double>(k) * k;
         return cd(F - kk) / cd(F + B - kk, 2 * 0.2 * f0 * k);
       },
       "Notch(t)"},
  };
  const std::vector<float> x = Mixture(200);
  auto in = Signal(x, 0.01f);
  for (const Case& c : cases) {
    RecordingBridge bridge;
    Outcome r = RunFourier(c.id, {in.get()}, c.params);
    ASSERT_EQ(r.valid, 1) << c.what << bridge.errors();
    const std::vector<double> want = Masked(x, c.mask);
    const std::vector<float> got = ChannelOf(r.out, 1);
    ASSERT_EQ(got.size(), x.size()) << c.what;
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(got[i], want[i], 2e-5) << c.what << " sample " << i;
    EXPECT_STREQ(r.out->Title, c.title) << c.what;
    EXPECT_FLOAT_EQ(r.out->Scale, 0.01f);
  }
}

TEST(FourierFilters, HighPassAtTheNyquistLimitOfAnOddLengthAndPerChannel) {
  RecordingBridge bridge;
  auto odd = Signal(Mixture(199), 0.01f);
  Outcome r = RunFourier(4102, {odd.get()}, {"50"});
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  EXPECT_EQ(MaxAbs(ChannelOf(r.out, 1)), 0.0);

  // A two-channel signal is filtered channel by channel.
  const std::vector<float> a = Mixture(128);
  std::vector<float> b(a.rbegin(), a.rend());
  auto two = MakeSignal({a, b}, 0.01f);
  two->Type = kSigChannel;
  two->Validate();
  Outcome both = RunFourier(4101, {two.get()}, {"10"});
  ASSERT_EQ(both.valid, 1) << bridge.errors();
  ASSERT_EQ(both.out->Dim, 2);
  for (int c = 0; c < 2; ++c) {
    const std::vector<double> want = Masked(c == 0 ? a : b, [](int k) { return cd(std::abs(k) <= 12 ? 1 : 0); });
    const std::vector<float> got = ChannelOf(both.out, static_cast<int16_t>(c + 1));
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(got[i], want[i], 2e-5) << "channel " << c << " sample " << i;
  }
}

// ID 4103 has no catalogue record: a direct call runs the rational band pass
// H(k) = [ik / (f1 + ik)] [f2 / (f2 + ik)] (limits in bins) as often as asked.
TEST(FourierFilters, RepeatedBandPassWithoutRecord) {
  RecordingBridge bridge;
  EXPECT_EQ(Catalogue().Find(4103), nullptr);
  const std::vector<float> x = Mixture(199);  // odd: no Nyquist bin, whose complex gain has no partner
  auto in = Signal(x, 0.01f);
  CTovCModulFourier m;
  m.AddInput(in.get());
  for (const char* p : {"5", "20", "2"}) m.AddParam(p);
  ASSERT_EQ(m.Execute(4103), 1) << bridge.errors();
  const std::vector<double> want = Masked(x, [](int k) {
    const double f1 = 5 * 0.01f * 199, f2 = 20 * 0.01f * 199;
    const cd h = cd(0, k) / cd(f1, k) * (f2 / cd(f2, k));
    return h * h;
  });
  const std::vector<float> got = ChannelOf(m.GetOutput(0), 1);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(got[i], want[i], 2e-5) << i;
  EXPECT_STREQ(m.GetOutput(0)->Title, "Bandpass(t)");

  CTovCModulFourier none;
  none.AddInput(in.get());
  for (const char* p : {"5", "20", "0"}) none.AddParam(p);
  EXPECT_EQ(none.Execute(4103), kRunFailed);
  EXPECT_EQ(none.GetOutputCount(), 0);
}

// Window designs are -6 dB (gain 0.5) at their limits; the impulse response of
// the zero-phase filter is centred on the impulse.
TEST(FourierFilters, FirWindowDesignsHaveTheirHalfGainAtTheLimits) {
  struct Case {
    int32_t id;
    const char* design;
    std::vector<double> halfGainAt;
    std::vector<double> passAt, stopAt;
  };
  const std::vector<Case> cases = {
      {4500, "1", {0.2}, {0.0, 0.15}, {0.25, 0.45}},
      {4500, "2", {0.2}, {0.0, 0.15}, {0.25, 0.45}},
      {4501, "1", {0.2}, {0.3, 0.5}, {0.0, 0.15}},
      {4502, "1", {0.1, 0.3}, {0.2}, {0.0, 0.05, 0.35, 0.5}},
      {4503, "1", {0.1, 0.3}, {0.0, 0.05, 0.35, 0.5}, {0.2}},
  };
  const float dt = 0.5f;
  const int n = 801, centre = 400;
  auto in = Signal(Impulse(n, centre), dt);
  for (const Case& c : cases) {
    RecordingBridge bridge;
    const bool band = c.id >= 4502;
    std::vector<std::string> params = {c.design, "0", "30", "0.05", std::to_string(c.halfGainAt[0] / dt)};
    if (band) params.push_back(std::to_string(c.halfGainAt[1] / dt));
    Outcome r = RunFourier(c.id, {in.get()}, params);
    const std::string what = std::to_string(c.id) + " design " + c.design;
    ASSERT_EQ(r.valid, 1) << what << bridge.errors();
    const std::vector<float> y = ChannelOf(r.out, 1);
    for (double f : c.halfGainAt) EXPECT_NEAR(Gain(y, centre, f), 0.5, 0.01) << what << " at " << f;
    for (double f : c.passAt) EXPECT_NEAR(Gain(y, centre, f), 1.0, 0.05) << what << " at " << f;
    for (double f : c.stopAt) EXPECT_LT(Gain(y, centre, f), 0.05) << what << " at " << f;
    EXPECT_STREQ(r.out->Title, "FIRfilt(t)");
    EXPECT_EQ(bridge.errors(), "") << what;
  }
}

// Equiripple low pass of 60 dB with transition 0.04: bands [0, 0.19] and [0.21, 0.5] around the limit 0.2,
// both within the ripple 10^(-60/20) of the design target (Kaiser's length estimate, so with some margin).
TEST(FourierFilters, EquirippleDesignMeetsItsBandSpecification) {
  RecordingBridge bridge;
  const int n = 801, centre = 400;
  auto in = Signal(Impulse(n, centre));
  Outcome r = RunFourier(4500, {in.get()}, {"0", "0", "60", "0.04", "0.2"});
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  const std::vector<float> y = ChannelOf(r.out, 1);
  double pass = 0, stop = 0;
  for (double f = 0; f <= 0.19; f += 0.0025) pass = std::max(pass, std::fabs(Gain(y, centre, f) - 1));
  for (double f = 0.21; f <= 0.5; f += 0.0025) stop = std::max(stop, Gain(y, centre, f));
  EXPECT_LT(pass, 2e-3);
  EXPECT_LT(stop, 2e-3);
  EXPECT_GT(stop, 1e-5);  // an equiripple design uses its ripple
  EXPECT_NE(bridge.messages().find("Required FIR filter length:"), std::string::npos);

  // Linear phase: the same taps, delayed by the one-sided length minus 1.
  Outcome delayed = RunFourier(4500, {in.get()}, {"0", "1", "60", "0.04", "0.2"});
  ASSERT_EQ(delayed.valid, 1);
  const std::vector<float> d = ChannelOf(delayed.out, 1);
  const long m = static_cast<long>((60 - 13) / 2.324 / kPi / 0.04 - 1) / 2 + 1 + 1;  // raised to odd
  ASSERT_EQ(m % 2, 1);
  for (int t = -static_cast<int>(m) + 1; t < m; ++t)
    EXPECT_NEAR(d[static_cast<size_t>(centre + m - 1 + t)], y[static_cast<size_t>(centre + t)], 1e-6) << t;
}

TEST(FourierFilters, FirLengthsAndBandLimitTexts) {
  auto in = Signal(Mixture(2000), 1);
  struct Case {
    const char* what;
    int32_t id;
    std::vector<std::string> params;
    short result;
    const char* message;  // in the Message window
    const char* error;    // in the Error window
  };
  const std::vector<Case> cases = {
      {"Kaiser length", 4500, {"1", "0", "30", "0.02", "0.2"}, 1, "Required FIR filter length:76 (one-sided).", ""},
      {"equiripple length", 4500, {"0", "0", "100", "0.01", "0.2"}, 1,
       "Required FIR filter length:596 (one-sided).", ""},
      {"limit below the resolution", 4500, {"1", "0", "30", "0.02", "0.0001"}, 1, "",
       "Warning: Bad band limit. Automatic correction: limit=0.0004/s."},
      {"IIR edge at the Nyquist frequency", 4504, {"0", "6", "0.5", "30", "0.5"}, 1, "",
       "Warning: Bad band limit. Automatic correction: limit=0.476/s."},
      {"IIR band edges above the Nyquist frequency", 4506, {"1", "2", "0.5", "30", "0.49", "0.6"}, 1, "",
       "Warning: Bad band limits. Automatic correction: lower=0.49/s, upper=0.492/s."},
      {"band limits crossed and too close", 4502, {"0", "0", "30", "0.02", "0.2003", "0.2"}, kRunFailed, "",
       "FIR Filter generation failed. Please check band limits.\n"},
  };
  for (const Case& c : cases) {
    RecordingBridge bridge;
    Outcome r = RunFourier(c.id, {in.get()}, c.params);
    EXPECT_EQ(r.result, c.result) << c.what << bridge.errors();
    if (r.result == 1) {
      EXPECT_EQ(r.valid, 1) << c.what;
      for (float v : ChannelOf(r.out, 1)) ASSERT_TRUE(std::isfinite(v) && v != kUndefined) << c.what;
    }
    if (*c.message) {
      EXPECT_NE(bridge.messages().find(c.message), std::string::npos) << c.what << bridge.messages();
    }
    if (*c.error) {
      EXPECT_NE(bridge.errors().find(c.error), std::string::npos) << c.what << bridge.errors();
    } else {
      EXPECT_EQ(bridge.errors(), "") << c.what;
    }
  }
  // Longer than the designs take (only reachable without the range check).
  RecordingBridge bridge;
  CTovCModulFourier m;
  m.AddInput(in.get());
  EXPECT_EQ(m.FIRFilter(1, fourier_pass::kLow, 0, 100, 0.001, 0.2, 0), kRunFailed);
  EXPECT_NE(bridge.errors().find("Required FIR filter length too large (Max=2000). Please check parameters!"),
            std::string::npos);
  EXPECT_EQ(m.GetOutputCount(), 0);
}

// Designs keep no state between calls: equiripple filters designed in two
// threads at once are those designed one after the other.
TEST(FourierFilters, FirDesignsInTwoThreadsAtOnce) {
  RecordingBridge bridge;
  auto in = Signal(Mixture(3000));
  const std::vector<std::vector<std::string>> params = {{"0", "0", "60", "0.02", "0.1"},
                                                        {"0", "0", "40", "0.05", "0.3", "0.4"}};
  const int32_t ids[] = {4500, 4502};
  std::vector<float> alone[2];
  for (int k = 0; k < 2; ++k) alone[k] = ChannelOf(RunFourier(ids[k], {in.get()}, params[k]).out, 1);
  std::vector<float> together[2];
  std::thread other([&] { together[1] = ChannelOf(RunFourier(ids[1], {in.get()}, params[1]).out, 1); });
  together[0] = ChannelOf(RunFourier(ids[0], {in.get()}, params[0]).out, 1);
  other.join();
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(together[k].size(), 3000u);
    EXPECT_EQ(together[k], alone[k]) << ids[k];
  }
}

// Second-order Butterworth low pass by the bilinear transformation with prewarping:
// K = tan(pi fc / fs), b = K^2 (1, 2, 1) / D, a = (1, 2 (K^2 - 1) / D, (1 - sqrt2 K + K^2) / D), D = 1 + sqrt2 K + K^2.
TEST(FourierFilters, ButterworthIsTheTextbookDesignAppliedByTheRecursion) {
  RecordingBridge bridge;
  const float dt = 0.002f;
  const double fc = 60;
  const std::vector<float> x = Mixture(600);
  auto in = Signal(x, dt);
  Outcome r = RunFourier(4504, {in.get()}, {"0", "2", "0.5", "30", std::to_string(fc)});
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  const double K = std::tan(kPi * fc * dt), s2 = std::sqrt(2.0), D = 1 + s2 * K + K * K;
  const double b0 = K * K / D, b1 = 2 * b0, b2 = b0, a1 = 2 * (K * K - 1) / D, a2 = (1 - s2 * K + K * K) / D;
  const std::vector<float> y = ChannelOf(r.out, 1);
  double y1 = 0, y2 = 0, x1 = 0, x2 = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double v = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    EXPECT_NEAR(y[i], v, 1e-5 * std::max(1.0, std::fabs(v))) << "sample " << i;
    x2 = x1, x1 = x[i], y2 = y1, y1 = v;
  }
  EXPECT_STREQ(r.out->Title, "IIRlowpass(t)");
  EXPECT_EQ(bridge.errors(), "");
}

TEST(FourierFilters, IirFiltersAreThreeDecibelsDownAtTheirEdges) {
  const int n = 4000;
  auto in = Signal(Impulse(n, 0));
  struct Case {
    int32_t id;
    std::vector<std::string> edges;
    std::vector<double> at;
    const char* title;
  };
  const std::vector<Case> cases = {
      {4504, {"0.1"}, {0.1}, "IIRlowpass(t)"},
      {4505, {"0.2"}, {0.2}, "IIRhighpass(t)"},
      {4506, {"0.1", "0.25"}, {0.1, 0.25}, "IIRbandpass(t)"},
      // Edges in the wrong order run swapped, without a text.
      {4506, {"0.25", "0.1"}, {0.1, 0.25}, "IIRbandpass(t)"},
      {4507, {"0.1", "0.25"}, {0.1, 0.25}, "IIRbandreject(t)"},
  };
  for (const Case& c : cases) {
    RecordingBridge bridge;
    std::vector<std::string> params = {"0", "8", "0.5", "30"};
    params.insert(params.end(), c.edges.begin(), c.edges.end());
    Outcome r = RunFourier(c.id, {in.get()}, params);
    ASSERT_EQ(r.valid, 1) << c.id << bridge.errors();
    const std::vector<float> y = ChannelOf(r.out, 1);
    for (double f : c.at) EXPECT_NEAR(Gain(y, 0, f), 1 / std::sqrt(2.0), 2e-3) << c.id << " at " << f;
    EXPECT_STREQ(r.out->Title, c.title);
    EXPECT_EQ(bridge.errors(), "") << c.id;
  }
}

}  // namespace
