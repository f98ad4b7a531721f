// CTovSignalDraw3D: draws a plot of three channels (x, y, z) as a curve
// projected onto the canvas plane with a perspective of its own (lines,
// symbols or both), and a contour signal as its contour lines, each in the
// colour of its level, with a legend of the level values above the plot.
// The grid drawer derives from it for its contour-line mode.
#pragma once

#include <algorithm>
#include <cstdint>

#include "draw/signal_draw.h"

class CTovSignal;

class CTovSignalDraw3D : public CTovSignalDraw {
 public:
  // The base's title; for contour lines (line type 11), during the title
  // layout, also the level legend, which moves the plot's top down below it.
  void DrawTitle(wxDC& dc, CTovCanvStyle& style, int i, bool draw) override;
  void DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) override;

  // The pixel of a 3D point of block i's signal; false for a point at depth 0.
  // A y channel that is all 0 projects as if its extent were 1.
  static bool Project(const CTovCanvStyle& style, int i, double x, double y, double z, wxPoint* pixel);

  void DrawCurveLines(wxDC& dc, CTovCanvStyle& style, int i);
  void DrawCurvePoints(wxDC& dc, CTovCanvStyle& style, int i);
  // Every contour line of a contour signal, joined point to point.
  void DrawContourLines(wxDC& dc, CTovCanvStyle& style, int i);
  // The level values of the lines that carry their level's mark, wrapped
  // at the plot's right edge; returns the number of legend rows.
  int32_t DrawLevelLegend(wxDC& dc, CTovCanvStyle& style, int i);

 protected:
  // The contour list of a contour signal, checked against its point count:
  // line l runs from Start(l) to End(l).
  struct ContourLines {
    explicit ContourLines(const CTovSignal* s);
    int32_t count = 0;
    const int32_t* start = nullptr;
    const uint8_t* code = nullptr;
    const float* x = nullptr;
    const float* y = nullptr;
    const float* level = nullptr;
    int32_t size = 0;
    double lo = 0, hi = 0;
    int32_t Start(int32_t l) const { return std::clamp(start[l], 0, size); }
    int32_t End(int32_t l) const { return std::clamp(start[l + 1], Start(l), size); }
  };
};
