// Starting a macro function from the menus or the start dialog, and the
// macro thread that runs it.
#include <algorithm>
#include <thread>

#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "macro/macro_tokens.h"
#include "macro/macro_values.h"
#include "modules/macro_io_services.h"
#include "numlib/bridge.h"
#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

CTovSignalBar* Bar() {
  CTovMacroIoServices* s = MacroIoServices();
  return s ? s->SignalBar() : nullptr;
}

// The remembered texts of a first start, derived from the option strings: a
// trailing number of more than two strings is the default (and leaves the
// list); of exactly two strings the second is the default text.
void InitRemembered(CTovMacroHead* head) {
  // Set even when there are no options, so StartWithArguments comes here once per function. It has
  // to: the default is cut out of the option list, and a second pass could cut another string.
  head->Remembered.emplace(head->Params.size());
  if (!head->Options) return;
  for (size_t k = 0; k < head->Params.size(); ++k) {
    auto& list = (*head->Options)[k];
    if (!list) continue;
    std::vector<std::string>& texts = list->Texts;  // the strings, then one empty text
    const size_t n = texts.size() - 1;
    if (n > 2) {
      const std::string& last = texts[n - 1];
      // The strings "a", "b", "2" leave "a" and "b" and remember "2". If the last string is empty
      // or holds any other character, all stay and nothing is remembered.
      if (!last.empty() && last.find_first_not_of("+-0123456789") == std::string::npos) {
        (*head->Remembered)[k] = std::to_string(MacroLong(last));
        texts.erase(texts.begin() + static_cast<long>(n - 1));
      }
    } else if (n == 2) {
      (*head->Remembered)[k] = texts[1];
      // Of "a" and "x" only "a" stays in the list; here the default need not be a number.
      texts.erase(texts.begin() + 1);
    }
  }
}

}  // namespace

bool CTovMacroHost::IsMacroRunning() {
  if (!MacroRunningFlag()) return false;
  msg_error("A macro thread is running.\nCan't execute this function.");
  return true;
}

int CTovMacroManager::StartWithArguments(CTovMacroFunction* function, std::vector<std::vector<std::string>>* arguments,
                                         std::vector<CTovSignal*>* inputs) {
  CTovMacroHead& head = function->Head;
  arguments->assign(head.Params.size(), {});
  if (head.Params.empty()) return 1;
  // k becomes the number of leading signal parameters and n the signals they need in all:
  // dimensions 1 and 3 followed by a number give k = 2 and n = 4. The selection must match n
  // exactly.
  size_t k = 0;
  int n = 0;
  while (k < head.Params.size() && head.Params[k].Type == LY_SIGNAL) n += head.Params[k++].Dimension;
  if (k > 0) {
    CTovSignalBar* bar = Bar();
    if (!bar || bar->CheckSelection(static_cast<int16_t>(n), 0, false) != n) {
      ReportError("Didn't select the correct number of signals.");
      return 0;
    }
    CTovSignal* s = bar->GetSelectedChain();
    for (size_t p = 0; p < k; ++p)
      for (int j = 0; j < head.Params[p].Dimension && s; ++j, s = s->NextSelected) {
        inputs->push_back(s);
        // Signals marked here stay busy until ClearBusy, which StartMacro calls when the start is
        // given up and the macro thread when it is done.
        bar->SetBusy(s->GetSerial());
        (*arguments)[p].push_back(std::to_string(static_cast<long>(s->GetSerial())));
      }
  }
  if (k < head.Params.size()) {
    if (!head.Remembered) InitRemembered(&head);
    // The dialog gets a copy, so cancelling it leaves the remembered texts as they were.
    std::vector<std::string> texts = *head.Remembered;
    if (!Host().AskMacroParameters(*function, static_cast<int>(k), &texts)) return 0;
    texts.resize(head.Params.size());
    for (size_t p = k; p < head.Params.size(); ++p) {
      (*arguments)[p].push_back(texts[p]);
      (*head.Remembered)[p] = texts[p];
    }
  }
  return 1;
}

bool CTovMacroManager::StartDialog() {
  if (Host().IsMacroRunning()) return false;
  std::vector<std::string> names;
  for (int p = 0; p < ProgramCount(); ++p)
    for (const auto& f : Program(p)->Functions)
      if (f.Export == 1) names.push_back(f.Head.Name);
  if (names.empty()) return false;
  std::sort(names.begin(), names.end());
  std::string chosen;
  if (!Host().ChooseMacro(names, &chosen)) return false;
  const int32_t id = FindExportFunction(chosen);
  return id >= 0 && StartMacro(id);
}

