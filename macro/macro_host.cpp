#include "macro/macro_host.h"

#include "catalog/module.h"
#include "catalog/module_registry.h"

std::unique_ptr<CTovCModul> CTovMacroHost::CreateModule(long id) { return CreateModuleFor(id); }
