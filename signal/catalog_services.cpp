/*
 * Keeps one process-wide hook through which function names are looked up.
 */
#include "signal/catalog_services.h"

#include <atomic>

namespace {
std::atomic<CTovFuncNameHook> name_hook{nullptr};
}  // namespace

void set_function_name_hook(CTovFuncNameHook hook) { name_hook.store(hook); }

std::string function_name(int32_t function_id) {
  // Loaded once, so a concurrent removal cannot make the pointer null between the test and the
  // call.
  CTovFuncNameHook hook = name_hook.load();
  return hook ? hook(function_id) : std::string();
}
