// Feeds arbitrary bytes to the signal-set reader of the signal bar.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"
#include "signal/signal_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  run_mode = CTovRunMode::Batch;  // no icons: the reader is what is fuzzed
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CTovSignalBar bar;
  bar.ReadSignalSet(in);
  std::vector<const CTovSignal*> all;
  for (int16_t i = 0; i < bar.GetCount(); ++i) all.push_back(bar.GetSignal(i));
  if (all.empty()) return 0;
  std::ostringstream out;
  write_signal_set(out, all);
  std::istringstream again(out.str());
  CTovSignalBar back;
  back.ReadSignalSet(again);
  return 0;
}
