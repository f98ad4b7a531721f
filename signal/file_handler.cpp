/*
 * Picks a handler from a file name and supplies the text, binary and safe-write routines that
 * format handlers share. ReadTextBody expects the stream just after the header: it takes the
 * comment block, then passes the sample lines through StoreNumberLine and ScanNumber into channel
 * arrays, and gives these to the record before it reads a contour list. The stream position is
 * what links these steps, so their order is the file's order. WriteFileSafely lets a body write to
 * a temporary file and commits it only after success.
 */
#include "signal/file_handler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <new>
#include <ostream>

#include "signal/channel_arrays.h"
#include "signal/listed_signal.h"
#include "signal/number_text.h"
#include "signal/read_detail.h"
#include "signal/safe_file_streams.h"
#include "signal/sig_record.h"
#include "signal/text_encoding.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTovFileHandler, wxObject);

int16_t CTovFileHandler::Read(const char*, CTovSignal*) { return kHandlerCannotOpen; }
int16_t CTovFileHandler::Write(const char*, CTovSignal*) { return kHandlerCannotOpen; }
int16_t CTovFileHandler::ReadRecord(std::istream&, CTovSignal&) { return kHandlerDamaged; }
int16_t CTovFileHandler::WriteRecord(std::ostream&, const CTovSignal&) { return kHandlerDamaged; }

// ---------------------------------------------------------------- file types

int16_t FileTypeFromName(const std::string& name) {
  // Only the part after the last slash counts, so a directory called "x.hva" does not decide the
  // type.
  size_t slash = name.rfind('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  static const struct {
    const char* lower;
    const char* upper;
    int16_t type;
  } kTable[] = {
      {".hva", ".HVA", kFileHva}, {".hvb", ".HVB", kFileHvb}, {".tbf", ".TBF", kFileTbf},
      {".tov", ".TOV", kFileTov}, {".mw", ".MW", kFileMw},    {".wav", ".WAV", kFileWav},
      {".hvs", ".HVS", kFileHvs}, {".hdr", ".HDR", kFileHdr},
  };
  // The first table entry found anywhere in the name wins: "a.wav.txt" is kFileWav and "a.wav.hva"
  // is kFileHva. Mixed case such as ".Wav" matches neither spelling and ends as ASCII.
  for (const auto& e : kTable)
    if (base.find(e.lower) != std::string::npos || base.find(e.upper) != std::string::npos) return e.type;
  return kFileAscii;
}

CTovFileHandler* CTovFileHandler::FindHandler(const CTovHandlerList* list, int16_t file_type) {
  if (!list) return nullptr;
  for (size_t i = 0; i < list->size(); ++i)
    if (list->at(i)->type == file_type) return list->at(i);
  return nullptr;
}

CTovFileHandler* CTovFileHandler::FindHandlerForFile(const CTovHandlerList* list, const std::string& file) {
  // Null when the list has no handler for the type; there is no fallback to the ASCII handler
  // here.
  return FindHandler(list, FileTypeFromName(file));
}

CTovFileHandler* CTovFileHandler::DefaultHandler(const CTovHandlerList* list) {
  return FindHandler(list, kFileAscii);
}

// ---------------------------------------------------------------- text reading

