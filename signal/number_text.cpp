/*
 * Recognises and converts the number tokens of the text formats and formats values for the
 * writers, with the sample forms built on append_g.
 */
#include "signal/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "signal/file_handler.h"
#include "signal/sig_record.h"

bool is_number_start(const char* p, char decimal) {
  auto starts = [decimal](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == decimal;
  };
  if (starts(*p)) return true;
  // An exponent letter counts only before a number character: "e-3" passes, "east" does not.
  return (*p == 'e' || *p == 'E') && p[1] && starts(p[1]);
}

bool char_in_set(char c, const char* set, int n) {
  for (int i = 0; i < n; ++i)
    if (set[i] == c) return true;
  return false;
}

bool parse_number_token(double* value, const char* text, int start, int end) {
  *value = 0.0;
  int n = end - start;
  if (n < 1 || n > 100) return false;
  std::string token(text + start, text + end);
  // Works on a copy, so the caller's text keeps its commas; "3,5" converts as 3.5.
  for (char& c : token)
    if (c == ',') c = '.';
  return CTovFileHandler::ParseDouble(token, value);
}

void append_g(std::string& out, double value) {
  char buf[32];
  // to_chars ignores the locale, so the decimal character stays a point, and it writes no
  // terminating zero, hence the append up to r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
  if (r.ec == std::errc()) out.append(buf, r.ptr);
  else out += std::to_string(value);
}

std::string format_g(double value) {
  std::string s;
  append_g(s, value);
  return s;
}

void append_sample(std::string& out, float value) { append_g(out, std::isfinite(value) ? value : kUndefined); }

std::string format_sample(float value) {
  std::string s;
  append_sample(s, value);
  return s;
}
