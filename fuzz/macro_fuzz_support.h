// What the macro fuzz targets share: the bridges silenced and a small
// catalogue of functions with inputs, options and value outputs.
#pragma once

#include "catalog/func_store.h"
#include "numlib/bridge.h"
#include "tests/macro/macro_test_catalog.h"

inline void MacroFuzzDiscard(MessageKind, const char*) {}

// Installs the silent sink once and gives the catalogue.
inline CTovFuncStore& MacroFuzzCatalog() {
  static CTovFuncStore* store = [] {
    BridgeSink sink;
    sink.write = MacroFuzzDiscard;
    set_bridge_sink(&sink);
    auto* s = new CTovFuncStore;
    FillMacroTestCatalog(s);
    return s;
  }();
  return *store;
}
