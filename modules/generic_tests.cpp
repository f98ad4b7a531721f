// The statistical tests of the generic module. Each runs one test of the
// modelling library (numlib/models/stat_tests.h) on the defined samples of
// its input(s), writes the result text to the Message window and returns the
// statistic and then the significance as value outputs; it makes no signal.
#include <algorithm>
#include <vector>

#include "modules/generic_module.h"
#include "modules/generic_samples.h"
#include "numlib/models/stat_tests.h"

namespace {

// The samples of input i without gaps, in the form the library takes.
struct TestSample {
  DefinedSamples s;
  explicit TestSample(const CTovModInput& in) : s(in.Data, in.Size) {}
  // Points into the vector held by s, so the TestSample has to outlive the library call; the tests
  // keep it as a local for that reason.
  const float* data() const { return s.values.data(); }
  int32_t size() const { return static_cast<int32_t>(s.values.size()); }
};

}  // namespace

// Shared ending of every test: the text, then the two value outputs.
static short Report(CTovCModulGeneric& m, const wxString& text, double statistic, double significance) {
  // Reached only after the library call has succeeded, so a failed test leaves neither text nor
  // values behind. The order of the two values is what a macro sees: the statistic first, then the
  // significance.
  m.Warning(text);
  m.AddReturnDouble(statistic);
  m.AddReturnDouble(significance);
  return 0;
}

// Gaps are removed from each input separately, so the two samples may differ in length and sample
// k of one need not belong to sample k of the other. A nonzero variances parameter of whatever
// size reaches the library as 1.
short CTovCModulGeneric::TestDiffMeans(long variances) {
  if (InputCount < 2) return kRunFailed;
  const TestSample x(Inputs[0]), y(Inputs[1]);
  double t = 0, p = 0;
  // The library signals failure by a negative status; t and p are then dropped unread.
  if (ttest(x.data(), x.size(), y.data(), y.size(), static_cast<int16_t>(variances != 0), &t, &p) < 0)
    return kRunFailed;
  return Report(*this,
                wxString::Format("Results of Student's t-test:\nt-value: %.8g\nSignificance of different means\n"
                                 "(probability of randomly equal means): %.8g\n",
                                 t, p),
                t, p);
}

// The known variance is passed on whatever the flag says, so the choice between the two forms of
// the test is left to the library. The tested mean appears twice in the text, hence the repeated
// argument in the format call.
short CTovCModulGeneric::TestMean(long varianceUnknown, double testMean, double knownVariance) {
  const TestSample x(Inputs[0]);
  double t = 0, p = 0;
  if (ttest_mean(x.data(), x.size(), testMean, static_cast<int16_t>(varianceUnknown != 0), knownVariance, &t, &p) <
      0)
    return kRunFailed;
  return Report(*this,
                wxString::Format("Results of Student's t for test mean:\nt-value: %.8g\n"
                                 "Significance of mean being different from %.8g\n"
                                 "(probability for the signal to have mean %.8g): %.8g\n",
                                 t, testMean, testMean, p),
                t, p);
}

// Takes two independent samples as TestDiffMeans does, each freed of its own gaps.
short CTovCModulGeneric::TestDiffVar() {
  if (InputCount < 2) return kRunFailed;
  const TestSample x(Inputs[0]), y(Inputs[1]);
  double f = 0, p = 0;
  if (ftest(x.data(), x.size(), y.data(), y.size(), &f, &p) < 0) return kRunFailed;
  return Report(*this,
                wxString::Format("Results of F-test:\nF-value: %.8g\nSignificance of different variances\n"
                                 "(probability of randomly equal variances): %.8g\n",
                                 f, p),
                f, p);
}

// Compares the variance of one signal with a given value and turns the library's one-sided result
// into a two-sided probability.
short CTovCModulGeneric::TestVar(double testVariance) {
  const TestSample x(Inputs[0]);
  double chi2 = 0, lower = 0;
  if (chi2_variance(x.data(), x.size(), testVariance, &chi2, &lower) < 0) return kRunFailed;
  // The library gives the lower tail P(chi-square < chi2); a variance that
  // differs in either direction is significant, so both tails count.
  const double p = std::min(1.0, 2 * std::min(lower, 1 - lower));
  return Report(*this,
                wxString::Format("Results of Chi^2-test:\nChi^2: %.8g\n"
                                 "Significance of variance being different from %.8g (two-sided)\n"
                                 "(probability for the time series to have variance %.8g): %.8g\n",
                                 chi2, testVariance, testVariance, p),
                chi2, p);
}

