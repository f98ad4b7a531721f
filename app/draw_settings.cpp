/*
 * Converts stored settings into the values the drawing code uses. draw_prefs_of copies styles,
 * widths and colour indices unchanged, but passes fonts through font_of and font colours through
 * colour_of, which replace or clamp numbers outside their range.
 */
#include "app/draw_settings.h"

namespace {

// Clamps before narrowing, because a plain cast would wrap: 300 would become 44 instead of 255.
wxColour colour_of(const CTovRgb& c) {
  auto byte = [](int32_t v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return wxColour(byte(c.r), byte(c.g), byte(c.b));
}

}  // namespace

wxFont font_of(const CTovFontSpec& spec) {
  const int size = spec.size >= 4 && spec.size <= 96 ? spec.size : 10;
  wxFontInfo info(size);
  info.Family(spec.family >= wxFONTFAMILY_DEFAULT && spec.family <= wxFONTFAMILY_TELETYPE
                  ? static_cast<wxFontFamily>(spec.family)
                  : wxFONTFAMILY_DEFAULT);
  info.Style(spec.style == wxFONTSTYLE_ITALIC ? wxFONTSTYLE_ITALIC
             : spec.style == wxFONTSTYLE_SLANT ? wxFONTSTYLE_SLANT
                                               : wxFONTSTYLE_NORMAL);
  info.Weight(spec.weight >= 100 && spec.weight <= 1000 ? spec.weight : wxFONTWEIGHT_NORMAL);
  info.Underlined(spec.underlined != 0);
  return wxFont(info);
}

CTovDrawPrefs draw_prefs_of(const CTovSettings& s) {
  CTovDrawPrefs p;
  // The settings index the map by component first, the palette by entry first, so the indices
  // swap: ColourMap[2][5] goes to palette[5][2].
  for (size_t i = 0; i < p.palette.size(); ++i)
    for (size_t k = 0; k < 3; ++k) p.palette[i][k] = s.ColourMap[k][i];
  p.channelStyle = s.ChannelStyle;
  p.channelWidth = s.ChannelWidth;
  p.channelColour = s.ChannelColour;
  p.channelPoint = s.ChannelPoint;
  p.plotStyle = s.PlotStyle;
  p.plotWidth = s.PlotWidth;
  p.plotColour = s.PlotColour;
  p.plotPoint = s.PlotPoint;
  p.captureMinMax = s.CaptureMinMax;
  p.channelFont = font_of(s.ChannelFont);
  p.channelFontColour = colour_of(s.ChannelFontColour);
  p.axisColour = s.AxisColour;
  p.axisWidth = s.AxisWidth;
  p.axisFont = font_of(s.AxisFont);
  p.axisFontColour = colour_of(s.AxisFontColour);
  return p;
}
