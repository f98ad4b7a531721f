/*
 * Takes a function from a menu choice to signals in the signal bar. StartFunction looks up the
 * record, claims the run, prepares a module with parameters and options, and hands it either to a
 * run at once in the caller or to a CTovFuncThread. The thread object owns the module, delivers
 * its outputs through the shell services, releases inputs and run count, and deletes itself. The
 * run count raised by BeginRun and the use counts raised on the inputs must each be given back on
 * every path, including a failed start.
 */
#include <algorithm>
#include <exception>
#include <thread>

#include "catalog/func_catalog.h"
#include "catalog/module.h"
#include "catalog/module_registry.h"
#include "numlib/bridge.h"

namespace {

// A run counts as successful when it delivered as many results as it counted, at least one.
bool Succeeded(short result, const CTovCModul& m) { return result == m.ResultCount && result >= 1; }

}  // namespace

// Answers 5101 for an unknown ID and 5100 for a function without parameters; otherwise the result
// is that of EditParameters, which works on the same ParamTexts that StartFunction later passes to
// the module.
int CTovFuncRunner::ShowDialog(int32_t id) {
  const CTovFuncRecord* rec = Find(id);
  if (!rec) return 5101;
  if (rec->ParamCount == 0) return 5100;
  return Owner->EditParameters(*rec, &ParamTexts);
}

void CTovFuncRunner::StartFunction(int32_t id) {
  CTovFuncRecord* rec = Find(id);
  // Only the analysis modules (IDs 1000 to 6999) run from the menus; the
  // input/output functions run inside macros only.
  if (!rec || id < 1000 || id >= 7000) return;
  // A GUI run is only checked and raises no RunCount, so the paths below call EndRun for thread
  // runs alone.
  const bool gui = rec->RunMode == CTovFuncRunMode::GuiThread;
  // A thread run checks its exclusion and raises its RunCount in one step.
  if (gui ? !CheckThreadStart(id) : !BeginRun(id, rec->RunMode == CTovFuncRunMode::Exclusive)) return;

  std::unique_ptr<CTovCModul> module = CreateModuleFor(id);
  if (!module) {
    // Gives back the count BeginRun raised; otherwise an exclusive function could not start again.
    if (!gui) EndRun(id);
    return;
  }
  module->FunctionId = id;
  module->FunctionName = rec->Name;
  module->Gaps = rec->Gaps;
  module->SetParams(ParamTexts.data(), static_cast<short>(std::min(rec->ParamCount, kMaxSignals)),
                    rec->InCount != 0 ? Owner->GetSelectedChain() : nullptr);
  CurrentModule() = module.get();
  module->CheckParameters(rec);
  // Begins with the startup options because GetOptions leaves fields untouched when their option
  // function is not registered.
  CTovFuncOptions options = kStartupFuncOptions;
  GetOptions(&options);
  module->FuncOptions = options;
  if (Owner->ShowFunctionCalls()) module->PrintHistory();

  if (gui)
    RunInGuiThread(rec, std::move(module));
  else
    RunInFunctionThread(rec, std::move(module));
  // The module has been moved away by now and may already be destroyed, so the pointer must not
  // stay behind.
  CurrentModule() = nullptr;
}

void CTovFuncRunner::RunInGuiThread(CTovFuncRecord* rec, std::unique_ptr<CTovCModul> module) {
  const short r = module->RunFunction(rec->Id, rec->InKind.data());
  if (Succeeded(r, *module)) {
    for (short i = 0; i < module->GetOutputCount(); ++i) {
      CTovSignal* s = module->GetOutput(i);
      // The output is detached only after the signal bar accepted it; a refused one stays with the
      // module.
      if (s && module->ValidateOutput(i) && Owner->AddSignal(s, false) >= 0) module->DetachOutput(i);
    }
  }
  Owner->RedrawSignalBar();
}

void CTovFuncRunner::RunInFunctionThread(CTovFuncRecord* rec, std::unique_ptr<CTovCModul> module) {
  // Inputs are marked in use before the thread exists, since Entry may release them before Run
  // even returns.
  for (short i = 0; module->GetInputSerial(i) > 0; ++i) Owner->IncUse(static_cast<int32_t>(module->GetInputSerial(i)));
  auto* thread = new CTovFuncThread(rec->Id, std::move(module), rec, this, Owner);
  Owner->RegisterThread(thread);
  if (!thread->Run()) {
    // Everything the start raised is released again.
    msg_error("Can't start thread!");
    CTovCModul* m = thread->Module.get();
    for (short i = 0; m && m->GetInputSerial(i) > 0; ++i) Owner->DecUse(static_cast<int32_t>(m->GetInputSerial(i)));
    EndRun(rec->Id);
    Owner->UnregisterThread(nullptr);
    Owner->UnregisterThread(thread);
    delete thread;
  }
}

// ---------------------------------------------------------------- function thread

CTovFuncThread::CTovFuncThread(int32_t id, std::unique_ptr<CTovCModul> module, CTovFuncRecord* record,
                               CTovFuncStore* store, CTovShellServices* services)
    : FuncId(id), Module(std::move(module)), Record(record), store_(store), services_(services) {}

CTovFuncThread::~CTovFuncThread() = default;

bool CTovFuncThread::Run() {
  try {
    std::thread([this] {
      Entry();
      OnExit();
      delete this;
    }).detach();
    // Touches no member: the new thread may already have deleted this object.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void CTovFuncThread::Entry() {
  CTovCModul* m = Module.get();
  CurrentModule() = m;
  m->SetThreadMode();
  const short r = m->RunFunction(FuncId, Record->InKind.data());
  if (Succeeded(r, *m)) {
    const bool open = services_->OpenResultWindow();
    for (short i = 0; i < m->GetOutputCount(); ++i) {
      CTovSignal* s = m->GetOutput(i);
      if (!s || !m->ValidateOutput(i)) continue;
      // The serial is read while the module still holds the signal, before AddSignal hands it
      // over.
      const int32_t serial = s->GetSerial();
      if (services_->AddSignal(s, true) < 0) continue;
      m->DetachOutput(i);  // the signal bar owns it now
      if (open) services_->QueueWindowRequest(CTovWindowRequest::OpenSignal(serial));
    }
    services_->QueueWindowRequest(CTovWindowRequest::Refresh());
  }
  // Inputs are released in every case, also after a failed or aborted run.
  for (short i = 0; m->GetInputSerial(i) != -1; ++i)
    if (m->GetInputSerial(i) >= 0) services_->DecUse(static_cast<int32_t>(m->GetInputSerial(i)));
  store_->EndRun(FuncId);
  CurrentModule() = nullptr;
  Module.reset();
  Record = nullptr;
  services_->UnregisterThread(nullptr);
}

void CTovFuncThread::OnExit() { services_->UnregisterThread(this); }
