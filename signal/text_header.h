// Header lines of the text formats, read by position: "key: value", of
// which only the value counts.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CTovSigRecord;

// Reads n lines and appends the text after each one's first ':' (less one
// blank) to values. -5 when the file ends first or a line has no ':'.
int16_t ReadHeaderValues(std::istream& in, int n, std::vector<std::string>& values);
// "%ld", "%hd" and "%lg" conversions; 0 for a value that does not convert.
// Integers beyond the type's range are clamped to it.
int32_t ToInt32(const std::string& value);
// A count as the header states it, up to the range of int64_t.
int64_t ToInt64(const std::string& value);
int16_t ToInt16(const std::string& value);
double ToDouble(const std::string& value);
// The title from a header value (a Latin-1 file field, see text_encoding.h):
// -3 when the record cannot hold it.
int16_t SetTitleFromValue(CTovSigRecord& rec, const std::string& value);
