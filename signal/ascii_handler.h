// ASCII columns: every file name that no other format claims. Reading
// follows the ASCII import settings (separators, decimal character, one
// channel or one column, kind of signal to build), writing the export
// settings (decimal character and separator).
//
// The import settings are taken once per read (a snapshot), so a concurrent
// change, such as the clipboard paste's own settings, never mixes into a read.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "signal/file_handler.h"
#include "signal/frame_services.h"

class CTovAsciHandler : public CTovFileHandler {
 public:
  CTovAsciHandler() : CTovFileHandler("*", kFileAscii) {}

  // 0, -1 cannot open, -3 no number line. The title is the file name.
  int16_t Read(const char* file, CTovSignal* sig) override;
  // 0, -1 cannot create, -6 write failure or the export settings "decimal
  // comma" with a comma separator (no reader could split the numbers).
  int16_t Write(const char* file, CTovSignal* sig) override;

  // Read and Write on streams with explicit settings (the clipboard and tests).
  static int16_t ReadStream(std::istream& in, CTovSignal& sig, const CTovAsciiImport& settings);
  static int16_t WriteStream(std::ostream& out, const CTovSignal& sig, const CTovAsciiExport& settings);

  wxDECLARE_DYNAMIC_CLASS(CTovAsciHandler);
};

// At most this many values of one line are stored.
inline constexpr int kMaxLineValues = 4096;

// Splits a line into numbers with the import settings: the rows the line
// gives (0 or 1, or its number count in one-channel mode) and, in *count, the
// columns found. values (room for kMaxLineValues) receives them when not null.
// A line stops at the first character that is neither a separator nor part
// of a number, and at a token without a digit.
int16_t split_number_line(const char* line, int16_t* count, double* values, const CTovAsciiImport& settings);
int16_t split_number_line(const char* line, int16_t* count, double* values);  // the frame's settings
// Stores the line's numbers into the column arrays at row (one-channel and
// single-column lines into consecutive rows below row_limit); the next row.
int32_t parse_number_line(const char* line, int16_t columns, float** arrays, int32_t row, int32_t row_limit,
                          const CTovAsciiImport& settings);

// The export separator text and decimal character.
std::string save_separator();
bool save_decimal_point();
