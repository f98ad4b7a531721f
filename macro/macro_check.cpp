// Call resolution and the type, dimension and call checks of compiled functions.
#include <algorithm>
#include <climits>

#include "catalog/func_store.h"
#include "macro/catalog_signature.h"
#include "macro/macro_compiler.h"
#include "macro/macro_host.h"
#include "macro/macro_tokens.h"

namespace {

// Type class of the compatibility table.
int TypeClass(int type) {
  // Bool types fall into class 0 together with void and unset types, so callers that must refuse
  // an unset type test for it before they use the table.
  switch (type) {
    case CONST_INT: case LY_INT: return 1;
    case CONST_FLOAT: case LY_FLOAT: return 2;
    case CONST_STRING: case LY_STRING: return 3;
    case LY_SIGNAL: return 4;
    default: return 0;
  }
}

// Row: class of the receiving type; column: class of the value.
constexpr int kCompatible[5][5] = {
    {0, 1, 1, -1, -1},
    {2, 0, 1, -1, -1},
    {2, 2, 0, -1, -1},
    {2, 2, 2, 0, -1},
    {-1, -1, -1, -1, 0},
};

// Constants count as the variable types they stand for.
int VariableType(int type) {
  switch (type) {
    case CONST_INT: return LY_INT;
    case CONST_FLOAT: return LY_FLOAT;
    case CONST_STRING: return LY_STRING;
    case CONST_BOOL: return LY_BOOL;
    default: return type;
  }
}

bool IsConstant(int type) {
  return type == CONST_INT || type == CONST_FLOAT || type == CONST_STRING || type == CONST_BOOL;
}

bool IsStringType(int type) { return type == LY_STRING || type == CONST_STRING; }

// An operand that was never filled has neither type nor slot. A temporary waiting for its type has
// a slot and therefore exists.
bool Exists(const CTovMacroDecl& d) { return d.Type != kMacroUnset || d.Slot != -1; }

}  // namespace

// ------------------------------------------------------------------ signatures

bool CTovMacroCompiler::FindSignature(const std::string& name, CTovMacroSignature* sig) {
  *sig = CTovMacroSignature{};
  // Macro functions are searched first, so a macro function hides a catalogue function of the same
  // name.
  if (FindMacroFunction(name)) {
    // An index equal to the number of loaded programs means the program being compiled, which lets
    // a macro call functions of its own source.
    CTovMacroProgram* p = FoundProgram() < ProgramCount() ? Program(FoundProgram()) : Compiling();
    if (!p) return false;
    const CTovMacroFunction& f = p->Functions[static_cast<size_t>(FoundFunction())];
    sig->ID = f.ID;
    sig->ResultType = f.Head.Result.Type;
    sig->ResultDim = std::min<uint16_t>(f.Head.Result.Dimension, 65534);
    for (const CTovMacroVar& v : f.Head.Params)
      sig->Args.push_back({v.Type, std::min<uint16_t>(v.Dimension, 65534), v.ByRef == 1});
    return true;
  }
  if (!Catalog()) return false;
  int16_t count = 0;
  CTovSignature cs;
  if (FindIdAndSignature(*Catalog(), name, &count, &cs) < 0) return false;
  // A negative count becomes an unset dimension, which CheckCallItem accepts for any number of
  // elements.
  auto dimOf = [](int16_t n) -> uint16_t { return n < 0 ? kMacroUnset : static_cast<uint16_t>(n); };
  sig->ID = Catalog()->FindIdByName(wxString::FromUTF8(name));
  // Entry 0 of the catalogue signature describes the result, and entries 1 to count describe the
  // arguments. A result count of 0 means the function returns nothing.
  if (cs[0].ArgCount == 0) {
    sig->ResultType = LY_VOID;
    sig->ResultDim = kMacroUnset;
  } else {
    sig->ResultType = static_cast<uint16_t>(cs[0].ArgType[0]);
    sig->ResultDim = dimOf(cs[0].ArgCount);
  }
  for (int k = 1; k <= count; ++k) {
    const CTovArgDesc& d = cs[static_cast<size_t>(k)];
    sig->Args.push_back({static_cast<uint16_t>(d.ArgType[0]), dimOf(d.ArgCount), d.ByRef == 1});
  }
  return true;
}

