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
#include <vector>

class wxDC;

class CTovSurfaceRaster {
 public:
  struct Point {
    float x, y;
  };
  // A colour as three bytes (cheaper to pass around than a toolkit colour).
  struct Rgb {
    unsigned char r, g, b;
    explicit Rgb(const wxColour& c) : r(c.Red()), g(c.Green()), b(c.Blue()) {}
    Rgb(unsigned char ar, unsigned char ag, unsigned char ab) : r(ar), g(ag), b(ab) {}
    bool operator==(const Rgb&) const = default;
  };
  // The rectangle x, y, w, h of the picture (w, h at least 1).
  CTovSurfaceRaster(int32_t x, int32_t y, int32_t w, int32_t h);
  bool IsOk() const { return image_.IsOk(); }

  // The quadrilateral filled, then outlined one pixel wide.
  void Quad(const Point p[4], Rgb fill, Rgb outline);
  void Line(Point a, Point b, Rgb c);
  // The quadrilateral about as a polygon call without antialiasing draws
  // it with a solid one-pixel pen of its fill colour, filling and stroking
  // half a pixel to the right of and below the corners: the pixels whose
  // top left corner (x, y) lies inside it (odd-even rule) or within half a
  // pixel of a side. (The toolkit's own rounding differs on a pixel now
  // and then.)
  void StrokedQuad(const Point p[4], Rgb c);
  void DrawOn(wxDC& dc);

  // With depth keys, a pixel takes a colour only from a drawing whose key
  // is at most the smallest key that coloured it before: the picture is
  // then the one of the same drawings made in falling key order (drawings
  // of equal keys in the order they come). Each drawing's key is set
  // before it.
  void UseDepth();
  void SetDepth(uint32_t key) { key_ = key; }

 private:
  void Walk(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Rgb c);
  void FillRows(const int32_t ix[4], const int32_t iy[4], int64_t from, int64_t to, Rgb fill);
  // The pixels whose corner lies within half a pixel of the segment.
  void StrokeSide(int64_t ax, int64_t ay, int64_t bx, int64_t by, Rgb c);
  // One pixel, where it lies in the image.
  void Put(int64_t x, int64_t y, Rgb c) {
    if (x < x_ || y < y_ || x >= int64_t{x_} + w_ || y >= int64_t{y_} + h_) return;
    Plot(static_cast<size_t>(y - y_) * w_ + static_cast<size_t>(x - x_), c);
  }
  // Pixel `at` of the image in colour c, where the depth lets it.
  void Plot(size_t at, Rgb c) {
    if (!depth_.empty()) {
      if (key_ > depth_[at]) return;
      depth_[at] = key_;
    }
    rgb_[3 * at] = c.r;
    rgb_[3 * at + 1] = c.g;
    rgb_[3 * at + 2] = c.b;
    alpha_[at] = 255;
  }
  wxImage image_;
  int32_t x_, y_, w_, h_;
  unsigned char* rgb_ = nullptr;
  unsigned char* alpha_ = nullptr;
  std::vector<uint32_t> depth_;
  uint32_t key_ = 0;
};

// Draws an image (with alpha) at x, y of a device context, also on a
// context over an image without a display.
void draw_image_on(wxDC& dc, const wxImage& image, int32_t x, int32_t y);
