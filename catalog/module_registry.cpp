/*
 * Keeps one mutex-guarded table from ID thousands to makers, built on first use, so registration
 * works during static initialisation.
 */
#include "catalog/module_registry.h"

#include <map>
#include <mutex>

#include "catalog/module.h"

namespace {

struct Registry {
  std::mutex lock;
  std::map<long, CTovModuleMaker> makers;
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

bool RegisterModuleClass(long thousands, CTovModuleMaker maker) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  return maker && r.makers.emplace(thousands, maker).second;
}

std::unique_ptr<CTovCModul> CreateModuleFor(long id) {
  if (id < 0) return nullptr;
  CTovModuleMaker maker = nullptr;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> g(r.lock);
    // Integer division picks the class: 4203 / 1000 gives 4.
    auto it = r.makers.find(id / 1000);
    if (it != r.makers.end()) maker = it->second;
  }
  // Called after the lock is released.
  return maker ? maker() : nullptr;
}
