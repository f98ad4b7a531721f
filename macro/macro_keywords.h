// The keyword table of the macro language and the lookup the scanner runs
// after matching a word.
#pragma once

#include <cstddef>

struct MacroValue;
class MacroParser;

struct MacroKeyword {
  const char* name;
  int token;
};

// The 43 rows, in lookup order. Rows 33 to 42 are the SIG_TYPE_ constants
// (token LY_SIG_TYPE): row r stands for the integer r - 32.
inline constexpr int kMacroKeywordCount = 43;
extern const MacroKeyword kMacroKeywords[kMacroKeywordCount];

// The token of a matched word: a keyword's token, CONST_INT for a SIG_TYPE_
// constant (its number stored as the text), CONST_BOOL for TRUE and FALSE
// (text stored), else IDENTIFIER or FUNC_IDENTIFIER with the word stored.
int MacroKeywordToken(const char* text, size_t length, MacroValue* value, MacroParser* parser);
