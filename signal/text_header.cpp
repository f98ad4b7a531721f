/*
 * Collects the values of header lines in file order and converts them one at a time to numbers or
 * a title. The number functions give 0 when nothing converts, so a bad field and a written 0 look
 * alike to the caller.
 */
#include "signal/text_header.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <istream>

#include "signal/file_handler.h"
#include "signal/read_detail.h"
#include "signal/sig_record.h"
#include "signal/text_encoding.h"

namespace {

// Reads the leading number and ignores what follows, so "12 Hz" gives 12. Clamping comes before
// the callers narrow the result: 40000 becomes 32767 in ToInt16 instead of wrapping.
bool ParseInt(const std::string& v, long lo, long hi, long* out) {
  long n = 0;
  if (std::sscanf(v.c_str(), "%ld", &n) != 1) return false;
  *out = std::clamp(n, lo, hi);
  return true;
}

}  // namespace

int16_t ReadHeaderValues(std::istream& in, int n, std::vector<std::string>& values) {
  std::string line;
  // The header follows the file's first line, its tag.
  for (int i = 0; i < n; ++i) {
    if (!CTovFileHandler::ReadLine(in, line)) {
      set_read_detail("the file ends in line " + std::to_string(i + 2) + ", inside the header of " +
                      std::to_string(n + 1) + " lines");
      return kHandlerNotFormat;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      set_read_detail("line " + std::to_string(i + 2) + " of the header has no ':'");
      return kHandlerNotFormat;
    }
    size_t start = colon + 1;
    // Only one blank is dropped; further ones belong to the value.
    if (start < line.size() && line[start] == ' ') ++start;
    values.push_back(line.substr(start));
  }
  return 0;
}

int32_t ToInt32(const std::string& v) {
  long n = 0;
  return ParseInt(v, INT32_MIN, INT32_MAX, &n) ? static_cast<int32_t>(n) : 0;
}

int64_t ToInt64(const std::string& v) {
  long long n = 0;
  return std::sscanf(v.c_str(), "%lld", &n) == 1 ? static_cast<int64_t>(n) : 0;
}

int16_t ToInt16(const std::string& v) {
  long n = 0;
  return ParseInt(v, INT16_MIN, INT16_MAX, &n) ? static_cast<int16_t>(n) : 0;
}

double ToDouble(const std::string& v) {
  double d = 0.0;
  return CTovFileHandler::ParseDouble(v, &d) ? d : 0.0;
}

int16_t SetTitleFromValue(CTovSigRecord& rec, const std::string& value) {
  // The limit is tested on the raw file bytes, before conversion can lengthen them.
  if (value.size() > static_cast<size_t>(CTovSigRecord::kMaxTitle)) return kHandlerBadData;
  // A Latin-1 title of the full length may not fit once its characters above
  // 127 take two bytes each: it keeps the characters that fit.
  rec.SetTitle(Utf8Prefix(TextFromFileField(value), CTovSigRecord::kMaxTitle), 0);
  return 0;
}
