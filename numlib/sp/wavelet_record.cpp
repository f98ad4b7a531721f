/*
 * Owns the process-wide wavelet and replaces it as a whole. A new record is filled from a file or
 * from computed filters, gets its derived offsets and edge sizes, is measured for rounding gain
 * and is given a serial before it takes the place of the old one, so a failure on the way leaves
 * the old one in use. The queries read that record under the recursive lock, which lets one
 * routine call another. Destroying it also frees the boundary matrices and hands a null record to
 * the step selection.
 */
#include "numlib/sp/wavelet_record.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

#include "numlib/bridge.h"
#include "numlib/sp/dwt.h"
#include "numlib/sp/wavelet_boundary.h"
#include "numlib/sp/wavelet_file.h"
#include "numlib/sp/wavelet_filters.h"

namespace {

// Callers hold the WaveletLock while they use the returned reference, since the pointer itself is
// replaced and reset through it.
std::unique_ptr<wavelet_record>& current() {
  static std::unique_ptr<wavelet_record> w;
  return w;
}

// Counts from 1, so the 0 in a record not yet made current can be told apart from a serial handed
// out here.
uint64_t next_serial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

// Rounds the centre down for even lengths: 9 gives 4, 4 gives 1 and 2 gives 0.
int16_t centre_offset(int s) { return static_cast<int16_t>(s % 2 ? (s - 1) / 2 : (s - 2) / 2); }

int ceil_half(int v) { return v > 0 ? (v + 1) / 2 : 0; }

}  // namespace

std::recursive_mutex& wavelet_mutex() {
  static std::recursive_mutex m;
  return m;
}

wavelet_record* get_wavelet() {
  WaveletLock lock;
  if (!current()) {
    msg_output("Wavelet is not set!\n");
    return nullptr;
  }
  return current().get();
}

int wavelet_info(int16_t* type, int16_t* order1, int16_t* order2) {
  WaveletLock lock;
  const wavelet_record* w = current().get();
  if (!w) return 0;
  if (type) *type = static_cast<int16_t>(w->type);
  if (order1) *order1 = w->order1;
  if (order2) *order2 = w->order2;
  return 1;
}

int16_t wavelet_octaves(int n) {
  WaveletLock lock;
  const wavelet_record* w = current().get();
  if (!w) {
    msg_error("Couldn't get octaves from wavelet!\n");
    return 0;
  }
  if (n <= 0 || n % 2) return 0;
  // Halve while the quotient stays at least len_max and the length divides.
  // The count stops at 14, where the documented 16-bit divisor ends.
  int count = 1;
  int64_t d = 2;
  int64_t q = n / 2;
  while (q >= w->len_max && count < 15) {
    d *= 2;
    ++count;
    if (n % d) break;
    q = n / d;
  }
  // count is one ahead when the loop stops. With n = 48 and len_max = 4 the quotients run 24, 12,
  // 6, 3, count ends at 4 and the result is 3, as 48 / 8 = 6 still reaches 4 and 48 / 16 = 3 does
  // not.
  return static_cast<int16_t>(count - 1);
}

int wavelet_support(short kind, short level) {
  WaveletLock lock;
  const wavelet_record* w = current().get();
  if (!w || level < 0 || level > 24) return 0;
  const double two_l = static_cast<double>(int64_t{1} << level);
  double v = 0;
  switch (kind) {
    case 0: v = w->len_lo_syn * two_l; break;
    // Halving the product in floating point serves level 0 too, where 2^(level-1) is no whole
    // number: lengths 4 and 4 give 4 samples at level 0 and 32 at level 3.
    case 1: v = (w->len_lo_syn + w->len_hi_syn) * two_l / 2; break;
    case 2: v = w->len_lo_ana * two_l; break;
    case 3: v = (w->len_lo_ana + w->len_hi_ana) * two_l / 2; break;
    default: return 0;
  }
  return static_cast<int>(v);
}

