// The compiler: a table of small programs with the messages each must give,
// and the shape of the compiled records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "macro/macro_tokens.h"
#include "macro_test_catalog.h"
#include "recording_bridge.h"

namespace {

// Feeds small macro programs to the compiler and checks the messages they give and the records
// they leave in the manager. Compile runs one text and packs its messages into an Outcome, which
// the table tests compare as whole lists. The tests on compiled records then reach into the
// manager through Function. One manager serves a whole test, so programs, IDs and the warning
// switch carry over from one Compile to the next until the test ends or clears them.
struct Outcome {
  std::vector<std::string> errors;  // Error-window lines (the bridge adds "Error : ")
  std::vector<std::string> notes;   // unprefixed lines after "Compiling (...)"
  // All programs the manager holds after the compile, not just the one added by it: a second
  // success in the same test gives 2.
  int programs = 0;
};

// Members are destroyed in reverse order, so the manager goes before the catalogue whose address
// it was given in SetUp; keep catalog declared ahead of manager.
class MacroCompiler : public ::testing::Test {
 protected:
  void SetUp() override {
    // The programs below lean on these entries in two ways: they call functions such as CrossCorr
    // and RemoveDC, and one error row defines its own RemoveDC to provoke a name clash.
    FillMacroTestCatalog(&catalog);
    manager.SetCatalog(&catalog);
  }
  // Compiles one text under a recorder of its own, so the Outcome holds the messages of this text
  // alone, while the manager keeps what earlier calls added.
  Outcome Compile(const std::string& text) {
    RecordingBridge rec;
    manager.CompileText(text);
    Outcome o;
    o.errors = rec.texts(MessageKind::Error);
    o.notes = rec.texts(MessageKind::ErrorRaw);
    // Removed only when it is the first line and reads exactly so; any other opening line stays in
    // the notes and makes the comparisons fail.
    if (!o.notes.empty() && o.notes.front() == "Compiling (Dummy)") o.notes.erase(o.notes.begin());
    o.programs = manager.ProgramCount();
    return o;
  }
  // Both indexes count from 0, programs in the order they were compiled and functions in the order
  // of the text. Nothing is checked here, so callers first assert the number of programs.
  const CTovMacroFunction& Function(int program, int function) {
    return manager.Program(program)->Functions[static_cast<size_t>(function)];
  }
  RecordingBridge quiet;  // keeps catalogue texts out of the test output
  CTovFuncStore catalog;
  CTovMacroManager manager;
};

// Success is reported as a note and not as an Error-window line, so a good compile means empty
// errors together with exactly this list.
const std::vector<std::string> kSuccess = {"Compiling successful, 0 errors."};

}  // namespace

TEST_F(MacroCompiler, ValidProgramsCompile) {
  // Some lines mark the edge of what is allowed and have a refused partner in the error table: s =
  // i passes but i = s does not, and i % 2.5 passes but i % f with a float variable does not.
  const char* programs[] = {
      // statements, types and operators
      "void F1() { int i; float f; string s; bool b; i = 7 / 2; f = i * 2.5 - 1; i++; f--;\n"
      " s = s + \"x\"; s = i; b = TRUE; f = i; i = -i; f = -f; i = i % 2.5; }",
      "float F2(float v[3], float w[3]) { v = v * w; v = [1.0, 2.0, w[1]]; v[2] = w[0]; return v[1]; }",
      "int F3(int n) { int i, s; i = 0; s = 0; while (i < n) { s = s + i; i++; }\n"
      " do { i--; } while ((i > 0) && (s != 0)); if ((i == 0) || (s >= 1)) { return s; } else { s = 1; }\n"
      " return s; }",
      // recursion, a function defined further down, by-reference parameters
      "int Fact(int n) { int r; if (n <= 1) { return 1; } r = n * Fact(n - 1); return r; }\n"
      "void G() { int k; float t; k = Later(3, t); }\n"
      "int Later(int a, float &out) { out = a * 0.5; return a; }",
      // signals, attributes, NULL, catalogue calls with inputs, options and value outputs
      "export signal F5(signal a, signal b, int lag, string mode) { signal r; float m, p; int n;\n"
      " r = CrossCorr([a, b], lag); r = RemoveDC(r); n = a.Size + b.Dim; m = a.Scale;\n"
      " TestMean(a, \"two\", 0.5, m, p); m = GetValue(a, 3); r = Merge([a, b, r]);\n"
      " if (n == 0) { return NULL; } return r; }",
      "export void Main() { string s; s = \"a\"; Nothing(); }",
      "signal[2] Pair(signal x) { signal r[2]; r = [x, x]; return r; }",
  };
  for (const char* p : programs) {
    Outcome o = Compile(p);
    EXPECT_TRUE(o.errors.empty()) << p << "\n" << (o.errors.empty() ? "" : o.errors.front());
    // Compared as a whole list, so an additional warning would fail the test as well.
    EXPECT_EQ(o.notes, kSuccess) << p;
  }
  // The manager is not cleared between the texts, so the seven successes add up.
  EXPECT_EQ(manager.ProgramCount(), 7);
}

