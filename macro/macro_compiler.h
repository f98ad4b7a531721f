// The compiler layer of the macro manager: turns parsed function definitions
// into CTovMacroFunction records. Three steps, run by AddProgram for all
// functions of a source in order:
//   DeclareFunction (heads, parameters, locals, value slots, then the body in
//     three-address form with temporaries),
//   ResolveCalls (IDs of the called functions, types of the temporaries),
//   CheckFunction (slots of the temporaries, type, dimension and call checks,
//     the return rule).
// Every message goes through the counted error report of CTovMacroStore.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "macro/macro_interpreter.h"
#include "macro/parse_tree.h"
#include "macro/program_records.h"

// Own refusal of a function whose variables, temporaries or value slots
// would not fit the 16-bit numbers of the records.
inline constexpr const char* kTooManyVariables = "Too many variables in function (%s)!";

// What a called function looks like to the checks.
struct CTovMacroSignature {
  int32_t ID = -1;
  uint16_t ResultType = 0;  // LY_VOID for none
  uint16_t ResultDim = 0;   // 65535: any
  struct Arg {
    uint16_t Type = 0;
    uint16_t Dim = 0;  // 65535: any
    bool ByRef = false;
  };
  std::vector<Arg> Args;
};

class CTovMacroCompiler : public CTovMacroInterpreter {
 public:
  // --- the three steps ---
  void DeclareFunction(const func_def_entry& entry, CTovMacroFunction* function);
  void ResolveCalls(CTovMacroFunction* function);
  void CheckFunction(CTovMacroFunction* function);

  // The signature of a macro or catalogue function by name; false when neither knows it.
  bool FindSignature(const std::string& name, CTovMacroSignature* signature);
  // Result type and dimension of a function: its ID, or -1 when unknown.
  int32_t GetResultType(const std::string& name, uint16_t* type, uint16_t* dimension);
  // The argument table: element 0 the result, then the arguments; returns the
  // argument count, -11 when no function has the name.
  int GetArgumentTypes(const std::string& name, std::vector<uint16_t>* types,
                       std::vector<uint16_t>* dimensions, std::vector<uint8_t>* byRef);

  // --- the listing: a compiled function as readable text in the Report window ---
  // Every statement, branches and loops indented one tab per level.
  void PrintListing(const CTovMacroFunction& function);
  void PrintCall(const CTovMacroCall& call);
  void PrintReturn(const CTovMacroDecl& value);
  void PrintOperation(const CTovMacroOperation& operation);
  // 0 "if(", 1 "){" (one level deeper), 2 "}" (one level back), 3 "else {".
  void PrintIfPart(int part);
  // 0 "while(", 1 "){" (one level deeper), 2 "}" (one level back).
  void PrintWhilePart(int part);
  // Type, "{slot}" of a variable, name, element selection, ".attribute".
  void PrintOperand(const CTovMacroDecl& operand);
  // "(int)", "(float)", "(string)", "(bool)", "(signal)"; empty for any other code.
  static void TypeText(uint16_t type, std::string* text);
  // " + ", " - ", ... of an operator; empty for a plain copy (-1), " error " for an unknown code.
  static const char* OperatorText(int16_t op);
  // One tab per indentation level, then the text, to the Report window.
  void Emit(const std::string& text);

  // Reports a clash of the name with a macro function; true when free.
  bool CheckMacroName(const std::string& name);
  // The catalogue's name check (it reports its own reason); true when free.
  bool CheckCatalogName(const std::string& name);

 private:
  using ItemList = std::list<CTovMacroStatement>;
  using ItemPos = ItemList::iterator;
  enum class Side { Left, Right };

  // declarations
  void DeclareHead(const func_node* head, CTovMacroFunction* f);
  void FillParameter(int i, const func_node* node, CTovMacroFunction* f);
  void FillOptionList(int i, const func_node* node, CTovMacroFunction* f);
  void DeclareLocals(const decl_node* tree, CTovMacroFunction* f);
  void CheckDuplicateNames(CTovMacroFunction* f);
  void AssignValueSlots(CTovMacroFunction* f);

  // translation
  void TranslateBody(stmt_node* tree, CTovMacroFunction* f);
  void TranslateStatements(stmt_node* node);
  void TranslateAssignment(stmt_node* node);
  void TranslateReturn(stmt_node* node);
  void TranslateIf(stmt_node* node);
  void TranslateLoop(stmt_node* node);
  std::vector<CTovMacroStatement> TranslateConditions(stmt_node* node);
  std::vector<CTovMacroStatement> TranslateSubList(stmt_node* node, bool conditions);
  void TranslateExpression(stmt_node* node, CTovMacroOperation& op, Side side, ItemPos at);
  void TranslateBinary(stmt_node* node, CTovMacroOperation& op, ItemPos at, bool conditions);
  // A non-simple operand becomes a temporary computed before at; a call
  // becomes a call item when calls is set (else it is refused as an operand).
  void TranslateComputedOperand(stmt_node* node, CTovMacroDecl& operand, ItemPos at, bool calls,
                                bool conditions);
  void TranslateOperand(stmt_node* node, CTovMacroDecl& operand, ItemPos at);
  void TranslateIndex(stmt_node* node, CTovMacroDecl& operand, ItemPos at);
  void TranslateVector(stmt_node* node, CTovMacroOperation& op, ItemPos at);
  void TranslateCall(stmt_node* node, CTovMacroCall& call, ItemPos at);
  ItemPos AppendItem();
  ItemPos InsertTemporary(ItemPos before, int line);
  ItemPos InsertCall(ItemPos before, int line);
  CTovMacroDecl TemporaryOperand(int16_t slot, int line) const;
  const CTovMacroVar* FindVariable(const std::string& name) const;
  static int FindAttribute(const std::string& name);

  // resolution and checks
  void ResolveItems(std::vector<CTovMacroStatement>& items);
  const CTovMacroStatement* FindWriter(const std::vector<CTovMacroStatement>& items, size_t before,
                                       int16_t slot) const;
  bool ResolveTemporary(const std::vector<CTovMacroStatement>& items, size_t at, CTovMacroDecl& operand);
  void ResolveIndex(const std::vector<CTovMacroStatement>& items, size_t at, CTovMacroDecl& operand);
  void InferResultType(CTovMacroOperation& op, int line);
  bool IsTemporary(int16_t slot) const;
  const CTovMacroVar* VariableBySlot(int16_t slot) const;
  void TypeTemporaries(const std::vector<CTovMacroStatement>& items);
  void CheckItems(const std::vector<CTovMacroStatement>& items);
  void CheckOperation(const CTovMacroOperation& op, int line);
  void CheckCallItem(const CTovMacroCall& call);
  void CheckReturn(const CTovMacroDecl& value);
  int OperandDimension(const CTovMacroDecl& operand, int line);
  void CheckCompatible(int receiving, int value, int line);

  void PrintItems(const std::vector<CTovMacroStatement>& items);
  // Runs body with the indentation level 0 (the rest of a line), then restores it.
  template <typename Body>
  void RestOfLine(Body body) {
    const int16_t saved = indent_;
    indent_ = 0;
    body();
    indent_ = saved;
  }

  CTovMacroFunction* current_ = nullptr;
  int16_t indent_ = 0;
  int next_slot_ = 0;
  ItemList* list_ = nullptr;
};
