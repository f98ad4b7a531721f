// Feeds arbitrary bytes to the MegaWave2 reader; what reads is written again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "signal/listed_signal.h"
#include "signal/mw_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CTovSignal sig;
  int16_t status = CTovMwHandler::ReadStream(in, sig);
  if ((status != 0 && status != -4) || !sig.Validate()) return 0;
  std::ostringstream out;
  CTovMwHandler::WriteStream(out, sig);
  return 0;
}
