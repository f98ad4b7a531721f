// The macro parser: turns the text of a macro program into parse trees, one
// per function definition (macro/parse_tree.h). Re-entrant: every parse has
// its own scanner and parser state, so parses may run on several threads.
//
// A syntax error gives one message in the Error window, "Error : " followed by
// "syntax error: '<token>' not expected in line <n>" (the line counted from
// 1), and no tree. When the environment variable YYDEBUG starts with a digit
// from 1 to 9, the parser traces its steps on standard output.
#pragma once

#include <string>
#include <vector>

#include "macro/macro_parser_impl.h"

// Parses the text that reader serves; true when accepted (tree then holds the
// definitions in source order), false after a syntax error, whose line
// (from 0, -1 when none is known) goes to errorLine when asked.
bool MacroParseText(const MacroReader& reader, MacroParseTree* tree, int* errorLine = nullptr);

// The same for a text held in memory.
bool MacroParseString(const std::string& text, MacroParseTree* tree);

// One token as the scanner delivers it (for tests and text colouring).
struct MacroScannedToken {
  int token;         // token number, 0 at the end
  std::string text;  // the stored text of a text-bearing token, else empty
  int line;          // line counter after the token (from 0)
};

// Scans a whole text; the last entry is the end (token 0).
std::vector<MacroScannedToken> MacroScanString(const std::string& text);
