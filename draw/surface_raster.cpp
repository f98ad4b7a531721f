#include "draw/surface_raster.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>

#include <algorithm>
#include <cmath>

#include "draw/pixel.h"

namespace {

// The smallest integer at or above v, for |v| well below 2^53 (the corners
// are pixels held within 2^30).
int64_t ceil_of(double v) {
  const int64_t t = static_cast<int64_t>(v);
  return t + (static_cast<double>(t) < v ? 1 : 0);
}

}  // namespace

CTovSurfaceRaster::CTovSurfaceRaster(int32_t x, int32_t y, int32_t w, int32_t h)
    : x_(x), y_(y), w_(std::max(w, 1)), h_(std::max(h, 1)) {
  if (static_cast<int64_t>(w_) * h_ > (int64_t{1} << 28)) return;
  image_.Create(w_, h_, true);
  image_.InitAlpha();
  rgb_ = image_.GetData();
  alpha_ = image_.GetAlpha();
  std::fill_n(alpha_, static_cast<size_t>(w_) * h_, 0);
}

void CTovSurfaceRaster::Quad(const Point p[4], Rgb fill, Rgb outline) {
  // Integer corners, as a polygon call would get them.
  int32_t ix[4], iy[4];
  for (int k = 0; k < 4; ++k) ix[k] = to_pixel(p[k].x), iy[k] = to_pixel(p[k].y);
  const auto [xl, xh] = std::minmax({ix[0], ix[1], ix[2], ix[3]});
  const auto [yl, yh] = std::minmax({iy[0], iy[1], iy[2], iy[3]});
  if (xh == xl || yh == yl) {
    // Corners in one pixel column (or row): the fill holds no pixel centre
    // (every crossing lies on the column's left edge), and the sides, each
    // a straight run of that column, together cover it from the top corner
    // to the bottom one.
    if (xh == xl) {
      if (xl < x_ || xl >= int64_t{x_} + w_) return;
      const int64_t from = std::max<int64_t>(yl, y_), to = std::min<int64_t>(yh, int64_t{y_} + h_ - 1);
      for (int64_t y = from; y <= to; ++y) Plot(static_cast<size_t>(y - y_) * w_ + static_cast<size_t>(xl - x_), outline);
    } else {
      if (yl < y_ || yl >= int64_t{y_} + h_) return;
      const int64_t from = std::max<int64_t>(xl, x_), to = std::min<int64_t>(xh, int64_t{x_} + w_ - 1);
      for (int64_t x = from; x <= to; ++x) Plot(static_cast<size_t>(yl - y_) * w_ + static_cast<size_t>(x - x_), outline);
    }
    return;
  }
  if (int64_t{xh} - xl <= 1 && int64_t{yh} - yl <= 1) {
    // Corners within two by two pixels: every side covers its two corners
    // alone (Bresenham's walk takes one step), and the only pixel centre
    // the fill can hold is that of the top left pixel (the others lie
    // beyond the corners), which the outline covers when it is a corner.
    bool corner = false;
    for (int k = 0; k < 4; ++k) corner = corner || (ix[k] == xl && iy[k] == yl);
    if (!corner) FillRows(ix, iy, yl, yl, fill);
    for (int k = 0; k < 4; ++k) Put(ix[k], iy[k], outline);
    return;
  }
  FillRows(ix, iy, yl, yh, fill);
  // A side between corners at most a pixel apart in both directions covers
  // its two corners alone; a longer one is walked.
  for (int k = 0; k < 4; ++k) {
    const int j = (k + 1) % 4;
    if (std::abs(int64_t{ix[k]} - ix[j]) <= 1 && std::abs(int64_t{iy[k]} - iy[j]) <= 1) {
      Put(ix[k], iy[k], outline);
      Put(ix[j], iy[j], outline);
    } else {
      Line(p[k], p[j], outline);
    }
  }
}

