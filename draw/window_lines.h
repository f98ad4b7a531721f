// The line level of the window text: reading a line (a trailing CR dropped),
// testing what a line holds, the comma test made before every parse, and the
// number forms written ("%g" doubles, decimal integers, comma separated).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <string>

// The next line without its LF (and a trailing CR); false at the end.
bool read_window_line(std::istream& in, std::string& line);
// Whether the line contains the text.
inline bool line_holds(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
// Whether the line holds at least as many commas as the scan format.
bool enough_commas(const std::string& line, const char* format);
// The "%g" form of a double.
std::string g_text(double v);
// Values joined by commas, ended by LF.
void write_doubles(std::ostream& out, std::initializer_list<double> values);
void write_ints(std::ostream& out, std::initializer_list<int64_t> values);
// v held within lo..hi.
inline int32_t clamp_int(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
