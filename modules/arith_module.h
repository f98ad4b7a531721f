// CTovCModulArith: executes the arithmetic catalogue functions (IDs
// 2000-2007, 2500-2517, 2550): sums and products of two signals, rescaling, a
// constant offset, the reciprocal, pointwise mathematics, the absolute value,
// binarisation and the cartesian/polar conversions of channel pairs. Each
// method makes exactly one output from the module's inputs; it starts as a
// copy of input 0's header, so what a method does not set stays as in input 0.
#pragma once

#include "catalog/module_range.h"

class CTovCModulArith : public CTovCModulRangeDef {
 public:
  // The number of results (1), or -120 on failure or for an unknown ID.
  short Execute(long id) override;

  short Add();
  short MultConst(double factor);
  short ProductDispatch();
  short ProductReal();
  short ProductComplex();
  short Reciproc();
  short ReciprocComplex();  // 1/z of a complex input, received whole
  short AddConst(double constant);
  short AddConstChannels(float constant);
  short Binarize(double threshold);
  short Cart2Pol();
  short Pol2Cart();
  short Pointwise(int index);  // index = ID - 2500
  short Abs();
  // A new buffer of the n products a[i] * b[i]; null without memory.
  float* NewProductBuffer(const float* a, const float* b, long n);

 private:
  // Channel `channel` of inputs 0 and 1 on one grid (mode 1); false after the error text.
  bool AlignForArithmetic(short channel, long* len, float* scale, float* start, float** bufs);
  // The titles "<text>(t0,t1)" of the two-input functions.
  void TitleOfTwo(const char* text);
  // The two channels of input 0 (Cart2Pol, Pol2Cart); false after the error text.
  bool ChannelPair(const float** first, const float** second, long* n);
  short PairOutput(float* first, float* second, long n, const char* title);
};
