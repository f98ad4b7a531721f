// The Fourier functions of the catalogue: records, parameters, copies and the
// options that SpectralOptions holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/func_catalog.h"
#include "fake_shell.h"
#include "recording_bridge.h"
#include "param_expectation.h"

namespace {

// Every test builds the whole catalogue: no registration may be refused.
class FourierCatalogue : public ::testing::Test {
 protected:
  // The check runs after the test body, so a report made while the catalogue was built and one
  // made by the body both fail the test.
  void TearDown() override { EXPECT_EQ(bridge_.errors(), ""); }
  // Members are built in the order they are declared. The bridge has to exist before the
  // catalogue's constructor runs, or reports from the registrations would not be recorded, and the
  // shell comes before the catalogue that takes its address. Destruction runs the other way round,
  // so the catalogue goes while both are still there.
  RecordingBridge bridge_;
  FakeShell shell_;
  const CTovFuncCatalog catalog_{&shell_};
};

// Each row is one expected record. The loop looks it up by its ID and compares the fields one by
// one, so a wrong field is reported with its function and the other rows are still checked.
TEST_F(FourierCatalogue, RecordsOfTheFunctions) {
  const struct {
    int32_t id;
    const char* name;
    const char* label;
    const char* description;
    int16_t in, out;
    // One mask stands for all inputs of a function, so a function whose inputs differ in kind
    // would need another column. The output mask is compared with the first output only.
    uint32_t inKind, outKind;
    const char* dialog;
    int32_t params;
  } rows[] = {
      {4000, "AmplSpect", "&Amplitude spectrum", " ", 1, 1, 0x1, 0x1, "Amplitude spectrum", 2},
      {4001, "PowerSpect", "&Power spectrum", " ", 1, 1, 0x1, 0x1, "Amplitude spectrum", 2},
      {4002, "PhaseSpect", "Phase &spectrum", " ", 1, 1, 0x1, 0x1, "", 0},
      {4305, "FFT", "&Fourier transform", "Complex Fast Fourier Transformation", 1, 1, 0x101, 0x100, "", 0},
      {4306, "InvFFT", "I&nverse Fourier transform", "Inverse Complex Fast Fourier Transformation", 1, 1, 0x101,
       0x100, "", 0},
      {4303, "RealCepstrum", "Rea&l cepstrum", " ", 1, 1, 0x1, 0x1, "", 0},
      {4304, "ComplexCepstrum", "C&omplex cepstrum", " ", 1, 1, 0x1, 0x1, "", 0},
      {4302, "ChirpZTrafo", "&ChirpZ transform", "Chirp Z Transform", 1, 1, 0x1, 0x1, "Chirp Z Transform", 5},
      {4308, "Deconvol", "&Deconvolution", "Deconvolution", 2, 1, 0x1, 0x1, "", 0},
      {4100, "BandPass", "&Band pass filter", "Rect. band pass filter ", 1, 1, 0x4000081, 0x4000081,
       "Rectangular Band Pass", 2},
      {4101, "LowPass", "&Low pass filter", "Rect. low pass filter", 1, 1, 0x4000081, 0x4000081,
       "Rectangular Low Pass", 1},
      {4102, "HighPass", "H&igh pass filter", "Rect. high pass filter", 1, 1, 0x4000081, 0x4000081,
       "Rectangular High Pass", 1},
      {4104, "GaussFilt", "&Gauss filter", " ", 1, 1, 0x4000081, 0x4000081, "Gauss Filter", 2},
      {4105, "NotchFilt", "&Notch filter", " ", 1, 1, 0x4000081, 0x4000081, "Notch Filter", 2},
      {4500, "FIRLowPass", "&Low pass FIR filter", " ", 1, 1, 0x1, 0x1, "FIR Low Pass Filter", 5},
      {4501, "FIRHighPass", "&High pass FIR filter", " ", 1, 1, 0x1, 0x1, "FIR High Pass Filter", 5},
      {4502, "FIRBandPass", "&Band pass FIR filter", " ", 1, 1, 0x1, 0x1, "FIR Band Pass Filter", 6},
      {4503, "FIRBandReject", "Band re&ject FIR filter", " ", 1, 1, 0x1, 0x1, "FIR Band Reject Filter", 6},
      {4504, "IIRLowPass", "&Low pass IIR filter", " ", 1, 1, 0x1, 0x1, "IIR Low Pass Filter", 5},
      {4505, "IIRHighPass", "&High pass IIR filter", " ", 1, 1, 0x1, 0x1, "IIR High Pass Filter", 5},
      {4506, "IIRBandPass", "&Band pass IIR filter", " ", 1, 1, 0x1, 0x1, "IIR Band Pass Filter", 6},
      {4507, "IIRBandReject", "Band re&ject IIR filter", " ", 1, 1, 0x1, 0x1, "IIR Band Reject Filter", 6},
      {4300, "MultiScaleTFD", "Multis&cale TFD", " Wavelet based TFD", 1, 1, 0x1, 0x400,
       "Multiscale Time-Frequency Distribution", 7},
      {4301, "STFT", "&STFT", "Short Time Fourier Transform", 1, 1, 0x1, 0x400, "Short Time Fourier Transform", 7},
      {4200, "SpectralOptions", "Spectral &Options", " General options for Fourier commands", 0, 0, 0x1, 0x1,
       "General Fourier Options", 2},
  };
  const CTovFuncCatalog& catalog = catalog_;
  for (const auto& row : rows) {
    const CTovFuncRecord* r = catalog.Find(row.id);
    // A missing record has to end the test here, because the lines below read through the pointer.
    ASSERT_NE(r, nullptr) << row.id;
    EXPECT_EQ(r->Name, row.name);
    EXPECT_EQ(r->MenuLabel, wxString::FromUTF8(row.label)) << row.name;
    EXPECT_EQ(r->Description, row.description) << row.name;
    EXPECT_EQ(r->InCount, row.in) << row.name;
    EXPECT_EQ(r->OutCount, row.out) << row.name;
    // Deconvol has two inputs, so both are compared with 0x1. SpectralOptions has none, so the
    // loop does not run and its inKind is not compared.
    for (int k = 0; k < row.in; ++k) EXPECT_EQ(r->InKind[static_cast<size_t>(k)], row.inKind) << row.name;
    EXPECT_EQ(r->OutKind[0], row.outKind) << row.name;
    // Only MultiScaleTFD and STFT have the output kind 0x400, and they must give three dimensions.
    // The comparison is with the whole mask: a filter's 0x4000081 is a different value and expects
    // 1.
    EXPECT_EQ(r->OutDim[0], row.outKind == 0x400 ? 3 : 1) << row.name;
    EXPECT_EQ(r->DialogTitle, row.dialog) << row.name;
    EXPECT_EQ(r->ParamCount, row.params) << row.name;
    // Walks the parameters really stored, whatever ParamCount says, to find one that was never
    // given a type.
    for (const CTovParamRecord& p : r->Params) EXPECT_NE(p.ParamType, TYPE_UNSET) << row.name;
  }
}

// Samples single parameters instead of listing them all: the rows cover start values, limits,
// rules and defaults, and the checks after the loop cover option texts and the options handed to a
// run.
TEST_F(FourierCatalogue, ParametersCopiesAndRules) {
  const CTovFuncCatalog& catalog = catalog_;
  // The ID must be registered, since the result of Find is used at once. A wrong index makes at()
  // throw, which fails the test instead of reading past the end.
  auto param = [&](int32_t id, size_t i) -> const CTovParamRecord& { return catalog.Find(id)->Params.at(i); };
  struct Row {
    int32_t id;
    size_t index;
    int32_t type;
    const char* label;
    const char* value;  // nullptr: none
    double min, max;
    int32_t rangeRule;
    const char* def;
    // It is -1 in the rows that have no default text.
    int32_t defaultRule;
  };
  // The rows come in two forms. A parameter has either a start value with an empty default and
  // default rule -1, such as "256" for the window size of 4000, or no start value but a default
  // text with a rule of 0 or more, such as "1000" with rule 105 for the upper frequency of 4100.
  // Option rows have range rule -1 and both limits 0.
  const Row rows[] = {
      {4000, 0, TYPE_INTEGER, "Window size (No. of samples)", "256", 2, 32768, 111, "", -1},
      {4001, 1, TYPE_INTEGER, "Overlap (No. of samples)", "0", 0, 16384, 104, "", -1},
      {4302, 0, TYPE_INTEGER, "No. of points in z-plane", nullptr, 2, 30000, 104, "100.0", 0},
      {4302, 4, TYPE_REAL, "Phase increment", "0.0314159", -6.283185307179586, 6.283185307179586, 0, "", -1},
      {4100, 1, TYPE_REAL, "Upper frequency", nullptr, 0, 30000, 106, "1000", 105},
      {4102, 0, TYPE_REAL, "Limit frequency", nullptr, 0, 30000, 106, "0.5", 106},
      {4104, 1, TYPE_REAL, "Window width (sigma)", nullptr, 1e-08, 30000, 108, "5.0", 107},
      {4105, 0, TYPE_REAL, "Notch frequency", nullptr, 0, 30000, 107, "0.5", 106},
      {4500, 0, TYPE_OPTION, "Filter type", "1.0", 0, 0, -1, "", -1},
      {4500, 1, TYPE_OPTION, "Filter type", "0.0", 0, 0, -1, "", -1},
      {4501, 4, TYPE_REAL, "Limit frequency", nullptr, 0, 30000, 106, "0.0", 106},
      {4502, 3, TYPE_REAL, "Rel. transition width", "0.02", 0.0099999, 1, 0, "", -1},
      {4503, 4, TYPE_REAL, "Lower frequency", nullptr, 0, 30000, 106, "0.0", 0},
      {4503, 5, TYPE_REAL, "Upper frequency", nullptr, 0, 30000, 106, "0.5", 105},
      {4505, 1, TYPE_INTEGER, "Filter order", "6", 1, 10, 0, "", -1},
      {4506, 4, TYPE_REAL, "Pass band edge", nullptr, 0, 30000, 106, "0.0", 0},
      {4507, 5, TYPE_REAL, "2nd pass band edge", nullptr, 0, 30000, 106, "0.5", 105},
      {4300, 0, TYPE_REAL, "Lower frequency", nullptr, 0, 30000, 106, "0.0", 0},
      {4300, 1, TYPE_REAL, "Upper frequency", nullptr, 0, 30000, 106, "1000", 105},
      {4300, 4, TYPE_INTEGER, "Window size (No. of periods)", "7", 3, 100, 0, "", -1},
      {4301, 3, TYPE_INTEGER, "Time resolution", "50", 5, 200, 0, "", -1},
      {4301, 4, TYPE_INTEGER, "Window size (No. of samples)", "100", 10, 2000, 0, "", -1},
      {4200, 0, TYPE_OPTION, "Type of Fast Fourier Transform", "0", 0, 0, -1, "", -1},
      {4200, 1, TYPE_OPTION, "Windowing type", "8", 0, 0, -1, "", -1},
  };
  for (const Row& row : rows) {
    const CTovParamRecord& p = param(row.id, row.index);
    // Names the row in a failure, for example "4302 #4" for the phase increment.
    const std::string what = std::to_string(row.id) + " #" + std::to_string(row.index);
    // The range rule goes before the limits here, although the row lists it after them.
    ExpectParameter(p, what, row.type, row.label, row.value, row.rangeRule, row.min, row.max, row.def, row.defaultRule);
  }
  // The whole list is compared, so the order of the texts counts as well as their wording.
  EXPECT_EQ(param(4500, 0).Options, (std::vector<wxString>{"Parks-McClellan", "Kaiser", "Potter"}));
  EXPECT_EQ(param(4507, 0).Options, (std::vector<wxString>{"Butterworth", "Chebyshev", "Elliptic"}));
  EXPECT_EQ(param(4301, 6).Options,
            (std::vector<wxString>{"Absolute Power/Amplitude", "Spectral Density", "Maximum Norm"}));
  // Nine texts have the indices 0 to 8, so the start value "8" in the table above selects the last
  // one.
  EXPECT_EQ(param(4200, 1).OptionCount, 9);
  EXPECT_EQ(param(4200, 1).Options[8], "Welch");

  // The options every run starts with: mixed radix and the Welch window.
  CTovFuncOptions options{};
  // Both fields start with values other than the expected 0 and 8, so the checks below would fail
  // if GetOptions left either of them untouched.
  options.FftType = 2;
  options.WindowType = 0;
  catalog.GetOptions(&options);
  // Both results agree with the start values "0" and "8" of the two SpectralOptions parameters in
  // the table.
  EXPECT_EQ(options.FftType, 0);
  EXPECT_EQ(options.WindowType, 8);
}

}  // namespace
