// The grammar: what it accepts, the syntax-error message with its line, and
// the shape of the parse tree the compiler relies on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "macro/macro_parser.h"
#include "macro/macro_tokens.h"
#include "recording_bridge.h"

namespace {

// The Error-window text of a parse, empty when it was accepted.
std::string ParseErrors(const std::string& text, MacroParseTree* tree = nullptr) {
  // The recorder exists before the parse starts so that it catches the messages. The helper also
  // checks, for each text, that the parser's return value and the presence of an error text agree.
  RecordingBridge rec;
  MacroParseTree local;
  bool ok = MacroParseString(text, tree ? tree : &local);
  std::string errors = rec.errors();
  EXPECT_EQ(ok, errors.empty()) << text;
  return errors;
}

std::string Body(const std::string& statements) {
  return "void F(int x, int y, int a, int b, int c, int d) {\n" + statements + "\n}\n";
}

}  // namespace

TEST(MacroParser, AcceptsEveryStatementForm) {
  const char* accepted[] = {
      "x = 1;", "x[2] = y;", "x++;", "x[2]--;", "G(x, 2);", "x;", "3;",
      "while ((a < b) && (c != d)) { x = 1; }",
      "do { x = x + 1; } while (x <= 10);",
      "if (x == 1) { y = 2; } else { y = 3; }",
      "if ((x > 1) || ((a >= b) && (c == d))) { y = 2; }",
      "return;", "return x * 2;", "return NULL;",
      "x = -a * b;", "x = [1, 2.5, y, v[1]];", "x = s.Size + s[1].Title;",
      "x = G() + H(1, a + b) % 3;",
  };
  for (const char* s : accepted) EXPECT_EQ(ParseErrors(Body(s)), "") << s;
  EXPECT_EQ(ParseErrors("export float [3] Sum(signal s, int &r, string t[2], int mode < \"a\", \"b\" >)"
                        " { int k, v[3]; float f; k = 1; }\n"
                        "int G(void) { return 1; }"),
            "");
}

TEST(MacroParser, SyntaxErrorsNameTokenAndLine) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "syntax error: '' not expected in line 1"},
      {"void F() { int x; }", "syntax error: '}' not expected in line 1"},
      {Body("while x < y { x = 1; }"), "syntax error: 'x' not expected in line 2"},
      {Body("while (x) { x = 1; }"), "syntax error: ')' not expected in line 2"},
      {Body("x = a * -b;"), "syntax error: '-' not expected in line 2"},
      {Body("x = y++;"), "syntax error: '++' not expected in line 2"},
      {Body("x = NULL;"), "syntax error: 'NULL' not expected in line 2"},
      {Body("x = 1\ny = 2;"), "syntax error: 'y' not expected in line 3"},
      {Body("for (x) { }"), "syntax error: 'for' not expected in line 2"},
      {Body("x = 1; break;"), "syntax error: 'break' not expected in line 2"},
      {Body("x = 1; if (x == 1) { }"), "syntax error: '}' not expected in line 2"},
      {Body("x = \xc3\xa4;"), "syntax error: '\\xC3' not expected in line 2"},
      {"void F() { x = 1; }\n\xc3\xa4", "syntax error: '\\xC3' not expected in line 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseErrors(c.text), c.error) << c.text;
}

TEST(MacroParser, RefusesOverlongTokensAndDeepNesting) {
  std::string longComment = "void F() { x = 1; } // " + std::string(9000, 'c') + "\n";
  std::string err = ParseErrors(longComment);
  EXPECT_EQ(err.rfind("token too large, exceeds YYLMAX: '//", 0), 0u) << err;

  std::string nested = "x = " + std::string(600, '(') + "1" + std::string(600, ')') + ";";
  EXPECT_NE(ParseErrors(Body(nested)).find("yacc stack overflow"), std::string::npos);
  std::string longSum = "x = 1";
  // Even without parentheses 601 terms overflow the stack, because the operands of a sum wait
  // there until its end.
  for (int i = 0; i < 600; ++i) longSum += " + 1";
  EXPECT_NE(ParseErrors(Body(longSum + ";")).find("yacc stack overflow"), std::string::npos);
  // Long statement lists and argument chains are no nesting.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "x = 1;\n";
  EXPECT_EQ(ParseErrors(Body(many)), "");
}

TEST(MacroParser, TreeShape) {
  MacroParseTree tree;
  ASSERT_EQ(ParseErrors("export float [3] Sum(int mode < \"a\", \"b\", \"c\" >, float &r)\n"
                        "{ x = -a * b; return NULL; }",
                        &tree),
            "");
  ASSERT_EQ(tree.Definitions().size(), 1u);
  const func_def_entry& f = tree.Definitions()[0];
  EXPECT_EQ(f.head->text, "Sum");
  EXPECT_EQ(f.head->export_value, LY_EXTERN);
  EXPECT_EQ(f.head->type, LY_FLOAT);
  EXPECT_EQ(f.head->dimension, 3);
  // Parameters: a ',' chain leaning left; option strings: the deepest is the first.
  const func_node* list = f.head->child;
  ASSERT_EQ(list->kind, ',');
  EXPECT_EQ(list->next->kind, IDENTIFIER_REF);
  // The left end of the chain is the first parameter, whose child is the name node. Going down
  // from that node passes the options from last to first, c, b, a, so whoever reads them has to
  // reverse the order.
  const func_node* mode = list->child->child;
  EXPECT_EQ(mode->text, "mode");
  EXPECT_EQ(mode->child->text, "c");
  EXPECT_EQ(mode->child->child->child->text, "a");
  // -a * b is the negation of the product.
  const stmt_node* first = f.statements->a->a;
  ASSERT_EQ(first->kind, OP_ASSIGN);
  EXPECT_EQ(first->a->kind, OP_MINUS_U);
  EXPECT_EQ(first->a->a->kind, OP_MUL);
  EXPECT_EQ(f.statements->b->kind, RETURN_NULL);
}

TEST(MacroParser, TraceWhenYydebugIsSet) {
  setenv("YYDEBUG", "1", 1);
  testing::internal::CaptureStdout();
  std::string errors = ParseErrors("void F() { x = 1; }");
  std::string trace = testing::internal::GetCapturedStdout();
  // The variable is read again on each parse and belongs to the whole process, so it is removed
  // before other tests run.
  unsetenv("YYDEBUG");
  EXPECT_EQ(errors, "");
  EXPECT_EQ(trace.rfind("yydebug: state 0, reducing by rule 1 ($$1 :)\n", 0), 0u) << trace;
  // These numbers follow the grammar: a token or rule added ahead of them can shift them, and the
  // expected texts then have to move along.
  EXPECT_NE(trace.find("yydebug: state 2, reading 274 (LY_VOID)\n"), std::string::npos);
  EXPECT_NE(trace.find("reducing by rule 34 (type_specifier : LY_VOID)\n"), std::string::npos);
  EXPECT_NE(trace.find("reducing by rule 2 (module : $$1 file)\n"), std::string::npos);
  // "0" switches the trace off again.
  setenv("YYDEBUG", "0", 1);
  testing::internal::CaptureStdout();
  ParseErrors("void F() { x = 1; }");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  unsetenv("YYDEBUG");
}
