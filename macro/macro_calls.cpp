// Calls from a running macro: catalogue functions in a module object of the
// running thread, macro functions in a new activation on the same interpreter.
#include <algorithm>

#include "catalog/func_store.h"
#include "catalog/module.h"
#include "macro/macro_host.h"
#include "macro/macro_interpreter.h"
#include "macro/macro_tokens.h"
#include "macro/macro_values.h"
#include "numlib/bridge.h"
#include "signal/listed_signal.h"

namespace {

// CallCatalogFunction compares call IDs with these two values: the first can change its signal in
// place inside a loop, the second returns signals that stay with the signal bar.
constexpr int32_t kSetValueId = 120017;
constexpr int32_t kGetSignalsId = 120007;

bool IsIntegerText(const std::string& t) {
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  // An empty text or a lone sign is no integer. Blanks are not skipped either, so " 3" goes on to
  // the comparison with the option texts.
  if (i >= t.size()) return false;
  return std::all_of(t.begin() + static_cast<long>(i), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Clears the thread's current module when a call ends, however it ends.
struct CurrentModuleScope {
  // The former module is kept and put back, so a call made while another module is current does
  // not lose that one.
  explicit CurrentModuleScope(CTovCModul* m) : previous(CurrentModule()) { CurrentModule() = m; }
  ~CurrentModuleScope() { CurrentModule() = previous; }
  CTovCModul* previous;
};

}  // namespace

// Slides a window of three characters over the option and adds 3 for each window that occurs in
// the text. Option "Linear" against "linear" scores 9: "Lin" is missing, while "ine", "nea" and
// "ear" are found. Options shorter than three characters score 0.
int OptionSimilarity(const std::string& option, const std::string& text) {
  int score = 0;
  for (size_t i = 0; i + 3 <= option.size(); ++i) {
    // Windows with a blank in the middle after another character, such as "a b", are left out of
    // the score.
    if (option[i + 1] == ' ' && option[i] != ' ') continue;
    if (text.find(option.substr(i, 3)) != std::string::npos) score += 3;
  }
  return score;
}

std::string MatchOptionText(const std::string& text, const std::vector<std::string>& options, int* similar) {
  *similar = -1;
  // A number is taken as the option index itself and is not compared with the length of the list;
  // similar stays -1, which tells the caller that nothing was guessed.
  if (IsIntegerText(text)) return text;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i] == text) return std::to_string(i);
  int best = 0, bestScore = 0;
  for (size_t i = 0; i < options.size(); ++i) {
    int s = OptionSimilarity(options[i], text);
    // The strict comparison keeps the first of equally good options. When nothing matches at all,
    // the answer is option 0, also for an empty list, so the caller must check similar against the
    // size of the list.
    if (s > bestScore) {
      bestScore = s;
      best = static_cast<int>(i);
    }
  }
  *similar = best;
  return std::to_string(best);
}

void CTovMacroRun::StoreResults(const CTovMacroDecl& receiving, bool signals) {
  // An indexed receiver such as v[2] takes the first result only, while a whole variable takes one
  // result text per element.
  if (receiving.HasIndex()) {
    long e = ElementNumber(receiving);
    ElementOf(receiving.Slot, e, receiving.Line) = interp_->ResultTexts[0];
  } else {
    const int16_t dim = DimensionOf(receiving);
    for (int e = 0; e < dim && e < kMacroTableSize; ++e)
      ElementOf(receiving.Slot, e, receiving.Line) = interp_->ResultTexts[static_cast<size_t>(e)];
  }
  if (!signals) return;
  // State 100 marks a signal this run does not know yet. Entering it here with 2 lets the next
  // pass of the loop change it in place, and it must happen before RunCall enters the remaining
  // unknown signals with 1.
  if (setvalue_marker_ && interp_->ResultSignals[0] && SignalState(interp_->ResultSignals[0]->GetSerial()) == 100) {
    AddSignal(interp_->ResultSignals[0], 2);
    setvalue_marker_ = false;
    ++loop_signals_;
  }
}

