#include "numlib/sp/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

#include "recording_bridge.h"

// Distribution checks: sample moments within about five standard errors of
// their expectations, histograms against the density by a chi-square bound.
// Every test seeds the generator, so it is deterministic, but nothing here
// depends on particular draws.
namespace {

struct Moments {
  double mean = 0, var = 0;
};

template <class F>
Moments moments(int n, F draw) {
  double s = 0, s2 = 0;
  std::vector<double> v(n);
  for (auto& x : v) {
    x = draw();
    s += x;
  }
  const double mean = s / n;
  for (double x : v) s2 += (x - mean) * (x - mean);
  return {mean, s2 / (n - 1)};
}

// Chi-square of observed counts against expected ones; with k cells the
// statistic has mean k-1 and standard deviation sqrt(2(k-1)).
double chi_square(const std::vector<double>& observed, const std::vector<double>& expected) {
  double c = 0;
  for (size_t i = 0; i < observed.size(); ++i)
    c += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
  return c;
}
double chi_bound(size_t cells) { return cells - 1 + 5.0 * std::sqrt(2.0 * (cells - 1)); }

TEST(UniformRandom, RangeMomentsAndHistogram) {
  seed_random(11);
  const int n = 200000;
  const double a = -2, b = 3;
  std::vector<double> counts(20, 0.0);
  double lo = 1e9, hi = -1e9;
  Moments m = moments(n, [&] {
    const double x = uniform_random(a, b);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    counts[std::min(19, static_cast<int>((x - a) / (b - a) * 20))] += 1;
    return x;
  });
  EXPECT_GE(lo, a);
  EXPECT_LT(hi, b);
  const double var = (b - a) * (b - a) / 12;
  EXPECT_NEAR(m.mean, (a + b) / 2, 5 * std::sqrt(var / n));
  EXPECT_NEAR(m.var, var, 5 * var * std::sqrt(0.8 / n));
  EXPECT_LT(chi_square(counts, std::vector<double>(20, n / 20.0)), chi_bound(20));
}

TEST(UniformRandom, SeedMakesTheSequenceReproducible) {
  std::vector<double> first, second;
  seed_random(5);
  for (int i = 0; i < 10; ++i) first.push_back(uniform_random(0, 1));
  for (int i = 0; i < 5; ++i) gauss_random(0, 1);
  seed_random(5);
  for (int i = 0; i < 10; ++i) second.push_back(uniform_random(0, 1));
  EXPECT_EQ(first, second);
}

TEST(GaussRandom, MomentsAndHistogramAgainstTheDensity) {
  seed_random(3);
  const int n = 200000;
  const double mean = 1.5, var = 4.0;
  std::vector<double> counts(24, 0.0), expected(24);
  // Cells of width 0.5 sd from -6 sd to +6 sd.
  Moments m = moments(n, [&] {
    const double x = gauss_random(mean, var);
    const int c = static_cast<int>(std::floor((x - mean) / 2.0 / 0.5)) + 12;
    if (c >= 0 && c < 24) counts[c] += 1;
    return x;
  });
  for (int c = 0; c < 24; ++c) {
    const double z0 = (c - 12) * 0.5, z1 = z0 + 0.5;
    expected[c] = n * 0.5 * (std::erf(z1 / std::sqrt(2.0)) - std::erf(z0 / std::sqrt(2.0)));
  }
  // Merge the sparse outer cells, so each expected count is large.
  std::vector<double> o, e;
  for (int c = 0; c < 24; ++c) {
    if (c <= 5 || c >= 18) continue;
    o.push_back(counts[c]);
    e.push_back(expected[c]);
  }
  EXPECT_NEAR(m.mean, mean, 5 * std::sqrt(var / n));
  EXPECT_NEAR(m.var, var, 5 * var * std::sqrt(2.0 / n));
  EXPECT_LT(chi_square(o, e), chi_bound(o.size()));
}

TEST(GaussRandom, SecondDeviateOfAPairServesOnlyTheSameParameters) {
  // Two calls with the same parameters use one polar pair: the generator then
  // stands where it stood after the first call.
  seed_random(9);
  gauss_random(0, 1);
  const double after_one = uniform_random(0, 1);
  seed_random(9);
  gauss_random(0, 1);
  gauss_random(0, 1);
  EXPECT_EQ(uniform_random(0, 1), after_one);
  // Another variance discards the waiting deviate and draws a new pair.
  seed_random(9);
  gauss_random(0, 1);
  gauss_random(0, 2);
  EXPECT_NE(uniform_random(0, 1), after_one);
  // A zero variance gives the mean.
  EXPECT_EQ(gauss_random(7, 0), 7.0);
}

TEST(PoissonRandom, MomentsForSmallAndLargeExpectations) {
  EXPECT_EQ(poisson_random(0), 0);
  EXPECT_EQ(poisson_random(-3), 0);
  EXPECT_EQ(poisson_random(std::nan("")), 0);
  seed_random(21);
  // Both branches, and expectations where lambda^k and k! overflow.
  for (double lambda : {0.5, 3.0, 30.0, 42.0, 100.0, 400.0, 5000.0}) {
    const int n = 40000;
    Moments m = moments(n, [&] { return poisson_random(lambda); });
    EXPECT_NEAR(m.mean, lambda, 5 * std::sqrt(lambda / n)) << lambda;
    EXPECT_NEAR(m.var, lambda, 6 * lambda * std::sqrt(2.0 / n) + 0.05) << lambda;
  }
}

TEST(PoissonRandom, HistogramAgainstTheProbabilities) {
  seed_random(22);
  for (double lambda : {4.0, 60.0}) {
    const int n = 100000;
    std::map<int, double> counts;
    for (int i = 0; i < n; ++i) counts[poisson_random(lambda)] += 1;
    std::vector<double> o, e;
    for (int k = 0; k < 200; ++k) {
      const double p = n * poisson_probability(k, lambda);
      if (p < 50) continue;
      o.push_back(counts[k]);
      e.push_back(p);
    }
    EXPECT_LT(chi_square(o, e), chi_bound(o.size())) << lambda;
  }
}

// A million draws at expectations of the rejection branch: moments, the right
// tail, and a chi-square fit over every cell (sparse tails merged into one
// cell each), so a sampler that thins either tail is caught.
TEST(PoissonRandom, LargeExpectationsKeepTheWholeDistribution) {
  seed_random(23);
  for (double lambda : {50.0, 1e4}) {
    const int n = 1000000;
    std::map<int64_t, double> counts;
    double s = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
      const int64_t k = poisson_random(lambda);
      counts[k] += 1;
      s += static_cast<double>(k);
      s2 += static_cast<double>(k) * static_cast<double>(k);
    }
    const double mean = s / n, var = (s2 - n * mean * mean) / (n - 1);
    EXPECT_NEAR(mean, lambda, 5 * std::sqrt(lambda / n)) << lambda;
    EXPECT_NEAR(var, lambda, 5 * std::sqrt((2 * lambda * lambda + lambda) / n)) << lambda;
    // Cells of single values k_lo .. k_hi where at least 20 are expected;
    // everything below k_lo in one cell and everything above k_hi in another.
    int k_lo = static_cast<int>(lambda);
    while (n * poisson_probability(k_lo - 1, lambda) >= 20) --k_lo;
    int k_hi = static_cast<int>(lambda);
    while (n * poisson_probability(k_hi + 1, lambda) >= 20) ++k_hi;
    std::vector<double> o(k_hi - k_lo + 3, 0.0), e(k_hi - k_lo + 3, 0.0);
    for (const auto& [k, c] : counts)
      o[k < k_lo ? 0 : k > k_hi ? o.size() - 1 : static_cast<size_t>(k - k_lo + 1)] += c;
    double inner = 0;
    for (int k = k_lo; k <= k_hi; ++k) inner += e[k - k_lo + 1] = n * poisson_probability(k, lambda);
    for (int k = 0; k < k_lo; ++k) e[0] += n * poisson_probability(k, lambda);
    e.back() = n - inner - e[0];
    EXPECT_LT(chi_square(o, e), chi_bound(o.size())) << lambda;
  }
  // The right tail at 50: P(K >= 71) = 0.0029707.
  seed_random(24);
  const int n = 1000000;
  int tail = 0;
  for (int i = 0; i < n; ++i) tail += poisson_random(50.0) >= 71;
  EXPECT_NEAR(tail, 2970.7, 5 * std::sqrt(2970.7));
}