// Returns the function's ID, or -1 for an unknown name, in which case type and dimension are left
// untouched.
int32_t CTovMacroCompiler::GetResultType(const std::string& name, uint16_t* type, uint16_t* dimension) {
  CTovMacroSignature sig;
  if (!FindSignature(name, &sig)) return -1;
  *type = sig.ResultType;
  *dimension = sig.ResultDim;
  return sig.ID;
}

// Entry 0 of each vector is the result and the arguments follow, so a function with two arguments
// fills three entries and returns 2. An unknown name gives -11 and leaves the vectors as they
// were.
int CTovMacroCompiler::GetArgumentTypes(const std::string& name, std::vector<uint16_t>* types,
                                        std::vector<uint16_t>* dimensions, std::vector<uint8_t>* byRef) {
  CTovMacroSignature sig;
  if (!FindSignature(name, &sig)) return -11;
  types->assign(1, sig.ResultType);
  dimensions->assign(1, sig.ResultDim);
  byRef->assign(1, 0);
  for (const auto& a : sig.Args) {
    types->push_back(a.Type);
    dimensions->push_back(a.Dim);
    byRef->push_back(a.ByRef ? 1 : 0);
  }
  return static_cast<int>(sig.Args.size());
}

// ------------------------------------------------------------------ resolution

bool CTovMacroCompiler::IsTemporary(int16_t slot) const {
  // Slot numbers run through the parameters, then the locals, then the temporaries. With 2
  // parameters and 3 locals the temporaries start at slot 5.
  return slot >= current_->Head.ParamCount() + static_cast<int>(current_->Locals.size());
}

// Walks the three lists in slot order and takes off the length of each one passed. With 2
// parameters and 3 locals, slot 6 becomes 4, then 1, which is the second temporary. Needs current_
// to be set.
const CTovMacroVar* CTovMacroCompiler::VariableBySlot(int16_t slot) const {
  if (slot < 0) return nullptr;
  size_t s = static_cast<size_t>(slot);
  if (s < current_->Head.Params.size()) return &current_->Head.Params[s];
  s -= current_->Head.Params.size();
  if (s < current_->Locals.size()) return &current_->Locals[s];
  s -= current_->Locals.size();
  if (s < current_->Temporaries.size()) return &current_->Temporaries[s];
  return nullptr;
}

const CTovMacroStatement* CTovMacroCompiler::FindWriter(const std::vector<CTovMacroStatement>& items,
                                                        size_t before, int16_t slot) const {
  // Searches backwards from the statement before the given one, so the nearest write counts.
  // Branches and loop bodies inside the list are not entered: a temporary must be written in the
  // same list that reads it.
  for (size_t i = before; i-- > 0;) {
    const CTovMacroStatement& s = items[i];
    if (s.Operation && s.Operation->Target.Slot == slot) return &s;
    if (s.Call && s.Call->Result.Slot == slot) return &s;
  }
  return nullptr;
}

bool CTovMacroCompiler::ResolveTemporary(const std::vector<CTovMacroStatement>& items, size_t at,
                                         CTovMacroDecl& operand) {
  // Named variables and constants do not get their type from a writer, so they pass unchanged.
  if (operand.Slot < 0 || !IsTemporary(operand.Slot)) return true;
  const CTovMacroStatement* w = FindWriter(items, at, operand.Slot);
  if (!w) {
    ReportError("Syntax error!");
    return false;
  }
  const CTovMacroDecl& written = w->Operation ? w->Operation->Target : w->Call->Result;
  // The statements are resolved in order, so the writer already has its type when a later one
  // reads it.
  operand.Type = written.Type;
  operand.Dimension = written.Dimension;
  return true;
}

void CTovMacroCompiler::ResolveIndex(const std::vector<CTovMacroStatement>& items, size_t at,
                                     CTovMacroDecl& operand) {
  // Only an index held in a temporary needs work: it takes the type of the statement that computed
  // it, and OperandDimension later checks that this is an int.
  CTovMacroIndex& index = operand.Index;
  if (!operand.HasIndex() || index.Kind == CONST_INT || index.Variable < 0 || !IsTemporary(index.Variable))
    return;
  const CTovMacroStatement* w = FindWriter(items, at, index.Variable);
  if (!w) {
    ReportError("Syntax error!");
    return;
  }
  index.Kind = w->Operation ? w->Operation->Target.Type : w->Call->Result.Type;
}

