// Feeds arbitrary bytes to the .hvb record reader; a record that reads and
// validates is written again and must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "signal/hvb_handler.h"
#include "signal/listed_signal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CTovHvbHandler handler;
  CTovSignal sig;
  if (handler.ReadRecord(in, sig) != 0 || !sig.Validate()) return 0;
  std::ostringstream out;
  if (handler.WriteRecord(out, sig) != 0) return 0;
  std::istringstream again(out.str());
  CTovSignal back;
  if (handler.ReadRecord(again, back) != 0 || back.Dim != sig.Dim || back.GetSize() != sig.GetSize()) std::abort();
  return 0;
}
