/*
 * Estimates how strongly a reference series depends on other series by counting, over every pair
 * of time points, how often a small distance in the inputs goes with a small distance in the
 * reference. One object owns the normalised copies and the histograms; prepare() must succeed
 * before evaluate(), which counts pairs, turns the counts into indices and, in standard mode,
 * writes the caller's arrays. The entry points differ in how they set the order and the number of
 * inputs between evaluations: as given, by greedy build-up, or by random exchanges. One evaluation
 * takes about N * N / 2 * inputs steps, and the searches multiply that.
 */
#include "numlib/models/delta_test.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/models/neighbour_search.h"
#include "numlib/sp/noise.h"
#include "numlib/status.h"

namespace {

constexpr int32_t kBins = 20;      // bin capacity
// Bin 17 ends at -6 + 0.5 * 17 = 2.5, which is kUpper; larger distances go to bin 18, which counts
// towards the pair total but not towards the probabilities.
constexpr int32_t kUsedBins = 18;  // bins 0..17 enter the probabilities
constexpr double kOrigin = -6.0, kStep = 0.5, kUpper = 2.5;

// evaluate() tells only kStandard from the rest: the other two modes keep trial results away from
// the caller's arrays.
enum class Mode { kGreedy = 0, kStandard = 1, kThreshold = 4 };

class DeltaTest {
 public:
  DeltaTest(const float* const* signals, int32_t S, int32_t N, float* index_out, int32_t* signal_out)
      : signals_(signals), S_(S), N_(N), index_out_(index_out), signal_out_(signal_out) {}

