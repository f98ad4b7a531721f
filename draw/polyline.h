// Draws a stream of clipped segments with few device-context calls: a solid
// pen joins segments that continue one another into one polyline (round
// joins and caps cover exactly what the separate segments cover); a dashed
// pen draws each segment alone, so its dash pattern starts at every segment.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

class wxDC;

class CTovPolyline {
 public:
  CTovPolyline(wxDC& dc, bool dashed) : dc_(dc), dashed_(dashed) {}
  ~CTovPolyline() { Flush(); }
  CTovPolyline(const CTovPolyline&) = delete;
  CTovPolyline& operator=(const CTovPolyline&) = delete;

  void Segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Flush();

 private:
  static constexpr size_t kMaxPoints = 4096;
  wxDC& dc_;
  bool dashed_;
  std::vector<wxPoint> points_;
};
