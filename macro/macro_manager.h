// The macro manager: one object that keeps every compiled macro program
// (CTovMacroStore), compiles macro texts and files (CTovMacroCompiler and the
// entry points below) and, later, runs them. Compiling runs on the main
// thread; the parser itself is re-entrant.
//
// Include lines of a macro file (#include "name" at the start of a line) are
// compiled as programs of their own, before the including file; the line is
// then blanked (its line feed stays, so line numbers keep counting). A name
// that is not absolute is taken relative to the directory of the including
// file. Expansion is bounded: at most 101 include lines per text and an
// include nesting of 100; beyond the nesting bound the include is not
// expanded and "Include nesting too deep (<file>)!" is reported. A file that
// includes itself, directly or through others, is not loaded again: the
// include is skipped with "Include loop: (<file>) is already being loaded!".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "macro/macro_batch.h"
#include "macro/macro_compiler.h"

class CTovShape;

class CTovMacroManager : public CTovMacroCompiler {
 public:
  CTovMacroManager();

  // Compiles a text without include expansion under the program name "Dummy".
  void CompileText(const std::string& text);
  // Compiles a text from an editor window (its includes expanded relative to
  // fileName) under fileName, or "Text window (no file name)" for a name
  // shorter than 3 characters.
  void CompileEditorText(const std::string& text, const std::string& fileName);
  // Compiles the text of the active text window (nothing when there is none).
  void CompileEditText();
  // The lines (from 0, ascending, each once) at which the last compile of an
  // editor text found errors; included files do not count.
  const std::vector<int>& EditorErrorLines() const { return editor_error_lines_; }
  // Loads and compiles a macro file (searching the include path when it does
  // not exist under its name). A file already stored is not compiled again.
  void LoadMacro(const std::string& fileName);

  // The compile driver over the text being served: "Compiling (<name>)" in the
  // Error window, then parse and AddProgram.
  void CompileMacroText(const std::string& programName);
  // The scanner's input: up to max - 1 characters of the source from the read
  // position, carriage returns left out; the number stored, 0 at the end.
  size_t ReadInput(char* buffer, size_t max);
  // Declares, translates and checks the parsed functions and stores them as
  // one program; "Compiling successful, 0 errors." on success.
  void AddProgram(const std::vector<func_def_entry>& definitions, const std::string& name);

  // The Macro menu's "Delete macros": asks the host's selection dialog which
  // functions to delete, then deletes each with every function calling it.
  void DeleteDialog();

  // Reads a macro list file and loads each file it names; false when the file
  // cannot be read or is no macro list.
  bool LoadMacroList(const std::string& path);

  // Runs a stored macro function in the calling thread: the parameters get
  // the argument texts (argument k, element j), the input signals join the
  // run's signal list. 0 on success with the result in ResultTexts and, for a
  // signal function, ResultSignals (which then belong to the caller); -1 when
  // the run stopped, -2 when no stored function has the ID.
  int RunMacro(int32_t id, const std::vector<std::vector<std::string>>& arguments,
               const std::vector<CTovSignal*>& inputs, int16_t traceLevel = 0, bool threadFlag = false);

  // Starts a macro function from the menus or the start dialog: loads a
  // deleted one again when the host's question says so, takes the leading
  // signal parameters from the signal bar's selection and the others from
  // the host's parameter dialog, and runs it in the macro thread. Refused
  // while a macro runs. True when the thread started.
  bool StartMacro(int32_t id);
  // The Macro menu's "Start": offers the exported functions, sorted by name,
  // in the host's choice dialog and starts the chosen one. Refused while a
  // macro runs; nothing when no function is exported.
  bool StartDialog();
  // Fills the arguments and inputs of a start (0 on Cancel or a wrong selection).
  int StartWithArguments(CTovMacroFunction* function, std::vector<std::vector<std::string>>* arguments,
                         std::vector<CTovSignal*>* inputs);
  // The body of the macro thread: runs the function, hands its result
  // signals to the signal bar, then releases the busy marks and the
  // macro-running state. Public so that a caller may run it in place.
  void RunInMacroThread(int32_t id, std::vector<std::vector<std::string>> arguments,
                        std::vector<CTovSignal*> inputs, int16_t traceLevel);

  // The batch run of an exported function: 0 on success; -1 no exported
  // function of that name ("Can't start the macro, can't find ID."), -2 its
  // ID is not stored, -3 a parameter count that differs ("Number of
  // parameters incorrect for this function"), -4 a signal file that cannot
  // be loaded ("Can't load signal file"), -5 the run failed, -6 a result
  // signal could not be saved to its output file ("Can't save signal file
  // (<file>)!" for each such file; the other results are still saved and
  // drawn).
  int RunBatch(const std::string& name, const CTovMacroBatchCall& call);

  // The flow-chart shape of a call of the stored macro function id (kind 3:
  // one pin entry per parameter, its dimension in pins; the result on the
  // right); null when no stored function has the ID.
  std::unique_ptr<CTovShape> MakeCallShape(int32_t id) const;

  const std::string& Source() const { return source_; }
  int16_t IncludeDepth() const { return include_depth_; }

  static constexpr int kMaxIncludeRounds = 101;
  static constexpr int kMaxIncludeDepth = 100;
  static constexpr size_t kMaxIncludeDirective = 200;

 private:
  std::string ExpandIncludes(std::string text, const std::string& includingFile);

  std::string source_;
  size_t read_pos_ = 0;
  int16_t include_depth_ = 0;
  std::vector<std::string> loading_;
  std::vector<int> editor_error_lines_;
  int* parse_error_line_ = nullptr;  // files whose includes are being expanded
};
