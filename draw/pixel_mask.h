// The pixels of a box that have been marked, for drawers that would otherwise
// draw the same opaque mark many times over: a mark is drawn once per pixel,
// and single-pixel dots are painted as horizontal runs of pen-less one-pixel
// high rectangles, which cover exactly the pixels of the dots.
#pragma once

#include <wx/brush.h>
#include <wx/dc.h>

#include <cstdint>
#include <vector>

class CTovPixelMask {
 public:
  // The box x0..x1, y0..y1 (inclusive); an empty box holds nothing.
  CTovPixelMask(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
      : x0_(x0), y0_(y0), w_(x1 >= x0 ? x1 - x0 + 1 : 0), h_(y1 >= y0 ? y1 - y0 + 1 : 0),
        cells_(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0) {}

  bool Holds(int32_t x, int32_t y) const {
    return x >= x0_ && y >= y0_ && static_cast<int64_t>(x) - x0_ < w_ && static_cast<int64_t>(y) - y0_ < h_;
  }
  // true when (x, y) lies in the box and was not marked yet: marks it.
  bool Mark(int32_t x, int32_t y) {
    if (!Holds(x, y)) return false;
    uint8_t& c = cells_[Index(x, y)];
    if (c) return false;
    c = 1;
    ++marked_;
    return true;
  }
  // Paints every marked pixel in the brush's colour and clears the mask;
  // pen and brush of the context are kept.
  void PaintRuns(wxDC& dc, const wxBrush& ink) {
    if (!marked_) return;
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(ink);
    for (int32_t r = 0; r < h_; ++r) {
      uint8_t* row = &cells_[static_cast<size_t>(r) * static_cast<size_t>(w_)];
      for (int32_t a = 0; a < w_;) {
        if (!row[a]) {
          ++a;
          continue;
        }
        int32_t b = a;
        while (b < w_ && row[b]) row[b++] = 0;
        dc.DrawRectangle(x0_ + a, y0_ + r, b - a, 1);
        a = b;
      }
    }
    marked_ = 0;
    dc.SetPen(pen);
    dc.SetBrush(brush);
  }

 private:
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y - y0_) * static_cast<size_t>(w_) + static_cast<size_t>(x - x0_);
  }
  int32_t x0_, y0_, w_, h_;
  std::vector<uint8_t> cells_;
  int64_t marked_ = 0;
};
