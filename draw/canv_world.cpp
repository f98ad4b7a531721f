// The extents, origins, world windows and tick steps of the blocks of a
// canvas style.
//
// Fallbacks: no computation here divides by zero or loops on degenerate
// data. An extent that is not finite becomes 0 .. 1 before it is widened; a
// constant extent (zero width) is widened around its value (FixRangeY,
// FixRangeX); a world window that is not finite falls back to the full
// extent; a logarithmic axis whose window holds no positive value is switched
// off, and one whose window reaches below the data starts at the smallest
// positive value; a tick range of 0 or one that is not finite counts as 1.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "draw/canv_style.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

bool is_plain_series(int32_t type) { return type == kSigSignal || type == kSigChannel || type == kSigComplex; }

void order(double& lo, double& hi) {
  if (hi < lo) std::swap(lo, hi);
}

void finite_or_unit(double& lo, double& hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0.0;
    hi = 1.0;
  }
}

// Widens a range of zero width around its value, by a quarter of the value
// each side (0.5 for 0). A range of any width, however small, stays as it is:
// its ticks and labels scale with it.
void fix_range(double& lo, double& hi) {
  finite_or_unit(lo, hi);
  if (lo != hi) return;
  const double v = lo;
  const double m = std::fabs(v);
  // |v| in single precision (beyond the float range it stays as it is)
  double a = v == 0 ? 0.5 : m > FLT_MAX ? m : static_cast<double>(static_cast<float>(m));
  if (!(a > 0)) a = m;  // below the smallest float
  lo = v - a / 4;
  hi = v + a / 4;
  if (!(lo < hi)) {
    lo = v - 0.125;
    hi = v + 0.125;
  }
}

// The smallest positive defined value of n samples (0 when there is none).
double lowest_positive(const float* d, int32_t n, double lowest) {
  if (!d) return lowest;
  for (int32_t j = 0; j < n; ++j) {
    const float v = d[j];
    if (v > 0 && v != kUndefined && std::isfinite(v) && (lowest == 0 || v < lowest)) lowest = v;
  }
  return lowest;
}

// The smallest positive y value a signal shows (0 when there is none). The
// samples are read only when the range straddles zero.
double lowest_positive_y(const CTovSignal& s) {
  if (s.Type == kSigGrid) return 0.0;
  double lo = 0, hi = 0;
  if (!s.GetYRange(lo, hi) || !(hi > 0)) return 0.0;
  if (lo > 0) return lo;
  if (s.Type != kSigChannel && s.Type != kSigComplex) return lowest_positive(s.GetData(-1), s.GetSize(), 0.0);
  double lowest = 0.0;
  for (int16_t k = 1; k <= s.Dim; ++k) {
    const CTovChannel* c = s.GetChannel(k);
    if (c) lowest = lowest_positive(c->Data, c->Size, lowest);
  }
  return lowest;
}

// The span of a plain series: its sample count times Scale.
double series_span(const CTovSignal& s) { return static_cast<double>(s.GetSize()) * s.Scale; }

bool x_range(const CTovSignal& s, double& lo, double& hi) { return s.GetRange(-2, lo, hi, false); }

}  // namespace

double CTovCanvStyle::IntPow(double base, int16_t exponent) {
  double p = 1.0;
  const int k = exponent < 0 ? -exponent : exponent;
  for (int i = 0; i < k; ++i) p *= base;
  if (exponent < 0 && p != 0) return 1.0 / p;
  return p;
}

double CTovCanvStyle::CalcStep(double minimum, double maximum, bool log, double base) {
  double d = std::fabs(minimum - maximum);
  if (!(d > 0) || !std::isfinite(d)) d = 1.0;
  const double e = std::log10(d);
  int k = static_cast<int>(e);
  if (e < 0) k -= 1;
  if (log) return std::max(1.0, IntPow(base, static_cast<int16_t>(k)));
  const double m = std::pow(10.0, e - k);
  const double factor = m <= 2 ? 0.2 : m <= 5 ? 0.5 : 1.0;
  return factor * IntPow(10.0, static_cast<int16_t>(k));
}

