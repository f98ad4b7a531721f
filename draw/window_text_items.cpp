// The window text form of text items and markers.
#include <wx/font.h>

#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

#include "draw/marker.h"
#include "draw/text_item.h"
#include "draw/window_lines.h"

namespace {

// The file's font codes: families 70..76, styles 90 normal, 93 italic, 94
// slant, weights 90 normal, 91 light, 92 bold. Codes out of range read as
// the defaults.
wxFontFamily family_of(int32_t code) {
  // The range is checked before the cast, so a damaged file cannot put a value outside the known
  // families into the font.
  return code >= wxFONTFAMILY_DEFAULT && code <= wxFONTFAMILY_TELETYPE ? static_cast<wxFontFamily>(code)
                                                                         : wxFONTFAMILY_DEFAULT;
}
wxFontStyle style_of(int32_t code) {
  return code == wxFONTSTYLE_ITALIC || code == wxFONTSTYLE_SLANT ? static_cast<wxFontStyle>(code) : wxFONTSTYLE_NORMAL;
}
wxFontWeight weight_of(int32_t code) {
  // The weight codes are translated one by one, not cast as the family is.
  return code == 91 ? wxFONTWEIGHT_LIGHT : code == 92 ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL;
}
int32_t weight_code(const wxFont& f) {
  // Numeric weights are reduced to three codes: 300 gives 91, 400 and 500 give 90, 700 gives 92. A
  // weight of 500 therefore reads back as normal.
  const int w = f.GetNumericWeight();
  return w <= 350 ? 91 : w >= 600 ? 92 : 90;
}
int32_t family_code(const wxFont& f) {
  const int c = f.GetFamily();
  return c >= wxFONTFAMILY_DEFAULT && c <= wxFONTFAMILY_TELETYPE ? c : wxFONTFAMILY_DEFAULT;
}

constexpr int32_t kMinPoints = 1, kMaxPoints = 200;

// The text with CR LF and lone CR written as LF.
std::string with_lf(const std::string& text) {
  // Read splits at LF and drops only a CR at a line's end, so a lone CR would stay inside a line.
  // "a\r\nb\rc" becomes "a\nb\nc".
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\r') {
      out += text[k];
      continue;
    }
    out += '\n';
    if (k + 1 < text.size() && text[k + 1] == '\n') ++k;
  }
  return out;
}

char digit(bool b) { return b ? '1' : '0'; }

}  // namespace

// The order of the lines is the one Read expects after a "[Text 1.1]" header, so both must change
// together. backColour, posH and posV are not written, and Read leaves them as they are.
void CTovTextItem::Write(std::ostream& out) const {
  out << "[Text 1.1]\n" << with_lf(text) << "\n(StringEnd)\n";
  // show and legend form one two-digit number: "10" is shown without legend. Read takes 10 or more
  // as show and an odd number as legend.
  out << "Font: " << family_code(font) << ',' << font.GetPointSize() << ',' << static_cast<int>(font.GetStyle()) << ','
      << (font.GetUnderlined() ? 1 : 0) << ',' << weight_code(font) << ',' << digit(show) << digit(legend) << ','
      << align << ',' << (extraFlag ? 1 : 0) << '\n';
  out << "Colour: " << static_cast<int>(textColour.Red()) << ',' << static_cast<int>(textColour.Green()) << ','
      << static_cast<int>(textColour.Blue()) << '\n';
  out << digit(framed) << digit(anchor) << digit(sameColour) << '\n';
  out << g_text(anchorX) << ',' << g_text(anchorY) << ',' << rotation << '\n';
  write_doubles(out, {rect.x, rect.y, rect.w, rect.h});
}

