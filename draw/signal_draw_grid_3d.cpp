// The 3D surface of the grid drawer (line type 12): the engine's mesh is
// kept per world window, the view is taken over before every drawing, the
// box is drawn by the axis drawer's call and the surface by DrawSignal.
#include <wx/dc.h>

#include <algorithm>
#include <cmath>

#include "draw/canv_style.h"
#include "draw/pixel.h"
#include "draw/signal_draw_grid.h"
#include "draw/style_names.h"

namespace {

// The plot rectangle widened by (dx, dy) at its corner and (dw, dh) in size.
void set_viewport(CTovPlot3D& e, const CTovRect& r, int dx, int dy, int dw, int dh) {
  auto px = [](double v) { return static_cast<int16_t>(std::clamp<int32_t>(to_pixel(v), -30000, 30000)); };
  e.SetViewport(px(to_pixel(r.x) + dx), px(to_pixel(r.y) + dy), px(to_pixel(r.w) + dw), px(to_pixel(r.h) + dh));
}

}  // namespace

void CTovSignalDrawGrid::BuildMesh3D(CTovCanvStyle& style, int i) {
  engine.BuildMesh(style, i);
  set_viewport(engine, style.plotRect, -4, -4, 6, 8);
}

void CTovSignalDrawGrid::SetView3D(CTovCanvStyle& style) {
  const CTovSigStyle& s = style.Current().style;
  if (s.lineType[0] != kGrid3D) return;
  engine.SetLogAxes(s.logX, s.logY, s.logZ, s.logBaseZ > 0 ? std::log(s.logBaseZ) : 0.0);
  engine.SetPixelOffsets(static_cast<int16_t>(s.view3D.panX), static_cast<int16_t>(s.view3D.panY));
  engine.SetView(s.view3D);
}

void CTovSignalDrawGrid::DrawBox3D(wxDC& dc, CTovCanvStyle& style, const double ticks[9]) {
  if (style.Current().style.lineType[0] != kGrid3D) return;
  set_viewport(engine, style.plotRect, -4, -4, 6, 8);
  engine.RenderBox(dc, ticks, style);
}

void CTovSignalDrawGrid::DrawSurface3D(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  // Coloured surfaces are outlined in the channel's own colour, whatever
  // the background; the hidden-line fill is the canvas background.
  const int32_t mode = b.style.view3D.drawStyle;
  const int32_t colour = b.style.colour[0];
  dc.SetPen(mode == 2 || mode == 3 ? b.style.GetChannelPenRaw(colour, 0) : b.style.GetChannelPenAt(colour, 0));
  dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(CTovSigStyle::GetColour(b.style.bgColour), wxBRUSHSTYLE_SOLID));
  set_viewport(engine, style.plotRect, 1, 1, -2, -2);
  engine.Render(dc, &style);
}
