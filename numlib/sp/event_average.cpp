/*
 * Relates a signal to the peaks of a trigger signal in three ways. Two analyses map each pair of
 * neighbouring trigger peaks to a sample range of the other signal and average those ranges,
 * either into one curve or into grid columns that follow the recording in time. The third finds
 * peaks in both signals, refines them to fractional positions and bins the delays between them.
 * The peak arrays are owned by smart pointers, so every early return frees them, and no state
 * survives a call.
 */
#include "numlib/sp/event_average.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/peaks.h"

namespace {

// The peak finders hand back raw arrays that are released with free, so the default delete would
// not match.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using peak_list = std::unique_ptr<int, FreeDeleter>;

// The sample range of trigger interval i in y; false when it is not usable.
bool interval_range(const int* peaks, int i, float dt_t, float dt_y, int ny, double offset, int* a, int* b) {
  // The delay as a whole number of samples: a float step times a double delay
  // lands just below a whole sample as often as above it.
  const double shift = event_delay_samples(offset, dt_y);
  // With dt_t 0.5, dt_y 0.25 and a shift of 3, a peak at sample 10 maps to 10 * 0.5 / 0.25 + 3 =
  // 23.
  const double start = peaks[i] * static_cast<double>(dt_t) / dt_y + shift;
  const double end = peaks[i + 1] * static_cast<double>(dt_t) / dt_y + shift;
  // The negated comparisons also reject NaN, before any conversion to int.
  if (!(start > -1.0) || !(end < ny)) return false;  // trunc(start) >= 0, trunc(end) < ny
  *a = static_cast<int>(start);
  *b = static_cast<int>(end);
  return *a >= 0 && *b < ny && *a <= *b;
}

// Peak times t0 + (p + delta) dt; delta 0 at the first and last sample.
std::vector<double> refined_times(const float* x, int n, const int* peaks, int count, float dt, float t0) {
  std::vector<double> delta(count), t(count);
  peak_offsets(x, n, peaks, count, delta.data());
  for (int i = 0; i < count; ++i) {
    const bool interior = peaks[i] > 0 && peaks[i] < n - 1;
    t[i] = t0 + (peaks[i] + (interior ? delta[i] : 0.0)) * dt;
  }
  return t;
}

// Trigger peaks by detect_peaks; more than `at_most` are needed, else
// `too_few` is reported. Returns the count or -1.
int trigger_peaks(const float* trigger, int nt, int mindist, short direction, short separation,
                  double threshold, int at_most, const char* too_few, peak_list* peaks) {
  int* raw = nullptr;
  const int count = detect_peaks(trigger, nt, mindist, direction, separation, threshold, &raw);
  // Ownership is taken before the count is tested, so both failure returns still release the
  // array.
  peaks->reset(raw);
  if (count < 0) return -1;
  if (count <= at_most) {
    msg_error(too_few);
    return -1;
  }
  return count;
}

}  // namespace

double event_delay_samples(double offset, float dt_y) {
  // Rounding matters because the range is truncated later: 0.3 / 0.1f is slightly below 3 and
  // would otherwise lose a sample.
  const double d = std::round(offset / dt_y);
  return std::isfinite(d) ? d : 0.0;
}

int peth(const float* trigger, int nt, float dt_t, const float* y, int ny, float dt_y, int mindist,
         short direction, short separation, double threshold, double offset, float* out) {
  if (ny < 1) {
    msg_error("PETH: the analysed signal is empty.\n");
    return -1;
  }
  peak_list peaks;
  const int count = trigger_peaks(trigger, nt, mindist, direction, separation, threshold, 2,
                                  "Triggering failed (too few trigger points).\n", &peaks);
  if (count < 0) return -1;
  const int* raw = peaks.get();
  std::fill(out, out + ny, 0.0f);
  int longest = 0, used = 0;
  for (int i = 0; i + 1 < count; ++i) {
    int a, b;
    // An interval that reaches outside y is skipped whole, not clipped, and does not enter the
    // divisor.
    if (!interval_range(raw, i, dt_t, dt_y, ny, offset, &a, &b)) continue;
    // Both ends are included, so the sample at a shared trigger peak counts in two neighbouring
    // intervals.
    for (int k = a; k <= b; ++k) out[k - a] += y[k];
    longest = std::max(longest, b - a + 1);
    ++used;
  }
  // The divisor is the same at every position, so beyond the end of a shorter interval that
  // interval acts as zeros.
  if (used > 0)
    for (int k = 0; k < longest; ++k) out[k] /= static_cast<float>(used);
  msg_outputf("PETH: %d intervals averaged.\n", used);
  return longest;
}