// Lines are told apart by their position. Each must be present, but a font, colour, anchor or
// rectangle line that does not parse leaves its fields unchanged and reading goes on. After false
// the item may be partly changed.
bool CTovTextItem::Read(std::istream& in, int mode) {
  text.clear();
  std::string line;
  bool current = mode == 2;
  if (mode == 0) {
    for (;;) {
      if (!read_window_line(in, line)) return false;
      if (line_holds(line, "[Text 1.1]")) {
        current = true;
        break;
      }
      if (line_holds(line, "[Text]")) break;
    }
  }
  bool firstLine = true;
  for (;;) {
    if (!read_window_line(in, line)) return false;
    if (line == "(StringEnd)") break;
    // Breaks go between lines, not after the last, so an empty text, written as one empty line,
    // reads back empty.
    if (!firstLine) text += '\n';
    text += line;
    firstLine = false;
  }
  if (!read_window_line(in, line)) return false;
  int32_t v[8];
  const char* fontFormat = "Font: %d,%d,%d,%d,%d,%d,%d,%d";
  // All eight values must convert before one is used, since v starts uninitialised.
  if (enough_commas(line, fontFormat) &&
      std::sscanf(line.c_str(), fontFormat, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]) == 8) {
    font = wxFont(wxFontInfo(clamp_int(v[1], kMinPoints, kMaxPoints))
                      .Family(family_of(v[0]))
                      .Style(style_of(v[2]))
                      .Weight(weight_of(v[4]))
                      .Underlined(v[3] != 0));
    show = v[5] >= 10;
    legend = v[5] % 2 != 0;
    align = v[6] >= 0 && v[6] <= 2 ? v[6] : 0;
    extraFlag = v[7] != 0;
  }
  if (!read_window_line(in, line)) return false;
  const char* colourFormat = "Colour: %d,%d,%d";
  if (enough_commas(line, colourFormat) && std::sscanf(line.c_str(), colourFormat, &v[0], &v[1], &v[2]) == 3)
    textColour = wxColour(static_cast<unsigned char>(clamp_int(v[0], 0, 255)),
                          static_cast<unsigned char>(clamp_int(v[1], 0, 255)),
                          static_cast<unsigned char>(clamp_int(v[2], 0, 255)));
  // Only the newer form has a line for these flags, so an item under the old header ends up with
  // all three off.
  framed = anchor = sameColour = false;
  if (current) {
    if (!read_window_line(in, line)) return false;
    framed = line.size() > 0 && line[0] == '1';
    anchor = line.size() > 1 && line[1] == '1';
    sameColour = line.size() > 2 && line[2] == '1';
    if (!read_window_line(in, line)) return false;
    double ax, ay;
    int32_t rot;
    // "%lf" also accepts "nan" and "inf", hence the finite tests here and for the rectangle.
    if (enough_commas(line, "%lf,%lf,%d") && std::sscanf(line.c_str(), "%lf,%lf,%d", &ax, &ay, &rot) == 3 &&
        std::isfinite(ax) && std::isfinite(ay)) {
      anchorX = ax;
      anchorY = ay;
      // An angle other than 90 or 270 becomes 0, so 45 reads as 0.
      rotation = rot == 90 || rot == 270 ? rot : 0;
    }
  }
  if (!read_window_line(in, line)) return false;
  CTovRect r;
  if (enough_commas(line, "%lf,%lf,%lf,%lf") && parse_rect_line(line, &r) && std::isfinite(r.x) &&
      std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h))
    rect = r;
  return true;
}

// Seven values on one line; write_ints adds the last five and the line feed.
void CTovMarker::Write(std::ostream& out) const {
  out << g_text(pos) << ',' << g_text(value) << ',';
  write_ints(out, {colour, width, show ? 1 : 0, type, size});
}

void CTovMarker::Read(const std::string& line) {
  *this = CTovMarker();
  // The marker has been reset by now, so a line that does not fit leaves the defaults and not the
  // former values.
  const char* format = "%lf,%lf,%d,%d,%d,%d,%d";
  double p, v;
  int32_t c, w, s, t, z;
  if (!enough_commas(line, format) || std::sscanf(line.c_str(), format, &p, &v, &c, &w, &s, &t, &z) != 7 ||
      !std::isfinite(p) || !std::isfinite(v))
    return;
  pos = p;
  value = v;
  colour = c >= 0 && c <= 128 ? c : 0;
  // Out of range falls back to 1 and not to the nearest bound: a width of 12 becomes 1, while a
  // size of 30 becomes 20.
  width = w >= 1 && w <= 10 ? w : 1;
  show = s != 0 ? 1 : 0;
  type = t >= 0 && t <= 9 ? t : 0;
  size = clamp_int(z, 1, 20);
}
