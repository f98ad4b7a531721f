// The layout of a multi-line text in a box (titles and text items).
#include "draw/text_layout.h"

#include <wx/dc.h>

#include <algorithm>
#include <vector>

#include "draw/canv_style.h"

namespace {

// The lines of a text cut at CR and LF; runs of breaks make no empty lines.
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
    // A text that ends in breaks has nothing left after the skip, so no empty last line is added:
    // "a\r\n\r\nb\n" gives "a" and "b".
    if (i >= text.size()) break;
    const size_t end = text.find_first_of("\r\n", i);
    const size_t stop = end == std::string::npos ? text.size() : end;
    lines.push_back(text.substr(i, stop - i));
    i = stop;
  }
  return lines;
}

}  // namespace

void dc_draw_text(wxDC& dc, const std::string& text, int32_t x, int32_t y) { dc.DrawText(wxString::FromUTF8(text), x, y); }

// Counts characters after the UTF-8 conversion, not bytes; an empty text gives 0.
int16_t CTovCanvStyle::TextColumns(const std::string& text) {
  size_t longest = 0;
  for (const std::string& line : text_lines(text)) longest = std::max(longest, wxString::FromUTF8(line).length());
  return static_cast<int16_t>(std::min<size_t>(longest, INT16_MAX));
}

int CTovCanvStyle::DrawMultiLineText(wxDC& dc, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text,
                                     int32_t align, int32_t angle) {
  const std::vector<std::string> lines = text_lines(text);
  // An unknown alignment draws nothing but still returns the number of lines.
  if (align < 0 || align > 2) return static_cast<int>(lines.size());
  const int32_t lh = dc.GetCharHeight();
  // Text turned by 270 degrees extends to the left of its origin, so the first line starts one
  // line height further right.
  if (angle != 0 && angle != 90) x += lh;
  for (const std::string& line : lines) {
    const wxString s = wxString::FromUTF8(line);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(s, &tw, &th);
    if (angle == 0) {
      // With x = 10, w = 100 and a text 40 wide, left starts at 10, right at 69 and center at 40.
      const int32_t tx = align == 0 ? x : align == 1 ? x + w - tw - 1 : x + w / 2 - tw / 2;
      dc.DrawText(s, tx, y);
      y += lh;
    } else {
      int32_t ty;
      // At 90 degrees the text runs upwards from ty, so left starts near the bottom: with y = 20,
      // h = 100 and tw = 40, ty is 118, 57 or 90 for left, right and center.
      if (angle == 90) ty = align == 0 ? y + h - 2 : align == 1 ? y + tw - 3 : y + tw / 2 + h / 2;
      else ty = align == 0 ? y - 3 : align == 1 ? y + h - tw : y + h / 2 - tw / 2;
      dc.DrawRotatedText(s, x, ty, angle);
      x += lh;
    }
  }
  return static_cast<int>(lines.size());
}
