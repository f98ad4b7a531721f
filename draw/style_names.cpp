/*
 * Two tables indexed by code serve both directions: a code is range-checked and indexes its table,
 * a name is searched for linearly.
 */
#include "draw/style_names.h"

#include <strings.h>

namespace {

// The order must follow CTovLineType, since the position is the code: "bar" at index 5 is kBar.
constexpr const char* kLineNames[kLineTypeCount] = {
    "line", "line-point", "point", "line-dash", "pulse", "bar", "steps", "stem", "boxes", "box-bar",
    "density", "contour", "3d-grid", "surfaceplot X", "surfaceplot Y", "surfaceplot Z", "smooth plot Z"};
constexpr const char* kPointNames[kPointTypeCount] = {
    "dot", "rectangle", "triangle", "filled rectangle", "filled triangle",
    "plus", "cross", "circle", "triangle down", "filled triangle down"};

template <int N>
int find_name(const char* const (&names)[N], const std::string& name) {
  // Every entry must be filled: a list shorter than N leaves null pointers, which strcasecmp
  // cannot take.
  for (int i = 0; i < N; ++i)
    if (strcasecmp(names[i], name.c_str()) == 0) return i;
  return -1;
}

}  // namespace

const char* line_type_name(int code) { return code >= 0 && code < kLineTypeCount ? kLineNames[code] : nullptr; }
const char* point_type_name(int code) { return code >= 0 && code < kPointTypeCount ? kPointNames[code] : nullptr; }
int line_type_of(const std::string& name) { return find_name(kLineNames, name); }
int point_type_of(const std::string& name) { return find_name(kPointNames, name); }
