/*
 * Collects touching segments in a point list and draws them with one call when the chain breaks,
 * the list fills or the object is destroyed.
 */
#include "draw/polyline.h"

#include <wx/dc.h>

void CTovPolyline::Segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (dashed_) {
    dc_.DrawLine(x1, y1, x2, y2);
    return;
  }
  if (!points_.empty()) {
    const wxPoint& end = points_.back();
    if (end.x == x1 && end.y == y1) {
      points_.emplace_back(x2, y2);
    } else if (end.x == x2 && end.y == y2) {
      // A segment given end first also continues the chain.
      points_.emplace_back(x1, y1);
    } else {
      Flush();
    }
  }
  if (points_.empty()) {
    points_.emplace_back(x1, y1);
    points_.emplace_back(x2, y2);
  }
  if (points_.size() >= kMaxPoints) {
    // The last point starts the next chunk, so the line stays joined.
    const wxPoint end = points_.back();
    Flush();
    points_.push_back(end);
  }
}

void CTovPolyline::Flush() {
  if (points_.size() >= 2) dc_.DrawLines(static_cast<int>(points_.size()), points_.data());
  points_.clear();
}
