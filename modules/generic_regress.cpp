// Regressions, principal components, the Box-Cox transform, the scaling
// curves of the Hurst analyses and the BDS test in the generic module. The
// numerical work is the modelling library's (numlib/models/); these methods
// turn signals into its arrays and its results into signals, texts and value
// outputs.
#include <cmath>
#include <vector>

#include "modules/generic_module.h"
#include "modules/generic_samples.h"
#include "numlib/models/bds_test.h"
#include "numlib/models/hurst.h"
#include "numlib/models/pca.h"
#include "numlib/models/regress.h"

namespace {

constexpr const char* kScaleNotPositive = "Scale must be greater than zero!";
constexpr const char* kCorrelationText = "correlation coefficient r: %4.4g\nsigma a: %4.4g\nsigma b: %4.4g\n";

// A straight line u = a + b i over the sample index i = 0..n-1 fitted by the
// library, restated over x = origin + step i: slope b / step, intercept at
// x = 0, and the standard errors of those two (the textbook errors of the line
// over x, derived from the index ones without refitting).
struct LineInX {
  double intercept, slope, sigmaIntercept, sigmaSlope;
};

LineInX ToXUnits(double a, double b, double sa, double sb, long n, double origin, double step) {
  const double slope = b / step;
  const double ibar = (static_cast<double>(n) - 1) / 2;
  const double xbar = origin + step * ibar;
  const double sbx = sb / std::fabs(step);
  // s^2 / n = sa^2 - sb^2 ibar^2 is the same for both abscissae.
  const double restVar = sa * sa - sb * sb * ibar * ibar;
  return {a - slope * origin, slope, std::sqrt(std::max(0.0, restVar + sbx * sbx * xbar * xbar)), sbx};
}

// All samples above 0 or all below 0 (a zero has no sign).
bool OneSign(const CTovModInput& in) { return in.MinY > 0 || in.MaxY < 0; }

}  // namespace

short CTovCModulGeneric::LinRegress() {
  const CTovModInput& in = Inputs[0];
  double a = 0, b = 0, r = 0, sa = 0, sb = 0;
  if (linear_regression(in.Data, static_cast<int32_t>(in.Size), &a, &b, &r, &sa, &sb) < 0) return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  for (long i = 0; i < in.Size; ++i) out[i] = static_cast<float>(a + b * static_cast<double>(i));
  const LineInX x = ToXUnits(a, b, sa, sb, in.Size, in.Shift, in.Scale);
  Warning(wxString::Format("Fitting to linear function y= a+bx\na = %4.4g \nb = %4.4g\n", x.intercept, x.slope));
  Warning(wxString::Format(wxString(kCorrelationText) + "\n", r, x.sigmaIntercept, x.sigmaSlope));
  SetData(out, in.Size);
  SetTitle("LinRegress", 2);
  AddReturnDouble(x.intercept);
  AddReturnDouble(x.slope);
  return 1;
}

short CTovCModulGeneric::ExpRegress() {
  const CTovModInput& in = Inputs[0];
  if (!(in.Scale > 0)) {
    Error(kScaleNotPositive);
    return kRunFailed;
  }
  if (!OneSign(in)) {
    Error("Invalid signal for exponential regression.\n");
    return kRunFailed;
  }
  double A = 0, b = 0, r = 0, sa = 0, sb = 0;
  if (exp_regression(in.Data, static_cast<int32_t>(in.Size), &A, &b, &r, &sa, &sb) < 0) return kRunFailed;
  float* out = NewBuffer(in.Size);
  if (!out) return kRunFailed;
  for (long i = 0; i < in.Size; ++i) out[i] = static_cast<float>(A * std::exp(b * static_cast<double>(i)));
  // ln|y| = ln|A| + b i is the fitted line: restate it over x.
  const LineInX x = ToXUnits(std::log(std::fabs(A)), b, sa, sb, in.Size, in.Shift, in.Scale);
  const double Ax = A * std::exp(-x.slope * in.Shift);
  Warning(wxString::Format("Fitting to exponential function A*exp(b*t):\nA = %4.4g\nb = %4.4g\n", Ax, x.slope));
  Warning(wxString::Format(kCorrelationText, r, x.sigmaIntercept, x.sigmaSlope));
  SetData(out, in.Size);
  SetTitle("ExpRegress", 2);
  AddReturnDouble(Ax);
  AddReturnDouble(x.slope);
  return 1;
}

