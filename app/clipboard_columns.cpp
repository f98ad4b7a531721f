/*
 * Reads the text in two passes over the same lines: the first counts rows and finds the column
 * count, the second fills arrays allocated to that size. Both passes use the same line cutting and
 * settings, so they see the same numbers. The arrays are then read in place or handed over to a
 * signal record.
 */
#include "app/clipboard_columns.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "signal/ascii_handler.h"

namespace {

// Calls visit with each line of text, cut to the line limit and ended by a
// NUL, until visit returns false.
template <typename Visit>
void for_each_line(const std::string& text, Visit visit) {
  char buffer[CTovClipboardColumns::kLineLimit + 1];
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const size_t n = std::min(end - start, CTovClipboardColumns::kLineLimit);
    std::memcpy(buffer, text.data() + start, n);
    buffer[n] = '\0';
    if (!visit(static_cast<const char*>(buffer))) return;
    // Steps over the newline; a final newline therefore adds no empty last line.
    start = end + 1;
  }
}

}  // namespace

bool CTovClipboardColumns::Read(const std::string& text, bool decimal_point) {
  Free();
  if (text.empty()) return false;
  CTovAsciiImport settings;  // tab and space separated, one value per column
  settings.decimal = decimal_point ? 1 : 0;

  int32_t rows = 0;
  int columns = 1000;
  for_each_line(text, [&](const char* line) {
    int16_t count = 0;
    if (split_number_line(line, &count, nullptr, settings) > 0) {
      ++rows;
      // The shortest line sets the width: lines of 5, 3 and 4 numbers give 3 columns.
      columns = std::min<int>(columns, count);
    }
    return true;
  });
  if (rows == 0) return false;
  columns = std::min(columns, kMaxColumns);
  if (!arrays_.Allocate(columns, rows)) return false;
  rows_ = rows;

  int32_t row = 0;
  for_each_line(text, [&](const char* line) {
    row = parse_number_line(line, static_cast<int16_t>(columns), arrays_.data(), row, rows, settings);
    // Stops once the counted rows are filled, so nothing is parsed past the end of the arrays.
    return row < rows;
  });
  return true;
}

void CTovClipboardColumns::Free() {
  arrays_.Release();
  rows_ = 0;
}

void CTovClipboardColumns::HandTo(CTovSigRecord& rec) {
  arrays_.HandTo(rec, rows_);
  rows_ = 0;
}
