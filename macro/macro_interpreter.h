// The interpreter: executes compiled macro functions item by item.
//
// CTovMacroInterpreter is the layer of the macro manager object that every
// run shares: the result, argument and by-reference tables (one macro run at
// a time per manager) and the stop request. CTovMacroRun is one activation of
// one function: its frame of value texts and the signals it knows.
//
// All values are texts: numbers as decimal texts, a signal as the decimal
// serial number of its CTovSignal ("0" for none). Every fault that stops a
// run writes one Error-window text naming the function and the line, for
// example "In line 4 : Index out of range in function (F)!".
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/func_options.h"
#include "macro/macro_store.h"
#include "macro/program_records.h"

class CTovSignal;
class CTovCModul;
struct CTovFuncRecord;

inline constexpr int kMacroTableSize = 15;
inline constexpr int kMacroMaxActivations = 100;  // activations of one function at once
inline constexpr int kMacroMaxNesting = 100;      // nested statement arrays

class CTovMacroInterpreter : public CTovMacroStore {
 public:
  using Texts = std::array<std::string, kMacroTableSize>;

  Texts ResultTexts;
  std::array<CTovSignal*, kMacroTableSize> ResultSignals{};
  std::array<Texts, kMacroTableSize> CallArguments;  // [argument][element]
  std::array<Texts, kMacroTableSize> ByRefOutputs;   // [parameter][element]
  std::array<uint8_t, kMacroTableSize> ByRefFlags{};

  // "Stop running macro": written by the main thread, read after every item.
  void RequestStop() { stop_.store(true); }
  void ClearStop() { stop_.store(false); }
  bool StopRequested() const { return stop_.load(); }

  // Bounds the items a run may still execute (for tools such as the fuzz
  // target); a negative number means no bound. An exhausted budget stops
  // the run like a stop request.
  void SetItemBudget(long items) { budget_.store(items); }
  // Counts one item; false once the budget is exhausted.
  bool SpendItem() {
    long b = budget_.load();
    while (b > 0 && !budget_.compare_exchange_weak(b, b - 1)) {
    }
    return b != 0;
  }

  // A run error: "Error : " [+ "In line %d : "] + text. Not counted among the
  // compile errors; safe from the macro thread.
  void ReportRunError(const std::string& text, int line) const;

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> budget_{-1};
};

// One signal an activation knows.
// A signal of state 1 or 2 belongs to the activation and is deleted with it
// unless the signal bar holds it by then.
struct CTovMacroSignalEntry {
  int16_t State = 0;  // 0 known, 1 owned (made here), 2 made by SetValue in the running loop
  CTovSignal* Signal = nullptr;
};

class CTovMacroRun {
 public:
  explicit CTovMacroRun(CTovMacroInterpreter* interpreter);
  ~CTovMacroRun();  // ends the activation's signal list
  CTovMacroRun(const CTovMacroRun&) = delete;
  CTovMacroRun& operator=(const CTovMacroRun&) = delete;

  // Runs the function with the interpreter's call arguments: 0 when it ended
  // normally or by a return, -1 when it was stopped (a fault, a stop request,
  // a failed call or an exceeded limit).
  int RunFunction(CTovMacroFunction* function);

  // Writes the text to the Report window when the trace level is at least level.
  void Trace(const std::string& text, int level) const;

  // --- the signal list ---
  void AddSignal(CTovSignal* signal, int16_t state);  // unless listed already
  CTovSignal* FindSignal(long serial) const;
  CTovSignal* FindSignal(const std::string& serialText) const;
  int16_t SignalState(long serial) const;  // 100 when not listed
  void SetSignalState(const std::string& serialText, int16_t state);
  void OwnLoopSignals();  // every state 2 becomes 1
  // Hands a listed signal over to the caller: it leaves the list without being deleted.
  void Release(CTovSignal* signal);

  int16_t TraceLevel = 0;
  bool ThreadFlag = false;  // set by the macro thread
  CTovFuncOptions Options;

 private:
  struct Frame {
    CTovMacroFunction* function = nullptr;
    std::vector<const CTovMacroVar*> variables;  // by variable number
    std::vector<std::string> values;             // by value slot
    int faults = 0;
  };

  int RunItems(const std::vector<CTovMacroStatement>& items, bool inner);
  void RunOperation(const CTovMacroStatement& item);
  int RunReturn(const CTovMacroDecl& value);
  int RunCall(const CTovMacroCall& call);
  int CallCatalogFunction(const CTovMacroCall& call);
  int CallMacroFunction(const CTovMacroCall& call);
  void EndLoop();
  std::string ComputeValue(const CTovMacroOperation& op, int element);
  void Fault(const std::string& what, int line);

  // Element of a variable: its text, or the first element and a fault when outside.
  std::string& ElementOf(int16_t variable, long element, int line);
  long ElementNumber(const CTovMacroDecl& operand) const;
  // Operand text: element = -1 takes the operand's own index.
  std::string OperandText(const CTovMacroDecl& operand, long element);
  std::string AttributeText(const CTovSignal& signal, int attribute) const;
  int16_t DimensionOf(const CTovMacroDecl& operand) const;
  void StoreResults(const CTovMacroDecl& receiving, bool signals);
  bool PassParameters(const CTovMacroCall& call, CTovCModul* module, const CTovFuncRecord& record);
  int TakeResults(CTovCModul* module, int r);
  bool StoreValueOutputs(const CTovMacroCall& call, CTovCModul* module);

  CTovMacroInterpreter* interp_;
  int16_t condition_ = 0;
  Frame frame_;
  std::vector<CTovMacroSignalEntry> signals_;
  int16_t nesting_ = 0;
  bool setvalue_marker_ = false;
  int16_t loop_signals_ = 0;
  bool in_loop_ = false;
  int current_line_ = -1;
};

// The SIG_TYPE_ code of a signal kind (1..11).
int MacroSignalTypeCode(int32_t kind);

// Matches an option text against the options of a TYPE_OPTION parameter:
// an integer passes unchanged, an equal option text gives its index ("%d"),
// any other text the index of the most similar option (*similar then set).
std::string MatchOptionText(const std::string& text, const std::vector<std::string>& options, int* similar);
// The similarity score of an option against a text (3 per shared piece of
// three characters).
int OptionSimilarity(const std::string& option, const std::string& text);
