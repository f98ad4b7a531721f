/*
 * Converts between sample indices and x values, repairs ranges and parses or formats the field
 * texts. The functions keep no state; the parsers and cut_index_of write their output only on
 * success, so a caller can preset a fallback.
 */
#include "dialogs/cut_range.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
constexpr double kMinIndex = std::numeric_limits<int32_t>::min();
constexpr double kMaxIndex = std::numeric_limits<int32_t>::max();
}  // namespace

float cut_value_of(int32_t index, float shift, float scale) {
  return static_cast<float>(index) * scale + shift;
}

bool cut_index_of(double value, float shift, float scale, int32_t* index) {
  // Written as !(scale > 0) so that a NaN scale is refused too.
  if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(value)) return false;
  const float q = (static_cast<float>(value) - shift) / scale;
  if (!std::isfinite(q)) return false;
  // With shift 2 and scale 0.5, a value of 5.3 gives q = 6.6 and so index 6.
  const double t = std::trunc(static_cast<double>(q));
  *index = static_cast<int32_t>(t < kMinIndex ? kMinIndex : t > kMaxIndex ? kMaxIndex : t);
  return true;
}

bool normalise_cut_range(CTovCutRange* r, int32_t count) {
  bool changed = false;
  // With count 10, 9..9 widens to 8..10 and is then cut to 8..9; 0..0 becomes -1..1, then 0..1.
  if (r->first == r->last) {
    // Widened in 64 bits: the ends of the 32-bit range stay representable.
    r->last = static_cast<int32_t>(std::min<int64_t>(int64_t{r->first} + 1, kMaxIndex));
    r->first = static_cast<int32_t>(std::max<int64_t>(int64_t{r->first} - 1, kMinIndex));
    changed = true;
  }
  if (r->first < 0) {
    r->first = 0;
    changed = true;
  }
  if (r->last >= count) {
    r->last = count - 1;
    changed = true;
  }
  if (r->last < r->first) {
    std::swap(r->first, r->last);
    changed = true;
  }
  return changed;
}

bool read_cut_index(const std::string& text, int32_t* index) {
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  // Parsing stops at the first character that does not fit, so "3.7" reads as 3. strtoll saturates
  // on overflow, and the clamp below narrows that to 32 bits.
  const long long v = std::strtoll(s, &end, 10);
  if (end == s) return false;
  *index = static_cast<int32_t>(v < kMinIndex ? kMinIndex : v > kMaxIndex ? kMaxIndex : v);
  return true;
}

bool read_cut_value(const std::string& text, double* value) {
  const char* s = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s) return false;
  *value = v;
  return true;
}

std::string index_text(int32_t index) { return std::to_string(index); }

std::string value_text(double value) {
  char buf[64];
  // %g keeps six significant digits: 1234567 shows as 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}
