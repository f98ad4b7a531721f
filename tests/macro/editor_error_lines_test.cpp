// The error lines of an editor text's compile: the lines of its own syntax
// and compile errors, each once and ascending; the errors of the files it
// includes do not count.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "macro/macro_manager.h"
#include "macro_test_catalog.h"
#include "recording_bridge.h"

TEST(EditorErrorLines, OwnErrorsCountIncludedOnesDoNot) {
  RecordingBridge rec;
  CTovFuncStore catalog;
  FillMacroTestCatalog(&catalog);
  CTovMacroManager manager;
  manager.SetCatalog(&catalog);

  char tmpl[] = "/tmp/halvarind_lines_XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(tmpl);
  std::ofstream(dir / "bad.hvm") << "export int B(int a) {\n  int b;\n  b = zz;\n  return b;\n}\n";
  const std::string main_file = (dir / "main.hvm").string();

  struct Case {
    std::string text;
    std::vector<int> lines;  // from 0
  };
  const std::vector<Case> cases = {
      {"export int F(int a) {\n  int b;\n  b = a +;\n  return b;\n}\n", {2}},
      {"#include \"bad.hvm\"\nexport int G(int a) {\n  int b;\n  b = c;\n  b = d;\n  return b;\n}\n", {3, 4}},
      {"export int H(int a) {\n  int b;\n  b = q;\n  b = q;\n  return b;\n}\n", {2, 3}},
      {"export int K(int a) {\n  int b;\n  b = a + 1;\n  return b;\n}\n", {}},
  };
  for (const Case& c : cases) {
    manager.CompileEditorText(c.text, main_file);
    EXPECT_EQ(manager.EditorErrorLines(), c.lines) << c.text << rec.errors();
  }
  // The included file's error was reported with its line, but not marked.
  EXPECT_NE(rec.errors().find("In line 3 : "), std::string::npos);
  EXPECT_GE(manager.FindExportFunction("K"), 0);
  std::filesystem::remove_all(dir);
}
