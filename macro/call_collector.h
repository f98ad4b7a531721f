// The call collection pass: gives every value of one activation of a
// compiled macro function an "ID:" label that names where the value comes
// from. Parameter element j of parameter i is "ID:0,i,j"; an assignment
// passes labels on (a copy the source's, a string join both, anything else
// none); a call's result is "ID:0,0,k" per element k. Only the top-level
// statements are walked: branches and loops are not entered.
#pragma once

#include <string>
#include <vector>

#include "macro/program_records.h"

// The value texts of one activation: one text per value slot, the
// variables by their numbers (parameters, locals, temporaries).
struct CTovMacroFrame {
  const CTovMacroFunction* Function = nullptr;
  std::vector<const CTovMacroVar*> Variables;
  std::vector<std::string> Values;

  // The text of an element of a variable; null when either is outside.
  std::string* Value(int16_t variable, long element);
  int16_t Dimension(int16_t variable) const;
};

class CTovCallCollector {
 public:
  // Creates the frame for the function, labels its parameters, then handles
  // the top-level statements: 1 when the last one handled was a return,
  // else 0.
  int Collect(const CTovMacroFunction& function);
  const CTovMacroFrame& Frame() const { return frame_; }
  // The label of an element of a variable (empty when outside).
  std::string Label(int16_t variable, long element) const;

 private:
  long SelectedElement(const CTovMacroDecl& operand, long element);
  std::string OperandLabel(const CTovMacroDecl& operand, long element);
  void LabelOperation(const CTovMacroOperation& op);
  void LabelCall(const CTovMacroCall& call);

  CTovMacroFrame frame_;
};
