// CTovSigStyle: the display settings of one signal of a canvas: per-channel
// pens, styles and symbols (128 entries; channel c uses entry c % 128), the
// user's world window, logarithmic axes, flags, colours, number formats, the
// unit and title texts and the 3D view; and the pens and brushes drawn with.
//
// Colours are indexes into the colour map of the drawing preferences
// (draw_prefs.h): 127 the default colour, 126 the default background; an
// index outside 0..127 reads as entry 0.
#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/pen.h>

#include <array>
#include <cstdint>
#include <string>

#include "draw/text_item.h"
#include "draw/view3d.h"
#include "signal/band_table.h"

inline constexpr int kStyleChannels = 128;

class CTovSigStyle {
 public:
  CTovSigStyle();

  int32_t lineTypeCount = 0, pointTypeCount = 0, colourCount = 0, drawWidthCount = 0;
  CTovVector3 from, to;
  std::array<int32_t, kStyleChannels> drawWidth;
  std::array<int32_t, kStyleChannels> lineType{};
  std::array<int32_t, kStyleChannels> colour{};
  std::array<int32_t, kStyleChannels> pointType{};
  std::array<bool, kStyleChannels> drawChannel;
  double logBaseX = 10.0, logBaseY = 10.0, logBaseZ = 10.0;
  bool gridX = false, gridY = false, logY = false, logX = false, centerX = false, frame = false;
  bool capture = true, drawAxes = true, logZ = false, gridBackground = false;
  int32_t axisColour = 127;
  int32_t axisWidth = 1;
  int32_t bgColour = 126;
  int32_t colourMap = 0;
  int32_t bgColourArea = 126;
  int32_t isolines = 10;
  int32_t valueMode = 0;  // 1: no value bars
  std::string formatX = "%6.6g", formatY = "%6.6g";
  CTovTextItem unitText;   // x unit, the byte 0xC8, y unit
  CTovTextItem titleText;  // shown by default
  CTovView3D view3D;

  // The colour map entry of an index.
  static wxColour GetColour(int32_t index);
  // GetColour, except that 127 gives entry 126 when bgColour is 127.
  wxColour GetDrawColour(int32_t index) const;

  // Pens from the toolkit's pen list. A channel's pen has its drawWidth (at
  // least 1) and is short-dashed for "line-dash", else solid.
  const wxPen& GetChannelPen() const;
  const wxPen& GetChannelPenAt(int32_t index, int channel) const;
  const wxPen& GetChannelPenRaw(int32_t index, int channel) const;
  static const wxPen& GetPen(int32_t index, int width);
  const wxPen& GetAxisPen() const;
  const wxPen& GetGridPen() const;
  const wxBrush& GetAxisBrush() const;
  static const wxBrush& GetBrush(int32_t index);

  // Whether a number format is one '%' conversion e, f or g with at most a
  // one-digit width and precision ("%g", "%6g", "%6.g", "%6.6g").
  static bool CheckFormat(const std::string& text);

  // Applies a settings text of comma-separated "keyword = value" items;
  // true when a width or height was accepted (into *width, *height).
  bool ParseSettings(const std::string& text, int32_t* width, int32_t* height);
  // The keyword groups; each returns true when it knows the keyword.
  bool SetRange(const std::string& key, const std::string& value);
  bool SetChannelItem(const std::string& key, const std::string& value);
  bool SetFlag(const std::string& key, const std::string& value);
  bool SetAxisItem(const std::string& key, const std::string& value);
  bool SetLogBase(const std::string& key, const std::string& value);
};

// The toolkit pen style of a drawing style: short dash for "line-dash".
wxPenStyle line_pen_style(int32_t lineType);
