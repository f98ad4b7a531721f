// Feeds arbitrary lines, as the command server hands them over, to the
// command-line processor over a target that only records: no line may
// crash it or overfill the batch-call record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"

namespace {

// The fixed answers let input reach both outcomes of a lookup: a name containing ".hva" loads and
// others do not, "Abs" is found and other functions are not. Nothing touches files or runs a batch
// call.
class NullTarget : public CTovCommandTarget {
 public:
  bool LoadArgumentFile(const std::string& name) override { return name.find(".hva") != std::string::npos; }
  int LoadInputFile(const std::string& path) override { return path.empty() ? -1 : 0; }
  void LoadMacroFile(const std::string&) override {}
  void ClearMacros() override {}
  void RemoveAllSignals() override {}
  bool WriteMenuStrings() override { return true; }
  bool RunBatch(const CTovBatchCall&) override { return false; }
  int32_t FindCatalogFunction(const std::string& name) override { return name == "Abs" ? 2550 : -1; }
  std::string CatalogDeclaration(int32_t, bool with_result, int16_t) override {
    return with_result ? "signal Abs1(signal a)\n" : "Abs(a)";
  }
  void CompileCallMacro(const std::string&, const std::string&) override {}
  CTovSettings& Preferences() override { return settings; }
  void SettingsChanged() override {}
  // Each input gets a new target, so settings changed by one input do not reach the next.
  CTovSettings settings;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NullTarget target;
  std::ostringstream err;
  CTovCommandLine line(target, err);
  std::string text(reinterpret_cast<const char*>(data), size);
  // The list starts with one empty entry, so the input's own lines begin at index 1.
  std::vector<std::string> args = {std::string()};
  size_t start = 0;
  // The loop goes one step past the text so that a last line without a newline is kept too. "a\nb"
  // gives "a" and "b"; empty input gives one empty line.
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n') {
      args.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  line.Parse(args);
  const CTovBatchCall& call = line.Call();
  // A full record is allowed, only more than the limit aborts. Pictures share the limit of the
  // outputs.
  if (call.params.size() > CTovBatchCall::kMaxParams || call.outputs.size() > CTovBatchCall::kMaxOutputs ||
      call.pictures.size() > CTovBatchCall::kMaxOutputs)
    std::abort();
  for (const auto& p : call.params)
    if (p.size() > CTovBatchCall::kMaxDims) std::abort();
  return 0;
}
