// The channel loop, the visible range and the path styles (lines, reduced
// lines, steps) of the single-channel drawer.
#include "draw/signal_draw_1d.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

#include "draw/canv_style.h"
#include "draw/column_path.h"
#include "draw/pixel.h"
#include "draw/smooth_drawing.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

// Scales the sample number only; Shift is not added here, which is why CalcRange works with Shift
// - originX when it compares samples with the window.
int32_t CTovSignalDraw1D::PixelX(const CTovCanvStyle& style, const CTovSignal& s, int32_t j) {
  return style.WorldToPixelX(static_cast<float>(j) * s.Scale);
}

int32_t CTovSignalDraw1D::style_y(const CTovCanvStyle& style, double v) { return style.WorldToPixelY(v); }

const CTovSignal& CTovSignalDraw1D::SignalOf(const CTovCanvStyle& style, int i) { return *style.Block(i).signal; }

// Sets the half-open range first .. last - 1 that every style method reads. With Scale 0.5, Shift
// 2, originX 0 and a window from 10 to 20, the window covers samples 16 to 36, so first becomes 6
// and last 46, or the signal's size if that is smaller.
int CTovSignalDraw1D::CalcRange(const CTovCanvStyle& style, int i) {
  const CTovSigBlock& b = style.Block(i);
  // Cleared before the signal is tested, so a block without one leaves an empty range and not that
  // of the previous call.
  first = last = 0;
  if (!b.signal) return 0;
  const CTovSignal& s = *b.signal;
  const int32_t size = s.GetSize();
  // Both divisions below need a positive, finite step; NaN fails the first comparison too.
  if (s.Scale > 0 && std::isfinite(s.Scale)) {
    const double x0 = s.Shift - b.originX;
    first = std::max(0, to_pixel((b.selMin.x - x0) / s.Scale) - 10);
    last = std::min(size, to_pixel((b.selMax.x - x0) / s.Scale) + 10);
  } else {
    last = size;  // no usable step: every sample
  }
  // A logarithmic x axis has no place for x at or below zero: those samples
  // are left out (the mapping would pile them up at the left edge).
  if (b.style.logX) {
    const double x0 = s.Shift - b.originX;  // the x of sample 0 as the mapping sees it
    auto positive = [&](int32_t j) { return static_cast<float>(j) * s.Scale + x0 > 0; };
    // Near the first positive sample, then onto it.
    const double j0 = s.Scale > 0 && std::isfinite(s.Scale) ? std::floor(-x0 / s.Scale) : first;
    // The comparison with size comes before the cast, as a double beyond the int32_t range must
    // not be converted. A negative j0 leaves first as it was.
    if (j0 > first) first = j0 < size ? static_cast<int32_t>(j0) : size;
    while (first < last && !positive(first)) ++first;
  }
  // A window right of the data gives first >= size, one left of it last <= 0; the logarithmic axis
  // can also use up the whole range.
  return first < size && last > 0 && first < last ? 1 : 0;
}

// Passes its state to the style methods through members: channel selects the settings entry, first
// and last bound the samples. All three must be set before DrawChannel is called.
void CTovSignalDraw1D::DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) {
  if (!CalcRange(style, i)) return;
  const CTovSmoothDrawing smooth(dc);
  const CTovSigBlock& b = style.Block(i);
  const CTovSignal& s = *b.signal;
  const int32_t rangeLast = last;
  for (int c = 0; c < s.Dim; ++c) {
    channel = static_cast<int16_t>(c);
    const size_t e = Entry();
    if (!b.style.drawChannel[e]) continue;
    // Channels are numbered from 1 here, while the loop and the settings entries count from 0.
    const CTovChannel* ch = s.GetChannel(static_cast<int16_t>(c + 1));
    if (!ch || !ch->Data) continue;
    // A channel may hold fewer samples than the signal reports. With a range ending at 500 and a
    // channel of 300 samples, last is 300 for this channel only; it is put back below so that the
    // next channel gets the full range.
    last = std::min(rangeLast, ch->Size);
    SelectChannel(dc, style, i, c);
    DrawChannel(dc, style, i, ch->Data);
    last = rangeLast;
  }
}

