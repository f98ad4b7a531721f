// The one dispatch style of the modules: a module class (the generic module:
// each of its method families) lists the function IDs it executes in a
// constant table of entries. An entry reads the parameters its ID needs (by
// index, in the catalogue's order) and calls the method; Execute looks the ID
// up in the table:
//
//   const CTovDispatchEntry<CTovCModulArith> kDispatch[] = {
//       {2001, [](CTovCModulArith& m) { return m.MultConst(m.GetParamDouble(0)); }},
//   };
//   short CTovCModulArith::Execute(long id) { return RunDispatchEntry(kDispatch, id, *this); }
#pragma once

#include <algorithm>
#include <span>
#include <type_traits>

#include "catalog/module.h"

template <class Module>
struct CTovDispatchEntry {
  long id;
  // The method's result: the number of outputs, 0 for none, or kRunFailed.
  short (*run)(Module&);
};

template <class Module>
using CTovDispatchTable = std::span<const CTovDispatchEntry<Module>>;

// The entry of id, or null when the table has none.
template <class Module>
const CTovDispatchEntry<Module>* FindDispatchEntry(std::type_identity_t<CTovDispatchTable<Module>> table, long id) {
  const auto it = std::find_if(table.begin(), table.end(), [id](const CTovDispatchEntry<Module>& e) { return e.id == id; });
  return it == table.end() ? nullptr : &*it;
}

// The result of id's entry run on m; kRunFailed when the table has none.
template <class Module>
short RunDispatchEntry(std::type_identity_t<CTovDispatchTable<Module>> table, long id, Module& m) {
  const CTovDispatchEntry<Module>* e = FindDispatchEntry<Module>(table, id);
  return e ? e->run(m) : kRunFailed;
}
