// Compiles arbitrary texts and runs every function that compiled, with a
// bounded number of items per run: the interpreter must stop every program
// cleanly, whatever it does with its values, indices, signals and calls.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/macro_fuzz_support.h"
#include "macro/macro_manager.h"
#include "macro/macro_tokens.h"
#include "signal/listed_signal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTovMacroManager manager;
  manager.SetCatalog(&MacroFuzzCatalog());
  manager.CompileText(std::string(reinterpret_cast<const char*>(data), size));
  if (manager.ProgramCount() == 0) return 0;
  CTovSignal input;
  float* samples = new float[4]{1, 2, 3, 4};
  input.SetData(samples, 4);
  input.Scale = 1;
  input.Validate();
  const std::string serial = std::to_string(static_cast<long>(input.GetSerial()));
  for (const CTovMacroFunction& f : manager.Program(0)->Functions) {
    std::vector<std::vector<std::string>> args;
    for (const CTovMacroVar& p : f.Head.Params)
      args.push_back(std::vector<std::string>(p.Dimension, p.Type == LY_SIGNAL ? serial : "2"));
    manager.SetItemBudget(20000);
    manager.RunMacro(f.ID, args, {&input});
    // A returned signal belongs to the caller; the input itself stays ours.
    for (CTovSignal*& s : manager.ResultSignals) {
      if (s && s != &input) delete s;
      s = nullptr;
    }
  }
  return 0;
}
