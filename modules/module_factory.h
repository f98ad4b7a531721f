// The module factory: each module class joins it with one line in its own
// .cpp, naming the thousands of the function IDs it executes:
//
//   HALVARIND_MODULE_CLASS(2, CTovCModulArith)
//
// The runner and the macro interpreter then create the class for every ID of
// those thousands through CreateModuleFor (catalog/module_registry.h). The
// modules library is linked whole (modules/CMakeLists.txt), so a class's
// registration is never dropped by the linker.
#pragma once

#include <memory>

#include "catalog/module.h"
#include "catalog/module_registry.h"

#define HALVARIND_MODULE_CLASS(thousands, Class)                                                      \
  namespace {                                                                                       \
  [[maybe_unused]] const bool kModuleClassJoined_##Class = RegisterModuleClass(                      \
      thousands, []() -> std::unique_ptr<CTovCModul> { return std::make_unique<Class>(); });          \
  }
