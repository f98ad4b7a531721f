/*
 * Stores a signal as one binary record with big-endian numbers. ReadRecord walks through version,
 * channel count, title, comment, numeric block, units, type fields, samples and contour points;
 * the record holds no offsets, so each part must be consumed exactly for the next to be found.
 * Sizes from the record are compared with the bytes left before memory is requested for them.
 * WriteRecord emits version 21 only, gathering the header in a byte vector and streaming the
 * samples through WriteFloats. A read that fails after the first two bytes may leave the signal
 * partly filled.
 */
#include "signal/hvb_handler.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <istream>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "signal/channel_arrays.h"
#include "signal/listed_signal.h"
#include "signal/text_encoding.h"
#include "signal/text_header.h"
#include "signal/read_detail.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTovHvbHandler, CTovFileHandler);

namespace {

constexpr int kTitleField = 200;  // bytes the title may take, NUL included
constexpr int kUnitField = 80;    // bytes a unit may take, NUL included
constexpr int kMaxChannels = 128;

// Has no length limit, unlike the title and the units. The closing NUL is required: reaching the
// end of the stream first is a failure.
bool ReadComment(std::istream& in, std::string& out) {
  out.clear();
  for (;;) {
    int c = in.get();
    if (c == std::char_traits<char>::eof()) return false;
    if (c == 0) return true;
    out.push_back(static_cast<char>(c));
  }
}

}  // namespace

int16_t CTovHvbHandler::Read(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  std::ifstream in(file, std::ios::binary);
  if (!in.good()) return kHandlerCannotOpen;
  return ReadRecord(in, *sig);
}

