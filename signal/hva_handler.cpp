/*
 * Reads and writes a signal as lines of text. The first line chooses the layout; either reader
 * then clears the signal, fetches a fixed number of header values by position and passes the rest
 * of the stream to ReadTextBody or, for a grid, to ReadGridBody. WriteStream emits the same
 * positions in the same order, so its header lines and the CurrentLine list must change together.
 * The static stream functions do the work, while Read and Write put a file around them.
 */
#include "signal/hva_handler.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <vector>

#include "signal/listed_signal.h"
#include "signal/number_text.h"
#include "signal/text_encoding.h"
#include "signal/text_header.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTovHvaHandler, CTovFileHandler);

namespace {

constexpr const char* kTag = "Halvarind 2.0 data file";
constexpr int kMaxChannels = 128;  // the text body keeps at most this many

// The header of either layout, with the defaults a failed conversion leaves.
struct Header {
  int32_t count = 0;     // samples per channel, values per grid row
  int64_t promised = 0;  // the sample count as the header states it
  int32_t rows = 0;      // grid rows
  double step = 0.0;     // x step
  double ystep = 0.0;    // grid y step
  int channels = 1;
  double origin = 0.0;   // x origin
  double yorigin = 0.0;  // grid y origin
};

// The first table name found anywhere in value wins, so surrounding text does no harm. Without a
// match Type keeps what the caller set, which is kSigSignal in both readers. The older layout
// passes with_grid false because it has no grid fields.
void SetKindFromName(CTovSignal& sig, const std::string& value, bool with_grid) {
  static const struct {
    const char* name;
    int32_t type;
  } kNames[] = {{"CONTOUR", kSigContour}, {"PLOT", kSigPlot}, {"SIGNAL COMPLEX", kSigComplex},
                {"IBI", kSigIbi},         {"GRID2D", kSigGrid}};
  for (const auto& k : kNames) {
    if (!with_grid && k.type == kSigGrid) continue;
    if (value.find(k.name) != std::string::npos) {
      sig.Type = k.type;
      return;
    }
  }
}

int16_t ReadGridBody(std::istream& in, CTovSignal& sig, const Header& h) {
  CTovFileHandler::ReadCommentBlock(in, sig);
  sig.Scale = static_cast<float>(h.step);
  sig.Shift = static_cast<float>(h.origin);
  sig.Dim = 3;
  // Both sizes must be positive before the casts to unsigned below, where -1 would turn into a
  // huge count.
  if (h.step <= 0.0 || h.ystep <= 0.0 || h.count < 1 || h.rows < 1) return kHandlerNotFormat;
  // One value per line of at least two bytes: refuse sizes the file cannot hold.
  uint64_t cells = static_cast<uint64_t>(h.count) * static_cast<uint64_t>(h.rows);
  // The added 1 allows for a last line without a line feed: "1", "2", "3" on three lines may take
  // 5 bytes, and 5 / 2 + 1 = 3 cells pass while 4 are refused.
  if (cells > CTovFileHandler::RemainingBytes(in) / 2 + 1) return kHandlerDamaged;
  if (!sig.Grid.Alloc(h.count, h.rows)) return kHandlerNotFormat;
  sig.Grid.yshift = h.yorigin;
  sig.Grid.yscale = h.ystep;
  std::string line;
  bool more = true;
  for (int32_t r = 0; r < h.rows; ++r)
    for (int32_t c = 0; c <= h.count; ++c) {
      double v = 0.0;
      if (c < h.count && more) {
        more = CTovFileHandler::ReadLine(in, line);
        if (!more || !CTovFileHandler::ParseDouble(line, &v)) v = 0.0;
      }
      sig.Grid.rows[r][c] = static_cast<float>(v);
    }
  return 0;
}

// Header values of the current layout, by position.
enum CurrentLine { kType, kTitle, kXsize, kYsize, kXscale, kYscale, kDim, kXshift, kYshift,
                   kXunit, kYunit, kZunit, kWaveletType, kWaveletName, kOctaves, kVoices, kLines };

}  // namespace