void CTovSurfaceRaster::StrokedQuad(const Point p[4], Rgb c) {
  int32_t ix[4], iy[4];
  for (int k = 0; k < 4; ++k) ix[k] = to_pixel(p[k].x), iy[k] = to_pixel(p[k].y);
  // The fill: the pixels whose corner lies inside (a corner on a side is
  // the stroke's).
  const auto [yl, yh] = std::minmax({iy[0], iy[1], iy[2], iy[3]});
  const int64_t from = std::max<int64_t>(yl, y_), to = std::min<int64_t>(yh, int64_t{y_} + h_ - 1);
  for (int64_t y = from; y <= to; ++y) {
    double xs[4];
    int n = 0;
    for (int k = 0; k < 4; ++k) {
      const int j = (k + 1) % 4;
      if ((iy[k] <= y) != (iy[j] <= y))
        xs[n++] = ix[k] + static_cast<double>(y - iy[k]) * (static_cast<double>(ix[j]) - ix[k]) / (static_cast<double>(iy[j]) - iy[k]);
    }
    for (int i = 1; i < n; ++i)
      for (int j = i; j > 0 && xs[j - 1] > xs[j]; --j) std::swap(xs[j - 1], xs[j]);
    for (int s = 0; s + 1 < n; s += 2) {
      const int64_t left = std::max<int64_t>(ceil_of(xs[s]), x_);
      const int64_t right = std::min<int64_t>(-ceil_of(-xs[s + 1]), int64_t{x_} + w_ - 1);
      const size_t row = static_cast<size_t>(y - y_) * w_;
      for (int64_t x = left; x <= right; ++x) Plot(row + static_cast<size_t>(x - x_), c);
    }
  }
  for (int k = 0; k < 4; ++k) StrokeSide(ix[k], iy[k], ix[(k + 1) % 4], iy[(k + 1) % 4], c);
}

void CTovSurfaceRaster::StrokeSide(int64_t ax, int64_t ay, int64_t bx, int64_t by, Rgb c) {
  const int64_t dx = bx - ax, dy = by - ay;
  const int64_t from = std::max<int64_t>(std::min(ay, by), y_), to = std::min<int64_t>(std::max(ay, by), int64_t{y_} + h_ - 1);
  if (from > to) return;
  // A point (x, y) lies within half a pixel of the segment when |dx (y - ay)
  // - dy (x - ax)| <= L / 2 and 0 <= dx (x - ax) + dy (y - ay) <= L^2 (L its
  // length). Integer points lie within half a pixel of the rows between
  // the ends only, and of an end only at the end itself.
  const double L2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy, L = std::sqrt(L2);
  for (int64_t y = from; y <= to; ++y) {
    double lo, hi;
    const double t = static_cast<double>(y - ay);
    if (dy == 0) {
      lo = static_cast<double>(std::min(ax, bx));
      hi = static_cast<double>(std::max(ax, bx));
    } else {
      // The strip around the line.
      double a = (dx * t - 0.5 * L) / static_cast<double>(dy), b = (dx * t + 0.5 * L) / static_cast<double>(dy);
      if (a > b) std::swap(a, b);
      lo = ax + a;
      hi = ax + b;
      if (dx != 0) {
        // Between the perpendiculars through the ends.
        double e = -dy * t / static_cast<double>(dx), f = (L2 - dy * t) / static_cast<double>(dx);
        if (e > f) std::swap(e, f);
        lo = std::max(lo, ax + e);
        hi = std::min(hi, ax + f);
      }
    }
    const int64_t left = std::max<int64_t>(ceil_of(lo), x_);
    const int64_t right = std::min<int64_t>(-ceil_of(-hi), int64_t{x_} + w_ - 1);
    const size_t row = static_cast<size_t>(y - y_) * w_;
    for (int64_t x = left; x <= right; ++x) Plot(row + static_cast<size_t>(x - x_), c);
  }
}

