// The curve fits of the generic module: 21 models fitted to a signal or an
// x/y plot by the Marquardt-Levenberg routine of the modelling library
// (numlib/models/curve_fit.h), optionally weighted by a second signal that
// holds the standard deviation of every data sample. One engine serves every
// model; the table below says what differs between them.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "modules/generic_fits.h"
#include "modules/generic_module.h"
#include "numlib/models/curve_fit.h"

namespace {

constexpr const char* kNegativeRoot = "Cannot calculate rational power of values < 0!";
constexpr const char* kSizeScaleShift = "Size, scale and shift must be identical!";

// Two attributes agree when they differ by at most a relative 1e-5.
bool Agree(double a, double b) { return RelativeDifference(a, b) <= 1e-5; }

}  // namespace

const CurveFitModel kCurveFits[kCurveFitCount] = {
    {1550, model_gauss, true, 3, "GaussFitting", {}},
    {1552, model_lorentz, true, 3, "LorentzFitting", {}},
    {1553, model_sine, true, 3, "SineFitting", {}},
    {1554, model_dampsine, true, 4, "DampedSineFitting", {}},
    {1555, model_polynom, true, 1, "PolynomFitting", {}},
    {1556, model_polynom_ratio, true, 2, "PolynomRatioFitting", {}},
    {1557, model_logistic, true, 3, "LogistFitting", {}},
    {1558, model_expdecay, false, 5, "ExpDecayFitting", {}},
    {1559, model_log, false, 3, "LogFitting", {}},
    {1560, model_pareto, true, 1, "ParetoFitting", {}},
    {1561, model_boltzmann, true, 4, "BoltzmannFitting", {}},
    {1562, model_weibull, true, 4, "WeibullFitting", {}},
    {1563, model_hyperbola, true, 2, "HyperbolaFitting", {}},
    {1564, model_nelder, true, 4, "NelderFitting", {}},
    {1565, model_richards, true, 4, "RichardsFitting", {}},
    {1566, model_monomol, false, 3, "MonomolFitting", {}},
    {1567, model_bradley, true, 2, "BradleyFitting",
     {CurveFitModel::kShiftPositive, "Bradley fitting: x values must be > 0!"}},
    {1568, model_chapman, true, 3, "ChapmanFitting", {}},
    {1569, model_gunary, true, 3, "GunaryFitting",
     {CurveFitModel::kShiftNotNegative, "Gunary fitting: x values must be positive!"}},
    {1570, model_harris, true, 3, "HarrisFitting", {CurveFitModel::kShiftNotNegative, kNegativeRoot}},
    {1571, model_hill, true, 3, "HillFitting", {CurveFitModel::kShiftNotNegative, kNegativeRoot}},
};

short CTovCModulGeneric::CurveFit(int fit, short order, const wxString* texts) {
  if (fit < 0 || fit >= kCurveFitCount || InputCount < 1) return kRunFailed;
  const CurveFitModel& model = kCurveFits[fit];
  const CTovModInput& data = Inputs[0];
  const double scale = data.Scale, shift = data.Shift;

  if ((model.shiftRule.kind == CurveFitModel::kShiftPositive && !(shift > 0)) ||
      (model.shiftRule.kind == CurveFitModel::kShiftNotNegative && shift < 0)) {
    Error(model.shiftRule.text);
    return kRunFailed;
  }
  if (order < 1 || order > 16) {
    Error("The fitting order must lie between 1 and 16!");
    return kRunFailed;
  }
  const bool plot = data.Type == kSigPlot;
  if (plot && data.Dim != 2) {
    Error("Fitting functions: No appropriate XY input data (wrong dimension)");
    return kRunFailed;
  }
  if (InputCount > 2) {
    Error("Fitting does not take more than 2 signals as input!");
    return kRunFailed;
  }
  // A plot's two channels may differ in length: only whole (x, y) pairs count.
  const long n = plot ? std::min(data.ChannelSize[0], data.ChannelSize[1]) : data.Size;
  const float* weights = nullptr;
  if (InputCount == 2) {
    const CTovModInput& w = Inputs[1];
    if (w.Type != kSigSignal || w.Dim != 1) {
      Error("Weighting signal for fitting must be of standard (single-channel) type!");
      return kRunFailed;
    }
    // A single-channel data signal and its weights lie on one grid; a plot
    // takes the first n weights, so they must exist.
    const bool fits = plot ? w.Size >= n
                           : Agree(static_cast<double>(w.Size), static_cast<double>(n)) && w.Size >= n &&
                                 Agree(w.Scale, scale) && Agree(w.Shift, shift);
    if (!fits) {
      Error(kSizeScaleShift);
      return kRunFailed;
    }
    weights = w.Data;
  }

  float* x = NewBuffer(n);
  float* curve = x ? NewBuffer(n) : nullptr;
  float* ones = curve && !weights ? NewBuffer(n) : nullptr;
  if (!curve || (!weights && !ones)) return kRunFailed;
  const float* y = plot ? data.ChannelData[1] : data.Data;
  for (long i = 0; i < n; ++i) x[i] = plot ? data.ChannelData[0][i] : static_cast<float>(i * scale + shift);
  if (!weights) {
    std::fill(ones, ones + n, 1.0f);
    weights = ones;
  }

  // The fit routine gets texts of its own: the start-value and flag list of
  // every model parameter, in turn.
  std::vector<std::string> starts, flags;
  for (int j = 0; j < model.params; ++j) {
    starts.emplace_back(texts[2 * j].utf8_str().data());
    flags.emplace_back(texts[2 * j + 1].utf8_str().data());
  }
  std::vector<const char*> startLists, flagLists;
  for (int j = 0; j < model.params; ++j) {
    startLists.push_back(starts[static_cast<size_t>(j)].c_str());
    flagLists.push_back(flags[static_cast<size_t>(j)].c_str());
  }
  const std::string title = data.GetTitle().utf8_str().data();
  if (marquardt_fit(y, x, weights, static_cast<int32_t>(n), model.hasOrder ? order : 1, model.params,
                    startLists.data(), flagLists.data(), curve, 0, "", title.c_str(), model.model) != 0)
    return kRunFailed;

  if (plot) {
    float* channels[2] = {x, curve};
    SetDataChannelsEqual(channels, n, 2);
    SetType(kSigPlot);
  } else {
    SetData(curve, n);
  }
  SetTitle(model.title, 2);
  return 1;
}

namespace {

// The dispatch entry of fit row F: the order (parameter 0, absent for the
// fixed models) and then two texts per model parameter.
template <int F>
short RunFit(CTovCModulGeneric& m) {
  const CurveFitModel& model = kCurveFits[F];
  const short first = model.hasOrder ? 1 : 0;
  const short order = model.hasOrder ? m.GetParamShort(0) : 1;
  std::vector<wxString> texts;
  for (short i = 0; i < 2 * model.params; ++i) texts.push_back(m.GetParamText(static_cast<short>(first + i)));
  return m.CurveFit(F, order, texts.data());
}

// One entry per row of kCurveFits.
template <int... F>
std::array<GenericEntry, sizeof...(F)> FitEntries(std::integer_sequence<int, F...>) {
  return {{{kCurveFits[F].id, &RunFit<F>}...}};
}

}  // namespace

GenericTable generic_methods::CurveFits() {
  static const std::array<GenericEntry, kCurveFitCount> kTable =
      FitEntries(std::make_integer_sequence<int, kCurveFitCount>{});
  return kTable;
}
