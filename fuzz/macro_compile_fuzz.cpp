// Feeds arbitrary texts to the macro compiler: scanner, parser, declaration,
// translation, resolution and checks must refuse any text cleanly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/func_store.h"
#include "macro/macro_manager.h"
#include "numlib/bridge.h"
#include "tests/macro/macro_test_catalog.h"

namespace {

void Discard(MessageKind, const char*) {}

CTovFuncStore& Catalog() {
  static CTovFuncStore* store = [] {
    auto* s = new CTovFuncStore;
    FillMacroTestCatalog(s);
    return s;
  }();
  return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    BridgeSink sink;
    sink.write = Discard;
    set_bridge_sink(&sink);
    return true;
  }();
  (void)quiet;
  CTovMacroManager manager;
  manager.SetCatalog(&Catalog());
  std::string text(reinterpret_cast<const char*>(data), size);
  // The text twice: the second compile meets the names of the first.
  manager.CompileText(text);
  manager.CompileText(text);
  std::string listing;
  manager.ListMacros(&listing);
  return 0;
}
