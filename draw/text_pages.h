// The printed lines and pages of a text: lines end at a line feed or a
// carriage return (runs of them make no empty lines), lines too wide for the
// page are broken character by character, and the pages are cut so that no
// line lies below the bottom margin.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct CTovTextMetrics {
  double char_width = 1.0;   // one character's width
  double line_height = 1.0;  // the distance of two lines
  std::function<double(const std::string&)> width;  // a line's width
};

// The lines of the text on a page width wide, drawn from x = 30: a line
// wider than width - 30 - one character width is broken into parts, never
// inside a UTF-8 character.
std::vector<std::string> text_print_lines(const std::string& text, double width, const CTovTextMetrics& m);

// Lines per page of height: from y = 20, one line height apart, while y stays
// above height - 3 line heights; at least 1.
int text_lines_per_page(double height, const CTovTextMetrics& m);

// The index of the first line of every page (one entry per page; none for no
// lines), so that any page can be printed in any order.
std::vector<size_t> text_page_starts(size_t lines, int per_page);
