// CTovCModulGeneric: executes the generic catalogue functions (IDs 1000-1609):
// signal editing, bookkeeping, sampling and event series, generators,
// statistics, regressions, statistical tests and the curve fits.
//
// Each family of methods lives in files of its own and defines the dispatch
// table of its IDs (modules/module_dispatch.h) with HALVARIND_GENERIC_METHODS
// below; generic_dispatch.cpp lists the families, and Execute looks the ID up
// in their tables.
#pragma once

#include "catalog/module_range.h"
#include "modules/module_dispatch.h"

class CTovCModulGeneric;

using GenericEntry = CTovDispatchEntry<CTovCModulGeneric>;
using GenericTable = CTovDispatchTable<CTovCModulGeneric>;

// The dispatch tables of the method families, one per file.
namespace generic_methods {
GenericTable Edit();         // generic_edit.cpp
GenericTable Bookkeeping();  // generic_bookkeeping.cpp
GenericTable Sampling();     // generic_sampling.cpp
GenericTable Generators();   // generic_generators.cpp
GenericTable Statistics();   // generic_stats.cpp
GenericTable Regressions();  // generic_regress.cpp
GenericTable Tests();        // generic_tests.cpp
GenericTable CurveFits();    // generic_fits.cpp
}  // namespace generic_methods

// The entry of an ID in the family tables, or null when no family lists it.
const GenericEntry* FindGenericMethod(long id);

// Defines the table of a family: HALVARIND_GENERIC_METHODS(Edit, {1008, ...}, ...).
#define HALVARIND_GENERIC_METHODS(family, ...)                  \
  GenericTable generic_methods::family() {                      \
    static const GenericEntry kTable[] = {__VA_ARGS__};         \
    return kTable;                                              \
  }

class CTovCModulGeneric : public CTovCModulRangeDef {
 public:
  // The registered entry's result; -120 for an ID without an entry.
  short Execute(long id) override;

  // --- signal editing, bookkeeping and options, sampling and event series ---

  // Signal editing (generic_edit.cpp): one output of channel 1 of input 0.
  short Clip(float lower, float upper);
  short CutPeak(float centre, short mode, float threshold);
  short ApplyWindow();
  short Mirror();
  short Append();
  short RemoveDC();
  short RemoveTrend();
  short WrapUnwrap(double lower, double upper, short mode);  // mode 0 wrap, 1 unwrap

  // Bookkeeping (generic_bookkeeping.cpp).
  short CutOut();
  short CutByIndex(long first, long last);
  short CutByValue(double from, double to);
  short EditComment();
  short GenOptions();
  short Properties(const wxString& title, const wxString& unitX, const wxString& unitY, const wxString& unitZ,
                   double xShift, double yShift, double xScale, double yScale);
  short CreateDelay2D(long tau);
  short CreateDelay3D(long tau);
  short XY_Signal();
  short XYZ_Signal();
  short Split();
  short Merge();
  short Extract(long first, long last);
  short ComplexToChannel2();
  short Channel2ToComplex();

  // Sampling and event series (generic_sampling.cpp).
  short SubSample(long factor, long averaging);
  short Resample(long method, long target, double value);
  short InterpolSamp(long newSize);
  short Envelope(long type, long interpolation, double threshold);
  short Surrogate(long method);
  short IBI2Signal(float step);
  short Signal2IBI(float window, long peaks, long crossing, double threshold);

 private:
  // A plot of `dims` delayed copies of input 0 (CreateDelay2D, CreateDelay3D).
  short DelayPlot(long tau, short dims);
  // A plot output (kind 64, x step and origin 0) of dims channels of n
  // samples: unit X the unit Y of input 0, unit Y that of yInput when given.
  short PlotOutput(float** channels, long n, short dims, const CTovModInput* yInput, const char* title);
  // The channels of input 0 as a new output of the given kind, title unchanged.
  short ChannelsAs(int32_t kind);

 public:

  // --- generators, histogram and information, regressions, components,
  //     scaling analyses, statistical tests and curve fits ---

  // Generators (no input): n samples from x origin 0, empty units.
  short ConstSignal(long n, float step, float value);
  short GaussNoise(long n, double mean, double deviation);
  short UniformNoise(long n, double lower, double upper);
  short PoissonNoise(long n, double expectation);
  short FractalNoise(long n, double hurst);
  short GreyNoise(long n, double correlationTime);

  // Statistics of input 0: a histogram signal, texts to the Message window.
  short Histogram(long bins);
  short CentralMoment(long order, long output);
  short Info(long output);
  using CTovCModul::Info;  // the Report-window text stays reachable
  // The text builders of Info fill pieces 4..18 of the text (0 or -120).
  short InfoText(wxString* pieces);
  short InfoTextComplex(wxString* pieces);
  short InfoTextGrid(wxString* pieces);

  // Regressions, components, transforms and scaling curves of input 0.
  short LinRegress();
  short ExpRegress();
  short PowRegress();
  short MultiLinRegress();
  short PCA(double maxRelError);
  short BoxCoxTrafo(double theta);
  short HurstAnalysis(short mode);  // 0 R/S, 1 LTCA, 2 DFA
  short BDSTest(long maxDim, double radius);

  // Statistical tests: a text to the Message window and two value outputs
  // (the statistic, then the significance); 0 or -120.
  short TestDiffMeans(long variances);
  short TestDiffVar();
  short TestHistograms(long secondIsData);
  short KSTest();
  short WilcoxonTest();
  short WhiteNoiseTest();
  short NormalGaussTest();
  short TestMean(long varianceUnknown, double testMean, double knownVariance);
  short TestVar(double testVariance);

  // The curve fits: model row `fit` of the fit table (generic_fits.cpp) with
  // `order` terms and the start-value and flag texts of each model parameter.
  short CurveFit(int fit, short order, const wxString* texts);
};
