// A device context that draws into a wxImage without any display: a wxGCDC
// over a cairo graphics context made from the image. Batch pictures, exports
// and tests draw through it. It draws unblended pixels, so cells and bands
// are exact; curves, axes and texts are drawn antialiased inside the
// drawers' CTovSmoothDrawing scopes (smooth_drawing.h).
//
// Before the first use in a program that has no GUI application object,
// call draw_init_headless() (after wxInitializer): it creates the toolkit's
// pen, brush and font lists, which a GUI application creates on start-up.
// Fonts must be made from descriptions (default_draw_font, draw_prefs.h);
// the stock fonts need a display.
//
// The image receives the pixels when the context is destroyed.
#pragma once

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/dcgraph.h>
#include <wx/image.h>

#include <memory>

// Creates the pen, brush and font lists when they are missing.
void draw_init_headless();

class CTovImageDC {
 public:
  // The image must outlive the context. Null context when cairo fails.
  explicit CTovImageDC(wxImage& image);
  ~CTovImageDC();
  CTovImageDC(const CTovImageDC&) = delete;
  CTovImageDC& operator=(const CTovImageDC&) = delete;

  bool IsOk() const { return dc_ && dc_->IsOk(); }
  wxDC& dc() { return *dc_; }

 private:
  std::unique_ptr<wxGCDC> dc_;
};
