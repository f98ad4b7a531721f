// Continuous wavelet transform of an equidistant signal on dyadic scales by
// the a-trous scheme with the current wavelet's analysis filters: no
// decimation, taps spread by 2^o at octave o, one full-length row of
// details per octave, the smoothed signal of one octave the input of the
// next. The ends follow the current boundary mode (wavelet_boundary.h):
// mirror (period 2n - 2), zero (exact zero padding, wide enough for the
// spill-over of every octave) or periodic. No normalisation by scale.
// Work state belongs to the call; the wavelet lock is held throughout.
#pragma once

#include <cstdint>

// Rows of octave o (0..octaves-1) go to out[o * n .. o * n + n); out holds
// octaves * n values (voices only has to be positive: one row per octave).
// Progress under function 5011 with (o + 0.5) / octaves and (o + 1) /
// octaves. Returns n; 0 after "The number of voices must be larger than
// zero!\n", without a wavelet, with "Function for handling the boundaries
// is undefined!\n" before any boundary mode is set, after "Could not
// allocate memory for auxiliar pointers in module cwt.c\n", for more than
// 24 octaves ("Too many octaves for the continuous wavelet transform!\n"),
// or on abort (rows computed so far stay in out).
int cwt(const float* in, uint32_t n, unsigned short octaves, short voices, float* out);

// cwt, then every negative value replaced by its magnitude (octave by
// octave under progress 5011). n, or 0 on failure or abort.
int cwt_magnitude(const float* in, uint32_t n, unsigned short octaves, short voices, float* out);
