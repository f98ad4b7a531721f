#include "draw/surface_3d.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/log.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <cmath>
#include <numbers>
#include <numeric>

#include "draw/canv_style.h"
#include "draw/cell_outline.h"
#include "draw/contour_maps.h"
#include "draw/pixel.h"
#include "draw/signal_draw.h"
#include "draw/surface_raster.h"
#include "signal/listed_signal.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int64_t kMaxVertices = 25'000'000;
// The colour index of a face with an undefined corner: a gap, never drawn.
constexpr uint8_t kGapFace = 255;

bool defined_cell(float v) { return v != kUndefined && std::isfinite(v); }

// The preview object: a large and a small box side by side.
constexpr float kDemoVertices[16][3] = {{-2, -1, 0}, {-2, -1, 4}, {2, -1, 4}, {2, -1, 0}, {-2, 1, 0}, {-2, 1, 4},
                                        {2, 1, 4},   {2, 1, 0},   {2, -1, 0}, {2, -1, 2}, {3, -1, 2}, {3, -1, 0},
                                        {2, 1, 0},   {2, 1, 1},   {3, 1, 1},  {3, 1, 0}};
constexpr int32_t kDemoBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {1, 5}, {2, 6}, {0, 4}, {3, 7}};
constexpr int32_t kDemoFaces = 11;

// The axis triad: per axis its unit point, tip and two barbs.
constexpr float kTriad[3][4][3] = {
    {{1, 0, 0}, {1.2f, 0, 0}, {1.0f, 0.05f, 0}, {1.0f, -0.05f, 0}},
    {{0, 1, 0}, {0, 1.2f, 0}, {0.05f, 1.0f, 0}, {-0.05f, 1.0f, 0}},
    {{0, 0, 1}, {0, 0, 1.2f}, {0.05f, 0, 1.0f}, {-0.05f, 0, 1.0f}},
};