// Expectations beyond the int range give Poisson values, not one overflowed
// constant.
TEST(PoissonRandom, ExpectationsBeyondTheIntRange) {
  seed_random(25);
  for (double lambda : {5e6, 2147483648.0, 1e10}) {
    const int n = 20000;
    std::vector<double> v(n);
    for (auto& x : v) x = static_cast<double>(poisson_random(lambda));
    double s = 0, s2 = 0;
    for (double x : v) s += x;
    const double mean = s / n;
    for (double x : v) s2 += (x - mean) * (x - mean);
    const double var = s2 / (n - 1);
    EXPECT_NEAR(mean, lambda, 5 * std::sqrt(lambda / n)) << lambda;
    EXPECT_NEAR(var, lambda, 5 * lambda * std::sqrt(2.0 / n)) << lambda;
  }
  std::vector<float> out(1000);
  ASSERT_EQ(poisson_noise(1e10, out.data(), 1000), 0);
  EXPECT_NEAR(*std::max_element(out.begin(), out.end()) - *std::min_element(out.begin(), out.end()),
              6.5 * 1e5, 2e5);  // the range of 1000 normal values is about 6.5 sd
}

TEST(ProbabilityHelpers, ClosedForms) {
  EXPECT_EQ(factorial(0), 1.0);
  EXPECT_EQ(factorial(5), 120.0);
  EXPECT_EQ(binomial_coefficient(10, 3), 120.0);
  EXPECT_EQ(binomial_coefficient(10, 7), 120.0);
  EXPECT_NEAR(binomial_probability(2, 0.5, 4), 6.0 / 16.0, 1e-15);
  EXPECT_EQ(binomial_probability(0, 0.0, 10), 1.0);
  EXPECT_EQ(binomial_probability(11, 0.5, 10), 0.0);
  EXPECT_NEAR(poisson_probability(3, 2.0), 8.0 / 6.0 * std::exp(-2.0), 1e-15);
  EXPECT_EQ(poisson_probability(-1, 2.0), 0.0);
  // Where lambda^k and k! overflow: the peak of Poisson(1000) is near 1/sqrt(2 pi 1000).
  EXPECT_NEAR(poisson_probability(1000, 1000.0), 1.0 / std::sqrt(2 * M_PI * 1000), 2e-5);
  EXPECT_NEAR(normal_density(1.0, 1.0, 4.0), 1.0 / std::sqrt(8 * M_PI), 1e-15);
}

