// The statement loop, operations, operands, returns and the signal list of
// one activation.
#include <algorithm>
#include <cmath>

#include "catalog/func_store.h"
#include "macro/macro_host.h"
#include "macro/macro_interpreter.h"
#include "macro/macro_tokens.h"
#include "macro/macro_values.h"
#include "numlib/bridge.h"
#include "signal/listed_signal.h"

namespace {

// Spells an operator for the trace. OP_LE and OP_GE are the strict comparisons here, as in
// ComputeValue; the forms with equality are OP_LEQ and OP_GEQ.
const char* OperatorText(int op) {
  switch (op) {
    case OP_PLUS: return "+";
    case OP_MINUS: return "-";
    case OP_MUL: return "*";
    case OP_DIV: return "/";
    case OP_MOD: return "%";
    case OP_AND: return "&&";
    case OP_OR: return "||";
    case OP_LE: return "<";
    case OP_GE: return ">";
    case OP_LEQ: return "<=";
    case OP_GEQ: return ">=";
    case OP_EQ: return "==";
    case OP_NEQ: return "!=";
    default: return "";
  }
}

bool IsConstantType(int type) {
  return type == CONST_INT || type == CONST_FLOAT || type == CONST_STRING || type == CONST_BOOL;
}

// Activations and nested statement arrays of the runs on this thread. Each
// level is a few C++ frames; bounding their sum keeps a chain of mutually
// recursive functions (each within its own activation limit) off the end of
// the stack.
constexpr int kMacroMaxRunDepth = 1000;
thread_local int run_depth = 0;

// At the limit neither constructor nor destructor touches the counter, so the count stays
// balanced; whoever creates the guard has to test entered. A copy would count down twice, hence
// none is allowed.
struct RunDepthGuard {
  bool entered;
  RunDepthGuard() : entered(run_depth < kMacroMaxRunDepth) {
    if (entered) ++run_depth;
  }
  ~RunDepthGuard() {
    if (entered) --run_depth;
  }
  RunDepthGuard(const RunDepthGuard&) = delete;
  RunDepthGuard& operator=(const RunDepthGuard&) = delete;
};

}  // namespace

void CTovMacroInterpreter::ReportRunError(const std::string& text, int line) const {
  std::string s = line >= 0 ? "In line " + std::to_string(line + 1) + " : " + text : text;
  msg_error(s.c_str());
}

// Gives the number a macro reads as attribute 4, for example 2 for 1024 and 11 for 16. An unlisted
// value gives 1, the same as kind 1.
int MacroSignalTypeCode(int32_t kind) {
  switch (kind) {
    case 1: return 1;
    case 1024: return 2;
    case 128: return 3;
    case 256: return 4;
    case 512: return 5;
    case 32: return 6;
    case 64: return 7;
    case 2: return 8;
    case 4: return 9;
    case 8: return 10;
    case 16: return 11;
    default: return 1;
  }
}

CTovMacroRun::CTovMacroRun(CTovMacroInterpreter* interpreter) : interp_(interpreter) {
  if (interp_->Catalog()) interp_->Catalog()->GetOptions(&Options);
}

CTovMacroRun::~CTovMacroRun() {
  for (CTovMacroSignalEntry& e : signals_) {
    // A positive state means the run still has to delete the signal. If the host meanwhile lists
    // this very object under its serial, it is left alive and the entry is set to 0.
    if (e.State > 0 && interp_->Host().FindListedSignal(e.Signal->GetSerial()) == e.Signal) e.State = 0;
    if (e.State > 0) delete e.Signal;
  }
}

void CTovMacroRun::Trace(const std::string& text, int level) const {
  if (TraceLevel < level) return;
  msg_report(text.c_str());
}

// ------------------------------------------------------------------ signal list

void CTovMacroRun::AddSignal(CTovSignal* signal, int16_t state) {
  if (!signal) return;
  // One entry per serial keeps the lookups below unambiguous and stops the destructor from
  // deleting an object twice; a repeated add leaves the first state as it was.
  for (const auto& e : signals_)
    if (e.Signal == signal || e.Signal->GetSerial() == signal->GetSerial()) return;
  signals_.push_back({state, signal});
}

CTovSignal* CTovMacroRun::FindSignal(long serial) const {
  for (const auto& e : signals_)
    if (e.Signal->GetSerial() == serial) return e.Signal;
  return nullptr;
}