int CTovMacroRun::RunCall(const CTovMacroCall& call) {
  // The table is shared through the interpreter; a signal left from an earlier call would
  // otherwise be taken for a result of this one.
  for (auto& s : interp_->ResultSignals) s = nullptr;
  int status = -1;
  // The ID alone selects the kind of call: below 0x40000 the catalogue, from there on a macro
  // function. The compiler leaves -1 for a name it could not resolve.
  if (call.ID >= 0 && call.ID < 0x40000)
    status = CallCatalogFunction(call);
  else if (call.ID >= 0x40000)
    status = CallMacroFunction(call);
  else
    Fault("Cannot find function (" + call.Name + ")", call.Result.Line);
  if (status == 0 && call.Result.Slot >= 0) StoreResults(call.Result, call.Result.Type == LY_SIGNAL);
  // Every signal a call made belongs to the caller from now on.
  for (CTovSignal* s : interp_->ResultSignals)
    if (s && SignalState(s->GetSerial()) == 100) AddSignal(s, 1);
  // A marker that was not used up must not reach the next call, whose result would then be entered
  // as a loop signal.
  setvalue_marker_ = false;
  return status;
}

bool CTovMacroRun::PassParameters(const CTovMacroCall& call, CTovCModul* module, const CTovFuncRecord& record) {
  bool ok = true;
  Trace(call.Name + "(", 1);
  size_t first = 0;
  // Only a signal in first place becomes module input. The other arguments are parameters, and
  // first shifts their numbers: in f(s, 3, 4) the value 3 belongs to record parameter 0.
  const bool hasInputs = !call.Args.empty() && call.Args[0].Type == LY_SIGNAL;
  if (hasInputs) {
    const CTovMacroDecl& a = call.Args[0];
    const int n = a.HasIndex() ? 1 : DimensionOf(a);
    for (int e = 0; e < n; ++e) {
      std::string text = OperandText(a, a.HasIndex() ? -1 : e);
      CTovSignal* s = FindSignal(text);
      if (!s) {
        // The loop goes on after an unknown signal so that the others are reported too; the false
        // result then keeps the function from running.
        ok = false;
        Fault("Unknown signal", a.Line);
        continue;
      }
      module->AddInput(s);
      Trace("sig(" + text + "),", 1);
    }
    first = 1;
  }
  for (size_t k = first; k < call.Args.size(); ++k) {
    const CTovMacroDecl& a = call.Args[k];
    const size_t p = k - first;
    // A variable without index or attribute passes each element as a parameter of its own, so one
    // of dimension 3 adds three. Constants and single elements add one.
    const bool whole = !a.HasIndex() && a.Slot >= 0 && a.Attribute < 0;
    const int n = whole ? DimensionOf(a) : 1;
    for (int e = 0; e < n; ++e) {
      std::string text = OperandText(a, whole ? e : -1);
      if (p < record.Params.size() && record.Params[p].ParamType == TYPE_OPTION) {
        std::vector<std::string> options;
        for (const wxString& o : record.Params[p].Options) options.push_back(o.utf8_string());
        int similar = -1;
        text = MatchOptionText(text, options, &similar);
        // The range test is needed because an empty option list also gives similar = 0.
        if (similar >= 0 && static_cast<size_t>(similar) < options.size())
          msg_error_raw(("Can't find string in option list, but use similar" +
                         options[static_cast<size_t>(similar)])
                            .c_str());
      }
      module->AddParam(wxString::FromUTF8(text));
      Trace(text + ",", 1);
    }
  }
  Trace(")\n", 1);
  return ok;
}

int CTovMacroRun::TakeResults(CTovCModul* module, int r) {
  // Results are taken only when the module returns exactly its result count. A negative return is
  // a failure; any other mismatch, such as 0, takes nothing and still counts as success.
  if (r != module->ResultCount || r < 1) return r < 0 ? -1 : 0;
  Trace("return = ", 1);
  int status = 0;
  if (module->GetOutputCount() > 0) {
    for (short i = 0; i < module->GetOutputCount() && i < kMacroTableSize; ++i) {
      if (module->ValidateOutput(i) <= 0) {
        // The remaining outputs are still taken, so that RunCall can enter them for the caller
        // even though the call fails.
        status = -1;
        continue;
      }
      CTovSignal* s = module->GetOutput(i);
      if (!s) continue;
      // The signal is used after the call, but the module ends with CallCatalogFunction, so the
      // two are separated first.
      module->DetachOutput(i);
      // A signal the run knows already (a changed input) stays whose it is.
      interp_->ResultSignals[static_cast<size_t>(i)] = s;
      interp_->ResultTexts[static_cast<size_t>(i)] = std::to_string(static_cast<long>(s->GetSerial()));
      Trace("sig(" + interp_->ResultTexts[static_cast<size_t>(i)] + "),", 1);
    }
  } else {
    for (short i = 0; i < module->ResultCount && i < kMacroTableSize; ++i) {
      interp_->ResultTexts[static_cast<size_t>(i)] = module->Results[static_cast<size_t>(i)].utf8_string();
      Trace(interp_->ResultTexts[static_cast<size_t>(i)] + ",", 1);
    }
  }
  Trace("\n", 1);
  return status;
}

