// Wavelet filter files: a small text format, one item a line, numbers in
// the "C" form whatever the locale.
//
//   Halvarind wavelet filter file
//   wavelet type: orthogonal            (or "wavelet type: biorthogonal")
//   size of lowpass analysis: %hi
//   size of highpass analysis: %hi
//   size of lowpass synthesis: %hi
//   size of highpass synthesis: %hi
//   one coefficient a line ("%.16e"): lowpass analysis, highpass analysis,
//   and for a biorthogonal file lowpass synthesis and highpass synthesis.
//
// An orthogonal file carries only the two analysis filters; its synthesis
// filters are copies of them. No name and no orders are stored.
#pragma once

#include <cstdio>

#include "numlib/sp/wavelet_record.h"

// Writes the current wavelet to `path`: into a temporary file beside it,
// renamed over the target only when everything was written, so a failed
// save leaves an existing file untouched. 1 written, 0 failed (message
// through msg_error: "\nWavelet ist not set!\n", "\nCould not open file for
// wavelet!\n" or "\nCould not write wavelet filter file!\n").
int save_wavelet(const char* path);

// Reads the filters, type and lengths of a wavelet filter file into `w`
// (name set to "<type> wavelet from file", orders 0; derived fields are
// left to derive_wavelet_fields). 1 read, 0 failed. Failures: "\nCould not
// open file %s\n"; a wrong first or second line or an unreadable size line
// ("\nError in Fileformat\n" on standard error); a filter length outside
// 1..kMaxWaveletFilterLength ("\nFilter length %d in wavelet filter file is
// out of range (1 to 256)!\n"); a file that ends before its coefficients or
// holds a non-finite one ("\nCould not load filterS for wavelet!\n"). Every
// failure ends with "Unable to read wavelet filters from file\n".
int read_wavelet_file(const char* path, wavelet_record& w);

// The same from an open stream (the caller closes it); `w` is only
// changed on success.
int read_wavelet_stream(std::FILE* in, wavelet_record& w);