// n over k where the factorials (and the product of the k largest factors)
// overflow a double but the coefficient does not.
TEST(ProbabilityHelpers, BinomialCoefficientsBeyondTheFactorialRange) {
  struct Case {
    int n, k;
    double value;
  };
  const Case cases[] = {{60, 30, 1.1826458156486142e17},   {200, 100, 9.054851465610328e58},
                        {600, 300, 1.3510794199619426e179}, {600, 597, 35820200.0},
                        {1000, 3, 166167000.0},             {1029, 514, 1.429820686498904e308}};
  for (const Case& c : cases)
    EXPECT_NEAR(binomial_coefficient(c.n, c.k) / c.value, 1.0, 1e-13) << c.n << " over " << c.k;
}

TEST(BinomialAndErlang, Moments) {
  seed_random(31);
  for (auto [p, trials] : {std::pair{0.3, 20}, {0.4, 200}, {0.05, 1000}}) {
    const int n = 40000;
    Moments m = moments(n, [&] { return binomial_random(p, trials); });
    const double var = trials * p * (1 - p);
    EXPECT_NEAR(m.mean, trials * p, 5 * std::sqrt(var / n));
    EXPECT_NEAR(m.var, var, 6 * var * std::sqrt(2.0 / n) + 0.05);
  }
  EXPECT_EQ(binomial_random(1.0, 100), 100);
  EXPECT_EQ(binomial_random(0.0, 100), 0);
  for (auto [rate, k] : {std::pair{2.0, 0}, {0.5, 3}}) {
    const int n = 40000;
    Moments m = moments(n, [&] { return erlang_random(rate, k); });
    const double mean = (k + 1) / rate, var = (k + 1) / (rate * rate);
    EXPECT_NEAR(m.mean, mean, 5 * std::sqrt(var / n));
    EXPECT_NEAR(m.var, var, 0.1 * var);
  }
}

