// The interpreter: a table of small programs run to their values, signals
// and texts, and the run errors that stop a macro.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "catalog/func_store.h"
#include "catalog/module_range.h"
#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "macro/macro_tokens.h"
#include "macro_test_signal.h"
#include "recording_bridge.h"
#include "signal/listed_signal.h"

namespace {

// Catalogue functions of the test and the module that computes them.
constexpr int32_t kScale = 2900, kMeans = 2901, kSize = 2902, kPick = 120900;

// The ids registered here are the ones RunModule switches on, and the two must change together.
// Scale takes one signal and gives one; Means and SizeOf give values instead of signals; the -1 of
// Pick stands for a variable number of outputs, which is why it is told the expected count.
void FillRunCatalog(CTovFuncStore* s) {
  s->AddFunctionWithDialog(1, 1, kScale, "Scale", nullptr, nullptr, "Scale", 1);
  s->AddParameter(kScale, TYPE_REAL, "Factor", "1");
  s->AddFunctionWithDialog(1, 0, kMeans, "Means", nullptr, nullptr, "Means", 1);
  s->AddParameter(kMeans, TYPE_OPTION, "Kind", "0", 3, {"arithmetic mean", "absolute mean", "root mean square"});
  s->AddReturnType(kMeans, 273);
  s->AddReturnType(kMeans, 276);
  s->AddFunction(1, 0, kSize, "SizeOf");
  s->SetSignalTypOut(kSize, 1, KIND_VALUE_OUTPUT | 272);
  s->SetSignalTypIn(kSize, 1, 1);
  s->AddFunction(0, -1, kPick, "Pick");
}

// One module class computes all four functions and picks the code by id. Scale hands out its
// samples through SetData, Means passes two values as returns and reports 0 results, and a failed
// allocation or an unknown id gives kRunFailed.
class RunModule : public CTovCModulRangeDef {
 public:
  short Execute(long id) override {
    const CTovModInput& in = Inputs[0];
    switch (id) {
      case kScale: {
        float* d = NewBuffer(in.Size);
        if (!d) return kRunFailed;
        for (long i = 0; i < in.Size; ++i) d[i] = in.Data[i] * static_cast<float>(GetParamDouble(0));
        SetData(d, in.Size);
        SetTitle("Scale", 2);
        return ResultCount;
      }
      case kMeans: {
        double sum = 0;
        for (long i = 0; i < in.Size; ++i) sum += in.Data[i];
        // Adding the option number to the mean makes the value depend on the Kind that the macro's
        // text was matched to. The second return, "1", ends up in the macro's ok variable.
        AddReturnDouble(sum / static_cast<double>(in.Size) + GetParamLong(0));
        AddReturn("1");
        return 0;
      }
      case kSize:
        return AddResultLong(in.Size);
      case kPick:
        // The interpreter appends the expected count as the last parameter.
        AddResult(GetParamText(static_cast<short>(ParamTextCount - 1)));
        return 1;
      default:
        return kRunFailed;
    }
  }
};

class TestHost : public CTovMacroHost {
 public:
  std::unique_ptr<CTovCModul> CreateModule(long id) override {
    // The range covers Scale, Means and SizeOf; the id of Pick lies far outside it and is named
    // separately. The caller owns the new module.
    if ((id >= 2900 && id < 3000) || id == kPick) return std::make_unique<RunModule>();
    return nullptr;
  }
};

// Sample i has the value i, so expected results follow from the index: Ramp(4, 0.5f) holds 0, 1,
// 2, 3 at a step of 0.5.
std::unique_ptr<CTovSignal> Ramp(int n, float step = 1) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<float>(i);
  return std::unique_ptr<CTovSignal>(NewTestSignal(v, step, "ramp"));
}