void CTovMacroCompiler::InferResultType(CTovMacroOperation& op, int line) {
  // A constant or a single element counts as one value, and so does an operand whose dimension is
  // not known.
  auto dimOf = [](const CTovMacroDecl& d) -> int {
    if (IsConstant(d.Type) || d.HasIndex()) return 1;
    return d.Dimension == kMacroUnset ? 1 : d.Dimension;
  };
  if (op.Left.Type == kMacroUnset || (Exists(op.Right) && op.Right.Type == kMacroUnset)) {
    ReportError("Syntax error!", nullptr, line);
    return;
  }
  // The result takes the wider type of the two: bool gives way to int, and both give way to float,
  // whichever side they are on. A string or signal on the right also decides, so int + string
  // gives a string.
  int t1 = VariableType(op.Left.Type);
  int type = t1;
  int d = dimOf(op.Left);
  if (Exists(op.Right)) {
    int t2 = VariableType(op.Right.Type);
    if ((t2 == LY_FLOAT && (t1 == LY_INT || t1 == LY_BOOL)) || (t2 == LY_INT && t1 == LY_BOOL) ||
        t2 == LY_STRING || t2 == LY_SIGNAL)
      type = t2;
    // The larger length is only a proposal for the target. CheckOperation later refuses operands
    // of unequal length.
    d = std::max(d, dimOf(op.Right));
  }
  op.Target.Type = static_cast<uint16_t>(type);
  // An element of a vector literal keeps the literal's length.
  if (!(op.Target.HasIndex() && op.Target.Index.Kind == CONST_INT && op.Target.Dimension != kMacroUnset))
    op.Target.Dimension = static_cast<uint16_t>(d);
}

// Fills in the types, dimensions and function IDs that were still open when the statements were
// built. It works from front to back, because a temporary is typed from an earlier statement, and
// it uses current_ through IsTemporary.
void CTovMacroCompiler::ResolveItems(std::vector<CTovMacroStatement>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    CTovMacroStatement& s = items[i];
    switch (s.Kind) {
      case OP_ASSIGN:
      case OP_ASSIGN_DIM:
      case OP_IFQ: {
        CTovMacroOperation& op = *s.Operation;
        for (CTovMacroDecl* d : {&op.Target, &op.Left, &op.Right}) ResolveIndex(items, i, *d);
        ResolveTemporary(items, i, op.Left);
        ResolveTemporary(items, i, op.Right);
        // Only a target without a type is inferred; a declared variable keeps its type, and the
        // check pass compares it with the value.
        if (op.Target.Type == kMacroUnset) InferResultType(op, op.Target.Line);
        // A unary minus becomes a subtraction, so -x turns into 0 - x and later steps see an
        // ordinary operation with two operands. It is rewritten after the inference, which
        // therefore sees x alone.
        if (op.Operator == OP_MINUS_U) {
          CTovMacroDecl zero;
          zero.Name.assign(1, '0');
          zero.Dimension = 1;
          // Type and line are read from the left operand before it is moved to the right side.
          zero.Line = op.Left.Line;
          zero.Type = VariableType(op.Left.Type) == LY_FLOAT ? CONST_FLOAT : CONST_INT;
          op.Right = std::move(op.Left);
          op.Left = std::move(zero);
          op.Operator = OP_MINUS;
        }
        break;
      }
      case FUNC_IDENTIFIER: {
        CTovMacroCall& call = *s.Call;
        CTovMacroSignature sig;
        bool known = FindSignature(call.Name, &sig);
        call.ID = known ? sig.ID : -1;
        if (!known && Catalog()) {
          // Functions without a macro form still have an ID.
          int32_t id = Catalog()->FindIdByName(wxString::FromUTF8(call.Name));
          if (id >= 0) call.ID = id;
        }
        ResolveIndex(items, i, call.Result);
        for (CTovMacroDecl& a : call.Args) {
          ResolveIndex(items, i, a);
          ResolveTemporary(items, i, a);
        }
        // A temporary that receives the call takes the type from the signature, so that statements
        // after it can resolve against it. A declared receiver is left for CheckCallItem to
        // compare.
        if (call.Result.Slot >= 0 && IsTemporary(call.Result.Slot) && call.Result.Type == kMacroUnset && known) {
          call.Result.Type = sig.ResultType;
          call.Result.Dimension = sig.ResultDim;
        }
        break;
      }
      case RETURN:
        ResolveIndex(items, i, *s.Value);
        if (s.Value->Type == kMacroUnset) ResolveTemporary(items, i, *s.Value);
        break;
      // Each nested list is resolved by itself, so the temporaries of a condition must be written
      // within the condition's own list.
      case IF:
        ResolveItems(s.Branch->Condition);
        ResolveItems(s.Branch->Then);
        ResolveItems(s.Branch->Else);
        break;
      case WHILE:
      case DO:
        ResolveItems(s.Loop->Condition);
        ResolveItems(s.Loop->Body);
        break;
      default:
        ReportError("Syntax error!");
        break;
    }
  }
}

