// Signal file handlers: one handler per format, chosen by the file name's
// extension, and the process-wide handler list.
//
// A handler's Read fills a CTovSignal from a file (every reader but TAFF
// clears it first; the caller validates), Write writes one. Both return 0 or
// a negative status (CTovHandlerStatus). Handlers keep no state between calls
// except where a handler says so, and run on any thread.
//
// Writers never destroy a good file: they write a temporary file beside the
// target and rename it over the target only when everything was written
// (WriteFileSafely).
#pragma once

#include <wx/object.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CTovSignal;
class CTovSigRecord;

// File type codes as FileTypeFromName returns them.
enum CTovFileType : int16_t {
  kFileHva = 0,    // own text format
  kFileHvb = 1,    // own binary format
  kFileMw = 2,     // MegaWave2 ASCII
  kFileWav = 3,    // WAV
  kFileAscii = 4,  // ASCII columns: every other name
  kFileTov = 7,    // older text format
  kFileTbf = 8,    // older binary format
  kFileHdr = 9,    // TAFF header file
  kFileHvs = 10,   // signal set (no handler; the signal bar reads it)
};

// Handler statuses.
enum CTovHandlerStatus : int16_t {
  kHandlerOk = 0,
  kHandlerCannotOpen = -1,    // the file cannot be opened or created
  kHandlerMwHeader = -2,      // MegaWave2: not this format or a bad header
  kHandlerBadData = -3,       // title refused, no memory, ASCII without number line
  kHandlerShort = -4,         // fewer samples than the header announces
  kHandlerNotFormat = -5,     // missing tag, bad header, bad sizes or version
  kHandlerDamaged = -6,       // damaged stream; format that cannot be written
  kHandlerBadWavHeader = -7,  // RIFF or "fmt " chunk missing or invalid
};

// The file type of a name, from substrings of its part after the last '/',
// tested in this order, each all lower or all upper case: .hva 0, .hvb 1,
// .tbf 8, .tov 7, .mw 2, .wav 3, .hvs 10, .hdr 9; otherwise 4.
int16_t FileTypeFromName(const std::string& name);

class CTovHandlerList;

class CTovFileHandler : public wxObject {
 public:
  CTovFileHandler() = default;
  CTovFileHandler(const char* extension, int16_t file_type) : name(extension), type(file_type) {}
  ~CTovFileHandler() override = default;

  // In the base class both return -1.
  virtual int16_t Read(const char* file, CTovSignal* sig);
  virtual int16_t Write(const char* file, CTovSignal* sig);
  // One record at an open stream's position, for signal sets: only the own
  // binary format has a record form; the base class returns -6.
  virtual int16_t ReadRecord(std::istream& in, CTovSignal& sig);
  virtual int16_t WriteRecord(std::ostream& out, const CTovSignal& sig);

  // --- the handler list --------------------------------------------------
  // Builds the process-wide list once (ASCII, WAV, .tov, .tbf, .hva, .hvb,
  // TAFF, MegaWave2) and returns it; later calls return the same list.
  // Thread-safe.
  static CTovHandlerList* InitHandlers();
  // The process-wide list, built on first use.
  static CTovHandlerList* Handlers();
  // Deletes the list and its handlers (the main frame's destructor); call
  // only when no load or save runs.
  static void DeleteHandlers();
  static CTovFileHandler* FindHandler(const CTovHandlerList* list, int16_t file_type);
  static CTovFileHandler* FindHandlerForFile(const CTovHandlerList* list, const std::string& file);
  // The ASCII handler (type 4); null when the list has none.
  static CTovFileHandler* DefaultHandler(const CTovHandlerList* list);

