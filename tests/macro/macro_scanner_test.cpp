// The scanner: patterns, priorities, keywords, string literals and lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/macro_parser.h"
#include "macro/macro_tokens.h"

namespace {

// Feeds short macro texts to MacroScanString and compares token codes, token texts and line
// numbers with expected values. ExpectTokens goes through Scan, which drops entries of token 0, so
// the tables name just the tokens a text really holds. The last test calls the scanner directly,
// because it needs the line numbers and the exact place where a refused byte ends the list.
struct Tok {
  int token;
  std::string text;
};

std::vector<Tok> Scan(const std::string& text) {
  std::vector<Tok> out;
  for (const MacroScannedToken& t : MacroScanString(text))
    if (t.token != 0) out.push_back({t.token, t.text});
  return out;
}

// The size check leaves this helper before the loop can index past the shorter list. It ends the
// helper alone, so the caller's later cases still run.
void ExpectTokens(const std::string& text, const std::vector<Tok>& want) {
  std::vector<Tok> got = Scan(text);
  ASSERT_EQ(got.size(), want.size()) << "text: " << text;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].token, want[i].token) << "text: " << text << " token " << i;
    EXPECT_EQ(got[i].text, want[i].text) << "text: " << text << " token " << i;
  }
}

}  // namespace

TEST(MacroScanner, WordsNumbersAndOperators) {
  // The longest match wins: "a+++b" gives ++ before +, and "===" gives == before =. An exponent
  // needs a capital E, so "1e5" falls apart into 1 and e5.
  const struct {
    std::string text;
    std::vector<Tok> want;
  } cases[] = {
      {"x1y", {{IDENTIFIER, "x1y"}}},
      {"A_b9", {{FUNC_IDENTIFIER, "A_b9"}}},
      {"_a", {{'_', ""}, {IDENTIFIER, "a"}}},
      {"TRUE FALSE", {{CONST_BOOL, "TRUE"}, {CONST_BOOL, "FALSE"}}},
      {"True If if", {{FUNC_IDENTIFIER, "True"}, {FUNC_IDENTIFIER, "If"}, {IF, ""}}},
      {"SIG_TYPE_DWT SIG_TYPE_STD", {{CONST_INT, "10"}, {CONST_INT, "1"}}},
      {"12.5 1.5E-3 1E5 12E3",
       {{CONST_FLOAT, "12.5"}, {CONST_FLOAT, "1.5E-3"}, {CONST_FLOAT, "1E5"}, {CONST_FLOAT, "12E3"}}},
      {"1.", {{CONST_INT, "1"}, {'.', ""}}},
      {".5", {{'.', ""}, {CONST_INT, "5"}}},
      {"1e5", {{CONST_INT, "1"}, {IDENTIFIER, "e5"}}},
      {"1.5e3", {{CONST_FLOAT, "1.5"}, {IDENTIFIER, "e3"}}},
      {"1.2.3", {{CONST_FLOAT, "1.2"}, {'.', ""}, {CONST_INT, "3"}}},
      {"a+++b", {{IDENTIFIER, "a"}, {OP_PLUSPLUS, ""}, {OP_PLUS, ""}, {IDENTIFIER, "b"}}},
      {"=<", {{OP_ASSIGN, ""}, {OP_LE, ""}}},
      {"<>", {{OP_LE, ""}, {OP_GE, ""}}},
      {"===", {{OP_EQ, ""}, {OP_ASSIGN, ""}}},
      {"&& || != <= >= % &", {{OP_AND, ""}, {OP_OR, ""}, {OP_NEQ, ""}, {OP_LEQ, ""}, {OP_GEQ, ""},
                              {OP_MOD, ""}, {'&', ""}}},
      {"for break long char export NULL",
       {{FOR, ""}, {BREAK, ""}, {BREAK, ""}, {BREAK, ""}, {LY_EXTERN, ""}, {ERR_NULL, ""}}},
      {"/ /x", {{OP_DIV, ""}, {OP_DIV, ""}, {IDENTIFIER, "x"}}},
      {"a // comment to the end", {{IDENTIFIER, "a"}}},
      {"a // \xc3\xa4 and\ttab\nb", {{IDENTIFIER, "a"}, {IDENTIFIER, "b"}}},
  };
  for (const auto& c : cases) ExpectTokens(c.text, c.want);
}

TEST(MacroScanner, StringLiterals) {
  ExpectTokens("\"a\\nb\"", {{CONST_STRING, "a\nb"}});
  // Unlike \n, the pair \t is not translated: backslash and t stay two characters.
  ExpectTokens("\"a\\tb\"", {{CONST_STRING, "a\\tb"}});
  // No escape for the quote: the literal ends at it.
  ExpectTokens("\"a\\\"b", {{CONST_STRING, "a\\"}, {IDENTIFIER, "b"}});
  // A tab or a line end cannot stand inside a literal.
  ExpectTokens("\"a\tb\"", {{'"', ""}, {IDENTIFIER, "a"}, {IDENTIFIER, "b"}, {'"', ""}});
  // The opening quote becomes a token of its own and scanning resumes right behind it, so the
  // words come out as identifiers.
  ExpectTokens("\"ab\ncd\"", {{'"', ""}, {IDENTIFIER, "ab"}, {IDENTIFIER, "cd"}, {'"', ""}});
  // Bytes above 127 are text inside a literal.
  ExpectTokens("\"\xc3\xa4\"", {{CONST_STRING, "\xc3\xa4"}});
}

TEST(MacroScanner, CountsLinesAndRefusesBadBytes) {
  std::vector<MacroScannedToken> t = MacroScanString("a\n\nb // c\nd");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].line, 0);
  EXPECT_EQ(t[1].line, 2);
  EXPECT_EQ(t[2].line, 3);
  // A byte of 128 or above and a NUL end scanning with the refused token.
  for (const std::string& text : {std::string("a \xc3\xa4 b"), std::string("a \0 b", 5)}) {
    std::vector<MacroScannedToken> r = MacroScanString(text);
    // The list stops at the refused token: the b behind it is not scanned.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].token, kMacroBadToken);
  }
}
