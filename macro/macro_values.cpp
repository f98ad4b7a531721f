/*
 * Converts between macro value texts and C++ numbers. The readers test for TRUE and FALSE first,
 * then parse the leading number and ignore what follows it; the writers differ in how much of the
 * value they keep. No state is shared between calls.
 */
#include "macro/macro_values.h"

#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBoolText(const std::string& text, double* v) {
  if (text == "TRUE") {
    *v = 1;
    return true;
  }
  if (text == "FALSE") {
    *v = 0;
    return true;
  }
  return false;
}

}  // namespace

double MacroNumber(const std::string& text) {
  double v = 0;
  if (IsBoolText(text, &v)) return v;
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')) ++p;
  bool negative = false;
  // from_chars refuses a leading plus, so the sign is taken off here and applied at the return:
  // "+2.5" gives 2.5.
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  auto r = std::from_chars(p, end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Like strtod: overflow gives infinity, underflow zero.
    v = std::strtod(std::string(p, r.ptr).c_str(), nullptr);
  } else if (r.ec != std::errc()) {
    if (end - p >= 3 && (std::strncmp(p, "inf", 3) == 0 || std::strncmp(p, "INF", 3) == 0))
      v = HUGE_VAL;
    else
      return 0;
  }
  return negative ? -v : v;
}

long MacroLong(const std::string& text) {
  double b = 0;
  if (IsBoolText(text, &b)) return static_cast<long>(b);
  // Reading stops at the first character after the digits, so "1e3" gives 1 here but 1000 from
  // MacroNumber.
  return std::strtol(text.c_str(), nullptr, 10);
}

std::string MacroFormatInt(double v) {
  if (std::isnan(v)) return "0";
  double t = std::trunc(v);
  // The limits are tested before the cast, which is undefined for a double that long cannot hold.
  long n = t >= static_cast<double>(LONG_MAX) ? LONG_MAX : t <= static_cast<double>(LONG_MIN) ? LONG_MIN : static_cast<long>(t);
  return std::to_string(n);
}

std::string MacroFormatFloat(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string MacroFormatShown(double v) {
  char buf[64];
  // Six significant digits: 1234567 becomes 1.23457e+06, which no longer reads back exactly.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