  // --- shared reading routines ------------------------------------------
  // The sample body of the own and older text formats, from the line after
  // the header: the comment block, then one line per sample index with one
  // value per channel (TAB-separated; an empty field is a sample the channel
  // does not have), for a contour the contour list. A sample count below 1
  // is -5, except that an inter-beat-interval series may have 0 samples; an
  // x step or origin that is no finite float is -6. A body with fewer sample
  // lines than count is read as it is, with a note for the loader
  // (read_detail.h: take_short_read_note). Returns 0 or a status.
  static int ReadTextBody(std::istream& in, CTovSigRecord& rec, double step, double origin,
                          int channels, int64_t count);
  // "begin comment", the comment lines (joined with "\n"), "end comment".
  // 0, or -5 when the block is missing or unterminated.
  static int ReadCommentBlock(std::istream& in, CTovSigRecord& rec);
  // The first number at or after text: skips to where a number starts
  // (',' passed on the way count as decimal points), converts it and stores it
  // in *value. Returns the position after the number, or null when the text
  // holds no further number. Tokens without a digit are skipped; a value of
  // 3.40282e+38 or more in magnitude is the undefined marker.
  static const char* ScanNumber(const char* text, double* value);
  // Converts a text value as the readers do ("%lg"), with the undefined rule.
  static bool ParseDouble(const std::string& text, double* value);
  // One line of a stream without its line feed (and a trailing CR). Returns
  // false at end of file with nothing read; *complete tells whether the line
  // ended with a line feed.
  static bool ReadLine(std::istream& in, std::string& line, bool* complete = nullptr);
  // A NUL-terminated text of at most limit bytes (NUL included) is kept; the
  // rest of a longer one is skipped up to its NUL. With cr_rule a carriage
  // return before the NUL is dropped. false when the stream ends first.
  static bool ReadCString(std::istream& in, size_t limit, bool cr_rule, std::string& out);
  // n big-endian floats into dst, in blocks; false when the stream ends first.
  static bool ReadBEFloats(std::istream& in, float* dst, size_t n);
  // Reads exactly n bytes; false when the stream ends first.
  static bool ReadExact(std::istream& in, void* buf, size_t n);
  // Bytes from the stream's position to its end (0 when it cannot tell).
  static uint64_t RemainingBytes(std::istream& in);

  // --- byte order --------------------------------------------------------
  static constexpr bool IsBigEndianHost() { return std::endian::native == std::endian::big; }
  static int16_t GetBEShort(const uint8_t* b) { return static_cast<int16_t>(FromBE<uint16_t>(b)); }
  static int32_t GetBELong(const uint8_t* b) { return static_cast<int32_t>(FromBE<uint32_t>(b)); }
  static float GetBEFloat(const uint8_t* b) { return std::bit_cast<float>(FromBE<uint32_t>(b)); }
  static double GetBEDouble(const uint8_t* b) { return std::bit_cast<double>(FromBE<uint64_t>(b)); }
  static void PutBEShort(int16_t v, uint8_t* b) { ToBE(static_cast<uint16_t>(v), b); }
  static void PutBELong(int32_t v, uint8_t* b) { ToBE(static_cast<uint32_t>(v), b); }
  static void PutBEFloat(float v, uint8_t* b) { ToBE(std::bit_cast<uint32_t>(v), b); }
  static void PutBEDouble(double v, uint8_t* b) { ToBE(std::bit_cast<uint64_t>(v), b); }
  static uint16_t GetLE16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }
  static uint32_t GetLE32(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
  }
  static void PutLE32(uint32_t v, uint8_t* b) {
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  }

  // --- safe writing ------------------------------------------------------
  // Runs body on a temporary file beside path and renames it over path when
  // body returned 0 and the stream is good; otherwise removes the temporary
  // file, leaves path untouched and returns body's status (-6 for a stream
  // failure, -1 when the temporary file cannot be created). A new file gets
  // mode (less the umask); a replaced one keeps its mode.
  static int16_t WriteFileSafely(const std::string& path, const std::function<int16_t(std::ostream&)>& body,
                                 unsigned mode = 0666);

  std::string name;  // extension served, without the dot ("*" for ASCII)
  int16_t type = -1;

 private:
  template <typename T>
  static T FromBE(const uint8_t* b) {
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>((v << 8) | b[i]);
    return v;
  }
  template <typename T>
  static void ToBE(T v, uint8_t* b) {
    for (size_t i = 0; i < sizeof(T); ++i) b[sizeof(T) - 1 - i] = static_cast<uint8_t>(v >> (8 * i));
  }

  wxDECLARE_DYNAMIC_CLASS(CTovFileHandler);
};

// The handler list: owns its handlers; the first handler of a type wins.
class CTovHandlerList {
 public:
  void AddHandler(std::unique_ptr<CTovFileHandler> handler) { handlers_.push_back(std::move(handler)); }
  size_t size() const { return handlers_.size(); }
  CTovFileHandler* at(size_t i) const { return handlers_[i].get(); }

 private:
  std::vector<std::unique_ptr<CTovFileHandler>> handlers_;
};