CTovSignal* CTovMacroRun::FindSignal(const std::string& serialText) const {
  return FindSignal(MacroLong(serialText));
}

int16_t CTovMacroRun::SignalState(long serial) const {
  for (const auto& e : signals_)
    if (e.Signal->GetSerial() == serial) return e.State;
  return 100;
}

void CTovMacroRun::SetSignalState(const std::string& serialText, int16_t state) {
  long serial = MacroLong(serialText);
  for (auto& e : signals_)
    if (e.Signal->GetSerial() == serial) e.State = state;
}

void CTovMacroRun::OwnLoopSignals() {
  for (auto& e : signals_)
    if (e.State == 2) e.State = 1;
}

void CTovMacroRun::Release(CTovSignal* signal) {
  for (auto& e : signals_)
    if (e.Signal == signal) e.State = 0;
}

// ------------------------------------------------------------------ frames

void CTovMacroRun::Fault(const std::string& what, int line) {
  // Counts and reports, but does not stop anything: the caller goes on with a substitute value,
  // and RunItems ends the activation after the current item.
  ++frame_.faults;
  std::string name = frame_.function ? frame_.function->Head.Name : std::string();
  interp_->ReportRunError(what + " in function (" + name + ")!", line);
}

std::string& CTovMacroRun::ElementOf(int16_t variable, long element, int line) {
  // Lookups that find no slot get this per-thread dummy, reset to "0" each time, so a caller can
  // read or assign through the reference without touching the frame.
  static thread_local std::string none;
  if (variable < 0 || static_cast<size_t>(variable) >= frame_.variables.size() || frame_.values.empty()) {
    Fault("Index out of range", line);
    none = "0";
    return none;
  }
  const CTovMacroVar* v = frame_.variables[static_cast<size_t>(variable)];
  // The element is checked before it is added, so a huge index cannot wrap.
  long slot = v->FirstSlot;
  // With FirstSlot 3 and LastSlot 7, elements 0 to 4 pass and 5 is reported. After the report the
  // slot stays at the first element.
  if (element < 0 || element > static_cast<long>(v->LastSlot) - v->FirstSlot)
    Fault("Index out of range", line);
  else
    slot += element;
  if (slot < 0 || static_cast<size_t>(slot) >= frame_.values.size()) {
    none = "0";
    return none;
  }
  return frame_.values[static_cast<size_t>(slot)];
}

// An index variable supplies the number in its first slot. An operand without index, or an index
// variable outside the frame, gives element 0 without a fault.
long CTovMacroRun::ElementNumber(const CTovMacroDecl& operand) const {
  if (!operand.HasIndex()) return 0;
  if (operand.Index.Kind == CONST_INT) return operand.Index.Constant;
  const CTovMacroIndex& ix = operand.Index;
  if (ix.Variable < 0 || static_cast<size_t>(ix.Variable) >= frame_.variables.size()) return 0;
  const CTovMacroVar* v = frame_.variables[static_cast<size_t>(ix.Variable)];
  if (v->FirstSlot < 0 || static_cast<size_t>(v->FirstSlot) >= frame_.values.size()) return 0;
  return MacroLong(frame_.values[static_cast<size_t>(v->FirstSlot)]);
}

int16_t CTovMacroRun::DimensionOf(const CTovMacroDecl& operand) const {
  if (operand.HasIndex() || operand.Slot < 0) return 1;
  if (static_cast<size_t>(operand.Slot) >= frame_.variables.size()) return 1;
  return static_cast<int16_t>(frame_.variables[static_cast<size_t>(operand.Slot)]->Dimension);
}

std::string CTovMacroRun::AttributeText(const CTovSignal& s, int attribute) const {
  double lo = 0, hi = 0;
  switch (attribute) {
    case 0: return std::to_string(static_cast<long>(s.GetSize()));
    case 1: return std::to_string(s.Dim);
    case 2: return MacroFormatFloat(s.Scale);
    case 3: return MacroFormatFloat(s.Shift);
    case 4: return std::to_string(MacroSignalTypeCode(s.Type));
    case 5: return std::to_string(s.Noct);
    case 6: return std::to_string(s.Nvoice);
    case 7:
    case 8:
      s.GetRange(-1, lo, hi, false);
      return MacroFormatFloat(attribute == 7 ? lo : hi);
    case 9:
    case 10:
      s.GetRange(-2, lo, hi, true);
      return MacroFormatFloat(attribute == 9 ? lo : hi);
    case 11: return s.GetTitle();
    case 12: return MacroFormatFloat(s.GetArgMaxY());
    case 13: return MacroFormatFloat(s.GetArgMinY());
    case 14: return s.UnitX;
    case 15: return s.UnitY;
    case 16: return s.UnitZ;
    default: return {};
  }
}

