/*
 * Draws a canvas on which each signal block has its own area, and maps pixel positions back to the
 * block under them. Draw takes the blocks in turn: it calculates the block, clears its area, gives
 * the axis drawer its rectangle, then runs the drawers. Block i belongs to areaRects[i] and
 * plotRects[i], so the three have to move together. DrawBlock stores the plot rectangles, and hit
 * tests, titles and markers later work from that last drawing. style.current and style.plotRect
 * are shared working state: the title and marker passes put them back, while Draw and FocusBlock
 * leave them on the block handled last.
 */
#include "draw/canv_mdraw.h"

#include <wx/brush.h>
#include <wx/dc.h>

#include <algorithm>
#include <vector>

#include "draw/axis_draw.h"
#include "draw/canv_clip_port.h"
#include "draw/copy_mode.h"
#include "draw/pixel.h"
#include "draw/signal_draw.h"
#include "signal/listed_signal.h"
#include "signal/message_bridges.h"

CTovCanvMDraw::CTovCanvMDraw(int32_t w, int32_t h, bool multi) : CTovCanvDraw(w, h, multi) {
  mode = kModePositioning;
  selIndex = -1;
  style.windowKind = 1;
}

CTovCanvMDraw::~CTovCanvMDraw() = default;

// ------------------------------------------------------------ taking signals

bool CTovCanvMDraw::SetSignal(CTovSignal* chain) {
  if (!CTovCanvDraw::SetSignal(chain)) return false;
  CalcSignal(0);
  style.ResetZoom(0);
  // The loop starts at 1 because block 0 gets no CreateDrawers call here, only its calculation and
  // zoom reset above.
  for (int16_t i = 1; i < style.signalCount; ++i) {
    CreateDrawers(i, true);
    // A block without a listed signal stops the setup with false; the blocks before it stay set
    // up.
    if (!style.blocks[static_cast<size_t>(i)].listed) return false;
    CalcSignal(i);
    style.ResetZoom(i);
  }
  return true;
}

void CTovCanvMDraw::AddSignal(CTovSignal* chain) {
  // The count before the insertion marks the first new block: going from 2 to 4 signals sets up
  // blocks 2 and 3 and leaves the drawers of 0 and 1 alone.
  const int16_t first = style.signalCount;
  InsertSignal(chain);
  for (int16_t i = first; i < style.signalCount; ++i) {
    CreateDrawers(i, true);
    CalcSignal(i);
    style.ResetZoom(i);
  }
  // Adding a signal gives up placed areas. The flag has to be set before the refresh, as
  // LayoutAreas reads it to choose between computing and scaling.
  autoLayout = 1;
  RefreshCanvas();
}

int16_t CTovCanvMDraw::RemoveSignal(int32_t serial) {
  // The rectangles close up before the base class removes the block, because the serials are
  // looked up under the old indices. When the middle one of three signals goes, entry 0 stays, 1
  // is skipped and 2 is copied to entry 1.
  const int n = std::min<int>(style.signalCount, kMaxCanvasAreas);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const CTovSignal* s = style.blocks[static_cast<size_t>(i)].listed;
    if (s && s->GetSerial() == serial) continue;
    areaRects[static_cast<size_t>(kept)] = areaRects[static_cast<size_t>(i)];
    plotRects[static_cast<size_t>(kept)] = plotRects[static_cast<size_t>(i)];
    ++kept;
  }
  return CTovCanvDraw::RemoveSignal(serial);
}

void CTovCanvMDraw::CalcSignal(int16_t block) {
  style.InitOffsets(block);
  style.InitSampling(block);
  style.CalcExtent(block);
  if (style.Block(block).zoomed) style.ResetZoom(block);
}

// ------------------------------------------------------------ layout

void CTovCanvMDraw::LayoutAreas(wxDC& dc) {
  // Placed areas are only scaled. The automatic branch overwrites the stored rectangles at each
  // layout, so changes made to them while autoLayout is set do not last.
  if (!autoLayout) {
    RescaleAreas(dc);
    return;
  }
  const std::vector<CTovRect> areas = auto_area_layout(style.signalCount, width, height);
  std::copy(areas.begin(), areas.end(), areaRects.begin());
}

