#include "draw/signal_draw_grid.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "draw/canv_style.h"
#include "draw/cell_outline.h"
#include "draw/contour_maps.h"
#include "draw/copy_mode.h"
#include "draw/grid_contour_signal.h"
#include "draw/pixel.h"
#include "draw/style_names.h"
#include "draw/surface_raster.h"
#include "signal/listed_signal.h"

namespace {

const CTovSigGrid* grid_of(const CTovCanvStyle& style, int i) {
  const CTovSignal* s = style.Block(i).listed;
  if (!s || s->Type != kSigGrid || !s->Grid.rows || s->Grid.xsize < 2 || s->Grid.ysize < 2) return nullptr;
  return &s->Grid;
}

// Far enough outside any picture; lines are cut there.
constexpr int32_t kFar = 1 << 24;

double max4(double a, double b, double c, double d) { return std::max(std::max(a, b), std::max(c, d)); }

// The pixel positions of n grid lines k * step, and the same positions each
// once in a row of equal ones (the lines to draw).
template <class ToPixel>
std::vector<int32_t> line_positions(int32_t n, double step, ToPixel to_pixel, std::vector<int32_t>* distinct) {
  std::vector<int32_t> at(static_cast<size_t>(n));
  distinct->clear();
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = to_pixel(k * step);
    at[static_cast<size_t>(k)] = p;
    if (distinct->empty() || distinct->back() != p) distinct->push_back(p);
  }
  return at;
}

struct PixelBox {
  int32_t left, top, right, bottom;
};

// The plot and an outline's reach around it: what a drawing without a
// clipping box can change.
PixelBox PlotBox(const CTovCanvStyle& style) {
  const CTovRect& pr = style.plotRect;
  const int32_t reach = 3;
  return {to_pixel(pr.x) - reach, to_pixel(pr.y) - reach, to_pixel(pr.x + pr.w) + reach, to_pixel(pr.y + pr.h) + reach};
}

bool thin_solid_pen(const wxPen& pen) {
  return pen.GetWidth() == 1 && pen.GetStyle() == wxPENSTYLE_SOLID && pen.GetJoin() != wxJOIN_MITER;
}

bool defined_cell(float v) { return v != kUndefined && std::isfinite(v); }

bool any_gap(const CTovSigGrid& g) {
  for (int32_t r = 0; r < g.ysize; ++r)
    for (int32_t c = 0; c < g.xsize; ++c)
      if (!defined_cell(g.rows[r][c])) return true;
  return false;
}

// The smallest distance in pixels between neighbouring positions (a large
// one for fewer than two).
int64_t smallest_step(const std::vector<int32_t>& at) {
  int64_t step = INT64_MAX;
  for (size_t q = 1; q < at.size(); ++q) step = std::min(step, std::abs(int64_t{at[q]} - at[q - 1]));
  return step;
}

bool steps_within_a_pixel(const std::vector<int32_t>& X) {
  for (size_t q = 1; q < X.size(); ++q)
    if (std::abs(int64_t{X[q]} - X[q - 1]) > 1) return false;
  return true;
}

// The profile pictures of a grid whose positions lie at most a pixel apart,
// filled into an image column by column as the cells drawn one by one, each
// outlined one pixel wide in its fill colour, would cover them: in a pixel
// column a cell covers the heights of its two profiles at its positions in
// that column and, where it reaches into the next column, half the way
// towards the heights there. Later cells cover earlier ones; a cell with an
// undefined value is a gap. The cells are taken from the last: what they
// cover in a column is one run (neighbouring cells share a position, and
// neighbouring bands a profile), so an earlier cell fills only what lies
// outside it. Runs that do not meet (next to a gap) are filled pixel by
// pixel where nothing lies yet.
struct ColourRamp {
  const uint8_t *red, *green, *blue;
  double lo, hi;
};

