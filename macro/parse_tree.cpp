/*
 * Builds tree nodes bottom-up: children are created first and passed as pointers to their parent.
 * Nodes are appended to deques, which never move existing elements, so those pointers hold until
 * Clear or the end of the tree object.
 */
#include "macro/parse_tree.h"

#include <algorithm>
#include <climits>

#include "macro/macro_tokens.h"

namespace {

int Depth(const stmt_node* n) { return n ? n->depth : 0; }

// List chains (statement lists and the ',' chains of arguments and vector
// literals) are walked iteratively, so only real nesting adds depth.
bool IsChain(int kind) { return kind == 0 || kind == ',' || kind == F_A_EXPR; }

}  // namespace

stmt_node* MacroParseTree::NewStmt(int line, int kind, std::string text, stmt_node* a, stmt_node* b,
                                   stmt_node* c) {
  stmt_node& n = stmts_.emplace_back();
  n.line = line;
  n.kind = kind;
  n.text = std::move(text);
  n.a = a;
  n.b = b;
  n.c = c;
  int inner = std::max({Depth(a), Depth(b), Depth(c)});
  // An operator over children of depth 3 and 1 gets 4, while a chain node over the same children
  // stays at 3. A long list therefore does not look deeply nested.
  n.depth = IsChain(kind) ? std::max(inner, 1) : inner + 1;
  return &n;
}

decl_node* MacroParseTree::NewDecl(int line, int kind, std::string text, decl_node* a, decl_node* b) {
  decl_node& n = decls_.emplace_back();
  n.line = line;
  n.kind = kind;
  n.text = std::move(text);
  n.a = a;
  n.b = b;
  return &n;
}

func_node* MacroParseTree::NewFunc(int line, int kind, int type, std::string text, func_node* child,
                                   func_node* next) {
  func_node& n = funcs_.emplace_back();
  n.line = line;
  n.kind = kind;
  n.type = type;
  n.text = std::move(text);
  n.child = child;
  n.next = next;
  return &n;
}

// Invalidates every node pointer handed out before, including those copied from the definitions.
void MacroParseTree::Clear() {
  definitions_.clear();
  stmts_.clear();
  decls_.clear();
  funcs_.clear();
}

long MacroDecimalValue(const std::string& text) {
  long v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') break;
    int d = ch - '0';
    // Tested before multiplying, since signed overflow is undefined. With a 32-bit long, 214748364
    // followed by 7 still fits; followed by 8 it returns LONG_MAX.
    if (v > (LONG_MAX - d) / 10) return LONG_MAX;
    v = v * 10 + d;
  }
  return v;
}