// Compares two histograms bin by bin. Unlike the tests built on TestSample it cannot drop gaps
// from each input alone, since that would pair bins of different positions.
short CTovCModulGeneric::TestHistograms(long secondIsData) {
  if (InputCount < 2) return kRunFailed;
  const CTovModInput& x = Inputs[0];
  const CTovModInput& y = Inputs[1];
  // Full lengths are compared, gaps included, because bins are matched by index. This also lets
  // the loop below use one bound for both inputs.
  if (x.Size != y.Size) {
    Error("Input data must have same length for Chi^2 test.\n");
    return kRunFailed;
  }
  // Bins are compared pairwise: a bin undefined in either histogram is left out of both.
  std::vector<float> first, second;
  // With 4, gap, 7 in the first input and 5, 6, 8 in the second, the pairs kept are (4, 5) and (7,
  // 8). Both vectors grow together, so they have equal length and one n serves for both.
  for (long i = 0; i < x.Size; ++i)
    if (is_defined_sample(x.Data[i]) && is_defined_sample(y.Data[i])) {
      first.push_back(x.Data[i]);
      second.push_back(y.Data[i]);
    }
  if (first.empty()) return kRunFailed;
  // Filled in by the library and shown in the text, but not among the value outputs.
  int32_t df = 0;
  double chi2 = 0, p = 0;
  const int32_t n = static_cast<int32_t>(first.size());
  // Nonzero secondIsData treats the second histogram as counted data like the first; zero treats
  // it as the reference that the first is measured against. Both calls take the same arguments, so
  // everything after them is shared.
  const int16_t status = secondIsData ? chi2_two(first.data(), second.data(), n, 1, &df, &chi2, &p)
                                      : chi2_reference(first.data(), second.data(), n, 1, &df, &chi2, &p);
  if (status < 0) return kRunFailed;
  return Report(*this,
                wxString::Format("Results of Chi^2-test with %ld degrees of freedom:\nChi^2: %.8g\n"
                                 "Significance of different distributions\n"
                                 "(probability of randomly equal distributions): %.8g\n",
                                 static_cast<long>(df), chi2, p),
                chi2, p);
}

// The inputs may have different lengths, as each sample is passed with its own size.
short CTovCModulGeneric::KSTest() {
  if (InputCount < 2) return kRunFailed;
  const TestSample x(Inputs[0]), y(Inputs[1]);
  double d = 0, p = 0;
  if (kstwo(x.data(), x.size(), y.data(), y.size(), &d, &p) < 0) return kRunFailed;
  return Report(*this,
                wxString::Format("Results of Kolmogorov-Smirnov-test:\nKolmogorov-Smirnov distance measure: %.8g\n"
                                 "Significance of different distributions\n"
                                 "(probability of randomly equal distributions): %.8g\n",
                                 d, p),
                d, p);
}

// Both samples go in with their own sizes after their gaps are removed, so no pairing by index is
// kept, in contrast to TestHistograms.
short CTovCModulGeneric::WilcoxonTest() {
  if (InputCount < 2) return kRunFailed;
  const TestSample x(Inputs[0]), y(Inputs[1]);
  double w = 0, p = 0;
  if (wilcoxon(x.data(), x.size(), y.data(), y.size(), &w, &p) < 0) return kRunFailed;
  return Report(*this,
                wxString::Format("Results of Wilcoxon-test:\nWilcoxon statistics: %.8g\n"
                                 "Significance of different distributions\n"
                                 "(probability of randomly equal distributions): %.8g\n",
                                 w, p),
                w, p);
}

// Removing gaps closes the signal up: the samples on either side of a gap are handed to the
// library as neighbours.
short CTovCModulGeneric::WhiteNoiseTest() {
  const TestSample x(Inputs[0]);
  double q = 0, p = 0;
  if (ptstat(x.data(), x.size(), &q, &p) < 0) return kRunFailed;
  return Report(*this,
                wxString::Format("Results of White-Noise-Test:\nTest value Qm: %.8g\n"
                                 "Significance of the signal not being white noise\n"
                                 "(probability of a random white noise process): %.8g\n",
                                 q, p),
                q, p);
}

// The samples go in as they are, without subtracting their mean or dividing by their deviation.
// The text accordingly speaks of the standard normal distribution, so a signal with another mean
// or spread counts as different.
short CTovCModulGeneric::NormalGaussTest() {
  const TestSample x(Inputs[0]);
  double d = 0, p = 0;
  if (gauss_test(x.data(), x.size(), &d, &p) < 0) return kRunFailed;
  return Report(*this,
                wxString::Format("Results of Gauss-Test:\nTest value d: %.8g\n"
                                 "Significance of the signal not being standard normal distributed\n"
                                 "(probability of a random Gaussian process): %.8g\n",
                                 d, p),
                d, p);
}

// Binds each test to its ID. Tests without a parameter of their own take everything from the
// inputs, so their entries read nothing.
HALVARIND_GENERIC_METHODS(
    Tests,
    {1600, [](CTovCModulGeneric& m) { return m.TestDiffMeans(m.GetParamLong(0)); }},
    {1601, [](CTovCModulGeneric& m) { return m.TestDiffVar(); }},
    {1602, [](CTovCModulGeneric& m) { return m.TestHistograms(m.GetParamLong(0)); }},
    {1603, [](CTovCModulGeneric& m) { return m.KSTest(); }},
    {1604, [](CTovCModulGeneric& m) { return m.WilcoxonTest(); }},
    {1605, [](CTovCModulGeneric& m) { return m.WhiteNoiseTest(); }},
    {1606, [](CTovCModulGeneric& m) { return m.NormalGaussTest(); }},
    {1607, [](CTovCModulGeneric& m) {
       // The flag is read as an integer, the tested mean and the known variance as doubles; this
       // order is the parameter order seen by the macro.
       return m.TestMean(m.GetParamLong(0), m.GetParamDouble(1), m.GetParamDouble(2));
     }},
    {1608, [](CTovCModulGeneric& m) { return m.TestVar(m.GetParamDouble(0)); }})
