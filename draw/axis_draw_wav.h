// CTovAxisDrawWav: the frame of the bands of a wavelet transform: one band
// per scale of a continuous or discrete transform, and the bands of a packet
// decomposition cut into 2, 4, 8, ... cells. The plot is the whole rectangle.
#pragma once

#include "draw/axis_draw.h"

class CTovAxisDrawWav : public CTovAxisDraw {
 public:
  void Draw(wxDC& dc, CTovCanvStyle& style) override;
  void DrawGrid(wxDC& dc, CTovCanvStyle& style) override;
  void CalcLayout(wxDC& dc, CTovCanvStyle& style) override;
  void DrawValue(wxDC& dc, CTovCanvStyle& style, double value) override;

  // n bands of equal height; a count below 1 draws only the top edge.
  void DrawBands(wxDC& dc, int16_t n);
  // DrawBands, then band i cut into 2^(i+1) cells.
  void DrawPackets(wxDC& dc, int16_t n);
};
