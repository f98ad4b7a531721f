// CTovCanvTDraw: the tag canvas. The overlaid plot of the drawing canvas in
// the left three quarters, a value strip to its right showing the values
// of all channels at a movable cursor, and the cursor as a vertical line
// over the plot. Page Up and Page Down move the cursor one sample step; the
// middle button puts it on the sample nearest to the click.
#pragma once

#include <cstdint>

#include "draw/canv_draw.h"

// Selection kind of the value strip.
inline constexpr int16_t kSelValueStrip = 3;

class CTovCanvTDraw : public CTovCanvDraw {
 public:
  CTovCanvTDraw(int32_t w, int32_t h, bool multi = false);
  ~CTovCanvTDraw() override;

  void Draw(wxDC& dc, bool flag) override;
  void DrawPosMarkers(wxDC& dc) override;
  void MoveCursor(double x, int32_t code) override;
  void LayoutArea(wxDC& dc) override;
  CTovRect* FindAreaRect(double x, double y) override;
  int16_t SetAreaRect(const CTovRect& r) override;
  void ResetLayout() override;

  // The values at the cursor in the strip; the strip cleared.
  void DrawStrip(wxDC& dc);
  void ClearStrip(wxDC& dc);

  double CursorX() const { return cursorX; }
  void SetCursorX(double x) { cursorX = x; }
  const CTovRect& StripRect() const { return stripRect; }
  const CTovRect& StripPlotRect() const { return stripPlotRect; }
  bool StripPending() const { return stripPending; }

 protected:
  void PlaceStripBesideArea();

  bool stripPending = true;
  double cursorX = 0.0;
  CTovRect stripPlotRect;
  CTovRect stripRect;
};