template <class ZAt, class ValueAt>
void draw_profile_columns(wxDC& dc, const std::vector<int32_t>& X, int32_t profiles, ZAt zAt, ValueAt valueAt,
                          const ColourRamp& ramp, PixelBox box) {
  const int32_t positions = static_cast<int32_t>(X.size());
  if (positions < 2 || profiles < 2) return;
  const auto [xmin, xmax] = std::minmax_element(X.begin(), X.end());
  const int32_t from = std::max(*xmin, box.left), to = std::min(*xmax, box.right);
  if (from > to || box.top > box.bottom) return;
  const int32_t w = to - from + 1, h = box.bottom - box.top + 1;
  // Per column: the cells that touch it, and the run later cells cover.
  struct Column {
    int32_t cellFrom = INT32_MAX, cellTo = -1;
    int64_t lo = 0, hi = 0;
    bool painted = false, oneRun = true;
  };
  std::vector<Column> columns(static_cast<size_t>(w));
  for (int32_t q = 0; q < positions; ++q) {
    const int32_t x = X[static_cast<size_t>(q)];
    if (x < from || x > to) continue;
    Column& col = columns[static_cast<size_t>(x - from)];
    col.cellFrom = std::min(col.cellFrom, std::max(q - 1, 0));
    col.cellTo = std::min(q, positions - 2);
  }
  wxImage img(w, h, true);
  img.InitAlpha();
  std::fill_n(img.GetAlpha(), static_cast<size_t>(w) * h, 0);
  unsigned char* rgb = img.GetData();
  unsigned char* alpha = img.GetAlpha();
  // The heights of the band's two profiles at every position, and the
  // colour of each of its cells (-1: a gap).
  std::vector<int32_t> zLower(static_cast<size_t>(positions)), zUpper(static_cast<size_t>(positions));
  std::vector<int> colour(static_cast<size_t>(positions - 1));
  for (int32_t q = 0; q < positions; ++q) zUpper[static_cast<size_t>(q)] = zAt(profiles - 1, q);
  for (int32_t k = profiles - 2; k >= 0; --k) {
    for (int32_t q = 0; q < positions; ++q) zLower[static_cast<size_t>(q)] = zAt(k, q);
    for (int32_t j = 0; j + 1 < positions; ++j) {
      const float v[4] = {valueAt(k, j), valueAt(k, j + 1), valueAt(k + 1, j), valueAt(k + 1, j + 1)};
      const bool cell = defined_cell(v[0]) && defined_cell(v[1]) && defined_cell(v[2]) && defined_cell(v[3]);
      colour[static_cast<size_t>(j)] = cell ? contour_index(max4(v[0], v[1], v[2], v[3]), ramp.lo, ramp.hi) : -1;
    }
    for (int32_t cx = 0; cx < w; ++cx) {
      Column& col = columns[static_cast<size_t>(cx)];
      const int32_t x = from + cx;
      auto fill = [&](int64_t y0, int64_t y1, int c, bool checked) {
        y0 = std::max<int64_t>(y0, box.top);
        y1 = std::min<int64_t>(y1, box.bottom);
        for (int64_t y = y0; y <= y1; ++y) {
          const size_t at = static_cast<size_t>(y - box.top) * static_cast<size_t>(w) + static_cast<size_t>(cx);
          if (checked && alpha[at]) continue;
          rgb[3 * at] = ramp.red[c];
          rgb[3 * at + 1] = ramp.green[c];
          rgb[3 * at + 2] = ramp.blue[c];
          alpha[at] = 255;
        }
      };
      for (int32_t j = col.cellTo; j >= col.cellFrom; --j) {
        const int c = colour[static_cast<size_t>(j)];
        if (c < 0) continue;
        int64_t a = INT64_MAX, b = INT64_MIN;
        for (int32_t side = 0; side < 2; ++side) {
          const size_t p = static_cast<size_t>(j + side), o = static_cast<size_t>(j + 1 - side);
          for (const std::vector<int32_t>* z : {&zLower, &zUpper}) {
            const int64_t zp = (*z)[p], zo = (*z)[o];
            // A position in the next column: half the way from this one.
            const int64_t y = X[p] == x ? zp : zo + (zp - zo) / 2;
            a = std::min(a, y);
            b = std::max(b, y);
          }
        }
        if (!col.painted) {
          fill(a, b, c, false);
        } else if (col.oneRun && b >= col.lo - 1 && a <= col.hi + 1) {
          fill(a, col.lo - 1, c, false);
          fill(col.hi + 1, b, c, false);
        } else {
          col.oneRun = false;
          fill(a, b, c, true);
        }
        col.lo = col.painted ? std::min(col.lo, a) : a;
        col.hi = col.painted ? std::max(col.hi, b) : b;
        col.painted = true;
      }
    }
    zUpper.swap(zLower);
  }
  draw_image_on(dc, img, from, box.top);
}

}  // namespace

CTovSignalDrawGrid::CTovSignalDrawGrid() = default;
CTovSignalDrawGrid::~CTovSignalDrawGrid() = default;

CTovSignal* CTovSignalDrawGrid::MakeContourSignal(CTovCanvStyle& style, int i) {
  CTovSigBlock& b = style.Block(i);
  const CTovSignal* grid = b.listed;
  if (!grid || grid->Type != kSigGrid || !grid->Grid.rows) return nullptr;
  // The level legend is drawn before the lines: both in the block's colour map.
  if (colourMap != b.style.colourMap) SetStyle(b.style.colourMap);
  // The settings allow 1 to 30 levels; a stored value outside is held to them.
  const int32_t levels = std::clamp(b.style.isolines, 1, 30);
  if (contourSignal && (contourLevels != levels || contourSource != grid->GetSerial())) {
    if (b.signal == contourSignal.get()) b.signal = b.listed;
    contourSignal.reset();
  }
  if (!contourSignal) {
    contourLevels = levels;
    contourSource = grid->GetSerial();
    contourSignal = make_contour_signal(*grid, levels);
  }
  if (contourSignal) b.signal = contourSignal.get();
  return contourSignal.get();
}