// Rows of Rz(a) and Rx(a).
void rot_z(double a, double m[3][3]) {
  const double c = std::cos(a), s = std::sin(a);
  const double r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
  std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
void rot_x(double a, double m[3][3]) {
  const double c = std::cos(a), s = std::sin(a);
  const double r[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
  std::copy(&r[0][0], &r[0][0] + 9, &m[0][0]);
}
void mul(const double a[3][3], const double b[3][3], double out[3][3]) {
  double t[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  std::copy(&t[0][0], &t[0][0] + 9, &out[0][0]);
}

// The angle of (y, x), with x near 0 taken as a quarter turn.
double angle_of(double y, double x) {
  if (x > 1e-7) return std::atan(y / x);
  if (x < -1e-7) return std::atan(y / x) + std::numbers::pi;
  return y > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
}

const wxBrush& solid_brush(const uint8_t* r, const uint8_t* g, const uint8_t* b, int i) {
  return *wxTheBrushList->FindOrCreateBrush(wxColour(r[i], g[i], b[i]), wxBRUSHSTYLE_SOLID);
}

}  // namespace

CTovPlot3D::CTovPlot3D() : fieldOfView(30 * kDegree) {}

// ------------------------------------------------------------ mesh

void CTovPlot3D::FreeMesh() {
  vertices = {};
  projected = {};
  edges = {};
  faceColour = {};
  vertexColour = {};
  gapVertex = {};
  faceOrder = {};
  faceDistance = {};
  demo = false;
  vertexCount = edgeCount = faceCount = 0;
  partCount = 0;
  boxReady = false;
  columns = rows = 0;
  firstColumn = firstRow = -1;
  columnCount = rowCount = 0;
}

void CTovPlot3D::Clear() {
  FreeMesh();
  overlayPoints = {};
  overlayScreen = {};
  overlayStart = {};
  overlayColour = {};
}

void CTovPlot3D::BuildMesh(const CTovCanvStyle& style, int block) {
  const CTovSigBlock& b = style.Block(block);
  const CTovSignal* s = b.listed;
  if (!s || s->Type != kSigGrid || !s->Grid.rows || s->Grid.xsize < 1 || s->Grid.ysize < 1) return;
  const CTovSigGrid& g = s->Grid;
  const double scale = s->Scale, ystep = g.yscale;
  const CTovVector3 &from = b.style.from, &to = b.style.to;
  // Truncation of a window bound that may be far out of range or undefined.
  auto whole = [](double v) { return std::isfinite(v) ? static_cast<int64_t>(std::clamp(v, -2e9, 2e9)) : 0; };
  int64_t c0 = scale != 0 ? whole(from.x / scale) : 0, r0 = ystep != 0 ? whole(from.y / ystep) : 0;
  c0 = std::max<int64_t>(c0, 0);
  r0 = std::max<int64_t>(r0, 0);
  int64_t cn = (scale != 0 ? whole((to.x - from.x) / scale) : g.xsize) + 1;
  int64_t rn = (ystep != 0 ? whole((to.y - from.y) / ystep) : g.ysize) + 1;
  if (c0 + cn > g.xsize) cn = g.xsize - c0;
  if (r0 + rn > g.ysize) rn = g.ysize - r0;
  if (cn < 1) c0 = 0, cn = g.xsize;
  if (rn < 1) r0 = 0, rn = g.ysize;
  // The grid coordinates of the window's first column and row (the box's
  // labels count from them), also for a kept mesh: the same cells may have
  // been reached from another window.
  const double left = static_cast<double>(s->Shift) + static_cast<double>(c0) * scale;
  const double bottom = g.yshift + static_cast<double>(r0) * ystep;
  if (partCount > 0 && !demo && c0 == firstColumn && cn == columnCount && r0 == firstRow && rn == rowCount &&
      left == x0 && bottom == y0 && dx == scale && dy == ystep) {
    // The same mesh; a contour signal made since is taken into the floor.
    const int32_t serial = b.signal ? b.signal->GetSerial() : 0;
    if (serial != overlaySource) BuildContourOverlay(style, block);
    return;
  }
  FreeMesh();
  firstColumn = static_cast<int32_t>(c0);
  columnCount = static_cast<int32_t>(cn);
  firstRow = static_cast<int32_t>(r0);
  rowCount = static_cast<int32_t>(rn);
  x0 = left;
  y0 = bottom;
  dx = scale;
  dy = ystep;
  if (!BuildSurface(*s)) {
    Clear();
    return;
  }
  BuildContourOverlay(style, block);
}

bool CTovPlot3D::BuildSurface(const CTovSignal& s) {
  const CTovSigGrid& g = s.Grid;
  const int32_t m = columnCount, n = rowCount;
  columns = m;
  rows = n;
  const int64_t count = static_cast<int64_t>(m) * n;
  // About 60 bytes a vertex while drawing: larger windows are refused (the
  // engine stays empty) instead of running out of memory.
  if (count > kMaxVertices) {
    wxLogWarning("The 3D view shows at most %lld grid points; zoom in to see this grid (%d x %d).",
                 static_cast<long long>(kMaxVertices), m, n);
    return false;
  }
  vertexCount = static_cast<int32_t>(count);
  // Undefined cells are gaps: left out of the height range, their vertices
  // put on the floor and every face and edge at them left out.
  bool any = false, gaps = false;
  for (int32_t r = 0; r < n; ++r) {
    const float* row = g.rows[firstRow + r] + firstColumn;
    for (int32_t c = 0; c < m; ++c) {
      if (!defined_cell(row[c])) {
        gaps = true;
        continue;
      }
      if (!any) zMin = zMax = row[c];
      any = true;
      zMin = std::min<double>(zMin, row[c]);
      zMax = std::max<double>(zMax, row[c]);
    }
  }
  if (!any) zMin = zMax = 0.0;
  if (gaps) gapVertex.assign(static_cast<size_t>(count), 0);
  const double half = std::max(m, n) / 2;
  const double range = zMax - zMin;
  const double s3 = range != 0 && std::isfinite(range) ? half / std::abs(range) : half;
  if (zMax == zMin) zMin -= 1e-5;
  zBottom = 0.1;
  // The top as the mesh stores it, so the highest vertex has the top colour.
  zTop = static_cast<float>((zMax - zMin) * s3 + 0.1);
  vertices.resize(3 * static_cast<size_t>(count) + 3);
  projected.resize(2 * static_cast<size_t>(count) + 2);
  float* v = vertices.data();
  for (int32_t r = 0; r < n; ++r) {
    const float* row = g.rows[firstRow + r] + firstColumn;
    for (int32_t c = 0; c < m; ++c) {
      *v++ = static_cast<float>(c + 1);
      *v++ = static_cast<float>(r + 1);
      if (defined_cell(row[c])) {
        *v++ = static_cast<float>((row[c] - zMin) * s3 + 0.1);
      } else {
        *v++ = 0.1f;
        gapVertex[static_cast<size_t>(r) * m + c] = 1;
      }
    }
  }
  edgeCount = n * (m - 1) + (n - 1) * m;
  faceCount = (m - 1) * (n - 1);
  faceColour.resize(static_cast<size_t>(faceCount));
  faceOrder.resize(static_cast<size_t>(faceCount) + 1);
  faceDistance.resize(static_cast<size_t>(faceCount) + 1);
  for (int32_t f = 0; f < faceCount; ++f) {
    int32_t k[4];
    FaceCorners(f, k);
    if (Gap(k[0]) || Gap(k[1]) || Gap(k[2]) || Gap(k[3])) {
      faceColour[static_cast<size_t>(f)] = kGapFace;
      continue;
    }
    float top = vertices[3 * static_cast<size_t>(k[0]) + 2];
    for (int j = 1; j < 4; ++j) top = std::max(top, vertices[3 * static_cast<size_t>(k[j]) + 2]);
    faceColour[static_cast<size_t>(f)] = static_cast<uint8_t>(contour_index(top, zBottom, zTop));
  }
  vertexColour.resize(static_cast<size_t>(count));
  for (int64_t k = 0; k < count; ++k)
    vertexColour[static_cast<size_t>(k)] = static_cast<uint8_t>(contour_index(vertices[3 * static_cast<size_t>(k) + 2], zBottom, zTop));
  FinishMesh();
  return true;
}

void CTovPlot3D::FaceCorners(int32_t f, int32_t v[4]) const {
  const int32_t r = f / (columns - 1), c = f % (columns - 1);
  v[0] = r * columns + c;
  v[1] = v[0] + 1;
  v[2] = v[1] + columns;
  v[3] = v[0] + columns;
}

void CTovPlot3D::BuildDemo() {
  Clear();
  demo = true;
  vertexCount = 16;
  vertices.resize(3 * 16 + 3);
  for (int k = 0; k < 16; ++k) std::copy(kDemoVertices[k], kDemoVertices[k] + 3, &vertices[3 * static_cast<size_t>(k)]);
  projected.resize(2 * 16 + 2);
  for (int half = 0; half < 2; ++half)
    for (const auto& e : kDemoBoxEdges) edges.push_back({e[0] + 8 * half, e[1] + 8 * half});
  edgeCount = 24;
  faceCount = kDemoFaces;
  FinishMesh();
}

void CTovPlot3D::FinishMesh() {
  partCount = 1;
  Point3 lo{vertices[0], vertices[1], vertices[2]}, hi = lo;
  double sum[3] = {0, 0, 0};
  for (int32_t k = 0; k < vertexCount; ++k) {
    const float* p = &vertices[3 * static_cast<size_t>(k)];
    lo = {std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2])};
    hi = {std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2])};
    for (int j = 0; j < 3; ++j) sum[j] += p[j];
  }
  corner[0] = {lo.x, lo.y, lo.z};
  corner[1] = {hi.x, lo.y, lo.z};
  corner[2] = {hi.x, hi.y, lo.z};
  corner[3] = {lo.x, hi.y, lo.z};
  corner[4] = {lo.x, lo.y, hi.z};
  corner[5] = {hi.x, lo.y, hi.z};
  corner[6] = {hi.x, hi.y, hi.z};
  corner[7] = {lo.x, hi.y, hi.z};
  centre = {static_cast<float>(sum[0] / vertexCount), static_cast<float>(sum[1] / vertexCount),
            static_cast<float>(sum[2] / vertexCount)};
  double r2 = 0;
  for (int32_t k = 0; k < vertexCount; ++k) {
    const float* p = &vertices[3 * static_cast<size_t>(k)];
    const double ex = p[0] - centre.x, ey = p[1] - centre.y, ez = p[2] - centre.z;
    r2 = std::max(r2, ex * ex + ey * ey + ez * ez);
  }
  radius = static_cast<float>(std::sqrt(r2));
  // A single vertex still gets a view from a small distance.
  eyeDistance = 5.0 * std::max(radius, 0.2f);
  baseDistance = eyeDistance;
  fieldOfView = 25 * kDegree;
  const double e[3] = {std::cos(viewElevation) * std::cos(viewAzimuth), std::cos(viewElevation) * std::sin(viewAzimuth),
                       std::sin(viewElevation)};
  const double r = eyeDistance;
  viewAzimuth = angle_of(e[1] * r, e[0] * r + 1e-7);
  viewElevation = std::asin(std::clamp(e[2] * r / (r + 1e-7), -1.0, 1.0));
}

