// The function catalogue: the function store, the runner that starts
// catalogue functions on the selected signals, and the builders that register
// every catalogue function at construction.
//
//   CTovFuncStore   records and registration (func_store.h)
//   CTovFuncMenu    the function-menu model (func_menu.h)
//   CTovFuncRunner  starting a function in the GUI thread or a function thread
//   CTovFuncCatalog the object the main frame owns; its constructor runs the
//                   builders in their fixed order
//
// Every rule of a function lives in its registration (catalog/build_*.cpp):
// signals, parameters, ranges and defaults, its run policy (run mode,
// exclusion group, macro form) and its undefined-sample policy (CTovFuncRecord;
// a function registered without the setters runs in a function thread of its
// own, in no group, has a macro form and refuses gaps).
#pragma once

#include <array>
#include <memory>

#include "catalog/func_menu.h"
#include "catalog/shell_services.h"

class CTovCModul;

class CTovFuncRunner : public CTovFuncMenu {
 public:
  // services: the application shell and signal bar; not owned, outlives the runner.
  explicit CTovFuncRunner(CTovShellServices* services) : Owner(services) {}

  CTovFuncRecord* FindRecord(int32_t id) const { return Find(id); }

  // 5101 for an unregistered ID, 5100 at once for a function without
  // parameters, else the answer of the shell's parameter input, which fills
  // ParamTexts (main thread).
  int ShowDialog(int32_t id);

  // Starts the function on the selected signals with the first ParamCount
  // texts of ParamTexts (main thread); IDs outside 1000..6999 (the macro
  // input/output functions) start nothing. Functions of run mode GuiThread run at once
  // in the calling thread; all others in a new function thread, with their
  // RunCount and the use counts of their inputs raised until the thread ends.
  // Refusals are reported; nothing is returned.
  void StartFunction(int32_t id);

  CTovShellServices* Owner;
  // The parameter texts of the function being started (filled by the caller:
  // the parameter dialog, a file selector, the canvas popup, a test).
  std::array<wxString, kMaxSignals> ParamTexts;

 private:
  void RunInGuiThread(CTovFuncRecord* rec, std::unique_ptr<CTovCModul> module);
  void RunInFunctionThread(CTovFuncRecord* rec, std::unique_ptr<CTovCModul> module);
};

// A detached worker thread that runs one module, hands its valid outputs to
// the signal bar with window requests, releases the inputs and deletes itself.
class CTovFuncThread {
 public:
  CTovFuncThread(int32_t id, std::unique_ptr<CTovCModul> module, CTovFuncRecord* record, CTovFuncStore* store,
                 CTovShellServices* services);
  ~CTovFuncThread();
  // Starts the thread; false when it cannot be started (nothing of the run
  // is then released: the caller cleans up).
  bool Run();
  // The body of the thread; public so that a caller can run it in place.
  void Entry();
  void OnExit();
  bool IsDone() const { return !Module; }

  int32_t FuncId;
  std::unique_ptr<CTovCModul> Module;
  CTovFuncRecord* Record;

 private:
  CTovFuncStore* store_;
  CTovShellServices* services_;
};

class CTovFuncCatalog : public CTovFuncRunner {
 public:
  // Runs the builders and installs the catalogue's
  // hooks for the signal store (function names).
  explicit CTovFuncCatalog(CTovShellServices* services);
  ~CTovFuncCatalog();

  // The builders, one per module class, in the order the constructor runs them.
  void BuildAnalyse();    // 3000s
  void BuildArith();      // 2000s
  void BuildFourier();    // 4000s
  void BuildGeneric();    // 1000s
  void BuildCurveFits();  // 1550-1571: BuildGeneric calls it after EditComment
  void BuildWavelet();    // 5000s
  void BuildNonLinear();  // 6000s
  void BuildInpOut();     // 120000s
};
