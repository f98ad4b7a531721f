/*
 * Turns a signal into a power transform or into curves with one value per window size. The three
 * curve functions share a pattern: the loop over sizes first reports to CurveProgress, leaves with
 * kAborted when told to stop, and only then stores its value, so entries written before an abort
 * are final. R/S and LTCA rescan the samples for each size, while DFA builds a profile with prefix
 * sums once and takes each box from their differences. Such differences can cancel many digits, so
 * they stay Exact pairs until the last step.
 */
#include "numlib/models/hurst.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "numlib/bridge.h"
#include "numlib/progress_gate.h"
#include "numlib/status.h"

namespace {
using R = long double;

// A double-double number (hi + lo, |lo| <= half an ulp of hi): sums and
// products of doubles to about 32 significant digits.
struct Exact {
  double hi = 0.0, lo = 0.0;

  static Exact sum(double a, double b) {
    // bb is the part of b that reached s, so the second member is what rounding lost, whichever
    // operand is larger. With a = 1e16 and b = 1, s stays 1e16, bb is 0 and lo becomes 1. Compiler
    // options that reorder floating-point sums would cancel lo to 0.
    const double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
  }
  static Exact product(double a, double b) {
    const double p = a * b;
    // fma rounds once, after subtracting p, and so yields the rounding error of the product.
    return {p, std::fma(a, b, -p)};
  }
  Exact operator+(const Exact& o) const {
    Exact s = sum(hi, o.hi);
    s.lo += lo + o.lo;
    return sum(s.hi, s.lo);
  }
  Exact operator+(double v) const { return *this + Exact{v, 0.0}; }
  Exact operator-(const Exact& o) const { return *this + Exact{-o.hi, -o.lo}; }
  Exact operator*(double v) const {
    Exact p = product(hi, v);
    p.lo += lo * v;
    return sum(p.hi, p.lo);
  }
  double value() const { return hi + lo; }
};

// The progress bar of one curve (none for function ID 0): steps of a
// hundredth, and the gate's clock; false once the user asked to abort.
class CurveProgress {
 public:
  CurveProgress(int16_t id, int32_t total) : total_(total), gate_(id, 0.01, id != 0) {}
  bool report(int32_t done) {
    // A total of 0 or less gives no usable fraction, so only the abort state is asked.
    if (total_ <= 0) return !gate_.aborted();
    return gate_.update(static_cast<double>(done) / total_);
  }

 private:
  int32_t total_;
  ProgressGate gate_;
};
}  // namespace

int16_t box_cox(const float* x, int32_t n, double lambda, float* out) {
  for (int32_t i = 0; i < n; ++i) {
    if (lambda != 0.0) {
      out[i] = static_cast<float>((std::pow(static_cast<double>(x[i]), lambda) - 1.0) / lambda);
    } else if (x[i] > 0.0f) {
      out[i] = static_cast<float>(std::log(static_cast<double>(x[i])));
    } else {
      msg_error("Error by logarithm -- signal data must be > 0\n");
      return status::kInvalid;
    }
  }
  return 0;
}

int16_t rs_statistics(const float* x, int32_t n, float* out, int32_t m, int16_t progress_id) {
  // The longest window has n - 1 samples: n = 10 and m = 20 give last = 8, and out[8] onward stays
  // untouched.
  const int32_t last = std::min(m, n - 2);
  CurveProgress progress(progress_id, last);
  for (int32_t t = 1; t <= last; ++t) {
    if (!progress.report(t)) return status::kAborted;
    const int32_t w = t + 1;
    R sum_rs = 0.0L;
    int32_t counted = 0;
    for (int32_t start = 0; start + w <= n; start += w) {
      double mean = 0.0;
      for (int32_t i = start; i < start + w; ++i) mean += x[i];
      mean /= w;
      // lo and hi start at 0, the running sum before the first sample. A window 1, 3 has
      // deviations -1, 1 and sums -1, 0, so the range is 1, S is 1 and R/S is 1.
      double z = 0.0, lo = 0.0, hi = 0.0, ss = 0.0;
      for (int32_t i = start; i < start + w; ++i) {
        const double dev = x[i] - mean;
        z += dev;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
        ss += dev * dev;
      }
      if (ss == 0.0) continue;
      sum_rs += (hi - lo) / std::sqrt(ss / w);
      ++counted;
    }
    const float value = counted ? static_cast<float>(sum_rs / counted) : 0.0f;
    if (value != 0.0f && t > 1 && out[t - 2] == 0.0f)
      msg_output("bad statistics for R/S,nearly constant or linear signal \n");
    out[t - 1] = value;
  }
  return 0;
}

