/*
 * Finds the turning points of a sampled signal beyond a threshold and builds envelopes and
 * interval series from them; ibi_to_signal goes the other way and turns intervals into a pulse
 * train. find_peaks allocates the index array, detect_peaks thins it in place by distance and then
 * by threshold crossings, and peak_offsets refines the positions to fractions of a sample.
 * envelope works on the unthinned turns, while signal_to_ibi and peak_intervals use the thinned
 * ones. Direction 0 selects maxima, other values minima.
 */
#include "numlib/sp/peaks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/resample.h"
#include "numlib/status.h"

namespace {

// The more extreme of two peak values: strictly larger for maxima, strictly
// smaller for minima.
bool more_extreme(float candidate, float kept, short direction) {
  return direction == 0 ? candidate > kept : candidate < kept;
}

// The index arrays come from calloc, so they must be released with free, not delete.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using malloc_ptr = std::unique_ptr<T, FreeDeleter>;

}  // namespace

// Stores the turn indices in ascending order in a new array that the caller must free, even when
// the count is 0. For maxima, x = {0, 2, 1, 3, 0} with threshold 1 gives {1, 3}; a flat top is
// reported at its last sample.
int find_peaks(const float* x, int n, short direction, double threshold, int** peaks) {
  *peaks = static_cast<int*>(std::calloc(static_cast<size_t>(std::max(n, 1)), sizeof(int)));
  if (*peaks == nullptr) {
    msg_error("Memory allocation failed.\n");
    return -1;
  }
  const bool maxima = direction == 0;
  // A turn at i: falling after (maxima) or rising after (minima), at or
  // beyond the threshold.
  auto turns = [&](int i) {
    const double d = static_cast<double>(x[i]) - x[i + 1];
    return maxima ? (d > 0 && x[i] >= threshold) : (d < 0 && x[i] <= threshold);
  };
  int count = 0;
  for (int i = 0; i < n - 1;) {
    const double d = static_cast<double>(x[i]) - x[i + 1];
    // A climb towards the extremum must come first, so a signal that starts by falling has no
    // maximum at its start and index 0 is never reported.
    if (maxima ? d < 0 : d > 0) {
      do {
        ++i;
      } while (i < n - 1 && !turns(i));
      // The last sample has no right neighbour to confirm a turn, so it is never a peak.
      if (i >= n - 1) break;
      (*peaks)[count++] = i;
    }
    ++i;
  }
  return count;
}

// Distances are measured from the peak currently kept, so a replacement moves the reference: with
// mindist 5, peaks 10, 14, 19 of growing height merge into 19. On equal values the earlier peak
// stays.
int merge_close_peaks(const float* x, int mindist, short direction, int* peaks, int count) {
  if (count <= 1) return count;
  int j = 0;
  for (int i = 1; i < count; ++i) {
    if (peaks[i] - peaks[j] <= mindist) {
      if (more_extreme(x[peaks[i]], x[peaks[j]], direction)) peaks[j] = peaks[i];
    } else {
      peaks[++j] = peaks[i];
    }
  }
  return j + 1;
}

// Two neighbours stay apart only if a sample from the kept peak up to the next lies strictly on
// the other side of the threshold; otherwise the more extreme one survives.
int merge_unseparated_peaks(const float* x, short direction, double threshold, int* peaks, int count) {
  if (count <= 1) return count;
  int a = 0;
  for (int b = 1; b < count; ++b) {
    bool separated = false;
    for (int k = peaks[a]; k < peaks[b] && !separated; ++k)
      separated = direction == 0 ? x[k] < threshold : x[k] > threshold;
    if (separated) {
      peaks[++a] = peaks[b];
    } else if (more_extreme(x[peaks[b]], x[peaks[a]], direction)) {
      peaks[a] = peaks[b];
    }
  }
  return a + 1;
}

int detect_peaks(const float* x, int n, int mindist, short direction, short separation,
                 double threshold, int** peaks) {
  int count = find_peaks(x, n, direction, threshold, peaks);
  if (count >= 0) {
    // The distance merge can bring the count below 3, and the separation merge is then skipped.
    if (mindist > 0 && count > 2) count = merge_close_peaks(x, mindist, direction, *peaks, count);
    if (separation && count >= 3) count = merge_unseparated_peaks(x, direction, threshold, *peaks, count);
  }
  msg_outputf("%d peaks found.\n", count);
  return count;
}

