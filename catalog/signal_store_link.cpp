/*
 * Lets function names be looked up in one installed catalogue store, held in an atomic pointer
 * that NameOf reads at each call; with no store installed the name is empty.
 */
#include "catalog/signal_store_link.h"

#include <atomic>
#include <string>

#include "catalog/func_store.h"

namespace {

std::atomic<const CTovFuncStore*> installed{nullptr};

std::string NameOf(int32_t id) {
  const CTovFuncStore* store = installed.load();
  return store ? std::string(store->GetName(id).utf8_str()) : std::string();
}

}  // namespace

CTovFuncInputs FuncInputsOf(const CTovFuncRecord& rec) {
  CTovFuncInputs in;
  in.count = rec.InCount;
  for (int i = 0; i < CTovFuncInputs::kMaxInputs; ++i) in.masks[i] = static_cast<int32_t>(rec.InKind[static_cast<size_t>(i)]);
  return in;
}

void InstallCatalogueHooks(const CTovFuncStore* store) {
  // The pointer is set before the hook, so a lookup through the new hook finds its store.
  installed.store(store);
  set_function_name_hook(store ? NameOf : nullptr);
}

void RemoveCatalogueHooks(const CTovFuncStore* store) {
  const CTovFuncStore* expected = store;
  // Clears the link only if this store is still the installed one; a store replaced by a newer one
  // leaves the newer link alone.
  if (installed.compare_exchange_strong(expected, nullptr)) set_function_name_hook(nullptr);
}