void CTovSignalDraw1D::DrawChannel(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  const CTovSigBlock& b = style.Block(i);
  const size_t e = Entry();
  switch (b.style.lineType[e]) {
    case kLine:
    case kLineDash:
      DrawLines(dc, style, i, data);
      break;
    // The lines come first so that the symbols lie on top of them.
    case kLinePoint:
      DrawLines(dc, style, i, data);
      DrawPoints(dc, style, i, data);
      break;
    case kPoint:
      DrawPoints(dc, style, i, data);
      break;
    case kPulse:
      DrawPulses(dc, style, i, data);
      break;
    case kBar:
      DrawBarArea(dc, style, i, data);
      break;
    case kSteps:
      DrawSteps(dc, style, i, data);
      break;
    case kStem:
      DrawStems(dc, style, i, data);
      break;
    case kBoxes:
      DrawBoxes(dc, style, i, data);
      break;
    case kBoxBar:
      DrawBoxBars(dc, style, i, data);
      break;
    case kDensity:
      DrawDensity(dc, style, i, data);
      break;
    default:
      break;
  }
}

namespace {

// The side of the clip box of ClipLine a row lies on: -1 above, 0 within, 1 below.
struct RowSide {
  // The margins of 4 and 8 match the box ClipLine clips against, so a vertex counts as outside
  // here exactly where clipping would cut it.
  int32_t top, bottom;
  explicit RowSide(const CTovRect& p) : top(to_pixel(p.y - 4)), bottom(to_pixel(p.y + p.h + 8)) {}
  int operator()(int32_t y) const { return y < top ? -1 : y > bottom ? 1 : 0; }
};

// Joins the kept vertices of a path with clipped segments. Each is drawn on
// its own: a polyline's joins would cover pixels the segments do not.
struct SegmentSink {
  const CTovCanvStyle* style;
  wxDC* dc;
  bool open = false;
  int32_t x = 0, y = 0;
  void Vertex(int32_t vx, int32_t vy) {
    if (open) {
      // ClipLine moves the end points it is given, so it works on copies. The unclipped vertex is
      // remembered, which keeps the slope of the next segment true.
      int32_t x1 = x, y1 = y, x2 = vx, y2 = vy;
      if (CTovSignalDraw::ClipLine(x1, y1, x2, y2, *style)) dc->DrawLine(x1, y1, x2, y2);
    }
    open = true;
    x = vx;
    y = vy;
  }
  // The next vertex then only sets a new starting point, and no segment crosses the gap.
  void Break() { open = false; }
};

}  // namespace

void CTovSignalDraw1D::DrawLines(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  const CTovSigBlock& b = style.Block(i);
  const double width = std::max(1.0, style.plotRect.w);
  // On a plot 800 pixels wide the reduced form takes over above 40000 samples. Dashed lines and
  // lines with symbols stay on the full path whatever their number.
  if ((last - first) / width > 50.0 && b.style.lineType[Entry()] == kLine) {
    DrawLinesReduced(dc, style, i, data);
    return;
  }
  const CTovSignal& s = SignalOf(style, i);
  if (last - first == 1 && data[first] != kUndefined) {
    // One sample makes no segment: it shows as a dot of the line's width,
    // at least 3 pixels across.
    const int32_t size = std::max(3, b.style.drawWidth[Entry()]), h = size / 2;
    const int32_t x = PixelX(style, s, first), y = PixelY(style, data[first]);
    // The dot is filled in the pen's colour; the channel's own brush is put back because
    // DrawPoints may follow on the same device context.
    const wxBrush saved = dc.GetBrush();
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(dc.GetPen().GetColour(), wxBRUSHSTYLE_SOLID));
    dc.DrawEllipse(x - h, y - h, size, size);
    dc.SetBrush(saved);
    return;
  }
  CTovColumnPath<SegmentSink> path(SegmentSink{&style, &dc});
  const RowSide side(style.plotRect);
  auto add = [&](int32_t j) {
    const int32_t y = PixelY(style, data[j]);
    path.Add(PixelX(style, s, j), y, side(y));
  };
  int32_t j = first;
  SkipUndefined(data, j, last);
  if (j >= last) return;
  add(j);
  for (++j; j < last; ++j) {
    if (data[j] == kUndefined) {
      path.Break();
      SkipUndefined(data, j, last);
      if (j >= last) break;
    }
    add(j);
  }
  path.Break();
}

