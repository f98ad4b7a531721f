// Feeds arbitrary texts to the macro compiler: scanner, parser, declaration,
// translation, resolution and checks must refuse any text cleanly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/macro_fuzz_support.h"
#include "macro/macro_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTovMacroManager manager;
  manager.SetCatalog(&MacroFuzzCatalog());
  std::string text(reinterpret_cast<const char*>(data), size);
  // The text twice: the second compile meets the names of the first.
  manager.CompileText(text);
  manager.CompileText(text);
  std::string listing;
  manager.ListMacros(&listing);
  return 0;
}
