#include "draw/signal_draw_grid.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/image.h>

#include <algorithm>
#include <vector>

#include "draw/canv_style.h"
#include "draw/contour_maps.h"
#include "draw/pixel.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

const CTovSigGrid* grid_of(const CTovCanvStyle& style, int i) {
  const CTovSignal* s = style.Block(i).listed;
  if (!s || s->Type != kSigGrid || !s->Grid.rows || s->Grid.xsize < 2 || s->Grid.ysize < 2) return nullptr;
  return &s->Grid;
}

double max4(double a, double b, double c, double d) { return std::max(std::max(a, b), std::max(c, d)); }

}  // namespace

void CTovSignalDrawGrid::DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigGrid* g = grid_of(style, i);
  if (!g || !g->GetValueRange(lo, hi)) return;
  const CTovSigBlock& b = style.Block(i);
  // The block's colour map, whichever the drawer held before.
  if (colourMap != b.style.colourMap) SetStyle(b.style.colourMap);
  dc.SetPen(b.style.GetChannelPenAt(b.style.colour[0], 0));
  dc.SetLogicalFunction(wxCOPY);
  switch (b.style.lineType[0]) {
    case kSurfaceX:
      DrawProfilesX(dc, style, i);
      break;
    case kSurfaceY:
      DrawProfilesY(dc, style, i);
      break;
    case kSurfaceZ:
      DrawColourMap(dc, style, i);
      break;
    case kSmoothZ:
      DrawSmoothMap(dc, style, i);
      break;
    case kGrid3D:
      DrawSurface3D(dc, style, i);
      break;
    default:
      break;
  }
  dc.SetBrush(wxNullBrush);
}

void CTovSignalDrawGrid::FillQuad(wxDC& dc, double value) {
  const int c = contour_index(value, lo, hi);
  dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(wxColour(red[c], green[c], blue[c]), wxBRUSHSTYLE_SOLID));
  dc.DrawPolygon(4, points.data(), 0, 0, wxODDEVEN_RULE);
}

// The world window of a grid starts at its first column and row: column c
// lies at c * Scale, row r at r * yscale (the origins are the axes' labels).
void CTovSignalDrawGrid::DrawProfilesX(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSignal& s = *style.Block(i).listed;
  const CTovSigGrid& g = s.Grid;
  for (int32_t r = g.ysize - 1; r >= 1; --r) {
    const float *a = g.rows[r], *p = g.rows[r - 1];
    for (int32_t c = 0; c + 1 < g.xsize; ++c) {
      const int32_t x0 = style.WorldToPixelX(c * static_cast<double>(s.Scale));
      const int32_t x1 = style.WorldToPixelX((c + 1) * static_cast<double>(s.Scale));
      points = {wxPoint(x0, style.WorldToPixelZ(a[c])), wxPoint(x1, style.WorldToPixelZ(a[c + 1])),
                wxPoint(x1, style.WorldToPixelZ(p[c + 1])), wxPoint(x0, style.WorldToPixelZ(p[c]))};
      FillQuad(dc, max4(a[c], a[c + 1], p[c + 1], p[c]));
    }
  }
}

void CTovSignalDrawGrid::DrawProfilesY(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigGrid& g = style.Block(i).listed->Grid;
  for (int32_t c = 0; c + 1 < g.xsize; ++c) {
    for (int32_t r = 0; r + 1 < g.ysize; ++r) {
      const float *a = g.rows[r], *n = g.rows[r + 1];
      const int32_t x0 = style.WorldToPixelX(r * g.yscale), x1 = style.WorldToPixelX((r + 1) * g.yscale);
      points = {wxPoint(x0, style.WorldToPixelZ(a[c])), wxPoint(x1, style.WorldToPixelZ(n[c])),
                wxPoint(x1, style.WorldToPixelZ(n[c + 1])), wxPoint(x0, style.WorldToPixelZ(a[c + 1]))};
      FillQuad(dc, max4(a[c], n[c], n[c + 1], a[c + 1]));
    }
  }
}

