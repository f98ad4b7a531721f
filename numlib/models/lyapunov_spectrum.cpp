/*
 * Walks the reference points in time order while one LocalMaps object carries the orthonormal
 * frame from each completed step to the next, so the points cannot be reordered or split between
 * objects. Each completed step yields R's diagonal, whose logarithms feed one running mean per
 * exponent. When the walk ends, the Kaplan-Yorke dimension is derived from the means. The printing
 * entry point only wraps the estimate and adds the text output.
 */
#include "numlib/models/lyapunov_spectrum.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/lyapunov.h"
#include "numlib/models/neighbour_search.h"
#include "numlib/status.h"

// Works on a sorted copy, so the caller's exponents keep the order of R's diagonal. For 0.5, 0, -1
// the partial sums are 0.5, 0.5, -0.5; the third turns negative, giving 2 + 0.5 / 1 = 2.5. If the
// largest exponent is already negative the result is 0.
double kaplan_yorke(const double* exponents, int32_t m) {
  std::vector<double> sorted(exponents, exponents + std::max(m, 0));
  std::sort(sorted.begin(), sorted.end(), std::greater<double>());
  double sum = 0.0;
  for (int32_t j = 0; j < m; ++j) {
    const double before = sum;
    sum += sorted[j];
    // The previous sum was not negative, so the element that turned it is below zero and the
    // division is never by zero.
    if (sum < 0.0) return j + before / std::fabs(sorted[j]);
  }
  return 0.0;
}

int lyapunov_spectrum(const float* x, int32_t n, int32_t m, int32_t k, int32_t p, double dx, double* exponents,
                      double* ky) {
  if (m < 1) {
    msg_error("lyapunov_exponents(): embedding dimension below 1.");
    return -3;
  }
  m = std::min(m, 5);
  p = std::clamp(p, 1, 4);
  for (int32_t j = 0; j < m; ++j) exponents[j] = 0.0;
  *ky = 0.0;
  const int32_t params = lyapunov::parameter_count(m, p);
  // A fit needs at least as many neighbours as coefficients: m = 3 with p = 2 has 10 monomials, so
  // k must be 10 or more. The fixed ceiling refuses m = 5 with p = 3 (56) whatever k is.
  if (params > k || params > 50) {
    msg_error("lyapunov_exponents(): too many parameters!");
    return -3;
  }
  lyapunov::LocalMaps maps(m, k, p);
  std::vector<double> mean(m, 0.0);
  std::vector<int64_t> used(m, 0);
  if (!maps.ok()) {
    msg_error("lyapunov_exponents(): memory allocation failed.");
    return -1;
  }
  neighbour::Gauge gauge(6017);
  // The last reference is n - m - 2, whose image vector still lies inside the series. With n <= m
  // + 1 the loop does not run, and the call returns 0 with zero exponents.
  const int32_t references = n - m - 1;
  // Reports come about every 50 points in a short series (n = 1000 gives 0.05) and at most once
  // per percent in a long one.
  const double report_step = std::max(0.01, 50.0 / std::max(n, 1));
  double reported = 0.0;
  long skipped = 0;
  for (int32_t i = 0; i < references; ++i) {
    const double f = static_cast<double>(i + 1) / (n - m);
    if (!gauge.update(f)) return status::kAborted;
    if (f - reported > report_step) {
      msg_reportf("lyapunov exponents: %ld %% done\n", static_cast<long>(100.0 * f));
      reported = f;
      if (!gauge.force(f)) return status::kAborted;
    }
    // A point without fresh neighbour rows or fit is skipped, never fitted on stale rows.
    switch (maps.step(x, n, i)) {
      case lyapunov::LocalMaps::Step::kNoNeighbours:
      case lyapunov::LocalMaps::Step::kNoFit:
      case lyapunov::LocalMaps::Step::kSingular:
        ++skipped;
        // Continues the loop over i, not the switch. The frame is unchanged, so the next point
        // carries on from the last completed step.
        continue;
      case lyapunov::LocalMaps::Step::kFailed:
        msg_error("lyapunov_exponents(): Unsuccessful QR decomposition.");
        return -3;
      case lyapunov::LocalMaps::Step::kDivisionByZero:
        msg_error("lyapunov_exponents(): Division by zero.");
        return -2;
      case lyapunov::LocalMaps::Step::kDone:
        break;
    }
    for (int32_t j = 0; j < m; ++j) {
      const double r = maps.r_diagonal(j + 1);
      // Zero has no logarithm. used[j] stays put as well, so each exponent is averaged over its
      // own count.
      if (r == 0.0) continue;
      if (dx == 0.0) {
        msg_error("lyapunov_exponents(): Division by zero.");
        return -2;
      }
      ++used[j];
      // The incremental mean keeps exponents[] current after each step, so an abort leaves the
      // estimates reached so far, with *ky still 0.
      mean[j] += (std::log(r) - mean[j]) / static_cast<double>(used[j]);
      exponents[j] = mean[j] / dx;
    }
  }
  gauge.close();
  if (skipped > 0) msg_errorf("%ld datapoints had to be skipped.\n", skipped);
  *ky = kaplan_yorke(exponents, m);
  return 0;
}

int lyapunov_exponents(const float* x, int32_t n, int32_t m, int32_t k, int32_t p, double dx) {
  // Five slots are enough because the estimate clamps m to 5; dims below repeats that clamp.
  double exponents[5] = {0, 0, 0, 0, 0};
  double ky = 0.0;
  const int rc = lyapunov_spectrum(x, n, m, k, p, dx, exponents, &ky);
  if (rc < 0) return rc;
  const int32_t dims = std::min(m, 5);
  msg_output("Lyapunov exponents:\n");
  double sum = 0.0;
  for (int32_t j = 0; j < dims; ++j) {
    msg_outputf("%g\n", exponents[j]);
    sum += exponents[j];
  }
  msg_outputf("Sum of lyapunov exponents: %g\n", sum);
  msg_outputf("Kaplan-Yorke dimension: %g\n", ky);
  return 0;
}
