// The dispatch of the generic module: its method families and its entry point.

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

using Family = GenericTable (*)();
constexpr Family kFamilies[] = {
    generic_methods::Edit,       generic_methods::Bookkeeping, generic_methods::Sampling,
    generic_methods::Generators, generic_methods::Statistics,  generic_methods::Regressions,
    generic_methods::Tests,      generic_methods::CurveFits,
};

}  // namespace

const GenericEntry* FindGenericMethod(long id) {
  for (Family family : kFamilies)
    if (const GenericEntry* e = FindDispatchEntry<CTovCModulGeneric>(family(), id)) return e;
  return nullptr;
}

short CTovCModulGeneric::Execute(long id) {
  if (const GenericEntry* e = FindGenericMethod(id)) return e->run(*this);
  if (IsCatalogued(id)) {
    const wxString name = FunctionName.empty() ? wxString::Format("Function %ld", id) : FunctionName;
    Error(name + " is not available yet.");
  }
  return kRunFailed;
}
