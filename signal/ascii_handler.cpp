/*
 * Reads columns of numbers from text into a signal and writes a signal back as text. Reading scans
 * the stream twice with the same line splitter: the first pass counts rows and finds the narrowest
 * line, the second fills arrays sized from that, which then become channels or are turned into a
 * grid. Lines that yield no number are skipped. Writing refuses a separator and decimal mark that
 * clash, puts out a header, and then one line per sample index or grid row.
 */
#include "signal/ascii_handler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <istream>
#include <new>
#include <ostream>
#include <vector>

#include "numlib/bridge.h"
#include "signal/channel_arrays.h"
#include "signal/listed_signal.h"
#include "signal/number_text.h"

// Registers the class with the run-time type information of wxWidgets, so that an object can be
// created from the class name.
wxIMPLEMENT_DYNAMIC_CLASS(CTovAsciHandler, CTovFileHandler);

namespace {

constexpr int kColumnLimit = 128;
constexpr int kGridColumnLimit = 4096;
constexpr int kStartCount = 30000;
constexpr int32_t kTypeIbi = 1, kTypeXyz = 2, kTypeGrid = 3;

}  // namespace

int16_t split_number_line(const char* line, int16_t* count, double* values, const CTovAsciiImport& s) {
  const char decimal = s.decimal == 1 ? '.' : ',';
  char seps[5];
  int nseps = 0;
  if (s.tab) seps[nseps++] = '\t';
  if (s.space) seps[nseps++] = ' ';
  if (s.comma) seps[nseps++] = ',';
  if (s.semicolon) seps[nseps++] = ';';
  if (s.other) seps[nseps++] = s.other_char;

  int found = 0, stored = 0;
  const char* p = line;
  while (*p) {
    while (*p && char_in_set(*p, seps, nseps)) ++p;
    // The scan ends at the first text that starts no number, so numbers before it still count and
    // those after it are ignored.
    if (!*p || !is_number_start(p, decimal)) break;
    const char* q = p;
    bool digit = false;
    while (*q && is_number_start(q, decimal)) digit |= std::isdigit(static_cast<unsigned char>(*q++)) != 0;
    if (!digit) break;  // "-----" and the like are no numbers
    // Storing stops at kMaxLineValues while found goes on counting, so found can exceed what
    // values holds.
    if (values && stored < kMaxLineValues) parse_number_token(&values[stored++], line, static_cast<int>(p - line),
                                                              static_cast<int>(q - line));
    ++found;
    p = q;
  }
  if (s.select_column) {
    // Columns count from 1: column 3 of 5 moves values[2] to values[0], and the line then passes
    // as a single number. A line too short for the column is treated as having none.
    if (found >= s.column && s.column >= 1) {
      if (values) values[0] = s.column <= stored ? values[s.column - 1] : 0.0;
      found = 1;
    } else {
      found = 0;
    }
  }
  if (s.one_channel) {
    *count = 1;
    // Capped by the buffer size, as the caller reads this many entries of values.
    return static_cast<int16_t>(std::min(found, kMaxLineValues));
  }
  *count = static_cast<int16_t>(std::min(found, 32767));
  return found > 0 ? 1 : 0;
}

int16_t split_number_line(const char* line, int16_t* count, double* values) {
  return split_number_line(line, count, values, frame_services().Settings().ascii_import);
}

int32_t parse_number_line(const char* line, int16_t columns, float** arrays, int32_t row, int32_t row_limit,
                          const CTovAsciiImport& s) {
  thread_local std::vector<double> values(kMaxLineValues);  // one buffer per thread, not per line
  int16_t count = 0;
  int16_t rows = split_number_line(line, &count, values.data(), s);
  if (rows == 0) return row;
  // Needs row below row_limit on entry, which the loop in ReadStream ensures. Numbers beyond the
  // given columns are dropped.
  if (count >= 2) {
    for (int c = 0; c < std::min<int>(columns, count); ++c) arrays[c][row] = static_cast<float>(values[c]);
  } else {
    // One line can fill several rows here, so each is checked against the limit. The returned row
    // counts dropped values too and can pass row_limit.
    for (int i = 0; i < rows; ++i)
      if (row + i < row_limit) arrays[0][row + i] = static_cast<float>(values[i]);
  }
  return row + rows;
}