void CTovCanvStyle::InitOffsets(int n) {
  CTovSigBlock& b = Block(n);
  b.originX = b.signal ? b.signal->Shift : 0.0;
  b.originY = 0.0;
  if (b.listed && b.listed->Type == kSigGrid) {
    // Contour lines lie in the grid's own coordinates (origin 0), whether
    // the contour signal is made yet or not; the other forms count from the
    // grid's first column and row.
    const bool contour = b.style.lineType[0] == kContour;
    b.originX = contour ? 0.0 : b.listed->Shift;
    b.originY = contour ? 0.0 : b.listed->Grid.yshift;
  }
}

void CTovCanvStyle::InitSampling(int n) {
  CTovSigBlock& b = Block(n);
  b.sampleCount = b.signal ? b.signal->GetSize() : 0;
  b.sampleStep = b.signal ? b.signal->Scale : 1.0;
}

void CTovCanvStyle::CalcExtent(int n) {
  CTovSigBlock& b = Block(n);
  b.lowestPositiveY = 0.0;
  if (b.signal) {
    if (!b.signal->GetYRange(b.fullMinY, b.fullMaxY)) b.fullMinY = b.fullMaxY = 0.0;
    if (!x_range(*b.signal, b.fullMinX, b.fullMaxX)) b.fullMinX = b.fullMaxX = 0.0;
    b.lowestPositiveY = lowest_positive_y(*b.signal);
  }
  CalcGridExtent(n);
  FixRangeY(n);
  FixRangeX(n);
  SurfaceSwap(n);
}

void CTovCanvStyle::CalcGridExtent(int n) {
  CTovSigBlock& b = Block(n);
  b.fullMinZ = b.fullMaxZ = 0.0;
  if (!b.listed || b.listed->Type != kSigGrid) return;
  const CTovSigGrid& g = b.listed->Grid;
  if (!g.GetValueRange(b.fullMinZ, b.fullMaxZ)) b.fullMinZ = b.fullMaxZ = 0.0;
  finite_or_unit(b.fullMinZ, b.fullMaxZ);
  // Contour lines are drawn in the grid's own coordinates (origins
  // included), the other forms from the grid's first column and row; either
  // way the extent is the whole grid, not where lines happen to run.
  const bool contour = b.style.lineType[0] == kContour;
  b.fullMinY = contour ? g.yshift : 0.0;
  b.fullMaxY = b.fullMinY + (g.ysize - 1) * g.yscale;
  b.fullMinX = contour ? static_cast<double>(b.listed->Shift) : 0.0;
  b.fullMaxX = b.fullMinX + (g.xsize - 1) * static_cast<double>(b.listed->Scale);
}

void CTovCanvStyle::FixRangeY(int n) {
  CTovSigBlock& b = Block(n);
  fix_range(b.fullMinY, b.fullMaxY);
}

void CTovCanvStyle::FixRangeX(int n) {
  CTovSigBlock& b = Block(n);
  fix_range(b.fullMinX, b.fullMaxX);
}

void CTovCanvStyle::SurfaceSwap(int n) {
  CTovSigBlock& b = Block(n);
  if (b.style.lineType[0] == kSurfaceX) {
    b.fullMinY = b.fullMinZ;
    b.fullMaxY = b.fullMaxZ;
    b.originY = 0.0;
  } else if (b.style.lineType[0] == kSurfaceY) {
    b.originX = b.originY;
    b.originY = 0.0;
    b.fullMinX = b.fullMinY;
    b.fullMaxX = b.fullMaxY;
    b.fullMinY = b.fullMinZ;
    b.fullMaxY = b.fullMaxZ;
  }
}

