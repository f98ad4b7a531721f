// CTovCanvas: the base of the canvas chain. A canvas keeps its picture in a
// back buffer (an image one pixel larger than the canvas in both directions)
// that Redraw fills through Draw; painting copies the buffer and draws the
// light overlay (titles, text items, markers) anew. The canvas needs no
// display: a window (canvas_window.h) shows it through CTovCanvasHost, and
// with no host it draws for picture files only.
#pragma once

#include <wx/image.h>

#include <cstdint>

#include "draw/canvas_host.h"
#include "draw/draw_rect.h"
#include "signal/band_table.h"

class wxDC;

class CTovCanvas {
 public:
  CTovCanvas(int32_t w, int32_t h);
  virtual ~CTovCanvas();
  CTovCanvas(const CTovCanvas&) = delete;
  CTovCanvas& operator=(const CTovCanvas&) = delete;

  // The whole picture into a context (the flag goes on to DrawBackground).
  virtual void Draw(wxDC& dc, bool flag);
  // The picture into the back buffer (Draw with flag 0).
  virtual void Redraw();
  virtual void Reserved() {}
  // What is drawn over the copied picture.
  virtual void DrawOverlay(wxDC& dc);
  // Signal titles and legends over the copied picture.
  virtual void DrawTitles(wxDC& dc);

  // Paints onto a window context: the blit part of the buffer, then the
  // titles and the overlay.
  void Paint(wxDC& dc);

  // Stores the size and rebuilds the back buffer (sizes below 1 count as 1).
  void SetCanvasSize(int32_t w, int32_t h);
  // A new buffer cleared white; with a host, its client size follows.
  void RecreateBuffer();
  // The canvas size from the host's client size.
  void FitToWindow();

  void SetHost(CTovCanvasHost* h);
  CTovCanvasHost* Host() const { return host; }
  const wxImage& GetBitmap() const { return backBuffer; }
  wxSize GetCanvasSize() const { return wxSize(width, height); }
  // Grows by one with every Redraw, so a window knows when to convert the
  // buffer again.
  uint64_t BufferVersion() const { return bufferVersion; }

 protected:
  int32_t width = 1;
  int32_t height = 1;
  wxImage backBuffer;
  CTovRect blitRect;
  CTovVector3 blitOrigin;
  CTovCanvasHost* host = nullptr;
  uint64_t bufferVersion = 0;
};
