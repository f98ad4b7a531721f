// The wavelet functions of the catalogue (IDs 5000-5018), executed by the
// wavelet module: the current wavelet (define, show, load, save), the
// discrete transform and its inverse, approximation and detail, shrinking,
// packets, the continuous transforms with the indicator, the transient
// reconstruction and the extraction of octaves and boxes.
#include "catalog/func_catalog.h"

namespace {

constexpr uint32_t kKindWpd = 0x4;
constexpr uint32_t kKindDwt = 0x8;
// The value is 0x2 + 0x4 + 0x8 + 0x10, so it already contains kKindWpd and kKindDwt. A further
// kind of transform needs its bit added here before WaveletExtract accepts it.
constexpr uint32_t kKindTransforms = 0x1e;  // CWT, WPD, DWT or energy map
constexpr uint32_t kKindGrid = 0x400;
constexpr int32_t kDecomp = 5000;  // its parameter 1 is the octave count the transforms copy

// The transforms whose only parameter (or first one) is a copy of the octave count.
struct OctaveFunction {
  int32_t id;
  const char* name;
  const char* label;
  const char* dialog;
  // Handed to the dialog as its parameter count; the value 2 also makes the loop add the noise
  // level. Another value would need matching code in the loop.
  int32_t params;
  uint32_t in;
};

// The functions are registered in the order of the rows, not of their IDs. The two rows with two
// parameters are the soft and hard shrinking.
constexpr OctaveFunction kOctaveFunctions[] = {
    {5001, "WaveletReconst", "&Reconstruct", "Wavelet Reconstruction", 1, kKindDwt},
    {5002, "WaveletApprox", "&Approximation", "Wavelet Approximation", 1, 0x1},
    {5003, "WaveletDetail", "De&tail", "Wavelet Detail", 1, 0x1},
    {5004, "WaveletSoftShrink", "So&ft shrinking", "Wavelet Soft Shrinking", 2, 0x1},
    {5005, "WaveletHardShrink", "&Hard shrinking", "Wavelet Hard Shrinking", 2, 0x1},
    {5012, "WaveletSureShrink", "S&ure shrinking", "Wavelet sure shrinking", 1, 0x1},
    {5009, "WPD", "Wavelet &packet decomposition", "Wavelet Packet Transform", 1, 0x1},
    {5011, "ContWaveletTrafo", "&Continuous wavelet transform", "Continuous Wavelet Transform", 1, 0x1},
};

}  // namespace

