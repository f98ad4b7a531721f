// The wrapper macro that a command-line call of a catalogue function
// compiles: for every function of the catalogue with a macro form, and for
// test records of a variable number of inputs and of outputs, the wrapper
// built from the two batch declarations compiles, and a repeated call
// replaces the earlier wrapper.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "catalog/fake_shell.h"
#include "catalog/func_catalog.h"
#include "macro/catalog_signature.h"
#include "macro/macro_manager.h"
#include "macro/program_records.h"
#include "recording_bridge.h"

namespace {

std::string Wrapper(const CTovFuncStore& store, int32_t id, int16_t inputs) {
  return CTovCommandLine::WrapperText(GetDeclaration(store, id, true, CTovRunMode::Batch, inputs),
                                      GetDeclaration(store, id, false, CTovRunMode::Batch, inputs));
}

// The compiled wrapper of name, or null; the first error text in *error.
const CTovMacroFunction* Compile(CTovMacroManager& manager, RecordingBridge& rec, const std::string& name,
                                 const std::string& text, std::string* error) {
  const size_t before = rec.texts(MessageKind::Error).size();
  manager.DropGeneratedFunction(name);
  manager.CompileText(text);
  const auto& errors = rec.texts(MessageKind::Error);
  *error = errors.size() > before ? errors[before] : std::string();
  return manager.FunctionById(manager.FindExportFunction(name));
}

}  // namespace

TEST(CallWrapper, EveryCatalogueFunctionWithAMacroFormCompiles) {
  RecordingBridge rec;
  FakeShell shell;
  CTovFuncCatalog catalog(&shell);
  CTovMacroManager manager;
  manager.SetCatalog(&catalog);
  int checked = 0, variable = 0;
  for (const CTovFuncRecord* r : catalog.Records()) {
    int16_t count = 0;
    CTovSignature sig;
    if (GetSignature(catalog, r->Id, &count, &sig) < 0) continue;
    const std::string name = r->Name.utf8_string() + "1";
    std::string error;
    const CTovMacroFunction* f = Compile(manager, rec, name, Wrapper(catalog, r->Id, 3), &error);
    ASSERT_NE(f, nullptr) << Wrapper(catalog, r->Id, 3) << "\n" << error;
    if (r->OutCount < 0) {
      EXPECT_EQ(f->Head.Result.Dimension, kMaxSignals) << name;
    }
    if (r->InCount < 0) {
      EXPECT_EQ(f->Head.Params[0].Dimension, 3) << name;
    }
    variable += r->OutCount < 0 || r->InCount < 0;
    ++checked;
  }
  EXPECT_GE(checked, 40);
  EXPECT_GE(variable, 2);  // GetSignals and GetMCSignal at least
}

TEST(CallWrapper, VariableCountsOfATestRecordAndARepeatedCall) {
  RecordingBridge rec;
  CTovFuncStore store;
  // One input split into a variable number of outputs; any number merged.
  store.AddFunction(1, -1, 1017, "Split");
  store.AddFunction(-1, 1, 1018, "Merge");
  CTovMacroManager manager;
  manager.SetCatalog(&store);
  std::string error;
  const CTovMacroFunction* split = Compile(manager, rec, "Split1", Wrapper(store, 1017, 1), &error);
  ASSERT_NE(split, nullptr) << error;
  EXPECT_EQ(split->Head.Result.Dimension, kMaxSignals);
  EXPECT_EQ(split->Head.Params[0].Dimension, 1);
  for (int16_t inputs : {1, 4, 2}) {
    SCOPED_TRACE(inputs);
    const CTovMacroFunction* merge = Compile(manager, rec, "Merge1", Wrapper(store, 1018, inputs), &error);
    ASSERT_NE(merge, nullptr) << error;
    EXPECT_EQ(error, "");  // no "already used" for the repeated call
    EXPECT_EQ(merge->Head.Params[0].Dimension, inputs);
  }
  EXPECT_EQ(manager.ProgramCount(), 2);
  EXPECT_TRUE(manager.Unloaded().empty());
}
