/*
 * Passes once over a macro function's statements in listed order and moves text labels through its
 * variables instead of computing values. Collect builds the frame, labels each parameter element
 * with its origin and hands assignments and calls to the labelling methods; Label then reads what
 * an element ended up with. All of them share frame_, which points into the function given to
 * Collect, so that function must outlive later calls of Label. Branches are not followed.
 */
#include "macro/call_collector.h"

#include <cstdlib>

#include "macro/macro_tokens.h"

// Elements count from 0 within the variable: with slots 3 to 5, element 2 is slot 5 and element 3
// gives null. The pointer holds only until Values is filled anew.
std::string* CTovMacroFrame::Value(int16_t variable, long element) {
  if (variable < 0 || static_cast<size_t>(variable) >= Variables.size()) return nullptr;
  const CTovMacroVar* v = Variables[static_cast<size_t>(variable)];
  if (element < 0 || element > static_cast<long>(v->LastSlot) - v->FirstSlot) return nullptr;
  const long slot = v->FirstSlot + element;
  if (slot < 0 || static_cast<size_t>(slot) >= Values.size()) return nullptr;
  return &Values[static_cast<size_t>(slot)];
}

// An unknown variable has dimension 0, so loops over its elements do nothing.
int16_t CTovMacroFrame::Dimension(int16_t variable) const {
  if (variable < 0 || static_cast<size_t>(variable) >= Variables.size()) return 0;
  const CTovMacroVar* v = Variables[static_cast<size_t>(variable)];
  return static_cast<int16_t>(v->LastSlot - v->FirstSlot + 1);
}

std::string CTovCallCollector::Label(int16_t variable, long element) const {
  std::string* text = const_cast<CTovMacroFrame&>(frame_).Value(variable, element);
  return text ? *text : std::string();
}

int CTovCallCollector::Collect(const CTovMacroFunction& function) {
  frame_ = CTovMacroFrame{};
  frame_.Function = &function;
  // This order fixes the variable numbers that operands refer to: with 2 parameters and 3 locals
  // the first temporary is number 5.
  for (const auto& p : function.Head.Params) frame_.Variables.push_back(&p);
  for (const auto& l : function.Locals) frame_.Variables.push_back(&l);
  for (const auto& t : function.Temporaries) frame_.Variables.push_back(&t);
  frame_.Values.assign(function.SlotCount, std::string());

  for (size_t i = 0; i < function.Head.Params.size(); ++i) {
    const int16_t variable = static_cast<int16_t>(i);
    // Element 2 of parameter 1 starts as "ID:0,1,2".
    for (long j = 0; j < frame_.Dimension(variable); ++j)
      if (std::string* v = frame_.Value(variable, j)) *v = "ID:0," + std::to_string(i) + "," + std::to_string(j);
  }

  // The pass goes on after a RETURN, and a later assignment or call sets the result back to 0. It
  // is 1 only when none of these follows the last RETURN.
  int result = 0;
  for (const CTovMacroStatement& item : function.Statements) {
    switch (item.Kind) {
      case OP_ASSIGN:
      case OP_ASSIGN_DIM:
      case OP_IFQ:
        if (item.Operation) LabelOperation(*item.Operation);
        result = 0;
        break;
      case FUNC_IDENTIFIER:
        if (item.Call) LabelCall(*item.Call);
        result = 0;
        break;
      case RETURN:
        result = 1;
        break;
      default:
        break;
    }
  }
  return result;
}

// The number is not checked against the variable's size here; Value refuses one that is out of
// range.
long CTovCallCollector::SelectedElement(const CTovMacroDecl& operand, long element) {
  if (!operand.HasIndex()) return element;
  if (operand.Index.Kind == CONST_INT) return operand.Index.Constant;
  // An index variable selects the number its element 0 text begins with
  // (0 when it begins with none: the labels of this pass never do).
  const std::string* text = frame_.Value(operand.Index.Variable, 0);
  return text ? std::strtol(text->c_str(), nullptr, 10) : 0;
}

// An operand without a slot is labelled by its name, and one with an attribute gets an empty
// label.
std::string CTovCallCollector::OperandLabel(const CTovMacroDecl& operand, long element) {
  if (operand.Slot < 0) return operand.Name;
  if (operand.Attribute >= 0) return {};
  const std::string* text = frame_.Value(operand.Slot, SelectedElement(operand, element));
  return text ? *text : std::string();
}

void CTovCallCollector::LabelOperation(const CTovMacroOperation& op) {
  if (op.Target.Slot < 0) return;
  // A plain copy (-1) passes the label on and a string sum joins two, so "ID:0,0,0" plus "ab"
  // gives "ID:0,0,0ab". Any other operation empties the target.
  auto label = [&](long k) {
    if (op.Operator == -1) return OperandLabel(op.Left, k);
    if (op.Operator == OP_PLUS && op.Target.Type == LY_STRING)
      return OperandLabel(op.Left, k) + OperandLabel(op.Right, k);
    return std::string();
  };
  if (op.Target.HasIndex()) {
    const std::string text = label(0);
    if (std::string* v = frame_.Value(op.Target.Slot, SelectedElement(op.Target, 0))) *v = text;
    return;
  }
  for (long k = 0; k < frame_.Dimension(op.Target.Slot); ++k) {
    // The text is complete before the target is written, so a target that is also an operand is
    // read with its old label.
    const std::string text = label(k);
    if (std::string* v = frame_.Value(op.Target.Slot, k)) *v = text;
  }
}

// The arguments play no part: element k of the result gets "ID:0,0,k", the form used for parameter
// 0, and an indexed result gets "ID:0,0,0" whichever element it selects.
void CTovCallCollector::LabelCall(const CTovMacroCall& call) {
  const CTovMacroDecl& r = call.Result;
  if (r.Slot < 0) return;
  if (r.HasIndex()) {
    if (std::string* v = frame_.Value(r.Slot, SelectedElement(r, 0))) *v = "ID:0,0,0";
    return;
  }
  for (long k = 0; k < frame_.Dimension(r.Slot); ++k)
    if (std::string* v = frame_.Value(r.Slot, k)) *v = "ID:0,0," + std::to_string(k);
}
