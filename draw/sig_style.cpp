/*
 * Builds the pens and brushes of a signal's style from its colour indexes, widths and line types.
 * Pens go through list_pen and brushes through GetBrush, which look them up in the toolkit's
 * shared lists; the returned references belong to those lists, and callers must not change or
 * delete them.
 */
#include "draw/sig_style.h"

#include <wx/gdicmn.h>

#include <algorithm>

#include "draw/draw_prefs.h"
#include "draw/style_names.h"

CTovSigStyle::CTovSigStyle() {
  // The widths and drawChannel flags have no initialisers of their own, unlike the other
  // per-channel arrays, so they are filled here.
  drawWidth.fill(1);
  drawChannel.fill(true);
  titleText.show = true;
}

wxColour CTovSigStyle::GetColour(int32_t index) { return palette_colour(index); }

wxColour CTovSigStyle::GetDrawColour(int32_t index) const {
  // Keeps the default colour visible when the background uses the same entry, 127, by switching to
  // 126.
  return GetColour(index == 127 && bgColour == 127 ? 126 : index);
}

wxPenStyle line_pen_style(int32_t lineType) { return lineType == kLineDash ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID; }

namespace {

const wxPen& list_pen(const wxColour& c, int width, wxPenStyle style) {
  return *wxThePenList->FindOrCreatePen(c, std::max(width, 1), style);
}

// Wraps negative channels too: -1 gives 127 and 130 gives 2.
size_t entry(int channel) { return static_cast<size_t>(((channel % kStyleChannels) + kStyleChannels) % kStyleChannels); }

}  // namespace

const wxPen& CTovSigStyle::GetChannelPen() const { return GetChannelPenAt(colour[0], 0); }

const wxPen& CTovSigStyle::GetChannelPenAt(int32_t index, int channel) const {
  const size_t e = entry(channel);
  return list_pen(GetDrawColour(index), drawWidth[e], line_pen_style(lineType[e]));
}

// Takes the colour entry as it is, without the swap GetDrawColour makes against the background.
const wxPen& CTovSigStyle::GetChannelPenRaw(int32_t index, int channel) const {
  const size_t e = entry(channel);
  return list_pen(GetColour(index), drawWidth[e], line_pen_style(lineType[e]));
}

const wxPen& CTovSigStyle::GetPen(int32_t index, int width) { return list_pen(GetColour(index), width, wxPENSTYLE_SOLID); }

const wxPen& CTovSigStyle::GetAxisPen() const { return list_pen(GetDrawColour(axisColour), axisWidth, wxPENSTYLE_SOLID); }

const wxPen& CTovSigStyle::GetGridPen() const { return list_pen(GetDrawColour(axisColour), 1, wxPENSTYLE_SHORT_DASH); }

const wxBrush& CTovSigStyle::GetAxisBrush() const { return GetBrush(axisColour); }

const wxBrush& CTovSigStyle::GetBrush(int32_t index) {
  return *wxTheBrushList->FindOrCreateBrush(GetColour(index), wxBRUSHSTYLE_SOLID);
}
