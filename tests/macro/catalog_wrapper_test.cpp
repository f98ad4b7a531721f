// Every catalogue function with a macro form declares itself so that the
// wrapper macro of a command-line call, built from its two batch
// declarations, compiles: the declarations and the compiler's view of a
// call agree for the whole catalogue.
#include <gtest/gtest.h>

#include <string>

#include "catalog/func_catalog.h"
#include "macro/catalog_signature.h"
#include "macro/macro_manager.h"
#include "recording_bridge.h"

namespace {

class NoShell : public CTovShellServices {
 public:
  CTovSignal* GetSelectedChain() override { return nullptr; }
  void IncUse(int32_t) override {}
  void DecUse(int32_t) override {}
  int16_t AddSignal(CTovSignal*, bool) override { return -1; }
  void RedrawSignalBar() override {}
  void RegisterThread(const void*) override {}
  void UnregisterThread(const void*) override {}
  void QueueWindowRequest(const CTovWindowRequest&) override {}
  bool OpenResultWindow() const override { return false; }
  bool ShowFunctionCalls() const override { return false; }
};

// "export <head> { [<type> r[n];] [r = ]<call>; [return r;] }"
std::string Wrapper(const CTovFuncStore& store, int32_t id) {
  std::string head = GetDeclaration(store, id, true, CTovRunMode::Batch);
  std::string call = GetDeclaration(store, id, false, CTovRunMode::Batch);
  head.pop_back();
  call.pop_back();
  int16_t count = 0;
  CTovSignature sig;
  GetSignature(store, id, &count, &sig);
  const CTovArgDesc& r = sig[0];
  if (r.ArgCount == 0) return "export " + head + " { " + call + "; }";
  std::string type = GetTypeName(r.ArgType[0]);
  std::string var = r.ArgCount >= 2 ? "r[" + std::to_string(r.ArgCount) + "]" : "r";
  return "export " + head + " { " + type + " " + var + "; r = " + call + "; return r; }";
}

}  // namespace

TEST(CatalogWrapper, EveryDeclarationCompilesAsAWrapper) {
  RecordingBridge rec;
  NoShell shell;
  CTovFuncCatalog catalog(&shell);
  CTovMacroManager manager;
  manager.SetCatalog(&catalog);
  int checked = 0;
  for (const CTovFuncRecord* rec_ : catalog.Records()) {
    int16_t count = 0;
    CTovSignature sig;
    // Functions without a macro form, and those of a variable output count
    // (their wrapper cannot name a result size), have no wrapper.
    if (GetSignature(catalog, rec_->Id, &count, &sig) < 0 || rec_->OutCount < 0) continue;
    const std::string text = Wrapper(catalog, rec_->Id);
    const size_t before = rec.texts(MessageKind::Error).size();
    manager.Clear();
    manager.CompileText(text);
    EXPECT_EQ(manager.ProgramCount(), 1) << text << "\n"
                                         << (rec.texts(MessageKind::Error).size() > before
                                                 ? rec.texts(MessageKind::Error)[before]
                                                 : std::string());
    ++checked;
  }
  EXPECT_GE(checked, 40);  // the arithmetic and the input/output functions at least
}
