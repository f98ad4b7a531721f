// The current wavelet: one process-wide record with the four filters of a
// Daubechies or biorthogonal spline wavelet and the values derived from them.
//
// Every discrete-wavelet routine (transforms, packets, shrinking, the CWT on
// dyadic scales, scaling functions) works with this one record. It is global
// by design and guarded by one recursive lock: every public wavelet routine
// takes it for its whole run, so two threads never see a half-replaced
// wavelet. Code that keeps the pointer from get_wavelet() across several
// calls holds a WaveletLock for as long as it uses it.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

struct wavelet_record {
  char name[104] = {};  // "Daubechies %i" or "biorthogonal Spline %i-%i"
  int32_t type = 0;     // 0 orthogonal (Daubechies), 1 biorthogonal (spline)
  int16_t order1 = 0;   // Daubechies N; spline: zeros at z=-1 of the lowpass
  int16_t order2 = 0;   // spline: zeros at z=-1 of the highpass
  int16_t len_lo_ana = 0, len_hi_ana = 0, len_lo_syn = 0, len_hi_syn = 0;
  // Derived by derive_wavelet_fields():
  int16_t len_max = 0;  // the largest of the four lengths
  int16_t off_lo_ana = 0, off_hi_ana = 0, off_lo_syn = 0, off_hi_syn = 0;  // centre offsets
  int16_t syn_start = 0;   // first output the inner synthesis step computes (left edge size)
  int16_t syn_end = 0;     // outputs at the right end left to the boundary handler
  int16_t ana_margin = 0;  // coefficients at each end left to the analysis handler
  std::vector<double> lo_ana, hi_ana, lo_syn, hi_syn;
  uint64_t serial = 0;  // distinct for every record made current (boundary state keys on it)
};

// Longest filter a wavelet may have (read from a file or constructed).
inline constexpr int kMaxWaveletFilterLength = 256;

// The lock of the current wavelet, its boundary state and its step functions.
std::recursive_mutex& wavelet_mutex();
class WaveletLock {
 public:
  WaveletLock() : guard_(wavelet_mutex()) {}

 private:
  std::lock_guard<std::recursive_mutex> guard_;
};

// The current record; null after "Wavelet is not set!\n" (Message window).
wavelet_record* get_wavelet();

// Type and orders of the current wavelet: 1, or 0 (untouched) without one.
int wavelet_info(int16_t* type, int16_t* order1, int16_t* order2);

// Octaves a DWT of n samples allows: the largest L with 2^L dividing n and
// n / 2^L >= len_max, at most 14. 0 for odd n, and 0 with "Couldn't get
// octaves from wavelet!\n" (Error window) without a wavelet.
int16_t wavelet_octaves(int n);

// Samples of a scaling or mother function over `level` octaves:
//   kind 0 len_lo_syn * 2^level            (synthesis scaling function)
//   kind 1 (len_lo_syn + len_hi_syn) * 2^(level-1)  (synthesis mother wavelet)
//   kind 2 len_lo_ana * 2^level            (analysis scaling function)
//   kind 3 (len_lo_ana + len_hi_ana) * 2^(level-1)  (analysis mother wavelet)
// 0 for another kind, a negative level, or without a wavelet.
int wavelet_support(short kind, short level);

// Makes a new current wavelet: read from the wavelet filter file `path` when
// it is not null (type and orders unused), else constructed from type
// (0 Daubechies, 1 spline) and the orders 1..25. Returns 1 when the new one
// is current, 0 (after a message) when the previous one stays current.
// The boundary treatment is not touched: call set_boundary_treatment next.
int create_wavelet(short type, short order1, short order2, const char* path);

// Releases the current wavelet and the boundary matrices; returns 0.
int destroy_wavelet();

// "current wavelet:\n" and "     name: %s" to the Message window.
void print_wavelet();

// Rounding gain of one octave: the larger over both branches of
// |analysis filter|_2 * |synthesis filter|_2 (1 for orthogonal wavelets).
// A float transform over L octaves reconstructs to about 6e-8 * gain^L of
// the signal's scale; spline wavelets whose second order is much larger
// than the first have gains above 10 (create_wavelet warns about them).
double wavelet_gain(const wavelet_record& w);

// Fills the derived fields (offsets, syn_start, syn_end, ana_margin,
// len_max) from the four lengths. The highpass offsets of an odd-length
// biorthogonal wavelet sit one tap lower than the plain centre, which is
// what makes its transform reconstruct perfectly.
void derive_wavelet_fields(wavelet_record& w);