class MacroRun : public ::testing::Test {
 protected:
  void SetUp() override {
    FillRunCatalog(&catalog);
    manager.SetCatalog(&catalog);
    manager.SetHost(&host);
  }
  // Compiles the program and runs its function name with the arguments.
  int Run(const std::string& program, const std::string& name, const std::vector<std::vector<std::string>>& args = {},
          const std::vector<CTovSignal*>& inputs = {}) {
    // The table programs reuse the name F, so the store is emptied before each one. A test that
    // runs several functions of one program therefore calls Run once and RunMacro for the rest.
    manager.Clear();
    manager.CompileText(program);
    int32_t id = manager.FindFunction(name);
    EXPECT_GE(id, 0) << program;
    return manager.RunMacro(id, args, inputs);
  }
  // The Error-window texts written since mark.
  std::vector<std::string> ErrorsSince(size_t mark) const {
    std::vector<std::string> all = rec.texts(MessageKind::Error);
    // The recorder collects over the whole test, so callers note the count before a run and get
    // only what came later. The min keeps the start within the list.
    return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
  }
  std::string Result(int e = 0) const { return manager.ResultTexts[static_cast<size_t>(e)]; }

  RecordingBridge rec;
  CTovFuncStore catalog;
  TestHost host;
  CTovMacroManager manager;
};

}  // namespace

TEST_F(MacroRun, ValuesAndOperations) {
  // Division is done in reals and cut off only on storing into an int: 7 / 2 gives 3.5 in a float
  // and 3 in an int, and -7 / 2 gives -3, toward zero. A bool keeps a plainly assigned 0.5, but
  // the result of an operation becomes 1. The do loop runs its body before the test, so 5 becomes
  // 4. The two G programs differ only in the &: by reference a becomes 42, by value it stays 1.
  const struct {
    const char* program;
    const char* result;
  } cases[] = {
      {"int F() { int i; i = 7 / 2; return i; }", "3"},
      {"float F() { float f; f = 7 / 2; return f; }", "3.5"},
      {"int F() { int i; i = -7 / 2; return i; }", "-3"},
      {"int F() { int i; i = 17 % 5; return i; }", "2"},
      {"bool F() { bool b; b = 0.5; return b; }", "0.5"},
      {"bool F() { bool b; b = 0.5 + 0; return b; }", "1"},
      {"string F() { string s; s = \"a\" + \"b\"; return s; }", "ab"},
      {"string F() { string s; int i; float f; i = 2; f = 0.25; s = \"n=\" + i; s = s + f; return s; }", "n=20.25"},
      {"string F() { string s; s = 2 * 3; return s; }", "6"},
      {"int F() { int x; bool b; b = TRUE; if (b == 1) { x = 1; } else { x = 2; } return x; }", "1"},
      {"int F() { int x; x = TRUE + 0; return x; }", "1"},
      {"float F() { float f; f = 1.0 / 3; return f; }", "0.3333333333333333"},
      {"float F() { float f; f = 0; while (f < 1000002) { f = f + 1; } return f; }", "1000002"},
      {"int F() { int i, s; i = 0; s = 0; while (i < 10) { s = s + i; i++; } return s; }", "45"},
      {"int F() { int i; i = 5; do { i--; } while (i > 10); return i; }", "4"},
      {"int F() { int i; i = 0; while (i > 0) { i = 99; } return i; }", "0"},
      {"int F() { int a; a = 3; if ((a > 1) && ((a < 5) || (a == 9))) { return 1; } return 0; }", "1"},
      {"int F() { int x; x = 2; x = -x * 3; return x; }", "-6"},
      {"float F() { float v[3], w[3], u[3]; w = [1.0, 2.0, 3.0]; u = [10.0, 20.0, 30.0]; v = w + u; return v[2]; }",
       "33"},
      {"int F() { int v[3]; int i; i = 2; v[i] = 7; v[0] = v[i] + 1; return v[0]; }", "8"},
      {"int Fact(int n) { int r; if (n <= 1) { return 1; } r = Fact(n - 1); r = r * n; return r; }", "120"},
      {"int F() { int a; a = 1; G(a); return a; }\nvoid G(int &x) { x = x + 41; }", "42"},
      {"int F() { int a; a = 1; G(a); return a; }\nvoid G(int x) { x = x + 41; }", "1"},
      {"float[2] F() { float r[2]; r = [1.5, 2.5]; return r; }", "1.5"},
  };
  for (const auto& c : cases) {
    std::string name = std::string(c.program).find("Fact") == 4 ? "Fact" : "F";
    std::vector<std::vector<std::string>> args;
    if (name == "Fact") args = {{"5"}};
    EXPECT_EQ(Run(c.program, name, args), 0) << c.program << rec.errors();
    EXPECT_EQ(Result(), c.result) << c.program;
  }
  // This is element 1 of the last table row, whose results are still in the manager. The row
  // returning float[2] therefore has to stay last.
  EXPECT_EQ(Result(1), "2.5");
}