bool CTovMacroRun::StoreValueOutputs(const CTovMacroCall& call, CTovCModul* module) {
  const int n = module->ReturnCount;
  if (n <= 0) return true;
  if (static_cast<int>(call.Args.size()) < n) return false;
  for (int i = 0; i < n; ++i) {
    // The values passed back belong to the last n arguments: with five arguments and n = 2 they go
    // to numbers 3 and 4, counted from 0.
    const CTovMacroDecl& a = call.Args[call.Args.size() - static_cast<size_t>(n) + static_cast<size_t>(i)];
    if (a.Slot < 0) continue;
    ElementOf(a.Slot, a.HasIndex() ? ElementNumber(a) : 0, a.Line) =
        module->Returns[static_cast<size_t>(i)].utf8_string();
  }
  return true;
}

int CTovMacroRun::CallCatalogFunction(const CTovMacroCall& call) {
  CTovFuncStore* store = interp_->MutableCatalog();
  CTovFuncRecord* record = store ? store->Find(call.ID) : nullptr;
  const int line = call.Result.Line;
  if (!record) {
    Fault("Cannot find function (" + call.Name + ")", line);
    return -1;
  }
  std::unique_ptr<CTovCModul> module = interp_->Host().CreateModule(call.ID);
  if (!module) {
    Fault("No module for function (" + call.Name + ")", line);
    return -1;
  }
  // Declared after the module, so it is destroyed first and the thread's current module is reset
  // before the module is deleted.
  CurrentModuleScope scope(module.get());
  module->ThreadMode = 1;
  module->FunctionId = call.ID;
  module->FunctionName = record->Name;
  module->Gaps = record->Gaps;
  bool ok = PassParameters(call, module.get(), *record);
  // Here the function is told how many results are wanted, as one more parameter: "-1" without a
  // receiver, "1" for a single element, else the dimension, such as "3".
  if (record->OutCount == -1) {
    std::string count = call.Result.Slot < 0 ? "-1" : call.Result.HasIndex() ? "1" : std::to_string(DimensionOf(call.Result));
    module->AddParam(wxString::FromUTF8(count));
  }
  module->CheckParameters(record);
  module->FuncOptions = Options;
  // From here on each return needs its EndRun; a refused start has none.
  if (!store->BeginRun(call.ID, record->RunMode != CTovFuncRunMode::FunctionThread)) {
    Fault("Call of (" + call.Name + ") refused", line);
    return -1;
  }
  int r = -1;
  if (ok) {
    if (!module->CheckInputTypes(record)) {
      store->EndRun(call.ID);
      ++frame_.faults;
      interp_->ReportRunError("Illegal input signal type for this function!", line);
      return -1;
    }
    // This is the form x = f(x, ...) on a single signal inside a loop. The first pass runs
    // normally and sets the marker, so that StoreResults enters the new signal with state 2. Later
    // passes find that state and change the signal directly instead of making another one.
    const bool inPlace = call.ID == kSetValueId && in_loop_ && !call.Args.empty() && call.Result.Slot >= 0 &&
                         call.Result.Slot == call.Args[0].Slot && !call.Result.HasIndex() &&
                         !call.Args[0].HasIndex() && DimensionOf(call.Result) == 1;
    if (inPlace) {
      std::string serial = OperandText(call.Args[0], -1);
      if (SignalState(MacroLong(serial)) == 2) {
        r = module->SetValue() ? 1 : -1;
        store->EndRun(call.ID);
        if (r < 0) {
          Fault("Call of (" + call.Name + ") failed", line);
          return -1;
        }
        // No new signal exists, so there is none to enter; the unchanged serial number is stored
        // back into the receiver.
        interp_->ResultSignals[0] = nullptr;
        interp_->ResultTexts[0] = serial;
        return 0;
      }
      setvalue_marker_ = true;
    }
    r = module->RunFunction(call.ID, record->InKind.data());
  }
  store->EndRun(call.ID);
  // Only these two functions pass changed options on to later calls. Changes that others make end
  // with their module.
  if (call.ID == 1016 || call.ID == 4200) Options = module->FuncOptions;
  if (!ok) return -1;
  int status = TakeResults(module.get(), r);
  if (status == 0 && !StoreValueOutputs(call, module.get())) status = -1;
  if (status == 0 && call.ID == kGetSignalsId) {
    // The signals fetched from the signal bar stay the bar's: known, not owned.
    for (short i = 0; i < module->ResultCount && i < kMacroTableSize; ++i) {
      CTovSignal* s = interp_->Host().FindListedSignal(MacroLong(interp_->ResultTexts[static_cast<size_t>(i)]));
      if (!s) {
        status = -1;
        continue;
      }
      // Entered with 0 before RunCall looks for unknown signals, which it would enter with 1 as
      // the caller's own.
      AddSignal(s, 0);
      interp_->ResultSignals[static_cast<size_t>(i)] = s;
    }
  }
  if (status < 0) Fault("Call of (" + call.Name + ") failed", line);
  return status < 0 ? -1 : 0;
}

