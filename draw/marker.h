// A zoom marker or a position marker of a signal block.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

struct CTovMarker {
  double pos = 0.0;    // absolute x (the signal's x origin included)
  double value = 0.0;  // the signal's value at pos (position markers)
  int32_t colour = 127;
  int32_t width = 1;   // pen width 1..10
  int32_t show = 1;
  // Zoom marker: 0 a line through the plot, 1 a 5-pixel mark below it;
  // position marker: the point symbol.
  int32_t type = 0;
  int32_t size = 1;    // symbol size 1..20 (drawn size + 2 pixels)

  // The marker line of the window text: pos,value,colour,width,show,type,size.
  void Write(std::ostream& out) const;
  // From a marker line; a line that does not parse gives the defaults. Out of
  // range: width outside 1..10 becomes 1, a colour outside 0..128 0, a type
  // outside 0..9 0, a size outside 1..20 is held within it.
  void Read(const std::string& line);
};