TEST_F(MacroCompiler, ErrorsGiveTheirMessageAndLine) {
  // Built once because the name is needed twice, in the program and in the message that must quote
  // it.
  const std::string name33(33, 'N');
  // Limits worth knowing when rows are changed: an array may have 15 elements but not 16 or 0, and
  // its indexes end at 14. Sixteen parameters are too many. An exported function may not have a
  // signal after a value or an array of numbers as parameter. A return inside an if without else
  // does not count as returning a value.
  const struct {
    std::string text;
    // The complete list in order. A declaration that repeats a parameter's name must give its
    // message twice, and two bad statements give one message each, so the compiler goes on after
    // the first error.
    std::vector<std::string> errors;
  } cases[] = {
      {"void F() {\n int x;\n y = 1;\n}", {"In line 3 : Can't find the declaration of (y)!"}},
      {"void F(int a) {\n int a;\n a = 1; }",
       {"In line 2 : Multiple use of label for declarations (a)!",
        "In line 2 : Multiple use of label for declarations (a)!"}},
      {"void F() { return; }\nvoid F() { return; }", {"The name (F) is already used for another function!"}},
      {"void RemoveDC() { return; }", {"The name (RemoveDC) is already used for another function!"}},
      {"void " + name33 + "() { return; }", {"In line 1 : The function name (" + name33 + ") is too long!"}},
      {"int G(int a) { return a; }\nvoid F() { int x;\n x = G(1, 2);\n}",
       {"In line 3 : The number of parameters in function (G) is not correct!"}},
      {"int G(string s) { return 1; }\nvoid F(signal t) { int x;\n x = G(t);\n}", {"In line 3 : Syntax error!"}},
      {"void F() { int x;\n x = Nope(1); }", {"In line 2 : Cannot find function (Nope)!"}},
      {"float F() { float x;\n if (x == 1) { return x; } }", {"The function (F) must return a value!"}},
      {"void F() { int x[16];\n x[1] = 0; }", {"In line 1 : Dimension out of range (x)!"}},
      {"void F() { int x[15];\n x[15] = 0; }", {"In line 2 : Dimension out of range (15)!"}},
      {"void F(int x[0]) { return; }", {"In line 1 : Dimension out of range (x)!"}},
      {"void F() { int x[3]; float i;\n x[i] = 0; }", {"In line 2 : Dimension out of range (i)!"}},
      {"void F(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int b1,\n"
       " int b2, int b3, int b4, int b5, int b6, int b7) { return; }",
       {"In line 2 : Too many parameters for function (F)!"}},
      {"export void F(int n, signal a) { return; }", {"In line 1 : Function (F) must not be declared as 'export' !"}},
      {"export void F(signal a, int v[3]) { return; }",
       {"In line 1 : Function (F) must not be declared as 'export' !"}},
      {"void F(signal &s) { return; }", {"In line 1 : Cannot use call-by-reference with this signal type (s)!"}},
      {"void F(void v) { return; }", {"In line 1 : Incorrect parameter TYPE (v)!"}},
      {"void F(float f < \"a\", \"b\", \"c\" >) { return; }",
       {"In line 1 : A choice item must have an integer type (f)!"}},
      {"void F(signal s < \"a\" >) { return; }", {"In line 1 : Signal type can't be a dialog input (s)!"}},
      {"void F() { string s;\n s = s + 1; }", {"In line 2 : Syntax error!"}},
      {"void F() { string s, t;\n s = s - t; }", {"In line 2 : The type of (s) is not correct!"}},
      {"void F() { int i; string s;\n i = s; }", {"In line 2 : Syntax error!"}},
      {"void F() { float v[3];\n v = v * 2; }", {"In line 2 : Syntax error!"}},
      {"void F() { signal a, b;\n a = b + b; }", {"In line 2 : Syntax error!"}},
      {"void F() { int i; float f;\n i = i % f; }", {"In line 2 : Syntax error!"}},
      {"int F() {\n return NULL; }", {"In line 2 : The type of (NULL) is not correct!"}},
      {"float F() {\n return 1; }", {"In line 2 : The type of (1) is not correct!"}},
      {"void G(int &r) { r = 1; }\nvoid F() {\n G(1); }",
       {"In line 3 : Can't use const (1) as call-by-reference parameter!"}},
      {"void G(int &r) { r = 1; }\nvoid F() { int a;\n G(a + 1); }",
       {"In line 3 : Can't use [...] operator as call-by-reference parameter!"}},
      {"int G(int a) { return a; }\nvoid F() { int x, y;\n x = G(G(y)); }", {"In line 3 : Syntax error!"}},
      {"void F() { int a, b;\n a + b;\n b; }", {"In line 2 : Incorrect statement!", "In line 3 : Incorrect statement!"}},
      {"void F() { int v[2]; int a;\n v = [(a + 1), 2]; }", {"In line 2 : Incorrect statement!"}},
      {"void F() { int s, x;\n x = s.Size; }", {"In line 2 : Syntax error!"}},
      {"void F(signal s) { int x;\n x = s.Length; }", {"In line 2 : Incorrect function (Length) for this type!"}},
      {"void V() { return; }\nvoid F() { int x;\n x = V(); }", {"In line 3 : Syntax error!"}},
      {"void F(signal s) { int x;\n x = CutOut(s); }", {"In line 2 : Cannot find function (CutOut)!"}},
      {"void F(signal a) { signal r;\n r = CrossCorr(a, 1); }",
       {"In line 2 : The dimension of (a) is not correct!"}},
  };
  // The rows share one manager and nearly all define F. That works because a refused program
  // leaves nothing behind, which the count of 0 after the loop confirms.
  for (const auto& c : cases) {
    Outcome o = Compile(c.text);
    EXPECT_EQ(o.errors, c.errors) << c.text;
    // A failed compile writes no summary line at all; the opening line has already been taken off
    // by Compile.
    EXPECT_TRUE(o.notes.empty()) << c.text;
  }
  EXPECT_EQ(manager.ProgramCount(), 0);
}

