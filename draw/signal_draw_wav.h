// CTovSignalDrawWav: draws a wavelet transform (continuous, packet or
// discrete) as one strip per scale, band or packet, each coefficient run
// drawn like a single-channel curve in the block's style (by default a
// colour-coded density band).
//
// The strips are drawn straight from the transform's own channel: no
// coefficient is copied. Each strip gets its own world window (x over its
// coefficients, y over their range); a strip whose coefficients are all
// equal draws a flat band in the middle of a unit range. For transforms with
// a band table, the record of each band is filled so that pixel positions
// turn back into world values per band. The plot rectangle and its clipping
// (plot + 6 pixels, as the callers set it) are left as found; the world
// window is the last strip's.
#pragma once

#include <cstdint>

#include "draw/signal_draw_1d.h"

struct CTovRect;

class CTovSignalDrawWav : public CTovSignalDraw1D {
 public:
  void DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) override;
  // One strip: the n coefficients at data in the current plot rectangle,
  // recorded as band `band` of the band table when there is one.
  void DrawBand(wxDC& dc, CTovCanvStyle& style, int i, int band, const float* data, int32_t n);

 private:
  // Strip geometry of a continuous or discrete transform; strips of
  // halving length when halving is set.
  void DrawStrips(wxDC& dc, CTovCanvStyle& style, int i, const CTovRect& r, int strips, bool halving);
  void DrawPackets(wxDC& dc, CTovCanvStyle& style, int i, const CTovRect& r);
  bool stripsDrawn = false;  // during DrawSignal: a strip set its own clipping
};