// Registers the functions in three stages: definition, display and decomposition first, then the
// rows of kOctaveFunctions in a loop, then the ones with parameters of their own. The loop copies
// from the decomposition, so that one has to come before it. A new function that reads or changes
// the current wavelet needs currentWavelet() after its registration, or it could run while another
// one replaces the wavelet.
void CTovFuncCatalog::BuildWavelet() {
  // The functions that use or change the current wavelet and boundary
  // treatment, which the library keeps as one global state, run one at a time.
  auto currentWavelet = [this]() { SetRunPolicyCur(CTovFuncRunMode::Exclusive, CTovExclusionGroup::CurrentWavelet); };

  AddFunctionWithDialog(0, 0, 5006, "DefWavelet", "&Define wavelet", " ", "Define Wavelet", 3);
  // There is no input signal here, so gaps have no meaning. The same goes for showing, loading and
  // saving the wavelet.
  SetGapPolicyCur(GapPolicy::Ignore);
  AddParameterCur(TYPE_OPTION, "Wavelet type", "0", 2, {"Daubechies", "Spline"});
  AddParameterCur(TYPE_INTEGER, "Number of 0\u00b3s at z=-1 for lowpass", "4");
  AddParameterCur(TYPE_INTEGER, "Number of 0\u00b3s at z=-1 for highpass (only spline)", "0");
  // The closing 3 is the last parameter covered, not a count, so the range applies to both numbers
  // of zeros, parameters 2 and 3.
  SetRangeCur(2, 1, 25, 0, 3);
  currentWavelet();

  AddFunctionWithDialog(0, 1, 5010, "ShowWavelet", "&Show wavelet", " ", "Show Wavelet Function", 3);
  SetGapPolicyCur(GapPolicy::Ignore);
  AddParameterCur(TYPE_OPTION, "Function", "1", 2, {"Scaling Function", "Mother Wavelet"});
  AddParameterCur(TYPE_OPTION, "Type of transform", "1", 2, {"Analysis", "Synthesis"});
  AddParameterCur(TYPE_INTEGER, "Number of octaves", nullptr);
  SetRangeCur(3, 1, 10, 0);
  currentWavelet();

  AddFunctionWithDialog(1, 1, kDecomp, "WaveletDecomp", "&Decompose", " ", "Wavelet Decomposition", 1);
  AddParameterCur(TYPE_INTEGER, "Octaves (Decomp. depth)", nullptr);
  SetRangeCur(1, 1, 30, 109);
  // The default is the upper end of the written range, so the decomposition starts from the
  // greatest depth.
  SetDefaultCur(1, "30.0", 0);
  currentWavelet();

  for (const OctaveFunction& f : kOctaveFunctions) {
    AddFunctionWithDialog(1, 1, f.id, f.name, f.label, " ", f.dialog, f.params);
    // Added first, so the octave count is parameter 1 in each of these functions and the noise
    // level, where there is one, parameter 2.
    CopyParameterCur(kDecomp, 1);
    if (f.params == 2) AddParameterCur(TYPE_REAL, "Noise level (standard deviation)", "0.01");
    SetSignalTypIn(CurrentId(), 1, f.in);
    currentWavelet();
  }

  // It brings its own list of wavelet types and does not join the CurrentWavelet group, unlike
  // ContWaveletTrafo in the table above.
  AddFunctionWithDialog(1, 1, 5017, "FullContWaveletTrafo", "&Full continuous wavelet transform", " ",
                        "Full Continuous Wavelet Transform", 6);
  AddParameterCur(TYPE_OPTION, "Wavelet type", "0", 8,
                  {"Haar", "Sine", "Real Morlet", "Imaginary Morlet", "Mexican hat", "Real Cauchy",
                   "Imaginary Cauchy", "Poisson"});
  AddParameterCur(TYPE_OPTION, "Quadrature", "0", 2, {"Trapezoid", "Simpson"});
  AddParameterCur(TYPE_REAL, "Min. scale", nullptr);
  AddParameterCur(TYPE_REAL, "Max. scale", nullptr);
  AddParameterCur(TYPE_INTEGER, "No. of scales", nullptr);
  AddParameterCur(TYPE_INTEGER, "Time resolution", nullptr);
  // Covers parameters 3 and 4, the smallest and largest scale, and keeps both above zero. Their
  // defaults differ and are set one by one.
  SetRangeCur(3, 1e-30, 1e30, 0, 4);
  SetDefaultCur(3, "1.0", 129);
  SetDefaultCur(4, "10.0", 130);
  SetRangeCur(5, 2, 500, 0);
  SetDefaultCur(5, "50.0", 0);
  SetRangeCur(6, 2, 1000, 0);
  SetDefaultCur(6, "100", 0);

  AddFunctionWithDialog(1, 1, 5018, "Indicator", "Wavelet &Indicator", "Indicator for FullContWaveletTrafo",
                        "Indicator for FullContWaveletTrafo", 2);
  AddParameterCur(TYPE_OPTION, "Norm", "0", 3, {"Power Density", "Entropy", "Absolute Max."});
  AddParameterCur(TYPE_OPTION, "Projection on", "0", 2, {"X-Axis", "Y-Axis"});
  // Accepts the grid kind alone, so a plain signal (0x1) does not fit as input.
  SetSignalTypIn(CurrentId(), 1, kKindGrid);

  AddFunctionWithDialog(0, 0, 5007, "LoadWavelet", "&Load wavelet", " ", "Load a wavelet", 1);
  SetGapPolicyCur(GapPolicy::Ignore);
  AddParameterCur(TYPE_INPUT_FILE, "Filename", nullptr);
  // Loading replaces the global wavelet and saving reads it, so both join the group; otherwise a
  // transform could meet a wavelet that changes while it runs.
  currentWavelet();
  AddFunctionWithDialog(0, 0, 5008, "SaveWavelet", "&Save wavelet", " ", "Save a wavelet", 1);
  SetGapPolicyCur(GapPolicy::Ignore);
  AddParameterCur(TYPE_OUTPUT_FILE, "Filename", nullptr);
  currentWavelet();

  AddFunctionWithDialog(1, 1, 5014, "WTT", "&Wavelet transient reconstruction (WTT)", " ",
                        "Transient Reconstruction", 4);
  AddParameterCur(TYPE_INTEGER, "Number of subboxes", nullptr);
  AddParameterCur(TYPE_REAL, "Factor for box selection", nullptr);
  AddParameterCur(TYPE_INTEGER, "Maximum number of octaves", nullptr);
  AddParameterCur(TYPE_BOOLEAN, "Drop subboxes", nullptr);
  SetDefaultCur(1, "8", 0);
  SetDefaultCur(2, "2.0", 0);
  // The same bounds and rule as for the octave count of the decomposition, but written out here,
  // so a change there has to be repeated.
  SetRangeCur(3, 1, 30, 109);
  SetDefaultCur(3, "30", 0);
  SetSignalTypIn(CurrentId(), 1, kKindWpd);
  currentWavelet();

  AddFunctionWithDialog(1, 1, 5015, "WaveletExtract", "Wavelet e&xtract",
                        "Extract one octave of the Wavelet as normal signal", "Extract part from Wavelet", 2);
  SetGapPolicyCur(GapPolicy::Keep);
  AddParameterCur(TYPE_INTEGER, "Select Octave:", nullptr);
  AddParameterCur(TYPE_INTEGER, "Select Voice :", nullptr);
  // Octave and voice share the range 1 to 30, and the call below gives both the default 1; the
  // closing 2 in each call is the last parameter covered.
  SetRangeCur(1, 1, 30, 0, 2);
  SetDefaultCur(1, "1", 0, 2);
  SetSignalTypIn(CurrentId(), 1, kKindTransforms);

  AddFunctionWithDialog(1, 1, 5016, "WPDExtract", "Extract box from WPD",
                        "Extract specified box of octave from WPD as normal signal",
                        "Extract box from WPD as normal signal", 2);
  SetGapPolicyCur(GapPolicy::Keep);
  // The octave selection comes from WaveletExtract, which must stay registered before this
  // function. Only the box number, parameter 2, gets its range and default here.
  CopyParameterCur(5015, 1);
  AddParameterCur(TYPE_INTEGER, "Select Box :", nullptr);
  SetRangeCur(2, 1, 1080000000, 0);
  SetDefaultCur(2, "1", 0);
  // Boxes exist in a packet decomposition only, so the mask is narrower than the one of
  // WaveletExtract, which also takes the other transforms.
  SetSignalTypIn(CurrentId(), 1, kKindWpd);
}