int16_t CTovHvbHandler::ReadRecord(std::istream& in, CTovSignal& sig) {
  if (!in.good()) return kHandlerCannotOpen;
  uint8_t head[2];
  if (!ReadExact(in, head, 1)) return kHandlerDamaged;
  const int version = head[0];
  if (version != 20 && version != 21) return kHandlerNotFormat;
  if (!ReadExact(in, head + 1, 1)) return kHandlerDamaged;
  const int channels = head[1];
  if (channels > kMaxChannels) return kHandlerNotFormat;
  // Cleared only after the version and the channel count are accepted, so a file of another format
  // leaves the signal as it was.
  sig.Clear();

  std::string text;
  if (!ReadCString(in, kTitleField, true, text)) return kHandlerDamaged;
  if (int16_t s = SetTitleFromValue(sig, text)) return s;
  if (!ReadComment(in, text)) return kHandlerDamaged;
  sig.AppendComment(TextFromFileField(text).c_str());

  int32_t count = 0;
  double step = 0.0, origin = 0.0;
  int32_t grid_rows = 0;
  // The version 21 block is 40 bytes: count 4, step 8, origin 8, grid rows 4, y step 8, y origin
  // 8. Version 20 has 12 bytes, with step and origin as floats and no grid fields.
  if (version == 21) {
    uint8_t b[40];
    if (!ReadExact(in, b, sizeof b)) return kHandlerDamaged;
    count = GetBELong(b);
    step = GetBEDouble(b + 4);
    origin = GetBEDouble(b + 12);
    grid_rows = GetBELong(b + 20);
    sig.Grid.ysize = grid_rows;
    sig.Grid.yscale = GetBEDouble(b + 24);
    sig.Grid.yshift = GetBEDouble(b + 32);
  } else {
    uint8_t b[12];
    if (!ReadExact(in, b, sizeof b)) return kHandlerDamaged;
    count = GetBELong(b);
    step = GetBEFloat(b + 4);
    origin = GetBEFloat(b + 8);
  }
  if (!ReadCString(in, kUnitField, true, sig.UnitX) || !ReadCString(in, kUnitField, true, sig.UnitY))
    return kHandlerDamaged;
  // Only version 21 holds a third unit; reading one from version 20 would swallow the type fields
  // that follow.
  if (version == 21 && !ReadCString(in, kUnitField, false, sig.UnitZ)) return kHandlerDamaged;
  for (std::string* unit : {&sig.UnitX, &sig.UnitY, &sig.UnitZ}) *unit = TextFromFileField(*unit);

  uint8_t k[8];
  if (!ReadExact(in, k, sizeof k)) return kHandlerDamaged;
  sig.Type = GetBELong(k);
  sig.Noct = GetBEShort(k + 4);
  sig.Nvoice = GetBEShort(k + 6);

  const uint64_t room = RemainingBytes(in);
  // Must precede the casts to unsigned below, where a negative count would become huge.
  if (count < 0) return kHandlerDamaged;
  // The record keeps its steps and origins as floats: a value that is no
  // finite float would be written out as one no reader takes.
  for (double v : {step, origin, sig.Grid.yscale, sig.Grid.yshift})
    if (!std::isfinite(static_cast<float>(v))) {
      set_read_detail("its x step, y step or an origin is not a finite number");
      return kHandlerDamaged;
    }
  if (sig.Type == kSigGrid) {
    // A version-20 record has no grid block: there is nothing to read.
    if (version == 20 || count < 1 || grid_rows < 1) return kHandlerNotFormat;
    // Four bytes per value. Even with both factors at 2147483647 the product stays just below
    // 2^64, so the comparison cannot wrap round.
    if (static_cast<uint64_t>(count) * static_cast<uint64_t>(grid_rows) * 4 > room) return kHandlerDamaged;
    // Kept across Alloc and put back, so the values from the record stand whatever Alloc leaves in
    // these fields.
    double yscale = sig.Grid.yscale, yshift = sig.Grid.yshift;
    if (!sig.Grid.Alloc(count, grid_rows)) return kHandlerBadData;
    sig.Grid.yscale = yscale;
    sig.Grid.yshift = yshift;
    for (int32_t r = 0; r < grid_rows; ++r) {
      if (!ReadBEFloats(in, sig.Grid.rows[r], static_cast<size_t>(count))) return kHandlerDamaged;
      // The cell after the last value is not in the file; it is set to 0, as the text reader does.
      sig.Grid.rows[r][count] = 0.0f;
    }
    sig.Dim = 3;
  } else if (channels > 0) {
    if (static_cast<uint64_t>(count) * static_cast<uint64_t>(channels) * 4 > room) return kHandlerDamaged;
    // The samples are collected here and handed to the signal only when all channels have been
    // read, so a short file does not leave it with some of them.
    CTovChannelArrays arrays;
    if (!arrays.Allocate(channels, count)) return kHandlerBadData;
    for (int k = 0; k < channels; ++k)
      if (!ReadBEFloats(in, arrays[static_cast<size_t>(k)], static_cast<size_t>(count))) return kHandlerDamaged;
    arrays.HandTo(sig, count);
  }

  if (sig.Type == kSigContour) {
    uint8_t c[2];
    if (!ReadExact(in, c, 2)) return kHandlerDamaged;
    int16_t n = GetBEShort(c);
    // RemainingBytes is asked again because the samples have been consumed since room was taken. A
    // point is 5 bytes, a 4-byte start and a 1-byte code: for n = 3 that is 15 bytes, the last
    // point having its start at offset 10 and its code at 14.
    if (n < 0 || static_cast<uint64_t>(n) * 5 > RemainingBytes(in)) return kHandlerDamaged;
    if (n > 0) {
      std::vector<uint8_t> pts(static_cast<size_t>(n) * 5);
      if (!ReadExact(in, pts.data(), pts.size())) return kHandlerDamaged;
      if (!sig.NewContours(n)) return kHandlerBadData;
      for (int16_t i = 0; i < n; ++i) {
        sig.ContourStart[i] = GetBELong(&pts[5 * static_cast<size_t>(i)]);
        sig.ContourCode[i] = pts[5 * static_cast<size_t>(i) + 4];
      }
    }
  }
  sig.Scale = static_cast<float>(step);
  sig.Shift = static_cast<float>(origin);
  return 0;
}

namespace {

// A text field in Latin-1, cut at a NUL or after max_chars bytes.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t max_chars) {
  const std::string s = TextForFileField(text);
  // Cut after the conversion, so max_chars counts bytes as they stand in the file. A NUL inside
  // the text would end the field early for the reader and shift all that follows. Callers pass the
  // field size less 1: 199 title bytes and the NUL make 200.
  std::string t = s.substr(0, std::min(s.find('\0'), max_chars));
  out.insert(out.end(), t.begin(), t.end());
  out.push_back(0);
}

// Put is fixed at compile time and must fill exactly sizeof(T) bytes; PutLong of 1 appends 0, 0,
// 0, 1.
template <typename T, void (*Put)(T, uint8_t*)>
void PutNumber(std::vector<uint8_t>& out, T v) {
  uint8_t b[sizeof(T)];
  Put(v, b);
  out.insert(out.end(), b, b + sizeof(T));
}