std::string CTovMacroRun::OperandText(const CTovMacroDecl& operand, long element) {
  if (IsConstantType(operand.Type) && operand.Slot < 0) return operand.Name;
  if (operand.Slot < 0) return {};
  // An element of 0 or more comes from a loop over a whole array and wins over the operand's own
  // index; -1 asks for that index.
  long e = element >= 0 ? element : ElementNumber(operand);
  std::string text = ElementOf(operand.Slot, e, operand.Line);
  if (operand.Attribute < 0) return text;
  CTovSignal* s = FindSignal(text);
  if (!s) {
    Fault("Unknown signal", operand.Line);
    return {};
  }
  return AttributeText(*s, operand.Attribute);
}

// ------------------------------------------------------------------ running

int CTovMacroRun::RunFunction(CTovMacroFunction* function) {
  Frame frame;
  frame.function = function;
  // An operand's Slot counts through this list, parameters first, then locals, then temporaries,
  // while FirstSlot and LastSlot count single values. The pointers reach into function, so its
  // tables must not change during the run.
  for (const auto& p : function->Head.Params) frame.variables.push_back(&p);
  for (const auto& l : function->Locals) frame.variables.push_back(&l);
  for (const auto& t : function->Temporaries) frame.variables.push_back(&t);
  // Every value starts as "0", so a variable read before its first assignment acts as zero or as
  // no signal.
  frame.values.assign(function->SlotCount, "0");
  // Installed before the limits are tested, because Fault takes the function name from frame_.
  frame_ = std::move(frame);

  RunDepthGuard depth;
  if (!depth.entered) {
    Fault("Calls nested too deeply (more than 1000 levels)", function->Head.Result.Line);
    return -1;
  }
  if (function->ActiveCalls >= kMacroMaxActivations) {
    Fault("Too many active calls (more than 100)", function->Head.Result.Line);
    return -1;
  }
  ++function->ActiveCalls;
  // A parameter with FirstSlot 2 and Dimension 3 fills values 2, 3 and 4. The statements then
  // change the frame's copies, not the argument table.
  for (size_t k = 0; k < function->Head.Params.size() && k < kMacroTableSize; ++k) {
    const CTovMacroVar& p = function->Head.Params[k];
    for (int j = 0; j < p.Dimension && j < kMacroTableSize; ++j)
      frame_.values[static_cast<size_t>(p.FirstSlot + j)] = interp_->CallArguments[k][static_cast<size_t>(j)];
  }
  int status = RunItems(function->Statements, false);
  // Outputs are handed back only if the run did not fail. The flag is written for the other
  // parameters too, so none from an earlier call remains.
  if (status != -1) {
    for (size_t k = 0; k < function->Head.Params.size() && k < kMacroTableSize; ++k) {
      const CTovMacroVar& p = function->Head.Params[k];
      interp_->ByRefFlags[k] = p.ByRef == 1 ? 1 : 0;
      if (p.ByRef != 1) continue;
      for (int j = 0; j < p.Dimension && j < kMacroTableSize; ++j)
        interp_->ByRefOutputs[k][static_cast<size_t>(j)] = frame_.values[static_cast<size_t>(p.FirstSlot + j)];
    }
  }
  --function->ActiveCalls;
  return status;
}