short CTovCModulGeneric::PowRegress() {
  const CTovModInput& in = Inputs[0];
  if (!(in.Scale > 0)) {
    Error(kScaleNotPositive);
    return kRunFailed;
  }
  if (!OneSign(in) || !(in.Shift > 0)) {
    Error("Invalid signal for log-log regression. X and Y values must be > 0.\n");
    return kRunFailed;
  }
  float* x = NewBuffer(in.Size);
  float* out = x ? NewBuffer(in.Size) : nullptr;
  if (!out) return kRunFailed;
  for (long i = 0; i < in.Size; ++i) x[i] = static_cast<float>(static_cast<double>(i) * in.Scale + in.Shift);
  double A = 0, b = 0, r = 0, sa = 0, sb = 0;
  if (power_regression(x, in.Data, static_cast<int32_t>(in.Size), &A, &b, &r, &sa, &sb) < 0) return kRunFailed;
  for (long i = 0; i < in.Size; ++i) out[i] = static_cast<float>(A * std::pow(static_cast<double>(x[i]), b));
  Warning(wxString::Format("Fitting to power function A*t^b :\nA = %4.4g\nb = %4.4g\n", A, b));
  Warning(wxString::Format(kCorrelationText, r, sa, sb));
  SetData(out, in.Size);
  SetTitle("PowerRegress", 2);
  AddReturnDouble(A);
  AddReturnDouble(b);
  return 1;
}

short CTovCModulGeneric::MultiLinRegress() {
  if (InputCount < 2) return kRunFailed;
  const CTovModInput& regressors = Inputs[0];
  const CTovModInput& y = Inputs[1];
  const long n = regressors.Size;
  const short k = regressors.Dim;
  bool fits = y.Size >= n && k >= 1;
  for (short c = 0; fits && c < k; ++c)
    fits = regressors.ChannelData[static_cast<size_t>(c)] && regressors.ChannelSize[static_cast<size_t>(c)] >= n;
  if (!fits) {
    Error("Every channel of the first signal and the second signal must have the same length!");
    return kRunFailed;
  }
  float* residual = NewBuffer(n);
  if (!residual) return kRunFailed;
  if (multlinreg(regressors.ChannelData.data(), k, y.Data, static_cast<int32_t>(n), residual) < 0)
    return kRunFailed;
  SetData(residual, n);
  SetType(kSigSignal);
  SetTitle("MRegResidual", 2);
  return 1;
}

short CTovCModulGeneric::PCA(double maxRelError) {
  const CTovModInput& in = Inputs[0];
  const short d = in.Dim;
  for (short c = 0; c < d; ++c)
    if (!in.ChannelData[static_cast<size_t>(c)] || in.ChannelSize[static_cast<size_t>(c)] < in.Size) {
      Error("All channels must have the same length for the principal component analysis!");
      return kRunFailed;
    }
  float** components = NewBufferArray(in.Size, d);
  if (!components) return kRunFailed;
  int32_t kept = 0;
  if (pca(in.ChannelData.data(), d, static_cast<int32_t>(in.Size), maxRelError, components, &kept) < 0)
    return kRunFailed;
  if (kept == 0) {
    Error("Error by dimension");
    return kRunFailed;
  }
  SetDataChannelsEqual(components, in.Size, static_cast<short>(kept));
  if (kept == 1) SetType(kSigSignal);
  SetTitle("PCA", 2);
  return 1;
}

