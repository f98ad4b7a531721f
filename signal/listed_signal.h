// A signal as the application holds it: a CTovSigRecord with the file it was
// loaded from or saved to, a serial number unique for the run, its icon, its
// wavelet band table and the link that chains selected signals.
//
// Every signal the signal bar lists, every module output and every signal a
// reader creates is a CTovSignal. Other code refers to a listed signal by its
// serial number and finds it through the signal bar.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "signal/sig_record.h"

class CTovPointArray;
struct CTovSigIcon;

class CTovSignal : public CTovSigRecord {
 public:
  // An empty record with the next serial number (1, 2, ...; a counter that
  // wraps to 0 skips to 1). Safe from any thread.
  CTovSignal();
  ~CTovSignal();
  CTovSignal(const CTovSignal&) = delete;
  // Deep copy of the record (CTovSigRecord::operator=), file name and
  // directory; clears the next-selected link; copies the icon when the other
  // has one. The serial number stays.
  CTovSignal& operator=(const CTovSignal& other);

  // Picks the handler by the path's extension (the ASCII handler for any
  // other name), reads and validates. Returns the file type code (>= 0) on
  // success and remembers the path; the handler's negative status when it
  // failed (-1 cannot open, -7 a WAV format that is refused, ...; -5 also
  // when no handler can read the name); -6 when the record read does not
  // validate; -4 for a partial file whose samples validate. A signal-set name
  // (.hvs) gives the set's first signal.
  int LoadSignal(const std::string& path);
  // Writes the signal with the handler for the path. Formats that cannot hold
  // the kind ask check_save_format first (a refusal gives -1). Returns the
  // file type code and remembers the path, or the handler's negative status.
  // A signal-set name (.hvs) writes a set of this one signal.
  int SaveSignal(const std::string& path);
  // One record of the own binary format at the stream's position (signal
  // sets); -6 when the binary handler is missing.
  int ReadHvbStream(std::istream& in);
  int WriteHvbStream(std::ostream& out);

  // A complete WAV file image of the signal (as CTovWavHandler writes it),
  // released by the caller with delete[]; *length gets its size. Null
  // without samples or memory.
  uint8_t* MakeWaveImage(int32_t* length) const;

  // Type from the text's kind words, each later match winning: "CWT" 2,
  // "WPD" 4, "DWT" 8, "EMAP" 16, "CONTOUR" 32, "GRID3D" 1024. No match keeps Type.
  void SetTypeFromText(const std::string& text);
  // "SIGNAL", "CONTOUR", "PLOT", "SIGNAL COMPLEX", "IBI" or "GRID2D".
  const char* GetTypeName() const { return TypeName(Type); }
  // "CWT", "WPD", "DWT", "EMAP" or "".
  const char* GetWaveletTypeName() const { return WaveletTypeName(Type); }
  static const char* TypeName(int32_t type);
  static const char* WaveletTypeName(int32_t type);

  // CTovSigRecord::Clear, empties file name and directory, clears the
  // next-selected link. Serial number, icon and band table stay.
  void Clear();
  // File name = part after the last '/', directory = the part before it.
  void SetFileName(const std::string& path);
  const std::string& GetFileName() const { return FileName; }
  const std::string& GetDirectory() const { return Directory; }
  // Directory + "/" + file name (just the file name without a directory).
  std::string GetPath() const;
  // CTovSigRecord::CopyHeader; empty file name, the other's directory (so a
  // result is saved by default beside its input), next-selected cleared.
  void CopyHeader(const CTovSignal& other);

  int32_t GetSerial() const { return Serial; }

  // The band table (owned; null unless the signal bar made one).
  CTovPointArray* GetBands() const { return Bands; }
  void SetBands(CTovPointArray* bands);
  // The icon (owned; null until drawn).
  const CTovSigIcon* GetIcon() const { return Icon; }
  // Creates the icon when missing and draws it from the samples.
  void MakeIcon();

  CTovSignal* NextSelected = nullptr;  // selection chain of the signal bar; not owned

 private:
  std::string FileName;
  std::string Directory;
  int32_t Serial;
  CTovPointArray* Bands = nullptr;
  CTovSigIcon* Icon = nullptr;
};
