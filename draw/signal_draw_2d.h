// CTovSignalDraw2D: draws an XY plot, a plot signal of two channels (x values,
// y values), from channel 0's settings: lines, lines with symbols, symbols,
// dashed lines or the density map of the points. Every point is visited
// whatever the window; undefined points are bridged, not broken.
//
// What is drawn equals drawing every point alone: a segment that starts and
// ends on one pixel draws nothing and is left out, and a symbol is drawn only
// once per pixel (same shape, same colour, opaque).
#pragma once

#include <cstdint>

#include "draw/signal_draw.h"

class CTovSignalDraw2D : public CTovSignalDraw {
 public:
  void DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) override;

  void DrawLines(wxDC& dc, CTovCanvStyle& style, int i);
  void DrawPoints(wxDC& dc, CTovCanvStyle& style, int i);
  // The points counted per pixel (32-bit counters) and painted in the colour
  // map's entries from the densest cells down; nothing when the table cannot
  // be allocated.
  void DrawDensity(wxDC& dc, CTovCanvStyle& style, int i);
};