int16_t CTovAsciHandler::Read(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  // Binary mode keeps the position saved by tellg usable as a plain byte offset for the second
  // pass.
  std::ifstream in(file, std::ios::binary);
  if (!in.good()) return kHandlerCannotOpen;
  int16_t status = ReadStream(in, *sig, frame_services().Settings().ascii_import);
  if (status == 0) sig->SetTitle(file, 0);
  return status;
}

int16_t CTovAsciHandler::ReadStream(std::istream& in, CTovSignal& sig, const CTovAsciiImport& s) {
  sig.Clear();
  std::string line;
  int64_t total = 0;
  int columns = kStartCount;
  std::streampos start = in.tellg();
  while (std::getline(in, line)) {
    int16_t count = 0;
    int16_t rows = split_number_line(line.c_str(), &count, nullptr, s);
    if (rows == 0) continue;
    total += rows;
    // The narrowest line decides: lines of 3, 3 and 2 numbers give 2 columns, and the third number
    // of the wider ones is dropped, so no column has gaps.
    columns = std::min<int>(columns, count);
  }
  if (total == 0) return kHandlerBadData;
  // Tested in 64 bits before total is narrowed to int32_t.
  if (total > INT32_MAX - 2) return kHandlerBadData;
  // The first pass ran into the end of the stream and left its fail bit set; seekg does nothing
  // until that is cleared.
  in.clear();
  in.seekg(start);
  sig.Shift = 0;
  sig.Scale = 1;
  columns = std::clamp(columns, 1, s.signal_type == kTypeGrid ? kGridColumnLimit : kColumnLimit);

  const int32_t rows = static_cast<int32_t>(total);
  CTovChannelArrays arrays;
  if (!arrays.Allocate(columns, rows)) return kHandlerBadData;
  int32_t row = 0;
  while (row < rows && std::getline(in, line))
    row = parse_number_line(line.c_str(), static_cast<int16_t>(columns), arrays.data(), row, rows, s);
  row = std::min(row, rows);

  if (s.signal_type == kTypeGrid && columns > 1) {
    float** grid = sig.Grid.Alloc(columns, row);
    if (!grid) return kHandlerBadData;
    // Turns the column arrays into rows: sample r of column c goes to grid[r][c]. One element past
    // the last column is set too, so Alloc has to give each row columns + 1 values.
    for (int32_t r = 0; r < row; ++r) {
      for (int c = 0; c < columns; ++c) grid[r][c] = arrays[c][r];
      grid[r][columns] = 0.0f;
    }
    sig.Type = kSigGrid;
    sig.Grid.yscale = 1;
    sig.Grid.yshift = 0;
    sig.Dim = 3;
    return 0;
  }
  arrays.HandTo(sig, row);
  // A requested type that does not suit the column count is passed over without an error.
  if (s.signal_type == kTypeIbi && columns == 1) sig.Type = kSigIbi;
  if (s.signal_type == kTypeXyz && (columns == 2 || columns == 3)) sig.Type = kSigPlot;
  return 0;
}

