/*
 * Turns macro text into tree nodes by standing between a generated scanner and a generated parser.
 * Parse runs the parser, which pulls tokens through macroyylex and Lex and builds nodes through
 * Stmt, Decl and Func. A refusal, such as an over-deep statement or a fatal scanner message, is
 * parked in pending_error_; Lex then delivers only bad tokens, and SyntaxError reports the parked
 * reason. MacroParseText wraps one such run and empties the tree on failure, while ScanAll runs
 * the scanner alone.
 */
#include "macro/macro_parser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "macro/compile_notes.h"
#include "numlib/bridge.h"

namespace {

// The token text as an error message shows it: bytes that are no printable
// ASCII appear as \xNN, a refused over-long token by its first characters.
std::string ShownToken(const char* text, size_t length) {
  constexpr size_t kShown = 40;
  std::string out;
  // The limit counts input bytes, not output characters: 40 line feeds show as 160 characters, and
  // a token of 41 bytes gets the dots.
  size_t n = std::min(length, kShown);
  for (size_t i = 0; i < n; ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch < 32 || ch >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    } else {
      out += static_cast<char>(ch);
    }
  }
  if (length > kShown) out += "...";
  return out;
}

// Serves a text held in memory; pos keeps the read position.
MacroReader StringReader(const std::string& text, size_t* pos) {
  // The closure holds text by reference and the caller's pos, so both must outlive the reader.
  // Once pos reaches the size, min gives 0, which marks the end.
  return [&text, pos](char* buf, size_t max) {
    size_t n = std::min(max, text.size() - *pos);
    std::memcpy(buf, text.data() + *pos, n);
    *pos += n;
    return n;
  };
}

}  // namespace

MacroParser::MacroParser(MacroReader reader, MacroParseTree* tree)
    : reader_(std::move(reader)), tree_(tree) {}

MacroParser::~MacroParser() { macro_scanner_destroy(scanner_); }

int MacroParser::Parse() {
  if (!scanner_ && macro_scanner_create(this, &scanner_) != 0) {
    SyntaxError("out of memory");
    return 1;
  }
  line_ = 0;
  int result = macroyyparse(this);
  // A node refused after the end token was fetched sees no further Lex call, so the parser can
  // still accept the text; the parked reason is reported here instead.
  if (result == 0 && !pending_error_.empty()) {
    SyntaxError("syntax error");
    result = 1;
  }
  return result;
}

void MacroParser::BeginModule() {
  texts_.clear();
  error_count_ = 0;
  tree_->Clear();
}

void MacroParser::AddFunctionDefinition(func_node* head, int exportValue, int type,
                                        const char* dimText) {
  head->export_value = exportValue;
  head->type = type;
  head->dimension = dimText ? MacroDecimalValue(dimText) : 1;
  func_def_entry entry;
  entry.head = head;
  tree_->Definitions().push_back(entry);
}

void MacroParser::SetFunctionBody(decl_node* declarations, stmt_node* statements) {
  if (tree_->Definitions().empty()) return;
  func_def_entry& last = tree_->Definitions().back();
  last.declarations = declarations;
  last.statements = statements;
}

stmt_node* MacroParser::Stmt(int kind, const char* text, stmt_node* a, stmt_node* b, stmt_node* c) {
  stmt_node* n = tree_->NewStmt(line_, kind, text ? text : "", a, b, c);
  // Depth 500 still passes and 501 is refused. An earlier reason is kept, and the node is returned
  // either way because the parse ends only at the next token.
  if (n->depth > kMacroMaxExpressionDepth && pending_error_.empty())
    pending_error_ = "yacc stack overflow";
  return n;
}

decl_node* MacroParser::Decl(int kind, const char* text, decl_node* a, decl_node* b) {
  return tree_->NewDecl(line_, kind, text ? text : "", a, b);
}

decl_node* MacroParser::DeclDim(const char* text, const char* dimText) {
  decl_node* n = tree_->NewDecl(line_, IDENTIFIER_DIM, text ? text : "");
  n->dimension = MacroDecimalValue(dimText ? dimText : "");
  return n;
}

func_node* MacroParser::Func(int kind, int type, const char* text, func_node* child, func_node* next) {
  return tree_->NewFunc(line_, kind, type, text ? text : "", child, next);
}

