/*
 * Connects the macro host to module creation and to the signal bar; a signal lookup yields null
 * when the services or the bar are absent.
 */
#include "macro/macro_host.h"

#include "catalog/module.h"
#include "catalog/module_registry.h"
#include "modules/macro_io_services.h"
#include "signal/signal_bar.h"

std::unique_ptr<CTovCModul> CTovMacroHost::CreateModule(long id) { return CreateModuleFor(id); }

CTovSignal* CTovMacroHost::FindListedSignal(long serial) {
  CTovMacroIoServices* services = MacroIoServices();
  CTovSignalBar* bar = services ? services->SignalBar() : nullptr;
  return bar ? bar->FindSignal(static_cast<int32_t>(serial)) : nullptr;
}