TEST_F(MacroRun, RunErrorsStopWithTheirText) {
  const struct {
    const char* program;
    const char* error;
  } cases[] = {
      {"int F() { int i, z;\n i = 1 / z; i = 5; return i; }", "In line 2 : Division by zero!"},
      {"int F() { int i, z;\n i = 1 % z; return i; }", "In line 2 : Division by zero!"},
      {"int F() { int v[3]; int i; i = 3;\n v[i] = 1; return 0; }", "In line 2 : Index out of range in function (F)!"},
      // The largest index past a variable that does not start at slot 0.
      {"int F() { int a; int v[3]; int i; i = 9223372036854775807;\n v[i] = 1; return 0; }",
       "In line 2 : Index out of range in function (F)!"},
      {"int F() { int a; int v[3]; int i; i = 9223372036854775807;\n a = v[i]; return 0; }",
       "In line 2 : Index out of range in function (F)!"},
      {"int F(signal s) { int n;\n n = s.Size; return n; }", "In line 2 : Unknown signal in function (F)!"},
      {"int R(int n) { int r;\n r = R(n + 1); return r; }", "In line 1 : Too many active calls (more than 100) in function (R)!"},
  };
  for (const auto& c : cases) {
    const size_t mark = rec.texts(MessageKind::Error).size();
    std::string program = c.program;
    // The name is the one letter after "int ", so new rows have to begin that way.
    std::string name = program.substr(4, 1);
    EXPECT_EQ(Run(program, name, {{"0"}}), -1) << program;
    std::vector<std::string> errors = ErrorsSince(mark);
    ASSERT_FALSE(errors.empty()) << program;
    EXPECT_EQ(errors.front(), c.error) << program;
  }
}

TEST_F(MacroRun, SignalsAttributesAndCatalogueCalls) {
  auto ramp = Ramp(4, 0.5f);
  // A signal argument travels twice, as its serial number in the text arguments and as a pointer
  // among the inputs.
  const std::string serial = std::to_string(ramp->GetSerial());
  const char* program =
      "signal F(signal s) { signal r; float m; bool ok; int n;\n"
      " r = Scale(s, 3); Means(r, \"absolute\", m, ok); n = SizeOf(r);\n"
      " if ((n == 4) && (ok == 1)) { return r; } return NULL; }\n"
      "float Attr(signal s) { float x; x = s.Scale + s.Size + s.MaxY; return x; }\n"
      "string Title(signal s) { signal r; r = Scale(s, 2); return r.Title; }\n"
      "void Count() { signal v[4]; v = Pick(); }";
  ASSERT_EQ(Run(program, "F", {{serial}}, {ramp.get()}), 0) << rec.errors() << rec.raw_errors();
  // The test takes ownership of the result signal here. Getting a signal instead of NULL already
  // shows that n was 4 and ok was 1, and its last sample is 3 * 3 = 9.
  std::unique_ptr<CTovSignal> result(manager.ResultSignals[0]);
  ASSERT_TRUE(result);
  EXPECT_EQ(manager.ResultTexts[0], std::to_string(result->GetSerial()));
  EXPECT_FLOAT_EQ(result->GetData(1)[3], 9.0f);
  // The option text "absolute" is not an option: the most similar one is used.
  EXPECT_EQ(rec.texts(MessageKind::ErrorRaw).back(), "Can't find string in option list, but use similarabsolute mean");

  int32_t attr = manager.FindFunction("Attr");
  ASSERT_EQ(manager.RunMacro(attr, {{serial}}, {ramp.get()}), 0);
  // The step 0.5, the 4 samples and the largest value 3 add up to 7.5.
  EXPECT_EQ(manager.ResultTexts[0], "7.5");
  ASSERT_EQ(manager.RunMacro(manager.FindFunction("Title"), {{serial}}, {ramp.get()}), 0);
  EXPECT_EQ(manager.ResultTexts[0], "Scale(ramp)");
  // A function of variable output count learns how many results the call expects.
  ASSERT_EQ(manager.RunMacro(manager.FindFunction("Count"), {}, {}), 0);
  EXPECT_EQ(manager.ResultTexts[0], "4");
}