func_node* MacroParser::FuncDim(int kind, int type, const char* text, const char* dimText) {
  func_node* n = tree_->NewFunc(line_, kind, type, text ? text : "");
  n->dimension = MacroDecimalValue(dimText ? dimText : "");
  return n;
}

const char* MacroParser::StoreText(const char* text, size_t length) {
  std::string s(text, length);
  if (!s.empty() && s[0] == '"') {
    // A string literal: drop the quotes and turn each backslash-n into a line feed.
    std::string body;
    // The last character is dropped as the closing quote, and a lone quote gives an empty text.
    // For "a\nb" with a written backslash, end is 5 and the six characters become three: a, a line
    // feed, b. Other backslashes stay as they are.
    size_t end = s.size() > 1 ? s.size() - 1 : 1;
    for (size_t i = 1; i < end; ++i) {
      if (s[i] == '\\' && i + 1 < end && s[i + 1] == 'n') {
        body += '\n';
        ++i;
      } else {
        body += s[i];
      }
    }
    s = std::move(body);
  }
  // A deque leaves its elements in place when it grows, so pointers handed out earlier stay valid;
  // a vector could move short strings and break them.
  texts_.push_back(std::move(s));
  return texts_.back().c_str();
}

void MacroParser::CountLines(const char* text, size_t length) {
  line_ += static_cast<int>(std::count(text, text + length, '\n'));
}

void MacroParser::SyntaxError(const char* message) {
  const char* text = scanner_ ? macro_scanner_text(scanner_) : "";
  size_t length = scanner_ ? macro_scanner_length(scanner_) : 0;
  // At the end of the text there is no token to show, so the quotes in the message stay empty.
  if (!text || last_token_ == 0) {
    text = "";
    length = 0;
  }
  std::string reason = message;
  if (!pending_error_.empty()) {
    reason = pending_error_;
    if (pending_error_ == "token too large, exceeds YYLMAX")
      std::fprintf(stderr, "token too large, exceeds YYLMAX\n");
  }
  std::string shown = ShownToken(text, length);
  std::string out = reason + ": '" + shown + "' not expected in line " + std::to_string(line_ + 1);
  ++error_count_;
  error_line_ = line_;
  compile_error(out);
}

int MacroParser::Lex(MacroValue* value) {
  // A refusal found while building a node ends the parse at the next token.
  if (!pending_error_.empty()) return kMacroBadToken;
  // The jump target is valid only while this call is active, so it is set anew for each token.
  // longjmp runs no destructors, so code between here and ScannerFatal must hold no object that
  // needs one.
  if (setjmp(fatal_jump_) != 0) return last_token_ = kMacroBadToken;
  last_token_ = macro_scan(value, scanner_);
  return last_token_;
}

void MacroParser::ScannerFatal(const char* message) {
  pending_error_ = message ? message : "scanner error";
  std::longjmp(fatal_jump_, 1);
}

std::vector<MacroScannedToken> MacroParser::ScanAll() {
  std::vector<MacroScannedToken> out;
  if (!scanner_ && macro_scanner_create(this, &scanner_) != 0) return out;
  for (;;) {
    MacroValue value{};
    int token = Lex(&value);
    MacroScannedToken t{token, value.text ? value.text : "", line_};
    out.push_back(t);
    if (token == 0 || token == kMacroBadToken) break;
  }
  return out;
}

int macroyylex(MacroValue* value, MacroParser* ctx) { return ctx->Lex(value); }

void macroyyerror(MacroParser* ctx, const char* message) { ctx->SyntaxError(message); }

bool MacroParseText(const MacroReader& reader, MacroParseTree* tree, int* errorLine) {
  tree->Clear();
  MacroParser parser(reader, tree);
  int result = parser.Parse();
  // An error may have been reported even if the parser returned 0, and Complete needs EndModule to
  // have run, so all three are tested.
  if (result != 0 || parser.ErrorCount() != 0 || !parser.Complete()) {
    if (errorLine) *errorLine = parser.ErrorLine();
    tree->Clear();
    return false;
  }
  return true;
}

bool MacroParseString(const std::string& text, MacroParseTree* tree) {
  size_t pos = 0;
  return MacroParseText(StringReader(text, &pos), tree);
}

std::vector<MacroScannedToken> MacroScanString(const std::string& text) {
  size_t pos = 0;
  MacroParseTree tree;
  MacroParser parser(StringReader(text, &pos), &tree);
  return parser.ScanAll();
}
