/*
 * Takes macros from source text to stored program and runs stored functions. Each compile entry
 * fills source_ and read_pos_, then CompileMacroText lets the parser pull the text through
 * ReadInput and passes the definitions to AddProgram, which stores them only if no error was
 * counted. Files first go through ExpandIncludes, which calls LoadMacro again for included files.
 * These nested loads reuse source_, so a text is put there only after its expansion. RunMacro
 * works on argument and result tables held by this object, so runs must not overlap.
 */
#include "macro/macro_manager.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "macro/compile_notes.h"
#include "macro/macro_host.h"
#include "macro/macro_parser.h"
#include "macro/macro_tokens.h"
#include "numlib/bridge.h"

namespace {

// 64 MiB; ReadFile checks it before allocating the buffer.
constexpr size_t kMaxMacroFileBytes = 64u << 20;

// Only regular files count, so a directory of the same name does not end the search in LoadMacro.
bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "m/a.mac" gives "m", "/a.mac" gives "/" and a bare "a.mac" gives an empty text, which leaves an
// include name relative to the working directory.
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty file succeeds with an empty text. After a failed read the text may already have been
// resized, so callers use it only on true.
bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<size_t>(size) > kMaxMacroFileBytes) return false;
  in.seekg(0, std::ios::beg);
  text->assign(static_cast<size_t>(size), '\0');
  in.read(text->data(), size);
  return static_cast<bool>(in) || in.gcount() == size;
}

}  // namespace

CTovMacroManager::CTovMacroManager() = default;

void CTovMacroManager::CompileText(const std::string& text) {
  source_ = text;
  read_pos_ = 0;
  CompileMacroText("Dummy");
}

void CTovMacroManager::CompileEditorText(const std::string& text, const std::string& fileName) {
  include_depth_ = 0;
  // Included files are compiled in here, before error collection is switched on, so their errors
  // stay out of the editor's line list.
  std::string expanded = ExpandIncludes(text, fileName);
  source_ = std::move(expanded);
  read_pos_ = 0;
  editor_error_lines_.clear();
  int syntax_line = -1;
  CollectErrorLines(&editor_error_lines_);
  // Points to a local variable, so it must be reset before this method returns. Outside this
  // compile it is null.
  parse_error_line_ = &syntax_line;
  CompileMacroText(fileName);
  parse_error_line_ = nullptr;
  CollectErrorLines(nullptr);
  if (syntax_line >= 0) editor_error_lines_.push_back(syntax_line);
  std::sort(editor_error_lines_.begin(), editor_error_lines_.end());
  editor_error_lines_.erase(std::unique(editor_error_lines_.begin(), editor_error_lines_.end()),
                            editor_error_lines_.end());
}

void CTovMacroManager::CompileEditText() {
  std::string text, fileName;
  if (Host().ActiveEditorText(&text, &fileName)) CompileEditorText(text, fileName);
}

void CTovMacroManager::LoadMacro(const std::string& fileName) {
  std::string path = fileName;
  if (!FileExists(path)) {
    path.clear();
    for (const std::string& dir : Host().IncludePath()) {
      // Only the last part of the name is searched for: "sub/x.mac" is looked up as "x.mac" in
      // each directory, and the first hit wins.
      std::string candidate = dir + "/" + NamePart(fileName);
      if (FileExists(candidate)) {
        path = candidate;
        break;
      }
    }
    if (path.empty()) {
      ReportError("Can't open file (%s)!", fileName);
      return;
    }
  }
  // The program is stored under the name asked for, not the path found, so both are tested.
  if (IsLoaded(fileName) || IsLoaded(path)) return;
  std::string text;
  if (!ReadFile(path, &text)) {
    ReportError("Can't open file (%s)!", path);
    return;
  }
  // Expansion gets the path found, so nested includes are resolved from the directory where the
  // file really lies.
  std::string expanded = ExpandIncludes(std::move(text), path);
  source_ = std::move(expanded);
  read_pos_ = 0;
  CompileMacroText(fileName);
}

std::string CTovMacroManager::ExpandIncludes(std::string text, const std::string& includingFile) {
  static const std::string kDirective = "#include";
  // The files being expanded form a stack that the loop test searches; the pop at the end must
  // match this push on each way out of the loop.
  loading_.push_back(includingFile);
  size_t from = 0;
  for (int round = 0; round < kMaxIncludeRounds; ++round) {
    size_t at = text.find(kDirective, from);
    if (at == std::string::npos) break;
    if (include_depth_ > kMaxIncludeDepth) {
      msg_errorf("Include nesting too deep (%s)!", includingFile.c_str());
      break;
    }
    size_t lineStart = text.rfind('\n', at);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    bool onlyBlanks = std::all_of(text.begin() + static_cast<long>(lineStart), text.begin() + static_cast<long>(at),
                                  [](char c) { return c == ' ' || c == '\t'; });
    // Anything but blanks before the directive ends the expansion, and the rest of the text stays
    // as it is.
    if (!onlyBlanks) break;
    size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    if (lineEnd - lineStart > kMaxIncludeDirective) break;
    std::string line = text.substr(at + kDirective.size(), lineEnd - at - kDirective.size());
    size_t q1 = line.find('"');
    size_t q2 = q1 == std::string::npos ? std::string::npos : line.find('"', q1 + 1);
    // In "/m/x.mac", the line #include "lib/a.mac" loads "/m/lib/a.mac". A line without two quotes
    // loads nothing but is still blanked.
    if (q2 != std::string::npos) {
      std::string name = line.substr(q1 + 1, q2 - q1 - 1);
      if (!name.empty() && name[0] != '/') {
        std::string dir = DirectoryOf(includingFile);
        if (!dir.empty()) name = dir + "/" + name;
      }
      // Names are compared as text, so a cycle through differently spelled paths is ended by the
      // depth bound instead.
      if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        msg_errorf("Include loop: (%s) is already being loaded!", name.c_str());
      } else {
        ++include_depth_;
        LoadMacro(name);
        --include_depth_;
      }
    }
    // The directive goes; its line feed stays so later line numbers hold.
    text.erase(lineStart, lineEnd - lineStart);
    // After the erase this is the position of the kept line feed, so the search goes on with the
    // next line.
    from = lineStart;
  }
  loading_.pop_back();
  return text;
}

