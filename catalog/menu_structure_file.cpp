// The menu-structure file (".hvt"): one item a line, "label,kind", each
// block of children between "{Begin}" and "{End}". Catalogue functions are
// stored by name and macro functions by name and file, so a file stays valid
// when function IDs change between runs. A menu or submenu without items is
// written with an empty block, so every "Menu" and "SubMenu" line is followed
// by its block and the reader keeps the file's structure.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalog/func_menu.h"
#include "catalog/menu_tree.h"
#include "signal/text_encoding.h"
#include "signal/file_handler.h"
#include "signal/user_questions.h"

namespace {

constexpr const char* kBanner = "Halvarind";
constexpr const char* kVersionLine = "[Menu-list 1.1]";
constexpr size_t kMaxLine = 199;

bool IsNumber(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

void WriteBlock(std::ostream& out, const CTovMenuTree& tree, CTovMenuTree::Id parent, const CTovFuncMenu& catalog) {
  out << "{Begin}\n";
  for (CTovMenuTree::Id child : tree.GetChildren(parent)) {
    if (!out) return;
    const std::string data = tree.GetData(child);
    if (IsNumber(data)) {
      const long id = std::strtol(data.c_str(), nullptr, 10);
      if (id < CTovFuncStore::kFirstMacroFunctionId) {
        out << catalog.GetName(static_cast<int32_t>(id)).utf8_string() << ",Func\n";
      } else {
        const std::string file =
            catalog.MenuServices() ? catalog.MenuServices()->MacroFile(static_cast<int32_t>(id)) : std::string();
        out << tree.GetText(child) << ",Macro";
        if (!file.empty()) out << " (" << file << ")";
        out << "\n";
      }
    } else {
      // Menu labels are the user's own text: Latin-1 on disk like the other
      // text fields (the reader converts these lines, and only these, back).
      const bool menu = data == "Menu" || data == "SubMenu";
      out << (menu ? TextForFileField(tree.GetText(child)) : tree.GetText(child)) << "," << data << "\n";
    }
    if (tree.HasChildren(child) || data == "Menu" || data == "SubMenu") WriteBlock(out, tree, child, catalog);
  }
  out << "{End}\n";
}

class MenuFileReader {
 public:
  MenuFileReader(std::istream& in, CTovMenuTree& tree, CTovFuncMenu& catalog, const std::string& path)
      : in_(in), tree_(tree), catalog_(catalog), path_(path) {}

  // The next line without its end; false at the end of the file or after a
  // line too long to be one of ours (reported with its number).
  bool Next(std::string* line) {
    if (stopped_ || !std::getline(in_, *line)) return false;
    ++number_;
    // Every carriage return before the line end goes: a line written from a
    // field ending in one would otherwise read back shorter each time.
    while (!line->empty() && line->back() == '\r') line->pop_back();
    if (line->size() > kMaxLine) {
      const std::string text = "Menu file " + path_ + ", line " + std::to_string(number_) +
                               ": the line is longer than 199 characters; reading stopped there.";
      CTovFuncStore::ReportError("%s", text.c_str());
      stopped_ = true;
      return false;
    }
    return true;
  }

  void ReadBlock(CTovMenuTree::Id parent) {
    std::string line;
    while (Next(&line)) {
      if (line.find("{End}") != std::string::npos) return;
      std::string label, kind;
      SplitMenuLine(line, &label, &kind);
      if (kind == "Menu" || kind == "SubMenu") {
        std::string begin;
        if (!Next(&begin)) return;
        CTovMenuTree::Id item = tree_.AppendItem(parent, TextFromFileField(label), 0, kind);
        ReadBlock(item);
      } else if (kind == "Sep") {
        tree_.AppendItem(parent, kSeparatorText, 1, "Sep");
      } else {
        const long id = ResolveMenuEntry(catalog_, &label, kind);
        if (id > 0)
          tree_.AppendItem(parent, label, id >= CTovFuncStore::kFirstMacroFunctionId ? 2 : 1, std::to_string(id));
        else if (kind.rfind("Macro", 0) == 0 && !label.empty())
          // A macro that cannot be found now keeps its line: the menu shows
          // it (disabled) and finds it once its program is loaded.
          tree_.AppendItem(parent, label, 2, kind);
      }
    }
  }

  int Number() const { return number_; }

 private:
  std::istream& in_;
  CTovMenuTree& tree_;
  CTovFuncMenu& catalog_;
  std::string path_;
  int number_ = 0;
  bool stopped_ = false;
};

}  // namespace

void SplitMenuLine(const std::string& line, std::string* label, std::string* kind) {
  const size_t comma = line.find(',');
  if (comma == std::string::npos || comma == 0) {
    *label = line;
    kind->clear();
    return;
  }
  *label = line.substr(0, comma);
  *kind = line.substr(comma + 1);
}

long ResolveMenuEntry(CTovFuncMenu& catalog, std::string* label, const std::string& kind) {
  if (kind.empty() || kind[0] != 'M') {
    const int32_t id = catalog.FindIdByName(wxString::FromUTF8(*label));
    if (id >= 0) {
      *label = catalog.GetMenuLabel(id).utf8_string();
      return id;
    }
    CTovFuncStore::ReportError("Cannot find function (%s)!", label->c_str());
    return -1;
  }
  CTovMenuServices* macros = catalog.MenuServices();
  int32_t id = macros ? macros->FindMacro(*label) : -1;
  if (id < 0 && macros) {
    const size_t open = kind.find('('), close = kind.find(')');
    if (open != std::string::npos && close != std::string::npos && open >= 1 && close >= 1 && close > open) {
      macros->LoadMacroFile(kind.substr(open + 1, close - open - 1));
      id = macros->FindMacro(*label);
    }
  }
  if (id < 0) {
    CTovFuncStore::ReportError("Cannot find function (%s)!", label->c_str());
    return -1;
  }
  return id;
}

void WriteMenuStructure(std::ostream& out, const CTovMenuTree& tree, const CTovFuncMenu& catalog) {
  out << kBanner << "\n" << kVersionLine << "\n";
  if (tree.Root)
    WriteBlock(out, tree, tree.Root, catalog);
  else
    out << "{Begin}\n{End}\n";
}

bool SaveMenuStructure(const CTovMenuTree& tree, const CTovFuncMenu& catalog, const std::string& path,
                       unsigned mode) {
  const int16_t status = CTovFileHandler::WriteFileSafely(
      path,
      [&](std::ostream& out) -> int16_t {
        WriteMenuStructure(out, tree, catalog);
        return out ? 0 : -1;
      },
      mode);
  if (status < 0) {
    tell_user("Error", "Error by save menu.");
    return false;
  }
  return true;
}

bool ReadMenuStructure(std::istream& in, CTovMenuTree& tree, CTovFuncMenu& catalog, const std::string& name) {
  MenuFileReader reader(in, tree, catalog, name);
  std::string line;
  reader.Next(&line);  // the banner
  if (!reader.Next(&line) || line.find(kVersionLine) == std::string::npos) {
    CTovFuncStore::ReportError("The file (%s) is no menu-structure file: line 2 is not \"[Menu-list 1.1]\".",
                               name.c_str());
    return false;
  }
  reader.Next(&line);  // the root's "{Begin}"
  tree.DeleteAllItems();
  tree.Root = catalog.FillMenuTree(tree, -1);
  reader.ReadBlock(tree.Root);
  return true;
}

bool LoadMenuStructure(CTovMenuTree& tree, CTovFuncMenu& catalog, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    CTovFuncStore::ReportError("Can't open the menu file (%s).", path.c_str());
    return false;
  }
  return ReadMenuStructure(in, tree, catalog, path);
}
