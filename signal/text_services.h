// Small text services used by the readers of window, canvas and
// configuration texts.
#pragma once

#include <cstdint>
#include <string>

// 0 for an empty text; else the number of lines, where any run of LF and CR
// characters is one break (a break at the very start ends a first, empty line).
int16_t count_lines(const std::string& text);
// true when format is empty or line holds at least as many ',' as format.
bool check_comma_format(const char* line, const char* format);
