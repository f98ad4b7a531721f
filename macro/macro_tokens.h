// Token numbers of the macro language. They are also the node kinds of the
// parse tree and the statement and operator kinds of the compiled records.
// The grammar (macro_grammar.y) declares the same numbers; a static check in
// the parser keeps the two in step.
#pragma once

enum MacroToken : int {
  DIALOG_NAME = 257,        // node kind: one option string of a parameter
  IDENTIFIER_DIM = 258,     // node kind: array declaration or element access
  F_A_EXPR = 259,           // node kind: first element of an argument or vector list
  IDENTIFIER_ST = 260,      // node kind: attribute of a signal variable
  IDENTIFIER_DIM_ST = 261,  // node kind: attribute of an array element
  OP_ASSIGN_DIM = 262,      // node kind: assignment to an array element
  IDENTIFIER_REF = 263,     // node kind: by-reference parameter
  IDENTIFIER_DIM_REF = 264, // node kind: by-reference array parameter
  DIM_LIST = 265,           // node kind: vector literal
  IDENTIFIER = 266,         // identifier starting with a lower-case letter
  FUNC_IDENTIFIER = 267,    // identifier starting with a capital letter
  CONST_INT = 268,
  CONST_FLOAT = 269,
  CONST_STRING = 270,
  CONST_BOOL = 271,
  LY_INT = 272,
  LY_FLOAT = 273,
  LY_VOID = 274,
  LY_STRING = 275,
  LY_BOOL = 276,
  LY_SIGNAL = 277,
  LY_EXTERN = 278,  // "export"
  LY_LOCAL = 279,   // a function head without "export"
  LY_ARRAY = 280,
  LY_VECTOR = 281,
  LY_MATRIX = 282,
  OP_PLUS = 283,
  OP_MINUS = 284,
  OP_MINUS_U = 285,
  OP_PLUSPLUS = 286,
  OP_MINUSMINUS = 287,
  OP_MUL = 288,
  OP_DIV = 289,
  OP_MOD = 290,
  OP_AND = 291,
  OP_OR = 292,
  OP_LE = 293,   // "<"
  OP_GE = 294,   // ">"
  OP_LEQ = 295,  // "<="
  OP_GEQ = 296,  // ">="
  OP_EQ = 297,
  OP_NEQ = 298,
  OP_ASSIGN = 299,
  OP_IFQ = 300,  // statement kind: a condition
  RETURN = 301,
  IF = 302,
  ELSE = 303,
  WHILE = 304,
  DO = 305,
  FOR = 306,
  BREAK = 307,   // "break" and the other reserved words
  CONTINUE = 308,
  ERR_NULL = 309,
  RETURN_NULL = 310,
  LY_SIG_TYPE = 311,
};

// Returned by the scanner for a byte that can start no token (a NUL, a byte
// of 128 or above outside a string or comment) and for a token over the size
// limit; no rule accepts it, so the parser reports it as not expected.
inline constexpr int kMacroBadToken = 1;

// The longest token the scanner accepts.
inline constexpr int kMacroTokenLimit = 8191;
