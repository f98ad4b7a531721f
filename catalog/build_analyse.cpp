// The analysis functions of the catalogue (IDs 3000-3505), executed by the
// analysis module: derivative and integral, correlations and convolution,
// cross spectrum and phase, event analyses, the Hilbert family, momentary
// estimators and the ARMA family.
#include "catalog/func_catalog.h"

namespace {

// The same type bits as kSignalOrChannels (0x81) plus 0x4000000, which asks for the
// channel-by-channel run. Outputs use the plain 0x81, because the flag says how an input is fed
// in, not what comes out.
constexpr uint32_t kChannelByChannel = 0x4000081;  // multi-channel input run channel by channel
constexpr uint32_t kSignalOrChannels = 0x81;
constexpr uint32_t kGrid = 0x400;
// Passed twice to AddReturnType by ARMAmodel and by ARIMAmodel, on top of the one signal output
// they declare.
constexpr uint32_t kMacroString = 275;

// The functions registered without a dialog: in, out, id, name, label, description.
struct Plain {
  // Number of input signals. The number of outputs is no field: both loops over these tables pass
  // 1, so a function with two outputs cannot be registered through them.
  int16_t in;
  int32_t id;
  const char* name;
  const char* label;
  const char* description;
};

constexpr Plain kCorrelations[] = {
    {1, 3001, "AutoCorr", "&Autocorrelation", " "},
    {1, 3002, "PartialAutoCorr", "Pa&rtial autocorrelation", " "},
    {2, 3003, "Convol", "Con&volution", " "},
    {2, 3004, "CrossCorr", "&Cross correlation", " "},
};

constexpr Plain kHilbert[] = {
    {1, 3102, "HilbertTrafo", "H&ilbert transform", " Hilbert transform of signal"},
    {1, 3104, "InstantPhase", "Instantaneous p&hase", " Complex phase of (Hilbert) analytic signal"},
    {1, 3103, "InstantAmplitude", "Instantaneous ampli&tude", " Complex amplitude of (Hilbert) analytic signal"},
};

}  // namespace

