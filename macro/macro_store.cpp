/*
 * Keeps compiled macro programs in a fixed array of slots; the counted ones, 0 to program_count_ -
 * 1, have no gaps. A new program is built in the first slot past the count, set by SetCompiling,
 * and is then counted by CommitCompiling or dropped by DiscardCompiling. Lookups go through the
 * slots in order and take the first match. An unloaded function leaves a text with its ID, name
 * and file, from which GetMacroName can still answer. Listings, tree items and the saved list are
 * built from the counted slots at each request.
 */
#include "macro/macro_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "macro/compile_notes.h"
#include "macro/macro_host.h"
#include "macro/macro_tokens.h"
#include "signal/file_handler.h"
#include "numlib/bridge.h"

// The row number goes into the compiled form: TranslateOperand stores it as the operand's
// Attribute, so "Dim" is 1, and takes the operand's type from the second column. Moving a row
// changes these numbers.
const std::array<CTovMacroAttribute, kMacroAttributeCount> kMacroAttributes = {{
    {"Size", LY_INT},      {"Dim", LY_INT},        {"Scale", LY_FLOAT},   {"Shift", LY_FLOAT},
    {"Type", LY_INT},      {"Noct", LY_INT},       {"Nvoice", LY_INT},    {"MinY", LY_FLOAT},
    {"MaxY", LY_FLOAT},    {"MinX", LY_FLOAT},     {"MaxX", LY_FLOAT},    {"Title", LY_STRING},
    {"ArgMaxY", LY_FLOAT}, {"ArgMinY", LY_FLOAT},  {"UnitX", LY_STRING},  {"UnitY", LY_STRING},
    {"UnitZ", LY_STRING},
}};

