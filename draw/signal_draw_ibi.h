// CTovSignalDrawIbi: draws an inter-beat-interval series as one mark per
// event on the zero row, at the running sum of the intervals (summed in
// double precision, so hours of beats keep millisecond positions). The first
// event is a dot or an ellipse, the later ones channel 0's symbol. Undefined
// intervals are passed over. Events far outside the plot, and events on the
// pixel of the previous one, are not drawn again.
#pragma once

#include "draw/signal_draw.h"

class CTovSignalDrawIbi : public CTovSignalDraw {
 public:
  void DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) override;
};
