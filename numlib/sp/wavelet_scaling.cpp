/*
 * Draws scaling functions and mother wavelets by repeated upsampling and lowpass filtering. Two
 * entry points share one helper, which picks the filter and the starting sequence under the
 * wavelet lock, works in a scratch array and copies it to the output only after the iteration
 * succeeds.
 */
#include "numlib/sp/wavelet_scaling.h"

#include <algorithm>
#include <new>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/sp/wavelet_record.h"

namespace {

int cascade(short mode, float* out, int length, short octaves, bool mother) {
  WaveletLock lock;
  const wavelet_record* w = get_wavelet();
  if (!w) {
    msg_error("Wavelet is not set\n");
    return 0;
  }
  if (length < 1 || !out) {
    msg_error("Error in function cascade_algorithm\n");
    return 0;
  }
  std::fill(out, out + length, 0.0f);
  const std::vector<double>* f = nullptr;
  const std::vector<double>* start = nullptr;
  int off = 0;
  // Each of the four choices iterates a lowpass filter with its own offset; a mother wavelet
  // differs only in starting from the highpass taps. A mode that fits none leaves f null, and the
  // zeroed output is returned as a success.
  if (!mother && mode == 0) f = &w->lo_syn, start = &w->lo_syn, off = w->off_lo_syn;
  if (!mother && mode == 1) f = &w->lo_ana, start = &w->lo_ana, off = w->off_lo_ana;
  if (mother && mode == 2) f = &w->lo_syn, start = &w->hi_syn, off = w->off_lo_syn;
  if (mother && mode == 3) f = &w->lo_ana, start = &w->hi_ana, off = w->off_lo_ana;
  if (!f) return length;
  std::vector<float> cur;
  try {
    cur.assign(static_cast<size_t>(length), 0.0f);
  } catch (const std::bad_alloc&) {
    msg_error("Could not allocate memory for auxiliar pointer\n");
    return 0;
  }
  const size_t keep = std::min(start->size(), cur.size());
  for (size_t i = 0; i < keep; ++i) cur[i] = static_cast<float>((*start)[i]);
  if (!cascade_algorithm(cur.data(), length, f->data(), static_cast<short>(f->size()),
                         static_cast<short>(off), octaves)) {
    msg_error("Error in function cascade_algorithm\n");
    return 0;
  }
  std::copy(cur.begin(), cur.end(), out);
  return length;
}

}  // namespace

int cascade_algorithm(float* cur, int n, const double* f, short L, short c, short octaves) {
  if (n < 1) return 0;
  std::vector<float> up;
  try {
    up.assign(static_cast<size_t>(n), 0.0f);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // With octaves at 1 or less the starting taps stay as they are.
  for (int it = 1; it < octaves; ++it) {
    std::fill(up.begin(), up.end(), 0.0f);
    // Only the front of cur fits after spreading: with n = 8 and c = 1, cur[0] to cur[3] go to
    // positions 1, 3, 5 and 7.
    for (int i = 0; c + 2 * static_cast<int64_t>(i) < n; ++i) up[c + 2 * i] = cur[i];
    for (int k = 0; k < n; ++k) {
      double s = 0;
      for (int t = 0; t < L; ++t) {
        // Tap t = c reads up[k] itself, and positions outside the array count as zero. Reading
        // from up lets cur be overwritten in place.
        const int64_t idx = int64_t{c} + k - t;
        if (idx >= 0 && idx < n) s += f[t] * up[idx];
      }
      cur[k] = static_cast<float>(s);
    }
  }
  return n;
}

int scaling_function(short mode, float* out, int length, short octaves) {
  return cascade(mode, out, length, octaves, false);
}

int mother_wavelet(short mode, float* out, int length, short octaves) {
  return cascade(mode, out, length, octaves, true);
}