  // Allocates and normalises; false when memory is short (status -1).
  bool prepare() {
    try {
      work_.resize(static_cast<size_t>(S_) * N_);
      order_.resize(S_);
      counts_.assign(static_cast<size_t>(S_) * kBins * kBins, 0);
      delta_hist_.assign(kBins, 0);
      cond_.assign(static_cast<size_t>(S_) * kBins, 0.0);
      index_.assign(S_, 0.0);
      total_.assign(S_, 0.0);
      noise_.assign(S_, 0.0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    // Entry 0 stays the reference; the searches rewrite the entries from 1 on.
    for (int32_t k = 0; k < S_; ++k) order_[k] = k;
    inputs_ = S_ - 1;
    // Widened before the product: N = 100000 gives 4999950000 pairs, beyond 32 bits.
    pairs_ = static_cast<int64_t>(N_) * (N_ - 1) / 2;
    // An eps range must hold at least a tenth of the pairs to count in compute_indices(); N = 100
    // gives 4950 pairs and a limit of 495.
    min_pairs_ = static_cast<int64_t>(0.1 * static_cast<double>(pairs_));
    for (int32_t s = 0; s < S_; ++s) normalise(s);
    return true;
  }

  int status() const { return status_; }
  void set_mode(Mode m) { mode_ = m; }
  std::vector<int32_t>& order() { return order_; }
  void set_inputs(int32_t k) { inputs_ = k; }
  double index(int32_t signal) const { return index_[signal]; }
  void reset_index(int32_t signal) { index_[signal] = 0.0; }
  double quality() const {
    // Rates a set by the total gain of all its inputs, which is stored under the last one, less a
    // small charge for size: 5 inputs at N = 101 scale it by 0.995.
    return total_[order_[inputs_]] * (1.0 - 0.1 * inputs_ / std::max<double>(N_ - 1, 1.0));
  }

  // Pair count and indices of order[1..inputs]; 0 or -10.
  int evaluate() {
    if (count_pairs() < 0) return status::kAborted;
    compute_indices();
    if (mode_ == Mode::kStandard) write_results();
    return 0;
  }

 private:
  const float* series(int32_t s) const { return work_.data() + static_cast<size_t>(s) * N_; }
  int64_t& count(int32_t k, int32_t d, int32_t e) { return counts_[(static_cast<size_t>(k) * kBins + d) * kBins + e]; }
  double& cond(int32_t k, int32_t d) { return cond_[static_cast<size_t>(k) * kBins + d]; }

  void normalise(int32_t s) {
    float* w = work_.data() + static_cast<size_t>(s) * N_;
    std::copy(signals_[s], signals_[s] + N_, w);
    long double sum = 0.0L, sq = 0.0L;
    for (int32_t i = 0; i < N_; ++i) sum += w[i], sq += (long double)w[i] * w[i];
    // Sample variance with divisor N - 1, from the sums of values and squares in long double,
    // since the two products may nearly cancel.
    const long double var = N_ > 1 ? (N_ * sq - sum * sum) / ((long double)(N_ - 1) * N_) : 0.0L;
    const double sd = var > 0.0L ? std::sqrt(static_cast<double>(var)) : 0.0;
    // Kept before the variance check, because the noise level is scaled back by it.
    if (s == 0) reference_sd_ = sd;
    // The negated test also catches NaN. The series then keeps its raw values and the run goes on,
    // with -2 left in status_ for the end.
    if (!(sd > 0.0)) {
      msg_error("Variance of one time series is zero, Delta test not possible");
      status_ = -2;
      return;
    }
    const double mean = static_cast<double>(sum / N_);
    for (int32_t i = 0; i < N_; ++i) w[i] = static_cast<float>((w[i] - mean) / sd);
  }

  int count_pairs() {
    std::fill(counts_.begin(), counts_.end(), 0);
    std::fill(delta_hist_.begin(), delta_hist_.end(), 0);
    neighbour::Gauge gauge(6015, 0.05);
    const float* r = series(0);
    std::vector<const float*> in(inputs_ + 1);
    for (int32_t k = 1; k <= inputs_; ++k) in[k] = series(order_[k]);
    for (int32_t i = 0; i + 1 < N_; ++i) {
      if (!gauge.update(static_cast<double>(i) / (N_ - 1))) return status::kAborted;
      for (int32_t j = i + 1; j < N_; ++j) {
        const int32_t d = delta_bin(std::fabs(double(r[i]) - double(r[j])));
        ++delta_hist_[d];
        double eps = 0.0;
        for (int32_t k = 1; k <= inputs_; ++k) {
          // The running maximum makes eps the maximum-norm distance over inputs 1..k, so one pass
          // over the pairs fills the histograms of every prefix of the order.
          eps = std::max(eps, std::fabs(double(in[k][i]) - double(in[k][j])));
          ++count(k, d, delta_bin(eps));
        }
      }
    }
    return 0;
  }

  void compute_indices() {
    std::vector<double> uncond(kBins, -0.01);
    int64_t below = 0;
    for (int32_t d = 0; d < kUsedBins; ++d) {
      below += delta_hist_[d];
      uncond[d] = pairs_ > 0 ? static_cast<double>(below) / static_cast<double>(pairs_) : -0.01;
      // Row 0 holds the unconditional probabilities, so the first input is measured against
      // knowing nothing.
      cond(0, d) = uncond[d];
    }
    for (int32_t k = 1; k <= inputs_; ++k) {
      // Pairs with eps bin <= e (any delta), and with delta bin <= d as well.
      std::vector<int64_t> eps_cum(kBins, 0);
      std::vector<int64_t> both(static_cast<size_t>(kBins) * kBins, 0);
      for (int32_t e = 0; e < kBins; ++e) {
        int64_t col = 0;
        for (int32_t d = 0; d < kBins; ++d) {
          col += count(k, d, e);
          // Sums over both bins: col runs over delta within one eps bin, and the entry of the eps
          // bin before adds the smaller eps, giving the pairs with delta bin <= d and eps bin <=
          // e.
          both[d * kBins + e] = col + (e > 0 ? both[d * kBins + e - 1] : 0);
        }
        eps_cum[e] = col + (e > 0 ? eps_cum[e - 1] : 0);
      }
      double a = 0.0, b = 0.0, h = 0.0, g_prev = 0.0, u_prev = 0.0, h_prev = 0.0;
      for (int32_t d = 0; d < kUsedBins; ++d) {
        // The largest conditional probability over the eps ranges with enough pairs; it stays 0
        // when no range qualifies. The test for > 0 guards the division when few points make
        // min_pairs_ 0.
        double best = 0.0;
        for (int32_t e = 0; e < kUsedBins; ++e)
          if (eps_cum[e] >= min_pairs_ && eps_cum[e] > 0)
            best = std::max(best, static_cast<double>(both[d * kBins + e]) / static_cast<double>(eps_cum[e]));
        cond(k, d) = best;
        // g is the gain over the inputs before this one, hd the gain of all k inputs together, and
        // u the largest gain possible.
        const double g = best - cond(k - 1, d), u = 1.0 - uncond[d], hd = best - uncond[d];
        if (d >= 1) {
          // Trapezoid sums over delta itself, not its logarithm. Each weight is e^0.5 times the
          // distance between the edges of bins d - 1 and d; the common factor cancels in a / b and
          // h / b.
          const double w = std::exp(kOrigin + kStep + kStep * d) - std::exp(kOrigin + kStep * d);
          a += (g + g_prev) / 2.0 * w;
          b += (u + u_prev) / 2.0 * w;
          h += (hd + h_prev) / 2.0 * w;
        }
        g_prev = g, u_prev = u, h_prev = hd;
      }
      // Stored by signal number, so a result stays with its signal when the order changes; noise_
      // below goes by position instead.
      index_[order_[k]] = b > 0.0 ? a / b : -0.01;
      total_[order_[k]] = b > 0.0 ? h / b : -0.01;
      // The probability never falls as the delta bin grows, so at most one bin crosses 0.995. A
      // crossing at bin 10 gives e^-1 / 3.6, about 0.102, times the squared deviation of the
      // reference; without a crossing the level is 0.
      double level = 0.0;
      for (int32_t bin = 1; bin < kUsedBins; ++bin)
        if (cond(k, bin) >= 0.995 && cond(k, bin - 1) < 0.995)
          level = std::exp(kOrigin + kStep * bin) / 3.6 * reference_sd_ * reference_sd_;
      noise_[k] = level;
    }
  }

  void write_results() {
    for (int32_t k = 1; k <= inputs_; ++k) {
      index_out_[k] = static_cast<float>(index_[order_[k]]);
      if (signal_out_) signal_out_[k] = order_[k] + 1;
    }
    index_out_[0] = static_cast<float>(noise_[inputs_]);
  }

  const float* const* signals_;
  int32_t S_, N_;
  float* index_out_;
  int32_t* signal_out_;
  std::vector<float> work_;
  std::vector<int32_t> order_;
  std::vector<int64_t> counts_, delta_hist_;
  std::vector<double> cond_, index_, total_, noise_;
  int32_t inputs_ = 0;
  int64_t pairs_ = 0, min_pairs_ = 0;
  double reference_sd_ = 0.0;
  int status_ = 0;
  Mode mode_ = Mode::kStandard;
};

bool usable(const float* const* signals, int32_t S, int32_t N, float* index_out) {
  if (signals == nullptr || index_out == nullptr || S < 2 || N < 2) {
    msg_error("Delta-Test needs at least two input signals!");
    return false;
  }
  return true;
}

// Greedy search over the inputs; 0 or -10.
int greedy(DeltaTest& test, int32_t S) {
  neighbour::Gauge gauge(6015);
  // Each step tries every remaining candidate at position s behind the fixed winners. With S = 4
  // that makes 3 + 2 + 1 trials, 3 repeats with the winner and a final run, 10 evaluations in all.
  std::vector<int32_t> candidates(test.order().begin() + 1, test.order().end());
  test.set_mode(Mode::kGreedy);
  for (int32_t s = 1; s <= S - 1; ++s) {
    test.set_inputs(s);
    const auto left = static_cast<int32_t>(candidates.size());
    // Lies below the fallback index -0.01, so a candidate with that value can still win.
    double best = -1.5;
    int32_t winner = 0;
    for (int32_t c = 0; c < left; ++c) {
      test.order()[s] = candidates[c];
      test.reset_index(candidates[c]);
      // The maximum lifts the first fraction, which is negative for c = 0 in step 1, to 0.
      if (!gauge.force(std::max(0.0, (c - 1.0) / (left * (S - 1.0)) + (s - 1.0) / (S - 1.0))))
        return status::kAborted;
      if (test.evaluate() < 0) return status::kAborted;
      if (test.index(candidates[c]) > best) best = test.index(candidates[c]), winner = c;
    }
    test.order()[s] = candidates[winner];
    if (test.evaluate() < 0) return status::kAborted;
    // The last candidate fills the gap, so removal needs no shifting; the order of the candidates
    // matters only for ties.
    candidates[winner] = candidates.back();
    candidates.pop_back();
  }
  test.set_mode(Mode::kStandard);
  if (!gauge.force(0.8)) return status::kAborted;
  return test.evaluate();
}

// One threshold-accepting pass: stages with the stage value running from 0.1
// to 1.0 in steps of 0.1, the acceptance threshold 0.1 x (1 - stage value),
// 10 moves per stage. The accepted set is then written out. 0 or -10.
int threshold_search(DeltaTest& test, int32_t S) {
  // Gives a signal number in 1..S-1, never the reference; the minimum holds even if the draw
  // returns its upper end.
  auto draw = [&] { return 1 + std::min<int32_t>(S - 2, static_cast<int32_t>(uniform_random(0.0, S - 1.0))); };
  std::vector<int32_t> accepted{0, draw()};
  auto apply = [&](const std::vector<int32_t>& set) {
    // Entries behind the copied set keep old numbers, but evaluate() reads no further than the
    // input count set next.
    std::copy(set.begin(), set.end(), test.order().begin());
    test.set_inputs(static_cast<int32_t>(set.size()) - 1);
    return test.evaluate();
  };
  test.set_mode(Mode::kThreshold);
  if (apply(accepted) < 0) return status::kAborted;
  double accepted_quality = test.quality();
  for (int32_t stage = 1; stage <= 10; ++stage) {
    const double threshold = 0.1 * (1.0 - 0.1 * stage);
    for (int32_t move = 0; move < 10; ++move) {
      std::vector<int32_t> trial = accepted;
      const int32_t out = draw();
      const auto at = std::find(trial.begin() + 1, trial.end(), out);
      // The last remaining input is not removed, so a set never becomes empty.
      if (at != trial.end() && trial.size() > 2) trial.erase(at);
      const int32_t in = draw();
      if (std::find(trial.begin() + 1, trial.end(), in) == trial.end()) trial.push_back(in);
      if (apply(trial) < 0) return status::kAborted;
      const double q = test.quality();
      // Worse sets may pass: with quality 0.6 in stage 1 the threshold is 0.09 and the bound 0.6 -
      // 0.09 * 0.4 = 0.564. In stage 10 the threshold is 0 and only a better set is taken.
      if (q > accepted_quality - threshold * (1.0 - accepted_quality)) accepted = trial, accepted_quality = q;
    }
  }
  test.set_mode(Mode::kStandard);
  // The last trial may have been rejected, so the accepted set is evaluated again, now with
  // output.
  return apply(accepted);
}

}  // namespace

int32_t delta_bin(double distance) {
  // Also takes NaN, which would otherwise reach the integer conversion.
  if (!(distance > 0.0)) return 0;
  const double l = std::log(distance);
  if (l <= kOrigin) return 0;
  if (l > kUpper) return kUsedBins;
  // Rounds up to the bin whose upper edge covers the distance: 0.5 has logarithm -0.693, then
  // 5.307 / 0.5 = 10.6, so bin 11, which ends at e^-0.5 = 0.607.
  return static_cast<int32_t>(std::ceil((l - kOrigin) / kStep));
}

int delta_test_standard(const float* const* signals, int32_t S, int32_t N, float* index_out) {
  if (!usable(signals, S, N, index_out)) return -1;
  DeltaTest test(signals, S, N, index_out, nullptr);
  if (!test.prepare()) {
    msg_error("Couldn't allocate memory!");
    return -1;
  }
  test.set_mode(Mode::kStandard);
  if (test.evaluate() < 0) {
    msg_error("User-aborted Delta test.");
    return -1;
  }
  return test.status();
}

int delta_test_greedy(int32_t, const float* const* signals, int32_t S, int32_t N, float* index_out,
                      int32_t* signal_out) {
  if (!usable(signals, S, N, index_out)) return -1;
  DeltaTest test(signals, S, N, index_out, signal_out);
  if (!test.prepare()) {
    msg_error("NOT ENOUGH MEMORY");
    return -1;
  }
  if (greedy(test, S) < 0) return -1;
  return test.status();
}

int delta_test_threshold(int32_t, const float* const* signals, int32_t S, int32_t N, float* index_out,
                         int32_t* signal_out) {
  if (!usable(signals, S, N, index_out)) return -1;
  DeltaTest test(signals, S, N, index_out, signal_out);
  if (!test.prepare()) {
    msg_error("Memory allocation failed.");
    return -1;
  }
  neighbour::Gauge gauge(6015);
  for (int32_t pass = 0; pass <= 10; ++pass) {
    // Every pass starts from a new one-input set and writes its own result over that of the pass
    // before.
    if (!gauge.force(pass / 11.0)) return -1;
    if (threshold_search(test, S) < 0) return -1;
  }
  return test.status();
}
