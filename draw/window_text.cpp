// The window text of a drawing canvas: its signals with their styles, the
// free text items and the markers of block 0.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "draw/canv_draw.h"
#include "draw/signal_draw.h"
#include "draw/window_lines.h"
#include "draw/window_refs.h"

bool CTovCanvDraw::WriteWindow(std::ostream& out, const std::string& file, bool byTitle, std::string* error) {
  if (error) error->clear();
  std::vector<std::string> refs;
  // The references come first because making them can fail; nothing has then been written to out.
  if (!window_signal_refs(style, file, byTitle, &refs, error)) return false;
  for (int i = 0; i < style.signalCount; ++i) {
    out << "[Signal]\n" << refs[static_cast<size_t>(i)] << '\n';
    // Every section repeats the one area rectangle of the canvas; ReadWindow keeps the last one it
    // can read.
    write_doubles(out, {areaRect.x, areaRect.y, areaRect.w, areaRect.h});
    CTovCanvStyle::WriteCanvas(style.blocks[static_cast<size_t>(i)].style, out);
  }
  for (int t = 0; t < style.textCount; ++t) style.texts[static_cast<size_t>(t)].Write(out);
  const CTovSigBlock& b = style.blocks[0];
  out << "[Marker Zoom]\n";
  for (int m = 0; m < b.zoomCount; ++m) b.zoomMarkers[static_cast<size_t>(m)].Write(out);
  out << "[Marker Pos]\n";
  for (int m = 0; m < b.posCount; ++m) b.posMarkers[static_cast<size_t>(m)].Write(out);
  return true;
}

// Takes the parts in the order WriteWindow puts them out, handing the line read ahead from step to
// step. signalCount is reset before anything is read, so a false return does not bring the former
// signals back.
bool CTovCanvDraw::ReadWindow(std::istream& in, const std::string& file, std::string* error) {
  if (error) error->clear();
  style.signalCount = 0;
  std::string line;
  bool more = read_window_line(in, line);
  const auto placed = [this](int, const CTovRect& r, bool read) {
    if (read) areaRect = r;
  };
  if (!read_signal_sections(*this, in, file, line, more, placed, error)) return false;
  baseRect = areaRect;
  if (style.signalCount > 0) {
    // Must come before SetStyle, which needs the drawer of block 0.
    CreateDrawers(0, false);
    CTovSigBlock& b0 = style.blocks[0];
    if (b0.signalDraw) b0.signalDraw->SetStyle(b0.style.colourMap);
    style.CommonOffsetX();
  }
  if (!read_text_items(style, in, line, more, error)) return false;
  CTovSigBlock& b = style.blocks[0];
  b.zoomCount = 0;
  // Runs on to the next header even when all kZoomMarkers places are taken, so that surplus zoom
  // lines are not read as position markers.
  while (more && read_window_line(in, line) && !line_holds(line, "[Marker Pos]"))
    if (!line.empty() && b.zoomCount < kZoomMarkers) b.zoomMarkers[static_cast<size_t>(b.zoomCount++)].Read(line);
  b.posCount = 0;
  // No header follows these markers: a full array or the end of the stream ends them, and blank
  // lines take no place.
  while (b.posCount < kPosMarkers && read_window_line(in, line))
    if (!line.empty()) b.posMarkers[static_cast<size_t>(b.posCount++)].Read(line);
  return true;
}