void CTovSignalDrawGrid::DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  // The block's colour map, whichever the drawer held before.
  if (colourMap != b.style.colourMap) SetStyle(b.style.colourMap);
  if (b.style.lineType[0] == kContour) {
    // The contour lines of the block's signal, once it is the contour signal.
    if (b.signal && b.signal->Type == kSigContour) CTovSignalDraw3D::DrawSignal(dc, style, i);
    return;
  }
  const CTovSigGrid* g = grid_of(style, i);
  if (!g || !g->GetValueRange(lo, hi)) return;
  gaps = any_gap(*g);
  // The fills of the colour indices, and their pens for cells drawn without
  // outline (looked up once, not per cell).
  cellBrushes.clear();
  cellPens.clear();
  for (int c = 0; c < kContourColours; ++c) {
    const wxColour colour(red[c], green[c], blue[c]);
    cellBrushes.emplace_back(colour, wxBRUSHSTYLE_SOLID);
    cellPens.emplace_back(colour, 1, wxPENSTYLE_SOLID);
  }
  const int32_t surface = b.style.view3D.drawStyle;
  dc.SetPen(surface == 2 || surface == 3 ? b.style.GetChannelPenRaw(b.style.colour[0], 0)
                                         : b.style.GetChannelPenAt(b.style.colour[0], 0));
  use_copy_mode(dc);
  // What lies outside the clipping box (and beyond the reach of an
  // outline) cannot change a pixel: it is left out, so a zoomed-in grid
  // draws only its visible cells.
  wxRect box;
  const int32_t reach = std::max(dc.GetPen().GetWidth(), 1) + 1;
  if (dc.GetClippingBox(box)) {
    visibleLeft = box.x - reach;
    visibleTop = box.y - reach;
    visibleRight = box.x + box.width + reach;
    visibleBottom = box.y + box.height + reach;
  } else {
    visibleLeft = visibleTop = INT32_MIN;
    visibleRight = visibleBottom = INT32_MAX;
  }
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

bool CTovSignalDrawGrid::Visible(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  return std::max(x0, x1) >= visibleLeft && std::min(x0, x1) <= visibleRight && std::max(y0, y1) >= visibleTop &&
         std::min(y0, y1) <= visibleBottom;
}

void CTovSignalDrawGrid::FillQuad(wxDC& dc, double value, bool outlined) {
  const auto [xl, xr] = std::minmax({points[0].x, points[1].x, points[2].x, points[3].x});
  const auto [yt, yb] = std::minmax({points[0].y, points[1].y, points[2].y, points[3].y});
  if (!Visible(xl, xr, yt, yb)) return;
  const size_t c = static_cast<size_t>(contour_index(value, lo, hi));
  dc.SetBrush(cellBrushes[c]);
  if (!outlined) dc.SetPen(cellPens[c]);
  dc.DrawPolygon(4, points.data(), 0, 0, wxODDEVEN_RULE);
}