// Must run before CheckFunction, which gives the temporaries the types found here. current_ is
// valid only for the length of the pass.
void CTovMacroCompiler::ResolveCalls(CTovMacroFunction* function) {
  current_ = function;
  ResolveItems(function->Statements);
  current_ = nullptr;
}

// ------------------------------------------------------------------ checks

void CTovMacroCompiler::TypeTemporaries(const std::vector<CTovMacroStatement>& items) {
  const int first = current_->Head.ParamCount() + static_cast<int>(current_->Locals.size());
  auto take = [&](const CTovMacroDecl& d) {
    int k = d.Slot - first;
    // Parameters and locals give a negative k and are skipped, as is a missing receiver with slot
    // -1.
    if (d.Slot < 0 || k < 0 || k >= static_cast<int>(current_->Temporaries.size())) return;
    CTovMacroVar& t = current_->Temporaries[static_cast<size_t>(k)];
    // The first typed use decides, and later uses of the same temporary do not change it.
    if (t.Type != kMacroUnset) return;
    t.Type = d.Type;
    t.Dimension = d.Dimension;
    t.Slot = d.Slot;
  };
  for (const CTovMacroStatement& s : items) {
    if (s.Operation) take(s.Operation->Target);
    if (s.Call) take(s.Call->Result);
    if (s.Value) take(*s.Value);
    if (s.Branch) {
      TypeTemporaries(s.Branch->Condition);
      TypeTemporaries(s.Branch->Then);
      TypeTemporaries(s.Branch->Else);
    }
    if (s.Loop) {
      TypeTemporaries(s.Loop->Condition);
      TypeTemporaries(s.Loop->Body);
    }
  }
}

// First types the temporaries, then gives them storage behind the parameters and locals, and only
// then checks the statements, which look temporaries up by slot. Errors are reported without
// stopping, so one pass can show several.
void CTovMacroCompiler::CheckFunction(CTovMacroFunction* function) {
  current_ = function;
  TypeTemporaries(function->Statements);
  int count = function->SlotCount;
  for (CTovMacroVar& t : function->Temporaries) {
    if (t.Type == kMacroUnset) {
      ReportError("Syntax error!");
      // A dimension of 1 lets the layout go on after the error.
      t.Dimension = 1;
    }
    // A temporary holds at most one variable's elements.
    if (t.Dimension < 1 || t.Dimension > kMacroMaxDimension) {
      ReportError("The dimension of (%s) is not correct!", function->Head.Name, t.Line);
      t.Dimension = 1;
    }
    // Each temporary gets one slot per element. From a slot count of 10, dimensions 1 and 3 take
    // slots 10 and 11 to 13, and the function ends with 14. The counter is a plain int, so it can
    // pass the 16-bit limit and be reported below, while the stored numbers are clamped.
    t.FirstSlot = static_cast<int16_t>(std::min(count, static_cast<int>(INT16_MAX)));
    count += t.Dimension;
    t.LastSlot = static_cast<int16_t>(std::min(count - 1, static_cast<int>(INT16_MAX)));
  }
  if (count > INT16_MAX) ReportError(kTooManyVariables, function->Head.Name);
  function->SlotCount = static_cast<uint16_t>(std::min(count, 65535));
  CheckItems(function->Statements);
  // The last statement of the outermost list must itself be the return; returns in both branches
  // of a final IF do not satisfy this.
  if (function->Head.Result.Type != LY_VOID &&
      (function->Statements.empty() || function->Statements.back().Kind != RETURN))
    ReportError("The function (%s) must return a value!", function->Head.Name);
  current_ = nullptr;
}

