// The parse tree of a macro program: what the grammar's actions build and the
// compiler reads. One tree per function definition; every node is owned by the
// MacroParseTree of its parse, so a parse that ends with an error frees all its
// nodes at once, and no node is ever freed twice.
//
// Node kinds are the parser's token numbers (macro/macro_tokens.h) or the
// character codes of single-character tokens. Statement lists, argument lists
// and vector literals are left-leaning chains: the top node holds the last
// element in b, its a leads to the earlier ones, down to a node of kind 0
// (statements) or F_A_EXPR (arguments, elements) holding the first.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Statements, conditions and expressions.
struct stmt_node {
  int line = 0;       // line counter (from 0) when the rule was reduced
  int kind = 0;
  std::string text;   // the token text the node took, if any
  stmt_node* a = nullptr;
  stmt_node* b = nullptr;
  stmt_node* c = nullptr;
  stmt_node* parent = nullptr;  // filled by the compiler before translation
  int depth = 1;      // expression nesting below this node (list chains do not count)
};

// Local declarations.
struct decl_node {
  int line = 0;
  int kind = 0;
  long dimension = 1;
  std::string text;
  decl_node* a = nullptr;
  decl_node* b = nullptr;
};

// Function heads, parameters and option strings.
struct func_node {
  int line = 0;
  int kind = 0;
  long dimension = 1;
  int type = -1;          // a type token, -1 where none
  int export_value = 0;   // LY_EXTERN or LY_LOCAL (function heads only)
  std::string text;
  func_node* child = nullptr;
  func_node* next = nullptr;
};

// One parsed function definition.
struct func_def_entry {
  func_node* head = nullptr;
  decl_node* declarations = nullptr;  // none when the body declares nothing
  stmt_node* statements = nullptr;
};

// The nodes and definitions of one parse.
class MacroParseTree {
 public:
  stmt_node* NewStmt(int line, int kind, std::string text = {}, stmt_node* a = nullptr,
                     stmt_node* b = nullptr, stmt_node* c = nullptr);
  decl_node* NewDecl(int line, int kind, std::string text = {}, decl_node* a = nullptr,
                     decl_node* b = nullptr);
  func_node* NewFunc(int line, int kind, int type, std::string text = {}, func_node* child = nullptr,
                     func_node* next = nullptr);

  std::vector<func_def_entry>& Definitions() { return definitions_; }
  const std::vector<func_def_entry>& Definitions() const { return definitions_; }
  void Clear();

 private:
  std::deque<stmt_node> stmts_;
  std::deque<decl_node> decls_;
  std::deque<func_node> funcs_;
  std::vector<func_def_entry> definitions_;
};

// The decimal value of a constant's text, saturated to the range of long (the
// texts come from the scanner's digit pattern, so they hold digits only).
long MacroDecimalValue(const std::string& text);