// ------------------------------------------------------------ view

void CTovPlot3D::SetViewport(int16_t x, int16_t y, int16_t w, int16_t h) {
  clipXmin = x;
  clipXmax = static_cast<int16_t>(x + w - 0.2);
  clipYmin = y;
  clipYmax = static_cast<int16_t>(y + h - 0.2);
  centreX = static_cast<float>(x + (w / 2 + 0.5) + 4 * pixelOffsetX);
  centreY = static_cast<float>(y + (h / 2 + 0.5) + 4 * pixelOffsetY);
  focal = static_cast<float>((h / 2) / std::abs(std::tan(fieldOfView / 2)));
}

void CTovPlot3D::SetView(const CTovView3D& view) {
  colourMode = static_cast<int16_t>(faceCount > 0 && !demo ? std::clamp(view.drawStyle, 0, 3) : 0);
  meshScaleX = view.xyScale;
  meshScaleY = 2.0 - view.xyScale;
  meshScaleZ = view.zScale > 0 ? static_cast<float>(view.zScale / 10.0) : 0.1f;
  viewAzimuth = view.azimuth;
  viewElevation = view.elevation;
  viewTwist = view.twist;
  distanceSetting = view.distance;
}

void CTovPlot3D::SetLogAxes(bool x, bool y, bool z, double lnBase) {
  logAxisX = x;
  logAxisY = y;
  logAxisZ = z;
  lnBaseZ = lnBase;
}

CTovPlot3D::Point3 CTovPlot3D::ToViewFrame(double x, double y, double z) const {
  const int16_t m = static_cast<int16_t>(columns), n = static_cast<int16_t>(rows);
  double qx = (x - m / 2) * meshScaleX, qy = (y - n / 2) * meshScaleY, qz = z * meshScaleZ;
  // Logarithmic axes; an argument at or below 0 (the box's margins) is
  // taken at the smallest positive mesh value instead.
  if (logAxisX && m > 1) qx = (m - 1) / std::log(m) * std::log(std::max(x, 1e-3)) + 1 - m / 2;
  if (logAxisY && n > 1) qy = (n - 1) / std::log(n) * std::log(std::max(y, 1e-3)) + 1 - n / 2;
  if (logAxisZ && zTop > 1.0 + 1e-6) qz = zTop / std::log(zTop) * std::log(std::max(z, 1e-3));
  return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz)};
}

