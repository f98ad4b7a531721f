// The dispatch table of the generic module and its entry point.
#include <map>

#include "modules/generic_module.h"
#include "modules/module_factory.h"

HALVARIND_MODULE_CLASS(1, CTovCModulGeneric)

namespace {

std::map<long, GenericMethod>& Table() {
  static std::map<long, GenericMethod> table;
  return table;
}

}  // namespace

bool RegisterGenericMethods(std::initializer_list<std::pair<long, GenericMethod>> entries) {
  for (const auto& [id, method] : entries) Table()[id] = method;
  return true;
}

GenericMethod FindGenericMethod(long id) {
  const auto it = Table().find(id);
  return it == Table().end() ? nullptr : it->second;
}

short CTovCModulGeneric::Execute(long id) {
  if (const GenericMethod method = FindGenericMethod(id)) return method(*this);
  return kRunFailed;
}
