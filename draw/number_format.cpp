/*
 * Prints axis and value labels with a format chosen at run time, and measures text in characters
 * instead of bytes.
 */
#include "draw/number_format.h"

#include <wx/string.h>

#include <cstdio>
#include <vector>

#include "draw/sig_style.h"

std::string format_number(const std::string& format, double value) {
  if (format.empty() || !CTovSigStyle::CheckFormat(format)) return "";
  char small[64];
  const int n = std::snprintf(small, sizeof small, format.c_str(), value);
  if (n < 0) return "";
  // n leaves out the terminating zero: 63 characters fit here, 64 need the second pass.
  if (n < static_cast<int>(sizeof small)) return std::string(small, static_cast<size_t>(n));
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::snprintf(big.data(), big.size(), format.c_str(), value);
  return std::string(big.data(), static_cast<size_t>(n));
}

std::string strip_leading_blanks(const std::string& text) {
  const size_t b = text.find_first_not_of(' ');
  return b == std::string::npos ? "" : text.substr(b);
}

int text_chars(const std::string& text) {
  const wxString s = wxString::FromUTF8(text);
  // FromUTF8 gives an empty string for invalid UTF-8; the byte count then stands in.
  return static_cast<int>(s.empty() && !text.empty() ? text.size() : s.length());
}
