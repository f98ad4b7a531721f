/*
 * Reads a signal from a pair of files: a text header, and beside it a data file of interleaved
 * 16-bit little-endian samples. The header comes first, since its channel slots and rate factors
 * tell how many values make up a row. The data pass then averages repeated readings to one value
 * per row, adds the channel offsets and hands the arrays to the record. The header search only
 * moves forward, so the keys must come in the expected order.
 */
#include "signal/taff_handler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <vector>

#include "signal/channel_arrays.h"
#include "signal/listed_signal.h"
#include "signal/text_encoding.h"
#include "signal/read_detail.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTovTaffHandler, CTovFileHandler);

namespace {

// Up to 128 blank-separated values after the key.
template <typename T>
int ValueList(const std::string& line, const char* key, T* out, T (*convert)(const char*)) {
  size_t p = line.find(key);
  if (p == std::string::npos) return 0;
  // Values start at the first blank after the key: "CH_SLOT 2 1" stores 2 and 1 and returns 2.
  // Slots the line doesn't reach keep what the caller put there, so defaults must be set
  // beforehand.
  p = line.find(' ', p);
  int n = 0;
  while (p != std::string::npos && n < CTovTaffHeader::kSlots) {
    while (p < line.size() && line[p] == ' ') ++p;
    if (p >= line.size()) break;
    out[n++] = convert(line.c_str() + p);
    p = line.find(' ', p);
  }
  return n;
}

int32_t ToInt(const char* s) { return static_cast<int32_t>(std::strtol(s, nullptr, 10)); }
float ToFloat(const char* s) {
  double v = 0.0;
  // Cut at the blank, because the pointer runs on through the rest of the line; a token that
  // doesn't parse counts as 0.
  std::string token(s, s + std::strcspn(s, " \t"));
  return CTovFileHandler::ParseDouble(token, &v) ? static_cast<float>(v) : 0.0f;
}

// The text after "key " up to the next blank.
std::string Word(const std::string& line, const char* key) {
  size_t p = line.find(key);
  if (p == std::string::npos) return "";
  p += std::strlen(key);
  while (p < line.size() && line[p] == ' ') ++p;
  size_t end = line.find_first_of(" \t", p);
  return line.substr(p, end == std::string::npos ? std::string::npos : end - p);
}

}  // namespace

// Swaps the extension and keeps its case: "a/run.hdr" gives "a/run.dat". The result is empty for a
// mixed-case or other extension, and for a name with nothing before the extension.
std::string CTovTaffHandler::DataFileName(const std::string& header) {
  size_t slash = header.rfind('/');
  std::string base = slash == std::string::npos ? header : header.substr(slash + 1);
  if (base.size() < 5) return "";
  std::string ext = base.substr(base.size() - 4);
  if (ext != ".hdr" && ext != ".HDR") return "";
  return header.substr(0, header.size() - 3) + (ext == ".hdr" ? "dat" : "DAT");
}

// Matches the key anywhere in a line and discards the lines it passes. A failed search therefore
// leaves the stream at its end.
int CTovTaffHandler::FindKey(std::istream& in, std::string& line, const char* key) {
  while (ReadLine(in, line))
    if (line.find(key) != std::string::npos) return 1;
  return -1;
}

int16_t CTovTaffHandler::ReadHeader(std::istream& in, CTovSigRecord& rec, CTovTaffHeader& h) {
  if (!in.good()) return -1;
  rec.Shift = 0;
  rec.Scale = 1;
  std::string line;
  long value = 0;
  if (FindKey(in, line, "RATE") < 0) return -1;
  std::sscanf(line.c_str() + line.find("RATE"), "RATE %ld", &value);
  // A missing or unusable rate becomes 1, which keeps the divisions by the rate defined. A rate of
  // 250 gives a Scale of 0.004.
  h.rate = value < 1 || value > INT32_MAX ? 1 : static_cast<int32_t>(value);
  rec.Scale = 1.0f / static_cast<float>(h.rate);
  if (FindKey(in, line, "VERT_UNITS") < 0) return -1;
  rec.UnitY = TextFromFileField(Word(line, "VERT_UNITS"));
  if (FindKey(in, line, "HORZ_UNITS") < 0) return -1;
  rec.UnitX = TextFromFileField(line.substr(line.find("HORZ_UNITS") + std::strlen("HORZ_UNITS")));
  if (FindKey(in, line, "COMMENT") < 0) return -1;
  rec.AppendComment(TextFromFileField(line).c_str());
  if (FindKey(in, line, "NUM_SERIES") < 0) return -1;
  int series = 0;
  if (std::sscanf(line.c_str() + line.find("NUM_SERIES"), "NUM_SERIES %d", &series) != 1 || series < 1 ||
      series > CTovTaffHeader::kSlots)
    return -1;
  h.series = series;
  rec.Dim = static_cast<int16_t>(series);
  if (FindKey(in, line, "FILE_TYPE") < 0) return -1;
  std::streampos after_type = in.tellg();
  if (FindKey(in, line, "X_OFFSET") > 0) {
    double x = 0;
    if (ParseDouble(line.substr(line.find("X_OFFSET") + std::strlen("X_OFFSET")), &x) && std::isfinite(x))
      rec.Shift = static_cast<float>(x);
    after_type = in.tellg();
  } else {
    // X_OFFSET is optional, and the search for it has read to the end. clear() must come before
    // seekg, which does nothing while the fail bit is set.
    in.clear();
    in.seekg(after_type);
  }
  for (int i = 0; i < CTovTaffHeader::kSlots; ++i) {
    h.slot_channels[i] = 0;
    // A multiplier equal to the rate means one reading per row, so a header without RATE_MULTI
    // yields factors of 1.
    h.multipliers[i] = h.rate;
    h.factors[i] = 1;
    h.offsets[i] = 0.0f;
  }
  if (FindKey(in, line, "Y_OFFSET") > 0) ValueList<float>(line, "Y_OFFSET", h.offsets, ToFloat);
  else {
    in.clear();
    in.seekg(after_type);
  }
  if (FindKey(in, line, "NUM_SAMPS") < 0) return -1;
  // The upper limit leaves room for the two extra values per channel that ReadData writes after
  // the last row.
  if (std::sscanf(line.c_str() + line.find("NUM_SAMPS"), "NUM_SAMPS %ld", &value) != 1 || value < 0 ||
      value > INT32_MAX - 2)
    return -1;
  h.rows = static_cast<int32_t>(value);
  if (FindKey(in, line, "CH_SLOT") < 0) return -1;
  ValueList<int32_t>(line, "CH_SLOT", h.slot_channels, ToInt);
  if (FindKey(in, line, "RATE_MULTI") > 0) ValueList<int32_t>(line, "RATE_MULTI", h.multipliers, ToInt);
  // Every slot must fit the channels it fills.
  int filled = 0;
  for (int s = 0; s < CTovTaffHeader::kSlots && h.slot_channels[s] > 0 && filled < h.series; ++s) {
    // A slot fills one or two channels, as ReadData sums into a two-element array. With 3 series,
    // slots 2 and 1 fit; slots 2 and 2 would reach 4 and are refused.
    if (h.slot_channels[s] > 2 || filled + h.slot_channels[s] > h.series) return -1;
    filled += h.slot_channels[s];
    // Readings of this slot per row: a multiplier of 1000 at rate 250 gives 4, and one below the
    // rate still gives 1.
    h.factors[s] = std::max<int32_t>(1, h.multipliers[s] / h.rate);
  }
  return 0;
}