// Runs a list of statements: 0 means it ran through, -1 that it failed, 1 that a return was met.
// Nested lists pass the 1 up so that every enclosing list stops; the function's own list turns it
// into 0.
int CTovMacroRun::RunItems(const std::vector<CTovMacroStatement>& items, bool inner) {
  RunDepthGuard depth;
  // RunFunction has already tested the depth for the outer list, so only nested lists are refused
  // here.
  if (inner && !depth.entered) {
    Fault("Calls nested too deeply (more than 1000 levels)", current_line_);
    return -1;
  }
  // nesting_ outlives this call, so each way out below has to take its step back.
  if (inner && ++nesting_ > kMacroMaxNesting) {
    --nesting_;
    Fault("Nesting too deep (more than 100)", current_line_);
    return -1;
  }
  int status = 0;
  for (const CTovMacroStatement& item : items) {
    switch (item.Kind) {
      case OP_ASSIGN:
      case OP_ASSIGN_DIM:
      case OP_IFQ:
        RunOperation(item);
        status = 0;
        break;
      case FUNC_IDENTIFIER:
        current_line_ = item.Call->Result.Line;
        status = RunCall(*item.Call);
        break;
      case RETURN:
        status = RunReturn(*item.Value);
        break;
      case IF:
        // The condition is a list of statements that leaves its result in condition_, so this is
        // read before anything else runs. A failed condition skips both branches.
        status = RunItems(item.Branch->Condition, true);
        if (status == 0) {
          if (condition_ == 1)
            status = RunItems(item.Branch->Then, true);
          else if (!item.Branch->Else.empty())
            status = RunItems(item.Branch->Else, true);
        }
        break;
      case WHILE:
      case DO: {
        const CTovMacroLoop& loop = *item.Loop;
        // Nested loops find in_loop_ already set, so only the outermost one calls EndLoop, and it
        // does so after a return or a fault as well.
        const bool outerLoop = in_loop_;
        in_loop_ = true;
        for (;;) {
          // DoFlag decides whether the test comes before or after the body. The loop goes on only
          // if condition_ is exactly 1.
          if (!loop.DoFlag) {
            status = RunItems(loop.Condition, true);
            if (status != 0 || condition_ != 1) break;
          }
          status = RunItems(loop.Body, true);
          if (status != 0) break;
          if (loop.DoFlag) {
            status = RunItems(loop.Condition, true);
            if (status != 0 || condition_ != 1) break;
          }
          // Each round costs an item, so a loop with an empty body draws on the budget too.
          // Leaving on a stop request keeps status at 0; the test after the switch turns it into a
          // fault.
          if (interp_->StopRequested() || !interp_->SpendItem()) break;
        }
        if (!outerLoop) EndLoop();
        in_loop_ = outerLoop;
        break;
      }
      default:
        break;
    }
    // RunOperation returns nothing and RunReturn gives 1 even after a fault, so the counter
    // overrides both.
    if (frame_.faults > 0) status = -1;
    if (status != -1 && interp_->StopRequested()) {
      Fault("Macro stopped by the user", current_line_);
      status = -1;
    }
    if (status != -1 && !interp_->SpendItem()) {
      Fault("Item budget exhausted", current_line_);
      status = -1;
    }
    if (status == -1) {
      if (inner) --nesting_;
      return -1;
    }
    if (status == 1) {
      if (inner) --nesting_;
      return inner ? 1 : 0;
    }
  }
  if (inner) --nesting_;
  return 0;
}

void CTovMacroRun::EndLoop() {
  if (loop_signals_ > 0) {
    loop_signals_ = 0;
    OwnLoopSignals();
  }
}

std::string CTovMacroRun::ComputeValue(const CTovMacroOperation& op, int element) {
  const std::string left = OperandText(op.Left, element);
  if (op.Operator == -1) return left;
  const std::string right = OperandText(op.Right, element);
  const int targetType = op.Target.Type;
  // Plus joins texts only for a string target: "3" and "4" give "34" there, but the sum 7 for an
  // integer target.
  if (op.Operator == OP_PLUS && targetType == LY_STRING) return left + right;
  const double a = MacroNumber(left);
  const double b = MacroNumber(right);
  double r = 0;
  switch (op.Operator) {
    case OP_PLUS: r = a + b; break;
    case OP_MINUS: r = a - b; break;
    case OP_MUL: r = a * b; break;
    case OP_DIV:
    case OP_MOD: {
      const bool mod = op.Operator == OP_MOD;
      const long la = static_cast<long>(std::clamp(std::trunc(a), -9.2e18, 9.2e18));
      const long lb = static_cast<long>(std::clamp(std::trunc(b), -9.2e18, 9.2e18));
      // The remainder tests the truncated divisor, division the untouched one: 7 / 0.5 is 14, but
      // 7 % 0.5 becomes 7 % 0 and faults.
      if ((mod && lb == 0) || (!mod && b == 0)) {
        ++frame_.faults;
        interp_->ReportRunError("Division by zero!", op.Target.Line);
        r = 0;
      } else if (mod) {
        // Any whole number leaves 0 when divided by -1. Otherwise the sign follows the left side:
        // -7.9 and 3 give -7 % 3, which is -1.
        r = (lb == -1) ? 0 : static_cast<double>(la % lb);
      } else {
        r = a / b;
      }
      break;
    }
    case OP_AND: r = (a != 0 && b != 0) ? 1 : 0; break;
    case OP_OR: r = (a != 0 || b != 0) ? 1 : 0; break;
    case OP_LE: r = a < b; break;
    case OP_GE: r = a > b; break;
    case OP_LEQ: r = a <= b; break;
    case OP_GEQ: r = a >= b; break;
    case OP_EQ: r = a == b; break;
    case OP_NEQ: r = a != b; break;
    default: break;
  }
  std::string text;
  // The target's type, not the operator, picks the text: a sum of 5 becomes "1" for a target that
  // is neither number nor string.
  switch (targetType) {
    case LY_INT: text = MacroFormatInt(r); break;
    case LY_FLOAT:
    case LY_STRING: text = MacroFormatFloat(r); break;
    default: text = r != 0 ? "1" : "0"; break;
  }
  if (TraceLevel >= 2)
    Trace(text + "=" + MacroFormatShown(a) + OperatorText(op.Operator) + MacroFormatShown(b) + "\n", 2);
  return text;
}

