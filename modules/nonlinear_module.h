// CTovCModulNonLinear: executes the nonlinear-dynamics catalogue functions
// (IDs 6000-6018): recurrence plots, peak-to-peak intervals, correlation
// integrals and dimensions, the pointwise dimension PD2, Lyapunov exponents,
// transinformation, mutual information, the conditional coupling divergence,
// false nearest neighbours, the median filter, noise reduction and the Delta
// test. The numerical work is done by numlib/models (and numlib/sp for the
// median filter and the peak detection); the methods turn parameters into
// arguments and results into signals and texts.
//
// Each method returns 1 (one output signal), 0 (LLE and LyapunovSpect: the
// result is a text in the Message window) or -120. A negative status of a
// library routine gives -120 without a text of the module: the routine has
// written its own, and a user abort (-10) is no error at all.
#pragma once

#include <cstdint>

#include "catalog/module_range.h"

class CTovCModulNonLinear : public CTovCModulRangeDef {
 public:
  // The method's result for IDs 6000-6018; -120 without a message otherwise.
  short Execute(long id) override;

  // --- dimensions and neighbours (nonlinear_dimensions.cpp) ---
  short RecurrPlot(short neighbours, short step, short emb, float radius);
  short CorrIntegral(long tau, long emb, double r1, double r2, long steps);
  short PointCorrIntegral(long tau, long emb, double radius);
  short CorrDimension(long tau, long lowest, long highest, double r1, double r2);
  short PD2(long lowest, long highest, long tau, long skip);
  short FNN(long tau, long highest, double rtol, double atol);

  // --- information measures (nonlinear_information.cpp) ---
  short Transinfo(long tau, long emb, long shift, double r1, double r2, long steps);
  short PointTransinfo(long tau, long emb, long shift, double radius);
  short PCCD(long tau, long emb, long shift, long horizon, double radius, long mode, long normalise);
  short MutualInfo(long tau, long emb, double radius, long maxShift, long step);
  short MutualCrossInfo(long tau, long emb, double radius, long maxShift, long step);

  // --- Lyapunov exponents and noise reduction (nonlinear_dynamics.cpp) ---
  short LyapunovSpect(long emb, long neighbours, long degree);
  short LLE(long emb, long neighbours, long degree);
  short MomLLE(long emb, long neighbours, long degree, long window, long steps);
  short SchreiberNR(long tau, long emb, double radius);
  short SVDNR(long tau, long emb, long projection, long minNeighbours, double radius, short precision);

  // --- filters, peaks and the Delta test (nonlinear_signal.cpp) ---
  short PeakToPeakIntervals(float window, short peakType, short crossing, double threshold, short xAxis);
  short MedianFilt(long halfWindow);
  short DeltaTest(long algorithm);

  // The unit text of an exponent in natural logarithms per x unit of input 0:
  // "nats" when that unit is empty, else "nats/" followed by it.
  wxString ExponentUnit() const;

 private:
  // True when inputs 0..count-1 hold no undefined sample; else the error text.
  bool GapFree(short count);
  // True when input 0 varies; else the error text.
  bool Varies();
  // True when input 0 (gap-free and varying) holds enough delay vectors (delay
  // 1) for a local map from `neighbours` neighbours; else the error text.
  bool FitsLocalMaps(long emb, long neighbours);
  // Appends an output of n samples (the buffer leaves the scratch list) with
  // the title "<title>(t0)".
  void Output(float* data, long n, const char* title);
  // The title "<title>(t0,t1)" of the current output.
  void TitleOfTwo(const char* title);
  // The smaller size of inputs 0 and 1 and the number of delay vectors of
  // dimension emb and delay tau in it; false after the error text when fewer
  // than `least` vectors fit.
  bool DelayVectors(long n, long tau, long emb, long least, int32_t* count);
  // True when steps >= 1 and 0 < r1 < r2; else the error text ("Check
  // parameters!" or the radii's order: equal radii would give an axis of
  // step 0, reversed ones a slope that does not exist).
  bool RadiiInOrder(long steps, double r1, double r2);
  // The output buffer of a pointwise measure of inputs 0 and 1: one value per
  // delay vector (*count, at least 2) over their smaller size *n; null after
  // the error text, also when an input has gaps.
  float* PointwiseBuffer(long tau, long emb, long* n, int32_t* count);
  // The relative shift of input 1 limited to -n/2 .. n/2 (n of input 0).
  int32_t LimitedShift(long shift) const;
};

// Saturating conversion of a parameter to the routines' 32-bit integers.
int32_t ClampToInt32(long v);
