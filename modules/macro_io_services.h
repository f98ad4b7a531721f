// What the macro input/output module needs of the application: the signal
// bar and the main thread's window-request queue. The application installs
// one object for the whole run; without one, the functions that hand signals
// to or take them from the signal bar fail and no window is requested.
#pragma once

#include "catalog/window_requests.h"

class CTovSignalBar;

class CTovMacroIoServices {
 public:
  virtual ~CTovMacroIoServices() = default;
  // The signal bar (any thread: its operations lock by themselves); null when none.
  virtual CTovSignalBar* SignalBar() { return nullptr; }
  // Appends a window request for the main thread (any thread).
  virtual void QueueWindowRequest(const CTovWindowRequest& /*request*/) {}
};

// The services of the running program (null: none). Set once at start-up.
void SetMacroIoServices(CTovMacroIoServices* services);
CTovMacroIoServices* MacroIoServices();