namespace {

std::string Number(double v, bool decimal_point, bool sample = false) {
  std::string s = sample ? format_sample(static_cast<float>(v)) : format_g(v);
  if (!decimal_point) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

std::string Separator(const CTovAsciiExport& e) {
  // The sign test comes before the cast, which would turn a negative index into a huge one. An
  // index outside the list falls back to a tab.
  if (e.separator >= 0 && static_cast<size_t>(e.separator) < e.separators.size()) return e.separators[e.separator];
  return "\t";
}

// The title stands in one header line: its line breaks become blanks, so
// that no part of it is read back as a sample line.
std::string OneLineTitle(const CTovSignal& sig) {
  std::string t = sig.GetTitle();
  std::replace(t.begin(), t.end(), '\n', ' ');
  std::replace(t.begin(), t.end(), '\r', ' ');
  return t;
}

// A decimal comma with a comma separator writes numbers no reader can split.
bool Readable(const CTovAsciiExport& e) {
  // The search finds a comma anywhere in the separator, so a longer one, such as a comma and a
  // blank, is refused too.
  if (e.decimal_point || Separator(e).find(',') == std::string::npos) return true;
  msg_error("ASCII export: a decimal comma with a comma as separator cannot be read back; "
            "choose another separator or the decimal point.");
  return false;
}

}  // namespace

int16_t CTovAsciHandler::WriteStream(std::ostream& out, const CTovSignal& sig, const CTovAsciiExport& e) {
  if (!out.good()) return kHandlerCannotOpen;
  if (!Readable(e)) return kHandlerDamaged;
  const std::string sep = Separator(e);
  double lo = 0, hi = 0;
  sig.GetRange(-1, lo, hi, false);
  const bool grid = sig.Type == kSigGrid;
  int32_t lines = 0;
  std::vector<const CTovChannel*> chans;
  // ChannelList also sets lines, the number of sample lines written below; for a grid it stays 0
  // and the rows come from ysize.
  if (!grid) chans = sig.ChannelList(&lines);
  // The header numbers keep the decimal point whatever the export setting is; only the samples
  // follow it.
  out << "\n"
      << "# size   : " << sig.GetSize() << "\n"
      << "# scale  : " << Number(sig.Scale, true) << "\n"
      << "# shift  : " << Number(sig.Shift, true) << "\n"
      << "# maxY   : " << Number(hi, true) << "  minY : " << Number(lo, true) << "\n"
      << "# set title \"" << OneLineTitle(sig) << "\n"
      << "\n";
  std::string line;
  if (grid) {
    for (int32_t r = 0; sig.Grid.rows && r < sig.Grid.ysize && out.good(); ++r) {
      line.clear();
      for (int32_t c = 0; c < sig.Grid.xsize; ++c) line += (c ? sep : "") + Number(sig.Grid.rows[r][c], e.decimal_point, true);
      out << line << "\n";
    }
  } else {
    // Every line holds every channel, so that the columns stay in step: a
    // channel without sample i writes the undefined marker there.
    for (int32_t i = 0; i < lines && out.good(); ++i) {
      for (size_t k = 0; k < chans.size(); ++k) {
        if (k) line += sep;
        // The replacement below starts at this position, so a point inside a separator is kept.
        size_t at = line.size();
        append_sample(line, i < chans[k]->Size ? chans[k]->Data[i] : kUndefined);
        if (!e.decimal_point) std::replace(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(), '.', ',');
      }
      line += '\n';
      // Text is collected and written in blocks of a little over 65536 characters; the rest
      // follows after the loop.
      if (line.size() > (1 << 16)) {
        out << line;
        line.clear();
      }
    }
    out << line;
  }
  out << "\n";
  // Failed writes are not reported one by one: the loops stop on a bad stream and the result is
  // settled here.
  return out.good() ? 0 : kHandlerDamaged;
}

int16_t CTovAsciHandler::Write(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  // Copied once, so the check and the written lines use the same separator and decimal mark.
  CTovAsciiExport e = frame_services().Settings().ascii_export;
  if (!Readable(e)) return kHandlerDamaged;  // no file is written
  return WriteFileSafely(file, [sig, &e](std::ostream& out) { return WriteStream(out, *sig, e); });
}

std::string save_separator() { return Separator(frame_services().Settings().ascii_export); }
bool save_decimal_point() { return frame_services().Settings().ascii_export.decimal_point; }
