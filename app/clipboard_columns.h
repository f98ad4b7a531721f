// Clipboard text read as columns of numbers: each line with numbers is one
// row, the columns are as many as the shortest such line holds (at most
// 128), and only the first 999 characters of a line count. Numbers are
// separated by tabs and spaces; the decimal character is the caller's.
#pragma once

#include <cstdint>
#include <string>

#include "signal/channel_arrays.h"

class CTovClipboardColumns {
 public:
  static constexpr int kMaxColumns = 128;
  static constexpr size_t kLineLimit = 999;

  // Replaces the columns by those of text; false (no columns) for a text
  // without a line of numbers or when memory is short.
  bool Read(const std::string& text, bool decimal_point);
  void Free();
  int16_t Columns() const { return static_cast<int16_t>(arrays_.count()); }
  int32_t Rows() const { return Columns() > 0 ? rows_ : 0; }
  float Value(int column, int32_t row) const { return arrays_[static_cast<size_t>(column)][row]; }
  // The columns become the record's channels; none are left here.
  void HandTo(CTovSigRecord& rec);

 private:
  CTovChannelArrays arrays_;
  int32_t rows_ = 0;
};
