/*
 * Turns a word matched by the scanner into a token of the macro grammar. The lookup walks the
 * table from the top, and only words absent from it become identifiers. Constants and names pass
 * their text on through the parser's StoreText, while plain keywords leave the value untouched.
 */
#include "macro/macro_keywords.h"

#include <cstring>
#include <string>

#include "macro/macro_parser_impl.h"

// A row inserted above the SIG_TYPE_ rows shifts their values unless the offset in the lookup
// changes too. C words such as long or switch share the BREAK token, so they cannot become names.
const MacroKeyword kMacroKeywords[kMacroKeywordCount] = {
    {"signal", LY_SIGNAL},   {"string", LY_STRING},   {"int", LY_INT},
    {"float", LY_FLOAT},     {"bool", LY_BOOL},       {"void", LY_VOID},
    {"return", RETURN},      {"TRUE", CONST_BOOL},    {"FALSE", CONST_BOOL},
    {"NULL", ERR_NULL},      {"if", IF},              {"else", ELSE},
    {"while", WHILE},        {"export", LY_EXTERN},   {"for", FOR},
    {"do", DO},              {"array", LY_ARRAY},     {"vector", LY_VECTOR},
    {"matrix", LY_MATRIX},   {"break", BREAK},        {"continue", CONTINUE},
    {"long", BREAK},         {"short", BREAK},        {"double", BREAK},
    {"struct", BREAK},       {"class", BREAK},        {"const", BREAK},
    {"static", BREAK},       {"extern", BREAK},       {"include", BREAK},
    {"switch", BREAK},       {"case", BREAK},         {"char", BREAK},
    {"SIG_TYPE_STD", LY_SIG_TYPE},     {"SIG_TYPE_2D", LY_SIG_TYPE},
    {"SIG_TYPE_CHANNEL", LY_SIG_TYPE}, {"SIG_TYPE_COMPLEX", LY_SIG_TYPE},
    {"SIG_TYPE_IBI", LY_SIG_TYPE},     {"SIG_TYPE_CONTOUR", LY_SIG_TYPE},
    {"SIG_TYPE_PLOT", LY_SIG_TYPE},    {"SIG_TYPE_CWT", LY_SIG_TYPE},
    {"SIG_TYPE_WPD", LY_SIG_TYPE},     {"SIG_TYPE_DWT", LY_SIG_TYPE},
};

int MacroKeywordToken(const char* text, size_t length, MacroValue* value, MacroParser* parser) {
  for (int row = 0; row < kMacroKeywordCount; ++row) {
    const MacroKeyword& k = kMacroKeywords[row];
    // Comparing the length first makes "int" miss "integer" and lets text lack a terminating zero.
    if (std::strlen(k.name) != length || std::memcmp(k.name, text, length) != 0) continue;
    if (k.token == LY_SIG_TYPE) {
      // SIG_TYPE_2D sits in row 34, so its stored text is "2".
      std::string number = std::to_string(row - 32);
      value->text = parser->StoreText(number.c_str(), number.size());
      return CONST_INT;
    }
    if (k.token == CONST_BOOL) value->text = parser->StoreText(text, length);
    return k.token;
  }
  value->text = parser->StoreText(text, length);
  // Capitals sort up to 'Z', so lower-case letters and the underscore give IDENTIFIER. The cast
  // keeps bytes above 127 from comparing as negative.
  return static_cast<unsigned char>(text[0]) > 'Z' ? IDENTIFIER : FUNC_IDENTIFIER;
}