void CTovCanvMDraw::RescaleAreas(wxDC& dc) {
  // Scaling to a canvas of no width or height would flatten the areas and lose their proportions,
  // so they wait for a real size.
  if (width == 0 || height == 0) return;
  const size_t n = static_cast<size_t>(std::clamp<int>(style.signalCount, 0, kMaxCanvasAreas));
  std::vector<CTovRect> areas(areaRects.begin(), areaRects.begin() + static_cast<std::ptrdiff_t>(n));
  // The old layout size is kept in lw and lh before the members may change. Areas laid out at 800
  // by 600 for a canvas now 400 by 300 are thus scaled from 800 by 600, a factor of one half.
  double lw = layoutWidth, lh = layoutHeight;
  if (lw <= 0 || lh <= 0) layoutWidth = layoutHeight = 1;
  rescale_areas(areas, lw, lh, width, height);
  std::copy(areas.begin(), areas.end(), areaRects.begin());
  // The text items follow from the same layout size, which then becomes
  // the canvas size.
  RescaleTexts(dc);
}

CTovRect CTovCanvMDraw::TitledArea(wxDC& dc, int16_t block, const CTovRect& r) {
  CTovSigBlock& b = style.Block(block);
  const CTovTextItem& t = b.style.titleText;
  CTovRect area = r;
  // Only position 2 puts the title outside the plot; otherwise the rectangle comes back unchanged
  // and titleY keeps its value. GetCharHeight measures the font now selected, so SetFont must come
  // first. With a character height of 15, an area at y 100 and 200 high gives titleY 100 and a
  // rectangle at y 120, 180 high.
  if (t.posV == 2) {
    dc.SetFont(t.GetFont());
    b.titleY = to_pixel(area.y);
    const double line = dc.GetCharHeight() + 5;
    area.y += line;
    area.h -= line;
  }
  return area;
}

void CTovCanvMDraw::PlaceArea(wxDC& dc, int16_t area) {
  if (area < 0 || area >= kMaxCanvasAreas) return;
  // The title line comes off a working copy: a placed area keeps its size
  // from one drawing to the next.
  const CTovRect r = TitledArea(dc, area, areaRects[static_cast<size_t>(area)]);
  CTovSigBlock& b = style.Block(area);
  if (b.axisDraw) b.axisDraw->SetAxisRect(r);
}

int16_t CTovCanvMDraw::FindArea(double x, double y) {
  for (int16_t i = 0; i < std::min<int>(style.signalCount, kMaxCanvasAreas); ++i) {
    const CTovRect& p = plotRects[static_cast<size_t>(i)];
    // The plot is widened by 5 pixels on each side: with x 100 and width 200, positions 95 to 305
    // hit. Where widened plots overlap, the lower index wins. A hit also makes the block current
    // through FocusBlock.
    if (x < p.x - 5 || x > p.x + p.w + 5 || y < p.y - 5 || y > p.y + p.h + 5) continue;
    return FocusBlock(i, p);
  }
  return -1;
}

int16_t CTovCanvMDraw::FocusBlock(int16_t block, const CTovRect& plot) {
  style.current = block;
  style.plotRect = plot;
  CalcSignal(block);
  // CalcScale takes no block, so the current block, its plot rectangle and its calculation must be
  // in place before it runs.
  style.CalcScale();
  return block;
}

bool CTovCanvMDraw::PixelToWorld(double& x, double& y) {
  // FindArea does more than search: it focuses the block it hits, which gives the conversions
  // below the right plot rectangle and scale.
  const int16_t i = style.signalCount > 0 ? FindArea(x, y) : -1;
  if (i < 0) {
    x = y = 0;
    return false;
  }
  // Both pixels are saved first because x is overwritten before the y conversion, which needs the
  // original horizontal position too. The block's origin is added to x alone.
  const int32_t px = to_pixel(x), py = to_pixel(y);
  x = style.PixelToWorldX(px, i, py) + style.Block(i).originX;
  y = style.PixelToWorldY(py, i, px);
  return true;
}

CTovRect* CTovCanvMDraw::FindAreaRect(double x, double y) {
  for (int16_t i = 0; i < std::min<int>(style.signalCount, kMaxCanvasAreas); ++i) {
    CTovRect& r = areaRects[static_cast<size_t>(i)];
    // The whole area counts here, not just the plot as in FindArea. The caller gets a pointer into
    // areaRects, and selIndex remembers the area for SetAreaRect.
    if (!rect_holds(r, x, y)) continue;
    selIndex = i;
    selKind = 0;
    return &r;
  }
  selIndex = -1;
  return nullptr;
}

int16_t CTovCanvMDraw::SetAreaRect(const CTovRect& r) {
  const int16_t i = selIndex;
  // The selection is used up even when the rectangle is refused, so each call needs a FindAreaRect
  // before it.
  selIndex = -1;
  if (i < 0 || i >= style.signalCount || i >= kMaxCanvasAreas) return 0;
  if (r.w < 80 || r.h < 80) return 0;
  // The rectangles now belong to the present canvas size. It is recorded before the refresh
  // because RescaleAreas scales from it once autoLayout is off.
  layoutWidth = static_cast<int16_t>(width);
  layoutHeight = static_cast<int16_t>(height);
  autoLayout = 0;
  areaRects[static_cast<size_t>(i)] = r;
  RefreshCanvas();
  return 1;
}

