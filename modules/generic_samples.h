// The defined samples of a channel (gaps, the undefined marker, left out)
// with their indices, and the statistics the generic methods take of them.
#pragma once

#include <algorithm>
#include <vector>

#include "signal/sig_record.h"

struct DefinedSamples {
  std::vector<float> values;
  std::vector<long> index;  // sample index of each value

  DefinedSamples(const float* x, long n) {
    if (!x) return;
    values.reserve(static_cast<size_t>(std::max(n, 0L)));
    index.reserve(values.capacity());
    for (long i = 0; i < n; ++i)
      if (is_defined_sample(x[i])) {
        values.push_back(x[i]);
        index.push_back(i);
      }
  }

  long double Mean() const {
    long double sum = 0;
    for (float v : values) sum += v;
    return values.empty() ? 0.0L : sum / static_cast<long double>(values.size());
  }

  // The middle value of a sorted copy; the mean of the two middle ones for an even count.
  double Median() const {
    if (values.empty()) return 0;
    std::vector<float> sorted = values;
    const size_t h = sorted.size() / 2;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(h), sorted.end());
    const double upper = sorted[h];
    if (sorted.size() % 2) return upper;
    const double lower = *std::max_element(sorted.begin(), sorted.begin() + static_cast<long>(h));
    return (lower + upper) / 2;
  }
};

// y = a + b x by least squares over x = origin + index * step; a = b = 0 when
// the x values do not spread (fewer than two samples).
struct StraightLine {
  double a = 0;
  double b = 0;
};

inline StraightLine FitStraightLine(const DefinedSamples& s, double origin, double step) {
  const size_t n = s.values.size();
  if (n < 2) return {};
  long double mx = 0, my = 0;
  for (size_t k = 0; k < n; ++k) {
    mx += origin + static_cast<long double>(step) * static_cast<long double>(s.index[k]);
    my += s.values[k];
  }
  mx /= static_cast<long double>(n);
  my /= static_cast<long double>(n);
  long double sxx = 0, sxy = 0;
  for (size_t k = 0; k < n; ++k) {
    const long double dx = origin + static_cast<long double>(step) * static_cast<long double>(s.index[k]) - mx;
    sxx += dx * dx;
    sxy += dx * (s.values[k] - my);
  }
  if (!(sxx > 0)) return {};
  const long double b = sxy / sxx;
  return {static_cast<double>(my - b * mx), static_cast<double>(b)};
}
