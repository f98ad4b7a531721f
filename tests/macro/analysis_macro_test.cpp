// Analysis functions called from macros with the real catalogue and module:
// signal results, a derived signal fed on, and the two coefficient texts
// that ARMAmodel hands back by reference.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalog/func_catalog.h"
#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "macro_test_signal.h"
#include "recording_bridge.h"

namespace {

class AnalysisMacro : public ::testing::Test {
 protected:
  AnalysisMacro() : catalog(nullptr) {
    manager.SetCatalog(&catalog);
    manager.SetHost(&host);
  }
  int Run(const std::string& program, const std::string& name, CTovSignal* input) {
    manager.Clear();
    manager.CompileText(program);
    const int32_t id = manager.FindFunction(name);
    EXPECT_GE(id, 0) << program << rec.errors();
    return manager.RunMacro(id, {{std::to_string(input->GetSerial())}}, {input});
  }
  RecordingBridge rec;
  CTovFuncCatalog catalog;
  CTovMacroHost host;
  CTovMacroManager manager;
};

}  // namespace

TEST_F(AnalysisMacro, SignalResultsAndCoefficientTexts) {
  // y_t = 0.5 y_{t-1} - 0.3 y_{t-2} + e_t
  std::mt19937 gen(41);
  std::normal_distribution<double> normal;
  std::vector<float> y(20000);
  for (size_t t = 0; t < y.size(); ++t)
    y[t] = static_cast<float>((t > 0 ? 0.5 * y[t - 1] : 0) - (t > 1 ? 0.3 * y[t - 2] : 0) + normal(gen));
  std::unique_ptr<CTovSignal> s(NewTestSignal(y, 0.5f, "y"));

  const char* program =
      "string Coefficients(signal s) { signal r; string ar, ma; r = ARMAmodel(s, 2, 0, ar, ma);\n"
      " return ar + \"|\" + ma; }\n"
      "signal Twice(signal s) { signal d, i; i = Integrate(s); d = Derive(i, 1); return d; }";
  ASSERT_EQ(Run(program, "Coefficients", s.get()), 0) << rec.errors();
  const std::string text = manager.ResultTexts[0];
  const size_t bar = text.find('|');
  ASSERT_NE(bar, std::string::npos) << text;
  EXPECT_EQ(text.substr(bar), "|");  // no MA part
  const size_t comma = text.find(',');
  ASSERT_LT(comma, bar) << text;
  EXPECT_NEAR(std::stod(text.substr(0, comma)), 0.5, 0.03) << text;
  EXPECT_NEAR(std::stod(text.substr(comma + 1)), -0.3, 0.03) << text;

  // The derivative of the integral gives the signal back inside (central
  // differences of a running sum: the mean of two neighbours).
  ASSERT_EQ(Run(program, "Twice", s.get()), 0) << rec.errors();
  std::unique_ptr<CTovSignal> d(manager.ResultSignals[0]);
  ASSERT_TRUE(d);
  EXPECT_STREQ(d->Title, "Derive(Integ(y))");
  const float* v = d->GetData(1);
  for (size_t i = 1; i + 1 < 100; ++i) EXPECT_NEAR(v[i], 0.5 * (y[i] + y[i + 1]), 1e-4) << i;
}