int CTovMacroRun::CallMacroFunction(const CTovMacroCall& call) {
  const CTovMacroFunction* found = interp_->FunctionById(call.ID);
  if (!found) {
    Fault("Cannot find function (" + call.Name + ")", call.Result.Line);
    return -1;
  }
  CTovMacroFunction* callee = const_cast<CTovMacroFunction*>(found);
  // The callee gets a run of its own, while arguments and results travel as texts through the
  // tables of the shared interpreter.
  CTovMacroRun run(interp_);
  Trace(call.Name + "(", 1);
  for (size_t k = 0; k < call.Args.size() && k < kMacroTableSize; ++k) {
    const CTovMacroDecl& a = call.Args[k];
    const bool whole = !a.HasIndex() && a.Slot >= 0 && a.Attribute < 0;
    const int n = whole ? DimensionOf(a) : 1;
    for (int j = 0; j < n && j < kMacroTableSize; ++j) {
      std::string text = OperandText(a, whole ? j : -1);
      interp_->CallArguments[k][static_cast<size_t>(j)] = text;
      if (a.Type == LY_SIGNAL && a.Attribute < 0) {
        Trace("sig(" + text + "),", 1);
        // Serial number 0 stands for no signal and is passed on without a lookup.
        if (MacroLong(text) == 0) continue;
        CTovSignal* s = FindSignal(text);
        if (s)
          run.AddSignal(s, 0);
        else
          Fault("Unknown signal", a.Line);
      } else {
        Trace(text + ",", 1);
      }
    }
  }
  Trace(")\n", 1);
  // Any fault counted in this frame, such as an unknown signal above, keeps the callee from
  // starting.
  if (frame_.faults > 0) return -1;
  int status = run.RunFunction(callee);
  if (status == 0) {
    for (size_t k = 0; k < call.Args.size() && k < kMacroTableSize; ++k) {
      // Passed-back values are copied only after a successful run; a constant has no slot and is
      // skipped.
      if (interp_->ByRefFlags[k] != 1) continue;
      const CTovMacroDecl& a = call.Args[k];
      if (a.Slot < 0) continue;
      if (a.HasIndex()) {
        ElementOf(a.Slot, ElementNumber(a), a.Line) = interp_->ByRefOutputs[k][0];
      } else {
        const int16_t dim = DimensionOf(a);
        for (int j = 0; j < dim && j < kMacroTableSize; ++j)
          ElementOf(a.Slot, j, a.Line) = interp_->ByRefOutputs[k][static_cast<size_t>(j)];
      }
    }
  }
  return status;
}
