// Feeds arbitrary bytes, in pieces of varying size, to the command server's
// request framing and line splitting: no request may exceed its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/command_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTovRequestReader reader;
  std::vector<CTovRequestReader::Event> events;
  size_t pos = 0;
  while (pos < size) {
    size_t piece = 1 + data[pos] % 17;
    if (piece > size - pos) piece = size - pos;
    reader.Feed(data + pos, piece, &events);
    pos += piece;
  }
  for (const auto& e : events) {
    if (e.text.size() > CTovRequestReader::kMaxRequest) std::abort();
    if (e.refused != (e.length > CTovRequestReader::kMaxRequest)) std::abort();
    for (const auto& line : split_request_lines(e.text))
      if (line.size() > e.text.size()) std::abort();
  }
  return 0;
}