// Shifts each peak towards its flatter side by -0.5 to 0.5 samples: neighbours 0 and 3 around a
// peak of 4 give 4 / (4 + 1) - 0.5 = 0.3. A peak on the first or last sample takes over the
// preceding offset.
void peak_offsets(const float* x, int n, const int* peaks, int count, double* delta) {
  double previous = 0.0;
  for (int i = 0; i < count; ++i) {
    const int p = peaks[i];
    if (p > 0 && p < n - 1) {
      const double left = std::fabs(static_cast<double>(x[p]) - x[p - 1]);
      const double right = std::fabs(static_cast<double>(x[p + 1]) - x[p]);
      previous = left + right == 0.0 ? 0.0 : left / (left + right) - 0.5;
    }
    delta[i] = previous;
  }
}

int envelope(const float* x, int n, short direction, double threshold, int interpolation, float* out) {
  if (interpolation != 0 && interpolation != 3) {
    msg_error("Bad interpolation type for envelope generation!");
    return status::kInvalid;
  }
  int* raw = nullptr;
  const int count = find_peaks(x, n, direction, threshold, &raw);
  // Taking ownership before the checks frees the array on every return path.
  malloc_ptr<int> peaks(raw);
  if (count < 0) {
    msg_error("Error generating envelope function!\n");
    return status::kInvalid;
  }
  if (count == 0) {
    msg_error("Signal function is monotonous\nand has no envelope.\n");
    return status::kInvalid;
  }
  std::vector<double> nx;
  std::vector<float> ny, y2;
  try {
    // Two extra places hold the signal's end points, which are added as nodes so that the envelope
    // spans the whole signal.
    nx.reserve(count + 2);
    ny.reserve(count + 2);
    y2.resize(count + 2);
  } catch (const std::bad_alloc&) {
    msg_error("Memory allocation for envelope failed.\n");
    return status::kOutOfMemory;
  }
  if (raw[0] != 0) {
    nx.push_back(0);
    ny.push_back(x[0]);
  }
  for (int i = 0; i < count; ++i) {
    nx.push_back(raw[i]);
    ny.push_back(x[raw[i]]);
  }
  if (raw[count - 1] != n - 1) {
    nx.push_back(n - 1);
    ny.push_back(x[n - 1]);
  }
  const int nodes = static_cast<int>(nx.size());
  if (interpolation == 0) {
    for (int s = 0; s + 1 < nodes; ++s) {
      const int a = static_cast<int>(nx[s]), b = static_cast<int>(nx[s + 1]);
      for (int j = a; j < b; ++j)
        out[j] = static_cast<float>((static_cast<double>(b - j) * ny[s] + static_cast<double>(j - a) * ny[s + 1]) / (b - a));
    }
    // The segments are half-open and none writes n - 1, so that sample repeats its neighbour.
    if (n >= 2) out[n - 1] = out[n - 2];
    return 0;
  }
  if (spline_coefficients(nx.data(), ny.data(), nodes, 0.0f, 0.0f, y2.data()) != 0) {
    msg_error("Memory allocation for envelope failed.\n");
    return status::kOutOfMemory;
  }
  for (int j = 0; j < n; ++j)
    if (spline_value(nx.data(), ny.data(), y2.data(), nodes, j, &out[j]) != 0) out[j] = x[j];
  return 0;
}

// Returns a malloc'd array owned by the caller, or null with *count = 0. Element 0 is t0, element
// 1 the first peak's time from sample 0, and the rest are differences: peaks 10 and 25 with zero
// offsets and dt = 0.5 give {t0, 5, 7.5}.
float* signal_to_ibi(const float* x, int n, float dt, float t0, int mindist, short direction,
                     short separation, double threshold, int* count) {
  *count = 0;
  int* raw = nullptr;
  const int peaks_found = detect_peaks(x, n, mindist, direction, separation, threshold, &raw);
  malloc_ptr<int> peaks(raw);
  if (peaks_found < 1) {
    msg_error("Couldn't detect any peaks in signal");
    return nullptr;
  }
  float* ibi = static_cast<float*>(std::malloc((static_cast<size_t>(peaks_found) + 1) * sizeof(float)));
  std::vector<double> delta;
  try {
    delta.resize(peaks_found);
  } catch (const std::bad_alloc&) {
    // Clearing ibi sends both allocation failures through the one check below.
    std::free(ibi);
    ibi = nullptr;
  }
  if (ibi == nullptr) {
    msg_error("Memory allocation for ibi signal failed");
    return nullptr;
  }
  peak_offsets(x, n, raw, peaks_found, delta.data());
  ibi[0] = t0;
  double previous = 0.0;
  for (int i = 0; i < peaks_found; ++i) {
    const double tau = (raw[i] + delta[i]) * dt;
    ibi[i + 1] = static_cast<float>(tau - previous);
    previous = tau;
  }
  *count = peaks_found + 1;
  return ibi;
}

