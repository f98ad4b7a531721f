// Remembers which pixels of the current pixel column have been drawn, so a
// symbol is not drawn again where an identical one already stands. Rows
// within [top, bottom] are kept in a table, others only against the last one.
#pragma once

#include <cstdint>
#include <vector>

class CTovColumnRows {
 public:
  CTovColumnRows(int32_t top, int32_t bottom)
      : top_(top), rows_(bottom >= top ? static_cast<size_t>(bottom - top + 1) : 0, 0) {}

  // true when (x, y) is new: marks it.
  bool Mark(int32_t x, int32_t y) {
    if (x != x_) NewColumn(x);
    const int64_t r = static_cast<int64_t>(y) - top_;
    if (r >= 0 && r < static_cast<int64_t>(rows_.size())) {
      uint8_t& cell = rows_[static_cast<size_t>(r)];
      if (cell) return false;
      cell = 1;
      touched_.push_back(static_cast<int32_t>(r));
      return true;
    }
    if (hasOutside_ && y == outside_) return false;
    hasOutside_ = true;
    outside_ = y;
    return true;
  }

  // The rows marked in the current column, as offsets from top.
  const std::vector<int32_t>& Touched() const { return touched_; }
  int32_t Top() const { return top_; }
  int32_t Column() const { return x_; }

  void NewColumn(int32_t x) {
    for (int32_t r : touched_) rows_[static_cast<size_t>(r)] = 0;
    touched_.clear();
    hasOutside_ = false;
    x_ = x;
  }

 private:
  int32_t top_;
  std::vector<uint8_t> rows_;
  std::vector<int32_t> touched_;
  int32_t x_ = INT32_MIN;
  bool hasOutside_ = false;
  int32_t outside_ = 0;
};
