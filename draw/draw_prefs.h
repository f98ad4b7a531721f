// The drawing preferences: what the display model reads of the user's
// preferences (the colour map, the default channel and XY-plot styles, the
// fonts and the axis settings). The application fills the record from its
// settings with set_draw_prefs whenever they change; until then a stand-in
// palette serves (entry 126 white, 127 black), so drawing works in tests and
// without a display. Read and written on the GUI thread only.
//
// Fonts are made from explicit font descriptions: the toolkit's stock fonts
// ask the desktop for the system font and need a display.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>

#include <array>
#include <cstdint>

// A font that needs no display: family default, 10 points, normal.
wxFont default_draw_font();

struct CTovDrawPrefs {
  static constexpr int kColours = 129;

  CTovDrawPrefs();

  // Red, green and blue of the colour map entries 0..128.
  std::array<std::array<uint8_t, 3>, kColours> palette{};
  // "Default values for channel".
  int32_t channelStyle = 0, channelWidth = 1, channelColour = 0, channelPoint = 0;
  // "Default values for XY-plot".
  int32_t plotStyle = 2, plotWidth = 2, plotColour = 0, plotPoint = 0;
  bool captureMinMax = true;
  wxFont channelFont;
  wxColour channelFontColour{255, 0, 0};
  int32_t axisColour = 127;
  int32_t axisWidth = 1;
  wxFont axisFont;
  wxColour axisFontColour{0, 0, 0};
};

const CTovDrawPrefs& draw_prefs();
void set_draw_prefs(const CTovDrawPrefs& prefs);

// Entry index of the colour map: indexes outside 0..127 read as entry 0.
wxColour palette_colour(int32_t index);
