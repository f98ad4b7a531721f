// CTovCModulWavelet: executes the wavelet catalogue functions (IDs
// 5000-5018). The transforms are routines of the signal-processing library,
// which keeps the current wavelet and its boundary treatment as one global
// state; this module chooses levels and lengths, lays out the results and
// sets their signal attributes.
//
//   wavelet_module.cpp      dispatch; the current wavelet (define, load,
//                           save, show, boundary treatment)
//   wavelet_transforms.cpp  DWT and inverse, approximation, detail,
//                           shrinking, packets, the dyadic CWT
//   wavelet_continuous.cpp  the CWT of possibly uneven data and its indicator
//   wavelet_extract.cpp     transient reconstruction, octave and box extraction
//
// The functions that use or change the current wavelet form one exclusion
// group of the catalogue, so only one of them runs at a time; each still
// holds the wavelet lock while it works, so the wavelet it sized its result
// for is the one it transforms with.
#pragma once

#include "catalog/module_range.h"

class CTovCModulWavelet : public CTovCModulRangeDef {
 public:
  // 1 for one result signal, 0 for the functions without outputs, -120 on
  // failure or for an unknown ID.
  short Execute(long id) override;

  // What a transform's level count is limited by besides the wavelet.
  enum class LevelLimit {
    kTransform,  // 2^L <= n' (DWT, packets, CWT)
    kSynthesis,  // 2^(L+1) <= n' (approximation, detail, shrinking)
  };
  enum class Shrinking { kSoft, kHard, kSure };

  short DefineWavelet(long type, long order1, long order2);
  short SetBoundary(long choice);
  short LoadWavelet(const wxString& file);
  short SaveWavelet(const wxString& file);
  short ShowWavelet(long function, long transform, long octaves);

  short DWTTransform(long octaves, bool inverse);
  short DWTDetailApprox(long level, bool detail);
  short Shrink(long levels, double noise, Shrinking kind);
  short WPD(long levels);
  short ContWaveletTrafo(long octaves);

  short FullContWaveletTrafo(short type, short quadrature, double minScale, double maxScale, long scales,
                             long times);
  short Indicator(short norm, short projection);

  short WTT(long subboxes, double factor, long maxOctaves, long drop);
  short WaveletExtract(long octave, long voice);
  short WPDExtract(long octave, long box);

  // The common preparation of the transforms on input 0: the power-of-two
  // copy of its samples in *copy, its length n' as the result (0 after the
  // error text) and the level count in *levels, raised to 1 and lowered to
  // what the wavelet and `limit` allow.
  long PrepareTransform(long requested, LevelLimit limit, float** copy, short* levels);
  // PrepareTransform for the functions that end with an inverse DWT: also
  // checks that the inverse is exact and provides the output array *out of
  // n' values. n', or 0 after the error text.
  long PrepareSynthesis(long levels, float** copy, float** out, short* levels_used);
  // A plain signal of `length` values of input 0 from `start` on (octave and
  // box extraction): 1, or -120.
  short BlockOutput(long start, long length, const wxString& title);
  // A scratch array of `count` floats for the result `what`, refused with a
  // text naming it when a signal cannot hold it or the memory is not there.
  float* NewResultBuffer(long count, const char* what);
  // True when the inverse DWT of n' values over `levels` octaves returns
  // its input within the boundary guard's tolerance in the present
  // treatment. Periodic treatment always does; for mirror and zero
  // treatment the guard plans the transform of that shape (octaves whose
  // edge systems float cannot invert there are periodized, with its
  // message), so a failure is left only for a plan that reconstructs nothing.
  bool SynthesisIsExact(long n, short levels);
  // Notes in the current output's comment that input 0 was continued from
  // its size to n' samples.
  void NotePadding(long padded);
};