int16_t CTovHvaHandler::Read(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  std::ifstream in(file, std::ios::binary);
  if (!in.good()) return kHandlerCannotOpen;
  return ReadStream(in, *sig);
}

int16_t CTovHvaHandler::ReadStream(std::istream& in, CTovSignal& sig) {
  std::string first;
  if (!ReadLine(in, first)) return kHandlerNotFormat;
  // Has to come before the looser test, because the tag itself contains "Halvarind" and would be
  // taken for the older layout.
  if (first.find(kTag) != std::string::npos) return ReadCurrentLayout(in, sig);
  if (first.find("Halvarind") != std::string::npos || first.find("HalvArind") != std::string::npos)
    return ReadOlderLayout(in, sig);
  return kHandlerNotFormat;
}

int16_t CTovHvaHandler::ReadCurrentLayout(std::istream& in, CTovSignal& sig) {
  if (!in.good()) return kHandlerCannotOpen;
  sig.Clear();
  sig.Type = kSigSignal;
  std::vector<std::string> v;
  if (int16_t s = ReadHeaderValues(in, kLines, v)) return s;
  Header h;
  SetKindFromName(sig, v[kType], true);
  if (int16_t s = SetTitleFromValue(sig, v[kTitle])) return s;
  h.count = ToInt32(v[kXsize]);
  // The same field is read twice: the 32-bit value sizes a grid, the 64-bit one goes to
  // ReadTextBody, so that a count beyond 32 bits still arrives there as stated.
  h.promised = ToInt64(v[kXsize]);
  h.rows = ToInt32(v[kYsize]);
  h.step = ToDouble(v[kXscale]);
  h.ystep = ToDouble(v[kYscale]);
  h.channels = ToInt16(v[kDim]);
  h.origin = ToDouble(v[kXshift]);
  h.yorigin = ToDouble(v[kYshift]);
  sig.UnitX = TextFromFileField(v[kXunit]);
  sig.UnitY = TextFromFileField(v[kYunit]);
  sig.UnitZ = TextFromFileField(v[kZunit]);
  sig.SetTypeFromText(v[kWaveletType]);
  sig.Noct = ToInt16(v[kOctaves]);
  sig.Nvoice = ToInt16(v[kVoices]);
  if (sig.Type == kSigGrid) return ReadGridBody(in, sig, h);
  return static_cast<int16_t>(ReadTextBody(in, sig, h.step, h.origin, h.channels, h.promised));
}

int16_t CTovHvaHandler::ReadOlderLayout(std::istream& in, CTovSignal& sig) {
  if (!in.good()) return kHandlerCannotOpen;
  sig.Clear();
  sig.Type = kSigSignal;
  std::vector<std::string> v;
  // Twelve values without grid sizes or a z unit, so the indexes differ from CurrentLine; v[9] is
  // read but not used.
  if (int16_t s = ReadHeaderValues(in, 12, v)) return s;
  SetKindFromName(sig, v[0], false);
  if (int16_t s = SetTitleFromValue(sig, v[1])) return s;
  Header h;
  h.promised = ToInt64(v[2]);
  h.step = ToDouble(v[3]);
  h.channels = ToInt16(v[4]);
  h.origin = ToDouble(v[5]);
  sig.UnitX = TextFromFileField(v[6]);
  sig.UnitY = TextFromFileField(v[7]);
  sig.SetTypeFromText(v[8]);
  sig.Noct = ToInt16(v[10]);
  sig.Nvoice = ToInt16(v[11]);
  return static_cast<int16_t>(ReadTextBody(in, sig, h.step, h.origin, h.channels, h.promised));
}

namespace {

std::string G(double v) { return format_g(v); }

// Header values are single Latin-1 lines: line breaks inside them become
// blanks.
std::string OneLine(const std::string& text) {
  std::string s = TextForFileField(text);
  std::replace(s.begin(), s.end(), '\n', ' ');
  std::replace(s.begin(), s.end(), '\r', ' ');
  return s;
}

}  // namespace