short CTovCModulGeneric::BoxCoxTrafo(double theta) {
  const CTovModInput& in = Inputs[0];
  float* out = NewBuffer(in.Size);
  if (!out || box_cox(in.Data, static_cast<int32_t>(in.Size), theta, out) < 0) return kRunFailed;
  // The transform is pointwise: a gap stays a gap, not a power of the marker.
  for (long i = 0; i < in.Size; ++i)
    if (!is_defined_sample(in.Data[i])) out[i] = kUndefined;
  SetData(out, in.Size);
  SetTitle("BoxCox", 2);
  return 1;
}

short CTovCModulGeneric::HurstAnalysis(short mode) {
  // Per analysis: the curve length, the library routine, the window size of
  // the first value in samples, the title and whether the curve carries the
  // input's unit Y (R/S is a ratio).
  struct Analysis {
    long percent;  // curve length in per cent of the size; 0: size - 2
    int16_t (*curve)(const float*, int32_t, float*, int32_t, int16_t);
    int firstWindow;
    const char* title;
    bool keepsUnitY;
  };
  static const Analysis kAnalyses[] = {
      {40, rs_statistics, 2, "R/S-Stat", false},
      {10, ltca, 1, "LTCA", true},
      {0, dfa, 2, "DFA", true},
  };
  if (mode < 0 || mode > 2) return kRunFailed;
  const Analysis& a = kAnalyses[mode];
  const CTovModInput& in = Inputs[0];
  const long m = a.percent ? in.Size * a.percent / 100 : in.Size - 2;
  if (m <= 1) {
    Error("Signal size too small");
    return kRunFailed;
  }
  float* out = NewBuffer(m);
  if (!out || a.curve(in.Data, static_cast<int32_t>(in.Size), out, static_cast<int32_t>(m),
                      static_cast<int16_t>(1505 + mode)) < 0)
    return kRunFailed;
  SetData(out, m);
  // The x axis is the window (lag, box) size in the input's x units.
  SetScale(in.Scale);
  SetShift(static_cast<float>(a.firstWindow * static_cast<double>(in.Scale)));
  if (!a.keepsUnitY) SetUnitY("");
  SetTitle(a.title, 2);
  return 1;
}

short CTovCModulGeneric::BDSTest(long maxDim, double radius) {
  const CTovModInput& in = Inputs[0];
  if (maxDim < 1) {
    Error("Invalid embedding dimension for the BDS test!");
    return kRunFailed;
  }
  // A test like the others: over the defined samples, gaps left out.
  const DefinedSamples x(in.Data, in.Size);
  float* out = NewBuffer(maxDim);
  if (!out || bds(x.values.data(), static_cast<int32_t>(x.values.size()), static_cast<int32_t>(maxDim), radius, out) < 0)
    return kRunFailed;
  SetData(out, maxDim);
  // Value k belongs to the embedding dimension k + 2.
  SetShift(2.0f);
  SetScale(1.0f);
  SetUnitX("");
  SetUnitY("");
  SetTitle("BDS", 2);
  return 1;
}

HALVARIND_GENERIC_METHODS(
    Regressions,
    {1500, [](CTovCModulGeneric& m) { return m.LinRegress(); }},
    {1501, [](CTovCModulGeneric& m) { return m.ExpRegress(); }},
    {1502, [](CTovCModulGeneric& m) { return m.PowRegress(); }},
    {1503, [](CTovCModulGeneric& m) { return m.MultiLinRegress(); }},
    {1504, [](CTovCModulGeneric& m) { return m.BoxCoxTrafo(m.GetParamDouble(0)); }},
    {1505, [](CTovCModulGeneric& m) { return m.HurstAnalysis(0); }},
    {1506, [](CTovCModulGeneric& m) { return m.HurstAnalysis(1); }},
    {1507, [](CTovCModulGeneric& m) { return m.HurstAnalysis(2); }},
    {1508, [](CTovCModulGeneric& m) { return m.PCA(m.GetParamDouble(0)); }},
    {1609, [](CTovCModulGeneric& m) { return m.BDSTest(m.GetParamLong(0), m.GetParamDouble(1)); }})