// Bands between neighbouring profiles, drawn band after band from profile
// 0, each cell after cell from position 0: valueAt(k, q) is the value of
// profile k at position q, X[q] its pixel column. Cells with an undefined
// value are gaps. Positions closer than an outline needs (cell_outline.h)
// give cells drawn in their colour alone: outlined one pixel wide in their
// fill colour by the image rasteriser (one image for the picture), or, at
// most a pixel apart, by columns into an image.
//
// A cell's quadrilateral is left out when what comes later covers it: with
// a solid one-pixel pen a quadrilateral touches no pixel outside its own
// columns and the rows of its corners, and every pixel centre between two
// later profiles (in the same cell) lies inside a later band or on its
// outline. So when one later profile lies at or above the quadrilateral's
// top at both of the cell's sides, and one at or below its bottom, nothing
// of it would be seen. (Not with gaps: a later gap covers nothing.)
template <class ValueAt>
void CTovSignalDrawGrid::DrawProfiles(wxDC& dc, const CTovCanvStyle& style, const std::vector<int32_t>& X,
                                      int32_t profiles, ValueAt valueAt) {
  // Pixels in or out, not blended (as the image device context draws).
  wxGraphicsContext* gc = nullptr;
  if (auto* gdc = dynamic_cast<wxGCDC*>(&dc)) gc = gdc->GetGraphicsContext();
  const wxAntialiasMode was = gc ? gc->GetAntialiasMode() : wxANTIALIAS_NONE;
  if (gc) gc->SetAntialiasMode(wxANTIALIAS_NONE);
  auto zAt = [&](int32_t k, int32_t q) { return style.WorldToPixelZ(valueAt(k, q)); };
  const PixelBox seen{visibleLeft, visibleTop, visibleRight, visibleBottom};
  const wxPen pen = dc.GetPen();
  const bool outlined = outline_fits(smallest_step(X), pen.GetWidth());
  if (!outlined && steps_within_a_pixel(X)) {
    // The image covers the visible box; without a clipping box, the plot
    // and an outline's reach around it.
    PixelBox box = seen;
    if (seen.left == INT32_MIN) box = PlotBox(style);
    draw_profile_columns(dc, X, profiles, zAt, valueAt, ColourRamp{red, green, blue, lo, hi}, box);
  } else {
    auto defined = [&](int32_t k, int32_t q) {
      return defined_cell(valueAt(k, q)) && defined_cell(valueAt(k, q + 1)) && defined_cell(valueAt(k + 1, q)) &&
             defined_cell(valueAt(k + 1, q + 1));
    };
    // The cells whose columns meet the visible box; the others are never seen.
    std::vector<int32_t> cells;
    for (size_t q = 0; q + 1 < X.size(); ++q)
      if (std::max(X[q], X[q + 1]) >= seen.left && std::min(X[q], X[q + 1]) <= seen.right)
        cells.push_back(static_cast<int32_t>(q));
    const size_t n = cells.size();
    std::vector<uint8_t> hidden;
    if ((!outlined || thin_solid_pen(pen)) && !gaps && n > 0 && profiles > 2) {
      hidden.assign(static_cast<size_t>(profiles - 1) * n, 0);
      // Per cell, over the profiles after the band: the highest of their
      // upper sides and the lowest of their lower sides (pixel rows grow
      // downwards).
      std::vector<int32_t> above(n, INT32_MAX), below(n, INT32_MIN);
      auto add = [&](int32_t k, size_t j) {
        const int32_t z0 = zAt(k, cells[j]), z1 = zAt(k, cells[j] + 1);
        above[j] = std::min(above[j], std::max(z0, z1));
        below[j] = std::max(below[j], std::min(z0, z1));
      };
      for (int32_t k = profiles - 2; k >= 0; --k) {
        for (size_t j = 0; j < n; ++j) {
          const int32_t q = cells[j];
          const auto [zl, zh] = std::minmax({zAt(k, q), zAt(k, q + 1), zAt(k + 1, q + 1), zAt(k + 1, q)});
          if (above[j] <= zl && below[j] >= zh) hidden[static_cast<size_t>(k) * n + j] = 1;
        }
        // The band before this one is followed by this band's profiles.
        for (size_t j = 0; j < n; ++j) {
          add(k, j);
          add(k + 1, j);
        }
      }
    }
    // Cells without outline (a few pixels wide) are filled and outlined in
    // their colour by the image rasteriser, in the same order: one image
    // instead of a polygon call per cell.
    std::unique_ptr<CTovSurfaceRaster> raster;
    if (!outlined) {
      PixelBox box = seen;
      if (seen.left == INT32_MIN) box = PlotBox(style);
      raster = std::make_unique<CTovSurfaceRaster>(box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1);
      if (!raster->IsOk()) raster.reset();
    }
    for (int32_t k = 0; k + 1 < profiles; ++k) {
      for (size_t j = 0; j < n; ++j) {
        if (!hidden.empty() && hidden[static_cast<size_t>(k) * n + j]) continue;
        const int32_t q = cells[j];
        if (gaps && !defined(k, q)) continue;
        const int32_t x0 = X[static_cast<size_t>(q)], x1 = X[static_cast<size_t>(q) + 1];
        const float a0 = valueAt(k, q), a1 = valueAt(k, q + 1), p1 = valueAt(k + 1, q + 1), p0 = valueAt(k + 1, q);
        points = {wxPoint(x0, style.WorldToPixelZ(a0)), wxPoint(x1, style.WorldToPixelZ(a1)),
                  wxPoint(x1, style.WorldToPixelZ(p1)), wxPoint(x0, style.WorldToPixelZ(p0))};
        if (!raster) {
          FillQuad(dc, max4(a0, a1, p1, p0), outlined);
          continue;
        }
        const int c = contour_index(max4(a0, a1, p1, p0), lo, hi);
        const CTovSurfaceRaster::Rgb colour(red[c], green[c], blue[c]);
        CTovSurfaceRaster::Point corners[4];
        for (int e = 0; e < 4; ++e)
          corners[e] = {static_cast<float>(points[static_cast<size_t>(e)].x), static_cast<float>(points[static_cast<size_t>(e)].y)};
        raster->StrokedQuad(corners, colour);
      }
    }
    if (raster) raster->DrawOn(dc);
    dc.SetPen(pen);
  }
  if (gc) gc->SetAntialiasMode(was);
}

