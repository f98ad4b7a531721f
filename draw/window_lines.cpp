/*
 * Reads single lines of the window text and writes its number lists, so that the readers and
 * writers of its sections share one form.
 */
#include "draw/window_lines.h"

#include <algorithm>
#include <cstdio>

#include "signal/text_services.h"

bool read_window_line(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool enough_commas(const std::string& line, const char* format) { return check_comma_format(line.c_str(), format); }

std::string g_text(double v) {
  char buf[64];
  // "%g" keeps six significant digits, so 1234567 is written as 1.23457e+06 and reads back
  // rounded.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The comma goes before each value but the first; an empty list writes just the line feed.
void write_doubles(std::ostream& out, std::initializer_list<double> values) {
  bool first = true;
  for (double v : values) {
    if (!first) out << ',';
    out << g_text(v);
    first = false;
  }
  out << '\n';
}

void write_ints(std::ostream& out, std::initializer_list<int64_t> values) {
  bool first = true;
  for (int64_t v : values) {
    if (!first) out << ',';
    out << v;
    first = false;
  }
  out << '\n';
}
