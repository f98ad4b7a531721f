// The nonlinear-dynamics functions of the catalogue (IDs 6000-6018), executed
// by the nonlinear module: recurrence plots, peak intervals, correlation
// integrals and dimensions, Lyapunov exponents, information measures, false
// nearest neighbours, the median filter, noise reduction and the Delta test.
#include "catalog/func_catalog.h"

namespace {

constexpr uint32_t kPlot = 0x40;
constexpr uint32_t kChannelwise = 0x4000081;  // multi-channel inputs run channel by channel

// Range rules of the parameters (computed from the first input).
constexpr int32_t kRuleSampleRange = 100;  // minimum .. maximum of the samples
// An input of 1000 samples gives -500 to 500, so this rule replaces both bounds; the next three
// replace only the upper one.
constexpr int32_t kRuleHalfSizeBoth = 102;  // -size/2 .. size/2
// Inputs of 800 and 1000 samples give an upper bound of 400.
constexpr int32_t kRuleHalfSmaller = 103;   // upper: the smaller size of two inputs, halved
constexpr int32_t kRuleHalfSize = 104;      // upper: half the size
constexpr int32_t kRuleTenthSize = 105;     // upper: a tenth of the size
constexpr int32_t kRuleMidRange = 108;      // default: (minimum + maximum) / 2
// No computation: the bounds passed to SetRangeCur, or the default text passed to SetDefaultCur,
// hold as written.
constexpr int32_t kFixed = 0;

}  // namespace

