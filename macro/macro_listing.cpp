// The listing printer: a compiled macro function written as readable text to
// the Report window, one statement item per line in three-address form, as
// "(int){3}k=(int){1}i + (int)1".
#include <cstdio>

#include "macro/macro_compiler.h"
#include "macro/macro_tokens.h"
#include "numlib/bridge.h"

// A type outside these five gives an empty text, so the operand prints without a prefix.
void CTovMacroCompiler::TypeText(uint16_t type, std::string* text) {
  switch (type) {
    case LY_INT: *text = "(int)"; break;
    case LY_FLOAT: *text = "(float)"; break;
    case LY_STRING: *text = "(string)"; break;
    case LY_BOOL: *text = "(bool)"; break;
    case LY_SIGNAL: *text = "(signal)"; break;
    default: text->clear(); break;
  }
}

// The code -1 marks a plain copy without a second operand. OP_LE and OP_GE are the strict
// comparisons; OP_LEQ and OP_GEQ include equality.
const char* CTovMacroCompiler::OperatorText(int16_t op) {
  switch (op) {
    case -1: return "";
    case OP_PLUS: return " + ";
    case OP_MINUS:
    case OP_MINUS_U: return " - ";
    case OP_MUL: return " * ";
    case OP_DIV: return " / ";
    case OP_MOD: return " % ";
    case OP_AND: return " && ";
    case OP_OR: return " || ";
    case OP_LE: return " < ";
    case OP_GE: return " > ";
    case OP_LEQ: return " <= ";
    case OP_GEQ: return " >= ";
    case OP_EQ: return " == ";
    case OP_NEQ: return " != ";
    default: return " error ";
  }
}

// Tabs go in front of every piece, so the printing methods emit only the first piece of a line
// directly and write the others inside RestOfLine.
void CTovMacroCompiler::Emit(const std::string& text) {
  for (int i = 0; i < indent_; ++i) msg_report("\t");
  msg_report(text.c_str());
}

// Builds the operand as one piece so that it gets a single indent. With dimension 5, a float x in
// slot 4 prints as "(float){4}x[2]#5#" for the constant index 2, as "(float){4}x[(int){7}]#5#" for
// an int index variable 7, and as "(float){4}x[]#5#" when no element is chosen. A negative slot,
// as for a constant, leaves out the braces.
void CTovMacroCompiler::PrintOperand(const CTovMacroDecl& operand) {
  std::string piece;
  TypeText(operand.Type, &piece);
  if (operand.Slot >= 0) piece += "{" + std::to_string(operand.Slot) + "}";
  piece += operand.Name;
  // An element selection is shown only where there is one; a whole array
  // shows its dimension alone.
  if (operand.Dimension > 1 && operand.Dimension != kMacroUnset) {
    const std::string dim = "#" + std::to_string(operand.Dimension) + "#";
    if (!operand.HasIndex()) {
      piece += "[]" + dim;
    } else if (operand.Index.Kind == CONST_INT) {
      piece += "[" + std::to_string(operand.Index.Constant) + "]" + dim;
    } else {
      std::string kind;
      TypeText(operand.Index.Kind, &kind);
      piece += "[" + kind + "{" + std::to_string(operand.Index.Variable) + "}]" + dim;
    }
  }
  // The range check keeps a negative or too large attribute from indexing outside the name table.
  if (operand.Attribute >= 0 && operand.Attribute < kMacroAttributeCount)
    piece += std::string(".") + kMacroAttributes[static_cast<size_t>(operand.Attribute)].Name;
  Emit(piece);
}

void CTovMacroCompiler::PrintOperation(const CTovMacroOperation& op) {
  PrintOperand(op.Target);
  RestOfLine([&] {
    Emit("=");
    PrintOperand(op.Left);
    Emit(OperatorText(op.Operator));
    // A copy prints as target=left; its Right is not looked at.
    if (op.Operator != -1) PrintOperand(op.Right);
    Emit("\n");
  });
}

void CTovMacroCompiler::PrintCall(const CTovMacroCall& call) {
  // Printing the result first also writes the indent of the line, even when the result has no text
  // of its own.
  PrintOperand(call.Result);
  RestOfLine([&] {
    // A result without a slot is not stored anywhere, so no assignment sign follows.
    if (call.Result.Slot >= 0) Emit("=");
    Emit(call.Name + "(");
    for (size_t i = 0; i < call.Args.size(); ++i) {
      if (i) Emit(",");
      PrintOperand(call.Args[i]);
    }
    Emit(")\n");
  });
}

void CTovMacroCompiler::PrintReturn(const CTovMacroDecl& value) {
  Emit("(return)");
  RestOfLine([&] {
    PrintOperand(value);
    Emit("\n");
  });
}

// Parts 1 and 3 raise the indent and part 2 lowers it, so each of them must be followed by a part
// 2. An if with an else is printed as 0, 1, 2, 3, 2.
void CTovMacroCompiler::PrintIfPart(int part) {
  switch (part) {
    case 0: Emit("if(\n"); break;
    case 1: Emit("){\n"); ++indent_; break;
    case 2: if (indent_ > 0) --indent_; Emit("}\n"); break;
    case 3: Emit("else\n{\n"); ++indent_; break;
    default: break;
  }
}

void CTovMacroCompiler::PrintWhilePart(int part) {
  switch (part) {
    case 0: Emit("while(\n"); break;
    case 1: Emit("){\n"); ++indent_; break;
    case 2: if (indent_ > 0) --indent_; Emit("}\n"); break;
    default: break;
  }
}

// Prints the first member that is set in each item and recurses into branches and loops, so the
// nesting of the listing follows that of the statements. Conditions are item lists too, because
// their intermediate operations take lines of their own between "if(" and "){".
void CTovMacroCompiler::PrintItems(const std::vector<CTovMacroStatement>& items) {
  for (const CTovMacroStatement& item : items) {
    if (item.Operation) {
      PrintOperation(*item.Operation);
    } else if (item.Call) {
      PrintCall(*item.Call);
    } else if (item.Value) {
      PrintReturn(*item.Value);
    } else if (item.Branch) {
      PrintIfPart(0);
      PrintItems(item.Branch->Condition);
      PrintIfPart(1);
      PrintItems(item.Branch->Then);
      PrintIfPart(2);
      if (!item.Branch->Else.empty()) {
        PrintIfPart(3);
        PrintItems(item.Branch->Else);
        PrintIfPart(2);
      }
    } else if (item.Loop) {
      // A do loop runs its body before the first test: the body comes first.
      if (item.Loop->DoFlag == 1) {
        Emit("do{\n");
        ++indent_;
        PrintItems(item.Loop->Body);
        // Part 2 undoes the indent raised for the do body before the condition is opened.
        PrintWhilePart(2);
        PrintWhilePart(0);
        PrintItems(item.Loop->Condition);
        Emit(")\n");
      } else {
        PrintWhilePart(0);
        PrintItems(item.Loop->Condition);
        PrintWhilePart(1);
        PrintItems(item.Loop->Body);
        PrintWhilePart(2);
      }
    }
  }
}

void CTovMacroCompiler::PrintListing(const CTovMacroFunction& function) {
  // The indent is a member shared by all printing methods, so it is set back before and after a
  // listing; the statements start one tab deeper than the declaration.
  indent_ = 0;
  Emit(MacroDeclaration(function) + "\n");
  ++indent_;
  PrintItems(function.Statements);
  indent_ = 0;
}
