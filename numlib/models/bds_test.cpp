#include "numlib/models/bds_test.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "numlib/bridge.h"
#include "numlib/progress_gate.h"
#include "numlib/status.h"

namespace {

constexpr int16_t kProgressId = 1609;

// Progress in steps of a tenth (and on the gate's clock); false once the
// user aborted.
class Progress {
 public:
  bool report(double fraction) { return gate_.update(fraction); }
  bool tick() { return gate_.tick(); }

 private:
  ProgressGate gate_{kProgressId, 0.1};
};

struct Counts {
  double c1 = 0.0, k = 0.0;
  std::unique_ptr<uint64_t[]> runs;  // runs[L]: pairs whose close run reaches L (capped at M+1)
};

// Neighbour counts of the first N samples (self included) by a sorted window:
// the one-dimensional integral and the triple-count estimate k.
bool single_counts(const float* x, int32_t N, double r, Counts* c) {
  std::unique_ptr<double[]> s(new (std::nothrow) double[static_cast<size_t>(N)]);
  if (!s) return false;
  std::copy(x, x + N, s.get());
  std::sort(s.get(), s.get() + N);
  long double total = 0.0L, squares = 0.0L;
  int32_t lo = 0, hi = 0;
  for (int32_t p = 0; p < N; ++p) {
    while (s[p] - s[lo] > r) ++lo;
    if (hi < p) hi = p;
    while (hi + 1 < N && s[hi + 1] - s[p] <= r) ++hi;
    const long double cnt = hi - lo + 1;
    total += cnt;
    squares += cnt * cnt;
  }
  const long double nn = N, pairs = total - nn;
  c->c1 = static_cast<double>(pairs / (nn * (nn - 1)));
  c->k = static_cast<double>((squares - nn - 3 * pairs) / (nn * (nn - 1) * (nn - 2)));
  return true;
}

}  // namespace

double int_power(double x, int32_t e) {
  double p = 1.0;
  for (int32_t i = 0; i < e; ++i) p *= x;
  return p;
}

double bds_statistic(double c1, double cm, double k, int32_t d, int32_t N) {
  long double v = 0.0L;
  for (int32_t j = 1; j <= d - 1; ++j) v += 2.0L * int_power(k, d - j) * int_power(c1, 2 * j);
  v += static_cast<long double>(d - 1) * (d - 1) * int_power(c1, 2 * d) + int_power(k, d) -
       static_cast<long double>(d) * d * k * int_power(c1, 2 * d - 2);
  if (!(v > 0.0L)) return 0.0;
  const long double sigma = std::sqrt(4.0L * v / N);
  return static_cast<double>((cm - int_power(c1, d)) / sigma);
}

int16_t bds(const float* x, int32_t n, int32_t M, double radius, float* out) {
  if (M < 1) {
    msg_error("Invalid embedding dimension for the BDS test!");
    return status::kInvalid;
  }
  if (n <= static_cast<int64_t>(M) + 2) {  // also keeps M + 2 within the integer range
    msg_error("Signal size too small");
    return status::kTooShort;
  }
  float lo = x[0], hi = x[0];
  for (int32_t i = 1; i < n; ++i) {
    lo = std::min(lo, x[i]);
    hi = std::max(hi, x[i]);
  }
  const double r = radius * (static_cast<double>(hi) - lo);
  const int32_t N = n - M, cap = M + 1;

  Counts c;
  c.runs.reset(new (std::nothrow) uint64_t[static_cast<size_t>(cap) + 1]());
  std::unique_ptr<double[]> cd(new (std::nothrow) double[static_cast<size_t>(cap) + 1]);
  if (!c.runs || !cd || !single_counts(x, N, r, &c)) {
    msg_error("Memory allocation in bds() failed!\n");
    return status::kOutOfMemory;
  }

  // Pairs (i, i + lag), i + lag < N: walk the coordinates backwards keeping the
  // length of the run of close coordinate pairs that starts at i.
  Progress progress;
  const long double pairs = static_cast<long double>(N) * (N - 1) / 2;
  long double done = 0.0L;
  for (int32_t lag = 1; lag < N; ++lag) {
    int32_t run = 0;
    for (int32_t i = N - 1 - lag + M; i >= 0; --i) {
      if ((i & 4095) == 0 && !progress.tick()) return status::kAborted;
      run = std::fabs(static_cast<double>(x[i]) - x[i + lag]) <= r ? std::min(run + 1, cap) : 0;
      if (i <= N - 1 - lag) ++c.runs[run];
    }
    done += N - lag;
    if (!progress.report(static_cast<double>(done / pairs))) return status::kAborted;
  }

  // Dimension d counts the pairs whose run reaches d.
  uint64_t at_least = 0;
  for (int32_t d = cap; d >= 1; --d) {
    at_least += c.runs[d];
    cd[d] = static_cast<double>(at_least / pairs);
  }
  msg_outputf("BDStest values F(1) to F(%ld) \n", static_cast<long>(M));
  for (int32_t d = 2; d <= cap; ++d) {
    out[d - 2] = static_cast<float>(bds_statistic(c.c1, cd[d], c.k, d, N));
    msg_outputf(" %f ", static_cast<double>(out[d - 2]));
  }
  return 0;
}
