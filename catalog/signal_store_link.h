// What the signal store reads of the catalogue (signal/catalog_services.h):
// the names of functions, through a hook the catalogue installs while it
// lives, and a function's inputs as plain values for the signal bar's
// selection checks.
#pragma once

#include "catalog/func_record.h"
#include "signal/catalog_services.h"

class CTovFuncStore;

// The input count and the 15 input kind masks of a record.
CTovFuncInputs FuncInputsOf(const CTovFuncRecord& rec);

// Makes function_name() answer from this store (the catalogue's constructor
// calls it); Remove undoes it when that store is the installed one.
void InstallCatalogueHooks(const CTovFuncStore* store);
void RemoveCatalogueHooks(const CTovFuncStore* store);
