// Test and benchmark series of known dynamics for the nonlinear measures.
#pragma once

#include <random>
#include <vector>

namespace test_series {

// x of the Henon map (a = 1.4, b = 0.3) after 1000 transient steps.
inline std::vector<float> henon(int n) {
  std::vector<float> v;
  double x = 0.1, y = 0.0;
  for (int i = 0; i < n + 1000; ++i) {
    const double nx = 1.0 - 1.4 * x * x + y;
    y = 0.3 * x;
    x = nx;
    if (i >= 1000) v.push_back(static_cast<float>(x));
  }
  return v;
}

// x of the Lorenz system (sigma 10, rho 28, beta 8/3), RK4 with step 0.01,
// sampled every 0.1 time units after the transient.
inline std::vector<float> lorenz(int n) {
  std::vector<float> v;
  double s[3] = {1, 1, 1};
  auto f = [](const double* a, double* o) {
    o[0] = 10 * (a[1] - a[0]);
    o[1] = a[0] * (28 - a[2]) - a[1];
    o[2] = a[0] * a[1] - 8.0 / 3.0 * a[2];
  };
  const double dt = 0.01;
  for (long i = 0; static_cast<int>(v.size()) < n; ++i) {
    double k1[3], k2[3], k3[3], k4[3], t[3];
    f(s, k1);
    for (int j = 0; j < 3; ++j) t[j] = s[j] + dt / 2 * k1[j];
    f(t, k2);
    for (int j = 0; j < 3; ++j) t[j] = s[j] + dt / 2 * k2[j];
    f(t, k3);
    for (int j = 0; j < 3; ++j) t[j] = s[j] + dt * k3[j];
    f(t, k4);
    for (int j = 0; j < 3; ++j) s[j] += dt / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
    if (i > 5000 && i % 10 == 0) v.push_back(static_cast<float>(s[0]));
  }
  return v;
}

// Independent uniform samples in [0, 1).
inline std::vector<float> uniform_noise(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<float> v(n);
  for (auto& e : v) e = u(gen);
  return v;
}

}  // namespace test_series