bool CTovFileHandler::ReadLine(std::istream& in, std::string& line, bool* complete) {
  if (!std::getline(in, line)) return false;
  // getline sets eof when it runs into the end before a line feed, which marks a last line that
  // may be cut off.
  if (complete) *complete = !in.eof();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool CTovFileHandler::ReadCString(std::istream& in, size_t limit, bool cr_rule, std::string& out) {
  out.clear();
  size_t read = 0;
  for (;;) {
    int c = in.get();
    if (c == std::char_traits<char>::eof()) return false;
    ++read;
    if (c == 0) break;
    // The NUL counts towards limit, so at most limit - 1 characters are kept: with limit 4,
    // "abcdef" becomes "abc". Reading goes on to the NUL so that the stream stands at the next
    // field.
    if (read < limit) out.push_back(static_cast<char>(c));
  }
  // read includes the NUL, so a text of a lone carriage return (read is 2) keeps it, while "a\r"
  // (read is 3) becomes "a".
  if (cr_rule && read >= 3 && !out.empty() && out.back() == '\r') out.pop_back();
  return true;
}

bool CTovFileHandler::ReadBEFloats(std::istream& in, float* dst, size_t n) {
  // One block holds at most 65536 floats, so a huge n does not demand a buffer of the same size.
  // With n of 0 the buffer is empty and the loop does not run.
  std::vector<uint8_t> buf(std::min<size_t>(n, 65536) * 4);
  while (n > 0) {
    size_t k = std::min<size_t>(n, buf.size() / 4);
    if (!ReadExact(in, buf.data(), k * 4)) return false;
    for (size_t i = 0; i < k; ++i) dst[i] = GetBEFloat(&buf[4 * i]);
    dst += k;
    n -= k;
  }
  return true;
}

bool CTovFileHandler::ReadExact(std::istream& in, void* buf, size_t n) {
  in.read(static_cast<char*>(buf), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

uint64_t CTovFileHandler::RemainingBytes(std::istream& in) {
  // A stream that has already met its end is not good either and counts as having nothing left.
  if (!in.good()) return 0;
  std::streampos here = in.tellg();
  if (here < 0) return 0;
  in.seekg(0, std::ios::end);
  std::streampos end = in.tellg();
  // Back to the old position, since callers go on reading from there.
  in.seekg(here);
  if (end < here) return 0;
  return static_cast<uint64_t>(end - here);
}

namespace {

bool IsNumberChar(const char* p) { return is_number_start(p, '.'); }

// The largest float as "%g" prints it; this and anything larger in magnitude
// reads as the undefined marker.
constexpr double kUndefinedText = 3.40282e38;

// The first test catches NaN, which would pass both comparisons. What remains below the limit fits
// a float, so the later narrowing cannot overflow.
double UndefinedRule(double v) {
  if (v != v || v >= kUndefinedText || v <= -kUndefinedText) return kUndefined;
  return v;
}

bool ConvertToken(const char* begin, const char* end, double* value) {
  // from_chars does not accept a leading plus sign.
  if (begin < end && *begin == '+') ++begin;
  double v = 0.0;
  auto r = std::from_chars(begin, end, v, std::chars_format::general);
  // from_chars leaves v unchanged in this case, so the direction is taken from the text: "1e-999"
  // has a negative exponent and gives 0, "1e999" gives kUndefined.
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range: a huge magnitude is undefined, a tiny one is zero.
    bool tiny = false;
    for (const char* p = begin; p < end; ++p)
      if ((*p == 'e' || *p == 'E') && p + 1 < end && p[1] == '-') tiny = true;
    *value = tiny ? 0.0 : kUndefined;
    return true;
  }
  if (r.ec != std::errc()) return false;
  *value = UndefinedRule(v);
  return true;
}

}  // namespace

// Takes the longest run of number characters as one token and converts it. A token that has no
// digit or does not convert is passed over and the search resumes behind it. Callers read a whole
// line by passing the returned position back in until null comes.
const char* CTovFileHandler::ScanNumber(const char* text, double* value) {
  if (!text) return nullptr;
  const char* p = text;
  while (*p) {
    if (!(IsNumberChar(p) || *p == ',')) {
      ++p;
      continue;
    }
    const char* q = p + 1;
    bool has_digit = std::isdigit(static_cast<unsigned char>(*p)) != 0;
    while (*q && IsNumberChar(q)) has_digit |= std::isdigit(static_cast<unsigned char>(*q++)) != 0;
    double v = 0.0;
    bool converted = false;
    if (has_digit && *p == ',') {
      // A ',' met before a number starts is its decimal point.
      std::string token(p, q);
      // from_chars knows only the point as decimal character, so ",5" is converted from a copy as
      // ".5" and gives 0.5.
      token[0] = '.';
      converted = ConvertToken(token.data(), token.data() + token.size(), &v);
    } else if (has_digit) {
      converted = ConvertToken(p, q, &v);
    }
    if (converted) {
      if (value) *value = v;
      return q;
    }
    p = q;
  }
  return nullptr;
}

// Unlike ScanNumber this does not search: after leading white space the number must start at once,
// so "x 5" fails. On failure *value is left as it was.
bool CTovFileHandler::ParseDouble(const std::string& text, double* value) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  size_t j = i;
  while (j < text.size() && IsNumberChar(text.c_str() + j)) ++j;
  double v = 0.0;
  if (j == i || !ConvertToken(text.data() + i, text.data() + j, &v)) return false;
  *value = v;
  return true;
}

int CTovFileHandler::ReadCommentBlock(std::istream& in, CTovSigRecord& rec) {
  std::string line;
  // The opening line only has to contain the tag, while the closing line must equal its tag
  // exactly. The line tested here is consumed even when it does not match.
  if (!ReadLine(in, line) || line.find("begin comment") == std::string::npos) return kHandlerNotFormat;
  std::string comment;
  bool first = true;
  while (ReadLine(in, line)) {
    if (line == "end comment") {
      rec.AppendComment(TextFromFileField(comment).c_str());
      return 0;
    }
    // The flag, rather than a test for an empty comment, keeps a blank first line: "" followed by
    // "b" gives "\nb".
    if (!first) comment += '\n';
    comment += line;
    first = false;
  }
  // The end came without a closing tag: the text collected so far is still added to the record,
  // but the status reports the format error.
  rec.AppendComment(TextFromFileField(comment).c_str());
  return kHandlerNotFormat;
}

namespace {

// Stores the numbers of one sample line at row. Fields are TAB-separated; an
// empty field is a sample that its channel does not have. Returns whether
// any channel got a value.
bool StoreNumberLine(const std::string& line, const CTovChannelArrays& arrays, std::vector<int32_t>& length,
                     int32_t row) {
  // Example with three channels: "1", TAB, TAB, "3" stores 1 in channel 0, skips channel 1 and
  // stores 3 in channel 2. The skipped sample keeps the array's fill value.
  const int channels = arrays.count();
  const bool tabbed = line.find('\t') != std::string::npos;
  // Fields end at a TAB: scan a copy in which each TAB ends a text.
  thread_local std::string fields;
  fields.assign(line);
  if (tabbed) std::replace(fields.begin(), fields.end(), '\t', '\0');
  const char* const end = fields.data() + fields.size();
  bool any = false;
  int ch = 0;
  // end is the string's own terminator, so the test with <= also visits the empty field after a
  // trailing TAB.
  for (const char* field = fields.data(); field <= end && ch < channels; field += std::strlen(field) + 1) {
    const char* p = field;
    double v = 0.0;
    bool got = false;
    // A field may hold several numbers; each goes to the next channel, and numbers beyond the last
    // channel are dropped.
    while (ch < channels && (p = CTovFileHandler::ScanNumber(p, &v))) {
      arrays[ch][row] = static_cast<float>(v);
      // A channel's length runs to its last stored sample, so a gap before it counts as undefined
      // samples and missing fields at the end shorten the channel.
      length[ch] = row + 1;
      ++ch;
      got = any = true;
    }
    if (!got && tabbed) ++ch;  // an empty field: no sample for this channel
    if (!tabbed) break;
  }
  return any;
}

}  // namespace

int CTovFileHandler::ReadTextBody(std::istream& in, CTovSigRecord& rec, double step, double origin,
                                  int channels, int64_t count) {
  // An empty inter-beat-interval series is a valid record, and the writers
  // store it with a sample count of 0; every other kind needs samples.
  if (count < (rec.Type == kSigIbi ? 0 : 1)) return kHandlerNotFormat;
  if (step <= 0.0 && (rec.Type == kSigSignal || rec.Type == kSigChannel)) return kHandlerNotFormat;
  // Checked as floats because the record stores them so: 1e300 is a finite double but not a finite
  // float.
  if (!std::isfinite(static_cast<float>(step)) || !std::isfinite(static_cast<float>(origin))) {
    set_read_detail("its x step or x origin is not a finite number");
    return kHandlerDamaged;
  }
  ReadCommentBlock(in, rec);
  channels = std::clamp(channels, 1, 128);

  // Every sample line takes at least two bytes: never allocate more rows
  // than the rest of the file can hold.
  uint64_t room = RemainingBytes(in) / 2 + 1;
  // With 200 bytes left and a count of 1000000, room is 101 and so is capacity. The cast of count
  // relies on the check above having refused negative values. A count of 0 gives capacity 0, and
  // the record then gets empty channels.
  int32_t capacity = static_cast<int32_t>(
      std::min<uint64_t>({static_cast<uint64_t>(count), room, static_cast<uint64_t>(INT32_MAX - 2)}));
  CTovChannelArrays arrays;
  // The kUndefined fill is what samples skipped by StoreNumberLine will show.
  if (!arrays.Allocate(channels, capacity, kUndefined)) return kHandlerBadData;

  std::vector<int32_t> length(static_cast<size_t>(channels), 0);
  std::string line;
  int32_t rows = 0;
  bool complete = true;
  while (rows < capacity && ReadLine(in, line, &complete)) {
    // A last line without a line feed may have lost digits, so "12" could be the start of "123";
    // the load fails rather than keep it.
    if (!complete) return kHandlerDamaged;
    // A line without any number does not use up a row.
    if (StoreNumberLine(line, arrays, length, rows)) ++rows;
  }
  // Allocate put the two closing zeros behind capacity; a shorter channel needs them right after
  // its own last sample. The second index is at most capacity, which lies inside the array of
  // capacity + 2.
  for (int c = 0; c < channels; ++c)
    if (length[c] < capacity) arrays[c][length[c]] = arrays[c][length[c] + 1] = 0.0f;
  // From here on the record has the arrays, so the error returns below no longer release them.
  arrays.HandTo(rec, length.data());
  if (rows < count) note_short_read(rows, count);
  rec.Scale = static_cast<float>(step);
  rec.Shift = static_cast<float>(origin);

  if (rec.Type == kSigContour) {
    if (!ReadLine(in, line, &complete) || !complete) return kHandlerDamaged;
    long n = -1;
    // The upper limit keeps n within the int16_t that NewContours takes.
    if (std::sscanf(line.c_str(), "contour size : %ld", &n) != 1 || n < 0 || n > 32766) return kHandlerDamaged;
    // An entry needs at least a digit and a line feed, so an impossible size is refused before
    // memory is requested.
    if (static_cast<uint64_t>(n) > RemainingBytes(in) / 2) return kHandlerDamaged;
    if (!rec.NewContours(static_cast<int16_t>(n))) return kHandlerBadData;
    // "120,A" gives start 120 and code 65, since sscanf stops at the comma; without a byte after
    // the comma the code is 0.
    for (long i = 0; i < n; ++i) {
      // "position,code": the code is the one byte after the comma.
      int32_t pos = 0;
      if (!ReadLine(in, line, &complete) || !complete || std::sscanf(line.c_str(), "%" SCNd32, &pos) != 1)
        return kHandlerDamaged;
      size_t comma = line.find(',');
      rec.ContourStart[i] = pos;
      rec.ContourCode[i] = comma != std::string::npos && comma + 1 < line.size() ? static_cast<uint8_t>(line[comma + 1]) : 0;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- safe writing

int16_t CTovFileHandler::WriteFileSafely(const std::string& path,
                                         const std::function<int16_t(std::ostream&)>& body, unsigned mode) {
  CTovSafeFile file;
  if (!file.Open(path, mode)) return kHandlerCannotOpen;
  int16_t status;
  {
    CTovSafeFileBuf buffer(file);
    std::ostream out(&buffer);
    status = body(out);
    // Flushed before the test, because a full disk may show only when buffered bytes are written.
    // A status set by body is kept and not replaced by the stream's.
    out.flush();
    if (status == 0 && (!out.good() || file.Failed())) status = kHandlerDamaged;
  }
  // Commit comes after the inner block, when the stream and its buffer are gone and can write
  // nothing more to the file.
  if (status == 0 && !file.Commit()) status = kHandlerDamaged;
  return status;
}
