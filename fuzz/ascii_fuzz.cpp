// Feeds arbitrary bytes to the ASCII column reader; the first byte picks the
// import settings, so every separator, decimal and mode combination is run.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "signal/ascii_handler.h"
#include "signal/listed_signal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t f = data[0];
  CTovAsciiImport s;
  s.tab = f & 1;
  s.space = f & 2;
  s.comma = f & 4;
  s.semicolon = f & 8;
  s.decimal = (f & 16) ? 0 : 1;
  s.one_channel = f & 32;
  s.select_column = f & 64;
  s.column = 1 + (f >> 6);
  s.signal_type = (f >> 6) & 3;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  CTovSignal sig;
  if (CTovAsciHandler::ReadStream(in, sig, s) != 0 || !sig.Validate()) return 0;
  std::ostringstream out;
  CTovAsciHandler::WriteStream(out, sig, CTovAsciiExport());
  return 0;
}
