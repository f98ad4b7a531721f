/*
 * Converts wavelet filters to a line-based text file and back. Reading takes the lines strictly in
 * order (header, type, four sizes, coefficients), and the sizes decide how many lines belong to
 * each filter. Saving follows the same order under the wavelet lock, forms the whole text in
 * memory and then hands it to replace_file. Both directions share the header and the size labels,
 * so changing either makes existing files unreadable.
 */
#include "numlib/sp/wavelet_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "numlib/bridge.h"
#include "numlib/replace_file.h"

namespace {

constexpr char kHeader[] = "Halvarind wavelet filter file";
constexpr const char* kSizeLabels[4] = {
    "size of lowpass analysis:", "size of highpass analysis:", "size of lowpass synthesis:",
    "size of highpass synthesis:"};
constexpr size_t kLineKeep = 99;  // characters of a line that count

// One line without its line feed, at most kLineKeep characters kept (the
// rest of a longer line is skipped). False at end of file before any byte.
bool read_line(std::FILE* in, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < kLineKeep) line.push_back(static_cast<char>(c));
  }
  // True for an empty line and for a last line without a line feed; only a read that finds no byte
  // counts as the end.
  return any;
}

const char* skip_blanks(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f')) ++p;
  return p;
}

// "%hi" after the label: the label, blanks, then a signed integer.
bool parse_size(const std::string& line, const char* label, long& value) {
  const size_t n = std::strlen(label);
  // A line shorter than the label compares unequal, so past this test data() + n stays inside the
  // string.
  if (line.compare(0, n, label) != 0) return false;
  const char* p = skip_blanks(line.data() + n, line.data() + line.size());
  const char* end = line.data() + line.size();
  // from_chars accepts a minus sign but no plus sign, so a plus is stepped over by hand.
  if (p < end && *p == '+') ++p;
  auto r = std::from_chars(p, end, value);
  if (r.ec == std::errc::result_out_of_range) value = 1L << 30;  // refused by the range check
  return r.ec == std::errc() || r.ec == std::errc::result_out_of_range;
}

// A coefficient line; a line holding no number reads as 0.
bool parse_coefficient(const std::string& line, double& v) {
  const char* end = line.data() + line.size();
  const char* p = skip_blanks(line.data(), end);
  if (p < end && *p == '+') ++p;
  v = 0;
  auto r = std::from_chars(p, end, v);
  if (r.ec == std::errc::invalid_argument) v = 0;
  else if (r.ec != std::errc()) return false;
  // from_chars also accepts the words inf and nan, which are stopped here; a number too large for
  // a double has already failed above as out of range.
  return std::isfinite(v);
}

void write_filter_coefficients(std::FILE* out, const std::vector<double>& f) {
  char buf[64];
  for (double v : f) {
    // Seventeen significant digits bring back the same double on reading. The longest finite
    // result has 24 characters (sign, digit, point, 16 digits, e-308), so the line feed always has
    // room.
    auto r = std::to_chars(buf, buf + sizeof buf - 2, v, std::chars_format::scientific, 16);
    *r.ptr++ = '\n';
    std::fwrite(buf, 1, static_cast<size_t>(r.ptr - buf), out);
  }
}

void write_wavelet_header(std::FILE* out, const wavelet_record& w) {
  std::fprintf(out, "%s\n", kHeader);
  std::fprintf(out, "wavelet type: %s\n", w.type == 1 ? "biorthogonal" : "orthogonal");
  const int lens[4] = {w.len_lo_ana, w.len_hi_ana, w.len_lo_syn, w.len_hi_syn};
  for (int i = 0; i < 4; ++i) std::fprintf(out, "%s %i\n", kSizeLabels[i], lens[i]);
}

// Whether the folder a file would be created in exists.
bool folder_exists(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;
  std::error_code ec;
  // For "/x" the part before the slash is empty, so the root is named explicitly. The error_code
  // overload yields false where the other one would throw.
  return std::filesystem::is_directory(slash == 0 ? std::string("/") : path.substr(0, slash), ec);
}

int read_failed() {
  msg_error("Unable to read wavelet filters from file\n");
  return 0;
}

}  // namespace

