/*
 * Counts the lines of a text and compares the commas of a line with those of its format.
 */
#include "signal/text_services.h"

#include <algorithm>
#include <cstring>

int16_t count_lines(const std::string& text) {
  if (text.empty()) return 0;
  int count = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;  // the line
    // "\n\na" counts 2: the empty first line, then "a".
    ++count;
    while (i < text.size() && (text[i] == '\n' || text[i] == '\r')) ++i;  // its break
  }
  // Limited before the cast, which could otherwise turn negative.
  return static_cast<int16_t>(std::min(count, 32767));
}

bool check_comma_format(const char* line, const char* format) {
  if (!format || !*format) return true;
  if (!line) return false;
  auto commas = [](const char* s) { return std::count(s, s + std::strlen(s), ','); };
  return commas(line) >= commas(format);
}