// Follows the same nesting as ResolveItems. Unknown kinds pass silently because ResolveItems
// reports them.
void CTovMacroCompiler::CheckItems(const std::vector<CTovMacroStatement>& items) {
  for (const CTovMacroStatement& s : items) {
    switch (s.Kind) {
      case OP_ASSIGN:
      case OP_ASSIGN_DIM:
      case OP_IFQ:
        CheckOperation(*s.Operation, s.Operation->Target.Line);
        break;
      case FUNC_IDENTIFIER:
        CheckCallItem(*s.Call);
        break;
      case RETURN:
        CheckReturn(*s.Value);
        break;
      case IF:
        CheckItems(s.Branch->Condition);
        CheckItems(s.Branch->Then);
        CheckItems(s.Branch->Else);
        break;
      case WHILE:
      case DO:
        CheckItems(s.Loop->Condition);
        CheckItems(s.Loop->Body);
        break;
      default:
        break;
    }
  }
}

void CTovMacroCompiler::CheckCompatible(int receiving, int value, int line) {
  // A verdict of -1 is an error, 1 is a possible loss that is noted only when warnings are on, and
  // 0 and 2 pass silently. An int receiving a float gives 1, a float receiving an int gives 2, and
  // an int receiving a string gives -1.
  int verdict = kCompatible[TypeClass(receiving)][TypeClass(value)];
  if (verdict == -1) {
    ReportError("Syntax error!", nullptr, line);
  } else if (verdict == 1 && Host().CompileWarningsOn()) {
    ReportNote("Warning: Possibly lose information by this operation!", line);
  }
}

// Returns the number of elements the operand stands for, or -1 when it has no usable type; that
// error is reported here, so callers stay silent on -1. A faulty index or attribute is reported
// too, but the dimension is still returned.
int CTovMacroCompiler::OperandDimension(const CTovMacroDecl& operand, int line) {
  if (operand.Type == kMacroUnset || operand.Type == LY_VOID) {
    ReportError("Syntax error!", nullptr, line);
    return -1;
  }
  int dimension = operand.Dimension;
  if (operand.HasIndex()) {
    dimension = 1;
    const CTovMacroIndex& index = operand.Index;
    // A constant index needs no lookup. A variable one must be a declared int with a single
    // element.
    if (index.Kind != CONST_INT) {
      const CTovMacroVar* v = VariableBySlot(index.Variable);
      std::string name = v ? v->Name : std::string();
      if (!v) {
        ReportError("Can't find the declaration of (%s)!", name, line);
      } else if (index.Kind == LY_INT) {
        if (v->Dimension != 1) ReportError("The dimension of (%s) is not correct!", name, line);
      } else {
        ReportError("The dimension type of (%s) is not correct!", name, line);
      }
    }
  }
  // An attribute can be read only from one signal, so a whole signal vector is refused while one
  // of its elements is accepted.
  if (operand.Attribute >= 0) {
    const CTovMacroVar* v = VariableBySlot(operand.Slot);
    if (dimension != 1 || !v || v->Type != LY_SIGNAL) ReportError("Syntax error!", nullptr, line);
  }
  return dimension;
}

void CTovMacroCompiler::CheckOperation(const CTovMacroOperation& op, int line) {
  // A comparison or logical operation may have no typed target, for example as a condition; it
  // then counts as a single value.
  const bool logical = op.Operator >= OP_AND && op.Operator <= OP_NEQ;
  int dt = (logical && op.Target.Type == kMacroUnset) ? 1 : OperandDimension(op.Target, line);
  int dl = OperandDimension(op.Left, op.Left.Line >= 0 ? op.Left.Line : line);
  // Operator -1 is a plain assignment without a right operand, so the left dimension stands in for
  // it and the equality test below still works.
  int dr = op.Operator == -1 ? dl : OperandDimension(op.Right, op.Right.Line >= 0 ? op.Right.Line : line);
  if (dt < 0 || dl < 0 || dr < 0) return;
  // There is no spreading of a single value over a vector: the target and both operands must have
  // the same length.
  if (dt != dl || dl != dr) {
    ReportError("Syntax error!", nullptr, line);
    return;
  }
  const int t1 = op.Left.Type;
  const int t2 = op.Right.Type;
  // Strings can be joined with plus or assigned; the other operators are refused when the left
  // side is a string.
  if (op.Operator != -1 && IsStringType(t1) && op.Operator != OP_PLUS) {
    ReportError("The type of (%s) is not correct!", op.Left.Name, line);
    return;
  }
  int value = t1;
  if ((t2 == CONST_INT || t2 == CONST_BOOL || t2 == LY_INT || t2 == LY_FLOAT || t2 == LY_BOOL) &&
      TypeClass(t2) > TypeClass(t1))
    value = t2;
  if (IsStringType(t1) || IsStringType(t2)) {
    auto leftOk = [](int t) { return t == CONST_STRING || t == LY_INT || t == LY_FLOAT || t == LY_STRING || t == LY_BOOL; };
    if (!leftOk(t1) || !(t2 == kMacroUnset || leftOk(t2))) {
      ReportError("Syntax error!", nullptr, line);
      return;
    }
  }
  // Signals can be assigned but not computed with, so any operator on them is an error.
  if (t1 == LY_SIGNAL || t2 == LY_SIGNAL) {
    value = LY_SIGNAL;
    if (op.Operator != -1) {
      ReportError("Syntax error!", nullptr, line);
      return;
    }
  }
  if (op.Operator == OP_MOD && (t1 == LY_FLOAT || t2 == LY_FLOAT)) {
    ReportError("Syntax error!", nullptr, line);
    return;
  }
  CheckCompatible(op.Target.Type, value, line);
}

