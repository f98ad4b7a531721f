// Antialiased drawing for the life of a CTovSmoothDrawing: curves, axes and
// texts are drawn smooth on a device context that draws through a graphics
// context (the image device context of pictures and back buffers, the
// windows of GTK 3); the mode it had comes back afterwards. The image device
// context itself draws unblended pixels, so what is drawn outside such a
// scope (grid cells, wavelet bands, surfaces) keeps exact pixels.
//
// Lines of one pixel at whole coordinates still cover exactly their pixels
// when they are horizontal or vertical; a slanted line keeps its darkest
// pixels where the unblended line lies and blends its neighbours.
#pragma once

#include <wx/dc.h>
#include <wx/graphics.h>

class CTovSmoothDrawing {
 public:
  explicit CTovSmoothDrawing(wxDC& dc) : gc_(dc.GetGraphicsContext()) {
    if (!gc_) return;
    was_ = gc_->GetAntialiasMode();
    gc_->SetAntialiasMode(wxANTIALIAS_DEFAULT);
  }
  ~CTovSmoothDrawing() {
    if (gc_) gc_->SetAntialiasMode(was_);
  }
  CTovSmoothDrawing(const CTovSmoothDrawing&) = delete;
  CTovSmoothDrawing& operator=(const CTovSmoothDrawing&) = delete;

 private:
  wxGraphicsContext* gc_;
  wxAntialiasMode was_ = wxANTIALIAS_NONE;
};