TEST(RandomPermutation, KeepsValuesAndIsUniform) {
  seed_random(41);
  std::vector<float> x(1000);
  for (int i = 0; i < 1000; ++i) x[i] = static_cast<float>(i % 17);
  std::vector<float> y = x;
  ASSERT_EQ(random_permutation(y.data(), 1000), 0);
  EXPECT_NE(x, y);
  std::sort(y.begin(), y.end());
  std::sort(x.begin(), x.end());
  EXPECT_EQ(x, y);
  // All six orders of three values appear equally often.
  std::map<std::vector<float>, double> seen;
  const int trials = 12000;
  for (int t = 0; t < trials; ++t) {
    std::vector<float> v = {0, 1, 2};
    ASSERT_EQ(shuffle_samples(v.data(), 3), 0);
    seen[v] += 1;
  }
  ASSERT_EQ(seen.size(), 6u);
  std::vector<double> o;
  for (auto& [k, c] : seen) o.push_back(c);
  EXPECT_LT(chi_square(o, std::vector<double>(6, trials / 6.0)), chi_bound(6));
  float one = 3;
  EXPECT_EQ(random_permutation(&one, 1), 0);
  EXPECT_EQ(one, 3.0f);
}

TEST(FractalNoise, StartAndSize) {
  seed_random(51);
  std::vector<float> out(3, 99.0f);
  ASSERT_EQ(fractal_noise(0.5, 1.0, 0, out.data()), 0);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_NE(out[1], 99.0f);
  EXPECT_EQ(out[2], 99.0f);  // nothing beyond 2^0 + 1 values
  RecordingBridge bridge;
  EXPECT_EQ(fractal_noise(0.5, 1.0, 45, out.data()), -3);
  EXPECT_NE(bridge.errors(), "");
}

// The increments of fractional Brownian motion over a lag d have a variance
// proportional to d^(2H): the slope of log variance against log lag is 2H.
TEST(FractalNoise, IncrementVarianceScalesWithTheHurstExponent) {
  seed_random(52);
  const int levels = 10, N = 1 << levels;
  for (double H : {0.3, 0.5, 0.8}) {
    std::vector<double> sum(9, 0.0);
    std::vector<int> count(9, 0);
    std::vector<float> out(N + 1);
    for (int run = 0; run < 200; ++run) {
      ASSERT_EQ(fractal_noise(H, 1.0, levels, out.data()), 0);
      for (int e = 0; e < 9; ++e) {
        const int d = 1 << e;
        for (int i = 0; i + d <= N; i += d) {
          const double diff = out[i + d] - out[i];
          sum[e] += diff * diff;
          ++count[e];
        }
      }
    }
    // Least-squares slope over lags 2 .. 128.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int k = 0;
    for (int e = 1; e < 8; ++e, ++k) {
      const double lx = std::log(1 << e), ly = std::log(sum[e] / count[e]);
      sx += lx; sy += ly; sxx += lx * lx; sxy += lx * ly;
    }
    const double slope = (k * sxy - sx * sy) / (k * sxx - sx * sx);
    EXPECT_NEAR(slope, 2 * H, 0.12) << H;
  }
}