CTovPlot3D::ScreenPoint CTovPlot3D::ProjectPoint(double x, double y, double z) const {
  const Point3 q = ToViewFrame(x, y, z);
  const double v0 = E[0][0] * q.x + E[0][1] * q.y + E[0][2] * q.z;
  const double v1 = E[1][0] * q.x + E[1][1] * q.y + E[1][2] * q.z;
  const double v2 = E[2][0] * q.x + E[2][1] * q.y + E[2][2] * q.z;
  // The eye distance keeps every drawn point in front of the eye; this
  // only guards against a point at the eye itself.
  const double depth = std::max(eyeDistance - v2, 1e-6);
  const double f = focal / depth;
  return {static_cast<float>(centreX + f * v0), static_cast<float>(centreY - f * v1)};
}

void CTovPlot3D::Project(double x, double y, double z, double* sx, double* sy) const {
  const ScreenPoint p = ProjectPoint(x, y, z);
  *sx = p.x;
  *sy = p.y;
}

double CTovPlot3D::NearestEyeDistance() const {
  // The box's margins and the contour floor reach below and beside the
  // bounding box: take generous bounds of both.
  const double g = columns / 20.0;
  const double xs[2] = {corner[0].x - g - 1, corner[6].x + 1};
  const double ys[2] = {corner[0].y - 1, corner[6].y + g + 1};
  const double zs[2] = {std::min<double>(corner[0].z - 6 * g, 0.1 - 0.3 * columns) - 1, corner[6].z + 1.0};
  double far = 0;
  for (double x : xs)
    for (double y : ys)
      for (double z : zs) {
        const Point3 q = ToViewFrame(x, y, z);
        far = std::max(far, std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z));
      }
  return 1.1 * far;
}

void CTovPlot3D::PrepareView() {
  if (!HasMesh()) return;
  eyeDistance = (distanceSetting - 50) / 20 * baseDistance + baseDistance;
  eyeDistance = std::max(eyeDistance, NearestEyeDistance());
  double a[3][3], b[3][3], c[3][3];
  rot_z(viewTwist, a);
  rot_x(std::numbers::pi / 2 - viewElevation, b);
  rot_z(std::numbers::pi / 2 + viewAzimuth, c);
  mul(a, b, E);
  mul(E, c, E);
  for (int j = 0; j < 3; ++j) eye[j] = eyeDistance * E[2][j];
}

void CTovPlot3D::ProjectMesh() {
  for (int32_t k = 0; k < vertexCount; ++k) {
    const float* p = &vertices[3 * static_cast<size_t>(k)];
    const ScreenPoint s = ProjectPoint(p[0], p[1], p[2]);
    projected[2 * static_cast<size_t>(k)] = s.x;
    projected[2 * static_cast<size_t>(k) + 1] = s.y;
  }
}

std::array<float, 3> CTovPlot3D::Vertex(int32_t k) const {
  if (k < 0 || k >= vertexCount) return {0, 0, 0};
  const float* p = &vertices[3 * static_cast<size_t>(k)];
  return {p[0], p[1], p[2]};
}

// ------------------------------------------------------------ drawing

void CTovPlot3D::ClipLine(wxDC& d, ScreenPoint a, ScreenPoint b) const {
  int64_t x1 = to_pixel(a.x), y1 = to_pixel(a.y), x2 = to_pixel(b.x), y2 = to_pixel(b.y);
  auto code = [this](int64_t x, int64_t y) {
    return (x > clipXmax ? 1 : 0) | (x < clipXmin ? 2 : 0) | (y > clipYmax ? 4 : 0) | (y < clipYmin ? 8 : 0);
  };
  for (int round = 0; round < 4; ++round) {
    const int c1 = code(x1, y1), c2 = code(x2, y2);
    if ((c1 | c2) == 0) break;
    if (c1 & c2) return;
    const bool first = c1 != 0;
    const int c = first ? c1 : c2;
    int64_t &x = first ? x1 : x2, &y = first ? y1 : y2;
    if (c & 2) {
      y = y1 + (y2 - y1) * (clipXmin - x1) / (x2 - x1);
      x = clipXmin;
    } else if (c & 1) {
      y = y1 + (y2 - y1) * (clipXmax - x1) / (x2 - x1);
      x = clipXmax;
    } else if (c & 4) {
      x = x1 + (x2 - x1) * (clipYmax - y1) / (y2 - y1);
      y = clipYmax;
    } else {
      x = x1 + (x2 - x1) * (clipYmin - y1) / (y2 - y1);
      y = clipYmin;
    }
  }
  d.DrawLine(static_cast<wxCoord>(x1), static_cast<wxCoord>(y1), static_cast<wxCoord>(x2), static_cast<wxCoord>(y2));
}

int32_t CTovPlot3D::MeshLineStep(int penWidth) const {
  if (demo || faceCount <= 0 || columns < 2) return 1;
  // The typical size of a face on the screen, from up to 4096 faces spread
  // over the mesh.
  const int32_t stride = std::max(1, faceCount / 4096);
  std::vector<double> sizes;
  for (int32_t f = 0; f < faceCount; f += stride) {
    int32_t k[4];
    FaceCorners(f, k);
    sizes.push_back(FaceSize(k));
  }
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<ptrdiff_t>(sizes.size() / 2), sizes.end());
  const double typical = sizes[sizes.size() / 2];
  const double needed = std::max(kOutlinedCellPixels, 4.0 * std::max(penWidth, 1));
  if (!(typical < needed)) return 1;
  const double step = std::ceil(needed / std::max(typical, 1e-3));
  return static_cast<int32_t>(std::min<double>(step, std::max(columns, rows)));
}

