// The store layer of the macro manager: the compiled programs (at most 500),
// the signal attributes of the language, the macro function IDs, the
// remembered functions of deleted programs and the counted error report.
// CTovMacroCompiler and CTovMacroManager build on it (one object in all).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "macro/program_records.h"

class CTovFuncStore;
class CTovMacroHost;

// One row of the signal attribute table.
struct CTovMacroAttribute {
  const char* Name;
  int16_t Type;  // macro type code
};
inline constexpr int kMacroAttributeCount = 17;
extern const std::array<CTovMacroAttribute, kMacroAttributeCount> kMacroAttributes;

inline constexpr int32_t kFirstMacroId = 0x40001;

// One item of the menu editor's or the program view's tree, as the GUI adds
// it to its tree control: label, item data text, image and selected image.
struct CTovMacroTreeItem {
  std::string Label;
  std::string Data;
  int Image = 0;
  int SelectedImage = 0;
  std::vector<CTovMacroTreeItem> Children;
};

class CTovMacroStore {
 public:
  static constexpr int16_t kCapacity = 500;

  CTovMacroStore();
  ~CTovMacroStore();
  CTovMacroStore(const CTovMacroStore&) = delete;
  CTovMacroStore& operator=(const CTovMacroStore&) = delete;

  // The catalogue whose functions macros may call (may be null) and the
  // application services (null: headless defaults).
  void SetCatalog(CTovFuncStore* catalog) { catalog_ = catalog; }
  const CTovFuncStore* Catalog() const { return catalog_; }
  // The catalogue for runs, which raise and lower the run counts.
  CTovFuncStore* MutableCatalog() const { return catalog_; }
  void SetHost(CTovMacroHost* host);
  CTovMacroHost& Host() { return *host_; }

  // --- programs ---
  int16_t ProgramCount() const { return program_count_; }
  int16_t Capacity() const { return kCapacity; }
  CTovMacroProgram* Program(int index) const;
  int16_t ErrorCount() const { return error_count_; }
  int32_t NextMacroId() const { return next_macro_id_; }

  // Deletes every program (unless a macro is running); IDs start afresh.
  void Clear();
  bool IsLoaded(const std::string& fileName) const;

  // ID of the exported function of that name, or -1.
  int32_t FindExportFunction(const std::string& name) const;
  // ID of any stored function of that name with its indices, or -1.
  int32_t FindFunction(const std::string& name, int* program = nullptr, int* function = nullptr) const;
  bool FindFunctionById(int32_t id, int* program, int* function) const;
  const CTovMacroFunction* FunctionById(int32_t id) const;
  bool GetFunctionName(int32_t id, std::string* name) const;
  // The name from the stored programs, else from the deleted ones; empty when unknown.
  std::string GetMacroName(int32_t id) const;
  bool FindUnloaded(int32_t id, std::string* name, std::string* file) const;
  int CountExported() const;
  const std::vector<std::string>& Unloaded() const { return unloaded_; }

  // For the compiler: a function of that name among the stored programs and
  // the program being compiled; sets FoundProgram and FoundFunction.
  bool FindMacroFunction(const std::string& name);
  int16_t FoundProgram() const { return found_program_; }
  int16_t FoundFunction() const { return found_function_; }

  // Counted error: "Error : " [+ "In line %d : "] + format applied to arg.
  // A line below 0 writes no line. Every report raises ErrorCount.
  void ReportError(const char* format, const std::string* arg = nullptr, int line = -1);
  void ReportError(const char* format, const std::string& arg, int line = -1) {
    ReportError(format, &arg, line);
  }
  // While set, every counted error with a line appends that line (from 0).
  void CollectErrorLines(std::vector<int>* lines) { error_lines_ = lines; }
  // The same without counting and without the "Error : " prefix.
  void ReportNote(const std::string& text, int line = -1);

  // Appends the macro listing of the help texts (nothing when no program is stored).
  void ListMacros(std::string* text) const;
  // The declaration line of one macro function as ListMacros writes it (no line feed).
  static std::string MacroDeclaration(const CTovMacroFunction& function);

  // The items the menu editor's tree gets: "Macro export function" (data
  // "Menu") with one item per exported function (data its ID); none when no
  // function is exported.
  std::vector<CTovMacroTreeItem> MenuTreeItems() const;
  // The items of the program view's tree: the same root with one item per
  // program (its file name, or "Macro nr. %d"; data "SubMenu") holding one
  // item per function.
  std::vector<CTovMacroTreeItem> ProgramTreeItems() const;

  // Writes directory + "/macro.hvl" (temporary file, then rename); true on success.
  bool SaveMacroList(const std::string& directory) const;

  // Unloads a function and, repeatedly, every function that calls a deleted
  // one; each deleted function is remembered in Unloaded().
  void DeleteFunctionWithCallers(int32_t id);
  // Removes the function of that name when a command-line call generated it
  // (its program is "Dummy"), so that the next call of the same function can
  // compile its wrapper again; nothing is remembered as unloaded. true when
  // one was removed.
  bool DropGeneratedFunction(const std::string& name);

 protected:
  // The program being compiled sits in slot ProgramCount() without being counted.
  void SetCompiling(std::unique_ptr<CTovMacroProgram> program);
  CTovMacroProgram* Compiling() const;
  void CommitCompiling(const std::string& name);
  void DiscardCompiling();
  int32_t TakeNextMacroId() { return next_macro_id_++; }
  void ResetErrors() { error_count_ = 0; }
  void CountError() { ++error_count_; }

 private:
  void UnloadFunction(int program, int function);
  bool Calls(const std::vector<CTovMacroStatement>& items, int32_t id) const;

  CTovFuncStore* catalog_ = nullptr;
  std::unique_ptr<CTovMacroHost> default_host_;
  CTovMacroHost* host_ = nullptr;
  int16_t found_program_ = 0;
  int16_t found_function_ = 0;
  int16_t error_count_ = 0;
  std::vector<int>* error_lines_ = nullptr;
  // Read by the macro thread while the main thread may store a new program.
  std::atomic<int16_t> program_count_{0};
  std::array<std::unique_ptr<CTovMacroProgram>, kCapacity> programs_;
  int32_t next_macro_id_ = kFirstMacroId;
  std::vector<std::string> unloaded_;
};
