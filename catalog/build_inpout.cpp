// The macro input/output functions (IDs 120000-120021), registered from
// their own catalogue file.
#include "catalog/catalog_macro_io.h"
#include "catalog/func_catalog.h"

void CTovFuncCatalog::BuildInpOut() { BuildMacroInpOut(this); }
