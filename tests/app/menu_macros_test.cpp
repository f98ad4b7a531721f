// The five macros that the default function menus name, as shipped in the
// installation's macros folder, run through the batch command line and
// checked against results known independently of the program.
#include <cmath>
#include <random>

#include "program_fixture.h"

using namespace program_test;

namespace {

const fs::path kMacros = HALVARIND_MACRO_DIR;

class MenuMacrosTest : public ProgramTest {
 protected:
  void WriteSignal(const std::string& name, const std::vector<double>& y, double step) {
    std::ostringstream text;
    text.precision(9);
    text << "Halvarind 2.0 data file\ndatatype: SIGNAL\ntitle: " << name << "\nxsize: " << y.size()
         << "\nysize: 0\nxscale: " << step
         << "\nyscale: 0\ndim: 1\nxshift: 0\nyshift: 0\nxunit: s\nyunit: V\nzunit: \nwavelettype: \n"
            "waveletname: \noctaves: 0\nvoices: 0\nbegin comment\nend comment\n";
    for (double v : y) text << v << "\n";
    write_text(dir_ / (name + ".hva"), text.str());
  }
  // Runs file:call and returns the samples of its result.
  std::vector<float> Call(const std::string& file, const std::string& call) {
    std::string err;
    const fs::path errors = dir_ / "errors.txt";
    EXPECT_EQ(Run({"-b", "-m" + (kMacros / file).string() + ":" + call, "-oresult.hva", "-e" + errors.string()}, &err), 0)
        << call << "\n" << err << read_text(errors);
    return samples_of(dir_ / "result.hva");
  }
};

TEST_F(MenuMacrosTest, DifferenceAndQuotientArePointwise) {
  std::vector<double> a, b;
  for (int i = 0; i < 16; ++i) {
    a.push_back(1 + 0.5 * i);
    b.push_back(2 + std::sin(i));
  }
  WriteSignal("a", a, 0.01);
  WriteSignal("b", b, 0.01);
  const std::vector<float> d = Call("Difference.hvm", "Difference(a.hva,b.hva)");
  const std::vector<float> q = Call("Quotient.hvm", "Quotient(a.hva,b.hva)");
  ASSERT_EQ(d.size(), a.size());
  ASSERT_EQ(q.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(d[i], a[i] - b[i], 1e-5) << i;
    EXPECT_NEAR(q[i], a[i] / b[i], 1e-5) << i;
  }
}

// Magnitude-squared coherence: 1 where y is x through a linear filter, and
// S / (S + N) = 1/2 where y is x plus independent noise of the same power
// (a Welch estimate over K segments is biased up by about (1 - c)^2 / K).
TEST_F(MenuMacrosTest, CoherenceOfAFilteredCopyAndOfACopyWithNoise) {
  std::mt19937 random(7);
  std::normal_distribution<double> gauss;
  const int n = 4096;
  std::vector<double> x(n), filtered(n), noisy(n);
  for (int i = 0; i < n; ++i) x[i] = gauss(random);
  for (int i = 0; i < n; ++i) {
    filtered[i] = x[i] + 0.5 * (i ? x[i - 1] : 0.0);
    noisy[i] = x[i] + gauss(random);
  }
  WriteSignal("x", x, 0.001);
  WriteSignal("filtered", filtered, 0.001);
  WriteSignal("noisy", noisy, 0.001);
  const std::vector<float> one = Call("Coherence.hvm", "Coherence(x.hva,filtered.hva,256,128)");
  ASSERT_EQ(one.size(), 128u);
  for (size_t k = 1; k < one.size(); ++k) EXPECT_NEAR(one[k], 1.0, 0.02) << k;
  const std::vector<float> half = Call("Coherence.hvm", "Coherence(x.hva,noisy.hva,256,128)");
  ASSERT_EQ(half.size(), 128u);
  double mean = 0;
  for (float c : half) {
    EXPECT_GE(c, 0.0f);
    EXPECT_LE(c, 1.0f);
    mean += c / half.size();
  }
  EXPECT_NEAR(mean, 0.5 + 0.25 / 31, 0.03);
}

// The power of a sine of amplitude A is A^2 / 2: the band pass keeps the
// one tone inside its band.
TEST_F(MenuMacrosTest, MomentaryBandpowerIsThePowerOfTheToneInTheBand) {
  const double rate = 1000;
  std::vector<double> y;
  for (int i = 0; i < 4000; ++i)
    y.push_back(2 * std::sin(2 * M_PI * 50 * i / rate) + std::sin(2 * M_PI * 200 * i / rate));
  WriteSignal("tones", y, 1 / rate);
  for (const auto& [band, power] : {std::pair<std::string, double>{"30,70", 2.0}, {"150,250", 0.5}}) {
    const std::vector<float> p = Call("MomentaryBandpower.hvm", "Momentary_bandpower(tones.hva," + band + ",0.1,0.1)");
    ASSERT_NEAR(double(p.size()), double(y.size()), 1);  // the estimator may drop its first sample
    double mean = 0;
    for (size_t i = p.size() / 2; i < p.size(); ++i) mean += p[i] / (p.size() - p.size() / 2);
    EXPECT_NEAR(mean, power, 0.1 * power) << band;
  }
}

// A spike on a slow tone: the transient reconstruction keeps the spike where
// it was and drops the tone (energy 512 against the spike's 25).
TEST_F(MenuMacrosTest, TransReconstructKeepsTheSpikeAndDropsTheTone) {
  std::vector<double> y;
  for (int i = 0; i < 1024; ++i) y.push_back(std::sin(2 * M_PI * 5 * i / 1024));
  y[600] += 5;
  WriteSignal("spike", y, 1);
  const std::vector<float> t = Call("TransReconstruct.hvm", "TransReconstruct(spike.hva,5,8,2.0,0)");
  ASSERT_EQ(t.size(), y.size());
  size_t peak = 0;
  double energy = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    energy += double(t[i]) * t[i];
    if (std::fabs(t[i]) > std::fabs(t[peak])) peak = i;
  }
  EXPECT_EQ(peak, 600u);
  EXPECT_GT(std::fabs(t[peak]), 4.0);
  EXPECT_NEAR(energy, 25, 5);
}

}  // namespace