bool CTovPlot3D::RowKept(int32_t r) const { return r % lineStep == 0 || r == rows - 1; }
bool CTovPlot3D::ColumnKept(int32_t c) const { return c % lineStep == 0 || c == columns - 1; }

void CTovPlot3D::DrawWireFrame(wxDC& d) {
  auto at = [this](int32_t k) { return ScreenPoint{projected[2 * static_cast<size_t>(k)], projected[2 * static_cast<size_t>(k) + 1]}; };
  if (demo) {
    for (const auto& e : edges) ClipLine(d, at(e[0]), at(e[1]));
    return;
  }
  for (int32_t r = 0; r < rows; ++r) {
    if (!RowKept(r)) continue;
    for (int32_t c = 0; c + 1 < columns; ++c)
      if (!Gap(r * columns + c) && !Gap(r * columns + c + 1)) ClipLine(d, at(r * columns + c), at(r * columns + c + 1));
  }
  for (int32_t c = 0; c < columns; ++c) {
    if (!ColumnKept(c)) continue;
    for (int32_t r = 0; r + 1 < rows; ++r)
      if (!Gap(r * columns + c) && !Gap((r + 1) * columns + c))
        ClipLine(d, at(r * columns + c), at((r + 1) * columns + c));
  }
}

void CTovPlot3D::SortFaces() {
  FaceDistances();
  faceOrder = OrderOfDistances();
  faceOrder.push_back(0);
  orderCurrent = true;
}

void CTovPlot3D::FaceDistances() {
  // Face centres and the eye, both in the projection frame.
  for (int32_t f = 0; f < faceCount; ++f) {
    int32_t k[4];
    FaceCorners(f, k);
    double s[3] = {0, 0, 0};
    for (int32_t j : k)
      for (int i = 0; i < 3; ++i) s[i] += vertices[3 * static_cast<size_t>(j) + i];
    const Point3 q = ToViewFrame(s[0] / 4, s[1] / 4, s[2] / 4);
    const double ex = q.x - eye[0], ey = q.y - eye[1], ez = q.z - eye[2];
    faceDistance[static_cast<size_t>(f)] = static_cast<float>(ex * ex + ey * ey + ez * ez);
  }
}

uint32_t CTovPlot3D::DistanceKey(int32_t f) const {
  // Non-negative floats order as their bit patterns.
  const float d = faceDistance[static_cast<size_t>(f)];
  return std::bit_cast<uint32_t>(std::isnan(d) ? std::numeric_limits<float>::infinity() : d);
}

std::vector<int32_t> CTovPlot3D::OrderOfDistances() const {
  // Ascending distance, equal distances by face index: a stable radix sort
  // of the distances' bit patterns.
  const size_t n = static_cast<size_t>(faceCount);
  std::vector<uint32_t> key(n), keyTmp(n);
  std::vector<int32_t> order(n), tmp(n);
  for (size_t f = 0; f < n; ++f) {
    key[f] = DistanceKey(static_cast<int32_t>(f));
    order[f] = static_cast<int32_t>(f);
  }
  for (int shift = 0; shift < 32; shift += 8) {
    size_t count[257] = {};
    for (size_t i = 0; i < n; ++i) ++count[((key[i] >> shift) & 0xFF) + 1];
    for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
    for (size_t i = 0; i < n; ++i) {
      const size_t at = count[(key[i] >> shift) & 0xFF]++;
      keyTmp[at] = key[i];
      tmp[at] = order[i];
    }
    key.swap(keyTmp);
    order.swap(tmp);
  }
  return order;
}

std::vector<int32_t> CTovPlot3D::DrawOrder() const {
  if (faceCount <= 0 || faceOrder.empty()) return {};
  if (!orderCurrent) {
    // A rasterised drawing measured the distances without sorting them.
    std::vector<int32_t> order = OrderOfDistances();
    return std::vector<int32_t>(order.rbegin(), order.rend());
  }
  return std::vector<int32_t>(faceOrder.rbegin() + 1, faceOrder.rend());
}

double CTovPlot3D::FaceSize(const int32_t k[4]) const {
  auto square = [this](int32_t a, int32_t b) {
    const double dx = double(projected[2 * static_cast<size_t>(a)]) - projected[2 * static_cast<size_t>(b)];
    const double dy = double(projected[2 * static_cast<size_t>(a) + 1]) - projected[2 * static_cast<size_t>(b) + 1];
    return dx * dx + dy * dy;
  };
  // The face's width and height on the screen: the longer of each pair of
  // opposite sides (squared).
  const double across = std::max(square(k[0], k[1]), square(k[3], k[2]));
  const double along = std::max(square(k[0], k[3]), square(k[1], k[2]));
  return std::sqrt(std::min(across, along));
}

bool CTovPlot3D::OutlineFits(const int32_t k[4], int penWidth) const { return outline_fits(FaceSize(k), penWidth); }

