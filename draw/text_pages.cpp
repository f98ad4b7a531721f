/*
 * Breaks a text into lines that fit a printed page and works out which line each page starts with.
 * The lines come first, their number and the lines per page then give the page starts. Nothing is
 * drawn or kept here; widths come from the caller's metrics.
 */
#include "draw/text_pages.h"

#include <algorithm>
#include <cmath>

std::vector<std::string> text_print_lines(const std::string& text, double width, const CTovTextMetrics& m) {
  std::vector<std::string> lines;
  const double limit = width - 30.0 - m.char_width;
  size_t pos = 0;
  const size_t n = text.size();
  while (pos < n) {
    size_t end = pos;
    while (end < n && text[end] != '\n' && text[end] != '\r') ++end;
    std::string line = text.substr(pos, end - pos);
    pos = end;
    while (pos < n && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
    if (line.empty()) continue;
    if (m.width(line) > limit) {
      std::string part;
      for (size_t i = 0; i < line.size(); ++i) {
        part += line[i];
        // A UTF-8 character is never cut: its continuation bytes go with it.
        if (i + 1 < line.size() && (static_cast<unsigned char>(line[i + 1]) & 0xC0) == 0x80) continue;
        // With width 600 and characters 10 wide the limit is 560: a line of 56 characters stays
        // whole, a longer one is cut after 55. A part holds at least one character, however narrow
        // the page.
        if (!(limit > m.width(part) + m.char_width)) {
          lines.push_back(part);
          part.clear();
        }
      }
      if (!part.empty()) lines.push_back(part);
    } else {
      lines.push_back(line);
    }
  }
  return lines;
}

int text_lines_per_page(double height, const CTovTextMetrics& m) {
  const double bottom = height - 3.0 * m.line_height;
  // Written as negated tests so that a NaN also ends here.
  if (!(m.line_height > 0.0) || !(bottom > 20.0)) return 1;
  // Line k lies at 20 + k * line height and is drawn while that is above bottom.
  const double count = std::ceil((bottom - 20.0) / m.line_height);
  // Height 800 and line height 20 give bottom 740 and 36 lines, the last at 720.
  return static_cast<int>(std::clamp(count, 1.0, 1.0e6));
}

std::vector<size_t> text_page_starts(size_t lines, int per_page) {
  std::vector<size_t> starts;
  // A step of 0 would never end the loop. 80 lines at 36 a page start at 0, 36 and 72.
  const size_t step = static_cast<size_t>(std::max(per_page, 1));
  for (size_t i = 0; i < lines; i += step) starts.push_back(i);
  return starts;
}
