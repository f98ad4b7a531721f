// What the drawing canvas draws over its picture on every paint and on
// exported pictures: titles with legends, free text items, zoom and
// position markers.
#include <wx/dc.h>
#include <wx/pen.h>

#include <cstdint>

#include "draw/canv_draw.h"
#include "draw/copy_mode.h"
#include "draw/signal_draw.h"
#include "draw/signal_kinds.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

void CTovCanvDraw::DrawTitles(wxDC& dc) {
  if (style.signalCount < 1 || !style.blocks[0].signalDraw) return;
  // These two settings are not put back. RenderBitmap draws the markers after the titles, so on
  // this canvas they use block 0 and the saved plot rectangle.
  style.current = 0;
  style.plotRect = savedPlotRect;
  style.blocks[0].signalDraw->DrawAreas(dc, style, true);
}

bool CTovCanvDraw::MarkersAllowed(int block) const {
  if (style.signalCount < 1) return true;
  // A negative number asks about the current block, as the marker methods below do. A block
  // without a signal is judged as kSigSignal, and a 3D grid rules markers out for any kind.
  const CTovSigBlock& b = block < 0 ? style.Current() : style.Block(block);
  if (b.style.lineType[0] == kGrid3D) return false;
  return signal_kind(b.signal ? b.signal->Type : kSigSignal).markers;
}

void CTovCanvDraw::DrawTextItems(wxDC& dc) {
  if (style.textCount < 1) return;
  use_copy_mode(dc);
  const CTovSigBlock& cur = style.Current();
  for (int i = 0; i < style.textCount; ++i) {
    const CTovTextItem& t = style.texts[static_cast<size_t>(i)];
    if (!t.show) continue;
    const CTovRect& r = t.rect;
    // Text longer than its box is cut off at the edge. The region is removed again for each item,
    // because wxDC intersects a new region with the one still set.
    dc.SetClippingRegion(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h));
    dc.SetTextForeground(t.GetColour(cur.style.bgColour));
    dc.SetTextBackground(style.GetBackgroundColour(style.current));
    dc.SetFont(t.GetFont());
    // The text sits 5 pixels in from the top left corner: a box of 100 by 60 leaves it 90 by 35.
    CTovCanvStyle::DrawMultiLineText(dc, static_cast<int32_t>(r.x) + 5, static_cast<int32_t>(r.y) + 5,
                                     static_cast<int32_t>(r.w) - 10, static_cast<int32_t>(r.h) - 25, t.text, t.align,
                                     t.rotation);
    dc.DestroyClippingRegion();
  }
  dc.SetPen(*wxBLACK_PEN);
  const CTovRect& p = style.plotRect;
  const double shift = cur.signal ? cur.signal->Shift : 0.0;
  // Frames and anchor lines get a second pass, so the text of a later item cannot cover them.
  for (int i = 0; i < style.textCount; ++i) {
    const CTovTextItem& t = style.texts[static_cast<size_t>(i)];
    if (!t.show) continue;
    const int32_t x0 = static_cast<int32_t>(t.rect.x), y0 = static_cast<int32_t>(t.rect.y);
    const int32_t x1 = x0 + static_cast<int32_t>(t.rect.w), y1 = y0 + static_cast<int32_t>(t.rect.h);
    if (t.framed) {
      dc.DrawLine(x0, y0, x1, y0);
      dc.DrawLine(x0, y1, x1, y1);
      dc.DrawLine(x0, y0, x0, y1);
      dc.DrawLine(x1, y0, x1, y1);
    }
    if (!t.anchor) continue;
    // The anchor is stored with the signal's shift included, which comes off before the conversion
    // to pixels.
    const int32_t ax = style.WorldToPixelX(t.anchorX - shift), ay = style.WorldToPixelY(t.anchorY);
    const int32_t cx[4] = {x0, x0, x1, x1}, cy[4] = {y0, y1, y0, y1};
    int best = 0;
    // The line runs to the corner nearest the anchor, by squared distance; -1 means none tried
    // yet, and a tie keeps the earlier corner. For a box from (0, 0) to (100, 50) and an anchor at
    // (120, 60), corner 3 wins with 400 + 100 = 500.
    int64_t bestD = -1;
    for (int k = 0; k < 4; ++k) {
      const int64_t dx = cx[k] - ax, dy = cy[k] - ay, d = dx * dx + dy * dy;
      if (bestD < 0 || d < bestD) bestD = d, best = k;
    }
    // The anchor line shows only within the plot and a few pixels around it, so it ends there when
    // the box lies further out.
    dc.SetClippingRegion(static_cast<int>(p.x) - 4, static_cast<int>(p.y) - 4, static_cast<int>(p.w) + 4,
                         static_cast<int>(p.h) + 8);
    dc.DrawLine(ax, ay, cx[best], cy[best]);
    dc.DestroyClippingRegion();
  }
}

void CTovCanvDraw::DrawZoomMarkers(wxDC& dc) {
  const CTovSigBlock& b = style.Current();
  if (!MarkersAllowed(-1) || b.zoomCount < 1 || !b.signal) return;
  use_copy_mode(dc);
  const CTovRect& p = style.plotRect;
  const int32_t top = static_cast<int32_t>(p.y), bottom = static_cast<int32_t>(p.y + p.h);
  for (int i = 0; i < b.zoomCount; ++i) {
    const CTovMarker& m = b.zoomMarkers[static_cast<size_t>(i)];
    if (!m.show) continue;
    const int32_t px = style.WorldToPixelX(m.pos - b.signal->Shift);
    // A marker exactly on the left or right edge of the plot is left out.
    if (!(p.x < px && px < p.x + p.w)) continue;
    dc.SetPen(CTovSigStyle::GetPen(m.colour, m.width));
    // Type 1 is a 5 pixel tick below the plot, other types a line over its full height. A caller
    // that clips must leave room for the tick.
    if (m.type == 1) dc.DrawLine(px, bottom, px, bottom + 5);
    else dc.DrawLine(px, top, px, bottom);
  }
}

void CTovCanvDraw::DrawPosMarkers(wxDC& dc) {
  const CTovSigBlock& b = style.Current();
  if (!MarkersAllowed(-1) || b.posCount < 1 || !b.signal) return;
  use_copy_mode(dc);
  const CTovRect& p = style.plotRect;
  for (int i = 0; i < b.posCount; ++i) {
    const CTovMarker& m = b.posMarkers[static_cast<size_t>(i)];
    if (!m.show) continue;
    const int32_t px = style.WorldToPixelX(m.pos - b.signal->Shift), py = style.WorldToPixelY(m.value);
    // Only the horizontal position is tested; a value above or below the plot does not hold the
    // symbol back.
    if (!(p.x < px && px < p.x + p.w)) continue;
    dc.SetPen(CTovSigStyle::GetPen(m.colour, m.width));
    if (style.blocks[0].signalDraw) CTovSignalDraw::DrawSymbol(dc, px, py, m.size + 2, m.type);
  }
}
