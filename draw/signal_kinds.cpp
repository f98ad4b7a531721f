/*
 * Maps a signal's type code to a constant row holding its drawers, permitted line types, default
 * style and capability flags. Callers look up the row by type, then derive the form from it; only
 * plots need the channel count for that second step. The tables are compile-time constants, so the
 * references and the span handed out stay valid for the whole run and no set-up call is needed.
 */
#include "draw/signal_kinds.h"

#include <array>

#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

using Style = CTovKindStyle;
using Base = CTovStyleBase;
using Table = CTovTableUse;

constexpr CTovLineStyles kSeriesStyles =
    line_styles({kLine, kLinePoint, kPoint, kLineDash, kPulse, kBar, kSteps, kStem, kBoxes, kBoxBar});
// Builds on the series set, so a line type added there becomes available to the wavelet kinds too.
constexpr CTovLineStyles kWaveletStyles = kSeriesStyles | line_styles({kDensity});
constexpr CTovLineStyles kGridStyles = line_styles({kContour, kGrid3D, kSurfaceX, kSurfaceY, kSurfaceZ, kSmoothZ});

// Plots are drawn by their channel count: x/y with two, x/y/z with three,
// not at all otherwise.
constexpr std::array<CTovKindForm, kKindFormDims> kPlotForms{{
    {},
    {},
    {make_xy_drawers, line_styles({kLine, kLinePoint, kPoint, kLineDash, kDensity})},
    {make_xyz_drawers, line_styles({kLine, kLinePoint, kPoint, kLineDash})},
}};

constexpr Style kWaveletStyle{.lineType = kDensity, .colourMap = 5, .firstColour = true, .titleAbove = true};

// clang-format off
constexpr std::array<CTovSignalKind, 12> kKinds{{
    {kSigSignal, "single-channel signal", {make_series_drawers, kSeriesStyles}, nullptr, {},
     true, true, true, Table::kXColumn},
    {kSigCwt, "continuous wavelet transform", {make_wavelet_drawers, kWaveletStyles}, nullptr, kWaveletStyle,
     false, false, false, Table::kNone},
    {kSigWpd, "wavelet packet decomposition", {make_wavelet_drawers, kWaveletStyles}, nullptr, kWaveletStyle,
     false, false, false, Table::kNone},
    {kSigDwt, "discrete wavelet transform", {make_wavelet_drawers, kWaveletStyles}, nullptr, kWaveletStyle,
     false, true, false, Table::kNone},
    {kSigEmap, "energy map", {make_series_drawers, kSeriesStyles}, nullptr, {},
     false, false, false, Table::kNone},
    {kSigContour, "contour lines", {make_contour_drawers, line_styles({kContour})}, nullptr,
     Style{.base = Base::kNone, .lineType = kContour, .fixedLineType = true},
     true, false, false, Table::kNone},
    {kSigPlot, "x/y or x/y/z plot", {}, kPlotForms.data(), Style{.base = Base::kPlot},
     false, true, false, Table::kNoXColumn},
    {kSigChannel, "multi-channel signal", {make_series_drawers, kSeriesStyles}, nullptr, {},
     true, true, true, Table::kXColumn},
    {kSigComplex, "complex signal", {make_series_drawers, kSeriesStyles}, nullptr, {},
     true, true, true, Table::kXColumn},
    {kSigIbi, "inter-beat-interval series", {make_ibi_drawers, kSeriesStyles}, nullptr, Style{.drawWidth = 3},
     false, false, false, Table::kNoXColumn},
    {kSigGrid, "grid", {make_grid_drawers, kGridStyles}, nullptr,
     Style{.base = Base::kNone, .lineType = kContour, .colour = 127},
     true, false, false, Table::kNoXColumn},
    // Values outside the table: drawn as a sampled series, mixed with
    // nothing, not shown in the table.
    {0, "other", {make_series_drawers, kSeriesStyles}, nullptr, {},
     true, true, false, Table::kNone},
}};
// clang-format on

constexpr CTovKindForm kNotDrawn{};

}  // namespace

// Bit c of the mask stands for line type c, so codes come out in ascending order whatever order
// the set was listed in: bits 0 and 3 give {0, 3}. An empty mask gives an empty vector.
std::vector<int> line_style_codes(CTovLineStyles mask) {
  std::vector<int> codes;
  for (int c = 0; c < kLineTypeCount; ++c)
    if (mask & (CTovLineStyles{1} << c)) codes.push_back(c);
  return codes;
}

std::span<const CTovSignalKind> signal_kinds() { return kKinds; }

// The fallback is taken by position, so the row for other values must stay last in the table.
const CTovSignalKind& signal_kind(int32_t type) {
  for (const CTovSignalKind& k : kKinds)
    if (k.type == type) return k;
  return kKinds.back();
}

// A plot with two channels gets the x/y form; a negative or too large count gets the empty form
// instead of reading past the array.
const CTovKindForm& kind_form(const CTovSignalKind& kind, int dim) {
  if (!kind.byDim) return kind.form;
  return dim >= 0 && dim < kKindFormDims ? kind.byDim[dim] : kNotDrawn;
}

// A null signal gets the series form of type 0, not the empty one.
const CTovKindForm& signal_form(const CTovSignal* s) {
  return s ? kind_form(signal_kind(s->Type), s->Dim) : signal_kind(0).form;
}

// Types are combined as bits, so each needs a bit of its own. The last row has type 0 and adds
// nothing, even when its flag matches.
int32_t kinds_with(bool CTovSignalKind::*flag, bool value) {
  int32_t mask = 0;
  for (const CTovSignalKind& k : kKinds)
    if (k.*flag == value) mask |= k.type;
  return mask;
}