int16_t CTovHvaHandler::WriteStream(std::ostream& out, const CTovSignal& sig) {
  if (!out.good()) return kHandlerCannotOpen;
  const bool grid = sig.Type == kSigGrid;
  // The reader drops channels after the 128th: such a record cannot be
  // stored without loss.
  if (!grid && sig.Dim > kMaxChannels) return kHandlerDamaged;
  // Channels in chain order; the sample lines run to the longest channel.
  int32_t lines = 0;
  std::vector<const CTovChannel*> chans;
  if (!grid) chans = sig.ChannelList(&lines);
  // The larger of the two, so the header does not state fewer samples than the lines written
  // below.
  int32_t xsize = grid ? sig.GetSize() : std::max(lines, sig.GetSize());

  // Values are found again by line position. That is why titles and units pass through OneLine,
  // and why the empty waveletname line is still written: without it octaves would be read from the
  // wrong line.
  out << kTag << '\n'
      << "datatype: " << sig.GetTypeName() << '\n'
      << "title: " << OneLine(sig.Title) << '\n'
      << "xsize: " << xsize << '\n'
      << "ysize: " << sig.Grid.ysize << '\n'
      << "xscale: " << G(sig.Scale) << '\n'
      << "yscale: " << G(sig.Grid.yscale) << '\n'
      << "dim: " << sig.Dim << '\n'
      << "xshift: " << G(sig.Shift) << '\n'
      << "yshift: " << G(sig.Grid.yshift) << '\n'
      << "xunit: " << OneLine(sig.UnitX) << '\n'
      << "yunit: " << OneLine(sig.UnitY) << '\n'
      << "zunit: " << OneLine(sig.UnitZ) << '\n'
      << "wavelettype: " << sig.GetWaveletTypeName() << '\n'
      << "waveletname: " << '\n'
      << "octaves: " << sig.Noct << '\n'
      << "voices: " << sig.Nvoice << '\n'
      << "begin comment\n"
      << TextForFileField(sig.Comment) << '\n'
      << "end comment\n";

  if (grid) {
    for (int32_t r = 0; sig.Grid.rows && r < sig.Grid.ysize; ++r)
      for (int32_t c = 0; c < sig.Grid.xsize; ++c) out << format_sample(sig.Grid.rows[r][c]) << '\n';
    return out.good() ? 0 : kHandlerDamaged;
  }

  std::string line;
  line.reserve(1 << 16);
  for (int32_t i = 0; i < lines && out.good(); ++i) {
    // Fields up to the last channel that has sample i; a channel without it
    // leaves its field empty, so the later channels keep their columns.
    size_t last = 0;
    // With channel sizes 3, 1 and 2, sample 0 fills three fields, sample 1 gives "a", an empty
    // field and "c", and sample 2 gives "a" alone, because last falls to 1.
    for (size_t k = 0; k < chans.size(); ++k)
      if (i < chans[k]->Size) last = k + 1;
    for (size_t k = 0; k < last; ++k) {
      if (k) line += '\t';
      if (i < chans[k]->Size) append_sample(line, chans[k]->Data[i]);
    }
    line += '\n';
    // Written out once past 61440 bytes, so a further line of up to 4096 bytes still fits the
    // 65536 reserved without a reallocation.
    if (line.size() > (1 << 16) - 4096) {
      out << line;
      line.clear();
    }
  }
  out << line;

  if (sig.Type == kSigContour) {
    // A contour signal without a start array still gets its size line, with 0 points.
    int16_t n = sig.ContourStart ? sig.ContourCount : 0;
    out << "contour size : " << n << '\n';
    for (int16_t i = 0; i < n; ++i) {
      char code = static_cast<char>(sig.ContourCode ? sig.ContourCode[i] : 0);
      if (code == '\n' || code == '\r') code = 0;  // cannot stand in a line
      out << sig.ContourStart[i] << ',' << code << '\n';
    }
  }
  return out.good() ? 0 : kHandlerDamaged;
}

int16_t CTovHvaHandler::Write(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  return WriteFileSafely(file, [sig](std::ostream& out) { return WriteStream(out, *sig); });
}
