// The compiled form of a macro program: a tree of plain value records that the
// compiler fills, the macro manager owns and the interpreter executes.
// Statements are flat arrays of items in three-address form: every expression
// is already broken into single operations, each writing one variable or
// compiler-made temporary. Kinds of statements and operators are the token
// numbers of macro/macro_tokens.h. Every record copies deeply.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kMacroMaxNameLength = 32;  // characters of a function name
inline constexpr int kMacroMaxParameters = 15;
inline constexpr int kMacroMaxDimension = 15;   // elements of a variable
inline constexpr int kMacroMaxArguments = 15;   // arguments of one call
inline constexpr uint16_t kMacroUnset = 65535;  // type, dimension or index kind not set

// The element selection of an operand.
struct CTovMacroIndex {
  int16_t Variable = -1;         // slot of the index variable or temporary
  uint16_t Kind = kMacroUnset;   // unset: whole variable; CONST_INT: constant; else the index type
  uint16_t Constant = kMacroUnset;  // the constant index, 0..14
};

// One operand or declaration.
struct CTovMacroDecl {
  std::string Name;       // variable name; for a constant its text
  int16_t Slot = -1;      // variable number; -1 for a constant or none
  uint16_t Type = kMacroUnset;       // type token, or the constant token of a constant
  uint16_t Dimension = kMacroUnset;  // 1..15
  int16_t Attribute = -1;  // signal attribute number 0..16, -1 none
  int16_t ByRef = -1;      // 1 for a by-reference parameter
  int16_t Line = -1;       // source line, counted from 0
  CTovMacroIndex Index;

  bool HasIndex() const { return Index.Kind != kMacroUnset; }
};

// A parameter, local or temporary with its value slots.
struct CTovMacroVar : CTovMacroDecl {
  int16_t FirstSlot = -1;
  int16_t LastSlot = -1;
};

// The option strings of one parameter in source order, then one empty text.
struct CTovMacroOptionList {
  std::vector<std::string> Texts;
  int16_t Count() const { return static_cast<int16_t>(Texts.empty() ? 0 : Texts.size() - 1); }
};

using CTovMacroOptionTable = std::array<std::optional<CTovMacroOptionList>, kMacroMaxParameters>;

// The declaration of a function.
struct CTovMacroHead {
  std::string Name;
  std::vector<CTovMacroVar> Params;  // source order
  // Present only when some parameter has option strings; entry i belongs to parameter i.
  std::optional<CTovMacroOptionTable> Options;
  CTovMacroDecl Result;  // type (LY_VOID for none) and dimension
  // Values last entered for the parameters in the start dialog; none after compiling.
  std::optional<std::vector<std::string>> Remembered;

  int16_t ParamCount() const { return static_cast<int16_t>(Params.size()); }
};

struct CTovMacroOperation {
  CTovMacroDecl Target;  // slot -1 for a condition
  CTovMacroDecl Left;
  int16_t Operator = -1;  // operator token, -1 for a plain copy of Left
  CTovMacroDecl Right;    // unset for a copy
};

struct CTovMacroCall {
  int32_t ID = -1;  // below 0x40000 a catalogue function, from 0x40000 a macro function
  std::string Name;
  CTovMacroDecl Result;  // slot -1 when the result is not used
  std::vector<CTovMacroDecl> Args;  // source order

  int16_t ArgCount() const { return static_cast<int16_t>(Args.size()); }
};

struct CTovMacroStatement;

struct CTovMacroBranch {
  std::vector<CTovMacroStatement> Condition;
  std::vector<CTovMacroStatement> Then;
  std::vector<CTovMacroStatement> Else;
};

struct CTovMacroLoop {
  int16_t DoFlag = 0;  // 1 for a do loop, 0 for a while loop
  std::vector<CTovMacroStatement> Condition;
  std::vector<CTovMacroStatement> Body;
};

// One item of a statement array.
struct CTovMacroStatement {
  std::optional<CTovMacroOperation> Operation;  // kinds 299, 262, 300
  std::optional<CTovMacroCall> Call;            // kind 267
  std::optional<CTovMacroDecl> Value;           // kind 301 (type LY_VOID for a bare return)
  std::optional<CTovMacroLoop> Loop;            // kinds 304, 305
  std::optional<CTovMacroBranch> Branch;        // kind 302
  int32_t Kind = -1;
};

// One compiled function.
struct CTovMacroFunction {
  int32_t ID = -1;
  uint16_t SlotCount = 0;    // value slots: parameters, locals and temporaries
  uint16_t ActiveCalls = 0;  // activations now running
  int16_t Export = -1;       // 1 when exported
  CTovMacroHead Head;
  std::vector<CTovMacroVar> Locals;       // source order of the declarations (see the compiler)
  std::vector<CTovMacroVar> Temporaries;
  std::vector<CTovMacroStatement> Statements;
};

// One loaded source.
struct CTovMacroProgram {
  explicit CTovMacroProgram(int functionCount) : Functions(static_cast<size_t>(functionCount)) {}

  std::string FileName;  // "Dummy" for a program generated from the command line
  std::vector<CTovMacroFunction> Functions;  // source order

  int16_t FunctionCount() const { return static_cast<int16_t>(Functions.size()); }
};
