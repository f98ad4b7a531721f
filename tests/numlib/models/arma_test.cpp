/*
 * Tests ARMA estimation by simulating series with known coefficients and asking for them back, and
 * checks the Yule-Walker solver and the spectral density against separately coded formulas. Each
 * simulated series is fixed by its seed, so the tolerances apply to the same samples on every run.
 * A recorder catches the printed text, which lets the tests tell one refusal from another when the
 * status is the same.
 */
#include "numlib/models/arma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numlib/sp/noise.h"
#include "recording_bridge.h"

namespace {

// y_t = sum a_i y_{t-i} + e_t + sum b_k e_{t-k}, unit Gaussian noise.
std::vector<float> simulate(const std::vector<double>& a, const std::vector<double>& b, int n,
                            unsigned seed, double level = 0) {
  seed_random(seed);
  // The first 200 samples are computed and thrown away, so the start from zero leaves no trace in
  // the output. The level is added only when copying out and never feeds the recursion.
  std::vector<double> e(n + 200), y(n + 200, 0.0);
  for (double& v : e) v = gauss_random(0, 1);
  for (int t = 0; t < n + 200; ++t) {
    double s = e[t];
    for (size_t i = 1; i <= a.size(); ++i)
      if (t >= static_cast<int>(i)) s += a[i - 1] * y[t - i];
    for (size_t k = 1; k <= b.size(); ++k)
      if (t >= static_cast<int>(k)) s += b[k - 1] * e[t - k];
    y[t] = s;
  }
  std::vector<float> out(n);
  for (int t = 0; t < n; ++t) out[t] = static_cast<float>(y[t + 200] + level);
  return out;
}

// Levinson-Durbin recursion on the sample autocorrelation.
std::vector<double> levinson(const std::vector<float>& x, int p) {
  // The lag sums are left undivided by the length, because a common factor cancels in acc / err.
  std::vector<double> r(p + 1, 0.0);
  for (int k = 0; k <= p; ++k)
    for (size_t i = 0; i + k < x.size(); ++i) r[k] += double{x[i]} * x[i + k];
  // Index 0 is a placeholder so that a[m] is the coefficient of lag m; it is cut off on return.
  std::vector<double> a(p + 1, 0.0), prev;
  double err = r[0];
  for (int m = 1; m <= p; ++m) {
    double acc = r[m];
    for (int j = 1; j < m; ++j) acc -= a[j] * r[m - j];
    const double k = acc / err;
    // The update mixes coefficients from both ends, so it must read the old set. For m = 3, a[1] =
    // prev[1] - k prev[2] and a[2] = prev[2] - k prev[1]; working in place would feed the new a[1]
    // into a[2].
    prev = a;
    a[m] = k;
    for (int j = 1; j < m; ++j) a[j] = prev[j] - k * prev[m - j];
    err *= 1 - k * k;
  }
  return std::vector<double>(a.begin() + 1, a.end());
}

TEST(YuleWalker, EqualsLevinsonDurbin) {
  std::vector<float> x = simulate({0.6, -0.2, 0.1}, {}, 3000, 3);
  // Orders below, at and above the true order 3: both methods must agree whether or not the model
  // fits the process.
  for (int p : {1, 3, 6}) {
    std::vector<double> a(p);
    ASSERT_EQ(yule_walker(x.data(), 3000, a.data(), p), 0);
    std::vector<double> ref = levinson(x, p);
    for (int i = 0; i < p; ++i) EXPECT_NEAR(a[i], ref[i], 1e-9) << p << " " << i;
  }
}

TEST(Arma, RecoversArAndArmaCoefficients) {
  struct Case { std::vector<double> a, b; };
  for (const Case& c : {Case{{0.75, -0.5}, {}}, Case{{0.5, -0.3}, {0.4}}}) {
    const int n = 20000;
    std::vector<float> x = simulate(c.a, c.b, n, 11, 5.0);
    // The orders go in by pointer because arma may lower them. In coef the p AR values come first
    // and the q MA values follow.
    int p = static_cast<int>(c.a.size()), q = static_cast<int>(c.b.size());
    std::vector<double> coef(p + q);
    std::vector<float> res(n);
    RecordingBridge rec;
    ASSERT_EQ(arma(x.data(), n, &p, &q, 0, res.data(), nullptr, 0, 0.5, 0, coef.data()), 0);
    for (int i = 0; i < p; ++i) EXPECT_NEAR(coef[i], c.a[i], 0.04) << i;
    for (int k = 0; k < q; ++k) EXPECT_NEAR(coef[p + k], c.b[k], 0.05) << k;
    EXPECT_EQ(rec.texts(MessageKind::Message).front(), "estimated AR(MA) coefficients: \n");
    double ss = 0;
    for (int t = 0; t < std::max(p, q); ++t) EXPECT_EQ(res[t], 0.0f);
    // The first 100 residues are left out so that the unknown noise before the series has faded
    // from the MA recursion.
    for (int t = 100; t < n; ++t) ss += double{res[t]} * res[t];
    EXPECT_NEAR(ss / (n - 100), 1.0, 0.05);  // the residues are the unit innovations
  }
}

TEST(Arma, IntegratedModelDifferencesTheWholeSeries) {
  const int n = 20000;
  std::vector<float> ar = simulate({0.6}, {}, n, 5), walk(n);
  double level = 100;
  // A running sum, so first differences give the AR(1) series back, apart from float rounding.
  for (int t = 0; t < n; ++t) walk[t] = static_cast<float>(level += ar[t]);
  int p = 1, q = 0;
  double coef = 0;
  std::vector<float> res(n, -1.0f);
  ASSERT_EQ(arma(walk.data(), n, &p, &q, 1, res.data(), nullptr, 0, 0.5, 0, &coef), 0);
  EXPECT_NEAR(coef, 0.6, 0.03);
  // Residues keep the time index of the undifferenced series: one leading zero for the difference
  // and one for the AR lag.
  EXPECT_EQ(res[0], 0.0f);
  EXPECT_EQ(res[1], 0.0f);  // first residue of the differenced series (p = 1)
}

TEST(Arma, OrderLimitsAndFailures) {
  std::vector<float> x = simulate({0.5}, {}, 2000, 2);
  int p = 35, q = 2;
  RecordingBridge quiet;
  ASSERT_EQ(arma(x.data(), 2000, &p, &q, 0, nullptr, nullptr, 0, 0.5, 0, nullptr), 0);
  // The order is cut to 30 and the value used is written back to the caller.
  EXPECT_EQ(p, 30);
  {
    RecordingBridge rec;
    // Both orders are set anew before each call, since arma can change them. Each block has its
    // own recorder, so the texts of different failures do not mix.
    p = -1, q = 0;
    EXPECT_EQ(arma(x.data(), 2000, &p, &q, 0, nullptr, nullptr, 0, 0.5, 0, nullptr), -3);
    EXPECT_EQ(rec.errors(), "Model order(s) must be >= 0\n");
  }
  {
    // A constant is zero after mean correction: the estimate fails and says so.
    std::vector<float> c(100, 4.0f);
    RecordingBridge rec;
    p = 2, q = 0;
    EXPECT_EQ(arma(c.data(), 100, &p, &q, 0, nullptr, nullptr, 0, 0.5, 0, nullptr), -3);
    EXPECT_NE(rec.errors().find("Could not calculate ARMA coefficients in routine yule_walker()!"),
              std::string::npos);
    EXPECT_EQ(rec.messages(), "");
  }
  {
    RecordingBridge rec;
    p = 1, q = 0;
    // Differencing three samples three times leaves 3 - 3 = 0 values to fit.
    EXPECT_EQ(arma(x.data(), 3, &p, &q, 3, nullptr, nullptr, 0, 0.5, 0, nullptr), -3);
    EXPECT_EQ(rec.errors(), "Order of difference filter is incorrect!");
    p = 2, q = 2;
    EXPECT_EQ(arma(x.data(), 1, &p, &q, 0, nullptr, nullptr, 0, 0.5, 0, nullptr), -3);
    EXPECT_NE(rec.errors().find("Signal size too small"), std::string::npos);
  }
}

TEST(ArmaSpectrum, EqualsTheModelFormula) {
  const double a[] = {0.5, -0.25}, beta[] = {-0.3};
  const int M = 9;
  std::vector<float> spec(M);
  const float mean = arma_spectral_density(a, 2, beta, 1, 2.0, spec.data(), M, 0.0, 0.5);
  double sum = 0;
  for (int k = 0; k < M; ++k) {
    const double w = 2 * M_PI * 0.5 * k / (M - 1);
    // The MA part is 1 - sum beta_k z^k, the opposite sign to b in simulate: beta = -0.3 here
    // corresponds to b = +0.3 there. The AR part is likewise 1 - sum a_i z^i.
    const double br = 1 + 0.3 * std::cos(w), bi = 0.3 * std::sin(w);
    const double ar = 1 - 0.5 * std::cos(w) + 0.25 * std::cos(2 * w),
                 ai = -0.5 * std::sin(w) + 0.25 * std::sin(2 * w);
    const double want = 2.0 * (br * br + bi * bi) / (ar * ar + ai * ai);
    EXPECT_NEAR(spec[k], want, 1e-5 * want) << k;
    sum += spec[k];
  }
  EXPECT_NEAR(mean, sum / M, 1e-5);
  std::vector<float> many(512, -1.0f);
  // With M = 1 the routine picks the number of points itself, so the buffer must hold more than M
  // values.
  arma_spectral_density(a, 2, beta, 1, 1.0, many.data(), 1, 0.0, 0.5);
  EXPECT_NE(many[33], -1.0f);   // trunc(512 * 2 / 30) = 34 points
  EXPECT_EQ(many[34], -1.0f);
  RecordingBridge rec;
  EXPECT_EQ(arma_spectral_density(a, 0, beta, 0, 1.0, many.data(), 1, 0.0, 0.5), -2.0f);
  EXPECT_EQ(rec.errors(), "Division by zero in arma_spectral_density()!");
}

TEST(Arma, MeanCorrectWithStart) {
  float x[] = {9, 1, 2, 3};
  // The third argument is the start index: the mean of 1, 2, 3 is 2, the array becomes 9, -1, 0,
  // 1, and the element before the start is neither averaged nor changed.
  EXPECT_DOUBLE_EQ(meancorrect(x, 3, 1), 2.0);
  EXPECT_EQ(x[0], 9);
  EXPECT_EQ(x[1], -1);
  EXPECT_EQ(x[3], 1);
  RecordingBridge rec;
  EXPECT_EQ(meancorrect(x, 0, 0), -2.0);
  EXPECT_EQ(rec.errors(), "Division by zero in meancorrect()!");
}

}  // namespace
