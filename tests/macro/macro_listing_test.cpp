// The listing of compiled macro functions in the Report window, and the
// call collection pass that labels every value of an activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/call_collector.h"
#include "macro/macro_manager.h"
#include "macro/macro_tokens.h"
#include "macro_test_catalog.h"
#include "recording_bridge.h"

namespace {

class MacroListing : public ::testing::Test {
 protected:
  void SetUp() override {
    FillMacroTestCatalog(&catalog);
    manager.SetCatalog(&catalog);
  }
  const CTovMacroFunction& Compile(const std::string& text) {
    manager.CompileText(text);
    EXPECT_EQ(manager.ProgramCount(), programs + 1) << quiet.errors();
    ++programs;
    return manager.Program(programs - 1)->Functions.back();
  }
  std::string Listing(const CTovMacroFunction& f) {
    RecordingBridge rec;
    manager.PrintListing(f);
    return rec.reports();
  }
  RecordingBridge quiet;
  CTovFuncStore catalog;
  CTovMacroManager manager;
  int programs = 0;
};

// The number of the variable of that name in the collector's frame.
int16_t Var(const CTovCallCollector& c, const std::string& name) {
  for (const CTovMacroVar* v : c.Frame().Variables)
    if (v->Name == name) return v->Slot;
  return -1;
}

}  // namespace

TEST_F(MacroListing, StatementsBranchesAndLoopsAreListedIndented) {
  const CTovMacroFunction& f = Compile(
      "export int Count(signal s, int n) {\n"
      "  int i; int v[3];\n"
      "  i = 0;\n"
      "  while (i < n) { i = i + 1; }\n"
      "  if (i == 3) { v[1] = s.Size; } else { v = v; }\n"
      "  return i;\n"
      "}\n");
  const std::string text = Listing(f);
  // Slots: s 0, n 1, v 2, i 3 (locals as the compiler numbers them);
  // constants show their text only; a condition has no target slot.
  const std::string expected =
      "\tint Count(signal ,int )\n"
      "\t(int){3}i=0\n"
      "\twhile(\n"
      "\t(int)=(int){3}i < (int){1}n\n"
      "\t){\n"
      "\t\t(int){3}i=(int){3}i + 1\n"
      "\t}\n";
  EXPECT_EQ(text.substr(0, expected.size()), expected) << text;
  EXPECT_NE(text.find("\t\t(int){2}v[1]#3#=(int){0}s.Size\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\telse\n{\n\t\t(int){2}v[]#3#=(int){2}v[]#3#\n\t}\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t(return)(int){3}i\n"), std::string::npos) << text;
}

TEST_F(MacroListing, CallsAndOperatorTexts) {
  const CTovMacroFunction& f = Compile(
      "export signal C(signal a, signal b) {\n  signal r;\n  r = RemoveDC(b);\n  RemoveDC(a);\n  return r;\n}\n");
  const std::string text = Listing(f);
  EXPECT_NE(text.find("\t(signal){2}r=RemoveDC((signal){1}b)\n"), std::string::npos) << text;

  struct Op {
    int16_t code;
    const char* text;
  };
  for (const Op& o : std::vector<Op>{{-1, ""}, {OP_PLUS, " + "}, {OP_MINUS_U, " - "}, {OP_MOD, " % "},
                                     {OP_LE, " < "}, {OP_NEQ, " != "}, {OP_PLUSPLUS, " error "}, {999, " error "}})
    EXPECT_STREQ(CTovMacroCompiler::OperatorText(o.code), o.text) << o.code;
  // An unknown operator still ends its line.
  CTovMacroOperation op;
  op.Target.Name = "x";
  op.Operator = 999;
  RecordingBridge rec;
  manager.PrintOperation(op);
  EXPECT_EQ(rec.reports(), "x= error \n");
}

TEST_F(MacroListing, CollectionLabelsParametersCopiesAndCalls) {
  const CTovMacroFunction empty;  // no parameters, no statements
  CTovCallCollector c;
  EXPECT_EQ(c.Collect(empty), 0);
  EXPECT_TRUE(c.Frame().Values.empty());

  const CTovMacroFunction& f = Compile(
      "export signal L(signal a[3], string t) {\n"
      "  signal b[3]; string u; string w; float z; signal r;\n"
      "  b = a;\n"
      "  u = \"abc\";\n"
      "  w = t + u;\n"
      "  z = a[1].Scale;\n"
      "  r = RemoveDC(a[2]);\n"
      "  return r;\n"
      "}\n");
  EXPECT_EQ(c.Collect(f), 1);
  for (long j = 0; j < 3; ++j) {
    EXPECT_EQ(c.Label(Var(c, "a"), j), "ID:0,0," + std::to_string(j));
    EXPECT_EQ(c.Label(Var(c, "b"), j), "ID:0,0," + std::to_string(j));  // whole-array copy, element by element
  }
  EXPECT_EQ(c.Label(Var(c, "t"), 0), "ID:0,1,0");
  EXPECT_EQ(c.Label(Var(c, "u"), 0), "abc");          // a constant's own text
  EXPECT_EQ(c.Label(Var(c, "w"), 0), "ID:0,1,0abc");  // a string join joins the labels
  EXPECT_EQ(c.Label(Var(c, "z"), 0), "");             // an attribute has none
  EXPECT_EQ(c.Label(Var(c, "r"), 0), "ID:0,0,0");     // a call's result
}