void PutLong(std::vector<uint8_t>& o, int32_t v) { PutNumber<int32_t, CTovFileHandler::PutBELong>(o, v); }
void PutShort(std::vector<uint8_t>& o, int16_t v) { PutNumber<int16_t, CTovFileHandler::PutBEShort>(o, v); }
void PutDouble(std::vector<uint8_t>& o, double v) { PutNumber<double, CTovFileHandler::PutBEDouble>(o, v); }

// count floats of src (null or shorter: padded with zeros) as big-endian bytes.
bool WriteFloats(std::ostream& out, const float* src, int32_t have, int32_t count) {
  // Holds at most 65536 floats, so long channels go out in blocks: 100000 samples as 65536 and
  // then 34464. The lower bound of 1 keeps the buffer from being empty; with count 0 the loop
  // writes nothing.
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int32_t>(std::max(count, 1), 65536)) * 4);
  for (int32_t i = 0; i < count;) {
    int32_t k = std::min<int32_t>(count - i, static_cast<int32_t>(buf.size() / 4));
    for (int32_t j = 0; j < k; ++j)
      CTovFileHandler::PutBEFloat(src && i + j < have ? src[i + j] : 0.0f, &buf[4 * static_cast<size_t>(j)]);
    out.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(k) * 4);
    if (!out.good()) return false;
    i += k;
  }
  return true;
}

}  // namespace

int16_t CTovHvbHandler::WriteRecord(std::ostream& out, const CTovSignal& sig) {
  if (!out.good()) return kHandlerCannotOpen;
  if (sig.Dim > kMaxChannels || sig.Dim < 0) return kHandlerDamaged;
  const bool grid = sig.Type == kSigGrid;
  const int32_t count = std::max<int32_t>(sig.GetSize(), 0);
  std::vector<uint8_t> h;
  h.push_back(21);
  h.push_back(static_cast<uint8_t>(sig.Dim));
  PutText(h, sig.Title, kTitleField - 1);
  PutText(h, sig.Comment, std::string::npos);
  PutLong(h, count);
  PutDouble(h, sig.Scale);
  PutDouble(h, sig.Shift);
  PutLong(h, sig.Grid.ysize);
  PutDouble(h, sig.Grid.yscale);
  PutDouble(h, sig.Grid.yshift);
  PutText(h, sig.UnitX, kUnitField - 1);
  PutText(h, sig.UnitY, kUnitField - 1);
  PutText(h, sig.UnitZ, kUnitField - 1);
  PutLong(h, sig.Type);
  PutShort(h, sig.Noct);
  PutShort(h, sig.Nvoice);
  out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));

  if (grid) {
    // A grid without row storage is written as zeros, so the body keeps the ysize rows the header
    // announces.
    for (int32_t r = 0; r < sig.Grid.ysize && out.good(); ++r)
      WriteFloats(out, sig.Grid.rows ? sig.Grid.rows[r] : nullptr, sig.Grid.rows ? sig.Grid.xsize : 0, count);
  } else {
    // The signal is its own first channel and the others hang on next. If the chain ends before
    // Dim channels, the rest are written as zeros, because the reader expects as many blocks as
    // the channel byte says.
    const CTovChannel* c = &sig;
    for (int16_t k = 0; k < sig.Dim && out.good(); ++k) {
      WriteFloats(out, c ? c->Data : nullptr, c && c->Data ? c->Size : 0, count);
      if (c) c = c->next;
    }
  }

  if (sig.Type == kSigContour) {
    // The count is written even when it is 0, since the reader takes two bytes here for every
    // contour signal.
    int16_t n = sig.ContourStart ? sig.ContourCount : 0;
    std::vector<uint8_t> t;
    PutShort(t, n);
    for (int16_t i = 0; i < n; ++i) {
      PutLong(t, sig.ContourStart[i]);
      t.push_back(sig.ContourCode ? sig.ContourCode[i] : 0);
    }
    out.write(reinterpret_cast<const char*>(t.data()), static_cast<std::streamsize>(t.size()));
  }
  return out.good() ? 0 : kHandlerDamaged;
}

int16_t CTovHvbHandler::Write(const char* file, CTovSignal* sig) {
  if (!file || !sig) return kHandlerCannotOpen;
  // Refused before WriteFileSafely is called, so no output is begun for such a signal.
  if (sig->Dim > kMaxChannels) return kHandlerDamaged;
  return WriteFileSafely(file, [sig, this](std::ostream& out) { return WriteRecord(out, *sig); });
}
