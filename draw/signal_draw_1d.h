// CTovSignalDraw1D: draws a sampled signal (single and multi-channel series,
// complex signals, the strips of wavelet transforms, every kind without a
// drawer of its own) in one of eleven styles per channel: lines, lines with
// symbols, symbols, dashed lines, pulses, bars, steps, stems, boxes, filled
// boxes and a colour-coded density band.
//
// Only the samples of the window plus 10 on each side are visited. Once
// several samples fall into one pixel column, every style draws in time
// proportional to the columns: "line" above 50 samples a column draws its
// zig-zag of minimum and maximum rows; paths (lines, steps) keep the first,
// topmost, bottommost and last vertex of a column (per side of the clip box); pulses, stems, bars and
// boxes keep the extreme rows of a column, whose vertical strokes contain the
// others; symbols are not drawn again where an identical one stands. What a
// thinned style draws covers the same pixels as every sample drawn one by one.
#pragma once

#include <cstdint>

#include "draw/signal_draw.h"

class CTovSignal;

class CTovSignalDraw1D : public CTovSignalDraw {
 public:
  void DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) override;
  // Sets first and last from the block's selected window; 1 when anything is
  // to be drawn.
  int CalcRange(const CTovCanvStyle& style, int i);
  // Samples first .. last - 1 of data in the line type of the current
  // channel (pen and brush already selected).
  void DrawChannel(wxDC& dc, CTovCanvStyle& style, int i, const float* data);

  void DrawLines(wxDC& dc, CTovCanvStyle& style, int i, const float* data);
  void DrawLinesReduced(wxDC& dc, CTovCanvStyle& style, int i, const float* data);
  void DrawPoints(wxDC& dc, CTovCanvStyle& style, int i, const float* data);
  void DrawPulses(wxDC& dc, CTovCanvStyle& style, int i, const float* data);
  void DrawBarArea(wxDC& dc, CTovCanvStyle& style, int i, const float* data);
  void DrawSteps(wxDC& dc, CTovCanvStyle& style, int i, const float* data);
  void DrawStems(wxDC& dc, CTovCanvStyle& style, int i, const float* data);
  void DrawBoxes(wxDC& dc, CTovCanvStyle& style, int i, const float* data);
  void DrawBoxBars(wxDC& dc, CTovCanvStyle& style, int i, const float* data);
  void DrawDensity(wxDC& dc, CTovCanvStyle& style, int i, const float* data);

  int32_t first = 0;  // first sample drawn
  int32_t last = 0;   // after the last sample drawn

 protected:
  // The pixel column of sample j and the pixel row of a value, in the
  // mapping of the current block.
  static int32_t PixelX(const CTovCanvStyle& style, const CTovSignal& s, int32_t j);
  static int32_t PixelY(const CTovCanvStyle& style, double v) { return style_y(style, v); }
  // The channel's settings entry (channel % 128).
  size_t Entry() const { return static_cast<size_t>(channel % 128); }
  // The signal of block i.
  static const CTovSignal& SignalOf(const CTovCanvStyle& style, int i);
  // Boxes and filled boxes share one walk; filled selects the polygon.
  void DrawBoxRun(wxDC& dc, CTovCanvStyle& style, int i, const float* data, bool filled);

 private:
  static int32_t style_y(const CTovCanvStyle& style, double v);
};
