/*
 * Reads and writes one channel as text, with a header whose lines are found by position and not by
 * name. Reading checks the header before it allocates, fills one array and hands it to the signal,
 * then sets step and origin. Writing produces the same line positions, so the two stream methods
 * must change together.
 */
#include "signal/mw_handler.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>

#include "signal/channel_arrays.h"
#include "signal/listed_signal.h"
#include "signal/number_text.h"
#include "signal/text_encoding.h"
#include "signal/text_header.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTovMwHandler, CTovFileHandler);

namespace {

constexpr int kHeaderLines = 15;

// The value of a header line: after its ':' and one optional blank.
bool Value(const std::string& line, std::string& value) {
  // The first colon splits, so "comments: a: b" gives "a: b". Further blanks after the optional
  // one stay in the value.
  size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  size_t start = colon + 1;
  if (start < line.size() && line[start] == ' ') ++start;
  value = line.substr(start);
  return true;
}

std::string G(double v) { return format_g(v); }

}  // namespace

int16_t CTovMwHandler::Read(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  std::ifstream in(file, std::ios::binary);
  if (!in.good()) return kHandlerCannotOpen;
  return ReadStream(in, *sig);
}

int16_t CTovMwHandler::ReadStream(std::istream& in, CTovSignal& sig) {
  sig.Clear();
  std::string lines[kHeaderLines];
  for (std::string& l : lines)
    if (!ReadLine(in, l)) return kHandlerMwHeader;
  if (lines[1].find("MegaWave2") == std::string::npos) return kHandlerMwHeader;
  std::string title, size, scale, shift;
  if (!Value(lines[5], title) || !Value(lines[7], size) || !Value(lines[8], scale) || !Value(lines[9], shift))
    return kHandlerMwHeader;
  if (int16_t s = SetTitleFromValue(sig, title)) return s;
  int32_t count = ToInt32(size);
  double step = ToDouble(scale), origin = ToDouble(shift);
  if (count < 1 || step <= 0) return kHandlerMwHeader;

  // One sample a line of at least two bytes: the rest of the file bounds the array.
  int32_t room = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(count), RemainingBytes(in) / 2 + 1));
  // The 1 added to the bound covers a last line without a line end: with the 3 bytes "1\n2" left,
  // room is 3 / 2 + 1 = 2 even when the header claims a million samples.
  CTovChannelArrays arrays;
  if (!arrays.Allocate(1, room)) return kHandlerBadData;
  float* data = arrays[0];
  int32_t n = 0;
  std::string line;
  float previous = 0.0f;
  while (n < room && ReadLine(in, line)) {
    double v = 0.0;
    // A line that does not convert repeats the sample before it.
    if (ParseDouble(line, &v)) previous = static_cast<float>(v);
    data[n++] = previous;
  }
  arrays.HandTo(sig, n);
  sig.Scale = static_cast<float>(step);
  sig.Shift = static_cast<float>(origin);
  // Compared with the header's count and not with room, so a file too short for its claim gives -4
  // even when the array was filled. The samples read are already in the signal by then.
  return n < count ? kHandlerShort : 0;
}

int16_t CTovMwHandler::WriteStream(std::ostream& out, const CTovSignal& sig) {
  if (!out.good()) return kHandlerCannotOpen;
  const CTovChannel* yc = sig.YChannel();
  const float* y = yc ? yc->Data : nullptr;
  // The smaller of both sizes keeps the loop inside the channel's data. Without y data n is 0 and
  // only the header is written.
  const int32_t n = y ? std::min(sig.GetSize(), yc->Size) : 0;
  std::string title = TextForFileField(sig.GetTitle());
  // A line break in the title would shift the size, scale and shift lines away from where
  // ReadStream expects them.
  std::replace(title.begin(), title.end(), '\n', ' ');
  out << "%%\nMegaWave2 - DATA ASCII file -\n%%\ndef Fsignal\n%%\n"
      << "comments: " << title << "\n%%\n"
      << "size: " << n << "\n"
      << "scale: " << G(sig.Scale) << "\n"
      << "shift: " << G(sig.Shift) << "\n"
      << "gain: 0.0\nsgrate: 0.0\nfirstp: 0\nlastp: 0\nparam: 0.000000e+00\n";
  for (int32_t i = 0; y && i < n && out.good(); ++i) out << format_sample(y[i]) << "\n";
  return out.good() ? 0 : kHandlerDamaged;
}

int16_t CTovMwHandler::Write(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  return WriteFileSafely(file, [sig](std::ostream& out) { return WriteStream(out, *sig); });
}