// Many functions here take over parameters from earlier ones, so the order of registration matters
// and an edit spreads. The delay of CorrIntegral (6002), for example, goes to 6013, from there to
// MutualInfo (6010) and on to MutualCrossInfo (6012). Before changing a parameter or its position,
// follow the copies() and CopyParameterCur calls that name its function.
void CTovFuncCatalog::BuildNonLinear() {
  // A typed parameter of the function registered last, with its fixed range.
  auto integer = [this](const char* label, const char* value, int32_t index, double lo, double hi,
                        int32_t rule = kFixed) {
    AddParameterCur(TYPE_INTEGER, label, value);
    // The index is not derived: it must be the position of the parameter just added, with copied
    // ones counted. After copies(6002, 2) the next own parameter is number 3; a wrong index would
    // put the range on a different parameter.
    SetRangeCur(index, lo, hi, rule);
  };
  auto real = [this](const char* label, const char* value, int32_t index, double lo, double hi,
                     int32_t rule = kFixed) {
    AddParameterCur(TYPE_REAL, label, value);
    SetRangeCur(index, lo, hi, rule);
  };
  auto option = [this](const char* label, const char* value, const std::vector<const char*>& texts) {
    AddParameterCur(TYPE_OPTION, label, value, static_cast<int32_t>(texts.size()), texts);
  };
  // Parameters 1..count of another function, copied in order.
  auto copies = [this](int32_t source, int32_t count) {
    // Copies arrive in the source's order, so the first own parameter afterwards has the index
    // count + 1.
    for (int32_t i = 1; i <= count; ++i) CopyParameterCur(source, i);
  };

  AddFunctionWithDialog(1, 1, 6000, "RecurrPlot", "&Recurrence plot", " ", "Recurrence Plot", 4);
  integer("No. of neighbors", "10", 1, 1, 100);
  // The 1e10 is only a stand-by figure, as the rule computes the upper bound: 5000 samples allow
  // steps from 1 to 500.
  integer("Step size", "1", 2, 1, 1e10, kRuleTenthSize);
  integer("Embedding dimension", "2", 3, 2, 50);
  real("Radius", "0.1", 4, 0, 1);
  SetSignalTypOut(CurrentId(), 1, kPlot);
  SetSignalDimensionOut(CurrentId(), 1, 2);

  AddFunctionWithDialog(1, 1, 6001, "PeakToPeakIntervals", "&Peak-to-peak intervals", " ",
                        "Peak-to-Peak Intervals", 5);
  real("Window size (time interval)", "0", 1, 0, 1e30);
  option("Type of peaks", "0", {"Maxima", "Minima"});
  option("Threshold crossing betw. peaks", "0", {"not checked", "checked"});
  real("Threshold", nullptr, 4, -1e30, 1e30, kRuleSampleRange);
  // The default is the middle of the sample range: samples from -2 to 6 give a range of -2 to 6
  // and a default of 2.
  SetDefaultCur(4, "0.0", kRuleMidRange);
  option("X-Axis", "0", {"Time", "Beats"});

  AddFunctionWithDialog(1, 1, 6002, "CorrIntegral", "&Correlation integral", " ", "Correlation Integral", 5);
  integer("Delay (tau)", "1", 1, 1, 100);
  integer("Embedding dimension", "2", 2, 2, 50);
  real("Min. radius", "0.03", 3, 1e-8, 0.9);
  real("Max. radius", "0.2", 4, 1e-7, 1);
  integer("No. of radius steps", "6", 5, 2, 100);

  AddFunctionWithDialog(1, 1, 6013, "PointCorrIntegral", "Point&wise correlation integral", " ",
                        "Pointwise Correlation Integral", 3);
  // Takes over delay and embedding dimension, and adds a single radius in place of the radius
  // range of CorrIntegral.
  copies(6002, 2);
  real("Radius", "0.1", 3, 1e-8, 1);

  AddFunctionWithDialog(1, 1, 6007, "CorrDimension", "Correlation &dimension",
                        " Plots correl. dim. over embedd. dim.", "CorrelationDimension", 5);
  copies(6002, 1);
  integer("Min. embedding dim.", "2", 2, 2, 50);
  integer("Max. embedding dim.", "8", 3, 2, 50);
  real("Lower radius", "0.11", 4, 1e-7, 1);
  real("Upper radius", "0.13", 5, 1e-7, 1);

  AddFunctionWithDialog(1, 1, 6018, "PD2", "&Pointwise correlation dimension (PD2)", "Pointwise correlation dim",
                        "Pointwise correlation dim", 4);
  // The new positions differ from the source's: parameters 2 and 3 of CorrDimension become 1 and 2
  // here, the delay becomes 3 and "skip" 4. The defaults below therefore use indices 1 and 2, and
  // replace the copied "2" and "8" with "4" and "9".
  CopyParameterCur(6007, 2);
  SetDefaultCur(1, "4", kFixed);
  CopyParameterCur(6007, 3);
  SetDefaultCur(2, "9", kFixed);
  CopyParameterCur(6002, 1);
  AddParameterCur(TYPE_INTEGER, "skip", "20");

  AddFunctionWithDialog(1, 0, 6017, "LyapunovSpect", "&Lyapunov spectrum", "Spectrum of Lyapunov exponents",
                        "Lyapunov spectrum", 3);
  integer("Embedding dimension", "2", 1, 1, 5);
  integer("No. of neighbors", "20", 2, 1, 50);
  integer("Degree of polynome", "2", 3, 1, 4);

  AddFunctionWithDialog(1, 0, 6003, "LLE", "Largest L&yapunov exponent (LLE)", " ", "Largest Lyapunov exponent", 3);
  // LLE and MomLLE share the three parameters of LyapunovSpect, so a new limit or default there
  // also applies to both.
  copies(6017, 3);

  AddFunctionWithDialog(1, 1, 6004, "MomLLE", "&Momentary largest Lyapunov exponent",
                        " Local Lyapunov exponents of signal", "Momentary Largest Lyapunov exponents", 5);
  copies(6017, 3);
  // For 1000 samples the window may hold 20 to 500 of them.
  integer("Window size (No. of samples)", "100", 4, 20, 1e10, kRuleHalfSize);
  integer("No. of steps", "10", 5, 2, 100);

  AddFunctionWithDialog(2, 1, 6005, "Transinfo", "&Transinformation", " Transinformation of two signals",
                        "Transinformation", 6);
  copies(6002, 2);
  // The shift may be negative, so the second signal can be moved either way by up to half the
  // size.
  integer("Relative shift of 2. signal", "0", 3, -1e10, 1e10, kRuleHalfSizeBoth);
  real("Min. radius", "0.03", 4, 1e-8, 0.9);
  real("Max. radius", "0.15", 5, 1e-7, 1);
  integer("No. of radius steps", "6", 6, 2, 100);

  AddFunctionWithDialog(2, 1, 6006, "PointTransinfo", "P&ointwise transinformation",
                        " Pointwise Transinformation of two signals", "Pointwise Transinformation", 4);
  // Delay, embedding dimension and shift; the first two came to Transinfo from CorrIntegral.
  copies(6005, 3);
  real("Radius", "0.1", 4, 1e-8, 0.9);

  AddFunctionWithDialog(2, 1, 6014, "PCCD", "Cond&itional coupling divergence (PCCD)",
                        " Pointwise coupling measure of two signals", "Pointwise Conditional Coupling Divergence", 7);
  copies(6005, 3);
  integer("Evolution steps", "15", 4, 1, 1000, kRuleHalfSize);
  real("Radius", "0.1", 5, 1e-8, 0.9);
  option("Counting mode", "0", {"Divergence (PCCD)", "Convergence (PCCC)"});
  // The default "1" counts from zero and selects "Yes", so normalization is on unless switched
  // off.
  option("Normalization", "1", {"No", "Yes"});

  AddFunctionWithDialog(1, 1, 6010, "MutualInfo", "&Mutual information", "Mutual information function of signal",
                        "Mutual Information", 5);
  copies(6013, 3);
  // Must follow the copy: it sets the embedding dimension to 1 to 10, where CorrIntegral, the
  // origin of the parameter, has 2 to 50.
  SetRangeCur(2, 1, 10, kFixed);
  integer("Max. relative shift", "1", 4, 0, 1e10, kRuleHalfSize);
  integer("Step size", "1", 5, 1, 1e10, kRuleHalfSize);

  AddFunctionWithDialog(2, 1, 6012, "MutualCrossInfo", "M&utual cross information",
                        " Mutual information of two signals", "Mutual Cross Information", 5);
  copies(6010, 5);
  // With two inputs, shift and step size are bounded by the shorter one, so the rule based on half
  // the size, used in MutualInfo, is replaced after copying.
  SetRangeCur(4, 0, 1e10, kRuleHalfSmaller);
  SetRangeCur(5, 1, 1e10, kRuleHalfSmaller);

  AddFunctionWithDialog(1, 1, 6011, "FNN", "&False nearest neighbors (FNN)", " ", "False Nearest Neighbors", 4);
  copies(6002, 1);
  integer("Max. embedding dim.", "4", 2, 4, 50);
  real("Distance tolerance (Rtol)", "10.0", 3, 5, 30);
  real("Loneliness tolerance (Atol)", "2.0", 4, 2, 10);

  AddFunctionWithDialog(1, 1, 6016, "MedianFilt", "&Median filter", "Median filter", "Median filter", 1);
  integer("Half window size", "2", 1, 1, 100);
  // Input and output carry the same mask, so a multi-channel signal is filtered channel by
  // channel.
  SetSignalTypIn(CurrentId(), 1, kChannelwise);
  SetSignalTypOut(CurrentId(), 1, kChannelwise);

  AddFunctionWithDialog(1, 1, 6008, "SchreiberNR", "&Schreiber noise reduction",
                        " Noise reduction by simple phase space averaging after Schreiber",
                        "Simple phase space noise reduction", 3);
  copies(6013, 3);
  // SchreiberNR and SVDNR name the same exclusion group, so neither runs while the other does.
  SetRunPolicyCur(CTovFuncRunMode::Exclusive, CTovExclusionGroup::NoiseReduction);

  AddFunctionWithDialog(1, 1, 6009, "SVDNR", "S&VD noise reduction (SVDNR)",
                        " Noise reduction by singular value projection", "SVD noise reduction", 6);
  // Only delay and embedding dimension are copied. The radius of 6013 is its parameter 3, but here
  // it stands at position 5 with a range of its own.
  copies(6013, 2);
  integer("Dimension of projection manifold", "1", 3, 1, 9);
  integer("Minimum No. of neighbors", "5", 4, 2, 100);
  real("Radius", "0.1", 5, 1e-7, 1);
  option("Precision (iteration)", "0", {"Single loop", "Double loop"});
  SetRunPolicyCur(CTovFuncRunMode::Exclusive, CTovExclusionGroup::NoiseReduction);

  // The input count is -1 instead of a fixed number, so the test is not tied to one or two
  // signals.
  AddFunctionWithDialog(-1, 1, 6015, "DeltaTest", "&Delta test", "Dependability index based on continuity criteria",
                        "Delta-Test for Dependability", 1);
  option("Algorithm", "0", {"Standard", "Greedy", "Threshold Accepting"});
}