void CTovPlot3D::DrawFaces(wxDC& d) {
  const bool coloured = colourMode == 2 && red;
  const wxPen pen = d.GetPen();
  const int penWidth = pen.IsOk() ? pen.GetWidth() : 1;
  for (int32_t i = faceCount - 1; i >= 0; --i) {
    const int32_t f = faceOrder[static_cast<size_t>(i)];
    if (faceColour[static_cast<size_t>(f)] == kGapFace) continue;
    if (colourMode == 3) {
      DrawSmoothFace(d, f);
      continue;
    }
    int32_t k[4];
    FaceCorners(f, k);
    wxPoint p[4];
    for (int j = 0; j < 4; ++j)
      p[j] = wxPoint(to_pixel(projected[2 * static_cast<size_t>(k[j])]), to_pixel(projected[2 * static_cast<size_t>(k[j]) + 1]));
    if (coloured) {
      const int c = faceColour[static_cast<size_t>(f)];
      d.SetBrush(solid_brush(red, green, blue, c));
      // A face too small for its outline shows its colour alone.
      if (OutlineFits(k, penWidth)) d.SetPen(pen);
      else d.SetPen(*wxThePenList->FindOrCreatePen(wxColour(red[c], green[c], blue[c]), 1, wxPENSTYLE_SOLID));
    } else if (lineStep > 1) {
      // Hidden lines of a dense mesh: the face filled, and only its sides
      // on the grid lines kept.
      d.SetPen(*wxThePenList->FindOrCreatePen(d.GetBrush().GetColour(), 1, wxPENSTYLE_SOLID));
      d.DrawPolygon(4, p, 0, 0, wxODDEVEN_RULE);
      d.SetPen(pen);
      ForKeptSides(f, [&](int a, int b) { d.DrawLine(p[a], p[b]); });
      continue;
    }
    d.DrawPolygon(4, p, 0, 0, wxODDEVEN_RULE);
  }
  d.SetPen(pen);
}

// The smooth surface: every face cut into cells, one per step of the colour
// index between its corners, each cell in the colour of its highest corner.
template <class Cell>
void CTovPlot3D::SmoothCells(int32_t f, const int32_t k[4], Cell cell) const {
  const float* v[4];
  for (int j = 0; j < 4; ++j) v[j] = &vertices[3 * static_cast<size_t>(k[j])];
  int ci[4];
  for (int j = 0; j < 4; ++j) ci[j] = vertexColour[static_cast<size_t>(k[j])];
  const int nx = std::max(std::abs(ci[0] - ci[1]), std::abs(ci[2] - ci[3])) + 1;
  const int ny = std::max(std::abs(ci[0] - ci[3]), std::abs(ci[1] - ci[2])) + 1;
  if (nx == 1 && ny == 1) {
    // One cell: the face itself, already projected, in the face's colour
    // (that of its highest corner).
    ScreenPoint p[4];
    for (int j = 0; j < 4; ++j)
      p[j] = {projected[2 * static_cast<size_t>(k[j])], projected[2 * static_cast<size_t>(k[j]) + 1]};
    cell(p, faceColour[static_cast<size_t>(f)]);
    return;
  }
  const double W = v[1][0] - v[0][0], H = v[3][1] - v[0][1];
  auto height = [&](double u, double w) {
    return (((W - u) * v[0][2] + u * v[1][2]) * (H - w) + ((W - u) * v[3][2] + u * v[2][2]) * w) / (W * H);
  };
  // Cell i, j spans u from W i / nx to W (i + 1) / nx and w from H j / ny to
  // H (j + 1) / ny; neighbouring cells share their corners, each worked
  // out once.
  constexpr int kMost = kContourColours + 1;
  double h[kMost * kMost];
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) h[j * kMost + i] = height(W * i / nx, H * j / ny);
  auto top_of = [&](int i, int j) {
    return std::max(std::max(h[j * kMost + i], h[j * kMost + i + 1]), std::max(h[(j + 1) * kMost + i + 1], h[(j + 1) * kMost + i]));
  };
  ScreenPoint corners[4];
  for (int j = 0; j < 4; ++j)
    corners[j] = {projected[2 * static_cast<size_t>(k[j])], projected[2 * static_cast<size_t>(k[j]) + 1]};
  bool onePixel = true;
  for (int j = 1; j < 4 && onePixel; ++j)
    onePixel = to_pixel(corners[j].x) == to_pixel(corners[0].x) && to_pixel(corners[j].y) == to_pixel(corners[0].y);
  if (onePixel) {
    // The face on one pixel: its cells lie inside it (a projected point of
    // the face lies between its projected corners), so the last cell shows.
    cell(corners, contour_index(top_of(nx - 1, ny - 1), zBottom, zTop));
    return;
  }
  ScreenPoint at[kMost * kMost];
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i)
      at[j * kMost + i] = ProjectPoint(v[0][0] + W * i / nx, v[0][1] + H * j / ny, h[j * kMost + i]);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const ScreenPoint p[4] = {at[j * kMost + i], at[j * kMost + i + 1], at[(j + 1) * kMost + i + 1], at[(j + 1) * kMost + i]};
      cell(p, contour_index(top_of(i, j), zBottom, zTop));
    }
}

void CTovPlot3D::DrawSmoothFace(wxDC& d, int32_t f) {
  int32_t k[4];
  FaceCorners(f, k);
  SmoothCells(f, k, [&](const ScreenPoint* s, int colour) {
    wxPoint p[4];
    for (int c = 0; c < 4; ++c) p[c] = wxPoint(to_pixel(s[c].x), to_pixel(s[c].y));
    if (red) {
      const wxColour col(red[colour], green[colour], blue[colour]);
      d.SetPen(*wxThePenList->FindOrCreatePen(col, 1, wxPENSTYLE_SOLID));
      d.SetBrush(*wxTheBrushList->FindOrCreateBrush(col, wxBRUSHSTYLE_SOLID));
    }
    d.DrawPolygon(4, p, 0, 0, wxODDEVEN_RULE);
  });
}