// Registers the functions one after another; the calls ending in Cur and those given CurrentId()
// act on the function registered last, so each block must stay together. Order between blocks
// matters too: CopyParameterCur names its source by ID and parameter number, and each source used
// here is registered earlier in this method. Moving a block above its source, or inserting a
// parameter into a source, changes what the later functions receive. The last argument of
// AddFunctionWithDialog is the parameter count and must equal the added plus the copied
// parameters.
void CTovFuncCatalog::BuildAnalyse() {
  const std::vector<const char*> peaks = {"Maxima", "Minima"};
  // Copies a run of parameters, both ends included. Each copy is appended to the current function,
  // so numbers survive only when the run starts at 1 and the function has no parameters yet.
  auto copies = [this](int32_t source, int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) CopyParameterCur(source, i);
  };

  AddFunctionWithDialog(1, 1, 3000, "Derive", "&Derive", " Calculate the derivation of a signal.", "Derive Signal",
                        1);
  AddParameterCur(TYPE_INTEGER, "Differentiation step", nullptr);
  // Parameters are numbered from 1 in the order they were added. The last argument 0 means that
  // the limits are fixed; a nonzero value there names a rule.
  SetRangeCur(1, 1, 100, 0);
  SetDefaultCur(1, "1.0", 0);
  SetSignalTypIn(CurrentId(), 1, kChannelByChannel);
  SetSignalTypOut(CurrentId(), 1, kSignalOrChannels);

  AddFunction(1, 1, 3005, "Integrate", "&Integrate", " Calculate the integral of a signal.");
  SetSignalTypIn(CurrentId(), 1, kChannelByChannel);
  SetSignalTypOut(CurrentId(), 1, kSignalOrChannels);

  // Table order is registration order. None of these functions gets parameters or masks of its own
  // here.
  for (const Plain& f : kCorrelations) AddFunction(f.in, 1, f.id, f.name, f.label, f.description);

  AddFunctionWithDialog(2, 1, 3100, "CrossSpect", "C&ross power spectrum", " ", "Cross Spectrum", 2);
  AddParameterCur(TYPE_INTEGER, "Window size (No. of samples)", "256");
  SetRangeCur(1, 2, 32768, 111);
  AddParameterCur(TYPE_INTEGER, "Overlap (No. of samples)", "0");
  SetRangeCur(2, 0, 16384, 104);

  AddFunction(2, 1, 3101, "CrossPhase", "Cross phase sp&ectrum", " ");

  AddFunctionWithDialog(2, 1, 3200, "PETH", "&Post event time histogram", " ",
                        "Averaging (Post Event Time Histogram)", 5);
  // Parameters 1 to 5 of this function are the source for the post event scan, and 2 and 4 also
  // for the synchronicity histogram. A change of their order or number must be followed in both.
  AddParameterCur(TYPE_REAL, "Window size (time interval)", "0");
  SetRangeCur(1, 0, 1e30, 0);
  AddParameterCur(TYPE_OPTION, "Type of peaks", "0", 2, peaks);
  AddParameterCur(TYPE_OPTION, "Threshold crossing betw. peaks", "0", 2, {"not checked", "checked"});
  AddParameterCur(TYPE_REAL, "Threshold", "0.0");
  SetRangeCur(4, -1e30, 1e30, 100);
  AddParameterCur(TYPE_REAL, "Time delay", "0.0");
  SetRangeCur(5, -1e30, 1e30, 0);

  AddFunctionWithDialog(2, 1, 3201, "PostEventScan", "Post &event scan", " Triggered 2D time scan",
                        "Triggered Post Event Scan", 7);
  // Takes over all five histogram parameters, so the two resolutions added next are numbers 6 and
  // 7, which makes the declared 7.
  copies(3200, 1, 5);
  AddParameterCur(TYPE_INTEGER, "Time resolution", "50");
  SetRangeCur(6, 10, 400, 0);
  AddParameterCur(TYPE_INTEGER, "Scan resolution", "100");
  SetRangeCur(7, 10, 400, 0);
  // The output is a grid instead of a signal, so its dimension is set to 3 along with the mask.
  // The other grid outputs in this method set the same pair.
  SetSignalTypOut(CurrentId(), 1, kGrid);
  SetSignalDimensionOut(CurrentId(), 1, 3);

  AddFunctionWithDialog(2, 1, 3203, "SynchroHistogram", "S&ynchronicity histogram", " ",
                        "Synchronicity histogram of two signals", 4);
  // Parameters 2 (type of peaks) and 4 (threshold) become 1 and 2 here. The window size, the
  // crossing option and the time delay are left out, and the two parameters added below are 3 and
  // 4.
  CopyParameterCur(3200, 2);
  CopyParameterCur(3200, 4);
  AddParameterCur(TYPE_INTEGER, "Number of bins", "10");
  AddParameterCur(TYPE_OPTION, "Measurement of peak distances", "1", 2, {"absolute", "relative"});

  for (const Plain& f : kHilbert) AddFunction(f.in, 1, f.id, f.name, f.label, f.description);

  // Registered ahead of 3501 and 3502 despite its higher ID, because both copy its adaptation time
  // as their first parameter.
  AddFunctionWithDialog(1, 1, 3504, "MomMean", "Momentary &mean", " Adaptive filter for momentary mean estimation",
                        "Momentary Mean Estimation", 1);
  AddParameterCur(TYPE_REAL, "Adaptation time for mean estimator", "1.0");
  SetRangeCur(1, 1e-10, 1e10, 0);

  AddFunctionWithDialog(1, 1, 3501, "MomFreq", "Momentary &frequency",
                        " Adaptive filter for momentary frequency estimation", "Momentary Frequency Estimation", 2);
  CopyParameterCur(3504, 1);
  AddParameterCur(TYPE_REAL, "Adaptation time for frequency estimator", "1.0");
  SetRangeCur(2, 1e-10, 1e10, 0);

  AddFunctionWithDialog(1, 1, 3502, "MomPower", "Momentary po&wer", " Adaptive filter for momentary power estimation",
                        "Momentary Power Estimation", 2);
  CopyParameterCur(3504, 1);
  AddParameterCur(TYPE_REAL, "Adaptation time for variance estimator", "1.0");
  SetRangeCur(2, 1e-10, 1e10, 0);

  AddFunctionWithDialog(1, 1, 3505, "MomARMApower", "Momentary A&RMA bandpower",
                        "Momentary bandpower estimation from ARMA model", "Momentary ARMA Bandpower Estimation", 7);
  AddParameterCur(TYPE_REAL, "Lower frequency", nullptr);
  AddParameterCur(TYPE_REAL, "Upper frequency", nullptr);
  // The fifth argument, 2, points to the upper frequency, so one call covers the pair. It has to
  // follow both AddParameterCur calls, since parameter 2 must exist by then.
  SetRangeCur(1, 0, 30000, 106, 2);
  SetDefaultCur(1, "0.0", 0);
  // The upper default depends on rule 105, whereas the lower one is the plain text "0.0" with rule
  // 0.
  SetDefaultCur(2, "1000", 105);
  AddParameterCur(TYPE_INTEGER, "Order of AR process", "5.0");
  SetRangeCur(3, 1, 30, 0);
  AddParameterCur(TYPE_INTEGER, "Order of MA process", "0.0");
  SetRangeCur(4, 0, 30, 0);
  // Becomes parameter 5, the adaptation time of the variance estimator. Parameter 1 of 3502, the
  // time for the mean, is not taken over.
  CopyParameterCur(3502, 2);
  AddParameterCur(TYPE_REAL, "Adaptation factor for parameter estimation", "0.01");
  SetRangeCur(6, 1e-10, 1000, 0);
  AddParameterCur(TYPE_INTEGER, "Time step (samples)", nullptr);
  SetRangeCur(7, 1, 1000, 0);
  SetDefaultCur(7, "1.0", 111);

  AddFunctionWithDialog(1, 1, 3106, "MomARMAspect", "&Momentary ARMA spectrum",
                        "Time-frequency estimation from ARMA model", "Momentary ARMA Spectrum", 10);
  // Stops at 6 because parameter 7 of the source is the time step in samples; here number 7 is a
  // time resolution instead. Six copies, two resolutions and two options give the declared 10.
  copies(3505, 1, 6);
  AddParameterCur(TYPE_INTEGER, "Time resolution", "50");
  SetRangeCur(7, 5, 200, 0);
  AddParameterCur(TYPE_INTEGER, "Frequency resolution", "50");
  SetRangeCur(8, 5, 200, 0);
  AddParameterCur(TYPE_OPTION, "Spectrum type", "0", 2, {"Power", "Amplitude"});
  AddParameterCur(TYPE_OPTION, "Normalization", "0", 2, {"Spectral Density", "Maximum Norm"});
  SetSignalTypOut(CurrentId(), 1, kGrid);
  SetSignalDimensionOut(CurrentId(), 1, 3);

  AddFunctionWithDialog(1, 1, 3302, "ARMAspect", "ARMA &spectral density", " Frequency estimation from ARMA model",
                        "ARMA spectrum", 3);
  // Picks the AR order, the MA order and the frequency resolution, which become parameters 1, 2
  // and 3. The model functions below copy the two orders from here, so their definition goes back
  // through 3106 to parameters 3 and 4 of 3505; a change there reaches the whole chain.
  CopyParameterCur(3106, 3);
  CopyParameterCur(3106, 4);
  CopyParameterCur(3106, 8);

  AddFunctionWithDialog(1, 1, 3304, "ARMAorder", "ARMA model &order", " Estimation of ARMA model order",
                        "ARMA order", 3);
  AddParameterCur(TYPE_OPTION, "Method", "0", 3, {"Akaike", "Bayesian", "Hannan/Quinn"});
  AddParameterCur(TYPE_INTEGER, "Max. AR order p", "20");
  AddParameterCur(TYPE_INTEGER, "Max. MA order q", "10");

  AddFunctionWithDialog(1, 1, 3301, "ARMAmodel", "ARMA mo&deling",
                        " Estimation of ARMA coefficients and residual error", "ARMA model", 2);
  // Leaves out parameter 3, the frequency resolution. From here on 3301 is the source for AR order
  // (1) and MA order (2).
  copies(3302, 1, 2);
  AddReturnType(CurrentId(), kMacroString);
  AddReturnType(CurrentId(), kMacroString);

  AddFunctionWithDialog(1, 1, 3303, "ARIMAmodel", "AR&IMA modeling",
                        " Estimation of ARIMA coefficients and residual error", "ARIMA model", 3);
  copies(3301, 1, 2);
  AddParameterCur(TYPE_INTEGER, "Integral order", "1");
  SetRangeCur(3, 1, 30, 0);
  AddReturnType(CurrentId(), kMacroString);
  AddReturnType(CurrentId(), kMacroString);

  AddFunctionWithDialog(3, 1, 3305, "ARMAXmodel", "ARMA&X modeling",
                        " Estimation of ARMAX coefficients and residual error", "ARMAX model", 3);
  CopyParameterCur(3301, 1);
  // The order of X sits between the two copied orders, so the MA order is parameter 3 here, not 2
  // as in 3301. It may be 0, while the AR order starts at 1.
  AddParameterCur(TYPE_INTEGER, "Order of eXtra process", "5");
  SetRangeCur(2, 0, 30, 0);
  CopyParameterCur(3301, 2);

  AddFunctionWithDialog(3, 1, 3306, "ARIMAXmodel", "ARIMAX modelin&g",
                        " Estimation of ARIMAX coefficients and residual error", "ARIMAX model", 4);
  copies(3305, 1, 3);
  // The integral order comes last, as parameter 4, after AR, X and MA order.
  CopyParameterCur(3303, 3);

  AddFunctionWithDialog(1, 1, 3307, "NARmodel", "&NAR modeling",
                        " Estimation of linear and bilinear NAR coefficients and residual error", "NAR model", 2);
  AddParameterCur(TYPE_INTEGER, "Linear order of response process", "5");
  SetRangeCur(1, 1, 30, 0);
  AddParameterCur(TYPE_INTEGER, "Bilinear order of response process", "5");
  SetRangeCur(2, 1, 30, 0);

  AddFunctionWithDialog(2, 1, 3308, "NARMAmodel", "NA&RMA modeling",
                        " Estimation of linear and bilinear NARMA coefficients and residual error", "NARMA model", 3);
  copies(3307, 1, 2);
  AddParameterCur(TYPE_INTEGER, "Linear order of stimulus process", "5");
  // The stimulus order may be 0, whereas both copied response orders start at 1.
  SetRangeCur(3, 0, 30, 0);

  AddFunctionWithDialog(1, 1, 3401, "ARsim", "&AR simulation", " Simulation of an AR process", "AR simulation", 3);
  CopyParameterCur(3301, 1);
  // A text, because it holds a list and not one number. By the label it runs from 1 to the order,
  // so order 5 takes five coefficients.
  AddParameterCur(TYPE_TEXT, "AR coefficients (1,...,order)", nullptr);
  AddParameterCur(TYPE_TEXT, "Constant term", "0.0");

  AddFunctionWithDialog(1, 1, 3402, "ARMAsim", "AR&MA simulation", " Simulation of an ARMA process",
                        "ARMA simulation", 5);
  CopyParameterCur(3301, 1);
  CopyParameterCur(3401, 2);
  CopyParameterCur(3301, 2);
  // This list starts at 0, so an MA order of 2 takes three coefficients, one more than an AR list
  // of the same order.
  AddParameterCur(TYPE_TEXT, "MA coefficients (0,...,order)", nullptr);
  CopyParameterCur(3401, 3);

  AddFunctionWithDialog(2, 1, 3403, "ARMAXsim", "ARMA&X simulation", " Simulation of an ARMAX process",
                        "ARMAX simulation", 7);
  // The seven parameters end up as AR order and coefficients (1, 2), MA order and coefficients (3,
  // 4), X order and coefficients (5, 6) and the constant term (7). Each order stands directly
  // before its list.
  CopyParameterCur(3301, 1);
  CopyParameterCur(3401, 2);
  CopyParameterCur(3301, 2);
  CopyParameterCur(3402, 4);
  CopyParameterCur(3305, 2);
  AddParameterCur(TYPE_TEXT, "X coefficients (0,...,order)", nullptr);
  CopyParameterCur(3401, 3);

  AddFunctionWithDialog(2, 2, 3105, "MomARMAcoherence", "&Momentary ARMA coherence",
                        "Coherence estimation from ARMA model", "Momentary ARMA Coherence", 8);
  // Leaves out the two spectrum options, 9 and 10 of the source, hence 8 parameters.
  copies(3106, 1, 8);
  // Narrows the copied MA order, which may be 0 in the source, to at least 1. The default has to
  // move with it: the source's "0.0" would lie outside 1 to 30.
  SetRangeCur(4, 1, 30, 0);
  SetDefaultCur(4, "1.0", 0);
  // The grid mask and the dimension go to output 2 only; output 1 gets neither here.
  SetSignalTypOut(CurrentId(), 2, kGrid);
  SetSignalDimensionOut(CurrentId(), 2, 3);

  AddFunctionWithDialog(2, 1, 3204, "MomARMAdependence", "&ARMA dependence",
                        "Degree of dependence from bivariate ARMA model", "ARMA Dependence", 5);
  // Both orders are registered anew instead of copied, since the MA order starts at 1 here and not
  // at 0 as in 3505. The two copies that follow are parameters 3 and 4, which makes the time step
  // number 5.
  AddParameterCur(TYPE_INTEGER, "Order of AR process", "5");
  SetRangeCur(1, 1, 30, 0);
  AddParameterCur(TYPE_INTEGER, "Order of MA process", "1");
  SetRangeCur(2, 1, 30, 0);
  CopyParameterCur(3502, 2);
  CopyParameterCur(3505, 6);
  AddParameterCur(TYPE_INTEGER, "Time step (samples)", "1");
  SetRangeCur(5, 1, 1000, 0);
}
