/*
 * Checks the curve fits of the generic module against data made from known parameters, then their
 * refusals and their catalogue entries. A table row gives true values, start values and a formula;
 * the formula makes the samples, the start values become parameter texts, and the module runs on
 * both. The fitted values are read back from the messages that the bridge recorded, so the bridge
 * must exist before the run and the wording of the final log block matters to these tests.
 * Parameter vectors are kept term by term, while the module takes its texts parameter kind by
 * parameter kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "catalog/func_catalog.h"
#include "catalog/module_registry.h"
#include "generic_direct_fixture.h"
#include "recording_bridge.h"

namespace {

using Model = std::function<double(double x, const std::vector<double>& p)>;
const double kPi = std::acos(-1.0);

// Describes one model with the data to make from it. The vectors truth and start hold params
// values for each term, and order terms, or a single term when order is 0. Indices in fixed count
// through the same flat vector.
struct Recovery {
  long id;
  short order;  // 0: the model has no order parameter
  int params;   // per term
  // With two terms of three parameters, {2, -1, 0.8, 1, 1.5, 0.6} is the term 2, -1, 0.8 followed
  // by the term 1, 1.5, 0.6.
  std::vector<double> truth, start;  // term-major
  // Both ends are sampled. They must stay where the formula is defined, such as inside 0 < x < 1
  // for a logarithm of -log(x).
  double x0, x1;
  Model model;  // the closed form of the whole model
  std::vector<int> fixed = {};  // indices held at their start (= true) value
};

// The closed forms of the models, written out here so that a model mapped to
// the wrong function ID cannot pass; starts lie a few to tens of per cent off.
std::vector<Recovery> Recoveries() {
  // Turns the formula of one term into a model of any number of terms. The inner lambda copies m
  // and term, since it outlives this call.
  auto sumTerms = [](int m, std::function<double(double, const double*)> term) {
    return [m, term](double x, const std::vector<double>& p) {
      double y = 0;
      // Steps from term to term and hands over a pointer to the term's first value: six values
      // with m = 3 give k = 0 and k = 3. The bound keeps a term from reading past the end.
      for (size_t k = 0; k + static_cast<size_t>(m) <= p.size(); k += static_cast<size_t>(m)) y += term(x, &p[k]);
      return y;
    };
  };
  // The order counts terms, not the degree: 1555 with order 3 has p[0] to p[2] and is a parabola.
  // In 1556 the values alternate between numerator and denominator. Its p[1] is held at 1 because
  // a common factor in both gives the same curve, so free values would have no single solution.
  // The order of the rows matters, as tests pick rows by index and pair them with titles.
  return {
      {1550, 2, 3, {2, -1, 0.8, 1, 1.5, 0.6}, {1.8, -0.9, 0.9, 1.2, 1.4, 0.5}, -4, 4,
       sumTerms(3, [](double x, const double* p) {
         // With this prefactor p[0] is the area under the peak, not its height: the first term
         // reaches 2 / (1.772 * 0.8), about 1.41.
         return p[0] / (std::sqrt(kPi) * p[2]) * std::exp(-std::pow((x - p[1]) / p[2], 2));
       })},
      {1552, 1, 3, {1.5, 0.2, 0.7}, {1, 0, 1}, -5, 5, sumTerms(3, [](double x, const double* p) {
         return p[0] / (kPi * p[2] * (1 + std::pow((x - p[1]) / p[2], 2)));
       })},
      {1553, 1, 3, {1.2, 2.1, 0.3}, {1, 2.0, 0.2}, 0, 5,
       sumTerms(3, [](double x, const double* p) { return p[0] * std::sin(p[1] * x + p[2]); })},
      {1554, 1, 4, {1.2, 2.1, 0.3, 1.7}, {1, 2.0, 0.4, 1.5}, 0, 5, sumTerms(4, [](double x, const double* p) {
         return p[0] * std::exp(-x / p[3]) * std::sin(p[1] * x + p[2]);
       })},
      {1555, 3, 1, {1, -2, 0.5}, {0, 0, 0}, -2, 2,
       [](double x, const std::vector<double>& p) { return p[0] + p[1] * x + p[2] * x * x; }},
      {1556, 2, 2, {1, 1, 0.5, 0.3}, {0.8, 1, 0.6, 0.2}, 0, 4,
       [](double x, const std::vector<double>& p) { return (p[0] + p[2] * x) / (p[1] + p[3] * x); }, {1}},
      {1557, 1, 3, {2, 1.3, 0.4}, {1.8, 1, 0.5}, -4, 4,
       sumTerms(3, [](double x, const double* p) { return p[0] / (1 + std::exp(-p[1] * (x - p[2]))); })},
      {1558, 0, 5, {0.5, 2, -1, 0.8, 3}, {0.4, 1.8, -0.8, 0.7, 2.5}, 0, 10,
       [](double x, const std::vector<double>& p) {
         return p[0] + p[1] * std::exp(-x / p[3]) + p[2] * std::exp(-x / p[4]);
       }},
      {1559, 0, 3, {0.5, 1.3, -1}, {0.4, 1.2, -0.9}, 0, 5,
       [](double x, const std::vector<double>& p) { return p[0] + p[1] * std::log(x - p[2]); }},
      {1560, 1, 1, {1.5}, {1}, 1, 5, sumTerms(1, [](double x, const double* p) { return 1 - std::pow(x, -p[0]); })},
      {1561, 1, 4, {1, 3, 0.5, 0.8}, {1.2, 2.8, 0.4, 1}, -4, 5, sumTerms(4, [](double x, const double* p) {
         // The curve runs from p[0] on the left to p[1] on the right when p[3] is positive, and
         // passes halfway at x = p[2]: here 2 at x = 0.5.
         return p[1] + (p[0] - p[1]) / (1 + std::exp((x - p[2]) / p[3]));
       })},
      {1562, 1, 4, {2, 1.5, -0.5, 1.7}, {1.8, 1.3, -0.4, 1.5}, 0, 3, sumTerms(4, [](double x, const double* p) {
         // The base of the power must not be negative, as p[3] is not a whole number. From x = 0
         // on it is at least 1.5 * 0.5 = 0.75.
         return p[0] * (1 - std::exp(-std::pow(p[1] * (x - p[2]), p[3])));
       })},
      {1563, 1, 2, {2, 1.5}, {1.5, 1}, 0.5, 5,
       sumTerms(2, [](double x, const double* p) { return p[0] * x / (p[1] + x); })},
      {1564, 1, 4, {0.5, 1, 0.4, 0.2}, {0.45, 1.1, 0.35, 0.22}, 0, 5, sumTerms(4, [](double x, const double* p) {
         const double t = x + p[0];
         return t / (p[1] + p[2] * t + p[3] * t * t);
       })},
      {1565, 1, 4, {2, 0.5, 1.2, 0.8}, {1.9, 0.45, 1.1, 0.85}, -3, 4, sumTerms(4, [](double x, const double* p) {
         return p[0] * std::pow(1 + std::exp(-(p[1] + p[2] * x) / p[3]), p[3]);
       })},
      {1566, 0, 3, {3, 2, 0.7}, {2.5, 1.5, 0.5}, 0, 8,
       [](double x, const std::vector<double>& p) { return p[0] - p[1] * std::exp(-p[2] * x); }},
      {1567, 1, 2, {1.5, 2}, {1.2, 1.8}, 0.05, 0.95,
       sumTerms(2, [](double x, const double* p) { return p[0] * std::log(-p[1] * std::log(x)); })},
      {1568, 1, 3, {2, 0.8, 1.6}, {1.8, 0.7, 1.4}, 0.2, 6,
       sumTerms(3, [](double x, const double* p) { return p[0] * std::pow(1 - std::exp(-p[1] * x), p[2]); })},
      {1569, 1, 3, {1, 0.5, 0.3}, {0.8, 0.6, 0.2}, 0.2, 5,
       sumTerms(3, [](double x, const double* p) { return x / (p[0] + p[1] * x + p[2] * std::sqrt(x)); })},
      {1570, 1, 3, {1, 0.5, 1.7}, {0.9, 0.6, 1.5}, 0.2, 4,
       sumTerms(3, [](double x, const double* p) { return 1 / (p[0] + p[1] * std::pow(x, p[2])); })},
      {1571, 1, 3, {2, 1.5, 2.3}, {1.8, 1.3, 2}, 0.1, 6, sumTerms(3, [](double x, const double* p) {
         // At x = p[1] the fraction is one half, so the true curve has the value 1 at x = 1.5.
         return p[0] * std::pow(x, p[2]) / (std::pow(p[1], p[2]) + std::pow(x, p[2]));
       })},
  };
}

// The start-value and flag texts of every parameter kind from a term-major vector.
std::vector<std::string> FitParams(const Recovery& c) {
  std::vector<std::string> out;
  if (c.order) out.push_back(std::to_string(c.order));
  // A model without an order still has one term, but gets no order text in front, so its first
  // text is already a start list.
  const int terms = c.order ? c.order : 1;
  for (int j = 0; j < c.params; ++j) {
    std::string starts, flags;
    for (int k = 0; k < terms; ++k) {
      // Changes from term order to kind order. For the Gauss row, j = 0 picks the indices 0 and 3
      // and gives "1.8;1.2", j = 1 picks 1 and 4 and gives "-0.9;1.4".
      const size_t idx = static_cast<size_t>(k * c.params + j);
      std::ostringstream s;
      s.precision(9);
      s << c.start[idx];
      starts += (k ? ";" : "") + s.str();
      const bool held = std::find(c.fixed.begin(), c.fixed.end(), static_cast<int>(idx)) != c.fixed.end();
      // Flags are joined by commas, start values by semicolons. The ratio model, with index 1
      // held, gets "0,1" for its second kind.
      flags += std::string(k ? "," : "") + (held ? "0" : "1");
    }
    out.push_back(starts);
    out.push_back(flags);
  }
  return out;
}

// The parameter values of the log's final block, in term-major order.
std::vector<double> FinalParameters(const std::string& log) {
  std::vector<double> p;
  // Searching from this heading passes over parameter values logged earlier. Without the heading
  // the result is empty, which callers catch by checking the size before they use an index.
  size_t at = log.find("Finally:\n");
  while (at != std::string::npos && (at = log.find("p[", at)) != std::string::npos) {
    // Relies on " = " following the bracket. Moving on to the number also takes the search past
    // this entry, so the loop advances.
    at = log.find(" = ", at) + 3;
    // stod stops at the first character that is not part of the number, so text after the value
    // does no harm.
    p.push_back(std::stod(log.substr(at)));
  }
  return p;
}

// 60 points make 59 steps, hence the kPoints - 1 in the step. The weight signals of the refusal
// test use the same count to match the data.
constexpr int kPoints = 60;

std::unique_ptr<CTovSignal> Samples(const Recovery& c, const char* title = "t0") {
  // The step is rounded to float first and the model is then evaluated at x values built from that
  // rounded step. So the samples belong to the x axis that the signal carries, not to the ideal
  // one. From -4 to 4 the step is about 0.1356.
  const float step = static_cast<float>((c.x1 - c.x0) / (kPoints - 1)), shift = static_cast<float>(c.x0);
  std::vector<float> y;
  for (int i = 0; i < kPoints; ++i)
    y.push_back(static_cast<float>(c.model(static_cast<float>(i * static_cast<double>(step) + shift), c.truth)));
  return GSig({y}, kSigSignal, step, shift, title, "s", "mV");
}

TEST(GenericFits, EveryModelRecoversExactSyntheticDataFromOffsetStarts) {
  const char* titles[] = {"GaussFitting",   "LorentzFitting",  "SineFitting",   "DampedSineFitting",
                          "PolynomFitting", "PolynomRatioFitting", "LogistFitting", "ExpDecayFitting",
                          "LogFitting",     "ParetoFitting",   "BoltzmannFitting", "WeibullFitting",
                          "HyperbolaFitting", "NelderFitting", "RichardsFitting", "MonomolFitting",
                          "BradleyFitting", "ChapmanFitting",  "GunaryFitting", "HarrisFitting",
                          "HillFitting"};
  const std::vector<Recovery> cases = Recoveries();
  // Guards titles[n] below: there are 21 titles, in the order of the table, so a new row needs its
  // title at the same place.
  ASSERT_EQ(cases.size(), 21u);
  for (size_t n = 0; n < cases.size(); ++n) {
    const Recovery& c = cases[n];
    // A new log for each model matters, since FinalParameters reads from the first final block it
    // finds.
    RecordingBridge bridge;
    auto s = Samples(c);
    GenericRun r = RunGeneric(c.id, {s.get()}, FitParams(c));
    ASSERT_EQ(r.result, 1) << c.id << ": " << bridge.errors();
    ASSERT_EQ(r.valid, 1) << c.id;
    EXPECT_EQ(r.out->Type, kSigSignal) << c.id;
    EXPECT_EQ(std::string(r.out->Title), std::string(titles[n]) + "(t0)");
    EXPECT_FLOAT_EQ(r.out->Scale, s->Scale) << c.id;
    EXPECT_FLOAT_EQ(r.out->Shift, s->Shift) << c.id;
    EXPECT_EQ(r.out->UnitY, "mV") << c.id;

    // Terms of a sum can change places without changing the curve. Comparing by index therefore
    // relies on start values that lie near their own term.
    const std::vector<double> p = FinalParameters(bridge.messages());
    ASSERT_EQ(p.size(), c.truth.size()) << c.id << "\n" << bridge.messages();
    // The tolerance is relative above 1 and absolute below: a true 3 may be off by 0.006, a true
    // 0.2 by 0.002.
    for (size_t k = 0; k < p.size(); ++k)
      EXPECT_NEAR(p[k], c.truth[k], 2e-3 * std::max(1.0, std::fabs(c.truth[k]))) << c.id << " parameter " << k;
    const std::vector<float> curve = r.Channel(), data = ChannelOf(s.get(), 1);
    ASSERT_EQ(curve.size(), data.size());
    for (size_t i = 0; i < curve.size(); ++i)
      EXPECT_NEAR(curve[i], data[i], 1e-3 * std::max(1.0f, std::fabs(data[i]))) << c.id << " sample " << i;
  }
}

// Models defined at x = 0 fit data that start there: the derivatives hold
// x^c ln x and the like, whose limit at 0 is 0.
TEST(GenericFits, ModelsDefinedAtZeroFitDataFromZero) {
  for (const Recovery& full : Recoveries()) {
    if (full.id != 1569 && full.id != 1570 && full.id != 1571) continue;
    // A copy, because the rows are read as const and the range has to change. Moving x0 to 0 puts
    // the first sample exactly at x = 0, where the true curves give 0, 1 and 0.
    Recovery c = full;
    c.x0 = 0;
    RecordingBridge bridge;
    auto s = Samples(c);
    GenericRun r = RunGeneric(c.id, {s.get()}, FitParams(c));
    ASSERT_EQ(r.result, 1) << c.id << ": " << bridge.errors();
    ASSERT_EQ(r.valid, 1) << c.id;
    EXPECT_EQ(bridge.errors(), "") << c.id;
    const std::vector<double> p = FinalParameters(bridge.messages());
    ASSERT_EQ(p.size(), c.truth.size()) << c.id << "\n" << bridge.messages();
    for (size_t k = 0; k < p.size(); ++k)
      EXPECT_NEAR(p[k], c.truth[k], 2e-3 * std::max(1.0, std::fabs(c.truth[k]))) << c.id << " parameter " << k;
  }
}

// The two-peak row of the table, built once. The static object keeps the returned reference valid
// for the whole run.
const Recovery& Gauss() {
  static const Recovery g = Recoveries()[0];
  return g;
}

TEST(GenericFits, PlotInputGivesAPlotWhoseFirstChannelRepeatsX) {
  const Recovery one = {1552, 1, 3, {1.5, 0.2, 0.7}, {1, 0, 1}, -5, 5, Recoveries()[1].model};
  std::vector<float> x, y;
  for (int i = 0; i < 40; ++i) {
    // Squares modulo 41 jump about: i = 6 gives 36 and x = 4, i = 7 gives 8 and x = -3. As i and
    // 41 - i have the same remainder, x values also repeat, so a plot may hold two points at one
    // x.
    x.push_back(-5 + 0.25f * static_cast<float>(i * i % 41));  // unordered abscissae
    y.push_back(static_cast<float>(one.model(x.back(), one.truth)));
  }
  auto plot = GSig({x, y}, kSigPlot);
  RecordingBridge bridge;
  GenericRun r = RunGeneric(1552, {plot.get()}, FitParams(one));
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  EXPECT_EQ(r.out->Type, kSigPlot);
  ASSERT_EQ(r.out->Dim, 2);
  // Exact equality, since the abscissae are passed on and not computed anew from an origin and a
  // step.
  EXPECT_EQ(r.Channel(1), x);
  for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(r.Channel(2)[i], y[i], 1e-4) << i;
}

TEST(GenericFits, WeightsSteerTheFit) {
  // Data that follow a Gauss peak except for one outlier: a large standard
  // deviation there lets the fit ignore it, unit weights do not.
  const Recovery& g = Gauss();
  auto s = Samples(g);
  std::vector<float> y = ChannelOf(s.get(), 1), w(y.size(), 1.0f);
  // Sample 30 lies at about x = 0.07, between the peaks at -1 and 1.5.
  y[30] += 1.0f;
  // As a standard deviation, 1e4 divides the squared residual by 1e8, which leaves the outlier
  // next to no pull.
  w[30] = 1e4f;
  auto outlier = GSig({y}, kSigSignal, s->Scale, s->Shift);
  auto weights = GSig({w}, kSigSignal, s->Scale, s->Shift);
  GenericRun weighted = RunGeneric(1550, {outlier.get(), weights.get()}, FitParams(g));
  GenericRun plain = RunGeneric(1550, {outlier.get()}, FitParams(g));
  // A failed run leaves valid at 0, so the product also catches a failure of either run before its
  // curve is read.
  ASSERT_EQ(weighted.valid * plain.valid, 1);
  const std::vector<float> truth = ChannelOf(s.get(), 1);
  // Sample 10, at about x = -2.64, is far from the outlier. The error there shows that the plain
  // fit is bent as a whole and not just near the bad point.
  EXPECT_NEAR(weighted.Channel()[10], truth[10], 1e-3);
  EXPECT_GT(std::fabs(plain.Channel()[10] - truth[10]), 1e-3);
}

TEST(GenericFits, HeldParametersKeepTheirStartValue) {
  RecordingBridge bridge;
  const Recovery& g = Gauss();
  // The start list stays empty because the parameter texts are written by hand below; only the
  // true values and the range are needed to make samples.
  auto s = Samples({1550, 1, 3, {2, -1, 0.8}, {}, -4, 4, g.model});
  // The width is held at 1 (true 0.8): the curve uses 1.
  GenericRun r = RunGeneric(1550, {s.get()}, {"1", "1.5", "1", "-0.8", "1", "1", "0"});
  ASSERT_EQ(r.valid, 1) << bridge.errors();
  const std::vector<double> p = FinalParameters(bridge.messages());
  ASSERT_EQ(p.size(), 3u);
  // Exact, because a held value is not adjusted at all; a tolerance would hide small steps away
  // from the start.
  EXPECT_EQ(p[2], 1.0);
}

TEST(GenericFits, StartListsSeparatedByCommaOrSemicolon) {
  const Recovery& g = Gauss();
  auto s = Samples(g);
  for (const char* centres : {"-0.9;1.4", "-0.9,1.4"}) {
    RecordingBridge bridge;
    // One flag is given for two terms and serves both: the second centre still moves from 1.4 to
    // 1.5.
    GenericRun r = RunGeneric(1550, {s.get()}, {"2", "1.8;1.2", "1", centres, "1", "0.9;0.5", "1"});
    ASSERT_EQ(r.valid, 1) << centres << bridge.errors();
    const std::vector<double> p = FinalParameters(bridge.messages());
    ASSERT_EQ(p.size(), 6u);
    // Index 4 is the centre of the second term (3 + 1). It comes out right only if the list was
    // split at the separator under test.
    EXPECT_NEAR(p[4], 1.5, 2e-3) << centres;
  }
}

TEST(GenericFits, RefusalsWithTheirTexts) {
  const Recovery& g = Gauss();
  auto data = Samples(g);
  auto plot3 = GSig({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, kSigPlot);
  auto plot = GSig({{0, 1, 2, 3}, {1, 2, 1, 0}}, kSigPlot);
  auto shortWeights = GSig({{1, 1, 1}});
  auto twoChannelWeights = GSig({std::vector<float>(kPoints, 1), std::vector<float>(kPoints, 1)}, kSigChannel,
                                data->Scale, data->Shift);
  // This signal and the next two each differ from the data in one property, so that each
  // comparison is tested alone. The differences are small: 0.01 is less than a tenth of the step,
  // and the factor 1.0001 changes the step by about 1.4e-5.
  auto shiftedWeights = GSig({std::vector<float>(kPoints, 1)}, kSigSignal, data->Scale, data->Shift + 0.01f);
  auto rescaledWeights = GSig({std::vector<float>(kPoints, 1)}, kSigSignal, data->Scale * 1.0001f, data->Shift);
  auto fewerWeights = GSig({std::vector<float>(kPoints - 1, 1)}, kSigSignal, data->Scale, data->Shift);
  // The x values are 0, 0.1 and 0.2, so the first sample alone lies on the limit; the next signal
  // starts at -1 and stays below 0.
  auto atZero = GSig({{1, 2, 3}}, kSigSignal, 0.1f, 0);
  auto belowZero = GSig({{1, 2, 3}}, kSigSignal, 0.1f, -1);
  const std::vector<std::string> gauss = {"1", "1", "1", "0", "1", "1", "1"};
  const std::vector<std::string> two = {"1", "1", "1", "1", "1"};
  struct Case {
    const char* what;
    long id;
    std::vector<CTovSignal*> inputs;
    std::vector<std::string> params;
    const char* error;
  };
  const Case cases[] = {
      {"three-channel plot", 1550, {plot3.get()}, gauss,
       "Fitting functions: No appropriate XY input data (wrong dimension)"},
      {"three inputs", 1550, {data.get(), data.get(), data.get()}, gauss,
       "Fitting does not take more than 2 signals as input!"},
      {"two-channel weights", 1550, {data.get(), twoChannelWeights.get()}, gauss,
       "Weighting signal for fitting must be of standard (single-channel) type!"},
      {"weights of another shift", 1550, {data.get(), shiftedWeights.get()}, gauss,
       "Size, scale and shift must be identical!"},
      {"weights of another scale", 1550, {data.get(), rescaledWeights.get()}, gauss,
       "Size, scale and shift must be identical!"},
      {"fewer weights", 1550, {data.get(), fewerWeights.get()}, gauss, "Size, scale and shift must be identical!"},
      {"fewer weights than plot points", 1550, {plot.get(), shortWeights.get()}, gauss,
       "Size, scale and shift must be identical!"},
      {"one start value for two terms", 1550, {data.get()}, {"2", "1.0", "1", "0;1", "1", "1;1", "1"},
       "Number of coefficients does not match order."},
      {"Bradley at x = 0", 1567, {atZero.get()}, two, "Bradley fitting: x values must be > 0!"},
      {"Gunary below x = 0", 1569, {belowZero.get()}, {"1", "1", "1", "1", "1", "0.5", "1"},
       "Gunary fitting: x values must be positive!"},
      {"Harris below x = 0", 1570, {belowZero.get()}, {"1", "1", "1", "1", "1", "0.5", "1"},
       "Cannot calculate rational power of values < 0!"},
      {"Hill below x = 0", 1571, {belowZero.get()}, {"1", "1", "1", "1", "1", "1.5", "1"},
       "Cannot calculate rational power of values < 0!"},
  };
  for (const Case& c : cases) {
    RecordingBridge bridge;
    GenericRun r = RunGeneric(c.id, c.inputs, c.params);
    EXPECT_EQ(r.result, kRunFailed) << c.what;
    EXPECT_EQ(r.out, nullptr) << c.what;
    // Looks for the text inside the recorded errors, so further text around it does not fail the
    // case.
    EXPECT_NE(bridge.errors().find(c.error), std::string::npos) << c.what << ": " << bridge.errors();
  }
  // The Gunary model starts at x = 0 without refusal.
  RecordingBridge bridge;
  auto gunary = Samples(Recoveries()[18]);
  // The y values were made for x from 0.2 on and are set to start at 0, so they no longer follow
  // the model exactly. For that reason the check is that the run is not refused, not what it
  // finds.
  auto fromZero = GSig({ChannelOf(gunary.get(), 1)}, kSigSignal, gunary->Scale, 0);
  EXPECT_NE(RunGeneric(1569, {fromZero.get()}, {"1", "1", "1", "0.5", "1", "0.3", "1"}).result, kRunFailed)
      << bridge.errors();
}

// ---------------------------------------------------------------- catalogue

const CTovFuncCatalog& Catalogue() {
  // Built on first use and shared by the catalogue tests. It is never deleted, so record pointers
  // taken from it stay valid until the program ends.
  static CTovFuncCatalog* catalog = [] {
    auto* c = new CTovFuncCatalog(nullptr);
    // Adds the fits only if they are not there yet, so entries are not built twice.
    if (!c->Find(1550)) c->BuildCurveFits();  // until the generic builder lands beside it
    return c;
  }();
  return *catalog;
}

TEST(GenericFitsCatalogue, TwentyOneEntriesWithTheirLayout) {
  struct Entry {
    long id;
    const char* name;
    // Each parameter kind takes two entries, start values and flags, and the order one more: three
    // kinds give 1 + 2 * 3 = 7, while the five kinds of 1558, without an order, give 10.
    int count;
    const char* first;  // label of parameter 0
  };
  const Entry entries[] = {
      {1550, "GaussFit", 7, "Order"},      {1552, "LorentzFit", 7, "Order"},    {1553, "SineFit", 7, "Order"},
      {1554, "DampSineFit", 9, "Order"},   {1555, "PolynomFit", 3, "Order"},    {1556, "PolynomRatioFit", 5, "Order"},
      {1557, "LogistFit", 7, "Order"},     {1558, "ExpDecFit", 10, "Offset"},   {1559, "LogFit", 6, "Offset"},
      {1560, "ParetoFit", 3, "Order"},     {1561, "BoltzmannFit", 9, "Order"},  {1562, "WeibullFit", 9, "Order"},
      {1563, "HyperbolaFit", 5, "Order"},  {1564, "NelderFit", 9, "Order"},     {1565, "RichardsFit", 9, "Order"},
      {1566, "MonomolGrowFit", 6, "Offset"}, {1567, "BradleyFit", 5, "Order"},  {1568, "ChapmanFit", 7, "Order"},
      {1569, "GunaryFit", 7, "Order"},     {1570, "HarrisFit", 7, "Order"},     {1571, "HillFit", 7, "Order"},
  };
  for (const Entry& e : entries) {
    const CTovFuncRecord* rec = Catalogue().Find(static_cast<int32_t>(e.id));
    ASSERT_NE(rec, nullptr) << e.name;
    EXPECT_EQ(rec->Name, e.name);
    EXPECT_EQ(rec->InCount, -1) << e.name;
    EXPECT_EQ(rec->OutCount, 1) << e.name;
    for (uint32_t mask : rec->InKind) EXPECT_EQ(mask, 0x41u) << e.name;
    ASSERT_EQ(rec->ParamCount, e.count) << e.name;
    EXPECT_EQ(rec->Params[0].Label, e.first) << e.name;
    // With an order in front the first flag is entry 2, otherwise entry 1. From there every second
    // entry is a flag, up to the last one.
    const size_t firstFlag = std::string(e.first) == "Order" ? 2 : 1;
    for (size_t i = firstFlag; i < static_cast<size_t>(e.count); i += 2) {
      EXPECT_EQ(rec->Params[i].Label, "Fit (1) or hold fixed (0) the above parameter(s)") << e.name << " " << i;
      EXPECT_EQ(rec->Params[i].Value.value_or(""), "1") << e.name;
      EXPECT_EQ(rec->Params[i].ParamType, TYPE_TEXT) << e.name;
    }
  }
  EXPECT_EQ(Catalogue().Find(1567)->Params[3].Value.value_or(""), "- 1.0");
  // The IDs have a hole here: 1550 is followed by 1552.
  EXPECT_EQ(Catalogue().Find(1551), nullptr);
}

TEST(GenericFitsCatalogue, RunThroughTheRunnerRoadWithTheDefaultsAndAnAdjustedOrder) {
  const Recovery& g = Gauss();
  auto s = Samples({1550, 1, 3, {1, 0.2, 1.2}, {}, -4, 4, g.model});
  const CTovFuncRecord* rec = Catalogue().Find(1550);
  ASSERT_NE(rec, nullptr);
  for (const char* order : {"1", "40"}) {
    RecordingBridge bridge;
    // Takes the module from the registry by function ID, so the test also covers that this ID
    // leads to the generic module.
    std::unique_ptr<CTovCModul> m = CreateModuleFor(1550);
    ASSERT_NE(dynamic_cast<CTovCModulGeneric*>(m.get()), nullptr);
    m->AddInput(s.get());
    m->AddParam(order);
    // Everything but the order comes from the catalogue, so this shows that the default start
    // values are good enough to reach the peak.
    for (size_t i = 1; i < static_cast<size_t>(rec->ParamCount); ++i) m->AddParam(rec->Params[i].Value.value_or(""));
    // Must come before the run: it corrects the parameter texts in the module, here the order 40
    // to 16, and the run then works with the corrected text.
    m->CheckParameters(const_cast<CTovFuncRecord*>(rec));
    const short result = m->RunFunction(1550, rec->InKind.data());
    if (std::string(order) == "40") {
      // Adjusted to 16 terms, for which the three one-number lists are too short.
      EXPECT_EQ(m->ParamText[0], "16");
      // Correcting the order does not lengthen the start lists, so the run is still refused, now
      // for the mismatch between 16 terms and one value.
      EXPECT_EQ(result, kRunFailed);
      EXPECT_NE(bridge.errors().find("Number of coefficients does not match order."), std::string::npos);
      continue;
    }
    ASSERT_EQ(result, 1) << bridge.errors();
    ASSERT_EQ(m->ValidateOutput(0), 1);
    const std::vector<double> p = FinalParameters(bridge.messages());
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], 1, 2e-3);
    EXPECT_NEAR(p[1], 0.2, 2e-3);
    EXPECT_NEAR(std::fabs(p[2]), 1.2, 2e-3);
  }
}

}  // namespace