TEST_F(MacroCompiler, LossWarningOnlyWhenSwitchedOn) {
  const char* text = "void F() { int i; float f;\n i = f; }";
  // Assigning a float to an int is accepted without a word as long as the switch has not been
  // touched.
  EXPECT_EQ(Compile(text).notes, kSuccess);
  // The same text follows again, so the F of the first compile has to go before the second one
  // defines it.
  manager.Clear();
  manager.Host().SetCompileWarnings(true);
  Outcome o = Compile(text);
  EXPECT_TRUE(o.errors.empty());
  // The warning arrives as a note ahead of the summary and does not count as an error, so the
  // program is still accepted.
  EXPECT_EQ(o.notes, (std::vector<std::string>{"In line 2 : Warning: Possibly lose information by this operation!",
                                               "Compiling successful, 0 errors."}));
}

TEST_F(MacroCompiler, ThreeAddressItemsAndSlots) {
  // The function is written so that its outer list has ten items: three for the sum, three for the
  // array, two for the minus signs, the loop and the return.
  ASSERT_EQ(Compile("float F(int a, float v[3]) { int k; float x, b, c, d;\n"
                    " x = a * b + c * d; v = [1, 2, 3]; x = -x; k = -a;\n"
                    " while ((a < k) && (c > d)) { k++; } return x; }")
                .programs,
            1);
  const CTovMacroFunction& f = Function(0, 0);
  // Value slots: a 0, v 1-3, then the locals, the last declaration first:
  // x 4, b 5, c 6, d 7, k 8.
  EXPECT_EQ(f.Head.Params[1].FirstSlot, 1);
  // The last slot is included: v has three elements, so it runs from 1 to 1 + 3 - 1 = 3.
  EXPECT_EQ(f.Head.Params[1].LastSlot, 3);
  ASSERT_EQ(f.Locals.size(), 5u);
  EXPECT_EQ(f.Locals[0].Name, "x");
  EXPECT_EQ(f.Locals[0].FirstSlot, 4);
  EXPECT_EQ(f.Locals[4].Name, "k");
  // Slot and FirstSlot count differently. Slot numbers variables, with an array as one: 2
  // parameters plus local index 4 gives 6 for k. FirstSlot numbers values, with an array as its
  // elements, and gives 8 for the same k.
  EXPECT_EQ(f.Locals[4].Slot, 6);
  const auto& s = f.Statements;
  // x = a*b + c*d: t0 = c*d, t1 = a*b, x = t1 + t0.
  ASSERT_GE(s.size(), 10u);
  const int t0 = 7, t1 = 8;  // variable numbers: 2 parameters, 5 locals
  // The right product is computed first, so it takes the first temporary number after the seven
  // variables.
  EXPECT_EQ(s[0].Operation->Target.Slot, t0);
  EXPECT_EQ(s[0].Operation->Left.Name, "c");
  EXPECT_EQ(s[1].Operation->Target.Slot, t1);
  EXPECT_EQ(s[1].Operation->Left.Name, "a");
  // a is an int and b a float; the product takes the wider type.
  EXPECT_EQ(s[1].Operation->Target.Type, LY_FLOAT);
  EXPECT_EQ(s[2].Operation->Left.Slot, t1);
  EXPECT_EQ(s[2].Operation->Right.Slot, t0);
  EXPECT_EQ(s[2].Operation->Operator, OP_PLUS);
  // v = [1, 2, 3]: v[2], v[1], v[0], each of dimension 3.
  for (int e = 0; e < 3; ++e) {
    // Items 0 to 2 belong to the sum, so the elements start at item 3 and are assigned from the
    // last to the first: e = 0 is item 3 with index 2, e = 2 is item 5 with index 0.
    const CTovMacroOperation& op = *s[static_cast<size_t>(3 + e)].Operation;
    EXPECT_EQ(op.Target.Index.Kind, CONST_INT);
    EXPECT_EQ(op.Target.Index.Constant, 2 - e);
    EXPECT_EQ(op.Target.Dimension, 3);
    // No operator: the item only copies its operand to the target.
    EXPECT_EQ(op.Operator, -1);
  }
  // Unary minus becomes 0 - operand, with a constant of the operand's type.
  EXPECT_EQ(s[6].Operation->Operator, OP_MINUS);
  // x is a float, so its zero is a float constant; k = -a in the next item works on an int and
  // gets an int zero.
  EXPECT_EQ(s[6].Operation->Left.Type, CONST_FLOAT);
  EXPECT_EQ(s[7].Operation->Left.Type, CONST_INT);
  EXPECT_EQ(s[7].Operation->Right.Name, "a");
  // The loop condition: t = c > d, u = a < k, then the test u && t.
  const CTovMacroLoop& loop = *s[8].Loop;
  ASSERT_EQ(loop.Condition.size(), 3u);
  // The source has the strict signs > and <; despite their names, OP_GE and OP_LE are the codes
  // expected for them.
  EXPECT_EQ(loop.Condition[0].Operation->Operator, OP_GE);
  EXPECT_EQ(loop.Condition[1].Operation->Operator, OP_LE);
  EXPECT_EQ(loop.Condition[2].Kind, OP_IFQ);
  // The last item of a condition decides whether the loop goes on and stores nothing, so it has no
  // target variable.
  EXPECT_EQ(loop.Condition[2].Operation->Target.Slot, -1);
  EXPECT_EQ(loop.Condition[2].Operation->Operator, OP_AND);
  // k++ is not in this list, since it belongs to the body of the loop; the return follows the loop
  // directly.
  EXPECT_EQ(s[9].Kind, RETURN);
  // Temporaries follow the locals in the value slots.
  EXPECT_EQ(f.SlotCount, 9 + static_cast<int>(f.Temporaries.size()));
}