int read_wavelet_stream(std::FILE* in, wavelet_record& w) {
  std::string line;
  int type = -1;
  if (read_line(in, line) && line.compare(0, sizeof kHeader - 1, kHeader) == 0 &&
      read_line(in, line) && line.compare(0, 12, "wavelet type") == 0) {
    // The longer word is tested first because "biorthogonal" contains "orthogonal".
    if (line.find("biorthogonal") != std::string::npos) type = 1;
    else if (line.find("orthogonal") != std::string::npos) type = 0;
  }
  long lens[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4 && type >= 0; ++i)
    if (!read_line(in, line) || !parse_size(line, kSizeLabels[i], lens[i])) type = -1;
  if (type < 0) {
    std::fputs("\nError in Fileformat\n", stderr);
    return read_failed();
  }
  // The synthesis size lines of an orthogonal file must parse, but their values give way to the
  // analysis lengths before the range check.
  if (type == 0) {
    lens[2] = lens[0];
    lens[3] = lens[1];
  }
  // Checked before these numbers size any vector and before they are narrowed to int16_t.
  for (long len : lens) {
    if (len < 1 || len > kMaxWaveletFilterLength) {
      msg_errorf("\nFilter length %ld in wavelet filter file is out of range (1 to %d)!\n", len,
                 kMaxWaveletFilterLength);
      return read_failed();
    }
  }
  std::vector<double> filters[4];
  // With sizes 8 and 8 an orthogonal file supplies 16 coefficient lines; a biorthogonal one
  // continues with the two synthesis filters. Lines after the last coefficient are not read.
  const int stored = type == 1 ? 4 : 2;
  for (int f = 0; f < stored; ++f) {
    filters[f].resize(static_cast<size_t>(lens[f]));
    for (double& v : filters[f]) {
      if (!read_line(in, line) || !parse_coefficient(line, v)) {
        msg_error("\nCould not load filterS for wavelet!\n");
        return read_failed();
      }
    }
  }
  if (type == 0) {
    filters[2] = filters[0];
    filters[3] = filters[1];
  }
  // No failure return follows this point, which is what keeps w unchanged when reading fails.
  w.type = type;
  w.order1 = w.order2 = 0;
  std::snprintf(w.name, sizeof w.name, "%s wavelet from file",
                type == 1 ? "biorthogonal" : "orthogonal");
  w.len_lo_ana = static_cast<int16_t>(lens[0]);
  w.len_hi_ana = static_cast<int16_t>(lens[1]);
  w.len_lo_syn = static_cast<int16_t>(lens[2]);
  w.len_hi_syn = static_cast<int16_t>(lens[3]);
  w.lo_ana = std::move(filters[0]);
  w.hi_ana = std::move(filters[1]);
  w.lo_syn = std::move(filters[2]);
  w.hi_syn = std::move(filters[3]);
  return 1;
}

int read_wavelet_file(const char* path, wavelet_record& w) {
  std::FILE* in = path ? std::fopen(path, "rb") : nullptr;
  if (!in) {
    msg_errorf("\nCould not open file %s\n", path ? path : "");
    return read_failed();
  }
  wavelet_record read;
  int ok = read_wavelet_stream(in, read);
  std::fclose(in);
  if (ok) w = std::move(read);
  return ok;
}

int save_wavelet(const char* path) {
  // Held until return because w points at the current wavelet and is read during the writing
  // below.
  WaveletLock lock;
  const wavelet_record* w = get_wavelet();
  if (!w) {
    msg_error("\nWavelet ist not set!\n");
    return 0;
  }
  const std::string target = path ? path : "";
  if (target.empty() || !folder_exists(target)) {
    msg_error("\nCould not open file for wavelet!\n");
    return 0;
  }
  // The text is formed in memory and replaces the old file only when all of
  // it reached the disk.
  char* text = nullptr;
  size_t length = 0;
  std::FILE* out = open_memstream(&text, &length);
  if (!out) {
    msg_error("\nCould not write wavelet filter file!\n");
    return 0;
  }
  write_wavelet_header(out, *w);
  write_filter_coefficients(out, w->lo_ana);
  write_filter_coefficients(out, w->hi_ana);
  if (w->type == 1) {
    write_filter_coefficients(out, w->lo_syn);
    write_filter_coefficients(out, w->hi_syn);
  }
  // The individual writes are not checked; ferror reports their failures here in one place.
  bool ok = std::fflush(out) == 0 && !std::ferror(out);
  // fclose stands first so that the stream is closed even after a failed flush. The buffer of
  // open_memstream belongs to the caller and is freed once its content is copied.
  ok = (std::fclose(out) == 0) && ok;
  const std::string content = text ? std::string(text, length) : std::string();
  std::free(text);
  if (ok) ok = replace_file(target, content, 0600);
  if (!ok) {
    msg_error("\nCould not write wavelet filter file!\n");
    return 0;
  }
  return 1;
}
