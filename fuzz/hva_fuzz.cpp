// Feeds arbitrary bytes to the .hva reader; a record that reads and
// validates is written again and read back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "signal/hva_handler.h"
#include "signal/listed_signal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CTovSignal sig;
  if (CTovHvaHandler::ReadStream(in, sig) != 0 || !sig.Validate()) return 0;
  std::ostringstream out;
  if (CTovHvaHandler::WriteStream(out, sig) != 0) return 0;
  std::istringstream again(out.str());
  CTovSignal back;
  CTovHvaHandler::ReadStream(again, back);
  return 0;
}