namespace {

// The first snprintf only measures: "(%s)!" with "x" gives 4, so the buffer gets 5 characters for
// the closing NUL, which the last resize cuts off. Without an argument the format is returned
// unchanged.
std::string Format(const char* format, const std::string* arg) {
  if (!arg) return format;
  int n = std::snprintf(nullptr, 0, format, arg->c_str());
  if (n < 0) return format;
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, arg->c_str());
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string LinePrefix(int line) {
  if (line < 0) return {};
  return "In line " + std::to_string(line + 1) + " : ";
}

// The bridges add the line feed of an Error-window line themselves.
std::string WithoutFinalLineFeed(std::string s) {
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

const char* ListTypeName(int type) {
  switch (type) {
    case LY_INT: return "int";
    case LY_FLOAT: return "float";
    case LY_STRING: return "string";
    case LY_SIGNAL: return "signal";
    default: return "bool";
  }
}

std::string TypeWithDimension(int type, int dimension) {
  if (dimension != 1) return std::string(ListTypeName(type)) + "[" + std::to_string(dimension) + "] ";
  return std::string(ListTypeName(type)) + " ";
}

}  // namespace

// SetHost falls back to the default host made here, so host_ is never null and the other methods
// use it unchecked.
CTovMacroStore::CTovMacroStore() : default_host_(std::make_unique<CTovMacroHost>()) {
  host_ = default_host_.get();
}

CTovMacroStore::~CTovMacroStore() = default;

void CTovMacroStore::SetHost(CTovMacroHost* host) { host_ = host ? host : default_host_.get(); }

CTovMacroProgram* CTovMacroStore::Program(int index) const {
  if (index < 0 || index >= program_count_) return nullptr;
  return programs_[static_cast<size_t>(index)].get();
}

// Does nothing while a macro runs. The loop covers all slots, including the one being compiled.
// IDs restart, so an ID kept from before may later denote another function.
void CTovMacroStore::Clear() {
  if (host_->IsMacroRunning()) return;
  for (auto& p : programs_) p.reset();
  program_count_ = 0;
  error_count_ = 0;
  next_macro_id_ = kFirstMacroId;
}

bool CTovMacroStore::IsLoaded(const std::string& fileName) const {
  for (int p = 0; p < program_count_; ++p)
    if (programs_[static_cast<size_t>(p)]->FileName == fileName) return true;
  return false;
}

int32_t CTovMacroStore::FindExportFunction(const std::string& name) const {
  for (int p = 0; p < program_count_; ++p)
    for (const auto& f : programs_[static_cast<size_t>(p)]->Functions)
      if (f.Export == 1 && f.Head.Name == name) return f.ID;
  return -1;
}

// The indices are written only on a match, and either pointer may be null. An unload can shift
// both indices, while the ID stays the same.
int32_t CTovMacroStore::FindFunction(const std::string& name, int* program, int* function) const {
  for (int p = 0; p < program_count_; ++p) {
    const auto& fs = programs_[static_cast<size_t>(p)]->Functions;
    for (size_t f = 0; f < fs.size(); ++f) {
      if (fs[f].Head.Name != name) continue;
      if (program) *program = p;
      if (function) *function = static_cast<int>(f);
      return fs[f].ID;
    }
  }
  return -1;
}

bool CTovMacroStore::FindFunctionById(int32_t id, int* program, int* function) const {
  for (int p = 0; p < program_count_; ++p) {
    const auto& fs = programs_[static_cast<size_t>(p)]->Functions;
    for (size_t f = 0; f < fs.size(); ++f) {
      if (fs[f].ID != id) continue;
      if (program) *program = p;
      if (function) *function = static_cast<int>(f);
      return true;
    }
  }
  return false;
}

const CTovMacroFunction* CTovMacroStore::FunctionById(int32_t id) const {
  int p = 0, f = 0;
  if (!FindFunctionById(id, &p, &f)) return nullptr;
  return &programs_[static_cast<size_t>(p)]->Functions[static_cast<size_t>(f)];
}

bool CTovMacroStore::GetFunctionName(int32_t id, std::string* name) const {
  const CTovMacroFunction* f = FunctionById(id);
  if (!f) return false;
  if (name) *name = f->Head.Name;
  return true;
}

std::string CTovMacroStore::GetMacroName(int32_t id) const {
  std::string name;
  if (GetFunctionName(id, &name)) return name;
  FindUnloaded(id, &name, nullptr);
  return name;
}

// An entry looks like "262145;Name,File". strtol stops at the semicolon, which leaves the ID. The
// name ends at the first comma after it, so later commas stay in the file name. Entries lacking
// either mark are skipped.
bool CTovMacroStore::FindUnloaded(int32_t id, std::string* name, std::string* file) const {
  for (const std::string& entry : unloaded_) {
    if (std::strtol(entry.c_str(), nullptr, 10) != id) continue;
    size_t semi = entry.find(';');
    size_t comma = entry.find(',', semi == std::string::npos ? 0 : semi);
    if (semi == std::string::npos || comma == std::string::npos) continue;
    if (name) *name = entry.substr(semi + 1, comma - semi - 1);
    if (file) *file = entry.substr(comma + 1);
    return true;
  }
  return false;
}

int CTovMacroStore::CountExported() const {
  int n = 0;
  for (int p = 0; p < program_count_; ++p)
    for (const auto& f : programs_[static_cast<size_t>(p)]->Functions)
      if (f.Export == 1) ++n;
  return n;
}

// Also searches the slot after the counted ones if a program is being compiled there, so that its
// functions are found before the commit. With 3 stored programs last becomes 4. The capacity test
// comes first, because with 500 programs there is no such slot. On failure the found indices keep
// their old values.
bool CTovMacroStore::FindMacroFunction(const std::string& name) {
  int last = program_count_;
  if (program_count_ < kCapacity && programs_[static_cast<size_t>(program_count_)]) ++last;
  for (int p = 0; p < last; ++p) {
    const auto& fs = programs_[static_cast<size_t>(p)]->Functions;
    for (size_t f = 0; f < fs.size(); ++f) {
      if (fs[f].Head.Name.empty() || fs[f].Head.Name != name) continue;
      found_program_ = static_cast<int16_t>(p);
      found_function_ = static_cast<int16_t>(f);
      return true;
    }
  }
  return false;
}

void CTovMacroStore::ReportError(const char* format, const std::string* arg, int line) {
  ++error_count_;
  if (error_lines_ && line >= 0) error_lines_->push_back(line);
  compile_error(WithoutFinalLineFeed(LinePrefix(line) + Format(format, arg)));
}

void CTovMacroStore::ReportNote(const std::string& text, int line) {
  compile_note(WithoutFinalLineFeed(LinePrefix(line) + text));
}

// An int and a by-reference float of dimension 3 as parameters of a float function Foo give a tab
// and "float Foo(int ,float[3] &)".
std::string CTovMacroStore::MacroDeclaration(const CTovMacroFunction& function) {
  const CTovMacroHead& h = function.Head;
  std::string s = "\t";
  if (h.Result.Type == LY_VOID)
    s += "void ";
  else
    s += TypeWithDimension(h.Result.Type, h.Result.Dimension);
  s += h.Name + "(";
  for (size_t k = 0; k < h.Params.size(); ++k) {
    if (k) s += ",";
    s += TypeWithDimension(h.Params[k].Type, h.Params[k].Dimension);
    if (h.Params[k].ByRef == 1) s += "&";
  }
  return s + ")";
}

void CTovMacroStore::ListMacros(std::string* text) const {
  if (program_count_ == 0) return;
  long count = 0;
  *text += "\n\nMacro functions:\n";
  for (int p = 0; p < program_count_; ++p)
    for (const auto& f : programs_[static_cast<size_t>(p)]->Functions) {
      *text += MacroDeclaration(f) + "\n";
      ++count;
    }
  *text += "\nNumber of macros: " + std::to_string(count) + "\n\n";
}

bool CTovMacroStore::SaveMacroList(const std::string& directory) const {
  // The macro list lies in the user directory: the user's only.
  const int16_t status = CTovFileHandler::WriteFileSafely(
      directory + "/macro.hvl",
      [this](std::ostream& out) {
        out << "Halvarind macro list\n[Macro-list]\n";
        for (int p = 0; p < program_count_; ++p) {
          const std::string& name = programs_[static_cast<size_t>(p)]->FileName;
          if (name == "Dummy") continue;
          out << name << "\n";
        }
        return int16_t{0};
      },
      0600);
  return status == 0;
}

// Looks into conditions, branches and loop bodies as well. Calls within expressions are found too,
// because the translation gives each an item of its own.
bool CTovMacroStore::Calls(const std::vector<CTovMacroStatement>& items, int32_t id) const {
  for (const CTovMacroStatement& s : items) {
    if (s.Call && s.Call->ID == id) return true;
    if (s.Branch && (Calls(s.Branch->Condition, id) || Calls(s.Branch->Then, id) ||
                     Calls(s.Branch->Else, id)))
      return true;
    if (s.Loop && (Calls(s.Loop->Condition, id) || Calls(s.Loop->Body, id))) return true;
  }
  return false;
}

void CTovMacroStore::UnloadFunction(int program, int function) {
  CTovMacroProgram& p = *programs_[static_cast<size_t>(program)];
  const CTovMacroFunction& f = p.Functions[static_cast<size_t>(function)];
  // The text must be built before the erase, which destroys the function that f refers to.
  unloaded_.push_back(std::to_string(static_cast<long>(f.ID)) + ";" + f.Head.Name + "," + p.FileName);
  p.Functions.erase(p.Functions.begin() + function);
  if (!p.Functions.empty()) return;
  // A program left without functions goes too, and later ones move down to close the gap. With 5
  // programs, removing number 2 moves 3 to 2 and 4 to 3. The reset is needed when the last program
  // goes, as the loop then moves nothing.
  for (int k = program; k + 1 < program_count_; ++k)
    programs_[static_cast<size_t>(k)] = std::move(programs_[static_cast<size_t>(k + 1)]);
  programs_[static_cast<size_t>(program_count_ - 1)].reset();
  --program_count_;
}

bool CTovMacroStore::DropGeneratedFunction(const std::string& name) {
  int p = 0, f = 0;
  if (FindFunction(name, &p, &f) < 0 || programs_[static_cast<size_t>(p)]->FileName != "Dummy") return false;
  UnloadFunction(p, f);
  // UnloadFunction has just put this function's entry at the end, so exactly that one is
  // forgotten.
  unloaded_.pop_back();
  return true;
}

// Works with IDs, since each unload may shift the indices. If C calls B and B calls A, deleting A
// queues B, which in turn queues C. Functions calling each other or queued twice do no harm: an ID
// already gone is skipped, and every other round removes a function, so the loop ends.
void CTovMacroStore::DeleteFunctionWithCallers(int32_t id) {
  std::vector<int32_t> pending{id};
  while (!pending.empty()) {
    int32_t current = pending.back();
    pending.pop_back();
    int p = 0, f = 0;
    if (!FindFunctionById(current, &p, &f)) continue;
    UnloadFunction(p, f);
    for (int q = 0; q < program_count_; ++q)
      for (const auto& caller : programs_[static_cast<size_t>(q)]->Functions)
        if (Calls(caller.Statements, current)) pending.push_back(caller.ID);
  }
}

// ProgramCount() must be below the capacity; the slot index is not checked here.
void CTovMacroStore::SetCompiling(std::unique_ptr<CTovMacroProgram> program) {
  programs_[static_cast<size_t>(program_count_)] = std::move(program);
}

CTovMacroProgram* CTovMacroStore::Compiling() const {
  if (program_count_ >= kCapacity) return nullptr;
  return programs_[static_cast<size_t>(program_count_)].get();
}

// The slot must hold a program. Its name is set before the count rises, because the raised count
// makes the program visible to the macro thread.
void CTovMacroStore::CommitCompiling(const std::string& name) {
  programs_[static_cast<size_t>(program_count_)]->FileName = name;
  ++program_count_;
}

void CTovMacroStore::DiscardCompiling() {
  if (program_count_ < kCapacity) programs_[static_cast<size_t>(program_count_)].reset();
}

namespace {

CTovMacroTreeItem FunctionItem(const CTovMacroFunction& f) {
  return {f.Head.Name, std::to_string(static_cast<long>(f.ID)), 1, 1, {}};
}

CTovMacroTreeItem RootItem() { return {"Macro export function", "Menu", 0, 0, {}}; }

}  // namespace

std::vector<CTovMacroTreeItem> CTovMacroStore::MenuTreeItems() const {
  CTovMacroTreeItem root = RootItem();
  for (int p = 0; p < program_count_; ++p)
    for (const auto& f : programs_[static_cast<size_t>(p)]->Functions)
      if (f.Export == 1) root.Children.push_back(FunctionItem(f));
  // No root is returned without children, whereas ProgramTreeItems returns its root even when no
  // program is stored.
  if (root.Children.empty()) return {};
  return {root};
}

std::vector<CTovMacroTreeItem> CTovMacroStore::ProgramTreeItems() const {
  CTovMacroTreeItem root = RootItem();
  for (int p = 0; p < program_count_; ++p) {
    const CTovMacroProgram& program = *programs_[static_cast<size_t>(p)];
    CTovMacroTreeItem item{program.FileName.empty() ? "Macro nr. " + std::to_string(p) : program.FileName,
                           "SubMenu", 0, 0, {}};
    for (const auto& f : program.Functions) item.Children.push_back(FunctionItem(f));
    root.Children.push_back(std::move(item));
  }
  return {root};
}
