// The module classes by the thousands of the function ID (1 generic,
// 2 arithmetic, 3 analysis, 4 Fourier, 5 wavelet, 6 nonlinear). Each module
// class registers itself once (see modules/module_factory.h); the runner and
// the macro interpreter create a module for a function ID through it.
#pragma once

#include <memory>

class CTovCModul;

using CTovModuleMaker = std::unique_ptr<CTovCModul> (*)();

// Registers the maker of the module class for IDs thousands*1000 ..
// thousands*1000 + 999. A second registration for the same thousands is
// refused (false).
bool RegisterModuleClass(long thousands, CTovModuleMaker maker);

// A new module for the function ID, or null when no class serves its thousands.
std::unique_ptr<CTovCModul> CreateModuleFor(long id);
