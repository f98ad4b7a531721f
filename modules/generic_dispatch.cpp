// The dispatch table of the generic module and its entry point.
#include <map>

#include "modules/generic_module.h"
#include "modules/module_factory.h"

HALVARIND_MODULE_CLASS(1, CTovCModulGeneric)

namespace {

// The IDs the catalogue registers for this module. One whose method family is
// not built yet answers with a text instead of a silent failure.
struct IdRange {
  long first, last;
};
constexpr IdRange kCatalogued[] = {{1000, 1022}, {1100, 1104}, {1111, 1114}, {1200, 1201}, {1300, 1306},
                                   {1500, 1508}, {1550, 1550}, {1552, 1571}, {1600, 1609}};

bool IsCatalogued(long id) {
  for (const IdRange& r : kCatalogued)
    if (id >= r.first && id <= r.last) return true;
  return false;
}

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
  if (IsCatalogued(id)) {
    const wxString name = FunctionName.empty() ? wxString::Format("Function %ld", id) : FunctionName;
    Error(name + " is not available yet.");
  }
  return kRunFailed;
}
