// The frame box of the 3D surface: three axis edges with tick marks, numbers
// and unit titles, optional back walls (filled or as edges), grid lines on
// the walls at the tick positions, and the edges in front of the surface.
//
// Box points, from the mesh's bounding box moved out by the margins:
//   P0 (xmin, ymin, bottom)   P1 (xmax, ymin, bottom)   P2 (xmin, back, bottom)
//   P3 (xmin, back, zmax)     P4 (xmax, back, bottom)   P5 (xmax, ymin, zmax)
//   P6 (xmax, back, zmax)
// with back = ymax + g and bottom = zmin - margin. The x axis is P0-P1, the
// y axis P0-P2, the z axis P2-P3.
#include <wx/brush.h>
#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "draw/canv_style.h"
#include "draw/number_format.h"
#include "draw/pixel.h"
#include "draw/surface_3d.h"
#include "draw/text_layout.h"
#include "signal/listed_signal.h"

namespace {

// A wall colour: each component lowered by the amount unless it would fall
// below 0.
wxColour darkened(const wxColour& c, int by) {
  auto down = [by](unsigned char v) { return static_cast<unsigned char>(v >= by ? v - by : v); };
  return wxColour(down(c.Red()), down(c.Green()), down(c.Blue()));
}

// At most this many ticks per axis, whatever the tick values say.
constexpr int kMaxTicks = 1000;

}  // namespace

void CTovPlot3D::WorldLine(const Point3& a, const Point3& b) {
  ClipLine(*dc, ProjectPoint(a.x, a.y, a.z), ProjectPoint(b.x, b.y, b.z));
}

void CTovPlot3D::BoxLine(int p, int q) { ClipLine(*dc, boxScreen[p], boxScreen[q]); }

void CTovPlot3D::UseLabelFrame(bool on) {
  if (on) {
    savedCentreX = centreX, savedCentreY = centreY, savedFocal = focal;
    centreX = labelCentreX, centreY = labelCentreY, focal = labelFocal;
  } else {
    centreX = savedCentreX, centreY = savedCentreY, focal = savedFocal;
  }
}

void CTovPlot3D::RenderBox(wxDC& d, const double ticks[9], const CTovCanvStyle& style) {
  if (!HasMesh() || demo) return;
  std::copy(ticks, ticks + 9, tickRange);
  dc = &d;
  PrepareView();
  pen = d.GetPen();
  labelCentreX = centreX, labelCentreY = centreY, labelFocal = focal;
  const CTovSigStyle& st = style.Current().style;
  const float g = columns / 20.0f;
  const float vm = st.view3D.contour ? 6 * g : g;
  static constexpr int kCorner[7] = {0, 1, 3, 7, 2, 5, 6};
  static constexpr int kMove[7][3] = {{0, 0, 1}, {0, 0, 1}, {0, -1, 1}, {0, -1, 0}, {0, -1, 1}, {0, 0, 0}, {0, -1, 0}};
  for (int k = 0; k < 7; ++k) {
    const Point3& c = corner[kCorner[k]];
    boxWorld[k] = {c.x - kMove[k][0] * g, c.y - kMove[k][1] * g, c.z - kMove[k][2] * vm};
    boxScreen[k] = ProjectPoint(boxWorld[k].x, boxWorld[k].y, boxWorld[k].z);
  }
  boxReady = true;
  DrawAxis(kAxisX, style);
  DrawAxis(kAxisY, style);
  DrawAxis(kAxisZ, style);
  // Grid lines need the walls; the style itself is left as the user set it.
  const bool frame = st.frame || st.gridX || st.gridY;
  if (frame) {
    if (st.bgColour != st.bgColourArea) {
      const wxColour wall = CTovSigStyle::GetColour(st.bgColourArea);
      const int walls[3][4] = {{3, 6, 4, 2}, {6, 5, 1, 4}, {2, 4, 1, 0}};
      const int dark[3] = {0, 30, 60};
      for (int w = 0; w < 3; ++w) {
        wxPoint p[4];
        for (int j = 0; j < 4; ++j) p[j] = wxPoint(to_pixel(boxScreen[walls[w][j]].x), to_pixel(boxScreen[walls[w][j]].y));
        d.SetBrush(*wxTheBrushList->FindOrCreateBrush(darkened(wall, dark[w]), wxBRUSHSTYLE_SOLID));
        d.DrawPolygon(4, p, 0, 0, wxODDEVEN_RULE);
      }
    } else {
      const int lines[6][2] = {{3, 6}, {2, 4}, {6, 5}, {4, 6}, {1, 5}, {1, 4}};
      for (const auto& l : lines) BoxLine(l[0], l[1]);
    }
    DrawWallGrid(style, st.gridY, st.gridX, st.gridX);
  }
  dc = nullptr;
}

