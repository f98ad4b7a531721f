// Reference statistics and significances computed independently with mpmath
// 1.3 (30 digits) from the float32 values of the samples below: t from the
// pooled and Welch formulas with the regularised incomplete beta function,
// F larger over smaller variance with the two-sided beta tail, chi-square
// with the regularised incomplete gamma function, Kolmogorov-Smirnov from the
// empirical distribution functions and the full Kolmogorov series with
// Stephens' effective n, Wilcoxon's U from the pairs and the normal tail, and
// Ljung-Box over ten lags of the circular autocorrelation.
#include <gtest/gtest.h>

#include "generic_direct_fixture.h"
#include "recording_bridge.h"

namespace {

// The two samples differ in length, 12 values against 10, so the pooled and the Welch t differ;
// with equal lengths both formulas give the same t. They share 4.9 and 5.6, which puts ties into
// the rank test.
const std::vector<float> kX = {2.1f, 3.4f, 1.9f, 5.6f, 4.2f, 3.3f, 2.8f, 4.9f, 3.7f, 4.4f, 2.5f, 3.9f};
const std::vector<float> kY = {3.5f, 4.8f, 5.1f, 6.2f, 4.9f, 5.6f, 6.8f, 4.1f, 5.5f, 7.0f};
// (x - 3.5) / 1.1, as floats: a sample for the test against N(0, 1).
const std::vector<float> kZ = {-1.454545498f, -1.27272737f, -0.9090909362f, -0.6363636851f,
                               -0.1818182319f, -0.0909090042f, 0.1818182319f, 0.3636364639f,
                               0.6363634467f,  0.818181932f,   1.27272737f,   1.909090877f};
// Six bins in each histogram, and each adds up to 100, so scaling one to the total of another
// would change nothing. The 6 bins less one give the 5 degrees of freedom in the expected texts.
const std::vector<float> kObserved = {12, 18, 25, 20, 15, 10};
const std::vector<float> kModel = {10, 20, 25, 22, 13, 10};
const std::vector<float> kSecond = {14, 16, 27, 18, 15, 10};

// The inputs are pointers to the constants above, which outlive the table, so no sample is copied
// here. textStart is searched for in the messages and may end anywhere in the text.
struct Case {
  const char* what;
  long id;
  std::vector<const std::vector<float>*> inputs;
  std::vector<std::string> params;
  double statistic, significance;
  const char* textStart;
};

// The first value output is the statistic and the second the significance. For ID 1607 the first
// parameter chooses t (1) or z (0). In the z case the third parameter enters as a variance, not a
// standard deviation: (3.55833 - 3) / sqrt(2 / 12) = 1.3676.
TEST(GenericStatisticalTests, StatisticsAndSignificancesOfFixedSamples) {
  // Against a model each squared difference is divided by the model count: 4/10 + 4/20 + 4/22 +
  // 4/13 = 1.08951. Between two data sets the divisor is the sum of both counts: 4/26 + 4/34 +
  // 4/52 + 4/38 = 0.45368. The Wilcoxon value is not U but its distance from the mean: x is larger
  // in 16 of the 120 pairs, ties counted as one half, and 60 - 16 = 44.
  const Case cases[] = {
      {"pooled t", 1600, {&kX, &kY}, {"0"}, -3.73713027678819, 0.00129977705579622,
       "Results of Student's t-test:\nt-value: -3.7371303\n"},
      {"Welch t", 1600, {&kX, &kY}, {"1"}, -3.7399608946003, 0.00135258236401309, "Results of Student's t-test:\n"},
      {"t of the mean", 1607, {&kX}, {"1", "3", "1"}, 1.72124391715854, 0.113172152832515,
       "Results of Student's t for test mean:\nt-value: 1.7212439\nSignificance of mean being different from 3\n"
       "(probability for the signal to have mean 3): 0.11317215\n"},
      {"z of the mean", 1607, {&kX}, {"0", "3", "2"}, 1.36763175845384, 0.171427370363869,
       "Results of Student's t for test mean:\n"},
      {"F", 1601, {&kX, &kY}, {}, 1.01599138981363, 0.997711040050518, "Results of F-test:\nF-value: 1.0159914\n"},
      {"chi-square of a variance", 1608, {&kX}, {"0.5"}, 27.7783339031539, 0.00700035297021168,
       "Results of Chi^2-test:\nChi^2: 27.778334\nSignificance of variance being different from 0.5 (two-sided)\n"
       "(probability for the time series to have variance 0.5): 0.007000353\n"},
      {"chi-square against a model", 1602, {&kObserved, &kModel}, {"0"}, 1.08951048951049, 0.955027938924353,
       "Results of Chi^2-test with 5 degrees of freedom:\nChi^2: 1.0895105\n"},
      {"chi-square of two data sets", 1602, {&kObserved, &kSecond}, {"1"}, 0.453679447487497, 0.993721350776845,
       "Results of Chi^2-test with 5 degrees of freedom:\n"},
      {"Kolmogorov-Smirnov", 1603, {&kX, &kY}, {}, 0.633333333333333, 0.0131522778053584,
       "Results of Kolmogorov-Smirnov-test:\nKolmogorov-Smirnov distance measure: 0.63333333\n"},
      {"Wilcoxon", 1604, {&kX, &kY}, {}, 44, 0.00371648655209575,
       "Results of Wilcoxon-test:\nWilcoxon statistics: 44\n"},
      {"white noise", 1605, {&kX}, {}, 49.2584830563151, 3.65216616941328e-7,
       "Results of White-Noise-Test:\nTest value Qm: 49.2584"},
      {"normal", 1606, {&kZ}, {}, 0.0945293546586755, 0.999809775885446,
       "Results of Gauss-Test:\nTest value d: 0.094529355\n"},
  };
  for (const Case& c : cases) {
    // A new bridge for each case keeps the texts of earlier cases out of the search below.
    RecordingBridge bridge;
    // RunGeneric takes raw pointers, so this vector keeps the signals alive until the checks of
    // the case are done.
    std::vector<std::unique_ptr<CTovSignal>> owned;
    std::vector<CTovSignal*> inputs;
    for (const auto* v : c.inputs) {
      owned.push_back(GSig({*v}));
      inputs.push_back(owned.back().get());
    }
    GenericRun r = RunGeneric(c.id, inputs, c.params);
    // A failed ASSERT leaves the whole test, so later cases do not run; it guards the reads of
    // Return(0) and Return(1) further down.
    ASSERT_EQ(r.result, 0) << c.what << ": " << bridge.errors();
    EXPECT_EQ(r.module->GetOutputCount(), 0) << c.what;
    ASSERT_EQ(r.module->ReturnCount, 2) << c.what;
    // The tolerance is relative above 1 and absolute below it: about 4.9e-5 for the white noise
    // value 49.26, but 1e-6 for the d of 0.0945.
    EXPECT_NEAR(r.Return(0), c.statistic, 1e-6 * std::max(1.0, std::fabs(c.statistic))) << c.what;
    // The floor of 1e-3 keeps tiny significances from needing more digits than the method gives:
    // for 3.65e-7 the allowed error is 1e-9.
    EXPECT_NEAR(r.Return(1), c.significance, 1e-6 * std::max(1e-3, c.significance)) << c.what;
    EXPECT_NE(bridge.messages().find(c.textStart), std::string::npos) << c.what << "\n" << bridge.messages();
    // The value outputs are the shortest texts that read back as the doubles.
    EXPECT_EQ(std::stod(r.Returns()[0]), r.Return(0));
  }
}

// A refused run must leave nothing half done: no value output may have been added before the
// method found its input unusable.
TEST(GenericStatisticalTests, RefusalsAddNoValueOutputs) {
  struct Refusal {
    const char* what;
    long id;
    std::vector<std::vector<float>> inputs;
    std::vector<std::string> params;
    const char* error;
  };
  const Refusal cases[] = {
      {"histograms of different lengths", 1602, {{1, 2, 3}, {1, 2}}, {"0"},
       "Input data must have same length for Chi^2 test.\n"},
      {"t test of one sample value", 1600, {{1}, {1, 2, 3}}, {"0"}, ""},
      {"F test of a constant", 1601, {{1, 1, 1}, {1, 2, 3}}, {}, "bad statistics in ttest() "},
      {"white noise test of a constant", 1605, {{2, 2, 2, 2}}, {}, "Signal has zero variance"},
      {"variance tested against 0", 1608, {{1, 2, 3}}, {"0"}, ""},
  };
  // The samples are stored in the table itself here, as each case has its own, and are wrapped
  // into signals in the same way as above.
  for (const Refusal& c : cases) {
    RecordingBridge bridge;
    std::vector<std::unique_ptr<CTovSignal>> owned;
    std::vector<CTovSignal*> inputs;
    for (const auto& v : c.inputs) {
      owned.push_back(GSig({v}));
      inputs.push_back(owned.back().get());
    }
    GenericRun r = RunGeneric(c.id, inputs, c.params);
    EXPECT_EQ(r.result, kRunFailed) << c.what;
    EXPECT_EQ(r.module->ReturnCount, 0) << c.what;
    EXPECT_EQ(bridge.messages(), "") << c.what;
    // Only a part of the error text has to match, so a method may put more around it.
    EXPECT_NE(bridge.errors().find(c.error), std::string::npos) << c.what << ": " << bridge.errors();
  }
}

TEST(GenericStatisticalTests, GapsAreLeftOutOfTheSamples) {
  // These are the values of kX with one gap inside and one at the end. The expected t is therefore
  // the pooled one of the fixed cases; a gap counted as a value, or one that also removed its
  // partner in kY, would change it.
  const std::vector<float> withGaps = {2.1f, kUndefined, 3.4f, 1.9f, 5.6f, 4.2f, 3.3f, 2.8f, 4.9f, 3.7f, 4.4f,
                                       2.5f, 3.9f, kUndefined};
  auto a = GSig({withGaps});
  auto b = GSig({kY});
  GenericRun r = RunGeneric(1600, {a.get(), b.get()}, {"0"});
  ASSERT_EQ(r.result, 0);
  EXPECT_NEAR(r.Return(0), -3.73713027678819, 1e-5);
}

TEST(GenericStatisticalTests, HistogramBinsUndefinedInEitherSignalAreLeftOutOfBoth) {
  // Without the two bins that hold a gap these are the histograms of the
  // fixed cases above, so the statistics are those.
  const std::vector<float> observed = {12, 18, kUndefined, 25, 20, 15, 10, 30};
  // The gaps sit in different bins, index 2 of the first signal and index 7 of this one. Dropping
  // them from each signal separately would leave two lists of 7 bins, equal in length but shifted
  // against each other, with 25 compared to 9.
  const std::vector<float> model = {10, 20, 9, 25, 22, 13, 10, kUndefined};
  const std::vector<float> second = {14, 16, 9, 27, 18, 15, 10, kUndefined};
  const struct {
    const std::vector<float>* other;
    const char* secondIs;
    double chi2, p;
  } cases[] = {
      {&model, "0", 1.08951048951049, 0.955027938924353},
      {&second, "1", 0.453679447487497, 0.993721350776845},
  };
  for (const auto& c : cases) {
    RecordingBridge bridge;
    auto a = GSig({observed});
    auto b = GSig({*c.other});
    GenericRun r = RunGeneric(1602, {a.get(), b.get()}, {c.secondIs});
    ASSERT_EQ(r.result, 0) << bridge.errors();
    EXPECT_NEAR(r.Return(0), c.chi2, 1e-6) << c.secondIs;
    EXPECT_NEAR(r.Return(1), c.p, 1e-6) << c.secondIs;
    // Of 8 bins 6 remain, so the degrees of freedom must follow the bins used and not the length
    // of the signals.
    EXPECT_NE(bridge.messages().find("with 5 degrees of freedom"), std::string::npos) << bridge.messages();
  }
}

}  // namespace
