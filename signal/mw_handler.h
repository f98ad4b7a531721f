// MegaWave2 ASCII signals ("MegaWave2 - DATA ASCII file -"): fifteen header
// lines, then one sample per line. Read and written; the handler list serves
// ".mw" names with it.
#pragma once

#include <iosfwd>

#include "signal/file_handler.h"

class CTovMwHandler : public CTovFileHandler {
 public:
  CTovMwHandler() : CTovFileHandler("mw", kFileMw) {}
  // 0, -1, -2 not this format or a bad header (size below 1, step of 0 or
  // less), -3 title refused or no memory, -4 fewer samples than the size.
  int16_t Read(const char* file, CTovSignal* sig) override;
  // 0, -1 cannot create, -6 write failure. Writes the y values.
  int16_t Write(const char* file, CTovSignal* sig) override;
  static int16_t ReadStream(std::istream& in, CTovSignal& sig);
  static int16_t WriteStream(std::ostream& out, const CTovSignal& sig);

  wxDECLARE_DYNAMIC_CLASS(CTovMwHandler);
};