void CTovSignalDrawGrid::DrawColourMap(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSignal& s = *style.Block(i).listed;
  const CTovSigGrid& g = s.Grid;
  for (int32_t r = g.ysize - 1; r >= 1; --r) {
    const float *a = g.rows[r], *p = g.rows[r - 1];
    const int32_t y0 = style.WorldToPixelY(r * g.yscale), y1 = style.WorldToPixelY((r - 1) * g.yscale);
    for (int32_t c = 0; c + 1 < g.xsize; ++c) {
      const int32_t x0 = style.WorldToPixelX(c * static_cast<double>(s.Scale));
      const int32_t x1 = style.WorldToPixelX((c + 1) * static_cast<double>(s.Scale));
      points = {wxPoint(x0, y0), wxPoint(x1, y0), wxPoint(x1, y1), wxPoint(x0, y1)};
      FillQuad(dc, max4(a[c], a[c + 1], p[c + 1], p[c]));
    }
  }
}

void CTovSignalDrawGrid::DrawSmoothMap(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSignal& s = *style.Block(i).listed;
  const CTovSigGrid& g = s.Grid;
  const CTovRect& pr = style.plotRect;
  // The image covers the plot rectangle (its last row and column included);
  // pixels no cell reaches stay transparent.
  const int32_t px = to_pixel(pr.x), py = to_pixel(pr.y);
  const int32_t iw = std::max<int32_t>(1, to_pixel(pr.w) + 1), ih = std::max<int32_t>(1, to_pixel(pr.h) + 1);
  wxImage img(iw, ih, true);
  img.InitAlpha();
  std::fill_n(img.GetAlpha(), static_cast<size_t>(iw) * ih, 0);
  unsigned char* rgb = img.GetData();
  unsigned char* alpha = img.GetAlpha();
  for (int32_t r = g.ysize - 1; r >= 1; --r) {
    const float *a = g.rows[r], *p = g.rows[r - 1];
    const int32_t y0 = style.WorldToPixelY(r * g.yscale), y1 = style.WorldToPixelY((r - 1) * g.yscale);
    const int32_t H = std::max(1, y1 - y0);
    if (y1 < py || y0 > py + ih - 1) continue;
    for (int32_t c = 0; c + 1 < g.xsize; ++c) {
      const int32_t x0 = style.WorldToPixelX(c * static_cast<double>(s.Scale));
      const int32_t x1 = style.WorldToPixelX((c + 1) * static_cast<double>(s.Scale));
      if (x1 < px || x0 > px + iw - 1) continue;
      const int32_t W = std::max(1, x1 - x0);
      const int32_t jFrom = std::max(0, py - y0), jTo = std::min(H, py + ih - y0);
      const int32_t iFrom = std::max(0, px - x0), iTo = std::min(W, px + iw - x0);
      for (int32_t j = jFrom; j < jTo; ++j) {
        // Bilinear between the cell's corners: row r at j = 0, row r - 1 at j = H.
        const double top = 0.0 + (H - j), bottom = j;
        for (int32_t k = iFrom; k < iTo; ++k) {
          const double v = (top * ((W - k) * static_cast<double>(a[c]) + k * static_cast<double>(a[c + 1])) +
                            bottom * ((W - k) * static_cast<double>(p[c]) + k * static_cast<double>(p[c + 1]))) /
                           (static_cast<double>(W) * H);
          const int ci = contour_index(v, lo, hi);
          const size_t at = static_cast<size_t>(y0 + j - py) * iw + static_cast<size_t>(x0 + k - px);
          rgb[3 * at] = red[ci];
          rgb[3 * at + 1] = green[ci];
          rgb[3 * at + 2] = blue[ci];
          alpha[at] = 255;
        }
      }
    }
  }
  if (auto* gdc = dynamic_cast<wxGCDC*>(&dc); gdc && gdc->GetGraphicsContext()) {
    // Without a display: the graphics context makes its bitmap from the image.
    wxGraphicsContext* gc = gdc->GetGraphicsContext();
    gc->DrawBitmap(gc->CreateBitmapFromImage(img), px, py, iw, ih);
  } else {
    dc.DrawBitmap(wxBitmap(img), px, py, true);
  }
}
