#include "draw/signal_draw_wav.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

#include "draw/canv_style.h"
#include "draw/pixel.h"
#include "signal/band_table.h"
#include "signal/listed_signal.h"

namespace {

// The smallest and largest defined value of n samples; false when none is.
bool strip_range(const float* data, int32_t n, double& lo, double& hi) {
  bool any = false;
  for (int32_t j = 0; j < n; ++j) {
    const float v = data[j];
    if (v == kUndefined || !std::isfinite(v)) continue;
    if (!any) lo = hi = v;
    lo = std::min<double>(lo, v);
    hi = std::max<double>(hi, v);
    any = true;
  }
  return any;
}

}  // namespace

void CTovSignalDrawWav::DrawSignal(wxDC& dc, CTovCanvStyle& style, int i) {
  CTovSigBlock& b = style.Block(i);
  const CTovSignal* s = b.signal;
  if (!s || !(s->Scale > 0) || !std::isfinite(s->Scale)) return;
  const CTovChannel* ch = s->GetChannel(1);
  if (!ch || !ch->Data || ch->Size < 1) return;
  const CTovRect saved = style.plotRect;
  stripsDrawn = false;
  const int32_t k = static_cast<int16_t>(b.style.axisWidth);
  CTovRect r = saved;
  r.x += k + 3;
  r.w -= 2 * k + 6;
  channel = 0;
  SetupDC(dc, style, i);
  if (s->Type == kSigCwt) DrawStrips(dc, style, i, r, s->Noct * s->Nvoice, false);
  else if (s->Type == kSigDwt) DrawStrips(dc, style, i, r, s->Noct + 1, true);
  else if (s->Type == kSigWpd) DrawPackets(dc, style, i, r);
  style.plotRect = saved;
  // Each strip replaced the clipping of the plot that the callers set: put it back.
  if (stripsDrawn) ClipToPlot(dc, style);
}

void CTovSignalDrawWav::DrawStrips(wxDC& dc, CTovCanvStyle& style, int i, const CTovRect& r, int strips,
                                   bool halving) {
  if (strips < 1) return;
  CTovSigBlock& b = style.Block(i);
  const CTovChannel* ch = b.signal->GetChannel(1);
  const int32_t k = static_cast<int16_t>(b.style.axisWidth);
  const int32_t h = to_pixel(r.h / strips);
  if (CTovPointArray* bands = b.signal->GetBands()) bands->bandHeight = h;
  const int32_t size = ch->Size;
  int32_t n = halving ? size / 2 : size / strips;
  int32_t offset = 0;
  for (int s = 0; s < strips; ++s) {
    const int32_t count = std::min(n, size - offset);
    style.plotRect.Set(r.x, r.y + s * h + k + 2, r.w, h - 2 * k - 2);
    DrawBand(dc, style, i, s, ch->Data + offset, count);
    offset += count;
    if (halving && s < strips - 2) n /= 2;
  }
}

void CTovSignalDrawWav::DrawPackets(wxDC& dc, CTovCanvStyle& style, int i, const CTovRect& r) {
  CTovSigBlock& b = style.Block(i);
  const int levels = b.signal->Noct;
  if (levels < 1) return;
  const CTovChannel* ch = b.signal->GetChannel(1);
  const int32_t k = static_cast<int16_t>(b.style.axisWidth);
  const double W = r.w + 2 * k + 6;  // the width before the frame was taken off
  const double X = r.x - k - 3;
  const int32_t h = to_pixel(r.h / levels);
  int32_t n = ch->Size / levels;
  int32_t offset = 0;
  for (int level = 0; level < levels && level < 30; ++level) {
    const int64_t j = int64_t{1} << (level + 1);
    n /= 2;
    const double panel = (W - 2 * k - static_cast<double>(j - 1) * k) / static_cast<double>(j) - 6;
    if (!(panel > 2) || n < 1) break;
    for (int64_t p = 0; p < j && offset + n <= ch->Size; ++p) {
      style.plotRect.Set(X + p * W / j + k + 3, r.y + level * h + k + 2, panel, h - 2 * k - 2);
      DrawBand(dc, style, i, level, ch->Data + offset, n);
      offset += n;
    }
  }
}

void CTovSignalDrawWav::DrawBand(wxDC& dc, CTovCanvStyle& style, int i, int band, const float* data, int32_t n) {
  CTovSigBlock& b = style.Block(i);
  const CTovSignal& s = *b.signal;
  double lo = 0.0, hi = 0.0;
  if (n < 1 || !strip_range(data, n, lo, hi)) return;
  if (hi == lo) {
    // A constant strip: a unit range around its value.
    lo -= 0.5;
    hi += 0.5;
  }
  // The mapping adds the signal's shift to every sample position: the
  // window starts there, so the strip's first coefficient is its left edge.
  const double x0 = s.Shift - b.originX;
  // A single coefficient spans one step instead of an empty window.
  const double span = (n > 1 ? n - 1 : 1) * static_cast<double>(s.Scale);
  b.worldMin.Set(x0, lo, 0.0);
  b.worldMax.Set(x0 + span, hi, 0.0);
  b.selMin = b.worldMin;
  b.selMax = b.worldMax;
  const CTovRect& p = style.plotRect;
  b.scaleX = p.w / span;
  b.scaleY = p.h / (hi - lo);
  dc.SetClippingRegion(to_pixel(p.x) - 1, to_pixel(p.y) - 1, to_pixel(p.w) + 2, to_pixel(p.h) + 2);
  first = 0;
  last = n;
  DrawChannel(dc, style, i, data);
  dc.DestroyClippingRegion();
  stripsDrawn = true;
  if (CTovPointArray* bands = s.GetBands(); bands && band >= 0 && band < bands->count) {
    // The band readout measures x from the left edge of the whole plot and
    // y up from the bottom of the whole band (bandHeight below the strip's
    // top): the origin is moved by the strip's inset, so that a pixel reads
    // back the world value the strip drew there.
    CTovBand& rec = bands->items[band];
    const int32_t k = static_cast<int16_t>(b.style.axisWidth);
    rec.origin = b.worldMin;
    rec.origin.x -= (k + 3) / b.scaleX;
    rec.origin.y -= (bands->bandHeight - p.h) / b.scaleY;
    rec.scale.Set(b.scaleX, b.scaleY, p.y);
  }
}
