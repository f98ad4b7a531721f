/*
 * Translates between colour indexes and names through one ordered table, so both directions agree.
 */
#include "draw/colour_names.h"

#include <cctype>

namespace {

constexpr const char* kNames[kColourNameCount] = {
    "BLACK", "BLUE",   "BROWN",  "CORAL",  "CYAN",   "GOLD",   "GREY",         "GREEN", "LIGHT BLUE", "LIGHT GREY", "MEDIUM BLUE",
    "ORANGE", "ORANGE RED", "ORCHID", "PINK", "RED", "SALMON", "VIOLET", "YELLOW", "YELLOW GREEN", "WHITE"};

}  // namespace

const char* colour_name(int index) { return index >= 0 && index < kColourNameCount ? kNames[index] : nullptr; }

int colour_index_of(const std::string& name) {
  std::string upper(name);
  // The cast keeps toupper defined for characters beyond ASCII, which a signed char would pass as
  // negative values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0; i < kColourNameCount; ++i)
    if (upper == kNames[i]) return i;
  return -1;
}
