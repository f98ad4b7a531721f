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
  // Paints every marked pixel in the colour as runs along the rows and
  // clears the mask; pen and brush of the context are kept.
  void PaintRuns(wxDC& dc, const wxColour& colour);

 private:
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y - y0_) * static_cast<size_t>(w_) + static_cast<size_t>(x - x0_);
  }
  int32_t x0_, y0_, w_, h_;
  std::vector<uint8_t> cells_;
  int64_t marked_ = 0;
};

class CTovDotRuns;

// Single-pixel dots added along pixel rows (x growing within a row) and
// painted as runs: each run of neighbouring dots is one pen-less rectangle
// one pixel high. Pen and brush of the context are kept.
class CTovDotRuns {
 public:
  CTovDotRuns(wxDC& dc, const wxColour& colour) : dc_(dc), colour_(colour) {}
  ~CTovDotRuns() { Flush(); }
  CTovDotRuns(const CTovDotRuns&) = delete;
  CTovDotRuns& operator=(const CTovDotRuns&) = delete;

  void Add(int32_t x, int32_t y) {
    if (length_ > 0 && y == y_ && x == x_ + length_) {
      ++length_;
      return;
    }
    Paint();
    x_ = x;
    y_ = y;
    length_ = 1;
  }
  // Paints what is pending and gives the context its pen and brush back.
  void Flush() {
    Paint();
    if (!selected_) return;
    dc_.SetPen(pen_);
    dc_.SetBrush(brush_);
    selected_ = false;
  }

 private:
  void Paint() {
    if (length_ == 0) return;
    if (!selected_) {
      pen_ = dc_.GetPen();
      brush_ = dc_.GetBrush();
      dc_.SetPen(*wxTRANSPARENT_PEN);
      dc_.SetBrush(*wxTheBrushList->FindOrCreateBrush(colour_, wxBRUSHSTYLE_SOLID));
      selected_ = true;
    }
    dc_.DrawRectangle(x_, y_, length_, 1);
    length_ = 0;
  }
  wxDC& dc_;
  wxColour colour_;
  wxPen pen_;
  wxBrush brush_;
  bool selected_ = false;
  int32_t x_ = 0, y_ = 0, length_ = 0;
};

inline void CTovPixelMask::PaintRuns(wxDC& dc, const wxColour& colour) {
  if (!marked_) return;
  CTovDotRuns runs(dc, colour);
  for (int32_t r = 0; r < h_; ++r) {
    uint8_t* row = &cells_[static_cast<size_t>(r) * static_cast<size_t>(w_)];
    for (int32_t a = 0; a < w_; ++a)
      if (row[a]) {
        row[a] = 0;
        runs.Add(x0_ + a, y0_ + r);
      }
  }
  marked_ = 0;
}