void CTovPlot3D::DrawOverlay(wxDC& d) {
  if (overlayStart.size() < 2) return;
  const wxPen before = d.GetPen();
  for (size_t l = 0; l + 1 < overlayStart.size(); ++l) {
    const int c = overlayColour[l];
    if (red) d.SetPen(*wxThePenList->FindOrCreatePen(wxColour(red[c], green[c], blue[c]), 1, wxPENSTYLE_SOLID));
    for (int32_t k = overlayStart[l] + 1; k < overlayStart[l + 1]; ++k)
      ClipLine(d, overlayScreen[static_cast<size_t>(k) - 1], overlayScreen[static_cast<size_t>(k)]);
  }
  d.SetPen(before);
}

void CTovPlot3D::ProjectOverlay() {
  overlayScreen.resize(overlayPoints.size() / 3);
  for (size_t k = 0; k < overlayScreen.size(); ++k)
    overlayScreen[k] = ProjectPoint(overlayPoints[3 * k], overlayPoints[3 * k + 1], overlayPoints[3 * k + 2]);
}

void CTovPlot3D::BuildContourOverlay(const CTovCanvStyle& style, int block) {
  overlayPoints = {};
  overlayScreen = {};
  overlayStart = {};
  overlayColour = {};
  const CTovSigBlock& b = style.Block(block);
  const CTovSignal* s = b.signal;
  overlaySource = s ? s->GetSerial() : 0;
  if (!HasMesh() || demo || !s || s->Type != kSigContour || !b.listed || s->ContourCount <= 0 || !s->ContourStart) return;
  const CTovChannel *cx = s->GetChannel(1), *cy = s->GetChannel(2), *cl = s->GetChannel(3);
  if (!cx || !cy || !cl || !cx->Data || !cy->Data || !cl->Data) return;
  const int32_t size = std::min({cx->Size, cy->Size, cl->Size});
  if (size <= 0) return;
  const double lo = *std::min_element(cl->Data, cl->Data + size), hi = *std::max_element(cl->Data, cl->Data + size);
  // The mesh's window in grid coordinates.
  const double m = columns, n = rows;
  const double left = x0, right = x0 + (m - 1) * dx, bottom = y0, top = y0 + (n - 1) * dy;
  const double sx = right != left ? (m - 1) / (right - left) : 0.0, sy = top != bottom ? (n - 1) / (top - bottom) : 0.0;
  overlayStart.push_back(0);
  for (int16_t l = 0; l < s->ContourCount; ++l) {
    const int32_t from = std::clamp(s->ContourStart[l], 0, size), to = std::clamp(s->ContourStart[l + 1], from, size);
    if (from >= to) continue;
    for (int32_t k = from; k < to; ++k) {
      const double x = cx->Data[k], y = cy->Data[k];
      if (!(x >= left && x <= right && y >= bottom && y <= top)) continue;
      overlayPoints.insert(overlayPoints.end(), {static_cast<float>(sx * (x - left) + 1), static_cast<float>((y - bottom) * sy + 1),
                                                  static_cast<float>(0.1 - 0.3 * m)});
    }
    overlayStart.push_back(static_cast<int32_t>(overlayPoints.size() / 3));
    overlayColour.push_back(static_cast<uint8_t>(contour_index(cl->Data[from], lo, hi)));
  }
}

void CTovPlot3D::DrawTriad(wxDC& d) {
  if (!HasMesh()) return;
  PrepareView();
  const double k = std::tan(fieldOfView) * eyeDistance / 3;
  const ScreenPoint o = ProjectPoint(0, 0, 0);
  for (const auto& axis : kTriad) {
    ScreenPoint p[4];
    for (int j = 0; j < 4; ++j) p[j] = ProjectPoint(axis[j][0] * k, axis[j][1] * k, axis[j][2] * k);
    ClipLine(d, o, p[0]);
    ClipLine(d, p[1], p[2]);
    ClipLine(d, p[2], p[3]);
    ClipLine(d, p[3], p[1]);
  }
}

void CTovPlot3D::Render(wxDC& d, const CTovCanvStyle* style) {
  if (!HasMesh()) return;
  dc = &d;
  red = green = blue = nullptr;
  bool contour = false;
  if (style) {
    const CTovSigBlock& b = style->Current();
    if (b.signalDraw) {
      red = b.signalDraw->GetRed();
      green = b.signalDraw->GetGreen();
      blue = b.signalDraw->GetBlue();
    }
    if (!red) contour_colour_map(b.style.colourMap, &red, &green, &blue);
    contour = b.style.view3D.contour;
  }
  PrepareView();
  ProjectMesh();
  // Wire frames and hidden lines of a dense mesh keep every lineStep-th
  // grid line, so the lines stand apart as far as an outline needs.
  const int penWidth = d.GetPen().IsOk() ? d.GetPen().GetWidth() : 1;
  lineStep = colourMode <= 1 ? MeshLineStep(RasterLines() ? 1 : penWidth) : 1;
  if (contour) ProjectOverlay();
  const std::array<double, 3> toCorner = ViewCosine(3);
  const bool overlay = contour && style;
  if (overlay && toCorner[2] < 0) DrawOverlay(d);
  if (!RasteriseSurface(d)) {
    if (colourMode != 0 && faceCount > 0) {
      SortFaces();
      DrawFaces(d);
    } else {
      DrawWireFrame(d);
    }
  }
  if (toCorner[2] >= 0) {
    if (overlay) DrawOverlay(d);
    if (!style) {
      dc = nullptr;
      return;
    }
  }
  // The box exists only where the axis drawer drew it (with drawAxes).
  if (style && style->Current().style.drawAxes) DrawFrontEdges(*style, toCorner[2] >= 0);
  dc = nullptr;
}

