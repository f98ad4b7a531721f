/*
 * Renders a picture into backBuffer and copies the blitRect part of it to a context. Each rebuild
 * or redraw of the buffer raises bufferVersion, and a change of size or host sets blitRect anew,
 * from the host's client size or, without a host, from the canvas size.
 */
#include "draw/canvas.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "draw/image_dc.h"

CTovCanvas::CTovCanvas(int32_t w, int32_t h) {
  blitRect.Set(0, 0, 0, 0);
  blitOrigin.Set(0, 0, 0);
  SetCanvasSize(w, h);
}

CTovCanvas::~CTovCanvas() = default;

void CTovCanvas::Draw(wxDC& dc, bool /*flag*/) {
  dc.SetPen(*wxGREEN_PEN);
  dc.DrawLine(0, 0, width, height);
}

void CTovCanvas::Redraw() {
  {
    CTovImageDC idc(backBuffer);
    if (idc.IsOk()) Draw(idc.dc(), false);
  }
  ++bufferVersion;
}

void CTovCanvas::DrawOverlay(wxDC& /*dc*/) {}

void CTovCanvas::DrawTitles(wxDC& /*dc*/) {}

void CTovCanvas::Paint(wxDC& dc) {
  const int w = static_cast<int>(blitRect.w), h = static_cast<int>(blitRect.h);
  if (w > 0 && h > 0) {
    const int x0 = static_cast<int>(blitOrigin.x), y0 = static_cast<int>(blitOrigin.y);
    // Cuts the copy to what the buffer holds beyond blitOrigin, because GetSubImage accepts only a
    // rectangle inside the image.
    const int cw = std::min(w, backBuffer.GetWidth() - x0), ch = std::min(h, backBuffer.GetHeight() - y0);
    if (cw > 0 && ch > 0) dc.DrawBitmap(wxBitmap(backBuffer.GetSubImage(wxRect(x0, y0, cw, ch))), 0, 0, false);
  }
  DrawTitles(dc);
  DrawOverlay(dc);
}

void CTovCanvas::SetCanvasSize(int32_t w, int32_t h) {
  width = w < 1 ? 1 : w;
  height = h < 1 ? 1 : h;
  RecreateBuffer();
}

void CTovCanvas::RecreateBuffer() {
  backBuffer = wxImage(width + 1, height + 1, false);
  backBuffer.Clear(255);
  ++bufferVersion;
  if (host) {
    // The host is fitted first and then asked for its size, since the window may not get the size
    // it was asked for.
    host->FitClientSize(width, height);
    int cw = 0, ch = 0;
    host->ClientSize(&cw, &ch);
    blitRect.Set(0, 0, cw, ch);
  } else {
    blitRect.Set(0, 0, width, height);
  }
}

void CTovCanvas::FitToWindow() {
  if (!host) return;
  int cw = 0, ch = 0;
  host->ClientSize(&cw, &ch);
  SetCanvasSize(cw, ch);
}

void CTovCanvas::SetHost(CTovCanvasHost* h) {
  host = h;
  if (host) {
    int cw = 0, ch = 0;
    host->ClientSize(&cw, &ch);
    blitRect.Set(0, 0, cw, ch);
  } else {
    blitRect.Set(0, 0, width, height);
  }
}
