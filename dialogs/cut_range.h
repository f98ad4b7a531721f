// The arithmetic of the "Cut out" dialog: sample indices and x values of a
// signal kept consistent, and the range rules applied on Enter. No display.
#pragma once

#include <cstdint>
#include <string>

struct CTovCutRange {
  int32_t first = 0, last = 0;
};

// The x value of sample i: i * scale + shift in single precision.
float cut_value_of(int32_t index, float shift, float scale);
// The sample at or before x: (x - shift) / scale in single precision,
// truncated toward zero and held within the 32-bit range. False (index
// untouched) when the x step is not a positive finite number or the value is
// not finite: no index follows from such a value.
bool cut_index_of(double value, float shift, float scale, int32_t* index);
// The range rules, in this order: equal ends widen by one sample on each
// side; a negative first becomes 0; a last at or beyond the sample count
// becomes count - 1; reversed ends swap. True when any rule applied.
bool normalise_cut_range(CTovCutRange* range, int32_t count);

// "%ld" and "%lg" readings of a field: false (value untouched) when the text
// does not begin with a number. Indices are held within the 32-bit range.
bool read_cut_index(const std::string& text, int32_t* index);
bool read_cut_value(const std::string& text, double* value);
std::string index_text(int32_t index);  // "%ld"
std::string value_text(double value);   // "%g"