// The world window of a grid starts at its first column and row: column c
// lies at c * Scale, row r at r * yscale (the origins are the axes' labels).
// Rows over x: the bands from the last row, cells from the first column.
void CTovSignalDrawGrid::DrawProfilesX(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSignal& s = *style.Block(i).listed;
  const CTovSigGrid& g = s.Grid;
  std::vector<int32_t> distinct;
  const std::vector<int32_t> X =
      line_positions(g.xsize, s.Scale, [&](double x) { return style.WorldToPixelX(x); }, &distinct);
  const int32_t last = g.ysize - 1;
  DrawProfiles(dc, style, X, g.ysize, [&](int32_t k, int32_t q) { return g.rows[last - k][q]; });
}

// Columns over y: the bands from the first column, cells from the first row.
// The horizontal axis is the grid's y axis, whose origin the block's x
// origin holds; the x mapping adds the x origin of the drawn signal, which
// is taken off again.
void CTovSignalDrawGrid::DrawProfilesY(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  const CTovSigGrid& g = b.listed->Grid;
  const double toWorld = b.originX - (b.signal ? b.signal->Shift : 0.0);
  std::vector<int32_t> distinct;
  const std::vector<int32_t> X =
      line_positions(g.ysize, g.yscale, [&](double y) { return style.WorldToPixelX(y + toWorld); }, &distinct);
  DrawProfiles(dc, style, X, g.xsize, [&](int32_t k, int32_t q) { return g.rows[q][k]; });
}