void derive_wavelet_fields(wavelet_record& w) {
  w.off_lo_ana = centre_offset(w.len_lo_ana);
  w.off_hi_ana = centre_offset(w.len_hi_ana);
  w.off_lo_syn = centre_offset(w.len_lo_syn);
  w.off_hi_syn = centre_offset(w.len_hi_syn);
  // Both offsets must be positive before either is lowered, so neither falls below zero and the
  // pair moves together.
  if (w.type == 1 && w.len_hi_ana % 2 && w.len_hi_syn % 2 && w.off_hi_ana > 0 &&
      w.off_hi_syn > 0) {
    // Odd-length spline filters: the highpass pair is aligned one tap lower
    // than its plain centre; with the plain centre every reconstruction of
    // a non-constant signal is wrong.
    --w.off_hi_ana;
    --w.off_hi_syn;
  }
  // The inner synthesis sum reads ua[p - j + og] for j < Lg: it stays inside
  // the array for syn_start <= p < n - syn_end.
  w.syn_start = static_cast<int16_t>(
      std::max(w.len_lo_syn - w.off_lo_syn - 1, w.len_hi_syn - w.off_hi_syn - 1));
  w.syn_end = std::max(w.off_lo_syn, w.off_hi_syn);
  // The inner analysis sum reads x[2k + t - oh] for t < Lh.
  int need = std::max({ceil_half(w.off_lo_ana), ceil_half(w.off_hi_ana),
                       ceil_half(w.len_lo_ana - w.off_lo_ana) - 1,
                       ceil_half(w.len_hi_ana - w.off_hi_ana) - 1});
  // The margin is at least as large as either synthesis edge. With four lengths of 4 and offsets
  // of 1, syn_start is 2, syn_end is 1 and need is 1, so the margin is 2.
  w.ana_margin = static_cast<int16_t>(std::max({int{w.syn_start}, int{w.syn_end}, need}));
  w.len_max = std::max({w.len_lo_ana, w.len_hi_ana, w.len_lo_syn, w.len_hi_syn});
}

double wavelet_gain(const wavelet_record& w) {
  auto norm = [](const std::vector<double>& f) {
    double s = 0;
    for (double v : f) s += v * v;
    return std::sqrt(s);
  };
  return std::max(norm(w.lo_ana) * norm(w.lo_syn), norm(w.hi_ana) * norm(w.hi_syn));
}

int create_wavelet(short type, short order1, short order2, const char* path) {
  WaveletLock lock;
  std::unique_ptr<wavelet_record> w(new (std::nothrow) wavelet_record);
  if (!w) {
    msg_error("Could not allocate memory for new wavelet!\n");
    return 0;
  }
  if (path) {
    if (!read_wavelet_file(path, *w)) {
      msg_error("Could not read wavelet!\n");
      return 0;
    }
  } else if (!make_wavelet_filters(type, order1, order2, *w)) {
    msg_error("Could not compute filters of the wavelet!\n");
    return 0;
  }
  derive_wavelet_fields(*w);
  const double gain = wavelet_gain(*w);
  if (gain > 10)
    msg_errorf("\nWarning: %s amplifies rounding by %.3g per octave; its single-precision "
               "reconstruction is inexact\n",
               w->name, gain);
  w->serial = next_serial();
  current() = std::move(w);
  // w is empty after the move, so the record has to be taken from current().
  select_dwt_steps(current().get());
  return 1;
}

int destroy_wavelet() {
  WaveletLock lock;
  free_boundary_matrices();
  current().reset();
  select_dwt_steps(nullptr);
  return 0;
}

void print_wavelet() {
  WaveletLock lock;
  // get_wavelet takes the lock a second time, which the recursive mutex allows, and has already
  // reported a missing wavelet when it returns null.
  const wavelet_record* w = get_wavelet();
  if (!w) return;
  msg_output("current wavelet:\n");
  msg_outputf("     name: %s", w->name);
}
