// Reproducible test noise: uniform samples in [-0.5, 0.5) from a fixed linear
// congruential generator, independent of the library's random generator.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<float> lcg_noise(int n, uint32_t seed) {
  std::vector<float> x(n);
  for (float& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  }
  return x;
}
