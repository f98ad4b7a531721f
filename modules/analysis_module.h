// CTovCModulAnalyse: executes the analysis catalogue functions (IDs
// 3000-3505): derivative and integral, correlations and convolution, cross
// spectrum and phase, the Hilbert family, event analyses, momentary
// estimators, and the ARMA family with its simulations and momentary ARMA
// measures.
//
// Notation of the comments: x, n, dt are input 0's samples, size and step;
// y, m, dt1 input 1's; t0, t1 their titles. Every output starts as a copy of
// input 0's header, so what a method does not set stays as in input 0. Every
// method returns its number of result signals (1; 2 for MomARMAcoherence) or
// -120; a failed method leaves no output the runner would hand over.
#pragma once

#include "catalog/module_range.h"

class CTovCModulAnalyse : public CTovCModulRangeDef {
 public:
  // The dispatch table's method for the ID, or -120 for an ID it does not know.
  short Execute(long id) override;

  // --- derivative, integral, correlations, spectra (analysis_signal.cpp) ---
  short Derive(long step);
  // Sum over m = 1 .. L-1 of h[m] (x[i+m] - x[i-m]).
  static double DeriveStep(const float* x, long i, const float* h, long L);
  short Integrate();
  short AutoCorr();
  short PartialAutoCorr();
  short Convol();
  short CrossCorr();
  short CrossSpect(long window, long overlap);
  short CrossPhase();
  short Hilbert(short mode);  // 0 phase, 1 amplitude, 2 transform

  // --- events and momentary estimators (analysis_events.cpp) ---
  short PETH(float window, short peaks, short crossing, double threshold, double delay);
  short PostEventScan(float window, short peaks, short crossing, double threshold, double delay, long timeRes,
                      long scanRes);
  short SynchroHistogram(short peaks, double threshold, long bins, short relative);
  short MomMean(double time);
  short MomFreq(double meanTime, double freqTime);
  short MomPower(double meanTime, double varTime);

  // --- ARMA family (analysis_arma.cpp) ---
  short ARMAorder(short method, long maxP, long maxQ);
  short ARMA(int* p, int* q, int d, long points, bool spectrum);
  short ARMAX(int p, int r, int q, int d);
  short NARMA(int p, int pb, int r);
  short ARsimulation(short kind, int p, const wxString& ar, int q, const wxString& ma, int r, const wxString& xc,
                     const wxString& constant);

  // --- momentary ARMA measures (analysis_momentary_arma.cpp) ---
  short MomARMApower(double fl, double fh, int p, int q, double time, double lambda, long step);
  short MomARMAspect(double fl, double fh, int p, int q, double time, double lambda, long timeRes, long freqRes,
                     short type, short norm);
  short MomARMAcoherence(double fl, double fh, int p, int q, double time, double lambda, long timeRes,
                         long freqRes);
  short MomARMAdependence(int p, int q, double time, double lambda, long step);

 private:
  // The shared start of the event analyses of input 1 triggered by input 0:
  // both on one origin (else the error text and false), the window in samples
  // of input 0, the threshold held within input 0's values and the delay
  // within input 1's span.
  bool PrepareEventAnalysis(float window, double* threshold, double* delay, int* samples);
  // Inputs 0 and 1 on one grid (channel 0, the interpolation option): the
  // common length, step, origin and both arrays; false on failure.
  struct Aligned {
    long n = 0;
    float step = 0;
    float start = 0;
    float* a = nullptr;
    float* b = nullptr;
    short resampled = 0;  // the input AlignInputs resampled or shifted
  };
  bool AlignTwo(short mode, Aligned* out);
  // The two-input title N(t0,t1) of the current output.
  void TitleOfTwo(const char* text);
  // A new output of n samples from buf, with the title text(t0).
  void OutputOne(float* buf, long n, const char* title);
};