void CTovCanvMDraw::ResetLayout() {
  autoLayout = 1;
  CTovCanvDraw::ResetLayout();
}

// ------------------------------------------------------------ drawing

void CTovCanvMDraw::DrawBackground(wxDC& dc, bool /*flag*/) {
  use_copy_mode(dc);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
}

void CTovCanvMDraw::ClearRect(wxDC& dc, const CTovRect& r, int16_t block) {
  const int32_t w = to_pixel(r.w), h = to_pixel(r.h);
  if (w <= 0 || h <= 0) return;  // an area read from a file may be empty
  use_copy_mode(dc);
  dc.SetBackground(*wxTheBrushList->FindOrCreateBrush(CTovSigStyle::GetColour(style.Block(block).style.bgColour),
                                                      wxBRUSHSTYLE_SOLID));
  // Clear fills the whole clipping region, so without this one it would wipe the areas already
  // drawn. The region is removed afterwards, or later drawing would stay confined to it.
  dc.SetClippingRegion(to_pixel(r.x), to_pixel(r.y), w, h);
  dc.Clear();
  dc.DestroyClippingRegion();
}

void CTovCanvMDraw::ClearArea(wxDC& dc, int16_t area) {
  if (area < 0 || area >= kMaxCanvasAreas) return;
  ClearRect(dc, areaRects[static_cast<size_t>(area)], area);
}

void CTovCanvMDraw::LiftTitle(const CTovSigBlock& b, const CTovRect& laidOut) {
  // A title placed at the top of the plot takes its lines off the plot. An
  // area of a multi-trace canvas is small, and above its plot lies the band
  // kept for the y unit: when that band is empty and holds the title's lines,
  // the title goes there and the trace keeps the whole plot.
  const CTovAxisDraw& axes = *b.axisDraw;
  CTovTextItem& t = style.Current().style.titleText;  // the block drawn (a strip's own copy)
  // DrawArea has moved the top of the plot down by the title's lines; the difference is what they
  // took.
  const double taken = style.plotRect.y - laidOut.y;
  // extraFlag marks a title whose rectangle was set through SetObjectRect; such a title stays
  // where it was put.
  if (!t.show || t.extraFlag || taken <= 0 || !axes.yUnit.empty()) return;
  // With a plot laid out at y 100 and now at 120, taken is 20. A yUnitHeight of 15 allows up to
  // 21, so the title moves up by 20 and the plot returns to y 100; with 22 taken nothing would
  // change.
  if (taken > axes.yUnitHeight + 6) return;
  t.rect.y -= taken;
  style.plotRect = laidOut;
}

void CTovCanvMDraw::DrawBlock(wxDC& dc, int16_t block, size_t plotEntry, bool titles) {
  CTovSigBlock& b = style.Block(block);
  // axisDraw is used unchecked here, so callers skip blocks without one. `block` supplies the
  // drawers while style.current supplies the data; the two differ when a strip is drawn.
  b.axisDraw->CalcLayout(dc, style);
  const CTovRect laidOut = style.plotRect;
  if (b.signalDraw) {
    b.signalDraw->SetView3D(style);
    // The first pass settles the title box and the plot. The title has to be lifted before the
    // second pass, which draws the text at its final place.
    b.signalDraw->DrawArea(dc, style, style.current, false);
    LiftTitle(b, laidOut);
    if (titles) b.signalDraw->DrawArea(dc, style, style.current, true);
  }
  b.axisDraw->Draw(dc, style);
  // The grid goes either under the curve or over it, depending on which side of DrawClipped it is
  // drawn.
  const bool gridFirst = b.style.gridBackground;
  if (gridFirst) b.axisDraw->DrawGrid(dc, style);
  plotRects[plotEntry] = style.plotRect;
  if (b.signalDraw) b.signalDraw->DrawClipped(dc, style, style.current);
  if (!gridFirst) b.axisDraw->DrawGrid(dc, style);
}

