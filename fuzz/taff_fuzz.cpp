// Feeds arbitrary bytes to the TAFF reader: the first two bytes give the
// header's length, the header follows, the rest is the data file.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "signal/listed_signal.h"
#include "signal/taff_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t header = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  std::istringstream hin(std::string(reinterpret_cast<const char*>(data + 2), header));
  std::istringstream din(std::string(reinterpret_cast<const char*>(data + 2 + header), size - 2 - header));
  CTovSignal sig;
  CTovTaffHeader h;
  if (CTovTaffHandler::ReadHeader(hin, sig, h) != 0) return 0;
  if (CTovTaffHandler::ReadData(din, sig, h) == 0) sig.Validate();
  return 0;
}