TEST_F(MacroCompiler, HeadsOptionsAndExport) {
  ASSERT_EQ(Compile("export void F(signal a, signal b, int n, float x) { return; }\n"
                    "void G(int mode < \"a\", \"b\", \"c\" >, string s < \"t\" >, int k) { return; }\n"
                    "int H() { return 1; }")
                .programs,
            1);
  const CTovMacroFunction& f = Function(0, 0);
  EXPECT_EQ(f.Export, 1);
  // The first ID a new manager gives out; G and H take the next two.
  EXPECT_EQ(f.ID, 0x40001);
  // Options is optional on two levels: the whole list is absent when no parameter has choices, as
  // here, and a single entry is absent for a parameter without them, as for k in G.
  EXPECT_FALSE(f.Head.Options.has_value());
  const CTovMacroFunction& g = Function(0, 1);
  EXPECT_EQ(g.Export, -1);
  ASSERT_TRUE(g.Head.Options.has_value());
  ASSERT_TRUE((*g.Head.Options)[0].has_value());
  // An empty text is expected after the three choices, so the length of Texts is not the number of
  // choices.
  EXPECT_EQ((*g.Head.Options)[0]->Texts, (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_EQ((*g.Head.Options)[1]->Count(), 1);
  EXPECT_FALSE((*g.Head.Options)[2].has_value());
  const CTovMacroFunction& h = Function(0, 2);
  EXPECT_EQ(h.Head.ParamCount(), 0);
  EXPECT_EQ(h.Head.Result.Dimension, 1);
  // A void result is marked by kMacroUnset, while the single int of H has dimension 1.
  EXPECT_EQ(Function(0, 0).Head.Result.Dimension, kMacroUnset);
  EXPECT_EQ(manager.FindExportFunction("F"), 0x40001);
  // G is compiled and loaded but not exported, so this search must not find it.
  EXPECT_EQ(manager.FindExportFunction("G"), -1);
  // A failed compile still uses up its IDs.
  Compile("void X() { y = 1; }");
  ASSERT_EQ(Compile("void Y() { return; }").programs, 2);
  // F, G and H took 0x40001 to 0x40003 and the refused X took 0x40004, which leaves 0x40005 for Y
  // although Y is only the second program.
  EXPECT_EQ(Function(1, 0).ID, 0x40005);
}