TEST(GreyNoise, StartVarianceAndCorrelation) {
  seed_random(61);
  for (double tau : {2.0, 10.0}) {
    const int n = 400000;
    std::vector<float> out(n);
    ASSERT_EQ(grey_noise(tau, out.data(), n), 0);
    EXPECT_EQ(out[0], 0.0f);
    const int skip = static_cast<int>(20 * tau);
    double s = 0, s2 = 0, s11 = 0;
    for (int i = skip; i < n; ++i) {
      s += out[i];
      s2 += out[i] * out[i];
      s11 += out[i] * out[i - 1];
    }
    const int m = n - skip;
    const double var = s2 / m - (s / m) * (s / m);
    EXPECT_NEAR(var, tau / 2, 0.05 * tau / 2) << tau;
    EXPECT_NEAR(s11 / s2, std::exp(-1 / tau), 0.01) << tau;
  }
}

TEST(GreyNoise, DegenerateCorrelationTimes) {
  std::vector<float> out(4);
  {
    RecordingBridge bridge;
    EXPECT_EQ(grey_noise(0, out.data(), 4), -2);
    EXPECT_EQ(bridge.texts(MessageKind::Error),
              (std::vector<std::string>{"Noise correlation time is 0!",
                                        "Division by zero in routine grey_noise()!"}));
  }
  RecordingBridge bridge;
  EXPECT_EQ(grey_noise(INFINITY, out.data(), 4), -2);
  EXPECT_EQ(bridge.errors(), "Division by zero in routine grey_noise()!");
}

TEST(NoiseFill, UniformAndPoissonArrays) {
  seed_random(71);
  std::vector<float> u(50000), p(50000);
  ASSERT_EQ(uniform_noise(1, 2, u.data(), 50000), 0);
  ASSERT_EQ(poisson_noise(5, p.data(), 50000), 0);
  EXPECT_GE(*std::min_element(u.begin(), u.end()), 1.0f);
  EXPECT_LE(*std::max_element(u.begin(), u.end()), 2.0f);
  double mu = 0, mp = 0;
  for (int i = 0; i < 50000; ++i) {
    mu += u[i] / 50000;
    mp += p[i] / 50000;
    ASSERT_EQ(p[i], std::floor(p[i]));
  }
  EXPECT_NEAR(mu, 1.5, 0.01);
  EXPECT_NEAR(mp, 5.0, 0.05);
}

TEST(Histogram, CountsBinsAndOverflow) {
  std::vector<int> c(6, 0);  // slot 0 total, bins 1..4, overflow 5
  const struct { double x; int slot; } cases[] = {{0.1, 1}, {0.99, 4}, {0.5, 3}, {-0.1, 5}, {1.0, 5}, {NAN, 5}};
  for (auto& t : cases) EXPECT_EQ(histogram_add(t.x, c.data(), 0.0, 1.0, 4), t.slot) << t.x;
  EXPECT_EQ(c, (std::vector<int>{6, 1, 0, 1, 1, 3}));
  std::vector<int> ci(6, 0);  // values 3..6 in slots 1..4, overflow 5
  EXPECT_EQ(histogram_add_int(3, ci.data(), 3, 6), 1);
  EXPECT_EQ(histogram_add_int(6, ci.data(), 3, 6), 4);
  EXPECT_EQ(histogram_add_int(7, ci.data(), 3, 6), 5);
  EXPECT_EQ(histogram_add_int(2, ci.data(), 3, 6), 5);
  EXPECT_EQ(ci, (std::vector<int>{4, 1, 0, 0, 1, 2}));
}

TEST(RandomGenerator, ConcurrentDrawsStayWellFormed) {
  seed_random(81);
  std::vector<std::thread> threads;
  std::vector<Moments> result(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] { result[t] = moments(50000, [] { return gauss_random(0, 1); }); });
  for (auto& th : threads) th.join();
  for (auto& m : result) {
    EXPECT_NEAR(m.mean, 0, 5 / std::sqrt(50000.0));
    EXPECT_NEAR(m.var, 1, 5 * std::sqrt(2 / 50000.0));
  }
}

}  // namespace
