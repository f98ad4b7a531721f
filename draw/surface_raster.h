// CTovSurfaceRaster: a small software rasteriser for dense 3D meshes. It
// fills quadrilaterals (odd-even rule, pixel centres) and draws one-pixel
// lines into an image of a rectangle of the picture; the pixels it never
// touches stay transparent. DrawOn puts the image onto a device context in
// one call, which for a mesh of millions of faces is far cheaper than one
// polygon call per face.
#pragma once

#include <wx/colour.h>
#include <wx/image.h>

#include <cstdint>

class wxDC;

class CTovSurfaceRaster {
 public:
  struct Point {
    float x, y;
  };
  // The rectangle x, y, w, h of the picture (w, h at least 1).
  CTovSurfaceRaster(int32_t x, int32_t y, int32_t w, int32_t h);
  bool IsOk() const { return image_.IsOk(); }

  // The quadrilateral filled, then outlined one pixel wide.
  void Quad(const Point p[4], const wxColour& fill, const wxColour& outline);
  void Line(Point a, Point b, const wxColour& c);
  void DrawOn(wxDC& dc);

 private:
  void Put(int64_t x, int64_t y, const wxColour& c);
  wxImage image_;
  int32_t x_, y_, w_, h_;
  unsigned char* rgb_ = nullptr;
  unsigned char* alpha_ = nullptr;
};

// Draws an image (with alpha) at x, y of a device context, also on a
// context over an image without a display.
void draw_image_on(wxDC& dc, const wxImage& image, int32_t x, int32_t y);
