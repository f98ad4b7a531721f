// The 21 colour names of settings texts; a name's position is its colour index.
#pragma once

#include <string>

inline constexpr int kColourNameCount = 21;

// "BLACK", "BLUE", ... "WHITE" for 0..20; null outside.
const char* colour_name(int index);
// The index of a name compared in upper case, or -1.
int colour_index_of(const std::string& name);