// Draws one stroke per block of samples, about five blocks to a pixel column: 60000 samples over
// 1000 pixels give d = 60 and blocks of 12. The strokes alternate between the extremes of the
// blocks.
void CTovSignalDraw1D::DrawLinesReduced(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  const CTovSignal& s = SignalOf(style, i);
  const int32_t size = std::min(s.GetSize(), last);
  const int32_t d = to_pixel((last - first) / std::max(1.0, style.plotRect.w));
  const int32_t blockLen = std::max(1, d / 5);
  int32_t j = first;
  SkipUndefined(data, j, last);
  if (j >= last) return;
  int32_t xp = PixelX(style, s, j), yp = PixelY(style, data[j]);
  ++j;
  while (j < last) {
    SkipUndefined(data, j, last);
    if (j >= last) break;
    const int32_t x = PixelX(style, s, j);
    int32_t ymin = PixelY(style, data[j]), ymax = ymin;
    const int32_t end = std::min(j + blockLen, size);
    for (int32_t k = j + 1; k < end; ++k) {
      if (data[k] == kUndefined) continue;
      const int32_t y = PixelY(style, data[k]);
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
    }
    // The stroke runs towards the extreme farther from the previous end. With yp = 120 and a block
    // of rows 120 to 150 it goes down and ends at 150; a next block of 110 to 140 is then drawn
    // from 150 up to 110.
    if (yp <= ymin) {
      dc.DrawLine(xp, ymin, x, ymax);
      yp = ymax;
    } else {
      dc.DrawLine(xp, std::max(yp, ymax), x, ymin);
      yp = ymin;
    }
    xp = x;
    j += blockLen;
  }
}

// Each value is held until the column of the next sample, then a riser leads to the new value. The
// last sample therefore ends a riser and has no tread of its own.
void CTovSignalDraw1D::DrawSteps(wxDC& dc, CTovCanvStyle& style, int i, const float* data) {
  const CTovSignal& s = SignalOf(style, i);
  CTovColumnPath<SegmentSink> path(SegmentSink{&style, &dc});
  const RowSide side(style.plotRect);
  int32_t j = first;
  SkipUndefined(data, j, last);
  if (j >= last) return;
  int32_t y0 = PixelY(style, data[j]);
  path.Add(PixelX(style, s, j), y0, side(y0));
  for (++j; j < last; ++j) {
    if (data[j] == kUndefined) {
      path.Break();
      SkipUndefined(data, j, last);
      if (j >= last) break;
      // Starting again from the sample after the gap keeps the old level from being carried across
      // it.
      y0 = PixelY(style, data[j]);
      path.Add(PixelX(style, s, j), y0, side(y0));
      continue;
    }
    const int32_t x1 = PixelX(style, s, j), y1 = PixelY(style, data[j]);
    // Two vertices per sample: from (10, 50) to a sample at (14, 30) the path goes through (14,
    // 50) and then (14, 30).
    path.Add(x1, y0, side(y0));
    path.Add(x1, y1, side(y1));
    y0 = y1;
  }
  path.Break();
}