// Every cell a rectangle filled in the colour of its largest corner and
// outlined with the channel pen. Neighbouring cells share their outlines,
// so the picture is the same when the insides are filled first, a run of
// cells of one colour as one rectangle, and the outlines are then drawn as
// the grid's row and column lines: a few thousand calls instead of one
// polygon per cell. A cell at most one pixel wide or high has no inside:
// the outlines cover it. (A cell exactly two pixels wide keeps its inside
// column here, where the rasteriser's outline of that single cell would
// close it.)
//
// Cells closer than an outline needs (cell_outline.h) are not outlined: each
// fills its own pixels, from its first row and column up to the next cell's
// (into one image), so a dense grid shows its values. A cell with an undefined corner is a
// gap: not filled, and outlined only where it borders a drawn cell.
void CTovSignalDrawGrid::DrawColourMap(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSignal& s = *style.Block(i).listed;
  const CTovSigGrid& g = s.Grid;
  const wxPen pen = dc.GetPen();
  // Lines are held to the visible box (the clipping box grown by an
  // outline's reach): a far end past it is never seen.
  const int32_t left = std::max(visibleLeft, -kFar), right = std::min(visibleRight, kFar);
  const int32_t top = std::max(visibleTop, -kFar), bottom = std::min(visibleBottom, kFar);
  std::vector<int32_t> xs, ys;
  const std::vector<int32_t> colX =
      line_positions(g.xsize, s.Scale, [&](double x) { return style.WorldToPixelX(x); }, &xs);
  const std::vector<int32_t> rowY =
      line_positions(g.ysize, g.yscale, [&](double y) { return style.WorldToPixelY(y); }, &ys);
  const bool outlined = outline_fits(std::min(smallest_step(colX), smallest_step(rowY)), pen.GetWidth());
  auto defined = [&](int32_t r, int32_t c) {
    return defined_cell(g.rows[r][c]) && defined_cell(g.rows[r][c + 1]) && defined_cell(g.rows[r - 1][c]) &&
           defined_cell(g.rows[r - 1][c + 1]);
  };
  if (!outlined) {
    // Each cell's pixels, from its first row and column up to the next
    // cell's, filled into an image of the visible box (of the plot and an
    // outline's reach without a clipping box).
    PixelBox box{left, top, right, bottom};
    if (visibleLeft == INT32_MIN) {
      const CTovRect& pr = style.plotRect;
      box = {to_pixel(pr.x) - 3, to_pixel(pr.y) - 3, to_pixel(pr.x + pr.w) + 3, to_pixel(pr.y + pr.h) + 3};
    }
    const int32_t w = box.right - box.left + 1, h = box.bottom - box.top + 1;
    if (w < 1 || h < 1) return;
    wxImage img(w, h, true);
    img.InitAlpha();
    std::fill_n(img.GetAlpha(), static_cast<size_t>(w) * h, 0);
    unsigned char* rgb = img.GetData();
    unsigned char* alpha = img.GetAlpha();
    for (int32_t r = g.ysize - 1; r >= 1; --r) {
      const int32_t ya = std::max(std::min(rowY[static_cast<size_t>(r)], rowY[static_cast<size_t>(r) - 1]), box.top);
      const int32_t yb =
          std::min(std::max(rowY[static_cast<size_t>(r)], rowY[static_cast<size_t>(r) - 1]), box.bottom + 1);
      if (ya >= yb) continue;
      const float *a = g.rows[r], *p = g.rows[r - 1];
      for (int32_t c = 0; c + 1 < g.xsize; ++c) {
        const int32_t xa = std::max(std::min(colX[static_cast<size_t>(c)], colX[static_cast<size_t>(c) + 1]), box.left);
        const int32_t xb =
            std::min(std::max(colX[static_cast<size_t>(c)], colX[static_cast<size_t>(c) + 1]), box.right + 1);
        if (xa >= xb || (gaps && !defined(r, c))) continue;
        const int k = contour_index(max4(a[c], a[c + 1], p[c + 1], p[c]), lo, hi);
        for (int32_t y = ya; y < yb; ++y)
          for (int32_t x = xa; x < xb; ++x) {
            const size_t at = static_cast<size_t>(y - box.top) * static_cast<size_t>(w) + static_cast<size_t>(x - box.left);
            rgb[3 * at] = red[k];
            rgb[3 * at + 1] = green[k];
            rgb[3 * at + 2] = blue[k];
            alpha[at] = 255;
          }
      }
    }
    draw_image_on(dc, img, box.left, box.top);
    return;
  }
  // The thinnest cell that has an inside to fill.
  const int32_t inside = 2;

  dc.SetPen(*wxTRANSPARENT_PEN);
  for (int32_t r = g.ysize - 1; r >= 1; --r) {
    const int32_t y0 = rowY[static_cast<size_t>(r)], y1 = rowY[static_cast<size_t>(r) - 1];
    if (std::abs(y1 - y0) < inside || !Visible(left, right, y0, y1)) continue;
    const float *a = g.rows[r], *p = g.rows[r - 1];
    int run = -1;           // colour index of the open run
    int32_t runFrom = 0, runTo = 0;
    auto close_run = [&] {
      if (run < 0) return;
      points = {wxPoint(runFrom, y0), wxPoint(runTo, y0), wxPoint(runTo, y1), wxPoint(runFrom, y1)};
      dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(wxColour(red[run], green[run], blue[run]), wxBRUSHSTYLE_SOLID));
      dc.DrawPolygon(4, points.data(), 0, 0, wxODDEVEN_RULE);
      run = -1;
    };
    for (int32_t c = 0; c + 1 < g.xsize; ++c) {
      const int32_t x0 = colX[static_cast<size_t>(c)], x1 = colX[static_cast<size_t>(c) + 1];
      if (std::abs(x1 - x0) < inside) continue;  // no inside to fill
      if (!Visible(x0, x1, y0, y1) || (gaps && !defined(r, c))) {
        close_run();
        continue;
      }
      const int k = contour_index(max4(a[c], a[c + 1], p[c + 1], p[c]), lo, hi);
      if (k == run) {  // cells skipped above lie under their outlines
        runTo = x1;
        continue;
      }
      close_run();
      run = k;
      runFrom = x0;
      runTo = x1;
    }
    close_run();
  }
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  // Lines up to three pixels wide end square: at the grid's outer corners
  // they then cover the pixels a cell's round corner covers, and whole
  // (a round end covers some of them only in part).
  wxPen linePen(pen);
  if (pen.GetWidth() <= 3) linePen.SetCap(wxCAP_PROJECTING);
  dc.SetPen(linePen);
  if (xs.empty() || ys.empty()) return;
  if (gaps) {
    // Each cell's sides, where the cell on either side is drawn; pieces in
    // a row joined into one line.
    auto drawn = [&](int32_t r, int32_t c) { return r >= 1 && r < g.ysize && c >= 0 && c + 1 < g.xsize && defined(r, c); };
    for (int32_t r = 0; r < g.ysize; ++r) {
      const int32_t y = rowY[static_cast<size_t>(r)];
      if (y < top || y > bottom) continue;
      for (int32_t c = 0; c + 1 < g.xsize;) {
        if (!drawn(r, c) && !drawn(r + 1, c)) {
          ++c;
          continue;
        }
        int32_t e = c;
        while (e + 1 < g.xsize && (drawn(r, e) || drawn(r + 1, e))) ++e;
        dc.DrawLine(std::clamp(colX[static_cast<size_t>(c)], left, right), y,
                    std::clamp(colX[static_cast<size_t>(e)], left, right), y);
        c = e;
      }
    }
    for (int32_t c = 0; c < g.xsize; ++c) {
      const int32_t x = colX[static_cast<size_t>(c)];
      if (x < left || x > right) continue;
      for (int32_t r = 1; r < g.ysize;) {
        if (!drawn(r, c - 1) && !drawn(r, c)) {
          ++r;
          continue;
        }
        int32_t e = r;
        while (e < g.ysize && (drawn(e, c - 1) || drawn(e, c))) ++e;
        dc.DrawLine(x, std::clamp(rowY[static_cast<size_t>(r) - 1], top, bottom), x,
                    std::clamp(rowY[static_cast<size_t>(e) - 1], top, bottom));
        r = e;
      }
    }
    return;
  }
  // The outlines as the grid's row and column lines, edge to edge.
  const int32_t xa = colX.front(), xb = colX.back();
  const int32_t ya = rowY.back(), yb = rowY.front();
  const int32_t lx = std::clamp(std::min(xa, xb), left, right), rx = std::clamp(std::max(xa, xb), left, right);
  const int32_t ty = std::clamp(std::min(ya, yb), top, bottom), by = std::clamp(std::max(ya, yb), top, bottom);
  for (int32_t y : ys)
    if (y >= top && y <= bottom) dc.DrawLine(lx, y, rx, y);
  for (int32_t x : xs)
    if (x >= left && x <= right) dc.DrawLine(x, ty, x, by);
}

