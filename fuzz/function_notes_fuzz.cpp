// Feeds arbitrary bytes to the help book's notes reader: it either refuses
// the text with a reason or gives notes that are all non-empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "manual/function_notes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto notes = manual::ReadFunctionNotes(text, &error);
  if (!error.empty() && !notes.empty()) std::abort();
  for (const auto& [name, note] : notes)
    if (name.empty() || note.empty()) std::abort();
  return 0;
}
