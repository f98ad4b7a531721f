/*
 * Sets the drawing tools that derived axis drawers start from and gives DrawValue an empty
 * default.
 */
#include "draw/copy_mode.h"
#include "draw/axis_draw.h"

#include <wx/dc.h>

#include "draw/canv_style.h"

void CTovAxisDraw::SetupDC(wxDC& dc, CTovCanvStyle& style) {
  const CTovSigStyle& s = style.Current().style;
  use_copy_mode(dc);
  dc.SetFont(s.unitText.GetFont());
  dc.SetTextForeground(s.unitText.GetColour(s.bgColour));
  // The text background comes from the canvas style, not from the block's bgColour.
  dc.SetTextBackground(style.GetBackgroundColour(style.current));
  dc.SetPen(s.GetAxisPen());
  dc.SetBrush(s.GetAxisBrush());
}

void CTovAxisDraw::DrawValue(wxDC&, CTovCanvStyle&, double) {}