void CTovCanvStyle::CalcWorld(int n) {
  CTovSigBlock& b = Block(n);
  CTovSigStyle& s = b.style;
  b.worldMin = s.from;
  b.worldMax = s.to;
  double* mins[3] = {&b.worldMin.x, &b.worldMin.y, &b.worldMin.z};
  double* maxs[3] = {&b.worldMax.x, &b.worldMax.y, &b.worldMax.z};
  const double fullMin[3] = {b.fullMinX, b.fullMinY, b.fullMinZ};
  const double fullMax[3] = {b.fullMaxX, b.fullMaxY, b.fullMaxZ};
  for (int a = 0; a < 3; ++a) {
    if (!std::isfinite(*mins[a]) || !std::isfinite(*maxs[a])) {
      *mins[a] = fullMin[a];
      *maxs[a] = fullMax[a];
      finite_or_unit(*mins[a], *maxs[a]);
    }
    order(*mins[a], *maxs[a]);
    if (s.capture) {
      *mins[a] = std::max(*mins[a], fullMin[a]);
      *maxs[a] = std::min(*maxs[a], fullMax[a]);
    }
  }
  b.selMin = b.worldMin;
  b.selMax = b.worldMax;
  if (s.logX) {
    if (b.worldMin.x <= 0) b.worldMin.x = b.sampleStep;
    if (b.originX < 0) {
      b.worldMin.x -= b.originX;
      b.worldMax.x -= b.originX;
    }
    if (b.worldMin.x > 0 && b.worldMax.x > 0 && s.logBaseX > 1) {
      b.worldMin.x = std::log(b.worldMin.x) / std::log(s.logBaseX);
      b.worldMax.x = std::log(b.worldMax.x) / std::log(s.logBaseX);
    } else {
      s.logX = false;  // no positive window: the axis stays linear
    }
  }
  struct LogAxis {
    bool* on;
    double base;
    double* lo;
    double* hi;
  };
  // A logarithmic y axis starts at the smallest positive value drawn: a
  // window reaching lower (the full extent is widened linearly, down to zero
  // or below) would only add empty decades.
  const double lowestY = b.lowestPositiveY;
  if (s.logY && lowestY > 0 && b.worldMin.y < lowestY && lowestY < b.worldMax.y) b.worldMin.y = lowestY;
  for (const LogAxis& a : {LogAxis{&s.logY, s.logBaseY, &b.worldMin.y, &b.worldMax.y},
                           LogAxis{&s.logZ, s.logBaseZ, &b.worldMin.z, &b.worldMax.z}}) {
    if (!*a.on) continue;
    if (*a.hi > 0 && a.base > 1) {
      // Nothing positive is known below: six decades under the top.
      if (*a.lo <= 0) *a.lo = *a.hi * 1e-6;
      *a.lo = std::log(*a.lo) / std::log(a.base);
      *a.hi = std::log(*a.hi) / std::log(a.base);
    } else {
      *a.on = false;
    }
  }
  order(b.worldMin.x, b.worldMax.x);
  order(b.worldMin.y, b.worldMax.y);
  b.stepX = CalcStep(b.worldMin.x, b.worldMax.x, s.logX, s.logBaseX);
  b.stepY = CalcStep(b.worldMin.y, b.worldMax.y, s.logY, s.logBaseY);
  b.stepZ = CalcStep(b.worldMin.z, b.worldMax.z, s.logZ, s.logBaseZ);
}

void CTovCanvStyle::CheckLogRanges() {
  for (int n = 0; n < signalCount; ++n) {
    CalcExtent(n);
    CTovSigBlock& b = Block(n);
    if (b.originX < 0 || b.fullMinX < 0) b.style.logX = false;
    if (b.fullMinY < 0) b.style.logY = false;
  }
}

void CTovCanvStyle::CommonOffsetX() {
  InitOffsets(0);
  double origin = blocks[0].originX;
  for (int n = 0; n < signalCount; ++n)
    if (blocks[static_cast<size_t>(n)].signal) origin = std::min<double>(origin, blocks[static_cast<size_t>(n)].signal->Shift);
  for (int n = 0; n < std::max<int>(signalCount, 1); ++n) blocks[static_cast<size_t>(n)].originX = origin;
}

void CTovCanvStyle::CommonSampling() {
  int32_t count = blocks[0].signal ? blocks[0].signal->GetSize() : 0;
  double step = blocks[0].signal ? blocks[0].signal->Scale : 1.0;
  for (int n = 1; n < signalCount; ++n) {
    const CTovSignal* s = blocks[static_cast<size_t>(n)].signal;
    if (s && series_span(*s) > count * step) {
      count = s->GetSize();
      step = s->Scale;
    }
  }
  for (int n = 0; n < std::max<int>(signalCount, 1); ++n) {
    blocks[static_cast<size_t>(n)].sampleCount = count;
    blocks[static_cast<size_t>(n)].sampleStep = step;
  }
}

