// Feeds arbitrary bytes to the older binary format reader.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "signal/listed_signal.h"
#include "signal/older_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CTovSignal sig;
  if (CTovTbfHandler::ReadStream(in, sig) == 0) sig.Validate();
  return 0;
}
