// CTovAxisDraw: the base of the axis drawers. An axis drawer receives a
// rectangle in pixels (SetAxisRect), reserves room in it for numbers and unit
// texts, places the style's plot rectangle inside it (CalcLayout) and draws
// what surrounds the curves: background, axis lines, ticks, numbers, unit
// texts and grid lines (Draw, DrawGrid). It reads the current block of the
// canvas style and draws on any wxDC.
#pragma once

#include <cstdint>
#include <string>

#include "draw/draw_rect.h"

class wxDC;
class CTovCanvStyle;

inline constexpr int32_t kZeroAxisAtBottom = 1000000;

class CTovAxisDraw {
 public:
  CTovAxisDraw() = default;
  virtual ~CTovAxisDraw() = default;
  CTovAxisDraw(const CTovAxisDraw&) = delete;
  CTovAxisDraw& operator=(const CTovAxisDraw&) = delete;

  // Font, text colours, pen and brush of the current block's axes.
  virtual void SetupDC(wxDC& dc, CTovCanvStyle& style);
  virtual void Draw(wxDC& dc, CTovCanvStyle& style) = 0;
  virtual void DrawGrid(wxDC& dc, CTovCanvStyle& style) = 0;
  virtual void CalcLayout(wxDC& dc, CTovCanvStyle& style) = 0;
  // The value strip of the tag canvas; nothing here.
  virtual void DrawValue(wxDC& dc, CTovCanvStyle& style, double value);

  void SetAxisRect(const CTovRect& r) { axisRect = r; }

  int32_t axisY = 0;         // row of the x axis line
  int32_t axisX = 0;         // column of the y axis line
  int32_t bottomMargin = 0;
  int32_t leftMargin = 0;
  int32_t zeroY = -1;        // row of an x axis at y = 0; kZeroAxisAtBottom: at the bottom
  int32_t charWidth = 8, charHeight = 8;
  int16_t labelChars = 0;
  double xFirst = 0, xLast = 0, xStep = 0;
  double yFirst = 0, yLast = 0, yStep = 0;
  int32_t yUnitHeight = 0;
  int32_t xUnitWidth = 0;
  std::string xUnit, yUnit;
  CTovRect axisRect;
};
