/*
 * Draws the outline of a wavelet picture: horizontal bands, divided into cells for a packet
 * decomposition. The signal's type and its Noct and Nvoice set the number of bands. The picture
 * fills the whole axisRect, as no room is kept for numbers.
 */
#include "draw/axis_draw_wav.h"

#include <wx/dc.h>

#include <algorithm>

#include "draw/canv_style.h"
#include "draw/pixel.h"
#include "signal/listed_signal.h"

void CTovAxisDrawWav::Draw(wxDC& dc, CTovCanvStyle& style) {
  style.CalcScale();
  SetupDC(dc, style);
  const CTovSignal* s = style.Current().signal;
  if (!s) return;
  if (s->Type == kSigCwt) DrawBands(dc, static_cast<int16_t>(s->Noct * s->Nvoice));
  else if (s->Type == kSigDwt) DrawBands(dc, static_cast<int16_t>(s->Noct + 1));
  else if (s->Type == kSigWpd) DrawPackets(dc, s->Noct);
}

void CTovAxisDrawWav::DrawGrid(wxDC&, CTovCanvStyle&) {}
void CTovAxisDrawWav::DrawValue(wxDC&, CTovCanvStyle&, double) {}
void CTovAxisDrawWav::CalcLayout(wxDC&, CTovCanvStyle& style) { style.plotRect = axisRect; }

void CTovAxisDrawWav::DrawBands(wxDC& dc, int16_t n) {
  const int32_t x0 = to_pixel(axisRect.x), x1 = to_pixel(axisRect.x + axisRect.w), y0 = to_pixel(axisRect.y);
  // Without bands a single line along the top is left, and the division by n is avoided.
  if (n < 1) {
    dc.DrawLine(x0, y0, x1, y0);
    return;
  }
  // One pixel height for all bands; the side lines use n * h so that they end exactly at the last
  // band line.
  const int32_t h = to_pixel(axisRect.h / n);
  dc.DrawLine(x0, y0, x0, y0 + n * h);
  dc.DrawLine(x1, y0, x1, y0 + n * h);
  for (int32_t i = 0; i <= n; ++i) dc.DrawLine(x0, y0 + i * h, x1, y0 + i * h);
}

void CTovAxisDrawWav::DrawPackets(wxDC& dc, int16_t n) {
  DrawBands(dc, n);
  if (n < 1) return;
  const int32_t y0 = to_pixel(axisRect.y);
  const int32_t h = to_pixel(axisRect.h / n);
  // Once a band has as many cells as pixel columns, every column holds a
  // divider: finer bands draw the same dividers as the first of them.
  int32_t columnsExp = 1;
  while (columnsExp < 30 && (int64_t{1} << columnsExp) < axisRect.w) ++columnsExp;
  for (int32_t i = 0; i < n; ++i) {
    // Band i has 2^(i + 1) cells: one divider in the first band, three in the second. For a width
    // of 100 columnsExp is 7, so from i = 6 on the bands have 128 cells, which also bounds the
    // shift and the inner loop.
    const int64_t p = int64_t{1} << std::min(i + 1, columnsExp);
    for (int64_t k = 1; k < p; ++k) {
      const int32_t x = to_pixel(axisRect.x + k * axisRect.w / p);
      dc.DrawLine(x, y0 + i * h, x, y0 + (i + 1) * h);
    }
  }
}