namespace {

// Whether the four points lie within a box of fewer than `pixels` pixels
// either way: then no side is as long as `pixels` * sqrt(2).
bool Within(const CTovSurfaceRaster::Point p[4], float pixels) {
  const auto [xl, xh] = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x});
  const auto [yl, yh] = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y});
  return xh - xl < pixels && yh - yl < pixels;
}

}  // namespace

bool CTovPlot3D::RasteriseSurface(wxDC& d) {
  const bool faces = colourMode != 0 && faceCount > 0;
  if ((faces ? faceCount : edgeCount) <= rasterLimit || demo) return false;
  CTovSurfaceRaster raster(clipXmin, clipYmin, clipXmax - clipXmin + 1, clipYmax - clipYmin + 1);
  if (!raster.IsOk()) return false;
  using Rgb = CTovSurfaceRaster::Rgb;
  const Rgb line(d.GetPen().IsOk() ? d.GetPen().GetColour() : *wxBLACK);
  auto at = [this](int32_t k) { return CTovSurfaceRaster::Point{projected[2 * static_cast<size_t>(k)], projected[2 * static_cast<size_t>(k) + 1]}; };
  if (!faces) {
    for (int32_t r = 0; r < rows; ++r) {
      if (!RowKept(r)) continue;
      for (int32_t c = 0; c + 1 < columns; ++c)
        if (!Gap(r * columns + c) && !Gap(r * columns + c + 1))
          raster.Line(at(r * columns + c), at(r * columns + c + 1), line);
    }
    for (int32_t c = 0; c < columns; ++c) {
      if (!ColumnKept(c)) continue;
      for (int32_t r = 0; r + 1 < rows; ++r)
        if (!Gap(r * columns + c) && !Gap((r + 1) * columns + c))
          raster.Line(at(r * columns + c), at((r + 1) * columns + c), line);
    }
  } else {
    // The painter's picture without the painter's order: each face drawn
    // with its distance as depth key, from the last face to the first, so
    // that every pixel keeps the colour of the nearest face that covers it
    // (of equal ones the first), as when the faces are drawn far to near.
    // The faces go in the order of the mesh, whose neighbours lie side by
    // side in memory and on the screen.
    FaceDistances();
    orderCurrent = false;
    raster.UseDepth();
    const Rgb fill(d.GetBrush().IsOk() ? d.GetBrush().GetColour() : *wxWHITE);
    // Face f lies in mesh row `row`, column `column`.
    for (int32_t f = faceCount - 1, row = rows - 2, column = columns - 2; f >= 0; --f, --column) {
      if (column < 0) column = columns - 2, --row;
      if (faceColour[static_cast<size_t>(f)] == kGapFace) continue;
      raster.SetDepth(DistanceKey(f));
      int32_t k[4];
      k[0] = row * columns + column;
      k[1] = k[0] + 1;
      k[2] = k[1] + columns;
      k[3] = k[0] + columns;
      const CTovSurfaceRaster::Point p[4] = {at(k[0]), at(k[1]), at(k[2]), at(k[3])};
      if (colourMode == 3 && red) {
        SmoothCells(f, k, [&](const ScreenPoint* s, int c) {
          const CTovSurfaceRaster::Point q[4] = {{s[0].x, s[0].y}, {s[1].x, s[1].y}, {s[2].x, s[2].y}, {s[3].x, s[3].y}};
          const Rgb col(red[c], green[c], blue[c]);
          raster.Quad(q, col, col);
        });
        continue;
      }
      const int c = faceColour[static_cast<size_t>(f)];
      if (colourMode == 2 && red) {
        // A face too small for its outline shows its colour alone.
        const Rgb col(red[c], green[c], blue[c]);
        raster.Quad(p, col, !Within(p, 3) && OutlineFits(k, 1) ? line : col);
      } else if (lineStep > 1) {
        // Hidden lines of a dense mesh: only the sides on the grid lines kept.
        raster.Quad(p, fill, fill);
        ForKeptSides(f, [&](int a, int b) { raster.Line(p[a], p[b], line); });
      } else {
        raster.Quad(p, fill, line);
      }
    }
  }
  raster.DrawOn(d);
  return true;
}

std::array<double, 3> CTovPlot3D::ViewCosine(int k) const {
  const Point3 q = ToViewFrame(corner[k].x, corner[k].y, corner[k].z);
  const double d[3] = {q.x - eye[0], q.y - eye[1], q.z - eye[2]};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len == 0) return {0, 0, 0};
  return {d[0] / len, d[1] / len, d[2] / len};
}
