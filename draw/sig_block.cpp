/*
 * Assigns one signal block to another, turns world coordinates into data values and fills a
 * block's style from the drawing preferences. Both assignment operators go through CopyFields,
 * which lists the fields by hand, so a new field is lost on assignment until it is added there.
 * SetDefaults and SetDefaultsAlt pick different preference values and share ApplyDefaults for the
 * rest.
 */
#include "draw/sig_block.h"

#include <algorithm>
#include <cmath>

#include "draw/axis_draw.h"
#include "draw/draw_prefs.h"
#include "draw/signal_draw.h"

CTovSigBlock::CTovSigBlock() = default;
CTovSigBlock::~CTovSigBlock() = default;

void CTovSigBlock::CopyFields(const CTovSigBlock& o) {
  signal = o.signal;
  listed = o.listed;
  style = o.style;
  worldMin = o.worldMin;
  worldMax = o.worldMax;
  selMin = o.selMin;
  selMax = o.selMax;
  stepY = o.stepY;
  stepX = o.stepX;
  stepZ = o.stepZ;
  originX = o.originX;
  sampleStep = o.sampleStep;
  scaleX = o.scaleX;
  scaleY = o.scaleY;
  originY = o.originY;
  scaleZ = o.scaleZ;
  fullMinY = o.fullMinY;
  fullMaxY = o.fullMaxY;
  fullMinX = o.fullMinX;
  fullMaxX = o.fullMaxX;
  fullMinZ = o.fullMinZ;
  fullMaxZ = o.fullMaxZ;
  lowestPositiveY = o.lowestPositiveY;
  sampleCount = o.sampleCount;
  titleY = o.titleY;
  zoomed = o.zoomed;
  // The clamped counts bound the two copies below, so they have to be set first: a count of 60
  // becomes 50 and a negative one 0. Markers past the count keep the target's old contents.
  zoomCount = std::clamp<int16_t>(o.zoomCount, 0, kZoomMarkers);
  posCount = std::clamp<int16_t>(o.posCount, 0, kPosMarkers);
  std::copy_n(o.zoomMarkers.begin(), zoomCount, zoomMarkers.begin());
  std::copy_n(o.posMarkers.begin(), posCount, posMarkers.begin());
}

CTovSigBlock& CTovSigBlock::operator=(const CTovSigBlock& other) {
  if (this != &other) CopyFields(other);
  return *this;
}

CTovSigBlock& CTovSigBlock::operator=(CTovSigBlock&& other) noexcept {
  if (this != &other) {
    // The plain fields are copied, so the source keeps its signal and style pointers and values;
    // its two drawers become null.
    CopyFields(other);
    axisDraw = std::move(other.axisDraw);
    signalDraw = std::move(other.signalDraw);
  }
  return *this;
}

// World coordinates on a logarithmic axis are exponents: with base 10, x = 3 gives 1000.
double CTovSigBlock::ToValueX(double x) const { return style.logX ? std::pow(style.logBaseX, x) : x; }
double CTovSigBlock::ToValueY(double y) const { return style.logY ? std::pow(style.logBaseY, y) : y; }
double CTovSigBlock::ToValueZ(double z) const { return style.logZ ? std::pow(style.logBaseZ, z) : z; }

void CTovSigBlock::ApplyDefaults(int16_t colourStart, bool setTypes, int32_t type, int32_t width, int32_t colour,
                                 int32_t point) {
  const CTovDrawPrefs& p = draw_prefs();
  for (int c = 0; c < kStyleChannels; ++c) {
    if (setTypes) {
      style.lineType[c] = type;
      style.pointType[c] = point;
    }
    // The second modulo brings a negative sum back into 0..125: -1 gives 125, and 127 gives 1.
    // Indexes 126 and 127, the default background and default colour, are therefore not handed out
    // here.
    style.colour[c] = ((colourStart + c + colour) % 126 + 126) % 126;
    style.drawWidth[c] = width;
  }
  style.capture = p.captureMinMax;
  style.titleText.font = p.channelFont;
  // Reads colour[0], so it has to follow the loop that sets it.
  style.titleText.textColour = CTovSigStyle::GetColour(style.colour[0]);
  style.axisColour = p.axisColour;
  style.axisWidth = p.axisWidth;
  style.unitText.font = p.axisFont;
  style.unitText.textColour = p.axisFontColour;
}

void CTovSigBlock::SetDefaults(int16_t colourStart, bool setTypes) {
  const CTovDrawPrefs& p = draw_prefs();
  ApplyDefaults(colourStart, setTypes, p.channelStyle, p.channelWidth, p.channelColour, p.channelPoint);
}

void CTovSigBlock::SetDefaultsAlt(int16_t colourStart, bool setTypes) {
  const CTovDrawPrefs& p = draw_prefs();
  ApplyDefaults(colourStart, setTypes, p.plotStyle, p.plotWidth, p.plotColour, p.plotPoint);
}
