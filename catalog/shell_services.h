// What the function runner needs of the application shell and of the signal
// bar. The application implements this interface over its main frame and
// signal bar; tests implement it with fakes.
//
// Threads: the members marked (any thread) are called from function threads
// too and must be thread-safe; the others are called on the main thread.
#pragma once

#include <array>
#include <cstdint>

#include "catalog/window_requests.h"

class CTovSignal;
struct CTovFuncRecord;

class CTovShellServices {
 public:
  virtual ~CTovShellServices() = default;

  // --- signal bar ---
  // The selected signals in selection order, linked through NextSelected;
  // null when nothing is selected.
  virtual CTovSignal* GetSelectedChain() = 0;
  // Use count of the listed signal with that serial number + 1 / - 1 (any
  // thread). A signal with a use count above 0 cannot be deleted.
  virtual void IncUse(int32_t serial) = 0;
  virtual void DecUse(int32_t serial) = 0;
  // Validates and takes ownership of the signal: its new position, or -1 when
  // refused (the signal then stays with the caller). Worker threads pass
  // noIcon true; the refresh request builds the icons later (any thread).
  virtual int16_t AddSignal(CTovSignal* signal, bool noIcon) = 0;
  // Redraws the icon bar after a run in the GUI thread.
  virtual void RedrawSignalBar() = 0;

  // --- main frame ---
  // The running-thread list: the frame refuses to close while it is not
  // empty ("Can't close application.\nThere are running threads.").
  // RegisterThread adds the thread and raises the count; UnregisterThread
  // with a thread removes it, with null lowers the count (any thread).
  virtual void RegisterThread(const void* thread) = 0;
  virtual void UnregisterThread(const void* thread) = 0;
  // Appends a request to the main thread's window-request queue (any thread).
  virtual void QueueWindowRequest(const CTovWindowRequest& request) = 0;
  // Preferences: "Open result window after function call" and "Show function
  // calls in the message window" (any thread).
  virtual bool OpenResultWindow() const = 0;
  virtual bool ShowFunctionCalls() const = 0;

  // --- parameter input (main thread) ---
  // Asks for the parameters of a function with parameters: a file selector
  // when the first parameter is a file name (type 5 opening, 6 saving), else
  // the parameter dialog built from the record and the selected signals. On
  // OK it writes the texts and answers 5100; else 5101. Without a dialog
  // (batch and hidden modes, tests) the answer is 5101.
  virtual int EditParameters(const CTovFuncRecord& rec, std::array<wxString, 15>* texts) {
    (void)rec;
    (void)texts;
    return 5101;
  }
};
