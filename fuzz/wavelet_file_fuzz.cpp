// Feeds arbitrary bytes to the wavelet filter file reader; a file it
// accepts must give a record whose derived fields are consistent.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "numlib/bridge.h"
#include "numlib/sp/wavelet_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    BridgeSink sink;
    sink.write = [](MessageKind, const char*) {};
    set_bridge_sink(&sink);
    return true;
  }();
  (void)quiet;
  std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!in) return 0;
  wavelet_record w;
  if (read_wavelet_stream(in, w)) {
    derive_wavelet_fields(w);
    if (w.lo_ana.size() != static_cast<size_t>(w.len_lo_ana) ||
        w.hi_syn.size() != static_cast<size_t>(w.len_hi_syn) || w.len_max < 1 ||
        w.len_max > kMaxWaveletFilterLength || w.syn_start < 0 || w.syn_end < 0)
      std::abort();
  }
  std::fclose(in);
  return 0;
}