int16_t CTovTaffHandler::ReadData(std::istream& in, CTovSigRecord& rec, const CTovTaffHeader& h) {
  // Values a row holds, and so the rows the file can hold at most.
  uint64_t per_row = 0;
  int filled = 0;
  for (int s = 0; s < CTovTaffHeader::kSlots && h.slot_channels[s] > 0 && filled < h.series; ++s) {
    per_row += static_cast<uint64_t>(h.slot_channels[s]) * static_cast<uint64_t>(h.factors[s]);
    filled += h.slot_channels[s];
  }
  // Bounds the allocation by the file's size instead of the announced count. Slots of 2 and 1
  // channels with factors 1 and 4 make 6 values, 12 bytes a row, so 1200 bytes allow at most 101
  // rows.
  uint64_t room = per_row ? RemainingBytes(in) / (2 * per_row) + 1 : 1;
  int32_t rows = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(h.rows), room));
  CTovChannelArrays arrays;
  if (!arrays.Allocate(h.series, rows)) return kHandlerBadData;
  // Only whole rows count: a row the data file ends inside is not made up
  // from the values it lacks.
  int32_t row = 0;
  bool whole = true;
  while (row < rows && whole && in.peek() != std::char_traits<char>::eof()) {
    int channel = 0;
    for (int s = 0; s < CTovTaffHeader::kSlots && h.slot_channels[s] > 0 && channel < h.series && whole; ++s) {
      const int k = h.slot_channels[s];
      double sum[2] = {0.0, 0.0};
      // Repeated readings of a two-channel slot alternate between its channels, so the repetition
      // is the outer loop.
      for (int32_t rep = 0; rep < h.factors[s] && whole; ++rep)
        for (int j = 0; j < k && whole; ++j) {
          uint8_t b[2] = {0, 0};
          whole = ReadExact(in, b, 2);
          sum[j] += static_cast<int16_t>(GetLE16(b));
        }
      for (int j = 0; j < k; ++j)
        arrays[static_cast<size_t>(channel + j)][row] =
            static_cast<float>(sum[j] / h.factors[s]) + h.offsets[channel + j];
      channel += k;
    }
    if (whole) ++row;
  }
  if (row == 0) {
    set_read_detail(h.rows == 0 ? "its header announces no samples" : "its data file holds no whole sample row");
    return kHandlerDamaged;
  }
  for (int c = 0; c < h.series; ++c) arrays[static_cast<size_t>(c)][row] = arrays[static_cast<size_t>(c)][row + 1] = 0.0f;
  arrays.HandTo(rec, row);
  // A short data file is noted but still counts as success, with the whole rows it held.
  if (row < h.rows) note_short_read(row, h.rows);
  return 0;
}

int16_t CTovTaffHandler::Read(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  std::string data = DataFileName(file);
  if (data.empty()) return kHandlerDamaged;
  CTovTaffHeader h;
  {
    std::ifstream header(file, std::ios::binary);
    if (!header.good() || ReadHeader(header, *sig, h) != 0) return kHandlerDamaged;
  }
  std::ifstream in(data, std::ios::binary);
  if (!in.good()) return kHandlerCannotOpen;
  int16_t status = ReadData(in, *sig, h);
  if (status != 0) return status;
  // A path longer than the title limit is not set as the title; the read succeeds all the same.
  if (std::strlen(file) <= static_cast<size_t>(CTovSigRecord::kMaxTitle)) sig->SetTitle(file, 0);
  return 0;
}