// Grid lines of the walls at the stored ticks: z lines on both back walls,
// x lines on the wall through P2, y lines on the wall through P1.
void CTovPlot3D::DrawWallGrid(const CTovCanvStyle&, bool zLines, bool xLines, bool yLines) {
  const float bottom = corner[0].z, top = boxWorld[3].z;
  if (zLines)
    for (int k = 0; k < tickCount[kAxisZ]; ++k) {
      const float h = static_cast<float>(bottom + tickOffset[kAxisZ][static_cast<size_t>(k)]);
      const Point3 a{boxWorld[2].x, boxWorld[2].y, h}, b{boxWorld[4].x, boxWorld[4].y, h}, c{boxWorld[1].x, boxWorld[1].y, h};
      WorldLine(a, b);
      WorldLine(c, b);
    }
  if (tickCount[kAxisZ] < 1) return;
  const float from = static_cast<float>(bottom + tickOffset[kAxisZ][0]);
  if (xLines)
    for (int k = 0; k < tickCount[kAxisX]; ++k) {
      const float x = static_cast<float>(boxWorld[2].x + tickOffset[kAxisX][static_cast<size_t>(k)]);
      WorldLine({x, boxWorld[2].y, from}, {x, boxWorld[2].y, top});
    }
  if (yLines)
    for (int k = 0; k < tickCount[kAxisY]; ++k) {
      const float y = static_cast<float>(boxWorld[1].y + tickOffset[kAxisY][static_cast<size_t>(k)]);
      WorldLine({boxWorld[1].x, y, from}, {boxWorld[1].x, y, top});
    }
}

void CTovPlot3D::DrawFrontEdges(const CTovCanvStyle& style, bool axes) {
  if (!boxReady) return;
  const CTovSigStyle& st = style.Current().style;
  const bool frame = st.frame || st.gridX || st.gridY;
  const wxPen before = dc->GetPen();
  UseLabelFrame(true);
  for (int k = 0; k < 7; ++k) boxScreen[k] = ProjectPoint(boxWorld[k].x, boxWorld[k].y, boxWorld[k].z);
  dc->SetPen(pen);
  if (axes) {
    DrawAxis(kAxisX, style);
    DrawAxis(kAxisY, style);
  }
  if (ViewCosine(3)[1] <= 0) {
    DrawAxis(kAxisZ, style);
    if (frame) {
      BoxLine(4, 6);
      BoxLine(3, 6);
      BoxLine(2, 4);
      if (st.gridY && st.gridX) DrawWallGrid(style, true, true, false);
    }
  }
  if (frame && ViewCosine(1)[0] < 0.09) {
    BoxLine(1, 5);
    BoxLine(1, 4);
    BoxLine(6, 5);
    BoxLine(4, 6);
    if (st.gridY && st.gridX) DrawWallGrid(style, true, false, true);
  }
  UseLabelFrame(false);
  dc->SetPen(before);
}

// One axis: its edge, its unit title, its ticks with labels.
void CTovPlot3D::DrawAxis(Axis axis, const CTovCanvStyle& style) {
  const CTovSigBlock& b = style.Current();
  static constexpr int kEdge[3][2] = {{0, 1}, {0, 2}, {2, 3}};
  const ScreenPoint p = boxScreen[kEdge[axis][0]], q = boxScreen[kEdge[axis][1]];
  BoxLine(kEdge[axis][0], kEdge[axis][1]);
  if (b.listed) {
    const std::string& unit = axis == kAxisX ? b.listed->UnitX : axis == kAxisY ? b.listed->UnitY : b.listed->UnitZ;
    if (!unit.empty()) {
      const int len = text_chars(unit);
      if (axis == kAxisX) dc_draw_text(*dc, unit, to_pixel(boxScreen[1].x + 20), to_pixel(boxScreen[1].y + 30));
      else if (axis == kAxisY) dc_draw_text(*dc, unit, to_pixel(boxScreen[2].x - 8.0 * len - 30), to_pixel(boxScreen[2].y + 20));
      else dc_draw_text(*dc, unit, to_pixel(boxScreen[3].x - 20), to_pixel(boxScreen[3].y - 30));
    }
  }
  tickCount[axis] = 0;
  const double length = std::hypot(double(q.x) - p.x, double(q.y) - p.y);
  if (length < (axis == kAxisZ ? 50 : 80)) return;
  const double lo = tickRange[3 * axis], hi = tickRange[3 * axis + 1], step = tickRange[3 * axis + 2];
  if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi) || (hi - lo) / step > kMaxTicks) return;
  const bool log = axis == kAxisX ? b.style.logX : axis == kAxisY ? b.style.logY : b.style.logZ;
  const double base = axis == kAxisX ? b.style.logBaseX : axis == kAxisY ? b.style.logBaseY : b.style.logBaseZ;
  double factor = 1;
  if (axis != kAxisZ && !log && (hi - lo) / step > 0 && length / ((hi - lo) / step) < (axis == kAxisX ? 38 : 40))
    factor = 2;
  const double origin = axis == kAxisX ? x0 : axis == kAxisY ? y0 : 0.0;
  // The z axis uses the logarithm of its base as the grid drawer passed it.
  const double lnb = axis == kAxisZ && lnBaseZ > 0 ? lnBaseZ : std::log(base);
  // Minor ticks of a logarithmic axis with whole-decade steps.
  int minorStart = 0, minorStep = 1;
  if (log && step == 1 && base > 1) {
    double span;
    if (axis == kAxisZ) {
      span = std::log(std::max(zMax, 1e-300)) / lnb - std::log(std::max(zMin, 1e-300)) / lnb;
      minorStart = span >= 10 ? 10 : 2;
      minorStep = span >= 10 ? 5 : span >= 5 ? 3 : 1;
    } else {
      span = axis == kAxisX ? b.worldMax.x - b.worldMin.x : b.worldMax.y - b.worldMin.y;
      minorStart = span > 10.1 ? 10 : 2;
      minorStep = span > 10.1 ? 5 : span > 5.1 ? 3 : 1;
    }
  }
  int n = 0;
  for (double v = lo - origin; v < hi - origin && n <= kMaxTicks; v += factor * step, ++n) {
    // The offset of a value along its edge.
    auto offset = [&](double value) {
      if (axis == kAxisZ) {
        const double ext = corner[4].z - corner[0].z;
        if (!log) return (value - zMin) / (zMax - zMin) * ext;
        const double a = std::log(std::max(zMin, 1e-300)) / lnb, c = std::log(std::max(zMax, 1e-300)) / lnb;
        return c != a ? (value - a) * ext / (c - a) : 0.0;
      }
      const bool ax = axis == kAxisX;
      const double ext = ax ? corner[1].x - corner[0].x : corner[3].y - corner[0].y;
      if (log) {
        const double w0 = ax ? b.worldMin.x : b.worldMin.y, w1 = ax ? b.worldMax.x : b.worldMax.y;
        return w1 != w0 ? (value - w0) * ext / (w1 - w0) : 0.0;
      }
      const double full = (ax ? columns - 1 : rows - 1) * (ax ? dx : dy);
      return full != 0 ? value / full * ext : 0.0;
    };
    DrawTick(axis, v, offset(v), true, style);
    if (minorStart > 0)
      for (int k = minorStart; k < static_cast<int>(base); k += minorStep) {
        const double m = v + std::log(k) / lnb;
        DrawTick(axis, m, offset(m), false, style);
      }
  }
}