void CTovCanvStyle::CommonExtent() {
  CTovSigBlock& b0 = blocks[0];
  const CTovSignal* s0 = b0.signal;
  if (!s0) return;
  double ylo = 0, yhi = 0;
  if (!s0->GetYRange(ylo, yhi)) ylo = yhi = 0;
  const double h0 = yhi - ylo;
  b0.fullMinY = ylo - h0 / 1000;
  b0.fullMaxY = yhi + h0 / 1000;
  if (is_plain_series(s0->Type)) {
    b0.fullMinX = 0.0;
    b0.fullMaxX = series_span(*s0);
  } else {
    if (!x_range(*s0, b0.fullMinX, b0.fullMaxX)) b0.fullMinX = b0.fullMaxX = 0;
    b0.fullMaxX += (b0.fullMaxX - b0.fullMinX) / 1000;
  }
  double span = b0.fullMaxX;
  for (int n = 1; n < signalCount; ++n) {
    const CTovSignal* s = blocks[static_cast<size_t>(n)].signal;
    if (!s) continue;
    if (is_plain_series(s->Type)) {
      span = std::max(span, series_span(*s));
    } else if (s->Type != kSigCwt && s->Type != kSigWpd && s->Type != kSigDwt && s->Type != kSigPlot) {
      double lo, hi;
      if (x_range(*s, lo, hi)) span = std::max(span, hi);
    }
  }
  double minShift = s0->Shift;
  double extra = minShift + b0.fullMaxX - span;
  for (int n = 1; n < signalCount; ++n) {
    const CTovSignal* s = blocks[static_cast<size_t>(n)].signal;
    if (!s) continue;
    double lo, hi;
    if (s->GetYRange(lo, hi)) {
      lo -= (hi - lo) / 1000;
      hi += (hi - lo) / 1000;
      b0.fullMinY = std::min(b0.fullMinY, lo);
      b0.fullMaxY = std::max(b0.fullMaxY, hi);
    }
    if (is_plain_series(s->Type)) {
      lo = 0.0;
      hi = series_span(*s);
      minShift = std::min<double>(minShift, s->Shift);
      const double end = s->Shift + hi;
      if (end >= span) extra = std::max(extra, end - span);
    } else {
      if (!x_range(*s, lo, hi)) continue;
      hi += (hi - lo) / 1000;
    }
    b0.fullMinX = std::min(b0.fullMinX, lo);
    b0.fullMaxX = std::max(b0.fullMaxX, hi);
  }
  FixRangeY(0);
  b0.fullMaxX += extra - minShift;
  FixRangeX(0);
  b0.lowestPositiveY = 0.0;
  for (int n = 0; n < signalCount; ++n) {
    const CTovSignal* s = blocks[static_cast<size_t>(n)].signal;
    const double lowest = s ? lowest_positive_y(*s) : 0.0;
    if (lowest > 0 && (b0.lowestPositiveY == 0 || lowest < b0.lowestPositiveY)) b0.lowestPositiveY = lowest;
  }
  for (int n = 1; n < signalCount; ++n) {
    CTovSigBlock& b = blocks[static_cast<size_t>(n)];
    b.lowestPositiveY = b0.lowestPositiveY;
    b.fullMinY = b0.fullMinY;
    b.fullMaxY = b0.fullMaxY;
    b.fullMinX = b0.fullMinX;
    b.fullMaxX = b0.fullMaxX;
  }
  CalcGridExtent(0);
  SurfaceSwap(0);
}

void CTovCanvStyle::ShareWorld() {
  const CTovSigBlock& b0 = blocks[0];
  for (int n = 1; n < signalCount; ++n) {
    CTovSigBlock& b = blocks[static_cast<size_t>(n)];
    b.worldMin = b0.worldMin;
    b.worldMax = b0.worldMax;
    b.selMin = b0.selMin;
    b.selMax = b0.selMax;
    b.stepX = b0.stepX;
    b.stepY = b0.stepY;
  }
}