// Sets a 1 at each accumulated interval end, rounded to the nearest sample. ibi[0] is only handed
// back as the start time: {t0, 1, 0.5} with dt = 0.5 gives {0, 0, 1, 1}. Intervals ending on the
// same sample share one pulse.
int ibi_to_signal(const float* ibi, int n, float dt, float** out, int* count, float* t0) {
  *out = nullptr;
  *count = 0;
  if (n >= 1) *t0 = ibi[0];
  if (!(dt > 0.0f)) return -1;
  double sum = 0.0;
  for (int i = 1; i < n; ++i) {
    if (!(ibi[i] > 0.0f) || !std::isfinite(ibi[i])) {
      msg_errorf("IBI series has an interval that is not positive at sample %d.\n", i);
      return -1;
    }
    sum += ibi[i];
  }
  const double total = std::fabs(sum) / dt;
  const double m = std::ceil(total) + 1;
  // The size must be checked as a double, since converting an out-of-range value to int is
  // undefined.
  if (!(m > 0) || m >= 2147483647.0) return -2;
  const int samples = static_cast<int>(m);
  *out = static_cast<float*>(std::calloc(static_cast<size_t>(samples), sizeof(float)));
  if (*out == nullptr) return -3;
  *count = samples;
  double t = 0.0;
  for (int i = 1; i < n; ++i) {
    const double at = std::floor((ibi[i] + t) / dt + 0.5);
    (*out)[std::clamp(static_cast<int>(std::min(at, m - 1)), 0, samples - 1)] = 1.0f;
    t += ibi[i];
  }
  return 0;
}

// Overwrites x with peak intervals, so detection and offsets read a copy. With per_beat only the
// first count elements are replaced; otherwise every sample gets an interpolated interval. At
// least three peaks are required.
int peak_intervals(float* x, int n, float dt, int mindist, short direction, short separation,
                   double threshold, short per_beat) {
  std::vector<float> copy;
  try {
    copy.assign(x, x + std::max(n, 0));
  } catch (const std::bad_alloc&) {
    msg_error("Couldn't allocate memory for auxiliary pointer!\n");
    return -1;
  }
  int* raw = nullptr;
  const int count = detect_peaks(copy.data(), n, mindist, direction, separation, threshold, &raw);
  malloc_ptr<int> peaks(raw);
  if (count < 0) return -1;
  if (count <= 2) {
    msg_error("Peak detection failed (too few peaks).\n");
    return -1;
  }
  std::vector<double> delta(count);
  peak_offsets(copy.data(), n, raw, count, delta.data());
  const int* p = raw;
  if (per_beat) {
    for (int i = 1; i < count; ++i) x[i] = static_cast<float>(((p[i] + delta[i]) - (p[i - 1] + delta[i - 1])) * dt);
    // No interval ends at the first peak, so the first one is repeated.
    x[0] = x[1];
    return count;
  }
  for (int k = 0; k <= p[0] && k < n; ++k) x[k] = static_cast<float>(p[0] * static_cast<double>(dt));
  double delta_before = delta[0];
  for (int i = 0; i + 1 < count; ++i) {
    const double delta_here = delta[i];
    // P reads the value the previous pass wrote at this peak, so the segments must run left to
    // right after the lead-in is filled.
    const double P = x[p[i]] / dt;
    const double W = p[i + 1] - p[i] + delta_here + delta_before;
    // Moves from the previous interval to the one ending at the next peak: p = {4, 10}, dt = 1 and
    // zero offsets give 3 + 4 * 3 / 6 = 5 at k = 7 and 6 at k = 10.
    for (int k = p[i] + 1; k <= p[i + 1] && k < n; ++k)
      x[k] = static_cast<float>(dt * ((k - p[i] + delta_before) + P * (p[i + 1] + delta_here - k) / W));
    delta_before = delta_here;
  }
  // From the last peak on, the final whole-sample interval is held.
  for (int k = p[count - 1]; k < n; ++k) x[k] = static_cast<float>((p[count - 1] - p[count - 2]) * static_cast<double>(dt));
  return count;
}