void CTovPlot3D::DrawTick(Axis axis, double value, double offset, bool major, const CTovCanvStyle& style) {
  const CTovSigBlock& b = style.Current();
  const double shown = axis == kAxisX ? b.ToValueX(value) : axis == kAxisY ? b.ToValueY(value) : b.ToValueZ(value);
  if (axis == kAxisX && (shown > (columns - 1) * dx || shown < 0)) return;
  if (axis == kAxisY && (shown > (rows - 1) * dy || shown < 0)) return;
  if (axis == kAxisZ && !(shown >= zMin && shown <= zMax)) return;
  if (!(offset >= 0)) return;
  if (tickCount[axis] < 20) tickOffset[axis][static_cast<size_t>(tickCount[axis])] = offset;
  if (tickCount[axis] < 20) ++tickCount[axis];
  const double ext = corner[3].y - corner[0].y;
  const float off = static_cast<float>(offset);
  Point3 on, mark, label;
  if (axis == kAxisX) {
    on = {boxWorld[0].x + off, boxWorld[0].y, boxWorld[0].z};
    const float t = static_cast<float>(ext / (major ? 30 : 50));
    mark = {on.x, on.y - t, on.z};
    label = {on.x, mark.y - static_cast<float>(ext / 50), on.z};
  } else if (axis == kAxisY) {
    on = {boxWorld[0].x, boxWorld[0].y + off, boxWorld[0].z};
    const float t = static_cast<float>(ext / (major ? 30 : 50));
    mark = {on.x - t, on.y, on.z};
    label = {mark.x - static_cast<float>(ext / 50), on.y, on.z};
  } else {
    // z ticks start at the mesh bottom.
    on = {boxWorld[2].x, boxWorld[2].y, corner[0].z + off};
    const float t = static_cast<float>(ext / (major ? 20 : 40));
    mark = {on.x, on.y + t, on.z};
    label = {on.x, mark.y + static_cast<float>(ext / 50), on.z};
  }
  WorldLine(on, mark);
  if (!major) return;
  const CTovSigStyle& st = b.style;
  const double printed = shown + (axis == kAxisX ? x0 : axis == kAxisY ? y0 : 0.0);
  const std::string text = strip_leading_blanks(format_number(axis == kAxisX ? st.formatX : st.formatY, printed));
  if (text.empty()) return;
  const ScreenPoint s = ProjectPoint(label.x, label.y, label.z);
  const int len = text_chars(text), cw = std::max(1, dc->GetCharWidth());
  int32_t x = to_pixel(s.x), y = to_pixel(s.y);
  if (axis == kAxisY) x -= (len / 2 + 1) * cw;
  if (axis == kAxisZ) x -= (len + 1) * cw, y -= 10;
  dc_draw_text(*dc, text, x, y);
}
