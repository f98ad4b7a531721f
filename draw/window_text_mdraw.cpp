// The window text of the multiple-signal and scroll canvases: every block
// with its own area rectangle, and the markers block by block.
#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "draw/canv_mdraw.h"
#include "draw/signal_draw.h"
#include "draw/window_lines.h"
#include "draw/window_refs.h"

bool CTovCanvMDraw::WriteWindow(std::ostream& out, const std::string& file, bool byTitle, std::string* error) {
  if (error) error->clear();
  std::vector<std::string> refs;
  if (!window_signal_refs(style, file, byTitle, &refs, error)) return false;
  const int n = std::min<int>(style.signalCount, kMaxCanvasAreas);
  for (int i = 0; i < n; ++i) {
    const CTovRect& r = areaRects[static_cast<size_t>(i)];
    out << "[Signal]\n" << refs[static_cast<size_t>(i)] << '\n';
    write_doubles(out, {r.x, r.y, r.w, r.h});
    CTovCanvStyle::WriteCanvas(style.blocks[static_cast<size_t>(i)].style, out);
  }
  for (int t = 0; t < style.textCount; ++t) style.texts[static_cast<size_t>(t)].Write(out);
  for (int i = 0; i < n; ++i) {
    const CTovSigBlock& b = style.blocks[static_cast<size_t>(i)];
    out << "[Marker Zoom]\n";
    for (int m = 0; m < b.zoomCount; ++m) b.zoomMarkers[static_cast<size_t>(m)].Write(out);
  }
  for (int i = 0; i < n; ++i) {
    const CTovSigBlock& b = style.blocks[static_cast<size_t>(i)];
    out << "[Marker Pos]\n";
    for (int m = 0; m < b.posCount; ++m) b.posMarkers[static_cast<size_t>(m)].Write(out);
  }
  return true;
}

bool CTovCanvMDraw::ReadWindow(std::istream& in, const std::string& file, std::string* error) {
  if (error) error->clear();
  style.signalCount = 0;
  for (CTovSigBlock& b : style.blocks) b.zoomCount = b.posCount = 0;
  std::string line;
  bool more = read_window_line(in, line);
  const auto placed = [this](int block, const CTovRect& r, bool read) {
    if (read) areaRects[static_cast<size_t>(block)] = r;
    CreateDrawers(static_cast<int16_t>(block), false);
    CTovSigBlock& b = style.blocks[static_cast<size_t>(block)];
    if (b.signalDraw) b.signalDraw->SetStyle(b.style.colourMap);
  };
  const bool sections = read_signal_sections(*this, in, file, line, more, placed, error);
  KeepReadAreas();
  if (!sections || !read_text_items(style, in, line, more, error)) return false;
  // The "[Marker Zoom]" line that ended the text items opens block 0's
  // zoom markers; every further one the next block's, up to "[Marker Pos]".
  int block = 0;
  while (more && (more = read_window_line(in, line)) && !line_holds(line, "[Marker Pos]")) {
    if (line_holds(line, "[Marker Zoom]")) {
      ++block;
      continue;
    }
    if (line.empty() || line[0] == '[' || block >= style.signalCount) continue;
    CTovSigBlock& b = style.blocks[static_cast<size_t>(block)];
    if (b.zoomCount < kZoomMarkers) b.zoomMarkers[static_cast<size_t>(b.zoomCount++)].Read(line);
  }
  // The "[Marker Pos]" line opens block 0's position markers.
  block = 0;
  while (more && block < style.signalCount && read_window_line(in, line)) {
    if (line_holds(line, "[Marker Pos]")) {
      ++block;
      continue;
    }
    if (line.empty() || line[0] == '[' || block >= style.signalCount) continue;
    CTovSigBlock& b = style.blocks[static_cast<size_t>(block)];
    if (b.posCount < kPosMarkers) b.posMarkers[static_cast<size_t>(b.posCount++)].Read(line);
  }
  return true;
}

void CTovCanvMDraw::KeepReadAreas() {
  // Areas as the automatic layout of this canvas would make them keep the
  // automatic layout; any others count as placed at the present size.
  const int n = std::min<int>(style.signalCount, kMaxCanvasAreas);
  const std::vector<CTovRect> automatic = auto_area_layout(n, width, height);
  // The text keeps six significant digits, a hundredth of a pixel here.
  const auto near = [](const CTovRect& a, const CTovRect& b) {
    return std::abs(a.x - b.x) < 0.01 && std::abs(a.y - b.y) < 0.01 && std::abs(a.w - b.w) < 0.01 &&
           std::abs(a.h - b.h) < 0.01;
  };
  autoLayout = std::equal(automatic.begin(), automatic.end(), areaRects.begin(), near) ? 1 : 0;
  layoutWidth = static_cast<int16_t>(width);
  layoutHeight = static_cast<int16_t>(height);
}
