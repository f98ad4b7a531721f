/*
 * Reads two older signal formats, one with a text header and one binary, into the same record. The
 * text reader collects its header values by position and leaves the samples to the shared text
 * body reader. The binary reader takes its fields in file order from big-endian bytes and checks
 * the sample count against the rest of the stream before it allocates. In both, the file method
 * only opens the file and passes the stream on.
 */
#include "signal/older_handlers.h"

#include <cctype>
#include <fstream>
#include <istream>
#include <vector>

#include "signal/channel_arrays.h"
#include "signal/listed_signal.h"
#include "signal/text_encoding.h"
#include "signal/text_header.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTovTovHandler, CTovFileHandler);
wxIMPLEMENT_DYNAMIC_CLASS(CTovTbfHandler, CTovFileHandler);

namespace {

// The channel count of a .tov data type: the whole number that stands
// before " Dim" ("PLOT 2 Dim"); 1 without one.
int ChannelsBeforeDim(const std::string& value) {
  // Walks back from "Dim" over blanks and then over digits: in "PLOT 2 Dim" the search stops at 7,
  // end moves to 6 and start to 5, which leaves "2". "PLOT Dim" has no digit there and gives 1.
  size_t dim = value.find("Dim");
  if (dim == std::string::npos) return 1;
  size_t end = dim;
  while (end > 0 && value[end - 1] == ' ') --end;
  size_t start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(value[start - 1]))) --start;
  if (start == end) return 1;
  return ToInt16(value.substr(start, end - start));
}

}  // namespace

int16_t CTovTovHandler::Read(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  std::ifstream in(file, std::ios::binary);
  if (!in.good()) return kHandlerCannotOpen;
  return ReadStream(in, *sig);
}

int16_t CTovTovHandler::ReadStream(std::istream& in, CTovSignal& sig) {
  sig.Clear();
  std::string first;
  if (!ReadLine(in, first) || first.find("TOVRIK") == std::string::npos) return kHandlerNotFormat;
  std::vector<std::string> v;
  if (int16_t s = ReadHeaderValues(in, 11, v)) return s;
  const std::string& kind = v[0];
  // The first match wins, and a text with none of the three words is a plain signal.
  if (kind.find("CONTOUR") != std::string::npos) sig.Type = kSigContour;
  else if (kind.find("PLOT") != std::string::npos) sig.Type = kSigPlot;
  else if (kind.find("COMPLEX") != std::string::npos) sig.Type = kSigComplex;
  else sig.Type = kSigSignal;
  int channels = ChannelsBeforeDim(kind);
  if (int16_t s = SetTitleFromValue(sig, v[1])) return s;
  int64_t count = ToInt64(v[2]);
  double step = ToDouble(v[3]);
  double origin = ToDouble(v[4]);
  sig.UnitX = TextFromFileField(v[5]);
  sig.UnitY = TextFromFileField(v[6]);
  // Must come after the type set from the first value, because a kind word here replaces it: a
  // plain signal with "CWT" in this field becomes kSigCwt.
  sig.SetTypeFromText(v[7]);
  sig.Noct = ToInt16(v[9]);
  sig.Nvoice = ToInt16(v[10]);
  return static_cast<int16_t>(ReadTextBody(in, sig, step, origin, channels, count));
}

int16_t CTovTbfHandler::Read(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  std::ifstream in(file, std::ios::binary);
  if (!in.good()) return kHandlerCannotOpen;
  return ReadStream(in, *sig);
}

int16_t CTovTbfHandler::ReadStream(std::istream& in, CTovSignal& sig) {
  int c = in.get();
  while (c != std::char_traits<char>::eof() && std::isspace(c)) c = in.get();
  // get returns the byte as an int from 0 to 255, so the marker compares as 200; held in a signed
  // char it would be -56.
  if (c != 200) return kHandlerNotFormat;
  // Tested before Clear, so a file that ends after the marker leaves the signal as it was.
  if (in.peek() == std::char_traits<char>::eof()) return kHandlerDamaged;
  sig.Clear();
  std::string text;
  if (!ReadCString(in, 200, false, text)) return kHandlerDamaged;
  if (int16_t s = SetTitleFromValue(sig, text)) return s;
  uint8_t b[12];
  if (!ReadExact(in, b, sizeof b)) return kHandlerDamaged;
  // The 12 bytes hold the count at 0, the step at 4 and the origin at 8.
  int32_t count = GetBELong(b);
  float step = GetBEFloat(b + 4), origin = GetBEFloat(b + 8);
  if (!ReadCString(in, 80, false, sig.UnitX) || !ReadCString(in, 80, false, sig.UnitY)) return kHandlerDamaged;
  sig.UnitX = TextFromFileField(sig.UnitX);
  sig.UnitY = TextFromFileField(sig.UnitY);
  uint8_t k[6];
  if (!ReadExact(in, k, sizeof k)) return kHandlerDamaged;
  static const int32_t kKinds[] = {kSigSignal, kSigCwt, kSigWpd, kSigDwt, kSigEmap};
  int16_t kind = GetBEShort(k);
  // Kinds 1 to 4 index the table, so 2 gives kSigWpd; 0 and values outside the range become a
  // plain signal and never reach past its end.
  sig.Type = kind >= 1 && kind <= 4 ? kKinds[kind] : kSigSignal;
  sig.Noct = GetBEShort(k + 2);
  sig.Nvoice = GetBEShort(k + 4);
  // The negative test comes first because the cast would turn such a count into a huge one. The
  // product is formed in 64 bits: 1073741824 samples need 4294967296 bytes, which 32 bits cannot
  // hold.
  if (count < 0 || static_cast<uint64_t>(count) * 4 > RemainingBytes(in)) return kHandlerDamaged;
  CTovChannelArrays arrays;
  if (!arrays.Allocate(1, count)) return kHandlerBadData;
  if (!ReadBEFloats(in, arrays[0], static_cast<size_t>(count))) return kHandlerDamaged;
  // Reached only after every float was read, so a cut body is never handed to the signal.
  arrays.HandTo(sig, count);
  sig.Scale = step;
  sig.Shift = origin;
  return 0;
}
