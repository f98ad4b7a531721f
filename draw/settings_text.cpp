// The settings text of a signal's style: "keyword = value" items separated
// by commas (CTovSigStyle::ParseSettings), and the number-format check.
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "draw/colour_names.h"
#include "draw/sig_style.h"
#include "draw/style_names.h"

namespace {

std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// An integer at the start of the text (leading blanks, a sign, digits, as
// "%d" reads it); false when there is none or it does not fit 32 bits.
bool parse_int(const std::string& text, int32_t* out) {
  const char* p = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(p, &end, 10);
  // The explicit limits matter where long has 64 bits. Text after the digits is ignored, so "12px"
  // reads as 12.
  if (end == p || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

bool parse_double(const std::string& text, double* out) {
  const char* p = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  // Only a text without a number fails. strtod also accepts "inf" and "nan", so a caller that
  // needs a finite value must test for it.
  if (end == p) return false;
  *out = v;
  return true;
}

// A code given by name (name_of) or as a number.
int32_t code_of(const std::string& value, int (*name_of)(const std::string&)) {
  // A name wins over a number. Since -1 means no code and a typed number may be negative too,
  // callers must check the lower bound as well as the upper one.
  const int named = name_of(value);
  if (named >= 0) return named;
  int32_t v;
  return parse_int(value, &v) ? v : -1;
}

// Only the first character counts: "0" and "01" are off, while a key with an empty value, as in
// "frame=", is on.
bool flag_value(const std::string& value) { return value.empty() || value[0] != '0'; }

}  // namespace

// Like the other setters below, the result says whether the key belongs here, not whether the
// value was taken. A bad value leaves the field as it was, and the key still counts as handled.
bool CTovSigStyle::SetRange(const std::string& key, const std::string& value) {
  double* field = key == "fromX" ? &from.x : key == "toX" ? &to.x : key == "fromY" ? &from.y : key == "toY" ? &to.y : nullptr;
  if (!field) return false;
  double v;
  if (parse_double(value, &v) && std::isfinite(v)) *field = v;  // a window bound must be finite
  return true;
}

bool CTovSigStyle::SetChannelItem(const std::string& key, const std::string& value) {
  if (key == "drawWidth") {
    int32_t v;
    // A width that is refused takes no slot, so the next valid one moves up into it.
    if (parse_int(value, &v) && v >= 1 && v <= 19 && drawWidthCount < kStyleChannels) drawWidth[drawWidthCount++] = v;
    return true;
  }
  struct ListItem {
    const char* key;
    std::array<int32_t, kStyleChannels>* list;
    int32_t* count;
    int (*name_of)(const std::string&);
    int32_t max;
  };
  const ListItem items[] = {{"lineType", &lineType, &lineTypeCount, line_type_of, kLineTypeCount - 1},
                            {"pointType", &pointType, &pointTypeCount, point_type_of, kPointTypeCount - 1},
                            {"colour", &colour, &colourCount, colour_index_of, 127}};
  for (const ListItem& item : items) {
    if (key != item.key) continue;
    // A full list still claims the key, and the surplus item is dropped.
    if (*item.count >= kStyleChannels) return true;
    const int32_t code = code_of(value, item.name_of);
    // A refused code uses up its slot all the same, which keeps later items on their channels:
    // with colour codes 5, 200, 7 slots 0 and 2 are set and slot 1 keeps its earlier value.
    if (code >= 0 && code <= item.max) (*item.list)[static_cast<size_t>(*item.count)] = code;
    ++*item.count;
    return true;
  }
  return false;
}

bool CTovSigStyle::SetFlag(const std::string& key, const std::string& value) {
  const bool on = flag_value(value);
  if (key == "grid") {
    // Items apply in text order, so "grid=1,gridY=0" leaves only the x grid on.
    gridX = gridY = on;
    return true;
  }
  struct Flag {
    const char* key;
    bool* field;
  };
  const Flag flags[] = {{"logY", &logY},       {"logX", &logX},       {"frame", &frame}, {"centerX", &centerX},
                        {"capture", &capture}, {"gridX", &gridX},     {"gridY", &gridY}, {"showTitle", &titleText.show}};
  for (const Flag& f : flags) {
    if (key != f.key) continue;
    *f.field = on;
    return true;
  }
  return false;
}

bool CTovSigStyle::SetAxisItem(const std::string& key, const std::string& value) {
  int32_t v;
  if (key == "bgColour" || key == "bgColourArea") {
    // Background colours are read as numbers only, whereas axisColour below also takes a name.
    if (parse_int(value, &v) && v >= 0 && v <= 127) (key == "bgColour" ? bgColour : bgColourArea) = v;
    return true;
  }
  if (key == "formatX" || key == "formatY") {
    if (CheckFormat(value)) (key == "formatX" ? formatX : formatY) = value;
    return true;
  }
  if (key == "axisWidth") {
    if (parse_int(value, &v) && v >= 1 && v <= 19) axisWidth = v;
    return true;
  }
  if (key == "axisColour") {
    v = code_of(value, colour_index_of);
    if (v >= 0 && v <= 127) axisColour = v;
    return true;
  }
  return false;
}

bool CTovSigStyle::SetLogBase(const std::string& key, const std::string& value) {
  if (key != "logBaseX" && key != "logBaseY") return false;
  double v;
  // A logarithm to base 1 is undefined, so the base must stay clear of it; a NaN fails the
  // comparison as well.
  if (parse_double(value, &v) && v >= 1.1) (key == "logBaseX" ? logBaseX : logBaseY) = v;
  return true;
}

bool CTovSigStyle::ParseSettings(const std::string& text, int32_t* width, int32_t* height) {
  // The channel lists are refilled from slot 0 by each text. Other fields keep their value when
  // the text does not name them.
  lineTypeCount = pointTypeCount = colourCount = drawWidthCount = 0;
  bool sized = false;
  size_t start = 0;
  // An empty last item after a trailing comma passes through once and is skipped for want of '=';
  // start then exceeds the size and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    start = end + 1;
    const size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = trim(item.substr(0, eq));
    const std::string value = trim(item.substr(eq + 1));
    if (key == "width" || key == "height") {
      int32_t v;
      if (parse_int(value, &v) && v >= 101 && v <= 1799) {
        *height = v;
        // A width sets the height too, so a differing height has to follow it:
        // "width=500,height=300" gives 500 by 300.
        if (key == "width") *width = v;
        sized = true;
      }
      continue;
    }
    // The chain stops at the first setter that knows the key; a key unknown to all five is
    // ignored.
    SetRange(key, value) || SetChannelItem(key, value) || SetFlag(key, value) || SetAxisItem(key, value) ||
        SetLogBase(key, value);
  }
  return sized;
}

bool CTovSigStyle::CheckFormat(const std::string& text) {
  const size_t pct = text.find('%');
  // A second percent sign, even as "%%", is refused, because format_number passes a single double.
  if (pct != std::string::npos && text.find('%', pct + 1) != std::string::npos) return false;
  const size_t from = pct == std::string::npos ? 0 : pct + 1;
  for (size_t i = 0; i < 4 && from + i < text.size(); ++i) {
    const char c = text[from + i];
    if (c == 'e' || c == 'f' || c == 'g') return true;
    // Ahead of the conversion letter at most digit, point, digit may stand: "%5.2f" and "%5f"
    // pass, "%10.2f" fails at its second digit and "%.2f" at the point. Text after the letter is
    // not examined here.
    const bool fits = (i == 0 || i == 2) ? (c >= '0' && c <= '9') : (i == 1 && c == '.');
    if (!fits) return false;
  }
  return false;
}
