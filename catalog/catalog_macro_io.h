// The catalogue of the 22 macro-only input/output functions (IDs 120000 to
// 120021, executed by CTovCModulInpOut). None has a menu label or a
// description, so no function menu shows them; macros call them by name.
#pragma once

class CTovFuncStore;

// Registers the functions in their fixed order. The catalogue's BuildInpOut
// calls it; a refusal is reported by the store and the builder goes on.
void BuildMacroInpOut(CTovFuncStore* store);