// The pixel rows from..to of the quadrilateral of integer corners: the
// pixels whose centres lie inside it (odd-even rule).
void CTovSurfaceRaster::FillRows(const int32_t ix[4], const int32_t iy[4], int64_t from, int64_t to, Rgb fill) {
  double px[4], py[4];
  for (int k = 0; k < 4; ++k) px[k] = ix[k], py[k] = iy[k];
  from = std::max<int64_t>(from, y_);
  to = std::min<int64_t>(to, int64_t{y_} + h_ - 1);
  for (int64_t y = from; y <= to; ++y) {
    const double cy = y + 0.5;
    double xs[4];
    int n = 0;
    for (int k = 0; k < 4; ++k) {
      const int j = (k + 1) % 4;
      if ((py[k] <= cy) != (py[j] <= cy)) xs[n++] = px[k] + (cy - py[k]) * (px[j] - px[k]) / (py[j] - py[k]);
    }
    for (int i = 1; i < n; ++i)  // at most four crossings
      for (int j = i; j > 0 && xs[j - 1] > xs[j]; --j) std::swap(xs[j - 1], xs[j]);
    for (int s = 0; s + 1 < n; s += 2) {
      const int64_t left = std::max<int64_t>(ceil_of(xs[s] - 0.5), x_);
      const int64_t right = std::min<int64_t>(ceil_of(xs[s + 1] - 0.5) - 1, int64_t{x_} + w_ - 1);
      const size_t row = static_cast<size_t>(y - y_) * w_;
      for (int64_t x = left; x <= right; ++x) Plot(row + static_cast<size_t>(x - x_), fill);
    }
  }
}

void CTovSurfaceRaster::UseDepth() {
  if (IsOk()) depth_.assign(static_cast<size_t>(w_) * h_, UINT32_MAX);
}

void CTovSurfaceRaster::Line(Point a, Point b, Rgb c) {
  int64_t x1 = to_pixel(a.x), y1 = to_pixel(a.y), x2 = to_pixel(b.x), y2 = to_pixel(b.y);
  const auto inside = [this](int64_t x, int64_t y) { return x >= x_ && y >= y_ && x < x_ + w_ && y < y_ + h_; };
  if (inside(x1, y1) && inside(x2, y2)) {
    Walk(x1, y1, x2, y2, c);
    return;
  }
  // Clipped to the image first (Liang-Barsky), so that the walk is short.
  const double ex = static_cast<double>(x2 - x1), ey = static_cast<double>(y2 - y1);
  double t0 = 0, t1 = 1;
  const double p[4] = {-ex, ex, -ey, ey};
  const double q[4] = {static_cast<double>(x1 - x_), static_cast<double>(x_ + w_ - 1 - x1), static_cast<double>(y1 - y_),
                       static_cast<double>(y_ + h_ - 1 - y1)};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return;
  }
  const int64_t ax = x1, ay = y1;
  x1 = ax + std::llround(t0 * ex), y1 = ay + std::llround(t0 * ey);
  x2 = ax + std::llround(t1 * ex), y2 = ay + std::llround(t1 * ey);
  Walk(x1, y1, x2, y2, c);
}

// Bresenham's walk from (x1, y1) to (x2, y2).
void CTovSurfaceRaster::Walk(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Rgb colour) {
  const int64_t ddx = std::abs(x2 - x1), ddy = -std::abs(y2 - y1);
  const int64_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int64_t err = ddx + ddy;
  for (;;) {
    if (x1 >= x_ && y1 >= y_ && x1 < x_ + w_ && y1 < y_ + h_)
      Plot(static_cast<size_t>(y1 - y_) * w_ + static_cast<size_t>(x1 - x_), colour);
    if (x1 == x2 && y1 == y2) break;
    const int64_t e2 = 2 * err;
    if (e2 >= ddy) err += ddy, x1 += sx;
    if (e2 <= ddx) err += ddx, y1 += sy;
  }
}

void CTovSurfaceRaster::DrawOn(wxDC& dc) { draw_image_on(dc, image_, x_, y_); }

void draw_image_on(wxDC& dc, const wxImage& image, int32_t x, int32_t y) {
  if (auto* gdc = dynamic_cast<wxGCDC*>(&dc); gdc && gdc->GetGraphicsContext()) {
    // Without a display the graphics context makes its bitmap from the image.
    wxGraphicsContext* gc = gdc->GetGraphicsContext();
    gc->DrawBitmap(gc->CreateBitmapFromImage(image), x, y, image.GetWidth(), image.GetHeight());
  } else {
    dc.DrawBitmap(wxBitmap(image), x, y, true);
  }
}