int16_t ltca(const float* x, int32_t n, float* out, int32_t m, int16_t progress_id) {
  CurveProgress progress(progress_id, m);
  for (int32_t tau = 1; tau <= m; ++tau) {
    if (!progress.report(tau)) return status::kAborted;
    const int32_t pairs = n - tau;
    if (pairs <= 0) {
      out[tau - 1] = 0.0f;
      continue;
    }
    R s1 = 0.0L, s2 = 0.0L;
    for (int32_t k = 0; k < pairs; ++k) {
      const R d = std::fabs(static_cast<R>(x[k + tau]) - x[k]);
      s1 += d;
      s2 += d * d;
    }
    const R mean = s1 / pairs;
    // Differences 1 and 2 give 2.5 - 1.5^2 = 0.25, stored as 0.5. For equal differences rounding
    // can push the variance just below 0, and the clamp keeps sqrt from returning NaN.
    out[tau - 1] = static_cast<float>(std::sqrt(std::max(0.0L, s2 / pairs - mean * mean)));
  }
  return 0;
}

int16_t dfa(const float* x, int32_t n, float* out, int32_t m, int16_t progress_id) {
  const size_t len = static_cast<size_t>(std::max(n, 0)) + 1;
  std::unique_ptr<double[]> y(new (std::nothrow) double[len]);
  // Prefix sums of Y, j Y and Y^2 (entry i sums samples 0..i-1).
  std::unique_ptr<Exact[]> p0(new (std::nothrow) Exact[len]), p1(new (std::nothrow) Exact[len]),
      p2(new (std::nothrow) Exact[len]);
  if (!y || !p0 || !p1 || !p2) {
    msg_error("Memory allocation failed in dfa()!\n");
    return status::kOutOfMemory;
  }
  R mean = 0.0L;
  for (int32_t i = 0; i < n; ++i) mean += x[i];
  if (n > 0) mean /= n;
  R run = 0.0L;
  for (int32_t i = 0; i < n; ++i) y[i] = static_cast<double>(run += x[i] - mean);
  p0[0] = p1[0] = p2[0] = Exact{};
  for (int32_t i = 0; i < n; ++i) {
    p0[i + 1] = p0[i] + y[i];
    p1[i + 1] = p1[i] + Exact::product(static_cast<double>(i), y[i]);
    p2[i + 1] = p2[i] + Exact::product(y[i], y[i]);
  }

  CurveProgress progress(progress_id, m);
  // Boxes start at two samples because suu, a divisor below, is 0 for k = 1.
  for (int32_t k = 2; k <= m + 1; ++k) {
    if (!progress.report(k - 1)) return status::kAborted;
    const int32_t boxes = k <= n ? n / k : 0;
    if (boxes == 0) {
      out[k - 2] = 0.0f;
      continue;
    }
    // Local abscissa u = 0..k-1: mean (k-1)/2, Suu = k (k^2 - 1) / 12. Each box
    // is taken relative to its first value Y[s] (z = Y - Y[s]); its sums come
    // from the prefix sums, which carry about 32 digits, so the differences of
    // large totals keep the local magnitudes exact to double precision.
    const double kd = k, ubar = (k - 1) / 2.0, suu = kd * (kd * kd - 1) / 12.0, sumU = kd * (k - 1) / 2.0;
    R rss = 0.0L;
    for (int32_t b = 0; b < boxes; ++b) {
      const int32_t s = b * k, e = s + k;
      const double base = y[s];
      const Exact sy = p0[e] - p0[s], sjy = p1[e] - p1[s], syy = p2[e] - p2[s];
      // s0, s1 and s2 are the sums of z, u z and z^2, expanded so that only prefix differences and
      // base are needed. For Y = 5, 6, 8 they are 4, 7 and 10; with ubar = 1 and suu = 2 the
      // residual is 10 - 16/3 - 3^2/2 = 1/6.
      const double s0 = (sy - Exact::product(kd, base)).value();
      const double s1 = (sjy - sy * static_cast<double>(s) - Exact::product(sumU, base)).value();
      const double s2 = (syy - sy * (2.0 * base) + Exact::product(base, base) * kd).value();
      const double centred = s2 - s0 * s0 / kd, suy = s1 - ubar * s0;
      // A box lying on a line can come out slightly negative by rounding.
      rss += std::max(0.0, centred - suy * suy / suu);
    }
    out[k - 2] = static_cast<float>(std::sqrt(rss / (static_cast<R>(boxes) * k)));
  }
  return 0;
}
