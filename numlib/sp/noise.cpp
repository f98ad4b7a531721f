#include "numlib/sp/noise.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>

#include "numlib/bridge.h"

namespace {

constexpr double kRandRange = 2147483647.0;

// The generator and the Gaussian cache: process-wide by design, one lock.
struct RandomState {
  std::mutex lock;
  bool waiting = false;  // a second deviate of the last polar pair is kept
  double mean = 0.0, variance = 0.0, sd = 0.0, second = 0.0;
};

RandomState& state() {
  static RandomState s;
  return s;
}

// Callers hold the lock.
double uniform_locked(double a, double b) {
  const int r = std::rand();
  return a + static_cast<double>(r % 2147483647) / kRandRange * (b - a);
}

double gauss_locked(RandomState& s, double mean, double variance) {
  if (s.waiting && mean == s.mean && variance == s.variance) {
    s.waiting = false;
    return mean + s.sd * s.second;
  }
  s.sd = std::sqrt(variance);
  s.mean = mean;
  s.variance = variance;
  double u1, u2, r;
  do {
    u1 = uniform_locked(-1.0, 1.0);
    u2 = uniform_locked(-1.0, 1.0);
    r = u1 * u1 + u2 * u2;
  } while (r >= 1.0 || r == 0.0);
  // r = 0 would give 0 * inf; the polar method draws again, as for r >= 1.
  const double f = std::sqrt(-2.0 * std::log(r) / r);
  s.second = u2 * f;
  s.waiting = true;
  return mean + s.sd * u1 * f;
}

// A normal deviate rounded to the nearest whole number (halves up), clamped
// to the int range.
int rounded_deviate(double g) {
  if (std::isnan(g)) return 0;
  const double t = std::trunc(g);
  double k = (g - t >= 0.5) ? t + 1.0 : t;
  k = std::clamp(k, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
  return static_cast<int>(k);
}

// e * log(base), with 0 * log(0) taken as 0.
double log_power(double base, double e) { return e == 0.0 ? 0.0 : e * std::log(base); }

constexpr double kPoissonExactLimit = 1e7;

}  // namespace

void seed_random(unsigned seed) {
  RandomState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  std::srand(seed);
  s.waiting = false;
}

double uniform_random(double a, double b) {
  std::lock_guard<std::mutex> g(state().lock);
  return uniform_locked(a, b);
}

double gauss_random(double mean, double variance) {
  RandomState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return gauss_locked(s, mean, variance);
}

double factorial(int n) {
  double f = 1.0;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

double binomial_coefficient(int n, int k) {
  if (k < 0 || k > n) return 0.0;
  const int m = std::min(k, n - k);
  // After step i, c is (n - m + i) over i: a whole number at every step, so
  // small coefficients stay exact and the product overflows only with the
  // result (the m largest factors over m! overflowed from n ~ 170 on).
  double c = 1.0;
  for (int i = 1; i <= m; ++i) {
    const double f = static_cast<double>(n - m + i);
    c = c < DBL_MAX / f ? c * f / i : c / i * f;  // the latter only near the double range
  }
  return c;
}

double normal_density(double x, double mu, double variance) {
  return std::exp(-(x - mu) * (x - mu) / (2.0 * variance)) / std::sqrt(2.0 * M_PI * variance);
}

// Both probabilities are formed from logarithms, so that large counts (where
// lambda^k, k! or the binomial coefficient overflow) still give the true value.
double binomial_probability(int k, double p, int n) {
  if (k < 0 || k > n) return 0.0;
  const double lc = std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
  return std::exp(lc + log_power(p, k) + log_power(1.0 - p, static_cast<double>(n) - k));
}

double poisson_probability(int k, double lambda) {
  if (k < 0) return 0.0;
  return std::exp(log_power(lambda, k) - lambda - std::lgamma(k + 1.0));
}

namespace {

// Large expectations: Hoermann's transformed rejection with squeeze (PTRS),
// an exact sampler for lambda >= 10. Its hat is built from the Poisson
// probabilities themselves, so the tails are kept (a normal envelope scaled by
// 1.1 lies below the probabilities in the right tail and cuts it). Callers
// hold the lock.
int64_t poisson_transformed_rejection(double lambda) {
  const double slam = std::sqrt(lambda);
  const double loglam = std::log(lambda);
  const double b = 0.931 + 2.53 * slam;
  const double a = -0.059 + 0.02483 * b;
  const double inv_alpha = 1.1239 + 1.1328 / (b - 3.4);
  const double vr = 0.9277 - 3.6224 / (b - 2.0);
  for (;;) {
    const double u = uniform_locked(0.0, 1.0) - 0.5;
    const double v = uniform_locked(0.0, 1.0);
    const double us = 0.5 - std::fabs(u);
    if (us <= 0.0 || v <= 0.0) continue;
    const double k = std::floor((2.0 * a / us + b) * u + lambda + 0.43);
    if (us >= 0.07 && v <= vr) return static_cast<int64_t>(k);
    if (k < 0.0 || (us < 0.013 && v > us)) continue;
    if (std::log(v) + std::log(inv_alpha) - std::log(a / (us * us) + b) <=
        -lambda + k * loglam - std::lgamma(k + 1.0))
      return static_cast<int64_t>(k);
  }
}

}  // namespace

int64_t poisson_random(double lambda) {
  if (!(lambda > 0.0)) return 0;
  if (lambda < 42.0) {
    const double limit = std::exp(-lambda);
    std::lock_guard<std::mutex> g(state().lock);
    double p = 1.0;
    int64_t k = -1;
    do {
      p *= uniform_locked(0.0, 1.0);
      ++k;
    } while (p > limit);
    return k;
  }
  RandomState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (lambda <= kPoissonExactLimit) return poisson_transformed_rejection(lambda);
  // Far beyond the exact range the Poisson law is normal to within its own
  // skewness 1/sqrt(lambda) < 3e-4; values are rounded and kept non-negative.
  const double x = std::round(gauss_locked(s, lambda, lambda));
  if (!(x > 0.0)) return 0;
  return static_cast<int64_t>(std::min(x, 9.2e18));
}

int binomial_random(double p, int n) {
  RandomState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (n <= 41) {
    int count = 0;
    for (int i = 0; i < n; ++i)
      if (uniform_locked(0.0, 1.0) < p) ++count;
    return count;
  }
  const double mean = n * p, variance = n * p * (1.0 - p);
  if (!(variance > 0.0)) return rounded_deviate(std::clamp(mean, 0.0, static_cast<double>(n)));
  for (;;) {
    const int k = rounded_deviate(gauss_locked(s, mean, variance));
    const double q = binomial_probability(k, p, n);
    if (!std::isfinite(q)) return k;
    if (uniform_locked(0.0, 1.0) * 1.1 * normal_density(k, mean, variance) <= q) return k;
  }
}

double erlang_random(double a, int k) {
  double x = 1.0;
  {
    std::lock_guard<std::mutex> g(state().lock);
    for (int i = 0; i <= k; ++i) x *= uniform_locked(0.0, 1.0);
  }
  if (x < std::exp(-a * kRandRange)) return kRandRange;
  return -std::log(x) / a;
}

int compare_random_keys(const void* a, const void* b) {
  return static_cast<const random_key_pair*>(a)->key - static_cast<const random_key_pair*>(b)->key;
}

int random_permutation(float* x, int n) {
  if (n <= 1) return 0;
  random_key_pair* pairs = new (std::nothrow) random_key_pair[n];
  if (!pairs) {
    msg_error("Memory allocation failed for permutation.\n");
    return -1;
  }
  {
    std::lock_guard<std::mutex> g(state().lock);
    for (int i = 0; i < n; ++i) pairs[i] = {x[i], static_cast<int32_t>(std::rand())};
  }
  std::sort(pairs, pairs + n,
            [](const random_key_pair& a, const random_key_pair& b) { return a.key < b.key; });
  for (int i = 0; i < n; ++i) x[i] = pairs[i].value;
  delete[] pairs;
  return 0;
}

int shuffle_samples(float* x, int n) { return random_permutation(x, n); }

int fractal_noise(double H, double variance, double levels, float* out) {
  const int L = levels > 0.0 ? static_cast<int>(std::min(std::ceil(levels), 41.0)) : 0;
  if (L > 40) {
    msg_error("Too many levels for fractal noise.\n");
    return -3;
  }
  const int64_t N = int64_t{1} << L;
  RandomState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  out[0] = 0.0f;
  out[N] = static_cast<float>(gauss_locked(s, 0.0, variance));
  if (levels < 1.0) return 0;
  const double spread = std::sqrt(0.5) * std::sqrt(1.0 - std::pow(0.5, 2.0 - 2.0 * H));
  int64_t D = N / 2;
  for (int level = 1; level <= levels && D >= 1; ++level, D /= 2) {
    const double delta = spread * std::pow(0.5, level * H);
    for (int64_t i = D; i <= N - D; i += 2 * D)
      out[i] = static_cast<float>((static_cast<double>(out[i - D]) + out[i + D]) * 0.5);
    for (int64_t i = 0; i <= N; i += D)
      out[i] = static_cast<float>(out[i] + delta * gauss_locked(s, 0.0, variance));
  }
  return 0;
}

int grey_noise(double tau, float* out, int n) {
  if (tau == 0.0) {
    msg_error("Noise correlation time is 0!");
    msg_error("Division by zero in routine grey_noise()!");
    return -2;
  }
  if (1.0 / tau == 0.0) {
    msg_error("Division by zero in routine grey_noise()!");
    return -2;
  }
  if (n <= 0) return 0;
  const double a = std::exp(-1.0 / tau);
  const double sc = std::sqrt(tau * (1.0 - a * a) / 2.0);
  RandomState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  double y = 0.0;
  out[0] = 0.0f;
  for (int i = 1; i < n; ++i) {
    y = a * y + sc * gauss_locked(s, 0.0, 1.0);
    out[i] = static_cast<float>(y);
  }
  return 0;
}

int uniform_noise(double a, double b, float* out, int n) {
  std::lock_guard<std::mutex> g(state().lock);
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(uniform_locked(a, b));
  return 0;
}

int poisson_noise(double lambda, float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(poisson_random(lambda));
  return 0;
}

int histogram_add(double x, int* counts, double lo, double hi, int bins) {
  // floor, not trunc: values just below lo belong to the overflow slot, not bin 1.
  const double b = std::floor((x - lo) / ((hi - lo) / bins)) + 1.0;
  ++counts[0];
  const int slot = (b >= 1.0 && b <= bins) ? static_cast<int>(b) : bins + 1;
  ++counts[slot];
  return slot;
}

int histogram_add_int(int v, int* counts, int lo, int hi) {
  const int64_t b = int64_t{v} - lo + 1;
  const int64_t bins = int64_t{hi} - lo + 1;
  ++counts[0];
  const int slot = static_cast<int>((b >= 1 && b <= bins) ? b : bins + 1);
  ++counts[slot];
  return slot;
}
