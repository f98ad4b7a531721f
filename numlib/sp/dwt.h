// The fast discrete wavelet transform with the current wavelet
// (wavelet_record.h) and its boundary treatment (wavelet_boundary.h).
//
// Layout of a transform of n samples over L octaves (n divisible by 2^L):
// the details of octave 1 (n/2 values), then those of octave 2 (n/4), ...,
// octave L (n/2^L), then the approximation of octave L (the last n/2^L).
// Samples and coefficients are float; the filter sums run in double.
// Every routine takes the wavelet lock for its whole run.
#pragma once

#include <cstdint>

#include "numlib/sp/wavelet_record.h"

// Forward transform in place over L octaves. Nothing happens without a
// wavelet (after "Wavelet is not set!\n"), for L <= 0, or when n is not
// divisible by 2^L; "Memory allocation failed.\n" leaves data unchanged.
void dwt(float* data, uint32_t n, short L);

// Inverse of dwt with the same n and L; the same failure rules.
void idwt(float* data, int n, short L);

// The signal rebuilt from the approximation of octave L only (out, n
// values). Returns n; 0 when nothing could be computed.
int wavelet_approximation(const float* in, int n, short L, float* out);

// The signal rebuilt from the details of octave L only. Returns n, or 0.
int wavelet_detail(const float* in, uint32_t n, short L, float* out);

// Installs the step kernels for `w` (null removes them).
void select_dwt_steps(const wavelet_record* w);

// One analysis step of n (even) samples into n/2 approximation and n/2
// detail values. Returns n; 0 and "Failed to call function down\n" when no
// wavelet was ever created.
int down(const float* in, int n, float* approx, float* detail, const wavelet_record* w);

// One synthesis step: n samples from the upsampled approximation and
// details (n values each, odd entries 0). Returns n; 0 and "Failed to call
// function up\n" when no step is installed, 0 when an edge system fails.
int up(float* out, int n, const float* ua, const float* ud, const wavelet_record* w);

// dst[2i] = src[i], dst[2i+1] = 0 for i < m; nothing for a null dst or m < 1.
float* upsample(float* dst, const float* src, int m);

// out[k] = sum_j f[j] in[k + step (j - c)] for first <= k <= last, k < n;
// magnitudes below 1e-9 become 0. The caller keeps every read index inside
// `in`. Returns n.
int atrous_filter(const float* in, int n, const double* f, short len, short c, short step,
                  float* out, int first, int last);
