/*
 * Turns a three-channel signal into pixels point by point and draws them as a connected curve, as
 * symbols or as both. DrawSignal picks the form from the line type of channel 0 once SetupDC has
 * run; a line type it does not list draws nothing. Both curve methods read the points through XYZ
 * and place them with Project, skipping a point that is undefined or has no projection.
 */
#include "draw/signal_draw_3d.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

#include "draw/canv_style.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

// The three coordinates of a plot signal.
struct XYZ {
  const float* c[3] = {nullptr, nullptr, nullptr};
  int32_t n = 0;
  explicit XYZ(const CTovSignal* s) {
    if (!s || s->Dim < 3) return;
    n = s->GetSize();
    for (int16_t k = 0; k < 3; ++k) {
      const CTovChannel* ch = s->GetChannel(static_cast<int16_t>(k + 1));
      // A channel without data sets n back to 0, so the loops over the points do not run and the
      // null pointers are not read.
      if (!ch || !ch->Data) {
        n = 0;
        return;
      }
      c[k] = ch->Data;
      n = std::min(n, ch->Size);
    }
  }
  bool Defined(int32_t j) const { return c[0][j] != kUndefined && c[1][j] != kUndefined && c[2][j] != kUndefined; }
};

// Triangles whose apex lies on the point itself, as small symbols of size 2
// draw them.
void draw_small_triangle(wxDC& dc, int32_t x, int32_t y, bool filled) {
  const wxPoint p[3] = {{x - 2, y + 2}, {x, y}, {x + 2, y + 2}};
  if (filled) {
    dc.DrawPolygon(3, p, 0, 0, wxODDEVEN_RULE);
    return;
  }
  dc.DrawLine(p[0], p[1]);
  dc.DrawLine(p[1], p[2]);
  dc.DrawLine(p[2], p[0]);
}

}  // namespace

bool CTovSignalDraw3D::Project(const CTovCanvStyle& style, int i, double x, double y, double z, wxPoint* pixel) {
  const CTovSigBlock& b = style.Block(i);
  const CTovView3D& v = b.style.view3D;
  double lo = 0, hi = 0;
  if (b.signal) b.signal->GetYRange(lo, hi);
  double ry = std::max(std::fabs(lo), std::fabs(hi));
  // Written as !(ry > 0) so that NaN also falls back to 1; ry is a divisor below.
  if (!(ry > 0) || !std::isfinite(ry)) ry = 1.0;
  const double sa = std::sin(v.curveAzim), ca = std::cos(v.curveAzim);
  const double sb = std::sin(v.curveElev), cb = std::cos(v.curveElev);
  const double px = -sa * x + ca * y;
  const double py = -cb * ca * x - cb * sa * y + sb * z;
  const double d = -sb * ca * x - sb * sa * y - cb * z;
  // With curveDist 100, ry 50 and d 10 the depth is 100 - 200 * 10 / 50 = 60; a plot 480 high then
  // gives the scale 480 / (4 * 60) = 2.
  const double depth = v.curveDist - 200.0 * d / ry;
  if (depth == 0) return false;
  const double s = style.plotRect.h / (4.0 * depth);
  pixel->x = style.WorldToPixelX(s * px);
  pixel->y = style.WorldToPixelY(s * py);
  return true;
}

void CTovSignalDraw3D::DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) {
  channel = 0;
  SetupDC(dc, style, i);
  switch (style.Block(i).style.lineType[0]) {
    case kLine:
    case kLineDash:
      DrawCurveLines(dc, style, i);
      break;
    case kLinePoint:
      DrawCurveLines(dc, style, i);
      DrawCurvePoints(dc, style, i);
      break;
    case kPoint:
      DrawCurvePoints(dc, style, i);
      break;
    case kContour:
      DrawContourLines(dc, style, i);
      break;
    default:
      break;
  }
}

void CTovSignalDraw3D::DrawCurveLines(wxDC& dc, CTovCanvStyle& style, int i) {
  const XYZ d(style.Block(i).signal);
  bool started = false;
  wxPoint prev;
  for (int32_t j = 0; j < d.n; ++j) {
    wxPoint p;
    if (!d.Defined(j) || !Project(style, i, d.c[0][j], d.c[1][j], d.c[2][j], &p)) continue;
    // A skipped point leaves prev alone, so the next usable point is joined to the last usable
    // one.
    if (started && p != prev) dc.DrawLine(prev, p);
    started = true;
    prev = p;
  }
}

void CTovSignalDraw3D::DrawCurvePoints(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  const XYZ d(b.signal);
  const int32_t kind = b.style.pointType[0];
  const int32_t k = b.style.drawWidth[0] + (b.style.lineType[0] == kLinePoint ? 2 : 0);
  // A start value no plotted point should have, so the first symbol is not taken for a repeat.
  wxPoint prev(INT32_MIN, INT32_MIN);
  for (int32_t j = 0; j < d.n; ++j) {
    wxPoint p;
    if (!d.Defined(j) || !Project(style, i, d.c[0][j], d.c[1][j], d.c[2][j], &p) || p == prev) continue;
    prev = p;
    if (kind == 7) {
      DrawCircle(dc, p.x, p.y, 4);
      // With k = 7 the circles are 4, 5 and 6, which thickens the ring; up to k = 5 only the first
      // is drawn.
      for (int32_t r = 5; r < k; ++r) DrawCircle(dc, p.x, p.y, r);
    } else if (kind >= 1 && kind <= 9) {
      if (k == 1 && (kind == 2 || kind == 4)) draw_small_triangle(dc, p.x, p.y, kind == 4);
      else DrawSymbol(dc, p.x, p.y, k == 1 ? 2 : k, kind);
    } else if (k == 1) {
      dc.DrawPoint(p);
    } else {
      dc.DrawEllipse(p.x, p.y, k, k);
    }
  }
}