void CTovMacroCompiler::CheckCallItem(const CTovMacroCall& call) {
  const int line = call.Result.Line;
  CTovMacroSignature sig;
  if (!FindSignature(call.Name, &sig)) {
    ReportError("Cannot find function (%s)!", call.Name, line);
    return;
  }
  if (sig.Args.size() != call.Args.size()) {
    // With a wrong count the arguments cannot be paired with the signature, so their checks are
    // left out; the result is still checked below.
    ReportError("The number of parameters in function (%s) is not correct!", call.Name, line);
  } else {
    for (size_t k = 0; k < call.Args.size(); ++k) {
      const CTovMacroDecl& a = call.Args[k];
      const auto& p = sig.Args[k];
      int argLine = a.Line >= 0 ? a.Line : line;
      int d = OperandDimension(a, argLine);
      // An unset dimension in the signature accepts any length, and a negative d has already been
      // reported.
      if (d >= 0 && p.Dim != kMacroUnset && d != p.Dim)
        ReportError("The dimension of (%s) is not correct!", a.Name, argLine);
      if (a.Type != kMacroUnset) CheckCompatible(p.Type, a.Type, argLine);
      // The called function writes into such an argument, so it must be a variable that outlasts
      // the call. Temporaries and constants have no place for the value.
      if (p.ByRef) {
        if (a.Slot >= 0 && IsTemporary(a.Slot))
          ReportError("Can't use [...] operator as call-by-reference parameter!", nullptr, argLine);
        else if (IsConstant(a.Type))
          ReportError("Can't use const (%s) as call-by-reference parameter!", a.Name, argLine);
      }
    }
  }
  // A call whose result is not used has no receiver and needs no comparison.
  if (call.Result.Slot >= 0) {
    int d = OperandDimension(call.Result, line);
    if (d >= 0 && sig.ResultDim != kMacroUnset && d != sig.ResultDim) {
      ReportError("Syntax error!", nullptr, line);
      return;
    }
    if (d >= 0) CheckCompatible(call.Result.Type, sig.ResultType, line);
  }
}

void CTovMacroCompiler::CheckReturn(const CTovMacroDecl& value) {
  const int line = value.Line;
  const CTovMacroHead& head = current_->Head;
  if (value.Type == kMacroUnset) {
    ReportError("Can't find the declaration of (%s)!", value.Name, line);
    ReportError("The type of (%s) is not correct!", value.Name, line);
    return;
  }
  int t = VariableType(value.Type);
  // A return without a value is complete at this point; the dimension check below would refuse the
  // void type.
  if (t == LY_VOID && head.Result.Type == LY_VOID) return;
  // The types must be equal once constants are mapped to their variable type. Nothing is converted
  // here, so returning the constant 1 from a float function is an error.
  if (t != head.Result.Type) {
    ReportError("The type of (%s) is not correct!", value.Name, line);
    return;
  }
  // A NULL return stands for "no signal" in every element.
  if (value.Name == "NULL" && value.Slot >= 0 && IsTemporary(value.Slot)) return;
  int d = OperandDimension(value, line);
  if (d >= 0 && d != head.Result.Dimension) ReportError("The dimension of (%s) is not correct!", value.Name, line);
}