void CTovMacroRun::RunOperation(const CTovMacroStatement& item) {
  const CTovMacroOperation& op = *item.Operation;
  current_line_ = op.Target.Line;
  // A target without a slot means the result is a test for the enclosing IF or loop. Only the
  // value 1 sets condition_.
  if (op.Target.Slot < 0) {
    condition_ = MacroNumber(ComputeValue(op, -1)) == 1 ? 1 : 0;
    return;
  }
  if (op.Target.HasIndex()) {
    long e = ElementNumber(op.Target);
    std::string value = ComputeValue(op, -1);
    ElementOf(op.Target.Slot, e, op.Target.Line) = value;
    return;
  }
  const int16_t dim = DimensionOf(op.Target);
  if (dim <= 1) {
    std::string value = ComputeValue(op, -1);
    ElementOf(op.Target.Slot, 0, op.Target.Line) = value;
    return;
  }
  // Whole arrays are worked element by element. A variable on the right needs at least as many
  // elements as the target, or ElementOf faults; a constant serves them all.
  for (int e = 0; e < dim; ++e) {
    std::string value = ComputeValue(op, e);
    ElementOf(op.Target.Slot, e, op.Target.Line) = value;
  }
}

int CTovMacroRun::RunReturn(const CTovMacroDecl& value) {
  Trace("return =", 1);
  const CTovMacroHead& head = frame_.function->Head;
  if (value.Type == LY_VOID) {
    Trace("\n", 1);
    return 1;
  }
  // NULL fills the whole declared result: with a dimension of 3 it gives three texts "0" and three
  // null signals. Any other value without index returns as many elements as its own dimension.
  const bool isNull = value.Name == "NULL" && value.Slot >= 0 && value.Type == LY_SIGNAL && !value.HasIndex();
  int count = 1;
  if (!value.HasIndex()) count = isNull ? std::max<int>(1, std::min<int>(head.Result.Dimension, kMacroTableSize))
                                        : DimensionOf(value);
  count = std::min(count, kMacroTableSize);
  for (int e = 0; e < count; ++e) {
    std::string text = isNull ? "0" : OperandText(value, value.HasIndex() ? -1 : e);
    interp_->ResultTexts[static_cast<size_t>(e)] = text;
    // Cleared first, so the paths that skip the rest leave no signal from an earlier return.
    interp_->ResultSignals[static_cast<size_t>(e)] = nullptr;
    if (head.Result.Type == LY_SIGNAL) {
      Trace("sig(" + text + "),", 1);
      if (MacroLong(text) == 0) continue;  // no signal (NULL)
      CTovSignal* s = FindSignal(text);
      if (!s) {
        Fault("Unknown signal", value.Line);
        continue;
      }
      interp_->ResultSignals[static_cast<size_t>(e)] = s;
      // The signal passes to whoever takes ResultSignals; in a positive state the destructor could
      // otherwise delete it.
      Release(s);
    } else {
      Trace(text + ",", 1);
    }
  }
  Trace("\n", 1);
  return 1;
}
