// Feeds arbitrary bytes to the menu-structure reader: whatever it reads into
// a menu tree can be installed as the function menus, built into menus and
// written back, and the written file reads back to the same tree.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "catalog/func_menu.h"
#include "catalog/menu_tree.h"
#include "numlib/bridge.h"

namespace {

CTovFuncMenu& Catalog() {
  static CTovFuncMenu* catalog = [] {
    auto* c = new CTovFuncMenu;
    const char* names[] = {"Clip", "Mirror", "Abs", "Fft"};
    for (int i = 0; i < 4; ++i) c->AddFunction(1, 1, 1000 + i, names[i], names[i], "d");
    return c;
  }();
  return *catalog;
}

std::string Written(const CTovMenuTree& tree) {
  std::ostringstream out;
  WriteMenuStructure(out, tree, Catalog());
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    static BridgeSink sink;
    sink.write = [](MessageKind, const char*) {};
    set_bridge_sink(&sink);
    return true;
  }();
  (void)quiet;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CTovPlainMenuTree tree;
  if (!ReadMenuStructure(in, tree, Catalog(), "fuzz")) return 0;
  const std::string first = Written(tree);
  std::istringstream again(first);
  CTovPlainMenuTree back;
  if (!ReadMenuStructure(again, back, Catalog(), "fuzz") || Written(back) != first) __builtin_trap();
  CTovFuncMenu& c = Catalog();
  if (c.RebuildFromTree(tree)) c.BuildMenuBar();
  c.Clear();
  return 0;
}