bool CTovMacroManager::StartMacro(int32_t id) {
  if (Host().IsMacroRunning()) return false;
  // The ID may belong to a macro whose file is not loaded yet. After loading, the function is
  // looked up by name, and its new ID replaces the old one in the menu so that the next start
  // finds it directly.
  if (!FunctionById(id)) {
    std::string name, file;
    if (!FindUnloaded(id, &name, &file)) {
      ReportError("Can't start the macro, can't find ID.");
      return false;
    }
    if (!Host().AskLoadMacro(name, file)) return false;
    LoadMacro(file);
    const int32_t newId = FindExportFunction(name);
    if (newId < 0 || !FunctionById(newId)) return false;
    Host().ReplaceMenuItemId(id, newId);
    id = newId;
  }
  CTovMacroFunction* function = const_cast<CTovMacroFunction*>(FunctionById(id));
  std::vector<std::vector<std::string>> arguments;
  std::vector<CTovSignal*> inputs;
  if (!StartWithArguments(function, &arguments, &inputs)) {
    if (CTovSignalBar* bar = Bar()) bar->ClearBusy();
    return false;
  }
  const int16_t trace = Host().MacroTraceLevel();
  // An array argument is shown by its first element only, and an argument without texts as empty.
  auto first = [&arguments](size_t p) { return arguments[p].empty() ? std::string() : arguments[p][0]; };
  if (trace >= 1) {
    std::string line = "\n" + function->Head.Name + "(";
    for (size_t p = 0; p < arguments.size(); ++p) line += (p ? "," : "") + first(p);
    msg_report((line + ")\n").c_str());
  }
  if (Host().ShowMacroCalls()) {
    std::string line = "Start macro  : " + function->Head.Name + "(";
    for (size_t p = 0; p < arguments.size(); ++p) {
      if (p) line += ",";
      if (function->Head.Params[p].Type == LY_SIGNAL) {
        CTovSignal* s = Host().FindListedSignal(MacroLong(first(p)));
        line += "'" + (s ? s->GetTitle() : std::string()) + "'";
      } else {
        line += first(p);
      }
    }
    msg_output((line + ")\n").c_str());
  }
  // All of this is set before the thread exists, because the thread undoes it at its end; set
  // later, a short macro could leave the running flag on. ClearStop keeps a stop meant for an
  // earlier run from ending this one.
  Host().EnableStopItem(true);
  Host().SetMacroRunning(true);
  ClearStop();
  Host().RegisterThread(this);
  // The thread gets its own arguments and inputs, since the locals here may be gone while it runs.
  // It is detached and keeps using this manager, which has to outlive it.
  std::thread worker(&CTovMacroManager::RunInMacroThread, this, id, std::move(arguments), std::move(inputs), trace);
  worker.detach();
  return true;
}

void CTovMacroManager::RunInMacroThread(int32_t id, std::vector<std::vector<std::string>> arguments,
                                        std::vector<CTovSignal*> inputs, int16_t traceLevel) {
  const int status = RunMacro(id, arguments, inputs, traceLevel, true);
  const CTovMacroFunction* function = FunctionById(id);
  CTovSignalBar* bar = Bar();
  if (status == 0 && function && function->Head.Result.Type == LY_SIGNAL) {
    for (CTovSignal*& s : ResultSignals) {
      if (!s) continue;
      // A result signal is deleted when there is no bar or when adding it fails. One whose serial
      // the bar already lists is left alone.
      if (!bar || (!bar->FindSignal(s->GetSerial()) && bar->AddSignal(s, true) < 0)) delete s;
      s = nullptr;
    }
    if (CTovMacroIoServices* services = MacroIoServices()) services->QueueWindowRequest(CTovWindowRequest::Refresh());
  }
  if (bar) bar->ClearBusy();
  if (run_mode.load() == CTovRunMode::Interactive) Host().EnableStopItem(false);
  Host().UnregisterThread(nullptr);
  Host().UnregisterThread(this);
  // Cleared last: from here on another macro may start, and the cleanup above would then undo its
  // busy marks and its stop item.
  Host().SetMacroRunning(false);
}
