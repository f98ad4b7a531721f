#include "draw/canv_tdraw.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>

#include "draw/axis_draw.h"
#include "draw/copy_mode.h"
#include "draw/image_dc.h"
#include "draw/pixel.h"
#include "draw/signal_draw.h"

namespace {

constexpr double kPlotShare = 0.75;  // of the canvas width, the rest is the strip
constexpr double kNarrowestStrip = 50.0;
constexpr int32_t kSmallestLayout = 100;  // pixels either way

}  // namespace

CTovCanvTDraw::CTovCanvTDraw(int32_t w, int32_t h, bool multi) : CTovCanvDraw(w, h, multi) { style.windowKind = 3; }

CTovCanvTDraw::~CTovCanvTDraw() = default;

// ------------------------------------------------------------ layout

void CTovCanvTDraw::PlaceStripBesideArea() {
  stripRect = areaRect;
  stripRect.x = areaRect.x + areaRect.w + 20;
  stripRect.w = width - areaRect.w - 40;
}

void CTovCanvTDraw::LayoutArea(wxDC& dc) {
  if (!LayoutSizeUsable()) return;
  // A canvas too small for a plot and a strip (a window not yet sized by
  // the window manager, or shrunk to almost nothing) keeps its layout for
  // the next real size: scaling to it, or starting afresh on it, would
  // leave degenerate rectangles that no later size repairs.
  if (width < kSmallestLayout || height < kSmallestLayout) return;
  const double fy = static_cast<double>(height) / layoutHeight;
  // The plot's share is a whole number of pixels of either width, so that
  // sizes that come back give the plot back its width.
  const double fx = stripPending ? std::trunc(kPlotShare * width) / std::max(1.0, std::trunc(kPlotShare * layoutWidth))
                                 : static_cast<double>(width) / layoutWidth;
  ScaleBaseRect(fx, fy);
  if (stripPending) {
    PlaceStripBesideArea();
    if (stripRect.w < kNarrowestStrip) ResetLayout();
  } else {
    stripRect.Set(stripRect.x * fx, stripRect.y * fy, stripRect.w * fx, stripRect.h * fy);
  }
  FinishArea(dc);
}

void CTovCanvTDraw::ResetLayout() {
  stripPending = true;
  CTovCanvDraw::ResetLayout();
  areaRect.w *= kPlotShare;
  baseRect.w *= kPlotShare;
  PlaceStripBesideArea();
}

CTovRect* CTovCanvTDraw::FindAreaRect(double x, double y) {
  if (rect_holds(stripRect, x, y)) {
    selIndex = 0;
    selKind = kSelValueStrip;
    return &stripRect;
  }
  return CTovCanvDraw::FindAreaRect(x, y);
}

int16_t CTovCanvTDraw::SetAreaRect(const CTovRect& r) {
  if (r.w < 80 || r.h < 80) return 0;
  stripPending = false;
  if (selKind != kSelValueStrip) return CTovCanvDraw::SetAreaRect(r);
  stripRect = r;
  RefreshCanvas();
  return 1;
}

// ------------------------------------------------------------ drawing

void CTovCanvTDraw::Draw(wxDC& dc, bool flag) {
  CTovCanvDraw::Draw(dc, flag);
  DrawStrip(dc);
}

void CTovCanvTDraw::DrawStrip(wxDC& dc) {
  CTovSigBlock& b0 = style.blocks[0];
  if (style.signalCount < 1 || !b0.axisDraw) return;
  const CTovRect plot = style.plotRect;
  style.current = 0;
  b0.axisDraw->SetAxisRect(stripRect);
  b0.axisDraw->CalcLayout(dc, style);
  stripPlotRect = style.plotRect;
  // The strip's plot can be lower than the area's even when the strip is
  // as high (its narrower axes may take more lines for the units), so the
  // scale always follows the strip's plot.
  style.CalcScale();
  b0.axisDraw->DrawValue(dc, style, cursorX);
  if (b0.signalDraw) b0.signalDraw->DrawValuesAt(dc, style, cursorX);
  b0.axisDraw->SetAxisRect(areaRect);
  style.plotRect = plot;
  style.CalcScale();
}

void CTovCanvTDraw::ClearStrip(wxDC& dc) {
  use_copy_mode(dc);
  const wxColour c = CTovSigStyle::GetColour(style.blocks[0].style.bgColour);
  dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(c, wxBRUSHSTYLE_SOLID));
  dc.SetBackground(*wxTheBrushList->FindOrCreateBrush(c, wxBRUSHSTYLE_SOLID));
  dc.SetPen(*wxThePenList->FindOrCreatePen(c, 1, wxPENSTYLE_SOLID));
  const int32_t left = to_pixel(stripRect.x), right = to_pixel(stripRect.x + stripRect.w);
  // Rows outside the buffer (one row more than the canvas) show nothing.
  const int32_t top = std::max(to_pixel(stripRect.y), -1);
  const int32_t bottom = std::min(to_pixel(stripRect.y + stripRect.h), height + 1);
  for (int32_t y = top; y < bottom; ++y) dc.DrawLine(left, y, right, y);
}

void CTovCanvTDraw::DrawPosMarkers(wxDC& dc) {
  CTovCanvDraw::DrawPosMarkers(dc);
  if (style.signalCount < 1) return;
  const CTovRect& p = style.plotRect;
  const int32_t px = style.WorldToPixelX(cursorX);
  if (!(p.x < px && px < p.x + p.w)) return;
  use_copy_mode(dc);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawLine(px, to_pixel(p.y), px, to_pixel(p.y + p.h));
}

void CTovCanvTDraw::MoveCursor(double x, int32_t code) {
  if (style.signalCount < 1) return;
  const CTovSigBlock& b = style.blocks[0];
  if (code == kCursorForward) {
    cursorX += b.sampleStep;
  } else if (code == kCursorBack) {
    cursorX -= b.sampleStep;
  } else if (b.sampleStep > 0 && std::isfinite(b.sampleStep)) {
    // The sample nearest to x, halves going up.
    cursorX = b.originX + std::trunc((x - b.originX) / b.sampleStep + 0.5) * b.sampleStep;
  } else {
    cursorX = x;
  }
  {
    CTovImageDC idc(backBuffer);
    if (idc.IsOk()) {
      ClearStrip(idc.dc());
      DrawStrip(idc.dc());
    }
  }
  ++bufferVersion;
  if (host) host->Repaint();
}