int post_event_scan(const float* trigger, int nt, float dt_t, const float* y, int ny, float dt_y,
                    int mindist, short direction, short separation, double threshold, double offset,
                    float* const* rows, int ncols, int nrows) {
  if (ncols < 1 || nrows < 1) {
    msg_error("Post Event Scan needs at least one row and one column.\n");
    return -1;
  }
  peak_list peaks;
  const int count = trigger_peaks(trigger, nt, mindist, direction, separation, threshold, 4,
                                  "Post Event Scan failed (too few trigger points).\n", &peaks);
  if (count < 0) return -1;
  const int* raw = peaks.get();
  for (int r = 0; r < nrows; ++r) std::fill(rows[r], rows[r] + ncols, 0.0f);
  // With 10 peaks and 4 columns g is 3: the 9 intervals fill columns 0 to 2, and column 3 stays
  // zero.
  const int g = count / ncols + 1;
  int columns = 0, total = 0;
  for (int c = 0; c < ncols && c * g <= count - 2; ++c) {
    int in_column = 0;
    for (int s = c * g; s < c * g + g && s <= count - 2; ++s) {
      int a, b;
      if (!interval_range(raw, s, dt_t, dt_y, ny, offset, &a, &b)) continue;
      for (int k = a; k <= b && k - a < nrows; ++k) rows[k - a][c] += y[k];
      ++in_column;
      ++total;
    }
    if (in_column > 0)
      for (int r = 0; r < nrows; ++r) rows[r][c] /= static_cast<float>(in_column);
    // A column whose intervals were all unusable is still counted and holds zeros.
    ++columns;
  }
  msg_outputf("Post Event Scan: %d intervals scanned.\n", total);
  return columns;
}

int synchro_histogram(const float* trigger, int nt, float dt_t, float t0_t, const float* probe,
                      int np, float dt_p, float t0_p, short direction, double threshold,
                      unsigned short relative, float* hist, int nbins, float* binwidth) {
  if (nbins < 1) {
    msg_error("Invalid number of bins for the synchronicity histogram.");
    return -1;
  }
  // Starting from the smaller sample step keeps the absolute scale above zero for positive steps,
  // even if all delays are 0.
  double maxdelay = std::min(dt_t, dt_p);
  int* raw_t = nullptr;
  const int count_t = find_peaks(trigger, nt, direction, threshold, &raw_t);
  peak_list trigger_peaks(raw_t);
  if (count_t < 3) {
    msg_error("Too few trigger points!");
    return -1;
  }
  int* raw_p = nullptr;
  const int count_p = find_peaks(probe, np, direction, threshold, &raw_p);
  peak_list probe_peaks(raw_p);
  if (count_p <= 2) {
    msg_error("Too few peaks in signal!");
    return -1;
  }
  std::vector<double> T, P, delays, intervals;
  try {
    T = refined_times(trigger, nt, raw_t, count_t, dt_t, t0_t);
    P = refined_times(probe, np, raw_p, count_p, dt_p, t0_p);
    // At most count_t - 1 delays follow, so the later push_back calls cannot reallocate outside
    // this try block.
    delays.reserve(count_t);
    intervals.reserve(count_t);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation failed.");
    return -3;
  }
  // Both time lists ascend, so j never moves back. It also stays put after a match: a probe peak
  // exactly on a trigger peak ends one interval with the full delay and starts the next with delay
  // 0.
  int j = 0;
  for (int i = 0; i + 1 < count_t; ++i) {
    while (P[j] < T[i] && j < count_p - 1) ++j;
    // The first probe peak at or after this trigger peak, up to the next one.
    if (P[j] >= T[i] && P[j] <= T[i + 1]) {
      const double delay = P[j] - T[i];
      delays.push_back(delay);
      intervals.push_back(T[i + 1] - T[i]);
      if (!relative) maxdelay = std::max(maxdelay, delay);
    }
  }
  *binwidth = static_cast<float>(relative ? 1.0 / nbins : maxdelay / nbins);
  std::fill(hist, hist + nbins, 0.0f);
  if (delays.empty()) {
    msg_error("Probe and trigger signal do not match.\n");
    return 0;
  }
  // With 10 bins, r = 0.37 goes to bin 3, while r = 0.05 falls in bin 0 and is dropped.
  for (size_t d = 0; d < delays.size(); ++d) {
    const double r = delays[d] / (relative ? intervals[d] : maxdelay);
    if (!(r >= 0.0 && r <= 1.0)) continue;
    // The largest possible delay (r = 1) belongs to the top bin.
    const int bin = std::min(static_cast<int>(r * nbins), nbins - 1);
    if (bin >= 1) hist[bin] += 1.0f;
  }
  // Delays left out of bin 0 are included here, so the result can exceed the sum of hist.
  return static_cast<int>(delays.size());
}