namespace {

// Per pixel row or column of the smooth map, the cells that reach it and
// each one's pixel offset in it, in the order their pixels win: the cell
// drawn last first. Cell k spans the pixels from at[k] over max(1, at[k + 1]
// - at[k]); a cell whose span misses the image's from..to entirely is left
// out, as the cell-by-cell drawing leaves it out.
struct SpanCover {
  struct Entry {
    int32_t cell, offset, size;
  };
  std::vector<int32_t> first;  // per pixel, one more than pixels
  std::vector<Entry> entries;
  const Entry* begin(int32_t pixel) const { return entries.data() + first[static_cast<size_t>(pixel)]; }
  const Entry* end(int32_t pixel) const { return entries.data() + first[static_cast<size_t>(pixel) + 1]; }
};

// cells in drawing order (the last drawn wins), at[] the pixel positions,
// from..to the image's pixels.
SpanCover cover_spans(const std::vector<int32_t>& cells, const std::vector<int32_t>& at, int32_t from, int32_t to) {
  SpanCover s;
  const int32_t n = to - from + 1;
  s.first.assign(static_cast<size_t>(n) + 1, 0);
  auto span = [&](int32_t k, int32_t* a, int32_t* b, int32_t* size) {
    const int32_t p0 = at[static_cast<size_t>(k)], p1 = at[static_cast<size_t>(k) + 1];
    *size = static_cast<int32_t>(std::max<int64_t>(1, int64_t{p1} - p0));
    if (p1 < from || p0 > to) return false;
    *a = std::max(p0, from);
    *b = static_cast<int32_t>(std::min<int64_t>(int64_t{p0} + *size - 1, to));
    return *a <= *b;
  };
  for (int32_t k : cells) {
    int32_t a, b, size;
    if (!span(k, &a, &b, &size)) continue;
    for (int32_t p = a; p <= b; ++p) ++s.first[static_cast<size_t>(p - from) + 1];
  }
  for (int32_t p = 0; p < n; ++p) s.first[static_cast<size_t>(p) + 1] += s.first[static_cast<size_t>(p)];
  s.entries.resize(static_cast<size_t>(s.first.back()));
  // Filled from the back of each pixel's slots: the last drawn comes first.
  std::vector<int32_t> fill(s.first.begin() + 1, s.first.end());
  for (int32_t k : cells) {
    int32_t a, b, size;
    if (!span(k, &a, &b, &size)) continue;
    const int32_t p0 = at[static_cast<size_t>(k)];
    for (int32_t p = a; p <= b; ++p)
      s.entries[static_cast<size_t>(--fill[static_cast<size_t>(p - from)])] = {k, p - p0, size};
  }
  return s;
}

}  // namespace

