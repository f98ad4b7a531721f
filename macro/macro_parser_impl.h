// Inside of the macro parser: the state of one parse, shared by the generated
// parser (macro_grammar.y), the generated scanner (macro_scanner.l) and the
// driver (macro_parser.cpp). Nothing here is global, so parses on different
// threads never meet. Users of the parser include macro/macro_parser.h.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "macro/macro_tokens.h"
#include "macro/parse_tree.h"

// Semantic value of a grammar symbol.
struct MacroValue {
  int ival;
  const char* text;  // token text, owned by the parse (kept with its token)
  stmt_node* stmt;
  decl_node* decl;
  func_node* func;
};
#define YYSTYPE MacroValue
#define YYSTYPE_IS_DECLARED 1

// Reads up to max bytes of program text into buf; returns the count, 0 at the end.
using MacroReader = std::function<size_t(char* buf, size_t max)>;

struct MacroScannedToken;

class MacroParser {
 public:
  MacroParser(MacroReader reader, MacroParseTree* tree);
  ~MacroParser();
  MacroParser(const MacroParser&) = delete;
  MacroParser& operator=(const MacroParser&) = delete;

  // Parses the whole text: 0 when accepted, 1 after a syntax error.
  int Parse();

  // --- used by the grammar's actions ---
  void BeginModule();
  void EndModule() { complete_ = true; }
  void AddFunctionDefinition(func_node* head, int exportValue, int type, const char* dimText);
  void SetFunctionBody(decl_node* declarations, stmt_node* statements);
  stmt_node* Stmt(int kind, const char* text, stmt_node* a = nullptr, stmt_node* b = nullptr,
                  stmt_node* c = nullptr);
  decl_node* Decl(int kind, const char* text, decl_node* a = nullptr, decl_node* b = nullptr);
  decl_node* DeclDim(const char* text, const char* dimText);
  func_node* Func(int kind, int type, const char* text, func_node* child = nullptr,
                  func_node* next = nullptr);
  func_node* FuncDim(int kind, int type, const char* text, const char* dimText);

  // --- used by the generated scanner and parser ---
  size_t Read(char* buf, size_t max) { return reader_(buf, max); }
  // Keeps a token text for the parse; the returned pointer lives as long as the parse.
  const char* StoreText(const char* text, size_t length);
  void CountLines(const char* text, size_t length);
  int Line() const { return line_; }
  void SetPendingError(const char* message) { pending_error_ = message; }
  void SyntaxError(const char* message);
  int Lex(MacroValue* value);
  [[noreturn]] void ScannerFatal(const char* message);

  // Every token of the text up to the end (token 0) or a refused token.
  std::vector<MacroScannedToken> ScanAll();

  int ErrorCount() const { return error_count_; }
  // The line (from 0) of the last syntax error, -1 when there was none.
  int ErrorLine() const { return error_line_; }
  bool Complete() const { return complete_; }

 private:
  MacroReader reader_;
  MacroParseTree* tree_;
  void* scanner_ = nullptr;  // the generated scanner's state
  std::deque<std::string> texts_;
  int line_ = 0;
  int error_count_ = 0;
  int error_line_ = -1;
  int last_token_ = -1;
  bool complete_ = false;
  std::string pending_error_;
  std::jmp_buf fatal_jump_;
};

// The generated scanner: the next token number, 0 at the end of the text.
int macro_scan(MacroValue* value, void* scanner);
int macro_scanner_create(MacroParser* parser, void** scanner);
void macro_scanner_destroy(void* scanner);
const char* macro_scanner_text(void* scanner);
size_t macro_scanner_length(void* scanner);

// The generated parser.
int macroyyparse(MacroParser* ctx);
int macroyylex(MacroValue* value, MacroParser* ctx);
void macroyyerror(MacroParser* ctx, const char* message);

// Expression nesting the parser accepts (left-leaning chains of operators
// count too); deeper text is refused like a full parser stack.
inline constexpr int kMacroMaxExpressionDepth = 500;
