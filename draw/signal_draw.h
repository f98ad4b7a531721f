// CTovSignalDraw: the base of every signal drawer. A drawer paints the data
// of one block of a canvas style into the plot rectangle, the block's title
// and channel legend, and the value bars of the tag window. It owns no data:
// every call receives the device context, the style and the block index.
//
// Shared here: the selected contour colour map, the symbols of the point
// styles and markers, segment clipping against the plot rectangle, the
// skipping of undefined samples and a pixel circle. Drawing needs no display:
// any wxDC will do, including one over an image (image_dc.h).
#pragma once

#include <wx/gdicmn.h>

#include <array>
#include <cstdint>

#include "draw/draw_rect.h"

class wxDC;
class CTovCanvStyle;

class CTovSignalDraw {
 public:
  CTovSignalDraw();
  virtual ~CTovSignalDraw();
  CTovSignalDraw(const CTovSignalDraw&) = delete;
  CTovSignalDraw& operator=(const CTovSignalDraw&) = delete;

  // Pen and brush of channel 0 of block i.
  virtual void SetupDC(wxDC& dc, CTovCanvStyle& style, int i);
  // With draw off: places the title box and shrinks the plot rectangle;
  // with draw on: draws the title.
  virtual void DrawTitle(wxDC& dc, CTovCanvStyle& style, int i, bool draw);
  // The channel legend right of the title: one row per channel of a
  // multi-channel or complex signal, each with its sample and its channel
  // number, one text line apart (one unnamed row for other kinds).
  virtual void DrawLegend(wxDC& dc, CTovCanvStyle& style, int i);
  virtual void DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) = 0;
  // Every block, each made current in turn, clipped to the plot + 6 pixels.
  virtual void DrawAll(wxDC& dc, CTovCanvStyle& style);
  virtual void DrawAreas(wxDC& dc, CTovCanvStyle& style, bool draw);
  // Block i alone (the caller has made it current), clipped like DrawAll.
  virtual void DrawClipped(wxDC& dc, CTovCanvStyle& style, int i);
  virtual void DrawArea(wxDC& dc, CTovCanvStyle& style, int i, bool draw);
  // The 3D box of a grid's surface; nothing here.
  virtual void DrawBox3D(wxDC& dc, CTovCanvStyle& style, const double ticks[9]);
  // Takes over the 3D view settings; nothing here.
  virtual void SetView3D(CTovCanvStyle& style);
  // One bar per visible channel of every block for the values at world x.
  virtual void DrawValuesAt(wxDC& dc, CTovCanvStyle& style, double x);

  // The legend's rows and the rectangle they take (in the title's font).
  static int LegendRows(const CTovCanvStyle& style, int i);
  static CTovRect LegendRect(wxDC& dc, const CTovCanvStyle& style, int i);

  // Selects built-in contour colour map n (any n outside 1..19: map 0).
  void SetStyle(int n);
  int16_t GetStyle() const { return colourMap; }
  const uint8_t* GetRed() const { return red; }
  const uint8_t* GetGreen() const { return green; }
  const uint8_t* GetBlue() const { return blue; }

  // Selects the null pen, brush and font.
  static void ResetDC(wxDC& dc);
  // One point symbol (pointType kind) centred at (x, y) with half size s.
  static void DrawSymbol(wxDC& dc, int32_t x, int32_t y, int32_t s, int32_t kind);
  static void DrawSmallSymbol(wxDC& dc, int32_t x, int32_t y, int32_t kind) { DrawSymbol(dc, x, y, 2, kind); }
  // The outline of a circle, point by point (midpoint algorithm).
  static void DrawCircle(wxDC& dc, int32_t x, int32_t y, int32_t r);
  // Clips a segment to the plot rectangle (outcodes against the rectangle
  // widened by 4 on the top and left, 8 on the bottom and right); false when
  // nothing is to be drawn.
  static bool ClipLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, const CTovCanvStyle& style);
  // Moves j over undefined samples while j < end (data[end] may be read).
  static void SkipUndefined(const float* data, int32_t& j, int32_t end);

 protected:
  // Clips to the plot rectangle enlarged by 6 pixels on every side.
  static void ClipToPlot(wxDC& dc, const CTovCanvStyle& style);
  // Pen and brush of a channel of block i (entry channel % 128).
  static void SelectChannel(wxDC& dc, const CTovCanvStyle& style, int i, int channel);

  std::array<wxPoint, 4> points{};
  int16_t channel = 0;
  int16_t colourMap = 0;
  const uint8_t* red = nullptr;
  const uint8_t* green = nullptr;
  const uint8_t* blue = nullptr;
};
