// Reads back the XPM pictures the program writes (one colour key of one or
// more characters per pixel, colours as #RRGGBB) into a wxImage, for tests:
// the toolkit's own XPM reader copies overlapping strings, which the address
// sanitizer stops.
#pragma once

#include <wx/image.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

inline wxImage read_xpm(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::vector<std::string> strings;  // the quoted strings, in order
  for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) break;
    strings.push_back(text.substr(at + 1, end - at - 1));
    at = end;
  }
  int w = 0, h = 0, colours = 0, chars = 0;
  if (strings.empty() || std::sscanf(strings[0].c_str(), "%d %d %d %d", &w, &h, &colours, &chars) != 4 || w < 1 ||
      h < 1 || chars < 1 || strings.size() < static_cast<size_t>(1 + colours + h))
    return wxImage();
  std::map<std::string, wxColour> table;
  for (int i = 1; i <= colours; ++i) {
    const std::string& s = strings[static_cast<size_t>(i)];
    const size_t hash = s.find('#', static_cast<size_t>(chars));
    unsigned r = 0, g = 0, b = 0;
    if (hash != std::string::npos) std::sscanf(s.c_str() + hash + 1, "%2x%2x%2x", &r, &g, &b);
    table[s.substr(0, static_cast<size_t>(chars))] = wxColour(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                                              static_cast<unsigned char>(b));
  }
  wxImage img(w, h);
  for (int y = 0; y < h; ++y) {
    const std::string& row = strings[static_cast<size_t>(1 + colours + y)];
    for (int x = 0; x < w && static_cast<size_t>((x + 1) * chars) <= row.size(); ++x) {
      const wxColour& c = table[row.substr(static_cast<size_t>(x * chars), static_cast<size_t>(chars))];
      img.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
    }
  }
  return img;
}