TEST_F(MacroRun, ReturnNullAndMacroSignals) {
  auto ramp = Ramp(3);
  const std::string serial = std::to_string(ramp->GetSerial());
  const char* program =
      "signal None() { return NULL; }\n"
      "signal Make(signal s) { signal r, keep; keep = Scale(s, 5); r = Scale(s, 2); return r; }\n"
      "signal Outer(signal s) { signal t; t = Make(s); t = Scale(t, 10); return t; }";
  ASSERT_EQ(Run(program, "None"), 0) << rec.errors();
  EXPECT_EQ(manager.ResultTexts[0], "0");
  EXPECT_EQ(manager.ResultSignals[0], nullptr);
  ASSERT_EQ(manager.RunMacro(manager.FindFunction("Outer"), {{serial}}, {ramp.get()}), 0) << rec.errors();
  std::unique_ptr<CTovSignal> out(manager.ResultSignals[0]);
  ASSERT_TRUE(out);
  // Make must hand back the signal scaled by 2 and not its other local, scaled by 5: sample 2
  // becomes 2 * 2 * 10 = 40, where the wrong one would give 100.
  EXPECT_FLOAT_EQ(out->GetData(1)[2], 40.0f);
}

TEST_F(MacroRun, StopRequestEndsAnEndlessLoop) {
  manager.CompileText("void Forever() { int i; i = 0; while (0 == 0) { i++; } }");
  int32_t id = manager.FindFunction("Forever");
  // The stop is requested before the run starts and must still take effect, so RunMacro may not
  // reset it; ClearStop does that at the end.
  manager.RequestStop();
  EXPECT_EQ(manager.RunMacro(id, {}, {}), -1);
  EXPECT_NE(rec.errors().find("Macro stopped by the user in function (Forever)!"), std::string::npos);
  manager.ClearStop();
}

TEST_F(MacroRun, ItemBudgetBoundsARun) {
  manager.CompileText("void Forever() { int i; i = 0; while (0 == 0) { i++; } }");
  manager.SetItemBudget(1000);
  EXPECT_EQ(manager.RunMacro(manager.FindFunction("Forever"), {}, {}), -1);
  EXPECT_NE(rec.errors().find("Item budget exhausted in function (Forever)!"), std::string::npos);
  manager.SetItemBudget(-1);
}

TEST_F(MacroRun, MutualRecursionEndsWithAnErrorInsteadOfTheStack) {
  // 200 functions calling each other in a ring: each stays within its own
  // activation limit, together they would nest 20000 calls deep.
  std::string program;
  const int n = 200;
  for (int k = 0; k < n; ++k)
    program += "int F" + std::to_string(k) + "(int n) { int r;\n r = F" + std::to_string((k + 1) % n) +
               "(n + 1); return r; }\n";
  manager.Clear();
  manager.CompileText(program);
  int32_t id = manager.FindFunction("F0");
  ASSERT_GE(id, 0) << rec.errors();
  const size_t mark = rec.texts(MessageKind::Error).size();
  EXPECT_EQ(manager.RunMacro(id, {{"0"}}, {}), -1);
  std::vector<std::string> errors = ErrorsSince(mark);
  ASSERT_FALSE(errors.empty());
  // Each activation is two levels (the call and its statements), so the 501st
  // call, of F100 (head on line 201), is the one refused.
  EXPECT_EQ(errors.front(), "In line 201 : Calls nested too deeply (more than 1000 levels) in function (F100)!");
}
