// The generic functions of the catalogue (IDs 1000-1609): signal editing and
// sampling, statistics, regressions and tests, generators, bookkeeping and
// options; the curve fits (BuildCurveFits) are registered in their place of
// the order. All are executed by the generic module.
#include <vector>

#include "catalog/func_catalog.h"

namespace {

// The bit 0x4000000 sits above the type bits 0x81. The nonlinear file holds its own copy of this
// value as kChannelwise, so a change here has to be repeated there.
constexpr uint32_t kChannel = 0x4000081;         // a multi-channel input runs channel by channel
// Equals kChannel plus 0x2000000 and 0x100, the bit ComplexToChannel2 takes as its complex input.
// Where a function with this input mask also sets an output mask, that one is plain 0x181, without
// the two high bits.
constexpr uint32_t kChannelComplex = 0x6000181;  // complex inputs of two channels too
constexpr int32_t kFloat = 273;                  // macro type of a value output

// These vectors are filled during static initialisation, so BuildGeneric must not be called from
// the static initialiser of another file, where they might not exist yet. They hold only pointers,
// to literals that live as long as the program.
const std::vector<const char*> kOutputIn = {"Text box", "Message window"};
const std::vector<const char*> kNoYes = {"No", "Yes"};

}  // namespace

// Registers one function after another. AddFunction or AddFunctionWithDialog makes the new
// function the current one, and the calls ending in Cur, like the helpers below, then work on it
// until the next registration. A block therefore has to stay together, and a parameter must be
// added before its range or default is set. The last argument of AddFunctionWithDialog is the
// number of parameters that follow, copied ones included, so it changes with them. Registration
// order does not follow the IDs.
void CTovFuncCatalog::BuildGeneric() {
  // CurrentId() is read at each call, not when the lambda is made, so the mask goes to the
  // function registered last. Inputs, outputs and parameters count from 1.
  auto in = [this](int32_t index, uint32_t mask) { SetSignalTypIn(CurrentId(), index, mask); };
  auto out = [this](int32_t index, uint32_t mask, int16_t dim = 1) {
    SetSignalTypOut(CurrentId(), index, mask);
    if (dim != 1) SetSignalDimensionOut(CurrentId(), index, dim);
  };
  // A null value leaves the default open at this point. Where a computed one is wanted,
  // SetDefaultCur follows once the parameter exists, as in Clip.
  auto param = [this](int32_t type, const char* label, const char* value) { AddParameterCur(type, label, value); };
  auto option = [this](const char* label, const char* value, const std::vector<const char*>& options) {
    // Taking the count from the list keeps the two in step when an entry is added. The value is
    // the zero-based position of the default entry, so inserting an entry before it shifts the
    // default.
    AddParameterCur(TYPE_OPTION, label, value, static_cast<int32_t>(options.size()), options);
  };
  auto twoFloats = [this]() {
    AddReturnType(CurrentId(), kFloat);
    AddReturnType(CurrentId(), kFloat);
  };
  // A test of two single-channel signals without parameters: two float values.
  auto twoSampleTest = [&](int32_t id, const char* name, const char* label, const char* description) {
    // The registration has to come first: twoFloats() attaches its return types to CurrentId(),
    // which until then is still the previous function.
    AddFunction(2, 0, id, name, label, description);
    twoFloats();
  };
  auto oneSampleTest = [&](int32_t id, const char* name, const char* label, const char* description) {
    AddFunction(1, 0, id, name, label, description);
    twoFloats();
  };
  // A generator's size parameter, copied from GaussNoise unless it is GaussNoise.
  auto noiseSize = [this]() { CopyParameterCur(1301, 1); };
  // A function that works through the canvas selection or a dialog of its
  // own: it runs in the GUI thread and has no call form in macros.
  auto ownDialog = [this]() {
    SetRunPolicyCur(CTovFuncRunMode::GuiThread);
    SetNoMacroFormCur();
  };

  // It has no parameters because the interval comes from the selection or the dialog. Macros have
  // CutByIndex and CutByValue further down instead.
  AddFunction(1, 1, 1000, "CutOut", "&Cut out", "Cuts out a given time interval");
  SetGapPolicyCur(GapPolicy::Keep);
  in(1, 0x181);
  out(1, 0x181);
  ownDialog();

  AddFunctionWithDialog(1, 1, 1008, "Clip", "C&lip", " Clips off values outside a given range",
                        "Clip off values outside a given range", 2);
  SetGapPolicyCur(GapPolicy::Keep);
  param(TYPE_REAL, "Lower limit", nullptr);
  param(TYPE_REAL, "Upper limit", nullptr);
  // The zeros are not the bounds: rule 100 takes the minimum and maximum of the input's samples.
  // The closing 2 is the last parameter covered, so both limits share the range. For samples from
  // -3 to 5, either limit may lie between -3 and 5.
  SetRangeCur(1, 0, 0, 100, 2);
  // The limits share a range but not a default rule, hence one call for each.
  SetDefaultCur(1, "0.0", 109);
  SetDefaultCur(2, "0.0", 110);
  in(1, kChannelComplex);
  out(1, 0x181);

  AddFunctionWithDialog(1, 1, 1022, "CutPeak", "Cut pea&k region", "Cuts out region around a given peak",
                        "Cut out peak region", 3);
  SetGapPolicyCur(GapPolicy::Keep);
  param(TYPE_REAL, "Center", "0");
  option("Threshold is...", "0", {"relative", "absolute"});
  // The option above decides how this number is read. With its default entry, "relative", the 30
  // is a relative threshold; after a switch to "absolute" the same field holds an absolute one.
  param(TYPE_REAL, "Threshold", "30");

  AddFunction(1, 1, 1009, "Mirror", "Mirr&or", " Mirror signal along time axis");
  SetGapPolicyCur(GapPolicy::Keep);
  in(1, kChannel);

  AddFunction(2, 1, 1010, "Append", "&Append", " Appends second signal to the first");
  SetGapPolicyCur(GapPolicy::Keep);
  in(1, kChannel);
  in(2, kChannel);

  AddFunctionWithDialog(1, 0, 1001, "Info", "Signal &info", "Info about a signal", " Statistics of signal", 1);
  // Statistics over sample values do not depend on where a sample sits, so samples in gaps can be
  // left out. RemoveDC and RemoveTrend, whose output follows the input's time axis, use Keep.
  SetGapPolicyCur(GapPolicy::LeaveOut);
  option("Output in", "0", kOutputIn);
  in(1, 0x501);

  AddFunctionWithDialog(1, 0, 1007, "CentralMoment", "Central &moment", " Calculates central moment of arbitrary order",
                        "Calculation of central moment", 2);
  SetGapPolicyCur(GapPolicy::LeaveOut);
  param(TYPE_INTEGER, "Order", nullptr);
  SetRangeCur(1, 1, 20, 0);
  SetDefaultCur(1, "3.0", 0);
  // Becomes parameter 2, after the order. Info is the source of the copy, so it has to stay
  // registered before this function.
  CopyParameterCur(1001, 1);

  AddFunctionWithDialog(1, 0, 1005, "Properties", "Change &properties", " Change properties of signal",
                        "Basic properties of signal", 8);
  // Only titles, units and axis scaling are edited here, so gaps among the samples play no part.
  SetGapPolicyCur(GapPolicy::Ignore);
  param(TYPE_TEXT, "Title", nullptr);
  param(TYPE_TEXT, "Unit X", nullptr);
  param(TYPE_TEXT, "Unit Y", nullptr);
  param(TYPE_TEXT, "Unit Z", nullptr);
  param(TYPE_REAL, "Offset on X-axis", nullptr);
  param(TYPE_REAL, "Scale (sample distance) of X-axis", nullptr);
  param(TYPE_REAL, "Offset on Y-axis (2D signals only)", nullptr);
  param(TYPE_REAL, "Scale of Y-axis (2D signals only)", nullptr);
  SetDefaultCur(1, " ", 120);
  SetDefaultCur(2, " ", 121);
  SetDefaultCur(3, " ", 122);
  SetDefaultCur(4, " ", 124);
  // Rule codes 7 and 8 compute nothing: the bounds are fixed.
  SetRangeCur(5, -1e6, 1e6, 7);
  // Code 100 yields a single default value here, while in SetRangeCur the same number stands for
  // the two bounds of the sample range. Check which setter a code belongs to before reusing it.
  SetDefaultCur(5, "0.0", 100);
  // The lower bound keeps the sample distance above zero; at zero, all samples would fall on one x
  // position.
  SetRangeCur(6, 1e-20, 1e20, 8);
  SetDefaultCur(6, "1.0", 101);
  SetDefaultCur(7, "0.0", 125);
  SetDefaultCur(8, "1.0", 126);
  // 0x7FF sets the eleven lowest type bits, 0x1 to 0x400. Editing attributes does not depend on
  // how the samples are laid out, and EditComment uses the same mask.
  in(1, 0x7FF);
  SetNoMacroFormCur();  // it edits the selected signal's attributes in place

  AddFunctionWithDialog(1, 1, 1004, "Histogram", "&Histogram", " Histogram of signal", "Histogram of time series", 1);
  SetGapPolicyCur(GapPolicy::LeaveOut);
  param(TYPE_INTEGER, "Number of bins", nullptr);
  SetRangeCur(1, 2, 1000, 0);
  SetDefaultCur(1, "2.0", 104);

  AddFunction(1, 1, 1002, "RemoveDC", "&Remove DC", " Subtraction of mean value");
  SetGapPolicyCur(GapPolicy::Keep);
  in(1, kChannel);

  AddFunction(1, 1, 1003, "RemoveTrend", "Remove &trend", " Removes linear drift from signal");
  SetGapPolicyCur(GapPolicy::Keep);
  in(1, kChannelComplex);

  AddFunctionWithDialog(1, 1, 1504, "BoxCoxTrafo", "&Box-Cox transform", "Box-Cox transform of signal", "Box-Cox Trafo",
                        1);
  SetGapPolicyCur(GapPolicy::Keep);
  param(TYPE_REAL, "Theta", "1.0");
  SetRangeCur(1, 0, 100, 0);

  // These three set neither gap policy nor type masks, so they keep what the registration gives
  // them.
  AddFunction(1, 1, 1505, "RSstat", "R/&S statistics", "Compute R/S statistics for Hurst analysis");
  AddFunction(1, 1, 1506, "LTCA", "&Long term correlation analysis (LTCA)", "Long term correlation analysis");
  AddFunction(1, 1, 1507, "DFA", "Detrended &fluctuation analysis (DFA)", "Detrended fluctuation analysis");

  // The tests with parameters cannot use the two helpers, which register without a dialog, so they
  // add their two float values themselves.
  AddFunctionWithDialog(2, 0, 1600, "TestDiffMeans", "T&est for different means",
                        "Student's t-test for significantly different means", "Test for different means", 1);
  SetGapPolicyCur(GapPolicy::LeaveOut);
  option("Variances are", "0", {"identical", "different"});
  twoFloats();

  AddFunctionWithDialog(1, 0, 1607, "TestMean", "Te&st for the mean of a Gaussian",
                        "Student's t-test for the significance of a mean", "Test for the mean of a Gaussian", 3);
  SetGapPolicyCur(GapPolicy::LeaveOut);
  option("variance is", "0", {"known", "unknown"});
  param(TYPE_REAL, "test mean", "0.0");
  // Belongs to the first entry of the option above, "known", which is the default.
  param(TYPE_REAL, "known variance", "1.0");
  twoFloats();

  twoSampleTest(1601, "TestDiffVar", "&Test for different variances", "F-test for significantly different variances");
  // The test just registered by the helper is still the current function, so the policy lands on
  // it. Moved below the next helper call, it would change the wrong test.
  SetGapPolicyCur(GapPolicy::LeaveOut);

  AddFunctionWithDialog(1, 0, 1608, "TestVar", "Test f&or the variance of a Gaussian",
                        "Chi^2-test for the significance of a variance", "Test for the variance of a Gaussian", 1);
  SetGapPolicyCur(GapPolicy::LeaveOut);
  param(TYPE_REAL, "test variance", "1.0");
  twoFloats();

  AddFunctionWithDialog(2, 0, 1602, "TestHistograms", "Test &for different histograms",
                        "Chi^2-test for significantly different distributions", "Test for different histograms", 1);
  SetGapPolicyCur(GapPolicy::LeaveOut);
  option("Second signal is", "0", {"model", "second data set"});
  twoFloats();

  twoSampleTest(1603, "KSTest", "&Kolmogorov-Smirnov test", "KS-test for significantly different distributions");
  SetGapPolicyCur(GapPolicy::LeaveOut);
  twoSampleTest(1604, "WilcoxonTest", "Wilco&xon test", "Wilcoxon-test for significantly different distributions");
  SetGapPolicyCur(GapPolicy::LeaveOut);
  oneSampleTest(1605, "WhiteNoiseTest", "Test fo&r non-white-noise",
                "Portmanteau-test for a signal to be non-white-noise");
  SetGapPolicyCur(GapPolicy::LeaveOut);
  oneSampleTest(1606, "NormalGaussTest", "Test for non-normal-distributed d&ata",
                "Kolmogorov-Smirnov test for a non-Gaussian distribution");
  SetGapPolicyCur(GapPolicy::LeaveOut);

  // Unlike the tests above, which have no output signal and return two floats, this one delivers
  // its result as a signal.
  AddFunctionWithDialog(1, 1, 1609, "BDSTest", "&BDS test", "BDS Test", "BDS Test", 2);
  SetGapPolicyCur(GapPolicy::LeaveOut);
  param(TYPE_INTEGER, "Max. embedding dim.", "4");
  SetRangeCur(1, 2, 10, 0);
  param(TYPE_REAL, "Radius", "0.05");
  SetRangeCur(2, 0, 1, 0);

  // The next three regressions deliver both an output signal and two float values.
  AddFunction(1, 1, 1500, "LinRegress", "L&inear regression", " ");
  twoFloats();
  AddFunction(1, 1, 1501, "ExpRegress", "E&xponential regression", " ");
  twoFloats();
  AddFunction(1, 1, 1502, "PowRegress", "Power re&gression", " ");
  twoFloats();

  AddFunction(2, 1, 1503, "MultiLinRegress", "&Multilinear regression", "Lin. regression of a vector signal");
  in(1, 0x81);

  AddFunctionWithDialog(1, 1, 1508, "PCA", "Principal component anal&ysis (PCA)", "Principal component analysis",
                        "Principal component analysis", 1);
  param(TYPE_REAL, "Max. rel. error", "0.1");
  // The upper bound stays below 1, so a relative error of 100 percent cannot be entered.
  SetRangeCur(1, 0, 0.999, 0);
  in(1, 0x81);

  AddFunctionWithDialog(0, 1, 1300, "ConstSignal", "Constant signa&l", "Generate constant signal",
                        "Generate constant signal", 3);
  SetGapPolicyCur(GapPolicy::Ignore);
  param(TYPE_INTEGER, "Size (no. of samples)", "1024");
  // The limit is 1024 * 1024 samples. GaussNoise states the same size range again, so a new limit
  // has to be entered in both places.
  SetRangeCur(1, 1, 1048576, 0);
  param(TYPE_REAL, "Sampling distance (scale)", "1.0");
  // Starting above zero rules out a zero or negative sampling distance.
  SetRangeCur(2, 1e-30, 1e30, 0);
  param(TYPE_REAL, "Signal value", "0.0");

  AddFunctionWithDialog(0, 1, 1301, "GaussNoise", "&Gaussian noise",
                        "Generates a normal distributed white noise signal", "Generate Gauss noise", 3);
  SetGapPolicyCur(GapPolicy::Ignore);
  param(TYPE_INTEGER, "Size (no. of samples)", "1024.0");
  // The four noise generators below get their size parameter from here through noiseSize(), so
  // GaussNoise must be registered before them.
  SetRangeCur(1, 1, 1048576, 0);
  param(TYPE_REAL, "Mean value", "0.0");
  param(TYPE_REAL, "Standard deviation", "1.0");

  AddFunctionWithDialog(0, 1, 1302, "UniformNoise", "&Uniform noise",
                        "Generates a uniformly distributed white noise signal", "Generate uniform noise signal", 3);
  SetGapPolicyCur(GapPolicy::Ignore);
  noiseSize();
  param(TYPE_REAL, "Lower bound", "0.0");
  param(TYPE_REAL, "Upper bound", "1.0");

  AddFunctionWithDialog(0, 1, 1303, "PoissonNoise", "&Poisson noise",
                        "Generates a Poisson distributed white noise signal", "Generate Poisson noise", 2);
  SetGapPolicyCur(GapPolicy::Ignore);
  noiseSize();
  param(TYPE_REAL, "Expectation", "1.0");
  // Index 2 because noiseSize() has already added the size as parameter 1. The same holds for the
  // Hurst exponent and the correlation time below.
  SetRangeCur(2, 1e-30, 1e10, 0);

  AddFunctionWithDialog(0, 1, 1304, "FractalNoise", "&Fractal noise", "Generates a fractal Brownian noise signal",
                        "Generate fractal noise", 2);
  SetGapPolicyCur(GapPolicy::Ignore);
  noiseSize();
  param(TYPE_REAL, "Hurst exponent", "0.5");
  // The bounds leave out 0 and 1 themselves, so the exponent stays strictly between them.
  SetRangeCur(2, 1e-6, 0.999999, 0);

  AddFunctionWithDialog(0, 1, 1305, "GreyNoise", "G&rey noise", "Generates an Ornstein-Uhlenbeck noise signal",
                        "Generate grey noise", 2);
  SetGapPolicyCur(GapPolicy::Ignore);
  noiseSize();
  param(TYPE_REAL, "Correlation time", "2.0");
  SetRangeCur(2, 0.001, 1000, 0);

  AddFunctionWithDialog(1, 1, 1006, "SubSample", "&Subsample", " Generates a subsampled signal",
                        "Generate subsampled signal", 2);
  SetGapPolicyCur(GapPolicy::Keep);
  param(TYPE_INTEGER, "Subsampling factor (step size)", nullptr);
  // For an input of 1000 samples the factor runs from 1 to 500, whatever the large number written
  // here.
  SetRangeCur(1, 1, 2147483647.0, 104);  // the upper bound is half the input's size
  option("Averaging", "0", kNoYes);
  in(1, kChannel);
  out(1, kChannel);

  AddFunctionWithDialog(1, 1, 1012, "Envelope", "&Envelope", "Compute envelope of signal", "Compute envelope of signal",
                        3);
  option("Type", "0", {"Upper", "Lower"});
  option("Interpolation", "0", {"Linear", "Spline"});
  param(TYPE_REAL, "Threshold", nullptr);
  SetRangeCur(3, 0, 0, 100);
  // Rule 108 puts the default halfway between minimum and maximum: samples from 2 to 10 give a
  // range of 2 to 10 and a default of 6, not the 0.0 written here.
  SetDefaultCur(3, "0.0", 108);
  in(1, kChannel);
  out(1, kChannel);

  AddFunctionWithDialog(1, 1, 1013, "Wrap", "&Wrap", "Wraps the signal into a given interval",
                        "Wraps the signal into a given interval", 2);
  SetGapPolicyCur(GapPolicy::Keep);
  param(TYPE_REAL, "Lower border", "0.0");
  // This is 2 pi, rounded, so the default interval is one full turn in radians. A value of 7.0
  // wraps to 7.0 - 6.2831853 = 0.7168147.
  param(TYPE_REAL, "Upper border", "6.2831853");
  in(1, kChannel);
  out(1, kChannel);

  AddFunctionWithDialog(1, 1, 1014, "Unwrap", "&Unwrap", "Unwraps a signal mapped into a given interval",
                        "Unwraps a signal mapped into a given interval", 2);
  SetGapPolicyCur(GapPolicy::Keep);
  // Both borders are copied from Wrap, so the two functions start from the same interval and a
  // signal wrapped with the defaults is unwrapped with the matching period.
  CopyParameterCur(1013, 1);
  CopyParameterCur(1013, 2);
  in(1, kChannel);
  out(1, kChannel);

  AddFunctionWithDialog(1, 1, 1011, "Resample", "Resam&ple", "Compute resampled signal", "Compute resampled signal", 3);
  option("Method", "0", {"FIR filter", "Cubic spline", "Lagrange"});
  option("The parameter below is the", "0", {"new size", "new scale", "resampling factor"});
  param(TYPE_REAL, "Parameter", "2.0");
  // One range has to serve three meanings, because the option above decides whether the number is
  // a size, a sample distance or a ratio. It is therefore wide and only keeps the value above
  // zero.
  SetRangeCur(3, 1e-10, 1e10, 0);
  in(1, kChannel);
  out(1, kChannel);

  // The input count is -1 instead of a fixed number, as the function works on the selected
  // signals. Merge is registered the same way.
  AddFunctionWithDialog(-1, 1, 1104, "InterpolSamp", "&Interpolate and sample",
                        "Create equidistant sampling from x- and y-signal",
                        "Create equidistant sampling from selected signals", 1);
  param(TYPE_INTEGER, "New size", "1024");
  SetRangeCur(1, 10, 500000, 0);
  in(1, 0x1C1);
  out(1, 0x1, 2);

  AddFunctionWithDialog(1, 1, 1306, "Surrogate", "Surro&gate data", " Generates a surrogate time series of the signal",
                        "Generate surrogate signal", 1);
  option("Phase randomizing", "0", {"Random phase", "Phase shuffle", "Data shuffle"});

  AddFunctionWithDialog(1, 1, 1111, "IBI2Signal", "IBI to Signal", "Convert IBI file to Halvarind signal",
                        "Convert IBI to (binary) Signal", 1);
  param(TYPE_REAL, "Scale (sample distance) of X-axis", nullptr);
  SetRangeCur(1, 1e-5, 10000, 0);
  SetDefaultCur(1, "0.01", 127);
  // 0x200 marks the IBI side: it is the input here and the output of Signal2IBI below.
  in(1, 0x200);

  AddFunctionWithDialog(1, 1, 1112, "Signal2IBI", "Signal to IBI", "Convert Halvarind signal to IBI file",
                        "Convert to IBI (Locate Peaks)", 4);
  // The four parameters carry the same labels as the first four of PeakToPeakIntervals (6001) but
  // are registered separately, so a change to one function does not reach the other.
  param(TYPE_REAL, "Window size (time interval)", "0");
  option("Type of peaks", "0", {"Maxima", "Minima"});
  option("Threshold crossing betw. peaks", "0", {"not checked", "checked"});
  param(TYPE_REAL, "Threshold", "0.0");
  SetRangeCur(4, 0, 0, 100);
  out(1, 0x200);

  // This function and the next are inverse to each other, so their masks are swapped: 0x100 for
  // the complex side, 0x80 for the 2-channel side.
  AddFunction(1, 1, 1113, "ComplexToChannel2", "Complex to &2-channel", "Convert complex signal to 2-channel signal");
  SetGapPolicyCur(GapPolicy::Keep);
  in(1, 0x100);
  out(1, 0x80);
  AddFunction(1, 1, 1114, "Channel2ToComplex", "2-channel to &complex", "Convert 2-channel signal to complex signal");
  SetGapPolicyCur(GapPolicy::Keep);
  in(1, 0x80);
  out(1, 0x100);

  AddFunction(1, 1, 1015, "ApplyWindow", "Appl&y window", "Applies preselected window function to signal");
  SetGapPolicyCur(GapPolicy::Keep);
  in(1, kChannelComplex);
  out(1, 0x181);

  AddFunctionWithDialog(0, 0, 1016, "BasicOptions", "Basic &Options", " Basic options", "Basic options", 2);
  SetGapPolicyCur(GapPolicy::Ignore);
  // The default "3" counts from zero and selects "Spline"; "Linear" would be "0".
  option("interpolation type", "3", {"Linear", "Lagrange", "Resample", "Spline"});
  param(TYPE_INTEGER, "interpolation order (Lagrange only)", "5");
  SetRangeCur(2, 1, 7, 0);
  // Only the thread is set, not ownDialog(): the function has ordinary parameters and so keeps its
  // call form in macros.
  SetRunPolicyCur(CTovFuncRunMode::GuiThread);

  AddFunction(0, 0, 1020, "GenOptions", "&General options", " General options for signal processing");
  SetGapPolicyCur(GapPolicy::Ignore);
  ownDialog();

  AddFunction(1, 0, 1021, "EditComment", "Edit comment", "Edit comment");
  SetGapPolicyCur(GapPolicy::Ignore);
  in(1, 0x7FF);
  ownDialog();

  // The position of this call places the fits between EditComment and CreateDelay2D. Afterwards
  // the current function is no longer EditComment, so a setter meant for that one must stay above.
  BuildCurveFits();

  AddFunctionWithDialog(1, 1, 1100, "CreateDelay2D", "Create &2D delay", "Create 2D delay signal",
                        "Create 2D delay signal", 1);
  SetGapPolicyCur(GapPolicy::Keep);
  param(TYPE_INTEGER, "Delay (tau)", "1");
  SetRangeCur(1, 1, 3000, 0);
  // Because the dimension is not 1, out() records it as well: 2 here, 3 for CreateDelay3D, which
  // copies its delay from this function.
  out(1, 0x40, 2);

  AddFunctionWithDialog(1, 1, 1101, "CreateDelay3D", "Create &3D delay ", "Create 3D delay signal",
                        "Create 3D delay signal", 1);
  SetGapPolicyCur(GapPolicy::Keep);
  CopyParameterCur(1100, 1);
  out(1, 0x40, 3);

  // The number of input signals equals the dimension of the output: two signals for XY_Signal,
  // three for XYZ_Signal.
  AddFunction(2, 1, 1102, "XY_Signal", "X&Y Signal");
  SetGapPolicyCur(GapPolicy::Keep);
  out(1, 0x40, 2);
  AddFunction(3, 1, 1103, "XYZ_Signal", "XY&Z Signal");
  SetGapPolicyCur(GapPolicy::Keep);
  out(1, 0x40, 3);

  // The two cuts of macro calls: by sample index and by x value; both bounds share one range rule.
  auto cut = [&](int32_t id, const char* name, const char* title, int32_t type, int32_t rule) {
    // Menu label and description are null, since these two are meant for macro calls; only the
    // dialog title is given.
    AddFunctionWithDialog(1, 1, id, name, nullptr, nullptr, title, 2);
    param(type, "Min value", nullptr);
    param(type, "Max value", nullptr);
    SetRangeCur(1, 0, 0, rule, 2);
    in(1, kChannelComplex);
    out(1, 0x181);
  };
  // Type and rule have to fit together: rule 111 goes with whole sample indices, rule 112 with
  // real x values.
  cut(1200, "CutByIndex", "Cut by index", TYPE_INTEGER, 111);
  SetGapPolicyCur(GapPolicy::Keep);
  cut(1201, "CutByValue", "Cut by value", TYPE_REAL, 112);
  SetGapPolicyCur(GapPolicy::Keep);

  // The output count is -1 because it depends on how many channels the input has.
  AddFunction(1, -1, 1017, "Split", "&Split", "Split multichannel signal");
  SetGapPolicyCur(GapPolicy::Keep);
  // 0x180 joins 0x80 and 0x100, so complex signals can be split as well as multi-channel ones.
  // Each output is a plain single-channel signal, 0x1.
  in(1, 0x180);
  out(1, 0x1);

  AddFunction(-1, 1, 1018, "Merge", "&Merge", "Merge signals to multichannel signal");
  SetGapPolicyCur(GapPolicy::Keep);
  in(1, 0x181);
  out(1, 0x80);

  AddFunctionWithDialog(1, 1, 1019, "Extract", "E&xtract", "Extract channels #i to #j from multichannel signal",
                        "Extract channels #i to #j from multichannel signal", 2);
  SetGapPolicyCur(GapPolicy::Keep);
  param(TYPE_INTEGER, "From Channel #i :", "1");
  param(TYPE_INTEGER, "To Channel #j:", "1");
  in(1, 0x180);
  // Channels 2 to 3 give a two-channel result, while the default 1 to 1 gives a single channel, so
  // the mask joins 0x80 with the 0x1 that Split uses.
  out(1, 0x81);
}