// Every pixel of the plot gets the value the cell drawn last over it gives
// it: cells are drawn rows from the last, columns from the first, pixel i, j
// of a cell of W x H pixels (each at least 1) taking the bilinear blend
// ((H - j) ((W - i) v(r, c) + i v(r, c + 1)) + j ((W - i) v(r - 1, c) + i
// v(r - 1, c + 1))) / (W H). The cells reaching each pixel column and row
// are found once, so the picture costs one blend per pixel however many
// cells share a pixel. A cell with an undefined corner is a gap: the pixel
// takes the cell drawn before it there, if any.
void CTovSignalDrawGrid::DrawSmoothMap(wxDC& dc, CTovCanvStyle& style, int i) {
  const CTovSignal& s = *style.Block(i).listed;
  const CTovSigGrid& g = s.Grid;
  const CTovRect& pr = style.plotRect;
  // The image covers the plot rectangle (its last row and column included);
  // pixels no cell reaches stay transparent.
  const int32_t px = to_pixel(pr.x), py = to_pixel(pr.y);
  const int32_t iw = std::max<int32_t>(1, to_pixel(pr.w) + 1), ih = std::max<int32_t>(1, to_pixel(pr.h) + 1);
  std::vector<int32_t> X(static_cast<size_t>(g.xsize)), Y(static_cast<size_t>(g.ysize));
  for (int32_t c = 0; c < g.xsize; ++c) X[static_cast<size_t>(c)] = style.WorldToPixelX(c * static_cast<double>(s.Scale));
  for (int32_t r = 0; r < g.ysize; ++r) Y[static_cast<size_t>(r)] = style.WorldToPixelY(r * g.yscale);
  // Columns: cell c from X(c); rows: cell r (between rows r and r - 1) from
  // Y(r), listed as r - 1 against the reversed positions.
  std::vector<int32_t> columnCells(static_cast<size_t>(g.xsize - 1)), rowCells(static_cast<size_t>(g.ysize - 1));
  std::iota(columnCells.begin(), columnCells.end(), 0);
  std::vector<int32_t> rowAt(static_cast<size_t>(g.ysize));
  for (int32_t k = 0; k + 1 < g.ysize; ++k) {
    rowCells[static_cast<size_t>(k)] = k;  // k-th drawn: row ysize - 1 - k
    rowAt[static_cast<size_t>(k)] = Y[static_cast<size_t>(g.ysize - 1 - k)];
  }
  rowAt[static_cast<size_t>(g.ysize) - 1] = Y[0];
  const SpanCover columns = cover_spans(columnCells, X, px, px + iw - 1);
  const SpanCover rowSpans = cover_spans(rowCells, rowAt, py, py + ih - 1);
  wxImage img(iw, ih, true);
  img.InitAlpha();
  std::fill_n(img.GetAlpha(), static_cast<size_t>(iw) * ih, 0);
  unsigned char* rgb = img.GetData();
  unsigned char* alpha = img.GetAlpha();
  const double range = hi - lo;
  const bool flat = hi == lo || std::isnan(lo) || std::isnan(hi);
  auto index = [&](double v) {
    // contour_index, the same arithmetic inline.
    if (flat) return 0;
    const double f = (v - lo) / range * 31;
    if (!(f > 0)) return 0;
    if (f >= 31) return 31;
    return static_cast<int>(f);
  };
  auto defined = [](const float* a, const float* p, int32_t c) {
    return defined_cell(a[c]) && defined_cell(a[c + 1]) && defined_cell(p[c]) && defined_cell(p[c + 1]);
  };
  for (int32_t y = 0; y < ih; ++y) {
    const SpanCover::Entry *rowFrom = rowSpans.begin(y), *rowTo = rowSpans.end(y);
    if (rowFrom == rowTo) continue;
    unsigned char* out = rgb + 3 * static_cast<size_t>(y) * iw;
    unsigned char* outAlpha = alpha + static_cast<size_t>(y) * iw;
    for (int32_t x = 0; x < iw; ++x) {
      const SpanCover::Entry *colFrom = columns.begin(x), *colTo = columns.end(x);
      if (colFrom == colTo) continue;
      for (const SpanCover::Entry* re = rowFrom; re != rowTo; ++re) {
        const int32_t r = g.ysize - 1 - re->cell;
        const float *a = g.rows[r], *p = g.rows[r - 1];
        const SpanCover::Entry* ce = colFrom;
        if (gaps)
          while (ce != colTo && !defined(a, p, ce->cell)) ++ce;
        if (ce == colTo) continue;
        const int32_t c = ce->cell, W = ce->size, k = ce->offset, H = re->size, j = re->offset;
        const double top = 0.0 + (H - j), bottom = j;
        const double v = (top * ((W - k) * static_cast<double>(a[c]) + k * static_cast<double>(a[c + 1])) +
                          bottom * ((W - k) * static_cast<double>(p[c]) + k * static_cast<double>(p[c + 1]))) /
                         (static_cast<double>(W) * H);
        const int ci = index(v);
        out[3 * x] = red[ci];
        out[3 * x + 1] = green[ci];
        out[3 * x + 2] = blue[ci];
        outAlpha[x] = 255;
        break;
      }
    }
  }
  draw_image_on(dc, img, px, py);
}