void CTovCanvMDraw::Draw(wxDC& dc, bool flag) {
  if (style.signalCount < 1) return;
  ClearSelection();
  DrawBackground(dc, flag);
  // This comes before the loop because ClearArea and PlaceArea read the rectangles it writes.
  LayoutAreas(dc);
  for (int16_t i = 0; i < std::min<int>(style.signalCount, kMaxCanvasAreas); ++i) {
    PrepareGrid(i);
    style.current = i;
    CalcSignal(i);
    style.CalcWorld(i);
    ClearArea(dc, i);
    PlaceArea(dc, i);
    RescaleTexts(dc);
    // A plot kind without drawers leaves its area empty.
    if (!style.Block(i).axisDraw) continue;
    // The titles stay out of this picture; DrawTitles lays them over it later from the stored plot
    // rectangles.
    DrawBlock(dc, i, static_cast<size_t>(i), false);
    DrawZoomMarkersOf(dc, i);
    DrawPosMarkersOf(dc, i);
  }
}

void CTovCanvMDraw::DrawTitles(wxDC& dc) {
  if (style.signalCount < 1) return;
  const int16_t previous = style.current;
  const CTovRect plot = style.plotRect;
  for (int16_t i = 0; i < std::min<int>(style.signalCount, kMaxCanvasAreas); ++i) {
    CTovSignalDraw* d = style.Block(i).signalDraw.get();
    if (!d) continue;
    style.current = i;
    style.plotRect = plotRects[static_cast<size_t>(i)];
    d->DrawArea(dc, style, i, true);
  }
  style.current = previous;
  style.plotRect = plot;
}

// ------------------------------------------------------------ markers

void CTovCanvMDraw::DrawZoomMarkersOf(wxDC& dc, int16_t block) {
  const int16_t previous = style.current;
  style.current = block;
  // The call names the base class on purpose: the override goes through DrawBlockMarkers back to
  // this method and would never end.
  CTovCanvDraw::DrawZoomMarkers(dc);
  style.current = previous;
}

void CTovCanvMDraw::DrawPosMarkersOf(wxDC& dc, int16_t block) {
  const int16_t previous = style.current;
  style.current = block;
  CTovCanvDraw::DrawPosMarkers(dc);
  style.current = previous;
}

void CTovCanvMDraw::DrawBlockMarkers(wxDC& dc, bool zoom) {
  use_copy_mode(dc);
  const int16_t previous = style.current;
  const CTovRect plot = style.plotRect;
  for (int16_t i = 0; i < std::min<int>(style.signalCount, kMaxCanvasAreas); ++i) {
    if (!MarkersAllowed(i)) continue;
    // The per-block methods restore only style.current, so the plot rectangle is set for each
    // block here and put back after the loop.
    style.plotRect = plotRects[static_cast<size_t>(i)];
    if (zoom) DrawZoomMarkersOf(dc, i);
    else DrawPosMarkersOf(dc, i);
  }
  style.current = previous;
  style.plotRect = plot;
}

void CTovCanvMDraw::DrawZoomMarkers(wxDC& dc) { DrawBlockMarkers(dc, true); }
void CTovCanvMDraw::DrawPosMarkers(wxDC& dc) { DrawBlockMarkers(dc, false); }

// ------------------------------------------------------------ clipboard

bool CTovCanvMDraw::PutSamples(int16_t block) {
  CTovCanvClipPort* port = canv_clip_port();
  const CTovSigBlock& b = style.Block(block);
  // The false answer matters to Cut, which then keeps the signal.
  if (!port || !b.listed) return false;
  port->PutSignalText(*b.listed, b.selMin.x, b.selMax.x);
  return true;
}

int16_t CTovCanvMDraw::Cut() {
  if (!selected || selIndex < 0) {
    msg_error_direct("Can't cut. Please select a frame.");
    return 0;
  }
  if (mode == kModeAnnotation) return CTovCanvDraw::Cut();
  if (mode == kModeZooming) {
    // Cutting while zooming copies the picture and removes nothing.
    if (CTovCanvClipPort* port = canv_clip_port()) port->PutBitmap(RenderBitmap());
    return 0;
  }
  if (mode != kModePositioning || selIndex >= style.signalCount) return 0;
  // The signal leaves the window only once its samples are on the clipboard.
  if (!PutSamples(selIndex)) return 0;
  // The serial is read while selIndex still names the block, before the selection is cleared and
  // the blocks move.
  const int32_t serial = style.Block(selIndex).listed->GetSerial();
  HideSelectionFrame();
  ClearSelection();
  return RemoveSignal(serial);
}

void CTovCanvMDraw::Copy() {
  if (selected && mode == kModeAnnotation) {
    CTovCanvDraw::Copy();
    return;
  }
  // A valid index copies that signal's samples and -1 copies by the base class's rules; an index
  // past the last signal copies nothing.
  if (selIndex >= 0 && selIndex < style.signalCount) PutSamples(selIndex);
  else if (selIndex == -1) CTovCanvDraw::Copy();
}

int16_t CTovCanvMDraw::Paste() { return CTovCanvDraw::Paste(); }