// One byte is reserved for the closing zero. With max 4 and the source "a", CR, LF, "bc", the
// first call stores "a", LF, "b" and returns 3; the next one starts at "c". A max of 1 returns 0,
// which reads as the end of the text.
size_t CTovMacroManager::ReadInput(char* buffer, size_t max) {
  if (max == 0) return 0;
  size_t n = 0;
  while (n + 1 < max && read_pos_ < source_.size()) {
    char c = source_[read_pos_++];
    if (c == '\r') continue;
    buffer[n++] = c;
  }
  buffer[n] = '\0';
  return n;
}

void CTovMacroManager::CompileMacroText(const std::string& programName) {
  // The replacement affects only the heading; AddProgram still gets the name as passed.
  std::string shown = programName.size() < 3 ? "Text window (no file name)" : programName;
  begin_compile_notes("Compiling (" + shown + ")");
  MacroParseTree tree;
  MacroReader reader = [this](char* buf, size_t max) { return ReadInput(buf, max); };
  if (MacroParseText(reader, &tree, parse_error_line_)) AddProgram(tree.Definitions(), programName);
  end_compile_notes();
}

// Works in stages over the whole program: all functions are declared before calls are resolved, so
// a function may call one defined further down. A stage starts only while the error count is zero,
// but then handles every function, so one compile can report errors in several of them.
void CTovMacroManager::AddProgram(const std::vector<func_def_entry>& definitions, const std::string& name) {
  if (ProgramCount() >= Capacity()) {
    ReportError("No space left for a new program!");
    return;
  }
  ResetErrors();
  SetCompiling(std::make_unique<CTovMacroProgram>(static_cast<int>(definitions.size())));
  CTovMacroProgram* program = Compiling();
  for (size_t i = 0; i < definitions.size(); ++i) DeclareFunction(definitions[i], &program->Functions[i]);
  if (ErrorCount() == 0)
    for (auto& f : program->Functions) ResolveCalls(&f);
  if (ErrorCount() == 0)
    for (auto& f : program->Functions) CheckFunction(&f);
  if (ErrorCount() == 0) {
    compile_success_note("Compiling successful, 0 errors.");
    CommitCompiling(name);
  } else {
    DiscardCompiling();
  }
}

void CTovMacroManager::DeleteDialog() {
  if (Host().IsMacroRunning()) return;
  std::vector<std::string> names;
  for (int p = 0; p < ProgramCount(); ++p)
    for (const auto& f : Program(p)->Functions) names.push_back(f.Head.Name);
  if (names.empty()) return;
  std::sort(names.begin(), names.end());
  std::vector<int> selected;
  if (!Host().SelectMultiple("Delete macros", names, false, &selected)) return;
  for (int index : selected) {
    if (index < 0 || index >= static_cast<int>(names.size())) continue;
    // The ID is looked up anew by name, because an earlier deletion may have taken this function
    // along as a caller. If A calls B and both are chosen, deleting B can remove A first; A is
    // then skipped.
    int32_t id = FindFunction(names[static_cast<size_t>(index)]);
    if (id >= 0) DeleteFunctionWithCallers(id);
  }
}

// The first line is skipped unread and the second must contain the list mark. Lines under five
// characters are ignored. A file that fails to load reports its own error and does not change the
// result.
bool CTovMacroManager::LoadMacroList(const std::string& path) {
  std::string text;
  if (!ReadFile(path, &text)) return false;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return false;
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.find("[Macro-list]") == std::string::npos) return false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 5) LoadMacro(line);
  }
  return true;
}

int CTovMacroManager::RunMacro(int32_t id, const std::vector<std::vector<std::string>>& arguments,
                               const std::vector<CTovSignal*>& inputs, int16_t traceLevel, bool threadFlag) {
  const CTovMacroFunction* found = FunctionById(id);
  if (!found) return -2;
  // Clears what the previous run left, so parameters without an argument read "0". Arguments and
  // elements beyond the table size are dropped.
  for (auto& arg : CallArguments) arg.fill("0");
  for (size_t k = 0; k < arguments.size() && k < kMacroTableSize; ++k)
    for (size_t j = 0; j < arguments[k].size() && j < kMacroTableSize; ++j) CallArguments[k][j] = arguments[k][j];
  for (auto& t : ResultTexts) t = "0";
  for (auto& s : ResultSignals) s = nullptr;
  int status;
  {
    // The block ends the activation, and with it the signals it owns, before the results are
    // judged below. Inputs join with state 0, so the run does not delete them.
    CTovMacroRun run(this);
    run.TraceLevel = traceLevel;
    run.ThreadFlag = threadFlag;
    for (CTovSignal* s : inputs) run.AddSignal(s, 0);
    status = run.RunFunction(const_cast<CTovMacroFunction*>(found));
  }
  // Result signals belong to the caller only after a signal function's
  // return; any other entry may name a signal its activation deleted.
  if (status < 0 || found->Head.Result.Type != LY_SIGNAL)
    for (auto& s : ResultSignals) s = nullptr;
  return status < 0 ? -1 : 0;
}
