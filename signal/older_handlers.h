// Formats of the system's earlier generation, read only: the older text
// format (.tov) and the older binary format (.tbf). Writing them gives -6.
#pragma once

#include <iosfwd>

#include "signal/file_handler.h"

// Line 1 names "TOVRIK"; eleven header lines by position; then the text
// body of the own text format.
class CTovTovHandler : public CTovFileHandler {
 public:
  CTovTovHandler() : CTovFileHandler("tov", kFileTov) {}
  // 0, -1, -3 title refused or no memory, -5 not this format, -6 damaged body.
  int16_t Read(const char* file, CTovSignal* sig) override;
  int16_t Write(const char*, CTovSignal*) override { return kHandlerDamaged; }
  static int16_t ReadStream(std::istream& in, CTovSignal& sig);

  wxDECLARE_DYNAMIC_CLASS(CTovTovHandler);
};

// Big-endian: the tag byte 200, title, sample count, float step and origin,
// two units, wavelet kind, Noct, Nvoice, the samples of one channel.
class CTovTbfHandler : public CTovFileHandler {
 public:
  CTovTbfHandler() : CTovFileHandler("tbf", kFileTbf) {}
  // 0, -1, -3 title refused or no memory, -5 not this format, -6 cut or damaged.
  int16_t Read(const char* file, CTovSignal* sig) override;
  int16_t Write(const char*, CTovSignal*) override { return kHandlerDamaged; }
  static int16_t ReadStream(std::istream& in, CTovSignal& sig);

  wxDECLARE_DYNAMIC_CLASS(CTovTbfHandler);
};
